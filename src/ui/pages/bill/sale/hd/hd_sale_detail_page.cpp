/*
 * Shows one saved sale or return bill: a title with its state, a scrolling list of goods lines,
 * the totals, the payment facts and, outside detail mode, the action buttons. The page holds no
 * bill data of its own; it reads the logic object, and change signals from that object lead to one
 * deferred rebuild that drops the widgets and lays them out anew. Goods lines are painted by a
 * delegate instead of being widgets, and row height and row paint share one cache of laid-out
 * texts made for each rebuild. Tags, links, buttons and pay text are decided by functions that
 * take a Sale and touch no widget. showView opens the same page in a dialog, with a logic
 * registered under a tag and removed again when the dialog closes.
 */
#include "ui/pages/bill/sale/hd/hd_sale_detail_page.h"

#include "ui/pages/bill/sale/common/sale_bill_ports.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "common/i18n/i18n_text.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"

#include "common/style/i_colors.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/view/base/base_page.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_only_show_text_cell.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/popup/popup_custom_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/i_common_text.h"
#include "ui/component/text/shaped_texts.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/bill/sale/common/sale_list_detail_logic.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/auth_checks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Amounts are doubles, so a difference up to this size counts as zero. It keeps rounding residue
// from showing a struck retail price, a discount mark or a stored-value payment that is not there.
constexpr double kDetailTolerance = 1e-7;
// One weight per entry of HDSaleDetailHeader::titles(), in the same order; detailColumns() indexes
// this list by title, so a new title needs a weight here too. They add up to 111 and are therefore
// shares, not percentages.
const QList<int> kDetailFlex = {35, 10, 30, 16, 20};

// The text given to TextSet is only a carrier: a style is built for it and just its font is kept.
QFont detailFont(WhatSet set = WhatSet::normal, std::optional<IFontSize> size = std::nullopt)
{
    TextSetArgs a;
    a.fontSize = size;
    a.whatSet = set;
    return TextSet::toTextStyleFromTextSet(TextSet::set(QStringLiteral("名称"), a), set).font();
}

QString detailMoney(double amt)
{
    return QStringLiteral("￥ ") + INumber::formatCurrency(amt, 2);
}

// The header, the row paint, the goods text width and the thumbnail hit test all take their
// columns from here, which is what keeps them lined up. The list is built again on each call.
QList<CommonListItem> detailColumns()
{
    QList<CommonListItem> cols;
    const QStringList titles = HDSaleDetailHeader::titles();
    for (int i = 0; i < titles.size(); ++i) {
        CommonListItem c;
        c.title = titles[i];
        c.flex = kDetailFlex[i];
        c.titleAlignment = i == 0 ? Qt::AlignLeft : Qt::AlignCenter;
        cols << c;
    }
    return cols;
}

QLabel *detailLabel(const QString &text, const QString &name, QWidget *parent, WhatSet set = WhatSet::normal,
                    std::optional<IFontSize> size = std::nullopt)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText); // names and remarks come from people, never as markup
    l->setFont(detailFont(set, size));
    return l;
}

// One line of text that, when the row is too narrow, ends in an ellipsis; text() keeps it whole.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    int keptWidth = 0; // the width it keeps before the others give way (its whole text when shorter)
    // The width below which the layout may not squeeze the label. With keptWidth 160, a text 90
    // wide keeps 90 and one 300 wide keeps 160; with keptWidth 0 only room for the ellipsis is
    // kept.
    QSize minimumSizeHint() const override
    {
        const int least = fontMetrics().horizontalAdvance(QStringLiteral("……"));
        return QSize(std::max(least, std::min(keptWidth, sizeHint().width())), QLabel::minimumSizeHint().height());
    }

protected:
    // Replaces QLabel's own painting. The text is shortened at paint time to the current width, so
    // a resize needs no new text and text() stays whole for whoever reads it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        const QRect r = contentsRect();
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
};

QLabel *elidedDetailLabel(const QString &text, const QString &name, QWidget *parent, int keptWidth = 0)
{
    auto *l = new ElidedLabel(text, parent);
    l->keptWidth = keptWidth;
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText); // names and remarks come from people, never as markup
    l->setFont(detailFont());
    // Preferred lets the layout shrink the label below its size hint, down to minimumSizeHint(); a
    // fixed or minimum policy would block the ellipsis.
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return l;
}

QLabel *detailChip(const QString &text, const QString &name, bool red, QWidget *parent)
{
    auto *l = detailLabel(text, name, parent, WhatSet::normal, IFontSize::s13);
    l->setStyleSheet(red ? QStringLiteral("color: #FA2918; background: rgba(250,41,24,0.1); padding: 2px 6px; border-radius: 3px;")
                         : QStringLiteral("color: #666666; background: #EEEEEE; padding: 2px 6px; border-radius: 3px;"));
    return l;
}

// A label that reports a press.
QString detailHtml(const QString &plain, const QString &main, const QString &red = QString())
{
    // The result is shown as rich text, so the parts are escaped before the colour tags go around
    // them; a "<" in an account name would otherwise be read as markup.
    QString s = plain.toHtmlEscaped();
    if (!main.isEmpty())
        s += QStringLiteral("<span style=\"color:#31BFCF\">") + main.toHtmlEscaped() + QStringLiteral("</span>");
    // Rich text folds a run of spaces into one, and the red part may start with several, so they
    // become entities. This has to follow the escaping, which would otherwise turn the "&" of the
    // entity into text.
    if (!red.isEmpty())
        s += QStringLiteral("<span style=\"color:#FA2918\">") + red.toHtmlEscaped().replace(' ', QStringLiteral("&nbsp;")) +
             QStringLiteral("</span>");
    return s;
}

ITapLabel *detailTapLabel(const QString &html, std::function<void()> onTap, QWidget *parent)
{
    auto *label = new ITapLabel(html, std::move(onTap), parent);
    // When both coloured runs are empty, detailHtml() returns escaped text without a single tag.
    // Setting the format by hand keeps its entities decoded instead of leaving Qt to guess from
    // the content.
    label->setTextFormat(Qt::RichText);
    return label;
}

} // namespace

// ---- line ----

QRect HDSaleDetailCell::priceLineRect(const QRect &cell, int lineHeight, bool hasMarks)
{
    // The price, with its marks under it, stands centred in the row like the other columns.
    const int block = lineHeight + (hasMarks ? kMarkGap + kMarkHeight : 0);
    // Only the line of the price is returned; the marks are placed below it by the caller. In a
    // cell 60 high, a line of 20 starts 20 below the top; with marks it moves up by half of
    // kMarkGap + kMarkHeight.
    return QRect(cell.left(), cell.top() + (cell.height() - block) / 2, cell.width(), lineHeight);
}

