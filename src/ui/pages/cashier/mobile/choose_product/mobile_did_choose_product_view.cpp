/*
 * Shows the goods already chosen for a bill in a bottom sheet, with a list, a clear control and
 * the action bar, and turns taps on rows into deletes and edits. The rows are not widgets: a light
 * cell object is built from an index for a paint or a tap, looks its line up afresh, and uses the
 * same rectangles for drawing and for hit testing. A sale's rows read the cashier's sale, those of
 * other bills the chooser's selection. A tap calls the cashier or the chooser, and their change
 * signals lead back to a reload, which sets the row count, redraws and places the guide anchor
 * again.
 */
#include "ui/pages/cashier/mobile/choose_product/mobile_did_choose_product_view.h"

#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/di.h"
#include "ui/base/refresh_controller.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_mark.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/view/activity_detail_view.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_common_bottom_action_bar.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_sheet_kit.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

QFont didFont(int px, bool medium = false)
{
    QFont f(TextSet::textFontFamily());
    f.setPixelSize(px);
    if (medium)
        f.setWeight(QFont::DemiBold);
    return f;
}

// The number of digits follows the shop's quantity setting. The rounding mode is left to the
// caller because the stocktake rows round down while the others use the plain mode.
QString didQty(double qty, RoundingMode mode = RoundingMode::roundPlain)
{
    return INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), qty, mode);
}

// Used both when the pieces are measured for wrapping and when they are drawn; the two must agree
// or a line that was judged to fit would run over.
constexpr int kPriceGap = 8; // between the pieces of a price line

// A status tag painted into the row at its top-left; the tag's own size comes back.
QSize didPaintMark(QPainter &p, const IMarkArgs &args, QPoint at)
{
    // The mark is a widget that is never shown, so no layout gives it a size: it has to be resized
    // to its hint before it is rendered. DrawChildren alone leaves out the widget's own
    // background, so the row shows through.
    IMark mark(args);
    mark.resize(mark.sizeHint());
    mark.render(&p, at, QRegion(), QWidget::DrawChildren);
    return mark.size();
}

// Picture, name (with "新") and the attribute box: the left half both row kinds share.
int didPaintHead(QPainter &p, const QRect &rect, const QString &picture, const QString &name, bool isNew, const QString &spec,
                 bool medium, int right, QWidget *target)
{
    const QRectF pic(mobileDidPictureRect().translated(rect.topLeft()));
    QPainterPath round;
    round.addRoundedRect(pic, 4, 4);
    p.fillPath(round, IColors::c_sub_background());
    // When no picture could be painted, the first letter of the name stands in for it on the grey
    // square; a blank name leaves just the square.
    if (!paintNetworkPicture(p, pic, round, picture, target)) {
        p.setFont(didFont(18, true));
        p.setPen(IColors::c_main_default(Opa::p60));
        p.drawText(pic, Qt::AlignCenter, name.trimmed().left(1));
    }
    int left = int(pic.right()) + 10;
    const int top = rect.top() + 10;
    // The tag pushes the name to the right by its own painted width plus 4, so the two cannot
    // overlap whatever size the tag takes.
    if (isNew)
        left += didPaintMark(p, IMarkArgs{.markStyle = MarkStyle::newCreate}, QPoint(left, top + 2)).width() + 4;
    paintMarkedText(p, QRectF(left, top, right - left, 40), name, QString(), didFont(15, medium), IColors::c_text_black(),
                    IColors::c_text_black(), 2);
    // A fixed step below the name's 40 pixel box, so the attribute box starts at the same height
    // whether the name is short or long.
    int y = top + 42;
    if (!spec.isEmpty()) {
        // At most two lines: what the first line cannot hold goes on a second, cut with an ellipsis.
        const QFont f = didFont(12);
        const QFontMetrics fm(f);
        // The box keeps to the left part: the price pieces stand right of it on the same height.
        const int room = (right - int(pic.right()) - 10) * 11 / 20;
        // Four pixels of padding on each side. In a 375 wide row with a delete box, right is 331
        // and the picture ends at 62, so room is 259 * 11 / 20 = 142 and inner is 134.
        const int inner = room - 8;
        QString first = spec, second;
        if (fm.horizontalAdvance(spec) > inner) {
            // Drops one character at a time from the end until the rest fits. Stopping at 1 keeps
            // at least one character on the first line even when the box is too narrow for it.
            int n = int(spec.size());
            while (n > 1 && fm.horizontalAdvance(spec.left(n)) > inner)
                --n;
            first = spec.left(n);
            second = fm.elidedText(spec.mid(n), Qt::ElideRight, inner);
        }
        const int lineH = 16;
        // A one-line box hugs its text with 12 pixels to spare. The text may be as wide as inner,
        // which is room less 8, so the minimum keeps the padding from pushing the box past room.
        const int w = second.isEmpty() ? std::min(room, fm.horizontalAdvance(spec) + 12) : room;
        const QRect box(int(pic.right()) + 10, y, w, second.isEmpty() ? 20 : 2 * lineH + 4);
        p.setPen(IColors::c_border_color());
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 3, 3);
        p.setFont(f);
        p.setPen(IColors::c_text_gray());
        if (second.isEmpty()) {
            p.drawText(box, Qt::AlignCenter, first);
        } else {
            p.drawText(QRect(box.left() + 4, box.top() + 2, inner, lineH), Qt::AlignLeft | Qt::AlignVCenter, first);
            p.drawText(QRect(box.left() + 4, box.top() + 2 + lineH, inner, lineH), Qt::AlignLeft | Qt::AlignVCenter, second);
        }
        y += box.height() + 4;
    }
    return y;
}

