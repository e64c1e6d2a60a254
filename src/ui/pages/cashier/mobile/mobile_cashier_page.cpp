/*
 * Builds the phone's cashier page and its confirmation page around one shared CashierLogic and
 * registers the routes that create them. The widgets keep little data of their own: taps call the
 * controller, and its rebuild and value-changed signals send the pages back to read the sale and
 * the member again. The adjustment chips have no connections here, so the confirmation page
 * refreshes them along with its own labels. Leaving the confirmation asks first when adjustments
 * or a remark would be lost, then clears them from the shared sale. The guide bubbles attach to
 * anchor widgets stored in the controller.
 */
#include "ui/pages/cashier/mobile/mobile_cashier_page.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "storage/bill_storage.h"
#include "ui/view/base/back_guard.h"
#include "ui/base/di.h"
#include "ui/view/base/keyboard_insets.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/line/i_line_solid.h"
#include "ui/component/refresh/pull_refresh_view.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/component/text/text_set.h"
#include "ui/component/textfield/i_remark_text_field.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/model/cashier_registrar.h"
#include "ui/pages/cashier/mobile/mobile_collect_money_page.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_page.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_common_bottom_action_bar.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_did_choose_product_view.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_sheet_kit.h"
#include "ui/pages/other/newer_guide/newer_guide_popup.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/i_widgets/i_wrap_layout.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr const char *kMobileCollectMoneyRoute = "/mobile_collect_money";

// The sale's lines, read-only, painted one under the other.
class CashierSureRows : public QWidget {
public:
    // The controller is held weakly, and rows answers 0 once it is gone, so a late paint draws
    // nothing.
    explicit CashierSureRows(CashierLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic) {}
    int rows() const { return _logic ? int(_logic->sale().items.size()) : 0; }
    void relayout()
    {
        // The height is fixed from the line count, three lines giving 324, so the surrounding
        // scroll area knows the full length. It must be set again whenever lines come or go, or
        // the last rows would be cut off.
        setFixedHeight(rows() * MobileDidCashierProductCell::kHeight);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // A short-lived cell is made for each row while painting, so no line data is cached that
        // could lag behind the sale. Row 2 starts at y 216; false makes the row read-only.
        for (int i = 0; i < rows(); ++i)
            MobileDidCashierProductCell(i, false, _logic)
                .paint(p, QRect(0, i * MobileDidCashierProductCell::kHeight, width(), MobileDidCashierProductCell::kHeight), this);
    }

private:
    QPointer<CashierLogic> _logic;
};

} // namespace

// ---- adjustment chips ----

MobileCashierOtherInfoView::MobileCashierOtherInfoView(QWidget *parent) : BaseStateless(QString(), parent)
{
    setObjectName(QStringLiteral("MobileCashierOtherInfoView"));
    // A wrapping row, so a chip with a long amount moves to the next line instead of squeezing its
    // neighbours.
    auto *row = new IWrapLayout(this, 12, 8);
    row->setContentsMargins(16, 10, 16, 10);
    // The index ties everything together: 0 is the discount, 1 the other costs, 2 the small
    // change. The switches in isChipSet, chipText, tapChip and cancelChip use the same numbers,
    // and _chips and _cancels are filled in step, so a new chip has to be added in all of these
    // places.
    for (int i = 0; i < 3; ++i) {
        auto *box = new QWidget(this);
        auto *grid = new QHBoxLayout(box);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(2);
        auto *chip = new MobileTapLabel(QString(), [this, i] { tapChip(i); }, box);
        chip->setObjectName(QStringLiteral("mobileCashierChip"));
        chip->setAttribute(Qt::WA_StyledBackground);
        grid->addWidget(chip);
        auto *cancel = new MobileTapLabel(QString(), [this, i] { cancelChip(i); }, box);
        cancel->setObjectName(QStringLiteral("mobileCashierChipCancel"));
        cancel->label()->setPixmap(IImage::renderedSvg(QStringLiteral("icon_close"), QSize(12, 12), IColors::c_text_gray()));
        grid->addWidget(cancel, 0, Qt::AlignTop);
        row->addWidget(box);
        _chips << chip;
        _cancels << cancel;
    }
    refresh();
}

