/*
 * Shows the sale in progress as a column: member card, cart list or empty view, and a footer with
 * quantity, hints, tags and totals. The logic's rebuild signal runs refresh(), which reloads the
 * list at once and sends card and footer through _later, where both are torn down and built anew.
 * Cart rows are no widgets: short-lived CashierProductCell objects measure them, paint them and
 * handle their taps. Taps on the card and the footer call CashierLogic through guarded pointers,
 * and its signal leads back to refresh().
 */
#include "ui/pages/cashier/hd/hd_cashier_main_view.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/i_hotkey.h"
#include "common/utils/i_number.h"
#include "ui/base/refresh_controller.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_only_show_text_cell.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/basic_material/empty/hd_bill_empty_view.h"
#include "ui/pages/cashier/common/cell/cashier_product_cell.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/setting/language/imodel/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/i_widgets/i_wrap_layout.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The QRgb constructor ignores the alpha byte, so a value without one still gives an opaque
// colour.
const QColor kMainViewOrange = QColor(QRgb(0xFF6824));

// The amounts of the card, tags, totals and detail panel all go through here, so they share one
// format.
QString mainViewMoney(double x) { return INumber::formatDoubleNumber(2, x); }

// A label that runs onTap on a click inside it.
class MainViewTapLabel : public QLabel {
public:
    MainViewTapLabel(const QString &text, std::function<void()> onTap, QWidget *parent = nullptr)
        : QLabel(text, parent), _onTap(std::move(onTap))
    {
        // The hand cursor appears only on labels that were given a tap; the others look like plain
        // text.
        if (_onTap)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Fires on release and only inside the label, so sliding off before letting go cancels the
        // tap.
        if (_onTap && rect().contains(e->position().toPoint()))
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

QLabel *mainViewLabel(const QString &text, int px, const QColor &color, bool medium, QWidget *parent,
                      std::function<void()> onTap = {})
{
    auto *l = new MainViewTapLabel(text, std::move(onTap), parent);
    QFont f(TextSet::textFontFamily());
    f.setPixelSize(px);
    if (medium)
        f.setWeight(QFont::DemiBold);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

// The button is 12 px larger than its icon each way: a 14 px icon gets a tap area of 26 by 26.
QWidget *mainViewIcon(const QString &name, const QColor &color, int size, std::function<void()> onTap, QWidget *parent)
{
    ICustomButtonArgs a;
    a.icon = IImage::assetSvg(name, {.color = color, .size = QSizeF(size, size)});
    a.width = size + 12;
    a.height = size + 12;
    a.backgroundColors = {Qt::transparent};
    a.borderWidth = 0;
    a.onTap = std::move(onTap);
    return new ICustomButton(a, parent);
}

} // namespace

// A missing logic is allowed: the view is built all the same, shows its empty state and connects
// to nothing.
HDCashierMainView::HDCashierMainView(std::optional<double> screenWidth, QWidget *parent)
    : BaseStateless(QString(), parent), _screenWidth(screenWidth.value_or(dialogWindowSize().width()))
{
    CashierLogic *logic = controller();
    setObjectName(QStringLiteral("HDCashierMainView"));
    IWidgetUtil::fillBackground(this, Qt::white, 8);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _memberHolder = new QWidget(this);
    auto *memberLayout = new QVBoxLayout(_memberHolder);
    memberLayout->setContentsMargins(12, 12, 12, 4);
    _column->addWidget(_memberHolder);

    _stack = new QStackedWidget(this);
    _empty = new HdBillEmptyView(QStringLiteral("扫条形码或从右边选择\n可按") + IHotkey::findKeyName(Hotkey::f1) +
                                     QStringLiteral("了解如何用快捷键收银"),
                                 _stack);
    _stack->addWidget(_empty);
    ICommonRefresherArgs ra;
    ra.itemExtent = CashierProductCell::kHeight;
    QPointer<CashierLogic> lp(logic);
    QPointer<HDCashierMainView> self(this);
    // Height and painting each make a cell for the row on the spot, so no cell outlives its call
    // and there is none to keep in step with the sale.
    ra.itemExtentAt = [lp](int i, int width) { return CashierProductCell(i, lp).height(width); };
    // Painting needs _screenWidth from the view, hence the guard on self besides the one on the
    // logic.
    ra.itemBuilder = [lp, self](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &option) {
        if (self)
            CashierProductCell(i, lp).paint(p, r, self->_screenWidth, paintTargetOf(option));
    };
    ra.onItemTapAt = [this](int i, QPoint pos) { tapRow(i, pos); };
    // Left blank because the stack switches to _empty when the cart has no line.
    ra.emptyWidget = [] { return new QWidget; };
    if (logic)
        ra.scrollController = &logic->scrollController;
    auto rc = RefreshController::make();
    rc->refreshCompleted(); // the cart is there at once
    _list = new ICommonRefresher(rc, false, 0, std::move(ra), _stack);
    _list->setObjectName(QStringLiteral("cashierCartList"));
    _stack->addWidget(_list);
    _column->addWidget(_stack, 1);

    _footer = new QWidget(this);
    auto *footerLayout = new QVBoxLayout(_footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    _column->addWidget(_footer);

    // A scan or an answer (the member's, a price) may change the sale under a finger on the
    // member card, its 充值 or a button of the footer.
    _later = new RebuildLater(this, [this] {
        rebuildMember();
        rebuildFooter();
    });
    // The first build runs directly, not through _later, so the view is complete when the
    // constructor ends.
    rebuildMember();
    refreshRows();
    rebuildFooter();
    if (!logic)
        return;
    connect(logic, &BaseController::rebuild, this, &HDCashierMainView::refresh);
    // Each source redraws only what depends on it: a new current row reloads just the list, while
    // the rounding flag and the member rebuild card and footer.
    connect(&logic->currentIndex, &RxBase::changed, _list, &ICommonRefresher::reloadItems);
    _later->follow({&logic->isDoSmallChange, &logic->company});
}

// Cuts a tip at its slashes: "a/b" gives lead "a" and badge "b", and "a/b/c" gives "a" and "c". A
// tip without a slash gives the same text twice. split() returns at least one part here, so
// first() and last() are valid even for an empty tip.
HDCashierMainView::HintLine HDCashierMainView::splitHint(const QString &tip)
{
    const QStringList parts = tip.split(QLatin1Char('/'));
    return {parts.first(), parts.last()};
}

// The ratio is the part still to be paid: 0.85 times 10 gives 8.5, which in front of 折 means 15%
// off.
QString HDCashierMainView::discTagText(double ratio)
{
    return INumber::formatDoubleInvalidDigits(2, ratio * 10) + QStringLiteral("折");
}

void HDCashierMainView::refresh()
{
    // Only the parts made of widgets have to wait. The rows are painted, so reloading them takes
    // no widget from under a finger.
    _later->request();
    refreshRows();
}

void HDCashierMainView::refreshRows()
{
    CashierLogic *c = controller();
    const int lines = c ? int(c->sale().items.size()) : 0;
    // The count is set only when it differs, but the reload always follows: a changed quantity or
    // price leaves the number of lines as it was.
    if (_list->itemCount() != lines)
        _list->setItemCount(lines);
    _list->reloadItems();
    // The casts give both branches one pointer type, which the conditional operator needs for two
    // unrelated widget classes.
    _stack->setCurrentWidget(lines > 0 ? static_cast<QWidget *>(_list) : static_cast<QWidget *>(_empty));
    placeGuideAnchor();
}

// Gives the guide a real widget to point at, since the first cart row exists only as paint. Runs
// at the end of each refreshRows(), when the list already has its new count, and hides the widget
// while the cart is empty.
void HDCashierMainView::placeGuideAnchor()
{
    CashierLogic *c = controller();
    QListView *v = _list->listView();
    if (!c || !v)
        return;
    if (c->sale().items.isEmpty()) {
        if (_guideAnchor)
            _guideAnchor->hide();
        return;
    }
    // Made once and then reused. As a child of the viewport it shares the coordinates of
    // visualRect(), so the rectangle can be used as it is.
    if (!_guideAnchor) {
        // A bare place over the painted first row: it draws nothing and lets every tap through.
        _guideAnchor = new QWidget(v->viewport());
        _guideAnchor->setObjectName(QStringLiteral("cashierGuideAnchor"));
        _guideAnchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QRect first = v->model() && v->model()->rowCount() > 0 ? v->visualRect(v->model()->index(0, 0)) : QRect();
    // The list may have no usable rectangle for the row yet; then a row of standard height at the
    // top of the viewport stands in.
    if (!first.isValid())
        first = QRect(0, 0, v->viewport()->width(), CashierProductCell::kHeight);
    _guideAnchor->setGeometry(first);
    _guideAnchor->show();
    c->guideListAnchor = _guideAnchor.data();
}

// Called with the page's real size. The footer depends on the width for the remark's cut and the
// layout of the totals, and the rows are painted with it; the member card doesn't use it and
// stays. Widths equal in whole pixels change nothing.
void HDCashierMainView::setScreenWidth(double screenWidth)
{
    if (screenWidth <= 0 || int(screenWidth) == int(_screenWidth))
        return;
    _screenWidth = screenWidth;
    rebuildFooter();
    _list->reloadItems();
}

bool HDCashierMainView::showsEmptyState() const { return _stack->currentWidget() == _empty; }

QStringList HDCashierMainView::memberCardLines() const { return _cardLines; }

// Leaves the holder in one of three states: hidden without a logic or the right to see members, a
// button for choosing a member, or the card of the chosen one. The old widgets go first in each
// case.
void HDCashierMainView::rebuildMember()
{
    QLayout *layout = _memberHolder->layout();
    // takeAt() hands the item over, so it is deleted here. The item doesn't own its widget, which
    // is hidden at once and deleted later, because a tap on it may be what led here.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // These point to widgets just given up, so they are cleared before any of the returns below.
    _memberButton = _memberCard = _recharge = nullptr;
    _cardLines.clear();
    CashierLogic *c = controller();
    // Hiding the holder, not just leaving it empty, also frees the space of its margins.
    if (!c || !AuthMember::see()) {
        _memberHolder->hide();
        return;
    }
    _memberHolder->show();
    QPointer<CashierLogic> lp(c);
    const SaleBase &base = c->sale().base;
    // The sale itself decides whether it has a member: the system's own company or an empty name
    // counts as none.
    if (base.company_is_sys == 1 || base.company_name.isEmpty()) {
        ICustomButtonArgs a;
        a.text = iTr(QStringLiteral("选择/新增会员")) + IHotkey::findKeyName(Hotkey::f2);
        a.textStyleSet = TextSet::normal(QString(), {.color = IColors::c_main_default()});
        a.backgroundColors = {IColors::c_sub_background()};
        a.borderColor = IColors::c_main_default(Opa::p40);
        a.height = 48;
        a.onTap = [lp] {
            if (lp)
                lp->gotoChooseCompany();
        };
        auto *b = new ICustomButton(a, _memberHolder);
        b->setObjectName(QStringLiteral("cashierChooseMember"));
        _memberButton = b;
        layout->addWidget(b);
        return;
    }
    // Name, phone, balance and points come from the logic's member record and not from the sale.
    // _later follows that record, so the card is rebuilt when it changes.
    const Company &m = c->company();
    auto *card = new QWidget(_memberHolder);
    card->setObjectName(QStringLiteral("cashierMemberCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector with the object name keeps the border and background on the card; a bare rule
    // would also reach the labels and icons inside it.
    card->setStyleSheet(QStringLiteral("#cashierMemberCard { background: #FFFBF2; border: 1px solid #E3B76B; border-radius: 6px; }"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(12, 6, 4, 8);
    col->setSpacing(2);
    auto *top = new QHBoxLayout;
    const QString nameLine = m.name + QStringLiteral("  ") + m.phone;
    top->addWidget(mainViewLabel(nameLine, 16, IColors::c_text_black(), true, card), 1);
    top->addWidget(mainViewIcon(QStringLiteral("icon_close"), IColors::c_text_gray(), 14, [lp] {
        if (lp)
            lp->clearCompany();
    }, card));
    col->addLayout(top);
    // Asked once for the whole card. Without the right, the link is left out, and the balance line
    // and its icon ignore their taps.
    const bool mayRecharge = lp && lp->mayRecharge();
    QString balance = QStringLiteral("余额：") + mainViewMoney(m.prepaid_amt);
    auto *balanceLine = mainViewLabel(balance, 14, IColors::c_text_black(Opa::p80), false, card, [lp, mayRecharge] {
        if (lp && mayRecharge)
            lp->gotoRecharge();
    });
    balanceLine->setObjectName(QStringLiteral("cashierMemberBalance"));
    auto *balanceRow = new QHBoxLayout;
    balanceRow->setSpacing(0);
    // Has the same tap as the balance text, so icon and text act as one target.
    auto *balanceIcon = mainViewLabel(QString(), 14, IColors::c_text_black(), false, card, [lp, mayRecharge] {
        if (lp && mayRecharge)
            lp->gotoRecharge();
    });
    balanceIcon->setObjectName(QStringLiteral("cashierMemberBalanceIcon"));
    balanceIcon->setPixmap(IImage::renderedSvg(QStringLiteral("icon_cashier_balance"), QSize(16, 16)));
    balanceRow->addWidget(balanceIcon);
    balanceRow->addSpacing(4);
    balanceRow->addWidget(balanceLine);
    if (mayRecharge) {
        auto *link = mainViewLabel(QStringLiteral("  充值 >"), 14, QColor(QRgb(0xC9892B)), true, card, [lp] {
            if (lp)
                lp->gotoRecharge();
        });
        link->setObjectName(QStringLiteral("cashierMemberRecharge"));
        _recharge = link;
        balanceRow->addWidget(link);
        // Keeps the recorded line equal to what is on screen, as memberCardLines() returns it with
        // the link's words.
        balance += QStringLiteral("  充值 >");
    }
    balanceRow->addStretch();
    col->addLayout(balanceRow);
    // Points are written with no decimals, unlike the balance above.
    const QString points = QStringLiteral("积分：") + INumber::formatDoubleNumber(0, m.cur_bonus);
    auto *pointsRow = new QHBoxLayout;
    pointsRow->setSpacing(0);
    auto *pointsIcon = new QLabel(card);
    pointsIcon->setObjectName(QStringLiteral("cashierMemberPointsIcon"));
    pointsIcon->setPixmap(IImage::renderedSvg(QStringLiteral("icon_member_bonus"), QSize(16, 16)));
    pointsRow->addWidget(pointsIcon);
    pointsRow->addSpacing(4);
    pointsRow->addWidget(mainViewLabel(points, 14, IColors::c_text_black(Opa::p80), false, card));
    pointsRow->addStretch();
    col->addLayout(pointsRow);
    _cardLines = {nameLine, balance, points};
    _memberCard = card;
    layout->addWidget(card);
}

// Builds the footer from top to bottom: remark, quantity and clear; hints; a thin strip; tags;
// totals. Hints and tags are left out when there are none, and the totals when the cart has no
// line.
void HDCashierMainView::rebuildFooter()
{
    QLayout *outer = _footer->layout();
    while (QLayoutItem *item = outer->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Cleared before the early returns, so that no accessor hands out a widget of the old footer.
    _remark = _qty = _saving = _due = nullptr;
    _clear = nullptr;
    _hints.clear();
    _tags.clear();
    CashierLogic *c = controller();
    if (!c)
        return;
    const Sale &s = c->sale();
    const bool hasLines = !s.items.isEmpty();
    // A cart without lines still shows the footer while hasAdditional() holds, which keeps the
    // tags and 清空 within reach.
    if (!hasLines && !c->hasAdditional()) {
        _footer->hide();
        return;
    }
    _footer->show();
    QPointer<CashierLogic> lp(c);
    auto *box = new QWidget(_footer);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    outer->addWidget(box);

    // Remark, quantity, clear.
    auto *qtyRow = new QHBoxLayout;
    qtyRow->setContentsMargins(12, 6, 8, 6);
    const QString remarkText = s.base.remark.isEmpty() ? QStringLiteral("备注") : QStringLiteral("备注：") + s.base.remark;
    // Created empty, because the text is cut with the label's own font, which is known only once
    // the label exists.
    _remark = mainViewLabel(QString(), 14, IColors::c_main_default(), false, box, [lp] {
        if (lp)
            lp->gotoInputRemark();
    });
    _remark->setObjectName(QStringLiteral("cashierRemark"));
    // The remark gets 12% of the screen: 1280 * 0.12 = 153.6, so 153 px. Longer text ends in an
    // ellipsis, and the tooltip has it in full.
    const int remarkWidth = int(_screenWidth * 0.12);
    _remark->setText(QFontMetrics(_remark->font()).elidedText(remarkText, Qt::ElideRight, remarkWidth));
    _remark->setToolTip(remarkText);
    qtyRow->addWidget(_remark);
    qtyRow->addWidget(mainViewIcon(QStringLiteral("icon_edit"), IColors::c_main_default(), 14, [lp] {
        if (lp)
            lp->gotoInputRemark();
    }, box));
    qtyRow->addStretch();
    _qty = mainViewLabel(QStringLiteral("共") + INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), c->sumQty()) +
                             QStringLiteral("件"),
                         14, IColors::c_text_black(), false, box);
    _qty->setObjectName(QStringLiteral("cashierQty"));
    qtyRow->addWidget(_qty);
    qtyRow->addSpacing(12);
    // Wraps icon and word in one widget, so _clear covers both; both run the same question.
    auto *clear = new QWidget(box);
    clear->setObjectName(QStringLiteral("cashierClear"));
    auto *clearRow = new QHBoxLayout(clear);
    clearRow->setContentsMargins(0, 0, 0, 0);
    clearRow->setSpacing(2);
    // The pointer is tested at the tap and again at the answer, since the logic may go away while
    // the question is open.
    const auto askClear = [lp] {
        if (!lp)
            return;
        ICommonAlertViewArgs a;
        a.title = iTr(QStringLiteral("温馨提示"));
        a.message = iTr(QStringLiteral("确定清空单据所有信息？"));
        a.rightOnTap = [lp] {
            if (lp)
                lp->clearAll();
        };
        ICommonAlertView::show(a);
    };
    clearRow->addWidget(mainViewIcon(QStringLiteral("icon_delete"), IColors::c_text_gray(), 14, askClear, clear));
    clearRow->addWidget(mainViewLabel(QStringLiteral("清空"), 14, IColors::c_text_gray(), false, clear, askClear));
    _clear = clear;
    qtyRow->addWidget(clear);
    col->addLayout(qtyRow);

    // Activity hints.
    QStringList tips;
    // Empty tips are dropped first, so a list of nothing but empty ones draws no band.
    for (const QString &t : c->activityTips)
        if (!t.isEmpty())
            tips << t;
    if (!tips.isEmpty()) {
        auto *band = new QWidget(box);
        band->setObjectName(QStringLiteral("cashierActivityHints"));
        IWidgetUtil::fillBackground(band, QColor(0xFFF0F0));
        auto *bandCol = new QVBoxLayout(band);
        bandCol->setContentsMargins(12, 4, 12, 4);
        bandCol->setSpacing(2);
        for (const QString &t : tips) {
            const HintLine h = splitHint(t);
            _hints.append(h);
            auto *r = new QHBoxLayout;
            r->setSpacing(6);
            r->addWidget(mainViewLabel(h.lead, 13, IColors::c_text_red(), false, band));
            auto *badge = mainViewLabel(h.badge, 12, Qt::white, false, band);
            badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px; padding: 0 4px;").arg(IColors::c_text_red().name()));
            r->addWidget(badge);
            r->addStretch();
            bandCol->addLayout(r);
        }
        col->addWidget(band);
    }
    auto *strip = new QWidget(box);
    strip->setFixedHeight(4);
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(QStringLiteral("background: %1;").arg(IColors::c_background().name()));
    col->addWidget(strip);

    // Adjustment tags.
    QList<QPair<QString, std::function<void()>>> tags;
    // The discount type picks at most one of the first two tags; rounding and other costs add
    // theirs independently, so there are none to three. No discount logic counts as no discount.
    const DiscountType kind = c->discountLogic ? c->discountLogic->discountType : DiscountType::none;
    if (kind == DiscountType::disc)
        tags.append({discTagText(s.base.disc), [lp] { if (lp) lp->removeDiscount(); }});
    else if (kind == DiscountType::preferentialAmt)
        tags.append({QStringLiteral("减￥") + mainViewMoney(s.base.preferential_amt), [lp] { if (lp) lp->removePreferentialAmt(); }});
    if (c->isDoSmallChange())
        tags.append({QStringLiteral("抹零￥") + mainViewMoney(s.base.small_change_amt), [lp] { if (lp) lp->removeSmallChange(); }});
    // A tiny remainder of floating-point arithmetic must not show as a cost, and abs() lets a
    // negative amount have its tag too.
    if (std::abs(s.base.express_amt) > INumber::kTolerance)
        tags.append({QStringLiteral("其他费用￥") + mainViewMoney(s.base.express_amt), [lp] { if (lp) lp->removeExpressAmt(); }});
    if (!tags.isEmpty()) {
        auto *tagBox = new QWidget(box);
        tagBox->setObjectName(QStringLiteral("cashierTags"));
        auto *tagRow = new IWrapLayout(tagBox, 8, 6);
        tagRow->setContentsMargins(12, 6, 12, 0);
        for (const auto &[text, onClose] : tags) {
            auto *tag = new QWidget(tagBox);
            tag->setObjectName(QStringLiteral("cashierTag"));
            tag->setAttribute(Qt::WA_StyledBackground);
            tag->setStyleSheet(QStringLiteral("#cashierTag { border: 1px solid %1; border-radius: 4px; }").arg(kMainViewOrange.name()));
            auto *tr = new QHBoxLayout(tag);
            tr->setContentsMargins(8, 0, 0, 0);
            tr->setSpacing(0);
            // One line; a tag wider than the row cuts its text with an ellipsis.
            auto *label = new ICommonText(TextSet::normal(text, {.color = kMainViewOrange, .fontSize = IFontSize::s13}),
                                          {.overflow = TextOverflow::ellipsis, .maxLines = 1}, tag);
            label->setObjectName(QStringLiteral("cashierTagText"));
            tr->addWidget(label, 1);
            QWidget *close = mainViewIcon(QStringLiteral("icon_close"), kMainViewOrange, 10, onClose, tag);
            tr->addWidget(close);
            // Pairs the text with its close button; tagTexts() and tagClose() read this list and
            // not the widgets.
            _tags.append({text, close});
            tagRow->addWidget(tag);
        }
        col->addWidget(tagBox);
    }

    // Totals.
    if (hasLines) {
        // The first entry's amount stands for the whole saving. An empty list shows zero without
        // the 明细 link, and tapSaving() then opens nothing.
        const QList<Preferential> &pref = c->preferentials;
        QString saving = QStringLiteral("已优惠：￥") + mainViewMoney(pref.isEmpty() ? 0.0 : pref.first().amount);
        // Captures the view itself, as showDetail() needs the label's place on screen. The label
        // is a descendant of the view, so it doesn't outlive it.
        _saving = mainViewLabel(QString(), 14, IColors::c_text_black(Opa::p80), false, box, [this] { tapSaving(); });
        _saving->setObjectName(QStringLiteral("cashierSaving"));
        _saving->setTextFormat(Qt::RichText);
        // The label reads its text as HTML, so the plain part is escaped. The span only colours
        // 明细; a tap anywhere on the label opens the detail.
        _saving->setText(saving.toHtmlEscaped() + (pref.isEmpty() ? QString()
                                                                   : QStringLiteral(" <span style=\"color:%1\">明细</span>")
                                                                         .arg(IColors::c_main_default().name())));
        _due = mainViewLabel(QString(), 16, IColors::c_text_black(), true, box);
        _due->setObjectName(QStringLiteral("cashierDue"));
        _due->setTextFormat(Qt::RichText);
        _due->setText(QStringLiteral("应收：￥<span style=\"color:%1; font-size:28px;\">%2</span>")
                          .arg(kMainViewOrange.name(), mainViewMoney(s.base.total_amt)));
        // The limit itself still stacks: a width of 1280 puts the two lines under each other, 1281
        // side by side.
        _totalsOneRow = _screenWidth > 1280;
        if (_totalsOneRow) {
            auto *row = new QHBoxLayout;
            row->setContentsMargins(12, 6, 12, 10);
            row->addWidget(_saving);
            row->addStretch();
            row->addWidget(_due);
            col->addLayout(row);
        } else {
            auto *stack = new QVBoxLayout;
            stack->setContentsMargins(12, 6, 12, 10);
            stack->addWidget(_saving, 0, Qt::AlignRight);
            stack->addWidget(_due, 0, Qt::AlignRight);
            col->addLayout(stack);
        }
    }
}

QStringList HDCashierMainView::tagTexts() const
{
    QStringList out;
    for (const auto &t : _tags)
        out << t.first;
    return out;
}

// Searches by prefix because the texts end in changing amounts: "抹零" finds "抹零￥0.30". Returns the
// first match, or null when no tag fits.
QWidget *HDCashierMainView::tagClose(const QString &prefix) const
{
    for (const auto &t : _tags)
        if (t.first.startsWith(prefix))
            return t.second;
    return nullptr;
}

// The rectangle is in the viewport's coordinates. An index outside the list gives an empty one.
QRect HDCashierMainView::rowRect(int index) const
{
    QListView *v = _list->listView();
    if (!v || index < 0 || index >= _list->itemCount())
        return {};
    return v->visualRect(v->model()->index(index, 0));
}

// Makes the cell anew and gives it the row's size, from which it can tell what lies under
// posInRow. The width has to be the viewport's, because the row's height depends on it; 400 serves
// only when there is no list view.
void HDCashierMainView::tapRow(int index, QPoint posInRow)
{
    QListView *v = _list->listView();
    const CashierProductCell cell(index, controller());
    const int width = v ? v->viewport()->width() : 400;
    cell.tapAt(posInRow, QSize(width, cell.height(width)));
}

void HDCashierMainView::tapSaving()
{
    if (controller() && !controller()->preferentials.isEmpty())
        showDetail();
}

// Opens the list of savings as a panel just above the saving label. A cart without lines has no
// such label and so no place to open at. The amounts are those of the moment of opening; the panel
// doesn't follow later changes.
void HDCashierMainView::showDetail()
{
    CashierLogic *c = controller();
    if (!c || !_saving)
        return;
    const QList<Preferential> entries = c->preferentials;
    const QSize screen = dialogWindowSize();
    // Has no layout, so the panel stays exactly where setGeometry() puts it.
    auto *layer = new QWidget;
    layer->setObjectName(QStringLiteral("cashierPreferentialLayer"));
    auto *panel = new QWidget(layer);
    panel->setObjectName(QStringLiteral("cashierPreferentialDetail"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#cashierPreferentialDetail { background: white; border: 1px solid %1; border-radius: 8px; }")
                             .arg(IColors::c_line().name()));
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(16, 4, 16, 4);
    col->setSpacing(0);
    for (int i = 0; i < entries.size(); ++i) {
        const Preferential &e = entries.at(i);
        // The sum is recognised by its title, not by its position, and is set larger and bolder
        // than the rest.
        const bool total = e.title.contains(QStringLiteral("合计"));
        IOnlyShowTextCellArgs cell;
        cell.title = e.title + QStringLiteral(" : ");
        cell.value = QStringLiteral("￥") + mainViewMoney(e.amount);
        if (total) {
            const TextStyleSet bold{.color = IColors::c_text_black(), .fontSize = IFontSize::s16, .fontWeight = WhatFontWeight::medium};
            cell.titleStyle = bold;
            cell.valueStyle = bold;
        }
        auto *row = new IOnlyShowTextCell(cell, panel);
        row->setObjectName(QStringLiteral("cashierPreferentialRow"));
        row->setFixedHeight(56);
        row->layout()->setAlignment(row->titleView(), Qt::AlignVCenter);
        row->layout()->setAlignment(row->valueView(), Qt::AlignVCenter);
        col->addWidget(row);
        // Lines go between rows only; the last row has none below it.
        if (i + 1 < entries.size()) {
            auto *line = new QWidget(panel);
            line->setObjectName(QStringLiteral("cashierPreferentialLine"));
            line->setFixedHeight(1);
            line->setAttribute(Qt::WA_StyledBackground);
            line->setStyleSheet(QStringLiteral("background: %1;").arg(IColors::c_line().name()));
            col->addWidget(line);
        }
    }
    // Each entry counts 56 for its row and 1 for a line, plus 8 for the margins: three entries
    // give 3 * 57 + 8 = 179. The last row has no line, which leaves one pixel spare.
    const int height = int(entries.size()) * 57 + 8;
    const QPoint anchor = _saving->mapTo(window(), QPoint(0, 0));
    // Reserves 60 px per entry above the label: with three entries and the label at y = 700 the
    // top is 520, and a height of 179 ends at 699. A long list stops at the window's top edge.
    const int top = std::max(0, anchor.y() - 60 * int(entries.size()));
    panel->setGeometry(int(screen.width() * 0.2), top, 340, height);
    _detail = panel;
    CommonAlertArgs a;
    // The barrier is invisible, so the cashier isn't dimmed, yet it still takes the tap that
    // closes the panel.
    a.barrierColor = QColor(Qt::transparent);
    a.barrierDismissible = true;
    iShowCommonAlert(layer, a);
}