void didPaintDelete(QPainter &p, const QRect &r)
{
    // The 16 pixel icon sits centred in the 24 pixel box, which leaves a 4 pixel margin around it
    // that still counts as a tap on delete.
    p.drawPixmap(r.topLeft() + QPoint(4, 4), IImage::renderedSvg(QStringLiteral("icon_delete"), QSize(16, 16)));
}

} // namespace

// In the row's own coordinates. Painting shifts it by the row's position, while the tap handler
// compares it directly with a position inside the row.
QRect mobileDidPictureRect() { return QRect(12, 12, 50, 50); }

// ---- sale lines ----

MobileDidCashierProductCell::MobileDidCashierProductCell(int index, bool editable, CashierLogic *cashier)
    : _index(index), _editable(editable), _cashier(cashier)
{
}

// The pointer leads into the sale's own list, so it must not be held across a change to the sale;
// callers ask again each time and have to handle null.
const SaleItem *MobileDidCashierProductCell::line() const
{
    if (!_cashier || _index < 0 || _index >= _cashier->sale().items.size())
        return nullptr; // a row past the sale's lines builds empty
    return &_cashier->sale().items.at(_index);
}

// Turns a percentage into tenths: 85 becomes 8.5 and gives a mark, 100 becomes 10 and gives none.
// Values above 100 give none either, and the tolerance keeps a value a hair under 10 from showing
// as a discount.
QString MobileDidCashierProductCell::discountMark(double disc)
{
    const double d = INumber::toDoubleFromDoubleNumber(2, disc / 10.0);
    if (d - 10 >= -INumber::kTolerance)
        return QString();
    return INumber::formatDoubleInvalidDigits(2, d) + QStringLiteral("折");
}

// Filled only when the line sells below its custom price: 12 against a price of 10 gives the text,
// while an equal or raised price gives "". It carries no "￥", which also keeps it distinct from
// the amount's text.
QString MobileDidCashierProductCell::originalPriceText() const
{
    const SaleItem *l = line();
    if (!l || !l->prc_detail || l->prc_detail->custom_prc1 - l->prc <= INumber::kTolerance)
        return QString();
    return INumber::formatDoubleNumber(FuncSettingCenter::priceDigit(), l->prc_detail->custom_prc1);
}

QString MobileDidCashierProductCell::priceText() const
{
    const SaleItem *l = line();
    if (!l)
        return QString();
    return QStringLiteral("￥") + INumber::formatDoubleNumber(FuncSettingCenter::priceDigit(), l->prc) + QStringLiteral(" x ")
           + didQty(l->qty) + l->unit_name;
}

// Always asks for two digits, unlike the unit price, whose digits follow the price setting.
QString MobileDidCashierProductCell::amountText() const
{
    const SaleItem *l = line();
    return l ? QStringLiteral("￥") + INumber::formatDoubleNumber(2, l->amt) : QString();
}