bool MobileCashierOtherInfoView::isChipSet(int index) const
{
    // Without a controller the answer is false, which also makes the chip harmless to cancel.
    CashierLogic *c = controller();
    if (!c)
        return false;
    switch (index) {
    case 0: return c->discountLogic && c->discountLogic->discountType != DiscountType::none;
    // Compared by magnitude, so a negative fee counts as set as well, while a rounding remainder
    // does not.
    case 1: return std::abs(c->sale().base.express_amt) > INumber::kTolerance;
    case 2: return c->isDoSmallChange();
    default: return false;
    }
}

QString MobileCashierOtherInfoView::chipText(int index) const
{
    CashierLogic *c = controller();
    if (!c || index < 0 || index > 2)
        return QString();
    const SaleBase &b = c->sale().base;
    // An adjustment that is not set shows its plain caption. Passing this test also means
    // discountLogic is not null for index 0, which the switch below relies on.
    if (!isChipSet(index))
        return index == 0 ? QStringLiteral("优惠") : index == 1 ? QStringLiteral("其他费用") : QStringLiteral("抹零");
    switch (index) {
    case 0:
        // The factor is stored as a fraction and shown in tenths: 0.85 becomes 8.5. A discount of
        // another kind is shown as the amount taken off.
        if (c->discountLogic->discountType == DiscountType::disc)
            return INumber::formatDoubleInvalidDigits(2, b.disc * 10) + QStringLiteral("折");
        return QStringLiteral("减￥") + INumber::formatDoubleNumber(2, b.preferential_amt);
    case 1: return QStringLiteral("其他费用￥") + INumber::formatDoubleNumber(2, b.express_amt);
    default: return QStringLiteral("抹零￥") + INumber::formatDoubleNumber(2, b.small_change_amt);
    }
}

void MobileCashierOtherInfoView::tapChip(int index)
{
    CashierLogic *c = controller();
    if (!c)
        return;
    // A chip that is already set takes the same path, so a tap on it leads to the same controller
    // call as the first one.
    switch (index) {
    case 0: c->gotoSetDiscount(); break;
    case 1: c->inputOtherCost(); break;
    case 2: c->doSmallChange(); break;
    default: break;
    }
    // Shows at once what the call changed directly; a later change comes in through the
    // confirmation page's refresh, which calls this one.
    refresh();
}

void MobileCashierOtherInfoView::cancelChip(int index)
{
    CashierLogic *c = controller();
    if (!c || !isChipSet(index))
        return;
    switch (index) {
    case 0:
        // The kind in force decides which removal applies, so it has to be read before anything is
        // cleared.
        if (c->discountLogic->discountType == DiscountType::disc)
            c->removeDiscount();
        else
            c->removePreferentialAmt();
        break;
    case 1: c->removeExpressAmt(); break;
    case 2: c->removeSmallChange(); break;
    default: break;
    }
    refresh();
}

void MobileCashierOtherInfoView::refresh()
{
    for (int i = 0; i < _chips.size(); ++i) {
        const bool set = isChipSet(i);
        // A value chip keeps to one line, cut with an ellipsis within the screen width less 30.
        const QString text = chipText(i);
        // The 2, 12 and 18 match the gap to the close icon, the icon's width and the chip's side
        // padding with its border (8 + 8 + 1 + 1). A content width of 375 leaves 313 for the text.
        const int room = int(ISize::contentWidth(this)) - 30 - 2 - 12 - 18;
        // Measured with the chip's own font. The lower bound of 0 keeps a very narrow window from
        // giving a negative width, and the short captions are not cut.
        _chips[i]->setText(set ? _chips[i]->label()->fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, room)) : text);
        _chips[i]->setStyleSheet(set ? QStringLiteral("#mobileCashierChip { border: 1px solid %1; border-radius: 4px; padding: 2px 8px; } "
                                                      "QLabel { color: %2; }")
                                           .arg(IColors::c_border_color().name(), IColors::c_text_black().name())
                                     : QStringLiteral("QLabel { color: %1; }").arg(IColors::c_main_default().name()));
        _cancels[i]->setVisible(set);
    }
}

// ---- the phone cashier ----