// Used both to draw the thumbnail and to test a tap on it, so the picture and its touch area
// cannot drift apart. The insets of the row must stay equal to those in paint() and
// detailGoodsTextRect().
QRect HDSaleDetailCell::pictureRect(const QRect &row)
{
    // The column cell starts after the row's padding. The 56 wide picture plus a gap of 8 makes
    // the 64 of kGoodsTextLeft, where the goods texts begin.
    const QList<QRect> cells = HDCommonListItemCell::layout(detailColumns(), row.adjusted(16, kPadV, -16, -kPadV));
    return QRect(cells[0].left(), cells[0].top() + 4, 56, 56);
}

// Turns one line into the strings a row draws. marks and markStyles run in parallel, so whatever
// is appended to one must be appended to the other at the same step.
HDSaleDetailLineTexts HDSaleDetailCell::texts(const SaleItem &line, int prcDigits, int qtyDigits)
{
    HDSaleDetailLineTexts t;
    t.price = INumber::formatDoubleNumber(prcDigits, line.prc);
    // A line without price details has a retail price of 0 here, which is not above the selling
    // price, so no struck price is shown. The same holds when the line was sold at or above
    // retail.
    const double retail = line.prc_detail ? line.prc_detail->custom_prc1 : 0.0;
    if (retail - line.prc > kDetailTolerance)
        t.retailPrice = INumber::formatDoubleNumber(prcDigits, retail);
    if (line.is_use_member_prc) {
        t.marks << QStringLiteral("会员价");
        t.markStyles << MarkStyle::memberPrc;
    }
    // disc is a percentage of the price while 折 counts in tenths: 88 is divided to 8.8 and shown
    // before 折. 100 and above give no mark.
    if (line.disc < 100 - kDetailTolerance) {
        t.marks << INumber::formatDoubleInvalidDigits(2, line.disc / 10.0) + QStringLiteral("折");
        t.markStyles << MarkStyle::disc;
    }
    t.qty = INumber::formatDoubleInvalidDigits(qtyDigits, line.qty);
    t.amt = INumber::formatDoubleNumber(2, line.amt);
    // The bar code stands first and the spec code fills in when it is empty; detailGoodsParts()
    // makes the same choice for the text that is laid out in the row.
    t.code = line.bar_code.isEmpty() ? line.spec_code : line.bar_code;
    return t;
}

namespace {

constexpr int kGoodsTextLeft = 64; // the thumbnail and the gap after it

// The goods column without the thumbnail on its left and the column gap on its right. Its top left
// corner is where the texts are painted and its width is what they are wrapped to.
QRect detailGoodsTextRect(const QRect &row)
{
    const QList<QRect> cells =
        HDCommonListItemCell::layout(detailColumns(), row.adjusted(16, HDSaleDetailCell::kPadV, -16, -HDSaleDetailCell::kPadV));
    return cells[0].adjusted(kGoodsTextLeft, 0, -HDCommonListItemCell::kRightGap, 0);
}

// Only the width of the row matters for wrapping, so a stand-alone row at the origin is enough.
// The lower bound of 1 keeps a very narrow view from asking for a zero or negative text width.
int detailGoodsWidth(int rowWidth)
{
    return std::max(1, detailGoodsTextRect(QRect(0, 0, rowWidth, HDSaleDetailCell::kHeight)).width());
}

TextStackPart detailSecondary(const QString &text, bool tag)
{
    return {.style = TextSet::set(text, {.color = IColors::c_text_black(Opa::p60), .fontSize = IFontSize::s13,
                                         .whatSet = WhatSet::normalSecondary}),
            .maxLines = 2,
            .tag = tag};
}

// Name, attributes and code, stacked from top to bottom with at most 3, 2 and 2 lines. The fields
// read here are the ones HDSaleDetailRowTexts::at() hands over beside the index and width; keep
// both in step when a field is added.
QList<TextStackPart> detailGoodsParts(const SaleItem &line)
{
    return {{.style = TextSet::normal(line.product_name), .maxLines = 3}, detailSecondary(line.spec_detail_names, true),
            detailSecondary(line.bar_code.isEmpty() ? line.spec_code : line.bar_code, false)};
}

} // namespace

// Lays the texts out afresh on each call. The list goes through HDSaleDetailRowTexts instead,
// since it asks for the same row in both height and paint.
TextStack HDSaleDetailCell::goodsTexts(const SaleItem &line, int rowWidth)
{
    return TextStack(detailGoodsParts(line), detailGoodsWidth(rowWidth));
}

// Long names make the row grow, while short ones leave it at kHeight so that the thumbnail still
// fits.
int HDSaleDetailCell::height(const TextStack &goods)
{
    return std::max(kHeight, goods.height() + 2 * kPadV + 4);
}

const TextStack &HDSaleDetailRowTexts::at(int index, const SaleItem &line, int rowWidth)
{
    // The kept layout belongs to the wrapping width as well as to the texts, so a resized list
    // gets new line breaks. The builder borrows line by reference and is meant to run within this
    // call.
    return _rows.at(index, detailGoodsWidth(rowWidth), {line.product_name, line.spec_detail_names, line.bar_code, line.spec_code},
                    [&line] { return detailGoodsParts(line); });
}

void HDSaleDetailCell::paint(QPainter &p, const QRect &row, const SaleItem &line, int prcDigits, int qtyDigits)
{
    paint(p, row, line, prcDigits, qtyDigits, goodsTexts(line, row.width()));
}