// Fills lines from the last piece backwards, so the amount always ends the bottom line and the
// original price is the first to move up. With widths 60, 100 and 70 in 200 pixels, the amount and
// price take 70 + 8 + 100 = 178; adding 8 + 60 would make 246, so the original price gets a line
// above.
QList<QStringList> MobileDidCashierProductCell::priceLines(int width) const
{
    const QString orig = originalPriceText(), amount = amountText();
    QStringList pieces;
    if (!orig.isEmpty())
        pieces << orig;
    pieces << priceText() << amount;
    QList<QStringList> lines{QStringList()};
    int used = 0;
    for (qsizetype i = pieces.size() - 1; i >= 0; --i) {
        const QString &t = pieces.at(i);
        // Must be the same fonts as in paint, or the measured widths would not match the drawn
        // ones.
        const int w = QFontMetrics(t == amount ? didFont(14, true) : didFont(13)).horizontalAdvance(t);
        // The check for an empty line lets a piece wider than the whole width stand alone instead
        // of leaving an empty line under it.
        if (!lines.first().isEmpty() && used + kPriceGap + w > width) {
            lines.prepend(QStringList());
            used = 0;
        }
        used += (lines.first().isEmpty() ? 0 : kPriceGap) + w;
        lines.first().prepend(t);
    }
    return lines;
}

// The order here is the order on screen. "新" is part of the list although paint draws it beside
// the name, so a reader of the list gets the full set.
QStringList MobileDidCashierProductCell::marks() const
{
    const SaleItem *l = line();
    if (!l)
        return {};
    QStringList out;
    if (l->is_new)
        out << QStringLiteral("新");
    // The member price mark needs a second custom price other than zero, and is held back when the
    // sale's company_is_sys is 1.
    if (_cashier->sale().base.company_is_sys != 1 && l->prc_detail && std::abs(l->prc_detail->custom_prc2) > INumber::kTolerance)
        out << QStringLiteral("会员价");
    const QString disc = discountMark(l->disc);
    if (!disc.isEmpty())
        out << disc;
    if (l->is_show_stock_tip)
        out << QStringLiteral("库存不足");
    return out;
}

// In row coordinates, ending 12 pixels before the right edge: a 375 wide row gives x 339 with
// width 24. A row that is not editable gets a null rectangle, which contains no point, so no tap
// can hit it.
QRect MobileDidCashierProductCell::deleteRect(const QSize &row) const
{
    return _editable ? QRect(row.width() - 12 - 24, 10, 24, 24) : QRect();
}

void MobileDidCashierProductCell::paint(QPainter &p, const QRect &rect, QWidget *target) const
{
    const SaleItem *l = line();
    if (!l)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect, Qt::white);
    const QRect del = deleteRect(rect.size()).translated(rect.topLeft());
    // The name stops 8 pixels before the delete box; without that box it may run to the ordinary
    // right margin.
    const int right = _editable ? del.left() - 8 : rect.right() - 12;
    didPaintHead(p, rect, l->picture1, l->product_name, l->is_new, l->spec_detail_names, true, right, target);
    if (_editable)
        didPaintDelete(p, del);
    // Price line at the right of the lower half; when too narrow it wraps upwards.
    const int left = mobileDidPictureRect().translated(rect.topLeft()).right() + 10;
    const QList<QStringList> lines = priceLines(rect.right() - 12 - left);
    const QString orig = originalPriceText(), amount = amountText();
    // The bottom line is fixed at 46 above the row's end, clear of the marks at 22, and each
    // further line starts 20 higher. Two lines thus begin at 66 and 46 above the end.
    int y = rect.bottom() - 46 - 20 * int(lines.size() - 1);
    for (const QStringList &pieces : lines) {
        int x = rect.right() - 12;
        for (qsizetype i = pieces.size() - 1; i >= 0; --i) {
            const QString &t = pieces.at(i);
            // Pieces are told apart by their text. That works because the amount starts with "￥",
            // the original price does not, and the price text contains " x ", so equal numbers
            // still give different strings.
            QFont f = t == amount ? didFont(14, true) : didFont(13);
            f.setStrikeOut(!orig.isEmpty() && t == orig);
            p.setFont(f);
            p.setPen(t == amount ? IColors::c_text_black() : IColors::c_text_gray());
            const int w = QFontMetrics(f).horizontalAdvance(t);
            p.drawText(QRect(x - w, y, w, 20), Qt::AlignRight | Qt::AlignVCenter, t);
            x -= w + kPriceGap;
        }
        y += 20;
    }
    // The marks read in their order, left to right, the group held to the right edge.
    QList<std::pair<QString, int>> shown;
    // A first pass measures the group so that the second can start at its left end. Widths of 40,
    // 30 and 44 with two gaps of 4 total 122, and drawing begins 122 before the right margin. Each
    // mark must be measured with the same font or arguments it is drawn with.
    int total = 0;
    for (const QString &m : marks()) {
        // Already painted beside the name by the shared head, so it must not take up width here.
        if (m == u"新")
            continue;
        int w = 0;
        if (m == u"库存不足") {
            w = QFontMetrics(didFont(11)).horizontalAdvance(m);
        } else {
            IMarkArgs a;
            a.markStyle = m == u"会员价" ? MarkStyle::memberPrc : MarkStyle::disc;
            // Only the discount mark gets its text from the row; the member price mark is chosen
            // by its style alone.
            if (a.markStyle == MarkStyle::disc)
                a.text = m;
            w = IMark(a).sizeHint().width();
        }
        total += (shown.isEmpty() ? 0 : 4) + w;
        shown.append({m, w});
    }
    int mx = rect.right() - 12 - total;
    for (const auto &[m, w] : shown) {
        if (m == u"库存不足") {
            p.setFont(didFont(11));
            p.setPen(IColors::c_text_red());
            p.drawText(QRect(mx, rect.bottom() - 22, w, 16), Qt::AlignCenter, m);
        } else {
            IMarkArgs a;
            a.markStyle = m == u"会员价" ? MarkStyle::memberPrc : MarkStyle::disc;
            if (a.markStyle == MarkStyle::disc)
                a.text = m;
            didPaintMark(p, a, QPoint(mx, rect.bottom() - 22));
        }
        mx += w + 4;
    }
    p.fillRect(QRect(rect.left() + 12, rect.bottom(), rect.width() - 12, 1), IColors::c_line());
    p.restore();
}