MobileCashierPage::MobileCashierPage(CashierLogic *logic, const CashierPorts &ports, QWidget *parent) : BaseStateful(parent)
{
    setObjectName(QStringLiteral("MobileCashierPage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    // The controller must not be null: the constructor uses it right away, while the later
    // handlers check it first.
    _logic = logic;
    // The way chosen last decides how the page opens. chooseWay stores "products_scan" or
    // "product_list", and just the first contains "scan". The step is set before the switch is
    // built, because the switch takes its initial value from it.
    if (BillStorage::getCashierChooseProductWay().contains(QStringLiteral("scan"))) {
        _logic->guideStep = 1;
        _logic->openScanView(true);
    }
    // The callbacks below capture this guarded pointer, so a tap or scan arriving after the
    // controller is gone is dropped.
    QPointer<CashierLogic> lp(_logic.data());

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The bar: the back icon at the left, the switch in the middle, the member area at the right.
    auto *back = new MobileTapLabel(QString(), [this] { goBack(); });
    back->setObjectName(QStringLiteral("mobileCashierBack"));
    back->label()->setPixmap(IImage::renderedSvg(QStringLiteral("icon_scan_back"), QSize(22, 22), IColors::c_text_black()));
    back->setContentsMargins(8, 0, 0, 0);
    ISlidingSegmentArgs<int> sa;
    sa.children = {{0, QStringLiteral("选商品")}, {1, QStringLiteral("扫码")}};
    sa.initialValue = _logic->guideStep == 1 ? 1 : 0;
    sa.look.thumbShadow = SegmentThumbShadow{}; // black at 26 %, no blur
    sa.onValueChanged = [this](const int &v) { chooseWay(v); };
    // The controller receives the switch's own notifier, so both work on the same value.
    sa.onControllerCreated = [lp](Rx<int> *notifier) {
        if (lp)
            lp->guideStepValue = notifier;
    };
    auto *way = new ISlidingSegmentControl<int>(sa);
    way->setObjectName(QStringLiteral("mobileCashierWay"));
    _way = way;
    // showMobileCashierGuide points its scan bubble at this widget and shows none while the anchor
    // is missing.
    _logic->guideScanAnchor = way;
    _memberBox = new QWidget;
    // Two fifths of the window width, 160 for a window of 400. It is fixed because refreshMember
    // works out the room for the name from it.
    _memberBox->setFixedWidth(int(dialogWindowSize().width() * 0.4));
    auto *mrow = new QHBoxLayout(_memberBox);
    mrow->setContentsMargins(0, 0, 12, 0);
    mrow->setSpacing(4);
    mrow->addStretch();
    auto *mcol = new QVBoxLayout;
    mcol->setSpacing(0);
    _memberName = mobileLabel(QString(), 14, IColors::c_text_black(), true, _memberBox);
    _memberName->setAlignment(Qt::AlignRight);
    _memberPhone = mobileLabel(QString(), 11, IColors::c_text_gray(), false, _memberBox);
    _memberPhone->setAlignment(Qt::AlignRight);
    mcol->addWidget(_memberName);
    mcol->addWidget(_memberPhone);
    mrow->addLayout(mcol);
    _clearMember = new MobileTapLabel(QString(), [lp] {
        if (lp)
            lp->clearCompany();
    }, _memberBox);
    _clearMember->setObjectName(QStringLiteral("mobileCashierClearMember"));
    _clearMember->label()->setPixmap(IImage::renderedSvg(QStringLiteral("icon_close"), QSize(14, 14), IColors::c_text_gray()));
    mrow->addWidget(_clearMember);
    _chooseMember = new MobileTapLabel(QStringLiteral("选择会员"), [lp] {
        if (lp)
            lp->gotoChooseCompany();
    }, _memberBox);
    _chooseMember->setObjectName(QStringLiteral("mobileCashierChooseMember"));
    _chooseMember->label()->setStyleSheet(QStringLiteral("color: %1;").arg(IColors::c_main_default().name()));
    mrow->addWidget(_chooseMember);
    QWidget *bar = IAppBar::navigationBarFullCustom(IColors::c_background(), back, _memberBox, way, std::nullopt, content);
    col->addWidget(bar);

    _chooser = new MobileChooseProductView(BillType::sale, ports, content);
    col->addWidget(_chooser, 1);

    IKeyEventHandlerArgs ka;
    // The handler wraps the whole content, and a scanned code goes straight to the controller
    // whichever way of choosing is shown.
    ka.handlerType = KeyEventHandlerType::mobileCashierHome;
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new IKeyEventHandler(content, ka, this));

    // The system's back action takes the same path as the back icon, so the controller is asked in
    // both cases.
    BackGuard::install(this, [this] { goBack(); });

    // The member area reads the sale to decide whether there is a member and the company for the
    // name and phone. Either can change without the other, so both are watched besides rebuild.
    connect(_logic, &BaseController::rebuild, this, &MobileCashierPage::refreshMember);
    connect(&_logic->sale, &RxBase::changed, this, &MobileCashierPage::refreshMember);
    connect(&_logic->company, &RxBase::changed, this, &MobileCashierPage::refreshMember);
    // The signals report later changes only, so the first state is filled in by hand.
    refreshMember();
}

void MobileCashierPage::chooseWay(int value)
{
    if (!_logic)
        return;
    // Stored so that the next cashier page opens in the same way; the constructor searches this
    // text for "scan".
    BillStorage::saveCashierChooseProductWay(value == 1 ? QStringLiteral("products_scan") : QStringLiteral("product_list"));
    _logic->openScanView(value == 1);
    FrameworkHooks::callHideKeyboard();
}

void MobileCashierPage::refreshMember()
{
    if (!_logic)
        return;
    // Without the right to see members the whole area is hidden, including the button for choosing
    // one.
    const bool see = AuthMember::see();
    const SaleBase &b = _logic->sale().base;
    // A sale can carry a system company, marked by 1, which is not shown as a member; an empty
    // name means none was chosen.
    const bool member = b.company_is_sys != 1 && !b.company_name.isEmpty();
    _memberBox->setVisible(see);
    _memberName->setVisible(member);
    _memberPhone->setVisible(member);
    _clearMember->setVisible(member);
    _chooseMember->setVisible(!member);
    // One line: a long name ends in an ellipsis within the member area.
    const QMargins m = _memberBox->layout()->contentsMargins();
    // Taken from the fixed box width and the clear button's size hint, so it works before the
    // layout has run. A box of 160 with a button asking for 14 leaves 160 - 12 - 14 - 4 = 130.
    const int nameWidth = _memberBox->width() - m.left() - m.right() - _clearMember->sizeHint().width() - 4;
    // Whether there is a member is decided by the sale, but the text comes from the company, so
    // both have to describe the same member.
    _memberName->setText(member ? _memberName->fontMetrics().elidedText(_logic->company().name, Qt::ElideRight, nameWidth)
                                : QString());
    _memberPhone->setText(member ? _logic->company().phone : QString());
}

QString MobileCashierPage::memberText() const
{
    // Gives one of three answers: nothing when the area is hidden, the choose caption without a
    // member, else name and phone on two lines. The name is the text as shown, possibly shortened.
    if (!_memberBox->isVisibleTo(this))
        return QString();
    if (_chooseMember->isVisibleTo(this))
        return _chooseMember->text();
    return _memberName->text() + QLatin1Char('\n') + _memberPhone->text();
}

void MobileCashierPage::goBack()
{
    if (!_logic)
        return;
    // The controller decides whether the page may be left and calls back when it may, possibly
    // later, so the page is held weakly. Closing here directly would skip that decision.
    QPointer<MobileCashierPage> self(this);
    _logic->leavePage([self] {
        if (self)
            mobileCloseRoute(self);
    });
}

// ---- the confirmation page ----

MobileCashierSurePage::MobileCashierSurePage(CashierLogic *logic, QWidget *parent) : BaseStateful(parent)
{
    setObjectName(QStringLiteral("MobileCashierSurePage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    // The same controller as the cashier page's, so edits made here are edits of the running sale.
    // It must not be null, since the constructor reads the sale from it.
    _logic = logic;
    QPointer<CashierLogic> lp(_logic.data());
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nb;
    nb.titleText = QStringLiteral("收款");
    // The title bar's back button goes through goBack as well, so the question about lost settings
    // is not bypassed.
    nb.leadCallback = [this](const QString &) { goBack(); };
    col->addWidget(navigationBar(nb));

    auto *scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("mobileSureList"));
    IWidgetUtil::fillBackground(list, IColors::c_background());
    auto *lcol = new QVBoxLayout(list);
    lcol->setContentsMargins(0, 0, 0, 0);
    lcol->setSpacing(8);
    _member = new QWidget(list);
    _member->setObjectName(QStringLiteral("mobileSureMember"));
    _member->setAttribute(Qt::WA_StyledBackground);
    _member->setStyleSheet(QStringLiteral("#mobileSureMember { background: white; }"));
    auto *mcol = new QVBoxLayout(_member);
    mcol->setContentsMargins(16, 12, 16, 12);
    _memberName = mobileLabel(QString(), 16, IColors::c_text_black(), true, _member);
    mcol->addWidget(_memberName);
    // The whole balance line leads to recharging, for those who may.
    auto *balanceLine = new MobileTapLabel(QString(), [lp] {
        // The right is checked at the tap, because the balance line stays tappable even when the
        // recharge caption is hidden.
        if (lp && AuthMember::chargeRefund())
            lp->gotoRecharge();
    }, _member);
    balanceLine->setObjectName(QStringLiteral("mobileSureBalanceLine"));
    // The tap label serves just as the tappable area here; its own empty label is hidden so that
    // the icon, balance and caption fill the line.
    balanceLine->label()->hide();
    auto *brow = new QHBoxLayout;
    brow->setContentsMargins(0, 0, 0, 0);
    brow->setSpacing(0);
    auto *balanceIcon = new QLabel(_member);
    balanceIcon->setObjectName(QStringLiteral("mobileSureBalanceIcon"));
    balanceIcon->setPixmap(IImage::renderedSvg(QStringLiteral("icon_cashier_balance"), QSize(14, 14)));
    brow->addWidget(balanceIcon);
    brow->addSpacing(4);
    _memberBalance = mobileLabel(QString(), 13, IColors::c_text_black(), false, _member);
    brow->addWidget(_memberBalance);
    _recharge = new MobileTapLabel(QStringLiteral("  充值 >"), [lp] {
        if (lp && AuthMember::chargeRefund())
            lp->gotoRecharge();
    }, _member);
    _recharge->setObjectName(QStringLiteral("mobileSureRecharge"));
    _recharge->label()->setStyleSheet(QStringLiteral("color: %1;").arg(IColors::c_main_default().name()));
    brow->addWidget(_recharge);
    brow->addStretch();
    // As a child layout, so its controls become the line's own and are placed inside it.
    static_cast<QBoxLayout *>(balanceLine->layout())->addLayout(brow);
    mcol->addWidget(balanceLine);
    auto *bonusRow = new QHBoxLayout;
    bonusRow->setSpacing(0);
    auto *bonusIcon = new QLabel(_member);
    bonusIcon->setObjectName(QStringLiteral("mobileSureBonusIcon"));
    bonusIcon->setPixmap(IImage::renderedSvg(QStringLiteral("icon_member_bonus"), QSize(14, 14)));
    bonusRow->addWidget(bonusIcon);
    bonusRow->addSpacing(4);
    _memberBonus = mobileLabel(QString(), 13, IColors::c_text_black(), false, _member);
    bonusRow->addWidget(_memberBonus);
    bonusRow->addStretch();
    mcol->addLayout(bonusRow);
    lcol->addWidget(_member);
    _count = mobileLabel(QString(), 15, IColors::c_text_black(), true, list);
    _count->setContentsMargins(16, 8, 16, 0);
    lcol->addWidget(_count);
    auto *rows = new CashierSureRows(_logic, list);
    _rows = rows;
    lcol->addWidget(rows);
    IRemarkTextFieldArgs ra;
    ra.title = iTr(QStringLiteral("备注"));
    // The remark is put into the field once. refresh leaves the field alone, so it does not
    // disturb the text or cursor while someone is typing.
    ra.text = _logic->sale().base.remark;
    ra.hintText = iTr(QStringLiteral("请输入备注")) + QStringLiteral("...");
    // Gaining or losing focus makes the controller announce a rebuild, which also runs this page's
    // refresh.
    ra.focusStatusCallback = [lp](bool, const QString &) {
        if (lp)
            emit lp->rebuild();
    };
    ra.maxLength = 200;
    // Typed text goes into the sale as it changes, so collecting or going back works with the
    // current remark even if it was never submitted.
    ra.textDidChange = [lp](const QString &t) {
        if (lp)
            lp->sale.update([&t](Sale &s) { s.base.remark = t; });
    };
    ra.textSubmitted = ra.textDidChange;
    _remark = new IRemarkTextField(ra, list);
    _remark->setObjectName(QStringLiteral("mobileSureRemark"));
    lcol->addWidget(_remark);
    lcol->addStretch();
    scroll->setWidget(list);
    // The list follows the cashier's scroll position (and reports it back).
    PullRefreshOptions po;
    // The rows are painted from the sale in memory, so pulling down has nothing to load.
    po.enablePullDown = false;
    po.scrollController = &_logic->scrollController;
    auto *listView = new PullRefreshView(RefreshController::make(), po, content);
    listView->setObjectName(QStringLiteral("mobileSureScroll"));
    listView->setContent(scroll);
    col->addWidget(listView, 1);

    // The chips in a white box with a shadow, above a thin line.
    auto *chipsBox = new QWidget(content);
    chipsBox->setObjectName(QStringLiteral("mobileSureChipsBox"));
    IWidgetUtil::fillBackground(chipsBox, Qt::white);
    auto *shadow = new QGraphicsDropShadowEffect(chipsBox);
    shadow->setBlurRadius(8);
    // The box lies below the list, so the shadow is moved upwards to fall on the lines; an alpha
    // of 20 out of 255 is about 8 %.
    shadow->setOffset(0, -2);
    shadow->setColor(QColor(0, 0, 0, 20));
    chipsBox->setGraphicsEffect(shadow);
    auto *chipsCol = new QVBoxLayout(chipsBox);
    chipsCol->setContentsMargins(0, 0, 0, 0);
    chipsCol->setSpacing(0);
    // The chips do not watch the sale themselves and depend on this page's refresh to stay
    // current.
    _other = new MobileCashierOtherInfoView(chipsBox);
    chipsCol->addWidget(_other);
    auto *line = new ILineSolid({}, chipsBox);
    line->setObjectName(QStringLiteral("mobileSureChipsLine"));
    chipsCol->addWidget(line);
    col->addWidget(chipsBox);
    auto *bottom = new QWidget(content);
    bottom->setObjectName(QStringLiteral("mobileSureBottom"));
    bottom->setFixedHeight(MobileCommonBottomActionBar::kHeight);
    auto *brow2 = new QHBoxLayout(bottom);
    brow2->setContentsMargins(16, 8, 16, 8);
    auto *amounts = new QVBoxLayout;
    auto *dueRow = new QHBoxLayout;
    dueRow->setSpacing(0);
    // Both amount labels are aligned to the bottom, so the 14 pixel caption and the 18 pixel sum
    // end at the same edge.
    dueRow->addWidget(mobileLabel(QStringLiteral("应收："), 14, QColor(0xFF6824), false, bottom), 0, Qt::AlignBottom);
    _due = mobileLabel(QString(), 18, QColor(0xFF6824), true, bottom);
    dueRow->addWidget(_due, 0, Qt::AlignBottom);
    dueRow->addStretch();
    _saved = mobileLabel(QString(), 12, IColors::c_text_hint(), false, bottom);
    _saved->setObjectName(QStringLiteral("mobileSureSaved"));
    amounts->addLayout(dueRow);
    amounts->addWidget(_saved);
    brow2->addLayout(amounts, 1);
    _collect = new MobileTapLabel(QStringLiteral("收款"), [lp] {
        if (lp)
            lp->gotoCollectMoney();
    }, bottom);
    _collect->setObjectName(QStringLiteral("mobileSureCollect"));
    _collect->setAttribute(Qt::WA_StyledBackground);
    _collect->setFixedSize(88, 44);
    _collect->label()->setAlignment(Qt::AlignCenter);
    _collect->setStyleSheet(QStringLiteral("#mobileSureCollect { background: %1; border-radius: 6px; } QLabel { color: white; }")
                                .arg(IColors::c_main_default().name()));
    brow2->addWidget(_collect);
    col->addWidget(bottom);

    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::mobileCashierSure;
    ka.scanCodeCallBack = [lp](const QString &code) {
        // Unlike the cashier page, which leaves the second argument at its default, this page
        // passes false for it.
        if (lp)
            lp->scanCodeCallBack(code, false);
    };
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new IKeyEventHandler(content, ka, this));
    // The page gives way to an on-screen keyboard; the remark being typed stays in view.
    KeyboardInsets::keepClear(this, scroll);
    // The system's back action asks the same question as the title bar's button.
    BackGuard::install(this, [this] { goBack(); });

    connect(_logic, &BaseController::rebuild, this, &MobileCashierSurePage::refresh);
    connect(&_logic->sale, &RxBase::changed, this, &MobileCashierSurePage::refresh);
    // The small change switch is a value of its own beside the sale, and the third chip depends on
    // it, so it needs its own connection.
    connect(&_logic->isDoSmallChange, &RxBase::changed, this, &MobileCashierSurePage::refresh);
    refresh();
}


void MobileCashierSurePage::refresh()
{
    if (!_logic)
        return;
    const SaleBase &b = _logic->sale().base;
    const Company &m = _logic->company();
    // The member block needs the right to see members as well as a member on the sale; a system
    // company counts as none.
    const bool member = AuthMember::see() && b.company_is_sys != 1 && !b.company_name.isEmpty();
    _member->setVisible(member);
    _memberName->setText(m.name + QStringLiteral("  ") + m.phone);
    _memberBalance->setText(QStringLiteral("余额：") + INumber::formatDoubleNumber(2, m.prepaid_amt));
    // Just the caption is hidden here; the line around it stays and checks the right for itself.
    _recharge->setVisible(AuthMember::chargeRefund());
    _memberBonus->setText(QStringLiteral("积分：") + INumber::formatDoubleNumber(0, m.cur_bonus));
    _count->setText(countText());
    // The rows do not notice a changed line count by themselves, so their height is set here
    // before the repaint. The member is declared as a plain widget because its class is local to
    // this source; the constructor stores no other type in it.
    static_cast<CashierSureRows *>(_rows)->relayout();
    _due->setText(QStringLiteral("￥") + INumber::formatDoubleNumber(2, _logic->sale().base.total_amt));
    _saved->setText(savedText());
    _other->refresh();
}

QString MobileCashierSurePage::memberText() const
{
    // The text follows what is shown: the name line, the balance with the recharge caption when
    // that is visible, then the bonus. Asking relative to this page gives the right answer before
    // the page is on screen.
    if (!_member->isVisibleTo(this))
        return QString();
    QString t = _memberName->text() + QLatin1Char('\n') + _memberBalance->text();
    if (_recharge->isVisibleTo(this))
        t += _recharge->text();
    return t + QLatin1Char('\n') + _memberBonus->text();
}

QString MobileCashierSurePage::countText() const
{
    // The number comes from the controller's sumQty and not from the count of rows, so it need not
    // match lineRows.
    return QStringLiteral("已选商品（共") + INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), _logic ? _logic->sumQty() : 0.0)
           + QStringLiteral("件）");
}