// goods must have been laid out for the width of this row, as its line breaks are fixed by then.
// The background is filled first and the separator drawn last, with the columns between them.
void HDSaleDetailCell::paint(QPainter &p, const QRect &row, const SaleItem &line, int prcDigits, int qtyDigits,
                             const TextStack &goods)
{
    const HDSaleDetailLineTexts t = texts(line, prcDigits, qtyDigits);
    const QList<QRect> cells = HDCommonListItemCell::layout(detailColumns(), row.adjusted(16, kPadV, -16, -kPadV));
    p.fillRect(row, Qt::white);
    // Goods: thumbnail box, name, attribute chip, code.
    const QRect pic = pictureRect(row);
    // A painter may also work on a pixmap, for example while a widget is grabbed; the device is
    // then no widget and the cast yields null.
    IBrowserPhotosCell::paint(p, pic, {line.picture1}, dynamic_cast<QWidget *>(p.device()));
    goods.paint(p, detailGoodsTextRect(row).topLeft());
    // This font and pen serve the unit, price, quantity and amount below, so a change to them
    // further down has to be undone.
    p.setFont(detailFont());
    p.setPen(IColors::c_text_title());
    HDCommonListItemCell::paintText(p, cells[1], line.unit_name, Qt::AlignCenter);
    // Price: the struck retail price before it, the marks under both. Drawn from kept layouts, as
    // the columns beside it are.
    const QRect prc = cells[2];
    const int lineH = p.fontMetrics().height();
    const QRect prcLine = priceLineRect(prc, lineH, !t.marks.isEmpty());
    if (!t.retailPrice.isEmpty()) {
        QFont struck = detailFont(WhatSet::normalSecondary);
        struck.setStrikeOut(true);
        const int w1 = ShapedTexts::width(struck, t.retailPrice);
        const int w2 = ShapedTexts::width(p, t.price);
        // Both prices are centred as one block with a gap of 6. Widths of 40 and 50 make a block
        // of 96, which starts 48 left of the centre, and the selling price follows 46 further on.
        const int x = prcLine.center().x() - (w1 + 6 + w2) / 2;
        // Without this pair the grey struck-out font would carry over to the selling price, the
        // quantity and the amount.
        p.save();
        p.setFont(struck);
        p.setPen(IColors::c_text_gray());
        ShapedTexts::draw(p, QRect(x, prcLine.top(), w1, lineH), Qt::AlignLeft | Qt::AlignVCenter, t.retailPrice);
        p.restore();
        ShapedTexts::draw(p, QRect(x + w1 + 6, prcLine.top(), w2 + 2, lineH), Qt::AlignLeft | Qt::AlignVCenter, t.price);
    } else {
        ShapedTexts::draw(p, prcLine, Qt::AlignCenter, t.price);
    }
    if (!t.marks.isEmpty()) {
        // The list holds no widget per line: each mark is grabbed and drawn into the row.
        QList<QPixmap> shots;
        int total = 0;
        for (int i = 0; i < t.marks.size(); ++i) {
            // Only the discount mark takes its wording from texts(), because its number differs
            // from line to line; for the member price the style alone is passed.
            IMarkArgs args{.markStyle = t.markStyles.value(i, MarkStyle::disc)};
            if (args.markStyle == MarkStyle::disc)
                args.text = t.marks[i];
            IMark mark(args);
            shots << mark.grab();
            // The gap of 4 counts only between marks: widths of 30 and 36 make 70, so the first
            // mark starts 35 left of the column centre.
            total += mark.sizeHint().width() + (i ? 4 : 0);
        }
        int x = prc.center().x() - total / 2;
        for (const QPixmap &shot : shots) {
            // On a high-density screen a grabbed pixmap holds more pixels than its size on screen.
            // The logical size is needed here, or the next mark would be placed too far to the
            // right.
            const QSizeF size = shot.deviceIndependentSize();
            // QRect::bottom() is the last pixel row inside the rectangle, so 1 is added to reach
            // the first row below the price before the gap.
            p.drawPixmap(QPointF(x, prcLine.bottom() + 1 + kMarkGap), shot);
            x += int(size.width()) + 4;
        }
    }
    HDCommonListItemCell::paintText(p, cells[3], t.qty, Qt::AlignCenter);
    HDCommonListItemCell::paintText(p, cells[4], t.amt, Qt::AlignCenter);
    // The separator takes the lowest pixel row of the line itself, so it adds nothing to the row
    // height.
    p.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), IColors::c_line());
}

// ---- header ----

QStringList HDSaleDetailHeader::titles()
{
    // The order is the column order: kDetailFlex and the cell numbers in HDSaleDetailCell::paint()
    // rely on it.
    return {iTr(QStringLiteral("商品名称/条码")), iTr(QStringLiteral("单位")), iTr(QStringLiteral("单价")),
            iTr(QStringLiteral("数量")), iTr(QStringLiteral("小计"))};
}

HDSaleDetailHeader::HDSaleDetailHeader(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDSaleDetailHeader"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 0, 4, 0);
    lay->addWidget(new CommonListTitleView(detailColumns(), {}, std::nullopt, this));
}

// ---- page texts ----

QString HDSaleDetailPage::codeText(const Sale &sale, bool isReturn)
{
    return (isReturn ? QStringLiteral("退款单号：") : QStringLiteral("订单号：")) + sale.base.code;
}

// A voided bill shows as voided whatever its refund status says. A refund status outside 1 to 4,
// such as 0, gives an empty text, and the title then gets no chip.
QString HDSaleDetailPage::stateTag(const Sale &sale)
{
    if (sale.base.status == QLatin1String("INVALID"))
        return QStringLiteral("已作废");
    switch (sale.base.refund_status) {
    case 1: return QStringLiteral("退款中");
    case 2: return QStringLiteral("退款失败");
    case 3: return QStringLiteral("全部退款");
    case 4: return QStringLiteral("部分退款");
    default: return QString();
    }
}

// Empty means no chip: returns and voided bills have none, nor does a settlement status other than
// 1 and 2.
QString HDSaleDetailPage::settlementTag(const Sale &sale, bool isReturn)
{
    if (isReturn || sale.base.status == QLatin1String("INVALID"))
        return QString();
    if (sale.base.settlement_status == 1)
        return QStringLiteral("已结清");
    if (sale.base.settlement_status == 2)
        return QStringLiteral("未结清");
    return QString();
}

// The first run is plain text, the second the coloured word that invites a tap; an empty first run
// means no link at all. A return points to its sale, and a sale to the first of its refund
// records, the same one that tapLink() opens.
QPair<QString, QString> HDSaleDetailPage::linkRuns(const Sale &sale, bool isReturn, bool isReturnCheckOrigin)
{
    QPair<QString, QString> runs;
    if (isReturn) {
        runs = {QStringLiteral("原订单号：") + sale.base.bind_sale_code + QStringLiteral(" "), QStringLiteral("查看原单")};
    } else if (!sale.refund_records.isEmpty()) {
        runs = {QStringLiteral("退款单号：") + sale.refund_records.first().code + QStringLiteral(" "), QStringLiteral("查看")};
    } else {
        return {};
    }
    // On a page that was itself opened through such a link the code stays readable but loses its
    // tap word, and tapLink() returns early. The chain of dialogs thus ends after one step.
    if (isReturnCheckOrigin)
        runs.second = QString();
    return runs;
}