// The position is relative to the row. The delete box is tried first, then the picture, and
// whatever is left opens the line for editing.
void MobileDidCashierProductCell::tapAt(QPoint pos, const QSize &row) const
{
    if (!_editable || !_cashier || !line())
        return;
    if (deleteRect(row).contains(pos)) {
        // Nothing may use the index after this call, since the lines behind the deleted one move
        // up.
        _cashier->deleteProduct(_index);
        return;
    }
    // A tap on the picture ends here only if the browser reports that it opened; otherwise it
    // falls through and edits the line like a tap elsewhere on the row.
    if (mobileDidPictureRect().contains(pos) && IBrowserPhotosCell::open({line()->picture1}))
        return;
    _cashier->currentIndex = _index;
    _cashier->gotoModifySaleItem(_index);
}

// ---- purchase, marketing and stocktake lines ----

MobileDidOtherProductCell::MobileDidOtherProductCell(int index, BillType billType) : _index(index), _billType(billType) {}

// Looked up on every call rather than kept, so a cell holds no pointer to a chooser that may be
// gone; every user has to handle null.
ChooseProductLogic *MobileDidOtherProductCell::logic() const { return ChooseProductHelper::findChooseProductLogic(_billType); }

// Answers only for a stocktake, and saleLine only for the other bills, so at most one of the two
// is ever non-null and callers can tell the row kind from that.
const PddItem *MobileDidOtherProductCell::pddLine() const
{
    const ChooseProductLogic *c = logic();
    if (!c || _billType != BillType::pdd || _index < 0 || _index >= c->selectedPddProducts().size())
        return nullptr;
    return &c->selectedPddProducts().at(_index);
}

const SaleItem *MobileDidOtherProductCell::saleLine() const
{
    const ChooseProductLogic *c = logic();
    if (!c || _billType == BillType::pdd)
        return nullptr;
    // The index counts the lines of the current flag.
    int seen = -1;
    // Sale and sale return count every line, the other types only those of the current flag. With
    // flags 1, 2, 1 and current flag 1, index 1 means the third line of the cart, not the second.
    const bool all = _billType == BillType::sale || _billType == BillType::saleReturn;
    for (const SaleItem &l : c->selectedProducts())
        if (all || l.flag == c->flag)
            if (++seen == _index)
                return &l;
    return nullptr;
}

bool MobileDidOtherProductCell::isDiffNegative() const
{
    const PddItem *l = pddLine();
    return l && l->diff_qty < 0;
}