QString MobileCashierSurePage::dueText() const
{
    return QStringLiteral("应收：￥") + INumber::formatDoubleNumber(2, _logic ? _logic->sale().base.total_amt : 0.0);
}

QString MobileCashierSurePage::savedText() const
{
    // Takes the amount of the first entry alone, and 0 when the list is empty or the controller is
    // gone.
    const double off = _logic && !_logic->preferentials.isEmpty() ? _logic->preferentials.first().amount : 0.0;
    return QStringLiteral("已优惠：￥") + INumber::formatDoubleNumber(2, off);
}

int MobileCashierSurePage::lineRows() const { return static_cast<CashierSureRows *>(_rows)->rows(); }

QString MobileCashierSurePage::backGuardMessage() const
{
    if (!_logic)
        return QString();
    // Each setting that would be lost adds its name and a slash. With a discount and a remark the
    // result is "返回将清空设置的优惠/备注".
    QString m = QStringLiteral("返回将清空设置的");
    const DiscountType kind = _logic->discountLogic ? _logic->discountLogic->discountType : DiscountType::none;
    // The kinds are listed one by one, so a new kind of discount would not be mentioned until it
    // is added here.
    if (kind == DiscountType::disc || kind == DiscountType::preferentialAmt)
        m += QStringLiteral("优惠/");
    if (std::abs(_logic->sale().base.express_amt) > INumber::kTolerance)
        m += QStringLiteral("其他费用/");
    if (_logic->isDoSmallChange())
        m += QStringLiteral("抹零/");
    if (!_logic->sale().base.remark.isEmpty())
        m += QStringLiteral("备注/");
    // The fixed opening has no slash, so the absence of one means nothing was added. The empty
    // result tells goBack to close without asking.
    if (!m.contains(QLatin1Char('/')))
        return QString();
    // Drops the slash after the last name.
    m.chop(1);
    return m;
}