// The texts are also the keys by which _layoutBottom() picks the action and button() finds the
// widget, so a wording must change in all these places. A settled sale without refunds gives 退货/退款
// and 打印小票 to a clerk with the refund right; with settlement status 2 it is 整单退货 and 收尾款.
QStringList HDSaleDetailPage::buttons(const Sale &sale, bool isReturn)
{
    const SaleBase &b = sale.base;
    // A bill with an empty status gets no actions, just like a return or a voided one.
    if (isReturn || b.status == QLatin1String("INVALID") || b.status.isEmpty())
        return {};
    QStringList out;
    if (AuthSale::returnRefund() && b.refund_status != 3)
        out << (b.settlement_status == 2 ? QStringLiteral("整单退货") : QStringLiteral("退货/退款"));
    if (b.settlement_status != 2)
        out << QStringLiteral("打印小票");
    else
        out << QStringLiteral("收尾款");
    return out;
}

namespace {
// Both endings are shared by payText() and the coloured label, so the plain text and the shown
// text say the same.
const QString kPayDetail = QStringLiteral(" 明细");
const QString kPayFailed = QStringLiteral("    在线账户支付失败");
} // namespace

// Splits the pay text so that its parts can be coloured separately. Two pay records of 50 and 30
// with a prepaid amount of 20 give three runs joined by 、, and such a line can be tapped for its
// details.
HDSaleDetailPage::PayLine HDSaleDetailPage::payLine(const Sale &sale)
{
    QStringList runs;
    bool failed = false;
    for (const PayRecord &r : sale.pay_records) {
        runs << r.acct_name + detailMoney(r.amt);
        // A record without a pay_code does not count as failed, whatever its pay_status. One
        // failed record is enough to flag the whole line.
        if (!r.pay_code.isEmpty() && (r.pay_status == 4 || r.pay_status == 5 || r.pay_status == 6))
            failed = true;
    }
    if (sale.base.prepaid_amt > kDetailTolerance)
        runs << QStringLiteral("预存款") + detailMoney(sale.base.prepaid_amt);
    // With no pay record and no prepaid part there is nothing to list, so the plain received
    // amount is shown and the line stays untappable.
    if (runs.isEmpty())
        return {QStringLiteral("实收金额：￥ ") + INumber::formatCurrency(sale.base.bill_pay_amt + sale.base.prepaid_amt, 2)};
    return {QStringLiteral("支付方式：") + runs.join(QStringLiteral("、")), true, failed};
}

QPair<QString, bool> HDSaleDetailPage::payText(const Sale &sale)
{
    const PayLine line = payLine(sale);
    if (!line.tappable)
        return {line.head, false};
    return {line.head + kPayDetail + (line.failed ? kPayFailed : QString()), true};
}

// Both amounts are compared by size, since a plain "at most zero" would also hold for an amount of
// -30. The tip is asked for only on returns.
bool HDSaleDetailPage::showsCreditTip(const Sale &sale)
{
    return std::abs(sale.base.bill_pay_amt) <= kDetailTolerance && std::abs(sale.base.prepaid_amt) <= kDetailTolerance;
}

// ---- page ----

HDSaleDetailPage::HDSaleDetailPage(SaleListDetailLogic *logic, bool isReturnCheckOrigin, QWidget *parent)
    : BaseStateless<>(parent), _logic(logic), _isReturnCheckOrigin(isReturnCheckOrigin)
{
    setObjectName(QStringLiteral("HDSaleDetailPage"));
    // A plain QWidget subclass ignores the background and border of its style sheet unless this
    // attribute is set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDSaleDetailPage { background: white; border-left: 1px solid #E4F0F5; }"));
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    _col->setSpacing(0);
    // The model lives as long as the page, while rebuild() makes a new list view each time and
    // only sets the row count here.
    _model = new RefresherListModel;
    _model->setParent(this);
    // The first layout runs at once so that the page has content before it is shown; later ones go
    // through the queue below.
    rebuild();
    // Several values change together after a load: one rebuild for all of them.
    auto queue = [this] {
        if (_rebuildQueued)
            return;
        _rebuildQueued = true;
        // With the page as context object, a pending timer is dropped when the page is destroyed
        // first.
        QTimer::singleShot(0, this, [this] {
            // Cleared before the rebuild, so a change that is signalled while it runs queues
            // another one instead of being swallowed.
            _rebuildQueued = false;
            rebuild();
        });
    };
    // Only these signals refresh the page. The preferentials and the retail total are read during
    // a rebuild but have no connection here, so a change to them alone shows up with the next of
    // these signals.
    connect(&logic->detailLoading, &RxBase::changed, this, queue);
    connect(&logic->currentSale, &RxBase::changed, this, queue);
    connect(&logic->isReturn, &RxBase::changed, this, queue);
    connect(&logic->totalQty, &RxBase::changed, this, queue);
    connect(logic, &BaseController::rebuild, this, queue);
}

bool HDSaleDetailPage::isLoadingShown() const
{
    return _loading != nullptr;
}