// The number of texts tells paint what it got: three for a stocktake, two for a priced line, none
// when the line is gone. The stocktake difference must stay third, as paint colours it by
// position.
QStringList MobileDidOtherProductCell::texts() const
{
    if (const PddItem *l = pddLine()) {
        const auto q = [&](double v) { return didQty(v, RoundingMode::roundDown) + l->unit_name; };
        return {QStringLiteral("账面数量: ") + q(l->current_qty), QStringLiteral("实际数量: ") + q(l->actual_qty),
                QStringLiteral("盈亏数量: ") + q(l->diff_qty)};
    }
    const SaleItem *l = saleLine();
    if (!l)
        return {};
    // The chooser needs no null check here because saleLine has just found a line through it.
    // Without the right to see purchase prices both price and amount are masked, while quantity
    // and unit stay readable.
    const bool see = logic()->canSeePurchasePrice();
    const QString prc = see ? QStringLiteral("￥") + INumber::formatDoubleNumber(FuncSettingCenter::priceDigit(), l->prc)
                            : QStringLiteral("***");
    const QString amt = see ? QStringLiteral("￥") + INumber::formatDoubleNumber(2, l->amt) : QStringLiteral("***");
    return {prc + QStringLiteral(" x ") + didQty(l->qty) + l->unit_name, amt};
}

QRect MobileDidOtherProductCell::deleteRect(const QSize &row) const { return QRect(row.width() - 12 - 24, 10, 24, 24); }

void MobileDidOtherProductCell::paint(QPainter &p, const QRect &rect, QWidget *target) const
{
    const PddItem *pdd = pddLine();
    const SaleItem *sale = saleLine();
    if (!pdd && !sale)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect, Qt::white);
    const QRect del = deleteRect(rect.size()).translated(rect.topLeft());
    if (pdd)
        didPaintHead(p, rect, pdd->picture1, pdd->product_name, pdd->is_new, pdd->spec_detail_names, false, del.left() - 8, target);
    else
        didPaintHead(p, rect, sale->picture1, sale->product_name, sale->is_new, sale->spec_detail_names, false, del.left() - 8, target);
    didPaintDelete(p, del);
    const QStringList t = texts();
    p.setFont(didFont(13));
    if (pdd) {
        int y = rect.top() + 40;
        for (int i = 0; i < t.size(); ++i, y += 20) {
            // Only the difference is coloured: red below zero, the main colour for zero or a
            // surplus.
            p.setPen(i == 2 && isDiffNegative() ? IColors::c_text_red() : i == 2 ? IColors::c_main_default() : IColors::c_text_gray());
            p.drawText(QRect(rect.left() + 74, y, rect.width() - 90, 20), Qt::AlignRight | Qt::AlignVCenter, t.at(i));
        }
    } else if (t.size() == 2) {
        // With a content width of 1280 or more, price and amount share one line, held to opposite
        // ends; below that they are stacked at the right.
        const bool wide = ISize::contentWidth(target) >= 1280;
        p.setPen(IColors::c_text_gray());
        if (wide) {
            const QRect line(rect.left() + 74, rect.bottom() - 30, rect.width() - 90, 20);
            p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, t.at(0));
            p.setPen(IColors::c_text_black());
            p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, t.at(1));
        } else {
            p.drawText(QRect(rect.left() + 74, rect.bottom() - 48, rect.width() - 90, 20), Qt::AlignRight | Qt::AlignVCenter, t.at(0));
            p.setPen(IColors::c_text_black());
            p.drawText(QRect(rect.left() + 74, rect.bottom() - 26, rect.width() - 90, 20), Qt::AlignRight | Qt::AlignVCenter, t.at(1));
        }
    }
    p.fillRect(QRect(rect.left() + 12, rect.bottom(), rect.width() - 12, 1), IColors::c_line());
    p.restore();
}