void MobileCashierSurePage::goBack()
{
    const QString m = backGuardMessage();
    // Nothing would be lost, so the page closes at once.
    if (m.isEmpty()) {
        mobileCloseRoute(this);
        return;
    }
    ICommonAlertViewArgs a;
    a.message = m;
    a.textAlign = Qt::AlignLeft;
    // No action is attached to this button, so choosing it leaves the sale and the page as they
    // are.
    a.leftButtonText = QStringLiteral("取消");
    a.rightButtonText = QStringLiteral("知道了");
    QPointer<MobileCashierSurePage> self(this);
    a.rightOnTap = [self] {
        // The answer comes later, when the page or the controller may already be gone.
        if (!self || !self->_logic)
            return;
        CashierLogic *l = self->_logic;
        // The kind is read before it is cleared, the same choice as in cancelChip. The other
        // branch also runs when no discount is set and just the costs, the small change or the
        // remark led to the question.
        if (l->discountLogic && l->discountLogic->discountType == DiscountType::disc)
            l->removeDiscount();
        else
            l->removePreferentialAmt();
        l->removeExpressAmt();
        l->removeSmallChange();
        // Changed through update and not in place, so those watching the sale learn of it.
        l->sale.update([](Sale &s) { s.base.remark.clear(); });
        // Closing comes last, so the cashier page appears with the sale already reset.
        mobileCloseRoute(self);
    };
    ICommonAlertView::show(a);
}