void HDSaleDetailPage::rebuild()
{
    if (!_logic)
        return;
    // The old widgets are deleted later because a handler of one of them may still be running.
    // Until then they would stay visible over the new layout, so they are taken out and hidden
    // right away.
    for (QWidget *w : {_bar, _title, _body, _loading}) {
        if (w) {
            _col->removeWidget(w);
            w->hide();
            w->deleteLater();
        }
    }
    _bar = _title = _body = _loading = nullptr;
    // The list and the buttons are children of the old body and go with it. Dropping the pointers
    // keeps the event filter and the button lookups off widgets that are about to vanish.
    _lines = nullptr;
    _buttons.clear();
    const bool loading = _logic->detailLoading();
    const Sale sale = _logic->currentSale();
    // The number of decimals for prices and quantities in the rows comes with the bill.
    _prcDigits = int(sale.base.price_float_num);
    _qtyDigits = int(sale.base.qty_float_num);
    // In detail mode the navigation bar carries the heading and the way back. Otherwise the title
    // row gets a close button, the heading moves into the body and the actions appear at the
    // bottom.
    if (_logic->isDetailMode) {
        NavigationBarOptions nav;
        nav.titleText = loading ? QString() : iTr(_logic->isReturn() ? QStringLiteral("退款单") : QStringLiteral("销售单"));
        nav.leadCallback = [](const QString &) { IRouter::pop(); };
        _bar = navigationBar(nav);
        _col->addWidget(_bar);
    }
    _title = _layoutDetailTitle();
    _col->addWidget(_title);
    // While the sale loads, the indicator takes all the space below the title and nothing that
    // depends on the sale is built; _lines stays null, which the event filter checks for.
    if (loading) {
        _loading = _logic->getLoadingItem(this);
        _col->addWidget(_loading, 1);
        return;
    }
    _body = new QWidget(this);
    auto *body = new QVBoxLayout(_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(_layoutTop());
    body->addWidget(new HDSaleDetailHeader(_body));
    _model->setCount(int(sale.items.size()), 1, false);
    _lines = new QListView(_body);
    _lines->setObjectName(QStringLiteral("saleDetailLines"));
    _lines->setFrameShape(QFrame::NoFrame);
    // Each row is as high as its goods texts; they are laid out once and kept for the paints.
    _lines->setUniformItemSizes(false);
    // Rows differ in height and can be tall, so scrolling row by row would jump by uneven steps.
    _lines->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A resize lays the items out again, so the row heights are asked for anew with the new width.
    _lines->setResizeMode(QListView::Adjust);
    _lines->setModel(_model);
    // A tap on a line only answers with its touch feedback: nothing is chosen.
    _lines->setSelectionMode(QAbstractItemView::NoSelection);
    *_pressedLine = -1;
    // The view is deleted with delay and may still be asked to paint after the logic is gone; the
    // guarded pointer turns that into an empty row.
    QPointer<SaleListDetailLogic> lp(_logic);
    const int prc = _prcDigits, qty = _qtyDigits;
    // Shared by the paint and the height function below, so they agree on the line breaks. A new
    // one per rebuild means no texts of an earlier bill are carried along.
    auto kept = std::make_shared<HDSaleDetailRowTexts>();
    // pressed refers to the same number that eventFilter() writes, so a press reaches the paint
    // without a new delegate.
    auto *delegate = new RefresherItemDelegate(
        [lp, prc, qty, kept, pressed = _pressedLine](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &) {
            if (!lp)
                return;
            // The live sale is read here, not the copy taken above. After a change and before the
            // queued rebuild, the model can still hold more rows than the new sale has lines,
            // hence the index check.
            const QList<SaleItem> &items = lp->currentSale().items;
            if (i >= 0 && i < items.size())
                HDSaleDetailCell::paint(p, r, items[i], prc, qty, kept->at(i, items[i], r.width()));
            if (i == *pressed)
                p.fillRect(r, QColor(0, 0, 0, 20)); // held down: the touch feedback
        },
        double(HDSaleDetailCell::kHeight), std::nullopt, _lines);
    // The height is asked for under the same conditions as the paint, so a row whose line is
    // already gone falls back to the standard height.
    delegate->setExtentAt([lp, kept](int i, int width) {
        if (!lp || i < 0 || i >= lp->currentSale().items.size())
            return HDSaleDetailCell::kHeight;
        return HDSaleDetailCell::height(kept->at(i, lp->currentSale().items[i], width));
    });
    _lines->setItemDelegate(delegate);
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // miss the presses.
    _lines->viewport()->installEventFilter(this);
    body->addWidget(_lines, 1);
    body->addWidget(_layoutSum());
    body->addWidget(_layoutAmtInfo());
    auto *sep = new QWidget(_body);
    sep->setFixedHeight(1);
    sep->setStyleSheet(QStringLiteral("background: #F1F5F9;"));
    body->addWidget(sep);
    if (!_logic->isDetailMode)
        body->addWidget(_layoutBottom());
    _col->addWidget(_body, 1);
}

QWidget *HDSaleDetailPage::_layoutDetailTitle()
{
    auto *w = new QWidget(this);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(16, 12, 16, 8);
    col->setSpacing(6);
    auto *row = new QHBoxLayout;
    const bool loading = _logic->detailLoading();
    const Sale sale = _logic->currentSale();
    const bool isReturn = _logic->isReturn();
    if (!_logic->isDetailMode) {
        ICustomButtonArgs ca;
        ca.icon = IImage::assetSvg(QStringLiteral("icon_close"), {.iconSize = QSizeF(20, 20)});
        ca.width = 32;
        ca.height = 32;
        ca.borderWidth = 0;
        ca.backgroundColors = {Qt::transparent};
        QPointer<SaleListDetailLogic> lp(_logic);
        // This button is built before the loading check, so the detail can be closed while its
        // sale is still on the way.
        ca.onTap = [lp] {
            if (lp)
                lp->closeDetail();
        };
        auto *close = new ICustomButton(ca, w);
        close->setObjectName(QStringLiteral("saleDetailClose"));
        row->addWidget(close);
    }
    row->addStretch();
    if (!loading) {
        row->addWidget(detailLabel(codeText(sale, isReturn), QStringLiteral("saleDetailCode"), w, WhatSet::medium));
        const QString state = stateTag(sale);
        if (!state.isEmpty()) {
            auto *tag = detailChip(state, QStringLiteral("saleDetailState"), true, w);
            // A voided bill can still carry refund status 1, but its chip then reads 已作废, and the
            // explanation about a running refund would not belong to it.
            if (sale.base.refund_status == 1 && sale.base.status != QLatin1String("INVALID"))
                row->addWidget(refundingTag(tag, w));
            else
                row->addWidget(tag);
        }
        const QString settle = settlementTag(sale, isReturn);
        if (!settle.isEmpty())
            row->addWidget(detailChip(settle, QStringLiteral("saleDetailSettle"), sale.base.settlement_status == 2, w));
    }
    col->addLayout(row);
    // The code, chips and links need a loaded sale; until then the title is just its first row.
    if (loading)
        return w;
    const auto runs = linkRuns(sale, isReturn, _isReturnCheckOrigin);
    if (!runs.first.isEmpty()) {
        auto *link = detailTapLabel(detailHtml(runs.first, runs.second), [this] { tapLink(); }, w);
        link->setObjectName(QStringLiteral("saleDetailLink"));
        link->setFont(detailFont());
        // The label's own text is markup, so the readable wording is kept beside it as a property.
        link->setProperty("plainText", runs.first + runs.second);
        col->addWidget(link, 0, Qt::AlignRight);
    }
    if (sale.base.refund_status == 2 && !sale.base.refund_fail_reason.isEmpty()) {
        auto *fail = new QWidget(w);
        fail->setObjectName(QStringLiteral("saleDetailRefundFail"));
        auto *fr = new QHBoxLayout(fail);
        fr->setContentsMargins(0, 0, 0, 0);
        fr->addWidget(IImage::assetSvg(QStringLiteral("icon_warning"), {.iconSize = QSizeF(16, 16)}, fail));
        fr->addWidget(detailLabel(sale.base.refund_fail_reason, QStringLiteral("saleDetailFailReason"), fail));
        col->addWidget(fail, 0, Qt::AlignRight);
    }
    return w;
}

void HDSaleDetailPage::tapLink()
{
    if (!_logic || _isReturnCheckOrigin)
        return;
    const Sale sale = _logic->currentSale();
    int64_t target = 0;
    if (_logic->isReturn())
        target = sale.base.bind_sale_id;
    else if (!sale.refund_records.isEmpty())
        target = sale.refund_records.first().sale_id;
    // The tap is debounced under one key, so quick repeats do not open several dialogs. The ports
    // and the target are copied into the action, which therefore does not need this page to be
    // alive when it runs.
    IDebounce::debounce([ports = _logic->ports(), target] { showView(ports, target, QStringLiteral("return_origin_sale"), true); },
                        QStringLiteral("saleDetailLink"));
}

QWidget *HDSaleDetailPage::_layoutTop()
{
    auto *w = new QWidget(_body);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(16, 4, 16, 8);
    col->setSpacing(6);
    const Sale sale = _logic->currentSale();
    // The heading is left out in detail mode because the navigation bar already shows the same
    // words.
    if (!_logic->isDetailMode)
        col->addWidget(detailLabel(iTr(_logic->isReturn() ? QStringLiteral("退款单") : QStringLiteral("销售单")),
                                   QStringLiteral("saleDetailHeading"), w, WhatSet::medium, IFontSize::s18),
                       0, Qt::AlignHCenter);
    auto *facts = new QHBoxLayout;
    facts->addStretch();
    facts->addWidget(detailLabel(QStringLiteral("单据日期：") +
                                     IDateTime::commonFormatDateTime(sale.base.create_at, IDateFormat::ex_dot_full),
                                 QStringLiteral("saleDetailDate"), w));
    facts->addSpacing(24);
    // The customer name keeps no width of its own and so can shrink to its ellipsis, which leaves
    // room for the date and the cashier beside it.
    facts->addWidget(elidedDetailLabel(QStringLiteral("客户：") + sale.base.company_name, QStringLiteral("saleDetailCompany"), w));
    facts->addSpacing(24);
    // Up to 160 of the cashier's name are kept when the row gets narrow; a shorter text keeps its
    // full width.
    facts->addWidget(elidedDetailLabel(QStringLiteral("收银员：") + sale.base.maker_name, QStringLiteral("saleDetailMaker"), w, 160));
    facts->addStretch();
    col->addLayout(facts);
    if (!sale.base.remark.isEmpty())
        col->addWidget(detailLabel(QStringLiteral("备注：") + sale.base.remark, QStringLiteral("saleDetailRemark"), w), 0,
                       Qt::AlignHCenter);
    return w;
}

QWidget *HDSaleDetailPage::_layoutSum()
{
    auto *w = new QWidget(_body);
    w->setObjectName(QStringLiteral("saleDetailSumBar"));
    IWidgetUtil::fillBackground(w, QColor(0xEFF9FE));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(16, 8, 16, 8);
    row->addWidget(detailLabel(QStringLiteral("共") +
                                   INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), _logic->totalQty()) +
                                   QStringLiteral("件"),
                               QStringLiteral("saleDetailTotalQty"), w));
    row->addStretch();
    // This is bill_amt, whereas the amount due in the block below is total_amt; the two can
    // differ.
    row->addWidget(detailLabel(QStringLiteral("￥ ") + INumber::formatDoubleNumber(2, _logic->currentSale().base.bill_amt),
                               QStringLiteral("saleDetailBillAmt"), w, WhatSet::medium));
    return w;
}