// The delete box acts differently per bill type, and a tap in it always ends there, even when the
// line is no longer found, so it cannot open the editor by accident.
void MobileDidOtherProductCell::tapAt(QPoint pos, const QSize &row) const
{
    ChooseProductLogic *c = logic();
    if (!c)
        return;
    if (deleteRect(row).contains(pos)) {
        if (_billType == BillType::pur || _billType == BillType::purReturn) {
            // Purchases do not delete directly: the chooser is handed a copy of the line and takes
            // it from there.
            if (const SaleItem *l = saleLine())
                c->findInAndOutProduct(SaleItem(*l));
            return;
        }
        if (_billType == BillType::pdd) {
            // Stocktake rows are not filtered, so the row index is already the index in the list.
            c->deleteProduct(_index);
            return;
        }
        // Marketing: the index counts the lines of the flag; the cart index is found again.
        if (const SaleItem *l = saleLine()) {
            // The line is matched by address, not by value, so two equal lines cannot be mixed up.
            // With flags 1, 2, 1 and current flag 1, row 1 is found at cart index 2.
            const QList<SaleItem> &cart = c->selectedProducts();
            for (int i = 0; i < cart.size(); ++i)
                if (&cart.at(i) == l) {
                    c->deleteProduct(i);
                    // Leaves at once, since the cart being walked and the pointer to the line may
                    // both be stale after the delete.
                    return;
                }
        }
        return;
    }
    if (const PddItem *l = pddLine()) {
        c->modifyProductDetail(_index, PddItem(*l));
        return;
    }
    if (const SaleItem *l = saleLine()) {
        // Copied first because the pointer leads into the cart, which may change while the line is
        // being edited.
        const SaleItem copy = *l;
        c->modifyProductDetail(_index, std::nullopt, copy, copy);
    }
}

// ---- the view ----

MobileDidChooseProductView::MobileDidChooseProductView(BillType billType, const CashierPorts &ports, QWidget *parent)
    : QWidget(parent), _billType(billType)
{
    // A sale's strip takes the cashier first (made when there is none): the rows show its sale.
    if (billType == BillType::sale)
        _activity = new ActivityDetailView(ports, this);
    setObjectName(QStringLiteral("MobileDidChooseProductView"));
    // A plain QWidget subclass paints a style sheet background only with this attribute. The sheet
    // is tied to the object name so that the child widgets do not take on the white rounded
    // background.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MobileDidChooseProductView { background: white; border-top-left-radius: 12px; "
                                 "border-top-right-radius: 12px; }"));
    setMinimumHeight(200);
    ChooseProductLogic *c = logic();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *head = new QHBoxLayout;
    head->setContentsMargins(16, 12, 16, 12);
    auto *title = new QLabel(QStringLiteral("已选商品"), this);
    title->setFont(didFont(16, true));
    head->addWidget(title);
    head->addStretch();
    _clear = new MobileTapLabel(QStringLiteral("清空"), [this] { askClear(); }, this);
    _clear->setObjectName(QStringLiteral("mobileDidClear"));
    _clear->label()->setStyleSheet(QStringLiteral("color: %1;").arg(IColors::c_text_gray().name()));
    head->addWidget(_clear);
    col->addLayout(head);

    ICommonRefresherArgs ra;
    // The same fixed height serves both row kinds, so both cells have to lay out their content
    // within it.
    ra.itemExtent = MobileDidCashierProductCell::kHeight;
    const BillType type = billType;
    // Captures the bill type by value and finds the cashier at paint time, so the builder depends
    // on neither the view nor a cashier pointer that could go stale.
    ra.itemBuilder = [type](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &o) {
        if (type == BillType::sale)
            MobileDidCashierProductCell(i, true, DI::find<CashierLogic>()).paint(p, r, paintTargetOf(o));
        else
            MobileDidOtherProductCell(i, type).paint(p, r, paintTargetOf(o));
    };
    ra.onItemTapAt = [this](int i, QPoint pos) { tapLine(i, pos); };
    ra.emptyWidget = [this] { return emptyView(); };
    if (c)
        ra.scrollController = &c->mobileDidChooseScrollController;
    // The chooser's controller is used when there is one; without a chooser a fresh one keeps the
    // list working, just with no rows.
    std::shared_ptr<IRefreshController> rc = c ? c->mobileDidChooseRefreshController : RefreshController::make();
    _list = new ICommonRefresher(rc, false, lineCount(), std::move(ra), this);
    // The chooser's controller may serve another list too: the completion is told after this one
    // listens, so its empty view replaces the first-load placeholder.
    rc->refreshCompleted();
    col->addWidget(_list, 1);
    if (_activity)
        col->addWidget(_activity);
    MobileCommonBottomActionBarArgs ba;
    ba.doneTap = [this] { mobileChooserSure(_billType, this); };
    _bar = new MobileCommonBottomActionBar(billType, ba, this);
    col->addWidget(_bar);

    if (c) {
        // Stocktake lines, other lines, cart changes and the scan mode each have their own signal.
        // The scan mode matters because the text and icon of the empty view depend on it.
        connect(&c->selectedProducts, &RxBase::changed, this, &MobileDidChooseProductView::reload);
        connect(&c->selectedPddProducts, &RxBase::changed, this, &MobileDidChooseProductView::reload);
        connect(c, &ChooseProductLogic::cartChanged, this, &MobileDidChooseProductView::reload);
        connect(&c->isShowScanView, &RxBase::changed, this, &MobileDidChooseProductView::reload);
    }
    // A sale's rows come from the cashier's sale, not from the cart, so that has to be watched as
    // well or the rows would lag behind it.
    if (CashierLogic *k = billType == BillType::sale ? DI::find<CashierLogic>() : nullptr)
        connect(&k->sale, &RxBase::changed, this, &MobileDidChooseProductView::reload);
    reload();
}