// ---- the guide bubbles ----

void showMobileCashierGuide(int step)
{
    // The guide works on the registered cashier and does not create one; without it no bubble is
    // shown.
    CashierLogic *c = DI::find<CashierLogic>();
    if (!c)
        return;
    QPointer<CashierLogic> lp(c);
    NewerGuidePopupArgs a;
    if (step == 1) {
        // Step 1 points at the list anchor and any other step at the scan switch. The cast gives
        // null for a missing or destroyed anchor as well, and then nothing is shown.
        auto *target = qobject_cast<QWidget *>(c->guideListAnchor.data());
        if (!target)
            return;
        a.targetContext = target;
        a.hintText = QStringLiteral("新增商品成功，如有需要可在设置中关闭自动新增功能");
        a.leftButtonText = QStringLiteral("完成");
        a.targetOffestX = 70;
        a.targetWidth = 250;
        a.onButtonTap = [lp](int index) {
            // Index 0 is the left button, the only one given a caption in this bubble, and it
            // finishes the guide.
            if (lp && index == 0)
                lp->guideComplete();
        };
        a.onTargetTap = [] { MineLogUtil::log(QStringLiteral("guide target tapped")); };
        OrvanePopup::showGuidePop(new NewerGuidePopup(a), 0);
        return;
    }
    auto *target = qobject_cast<QWidget *>(c->guideScanAnchor.data());
    if (!target)
        return; // as on the desktop, where no switch is set
    a.targetContext = target;
    a.hintText = QStringLiteral("免初始化，扫码可立即新增商品并收款");
    a.leftButtonText = QStringLiteral("去扫码");
    a.buttonRightText = QStringLiteral("不了,自己选商品");
    a.targetWidth = 250;
    a.onButtonTap = [lp](int index) {
        if (!lp)
            return;
        // Index 0 is the left button and starts scanning; another index counts as declining. The
        // controller carries out either choice.
        if (index == 0)
            lp->guideChooseScan();
        else
            lp->guideChooseNoScan();
    };
    // A tap on the highlighted switch opens the cashier route instead of answering the bubble.
    a.onTargetTap = [] { IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_cashier"))); };
    OrvanePopup::showGuidePop(new NewerGuidePopup(a), 18);
}

// ---- routes ----

void registerMobileCashierPages(const CashierPorts &ports)
{
    // One cashier registered already stays: the confirmation works on the sale that opened it.
    IBuildPage::registerPage(QStringLiteral("/mobile_cashier"),
                             [ports](const SendArguments &) { return new MobileCashierPage(CashierControllers::cashier(ports), ports); });
    // The ports are captured by value, because the builder runs long after the registering
    // function has returned. Both cashier routes ask the same function for the controller, so they
    // share one sale.
    IBuildPage::registerPage(QStringLiteral("/mobile_cashier_sure"),
                             [ports](const SendArguments &) { return new MobileCashierSurePage(CashierControllers::cashier(ports)); });
    // The page renders the registered collection; one is registered first only when none is.
    IBuildPage::registerPage(QString::fromLatin1(kMobileCollectMoneyRoute), [ports](const SendArguments &) {
        // The page is given no controller, so the collection has to be in place before its
        // constructor runs.
        CashierControllers::collectMoney(ports);
        return new MobileCollectMoneyPage;
    });
}