QWidget *HDSaleDetailPage::_layoutAmtInfo()
{
    auto *w = new QWidget(_body);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(16, 8, 16, 8);
    col->setSpacing(8);
    const Sale sale = _logic->currentSale();
    const SaleBase &b = sale.base;
    // The new row is added to the column at once, so rows appear in the order of these calls.
    auto rowOf = [col] {
        auto *r = new QHBoxLayout;
        r->setSpacing(12);
        col->addLayout(r);
        return r;
    };
    // A label ending in "：￥ " in the normal style, the amount after it larger and in the main colour.
    auto big = [w](const QString &label, double amt, const QString &name) {
        auto *box = new QWidget(w);
        box->setObjectName(name);
        auto *r = new QHBoxLayout(box);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(0);
        r->addWidget(detailLabel(label, name + QStringLiteral("Label"), box), 0, Qt::AlignBottom);
        QLabel *amount = detailLabel(INumber::formatCurrency(amt, 2), name + QStringLiteral("Amount"), box,
                                     WhatSet::medium, IFontSize::s20);
        amount->setStyleSheet(QStringLiteral("color: #31BFCF;"));
        r->addWidget(amount, 0, Qt::AlignBottom);
        r->addStretch();
        return box;
    };
    // The sale layout is complete in itself and returns at its end; what follows it is the layout
    // of a return.
    if (!_logic->isReturn()) {
        QHBoxLayout *r1 = rowOf();
        r1->addWidget(detailLabel(QStringLiteral("原价合计：") + detailMoney(_logic->retailPriceTotal),
                                  QStringLiteral("saleDetailRetailTotal"), w),
                      1);
        const QList<Preferential> &pref = _logic->preferentials;
        // The first entry is taken as the total of all discounts, so the order of that list
        // matters. An empty list shows as 0.
        const QString prefText = QStringLiteral("优惠合计：") + detailMoney(pref.isEmpty() ? 0.0 : pref.first().amount);
        // The label is built as a tap label even without discounts; it then lacks the detail word
        // and tapPreferential() ignores the press.
        auto *prefLabel = detailTapLabel(detailHtml(prefText, pref.isEmpty() ? QString() : QStringLiteral(" 明细")),
                                             [this] { tapPreferential(); }, w);
        prefLabel->setObjectName(QStringLiteral("saleDetailPreferential"));
        prefLabel->setProperty("plainText", prefText + (pref.isEmpty() ? QString() : QStringLiteral(" 明细")));
        prefLabel->setFont(detailFont());
        r1->addWidget(prefLabel, 1);
        r1->addWidget(detailLabel(QStringLiteral("其他费用：") + detailMoney(b.express_amt), QStringLiteral("saleDetailExpress"), w),
                      1);
        QHBoxLayout *r2 = rowOf();
        r2->addWidget(big(QStringLiteral("应收金额：￥ "), b.total_amt, QStringLiteral("saleDetailShouldPay")), 1);
        // Drawn from its parts, never cut back out of the whole text.
        const PayLine pay = payLine(sale);
        const QString plain = payText(sale).first;
        QLabel *payLabel = nullptr;
        if (pay.tappable) {
            payLabel = detailTapLabel(detailHtml(pay.head, kPayDetail, pay.failed ? kPayFailed : QString()),
                                      [this] { tapPayRecords(); }, w);
            payLabel->setObjectName(QStringLiteral("saleDetailPayRecords"));
            payLabel->setFont(detailFont());
        } else {
            payLabel = detailLabel(plain, QStringLiteral("saleDetailSumPayAmt"), w);
        }
        payLabel->setProperty("plainText", plain);
        r2->addWidget(payLabel, 2);
        return w;
    }
    if (showsCreditTip(sale)) {
        auto *tip = new QWidget(w);
        tip->setObjectName(QStringLiteral("saleDetailReturnTip"));
        tip->setAttribute(Qt::WA_StyledBackground);
        tip->setStyleSheet(QStringLiteral("#saleDetailReturnTip { background: rgba(250,100,0,0.1); border-radius: 4px; }"));
        auto *tr = new QHBoxLayout(tip);
        tr->setContentsMargins(8, 4, 8, 4);
        tr->addWidget(IImage::assetSvg(QStringLiteral("icon_tip"), {.iconSize = QSizeF(16, 16)}, tip));
        tr->addWidget(detailLabel(QStringLiteral("因原销售单是赊账交易，尚未实际收款，故无需实际退回金额"),
                                  QStringLiteral("saleDetailReturnTipText"), tip));
        tr->addStretch();
        col->addWidget(tip);
    }
    QHBoxLayout *r1 = rowOf();
    r1->addWidget(detailLabel(QStringLiteral("其他费用：") + detailMoney(b.express_amt), QStringLiteral("saleDetailExpress"), w), 1);
    r1->addWidget(detailLabel(QStringLiteral("应退金额：￥ ") + INumber::formatCurrency(b.total_amt, 2),
                              QStringLiteral("saleDetailShouldReturn"), w),
                  1);
    // What really goes back is the paid part plus the stored-value part: 80 and 20 show as 100.
    // The amount to be returned beside it comes from total_amt and need not be equal.
    r1->addWidget(big(QStringLiteral("实退金额：￥ "), b.bill_pay_amt + b.prepaid_amt, QStringLiteral("saleDetailReturnAmt")), 1);
    QHBoxLayout *r2 = rowOf();
    // A return without an account name leaves this cell out, and the other two share the row.
    if (!b.acct_name.isEmpty())
        r2->addWidget(detailLabel(QStringLiteral("退款方式：") + b.acct_name, QStringLiteral("saleDetailReturnAcct"), w), 1);
    r2->addWidget(detailLabel(QStringLiteral("退款类型：退货退款"), QStringLiteral("saleDetailReturnType"), w), 1);
    r2->addWidget(detailLabel(QStringLiteral("退款原因：") + b.refund_reason_remark, QStringLiteral("saleDetailReturnReason"), w),
                  2);
    return w;
}