MobileDidChooseProductView::~MobileDidChooseProductView() = default;

ChooseProductLogic *MobileDidChooseProductView::logic() const { return ChooseProductHelper::findChooseProductLogic(_billType); }

// Must count the same list the cells index into: a count too high paints blank rows, one too low
// hides lines.
int MobileDidChooseProductView::lineCount() const
{
    const ChooseProductLogic *c = logic();
    if (!c)
        return 0;
    if (_billType == BillType::pdd)
        return int(c->selectedPddProducts().size());
    if (_billType == BillType::sale) {
        // Rows show the cashier's sale, which the cashier keeps equal to the cart.
        if (CashierLogic *k = DI::find<CashierLogic>())
            return int(k->sale().items.size());
    }
    return int(c->filterProducts().size());
}

void MobileDidChooseProductView::reload()
{
    // The count is set before the rows are reloaded, and the anchor is placed last because it
    // reads the rectangle of the first row.
    _list->setItemCount(lineCount());
    _list->reloadItems();
    if (auto *a = qobject_cast<ActivityDetailView *>(_activity))
        a->refresh();
    placeGuideAnchor();
}

// Keeps an invisible widget over the first row for the guide bubble to point at. It runs on every
// reload, so it must be harmless to repeat: later calls only move, show or hide the anchor, and
// the recording and the popup happen once per cashier.
void MobileDidChooseProductView::placeGuideAnchor()
{
    CashierLogic *k = _billType == BillType::sale ? DI::find<CashierLogic>() : nullptr;
    // Recorded once per cashier: only the view that recorded it keeps an anchor.
    const bool ours = k && _guideAnchor && k->guideListAnchor == _guideAnchor;
    // Hides the anchor when there is nothing to point at or when another view holds the recording.
    // An anchor of our own comes back once lines return.
    if (!k || lineCount() == 0 || (k->guideListAnchorRecorded && !ours)) {
        if (_guideAnchor)
            _guideAnchor->hide();
        return;
    }
    QListView *v = _list->listView();
    if (!v)
        return;
    if (!_guideAnchor) {
        // A bare place over the painted first row: it draws nothing and lets every tap through.
        _guideAnchor = new QWidget(v->viewport());
        _guideAnchor->setObjectName(QStringLiteral("mobileDidGuideAnchor"));
        _guideAnchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QRect first = lineRect(0);
    // The first row may have no valid rectangle yet; the top of the viewport at one row's height
    // is then used, which is where that row will stand in an unscrolled list.
    _guideAnchor->setGeometry(first.isValid() ? first : QRect(0, 0, v->viewport()->width(), MobileDidCashierProductCell::kHeight));
    _guideAnchor->show();
    // The step-1 bubble follows the recording 0.3 s later (guarded by this view).
    if (k->guideListAnchorRecorded)
        return;
    // Set before the delayed call is queued, so a reload during the wait does not queue a second
    // popup.
    k->guideListAnchorRecorded = true;
    k->guideListAnchor = _guideAnchor.data();
    QPointer<MobileDidChooseProductView> self(this);
    Helper::delayed(this, [self] {
        if (!self || !self->_guideAnchor)
            return;
        // Placed again because the list may have been laid out or changed during the wait. The
        // popup then follows only if the cashier still holds this very anchor.
        self->placeGuideAnchor();
        if (CashierLogic *c = DI::find<CashierLogic>(); c && c->guideListAnchor == self->_guideAnchor)
            c->showNewerGuidePopup(1);
    }, 0.3);
}

QString MobileDidChooseProductView::emptyText() const
{
    if (lineCount() > 0)
        return QString();
    const ChooseProductLogic *c = logic();
    if (c && c->isShowScanView())
        return QStringLiteral("请用相机对准商品条形码，\n扫码开始收银");
    return QStringLiteral("暂无已选商品");
}

QWidget *MobileDidChooseProductView::emptyView()
{
    // Made without a parent, as the list asks for it through its emptyWidget callback and takes it
    // over. The text is read once here, so a change of scan mode needs a new empty view.
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("mobileDidEmpty"));
    auto *col = new QVBoxLayout(w);
    col->addStretch();
    const ChooseProductLogic *c = logic();
    if (c && c->isShowScanView()) {
        auto *icon = IImage::assetSvg(QStringLiteral("icon_empty_choose_product"), IImageArgs{}, w);
        icon->setFixedSize(120, 90);
        col->addWidget(icon, 0, Qt::AlignHCenter);
    }
    auto *text = new QLabel(emptyText(), w);
    text->setObjectName(QStringLiteral("mobileDidEmptyText"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(IColors::c_text_gray().name()));
    col->addWidget(text);
    col->addStretch();
    return w;
}

// In the viewport's coordinates, so it moves with scrolling and may lie outside the visible part.
// It is null for an index out of range.
QRect MobileDidChooseProductView::lineRect(int index) const
{
    QListView *v = _list->listView();
    if (!v || index < 0 || index >= _list->itemCount())
        return {};
    return v->visualRect(v->model()->index(index, 0));
}

void MobileDidChooseProductView::tapLine(int index, QPoint pos)
{
    // The cell works out its delete box from the row's width, so it needs the size the row was
    // really painted with.
    const QSize size = lineRect(index).size();
    if (_billType == BillType::sale)
        MobileDidCashierProductCell(index, true, DI::find<CashierLogic>()).tapAt(pos, size);
    else
        MobileDidOtherProductCell(index, _billType).tapAt(pos, size);
}

void MobileDidChooseProductView::askClear()
{
    ICommonAlertViewArgs a;
    a.title = QStringLiteral("温馨提示");
    a.message = QStringLiteral("确定清空商品信息吗？");
    // The alert can outlive this view. The type alone is enough to find the chooser and clear it,
    // and only the closing needs the view, hence the guarded pointer.
    const BillType type = _billType;
    QPointer<MobileDidChooseProductView> self(this);
    a.rightOnTap = [type, self] {
        ChooseProductLogic *c = ChooseProductHelper::findChooseProductLogic(type);
        if (!c)
            return;
        c->toClearProduct();
        // While scanning, the sheet stays open: its empty view then asks for the next barcode.
        if (!c->isShowScanView() && self && self->window())
            mobileCloseRoute(self);
    };
    ICommonAlertView::show(a);
}

Route *MobileDidChooseProductView::show(BillType billType, const CashierPorts &ports)
{
    auto *view = new MobileDidChooseProductView(billType, ports);
    const int h = dialogWindowSize().height();
    const ChooseProductLogic *c = ChooseProductHelper::findChooseProductLogic(billType);
    const bool scanning = c && c->isShowScanView();
    // The sheet is sized from the window: at a height of 800 it takes at least 240 and at most
    // 640, or 400 while scanning so that more of the screen behind stays free. Between those
    // limits it grows with the lines, plus 200 for what stands around them.
    view->setMinimumHeight(std::max(200, int(h * 0.3)));
    mobileSheetPanel(view, int(h * (scanning ? 0.5 : 0.8)));
    view->resize(view->width(), std::clamp(int(view->lineCount()) * MobileDidCashierProductCell::kHeight + 200, int(h * 0.3),
                                           int(h * (scanning ? 0.5 : 0.8))));
    CommonSheetArgs a;
    // While scanning, the sheet cannot be dismissed.
    a.isDismissible = !scanning;
    return iShowCommonSheet(view, a);
}

// What the bar's done button runs. The chooser decides through onSure whether the choice may be
// confirmed, and a refusal leaves the page as it is.
void mobileChooserSure(BillType billType, QWidget *from)
{
    ChooseProductLogic *c = ChooseProductHelper::findChooseProductLogic(billType);
    if (!c)
        return;
    // The sale chooser's confirm is the checkout, which takes the screen itself.
    if (!c->onSure() || billType == BillType::sale)
        return;
    Q_UNUSED(from);
    if (Navigator *nav = IRouter::navigatorOf(NestNavID::appMain))
        if (nav->topRoute())
            nav->pop();
}