QWidget *HDSaleDetailPage::_layoutBottom()
{
    auto *w = new QWidget(_body);
    w->setObjectName(QStringLiteral("saleDetailActions"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    row->addStretch();
    const Sale sale = _logic->currentSale();
    QPointer<SaleListDetailLogic> lp(_logic);
    for (const QString &text : buttons(sale, _logic->isReturn())) {
        ICustomButtonArgs a;
        a.text = text;
        a.height = 44;
        a.padding = QMargins(20, 0, 20, 0);
        // These two are drawn filled in the main colour, while the return button is only outlined.
        const bool primary = text == QStringLiteral("收尾款") || text == QStringLiteral("打印小票");
        a.backgroundColors = {primary ? IColors::c_main_default() : QColor(Qt::white)};
        a.borderColor = IColors::c_main_default();
        a.textStyleSet = TextSet::normal(QString(), {.color = primary ? QColor(Qt::white) : IColors::c_main_default()});
        // The tap works with the bill as it stood when the button was drawn.
        const SaleBase b = sale.base;
        if (text == QStringLiteral("打印小票"))
            a.onTap = [lp] {
                if (lp)
                    lp->gotoPrint();
            };
        else if (text == QStringLiteral("收尾款"))
            a.onTap = [lp] {
                if (lp)
                    lp->gotoCollectMoney();
            };
        else
            a.onTap = [lp, b] {
                if (!lp)
                    return;
                // Only a bill without a refund (0) or with a failed one (2) may go on. A partly
                // refunded sale (4) still shows the button, since buttons() hides it just for 3,
                // and its tap ends in this message.
                if (b.refund_status != 0 && b.refund_status != 2) {
                    FrameworkHooks::callShowToast(QStringLiteral("订单不支持多次退款"));
                    return;
                }
                lp->gotoReturnBill(b.id, b.settlement_status);
            };
        auto *button = new ICustomButton(a, w);
        button->setObjectName(text);
        _buttons << button;
        row->addWidget(button);
    }
    return w;
}

QStringList HDSaleDetailPage::shownButtons() const
{
    QStringList out;
    for (const auto &b : _buttons)
        if (b)
            out << b->objectName();
    return out;
}

// Finds a button by its untranslated text; null when the current bill does not offer it.
QWidget *HDSaleDetailPage::button(const QString &text) const
{
    for (const auto &b : _buttons)
        if (b && b->objectName() == text)
            return b;
    return nullptr;
}

// Null when the current layout has no such label; detailShowPanel() copes with that for its
// anchor.
QLabel *HDSaleDetailPage::label(const QString &objectName) const
{
    return findChild<QLabel *>(objectName);
}

// Watches the presses on the list without consuming them: the events are passed on at the end, so
// the view still scrolls. The shading is settled first, then a release is checked for a thumbnail.
bool HDSaleDetailPage::eventFilter(QObject *watched, QEvent *event)
{
    // The held line is shaded until the press ends.
    if (_lines && watched == _lines->viewport()) {
        // Starts from the current value, so events that concern no press leave the shading alone.
        int pressed = *_pressedLine;
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            const QModelIndex index = _lines->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            // A press on the empty area below the last line shades nothing.
            pressed = index.isValid() ? index.row() : -1;
        } else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Leave ||
                   event->type() == QEvent::UngrabMouse) {
            // Leaving the list or losing the mouse grab ends the press too; a row could otherwise
            // stay shaded because its release went elsewhere.
            pressed = -1;
        }
        // Mouse events are frequent, so the list is repainted only when the shaded row really
        // changes.
        if (pressed != *_pressedLine) {
            *_pressedLine = pressed;
            _lines->viewport()->update();
        }
    }
    // A tap on a line's thumbnail opens the photo browser (nothing for a line without a picture).
    if (_lines && watched == _lines->viewport() && event->type() == QEvent::MouseButtonRelease && _logic) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QModelIndex index = _lines->indexAt(pos);
        const QList<SaleItem> &items = _logic->currentSale().items;
        // The row is checked against the live sale because the model may lag behind it until the
        // rebuild. visualRect() uses viewport coordinates like pos, so the drawn thumbnail is
        // exactly what answers.
        if (index.isValid() && index.row() < items.size() &&
            HDSaleDetailCell::pictureRect(_lines->visualRect(index)).contains(pos))
            IBrowserPhotosCell::open({items[index.row()].picture1});
    }
    return QWidget::eventFilter(watched, event);
}

void HDSaleDetailPage::tapPreferential()
{
    if (_logic && !_logic->preferentials.isEmpty())
        _showDiscDetail(label(QStringLiteral("saleDetailPreferential")));
}

void HDSaleDetailPage::tapPayRecords()
{
    if (_logic)
        _showOperateDetail(label(QStringLiteral("saleDetailPayRecords")));
}

// Takes over content: without an anchor it is deleted here, otherwise it is handed to the pop-up.
static void detailShowPanel(QWidget *anchor, QWidget *content)
{
    if (!anchor) {
        delete content;
        return;
    }
    QWidget *win = anchor->window();
    // The lower left corner of the anchor in window coordinates. An anchor at (200, 500) that is
    // 24 high gives (200, 524), and the panel opens 10 further down at 534.
    const QPoint at = anchor->mapTo(win, QPoint(0, anchor->height()));
    PopupCustomView::show(content, anchor, {}, QPointF(at.x(), at.y() + 10), double(at.x()));
}

// The panel is made without a parent, so the caller must pass it on, as _showDiscDetail() does
// through detailShowPanel().
QWidget *HDSaleDetailPage::discDetailPanel(const QList<Preferential> &preferentials)
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("saleDetailDiscPanel"));
    panel->setFixedWidth(300);
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < preferentials.size(); ++i) {
        const Preferential &pref = preferentials[i];
        IOnlyShowTextCellArgs a;
        a.title = pref.title + QStringLiteral(" : ");
        a.value = QStringLiteral("￥") + INumber::formatDoubleNumber(2, pref.amount);
        if (pref.title.contains(QStringLiteral("合计"))) { // the whole row, amount too
            a.titleStyle = TextSet::medium();
            TextStyleSet medium;
            medium.fontWeight = WhatFontWeight::medium;
            a.valueStyle = medium;
        }
        a.padding = QMargins(12, 8, 12, 8);
        col->addWidget(new IOnlyShowTextCell(a, panel));
        // Separators stand only between rows; the last one gets none.
        if (i + 1 < preferentials.size()) {
            auto *sep = new QWidget(panel);
            sep->setFixedHeight(1);
            sep->setStyleSheet(QStringLiteral("background: #F1F5F9;"));
            col->addWidget(sep);
        }
    }
    return panel;
}

// Also returned without a parent. The cashier here is operator_name and the date revise_at, while
// the top of the page shows maker_name and create_at, so the two places may differ for one bill.
QWidget *HDSaleDetailPage::payDetailPanel(const SaleBase &b)
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("saleDetailPayPanel"));
    panel->setFixedWidth(300);
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 0, 0, 0);
    IOnlyShowTextCellArgs d;
    d.title = QStringLiteral("收款日期：");
    d.value = IDateTime::commonFormatDateTime(b.revise_at, IDateFormat::ex_dot_full);
    d.padding = QMargins(12, 8, 12, 8);
    col->addWidget(new IOnlyShowTextCell(d, panel));
    auto *sep = new QWidget(panel);
    sep->setFixedHeight(1);
    sep->setStyleSheet(QStringLiteral("background: #F1F5F9;"));
    col->addWidget(sep);
    IOnlyShowTextCellArgs o;
    o.title = QStringLiteral("收银员：");
    o.value = b.operator_name;
    o.padding = QMargins(12, 8, 12, 8);
    col->addWidget(new IOnlyShowTextCell(o, panel));
    return panel;
}

// Wraps the chip in a view that carries the explanation. The wrapper is what belongs in the
// layout, not the chip itself.
QWidget *HDSaleDetailPage::refundingTag(QWidget *tag, QWidget *parent)
{
    IPopUpFollowerViewArgs a;
    a.followerText = QStringLiteral("系统将在1~3个工作日退款到顾客账户，\n需保证在线账户中余额充足才能退款成功。");
    a.isShowTop = true;
    auto *follower = new IPopUpFollowerView(tag, a, parent);
    follower->setObjectName(QStringLiteral("saleRefundingTip"));
    return follower;
}

void HDSaleDetailPage::_showDiscDetail(QWidget *anchor)
{
    // tapPreferential() has already made sure that the logic exists and the list is not empty.
    detailShowPanel(anchor, discDetailPanel(_logic->preferentials));
}

void HDSaleDetailPage::_showOperateDetail(QWidget *anchor)
{
    detailShowPanel(anchor, payDetailPanel(_logic->currentSale().base));
}

// Opens a bill in a dialog over the current page; closed, when given, runs once the dialog is
// gone.
void HDSaleDetailPage::showView(const SaleBillPorts &ports, int64_t id, const QString &tag, bool isReturnCheckOrigin,
                                std::function<void()> closed)
{
    SaleListDetailLogic *logic = nullptr;
    // A logic already registered under the tag is used as it is, and id then has no effect.
    // Callers that may have different bills open at the same time need different tags.
    if (DI::isRegistered<SaleListDetailLogic>(tag)) {
        logic = DI::find<SaleListDetailLogic>(tag);
    } else {
        logic = DI::put(new SaleListDetailLogic(ports, id, true), tag);
    }
    if (!logic)
        return;
    CommonAlertArgs a;
    a.isGoldenScreen = true;
    a.barrierDismissible = true;
    // The logic is removed from the registry before closed runs, so the callback can open another
    // bill under the same tag and get a new logic for it. Tag and callback are copied, as this
    // function has long returned by then.
    a.onClosed = [tag, closed] {
        DI::remove<SaleListDetailLogic>(tag, true);
        if (closed)
            closed();
    };
    iShowCommonAlert(new HDSaleDetailPage(logic, isReturnCheckOrigin), a);
}
