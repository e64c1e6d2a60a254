/*
 * Draws one cart line and answers taps on it, reading the line from the sale held by the cashier
 * logic. The line is looked up by index on each height, paint and tap call; an index with no line
 * gives the least height, no drawing and no action. height() and paint() use the same fonts,
 * columns and two-line test, so the space reserved matches what is drawn, and a layout change in
 * one has to be made in the other. paint() and tapAt() share the picture and delete rectangles, so
 * a tap lands on what is visible.
 */
#include "ui/pages/cashier/common/cell/cashier_product_cell.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_mark.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

QFont cartCellFont(int px, bool medium = false)
{
    QFont f(TextSet::textFontFamily());
    f.setPixelSize(px);
    if (medium)
        f.setWeight(QFont::DemiBold);
    return f;
}

// The status tag drawn into the painted row (the list holds no widget per line); gives its width.
int cartCellMark(QPainter &p, QPointF at, double centreY, const IMarkArgs &args)
{
    IMark mark(args);
    const QSize size = mark.sizeHint();
    // Grabbed, then drawn: rendering straight into the list's painter misplaces it.
    const QPixmap shot = mark.grab();
    // The vertical place comes from centreY: a tag 20 high centred on 50 starts at 40. Rounding
    // keeps it on a whole unit.
    p.drawPixmap(QPointF(at.x(), std::round(centreY - size.height() / 2.0)), shot);
    return size.width();
}

QFont specChipFont() { return cartCellFont(12); }
QFont nameFont() { return cartCellFont(15, true); }

// Lines the text takes in width, at most two.
int twoLinesAt(const QString &text, const QFont &font, double width)
{
    // A width overflow of any size counts as two lines: text 250 wide in a column of 100 still
    // gives 2, matching the limit of 2 that paint() passes when drawing.
    return QFontMetricsF(font).horizontalAdvance(text) > width ? 2 : 1;
}

double newMarkWidth()
{
    // The 4 is the gap paint() leaves after the mark. If the two differ, height() may count one
    // line for a name that is drawn on two.
    return IMark({.markStyle = MarkStyle::newCreate}).sizeHint().width() + 4;
}

} // namespace

CashierProductCell::CashierProductCell(int index, CashierLogic *logic) : _index(index), _logic(logic) {}

const SaleItem *CashierProductCell::_saleItem() const
{
    // A row can outlive its line, for example after a deletion, so the index is checked against
    // the present cart on every call.
    if (!_logic || _index < 0 || _index >= _logic->sale().items.size())
        return nullptr;
    return &_logic->sale().items.at(_index);
}

QString CashierProductCell::priceText(const SaleItem &line)
{
    return QStringLiteral("￥") + INumber::formatDoubleNumber(FuncSettingCenter::priceDigit(), line.prc);
}

QString CashierProductCell::qtyText(const SaleItem &line)
{
    return QStringLiteral(" x ") + INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), line.qty) + line.unit_name;
}

QString CashierProductCell::amountText(const SaleItem &line)
{
    return QStringLiteral("￥") + INumber::formatDoubleNumber(2, line.amt);
}

QString CashierProductCell::retailText(const SaleItem &line)
{
    // Shown only when custom_prc1 is above the charged price by more than the tolerance: 10
    // against 8 shows the retail price, 8 against 8 or 8 against 9 shows nothing.
    if (!line.prc_detail || line.prc_detail->custom_prc1 - line.prc <= INumber::kTolerance)
        return QString();
    return INumber::formatDoubleNumber(FuncSettingCenter::priceDigit(), line.prc_detail->custom_prc1);
}

QString CashierProductCell::discMarkText(const SaleItem &line)
{
    // The line's disc counts in hundredths: 95 becomes 9.5 and gets a mark, while 100 becomes 10,
    // which is full price and gets none.
    const double d = INumber::toDoubleFromCalcDoubles(QStringLiteral("/"), line.disc, 10, 2);
    if (INumber::compare(d, 10) != Compare::ALessThanB)
        return QString();
    return INumber::formatDoubleInvalidDigits(2, d) + QStringLiteral("折");
}

bool CashierProductCell::isUseMemberPrc(const SaleItem &line, int64_t companyIsSys)
{
    // The walk-in customer, marked by companyIsSys 1, never gets the member mark. For others a
    // custom_prc2 of zero counts as no member price.
    return companyIsSys != 1 && line.prc_detail && std::abs(line.prc_detail->custom_prc2) > INumber::kTolerance;
}

QRect CashierProductCell::pictureRect(const QSize &)
{
    return QRect(kPadding, kPadding, kPicture, kPicture);
}

QRect CashierProductCell::deleteRect(const QSize &row)
{
    // In a row 320 wide the icon area starts at 320 - 12 - 28 = 280. tapAt() tests the whole 28
    // square, not just the smaller icon drawn in it.
    return QRect(row.width() - kPadding - 28, kPadding, 28, 28);
}

int CashierProductCell::height(int width) const
{
    const SaleItem *l = _saleItem();
    if (!l)
        return kHeight;
    // The same text column as in paint(): in a row 320 wide it runs from 12 + 50 + 10 = 72 to 320
    // - 12 - 28 - 6 = 274.
    const double left = kPadding + kPicture + 10;
    const double right = width - kPadding - 28 - 6;
    const QFontMetricsF nfm(nameFont());
    double top = kPadding - 2;
    top += nfm.lineSpacing() * twoLinesAt(l->product_name, nameFont(), right - left - (l->is_new ? newMarkWidth() : 0)) + 2;
    if (!l->spec_detail_names.isEmpty()) {
        const QFontMetricsF sfm(specChipFont());
        // The 10 is the chip's side padding of 5 each; the first 4 is its padding above and below
        // the text, the second the gap under it.
        top += sfm.lineSpacing() * twoLinesAt(l->spec_detail_names, specChipFont(), right - left - 10) + 4 + 4;
    }
    // The price row and the marks row sit at the bottom.
    return std::max(kHeight, int(std::ceil(top + 24 + 20 + kPadding)));
}

void CashierProductCell::paint(QPainter &p, const QRect &rect, double screenWidth, QWidget *target) const
{
    const SaleItem *l = _saleItem();
    if (!l)
        return;
    // Pairs with the restore at the end. The painter is shared by the rows of the list, so pen,
    // font and render hints must not leak out; the early return above comes before the save.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect, _logic->currentIndex() == _index ? IColors::c_row_selected() : QColor(Qt::white));
    // QRect::bottom() is the last pixel row inside the rectangle, so this separator stays within
    // the row.
    p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), IColors::c_line());
    const bool wide = isWide(screenWidth);

    const QRectF pic = pictureRect(rect.size()).translated(rect.topLeft());
    IBrowserPhotosCell::paint(p, pic, QStringList{l->picture1}, target);

    const QRect del = deleteRect(rect.size()).translated(rect.topLeft());
    // An offset of 6 centres the 16 icon in the 28 square: (28 - 16) / 2.
    p.drawPixmap(del.topLeft() + QPoint(6, 6), IImage::renderedSvg(QStringLiteral("icon_delete"), QSize(16, 16)));

    const double left = pic.right() + 10;
    const double right = del.left() - 6;
    double y = rect.top() + kPadding - 2;

    // Name, with the "新" mark before it.
    double nameLeft = left;
    const QFont nf = nameFont();
    const QFontMetricsF nfm(nf);
    if (l->is_new)
        nameLeft += cartCellMark(p, QPointF(left, y), y + nfm.lineSpacing() / 2, {.markStyle = MarkStyle::newCreate}) + 4;
    // The name starts after the mark on both of its lines, so the width tested below is already
    // reduced by the mark, as in height().
    const QRectF nameRect(nameLeft, y, right - nameLeft, nfm.lineSpacing() * 2);
    const int nameLines = twoLinesAt(l->product_name, nf, nameRect.width());
    paintMarkedText(p, nameRect, l->product_name, QString(), nf, IColors::c_text_black(), IColors::c_text_black(), 2);
    y += nfm.lineSpacing() * nameLines + 2;

    // Attribute chip, at most two lines.
    if (!l->spec_detail_names.isEmpty()) {
        const QFont sf = specChipFont();
        const QFontMetricsF sfm(sf);
        const int lines = twoLinesAt(l->spec_detail_names, sf, right - left - 10);
        // The chip hugs short text and stops at the column's width for long text, which then
        // wraps.
        const double w = std::min(right - left, sfm.horizontalAdvance(l->spec_detail_names) + 10);
        const QRectF chip(left, y, w, sfm.lineSpacing() * lines + 4);
        p.setPen(IColors::c_border_color(Opa::p60));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the one-pixel outline on pixel centres, inside the chip's own
        // rectangle.
        p.drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        paintMarkedText(p, chip.adjusted(5, 2, -5, -2), l->spec_detail_names, QString(), sf, IColors::c_text_black(Opa::p60),
                        IColors::c_text_black(Opa::p60), 2);
        y += chip.height() + 4;
    }

    // Price row: struck-out retail, price x qty unit, and on a wide screen the subtotal.
    const QRectF priceRow(left, rect.bottom() - kPadding - 20 - 24, rect.right() - kPadding - left, 22);
    double x = priceRow.left();
    const QFont amountFont = cartCellFont(16, true);
    const QFontMetricsF afm(amountFont);
    const QString amount = amountText(*l);
    double priceRight = priceRow.right();
    if (wide) {
        p.setFont(amountFont);
        p.setPen(IColors::c_text_black());
        p.drawText(priceRow, Qt::AlignRight | Qt::AlignVCenter, amount);
        // The subtotal takes its width first; price and quantity share what is left, with a gap of
        // 10.
        priceRight -= afm.horizontalAdvance(amount) + 10;
    }
    const QString retail = retailText(*l);
    const QFont small = cartCellFont(13);
    const QFontMetricsF smf(small);
    const QString price = priceText(*l);
    const QString qty = qtyText(*l);
    const QFont priceFont = cartCellFont(15);
    const QFont qtyFont = cartCellFont(15, true);
    const QFontMetricsF pfm(priceFont), qfm(qtyFont);
    double used = smf.horizontalAdvance(retail) + (retail.isEmpty() ? 0 : 6) + pfm.horizontalAdvance(price) +
                  qfm.horizontalAdvance(qty);
    // When the texts need more than the row has, max() holds the start at the left edge and the
    // eliding below shortens them.
    if (!wide) // narrow: the price row is right-aligned
        x = std::max(priceRow.left(), priceRight - used);
    if (!retail.isEmpty()) {
        QFont s = small;
        s.setStrikeOut(true);
        p.setFont(s);
        p.setPen(IColors::c_black(Opa::p60));
        p.drawText(QRectF(x, priceRow.top(), smf.horizontalAdvance(retail) + 1, priceRow.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, retail);
        x += smf.horizontalAdvance(retail) + 6;
    }
    p.setFont(priceFont);
    p.setPen(IColors::c_text_black());
    // The price takes its room first and the quantity gets the rest, so in a tight row the
    // quantity is cut before the price. max() keeps a negative width from reaching the eliding.
    const double room = std::max(0.0, priceRight - x);
    const QString shownPrice = pfm.elidedText(price, Qt::ElideRight, room);
    p.drawText(QRectF(x, priceRow.top(), room, priceRow.height()), Qt::AlignLeft | Qt::AlignVCenter, shownPrice);
    x += pfm.horizontalAdvance(shownPrice);
    p.setFont(qtyFont);
    p.drawText(QRectF(x, priceRow.top(), std::max(0.0, priceRight - x), priceRow.height()),
               Qt::AlignLeft | Qt::AlignVCenter, qfm.elidedText(qty, Qt::ElideRight, std::max(0.0, priceRight - x)));

    // Marks row.
    const QRectF marks(left, rect.bottom() - kPadding - 20, rect.right() - kPadding - 28 - left, 20);
    double mx = marks.left();
    const double markY = marks.center().y();
    // mx moves on only past marks that are drawn, so a missing mark leaves no gap before the next
    // one.
    if (isUseMemberPrc(*l, _logic->sale().base.company_is_sys))
        mx += cartCellMark(p, QPointF(mx, marks.top()), markY, {.markStyle = MarkStyle::memberPrc}) + 6;
    const QString disc = discMarkText(*l);
    if (!disc.isEmpty())
        mx += cartCellMark(p, QPointF(mx, marks.top()), markY, {.markStyle = MarkStyle::disc, .text = disc}) + 6;
    if (l->is_show_stock_tip) {
        p.setFont(cartCellFont(13));
        p.setPen(IColors::c_text_red());
        p.drawText(QRectF(mx, marks.top(), 80, marks.height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("库存不足"));
    }
    // On a narrow screen the price row has no room for the subtotal, so it goes to the right end
    // of the marks row.
    if (!wide) {
        p.setFont(amountFont);
        p.setPen(IColors::c_text_black());
        p.drawText(QRectF(marks.left(), marks.top() - 1, rect.right() - kPadding - 28 - marks.left(), marks.height() + 2),
                   Qt::AlignRight | Qt::AlignVCenter, amount);
    }
    p.restore();
}

void CashierProductCell::tapAt(QPoint pos, const QSize &row) const
{
    const SaleItem *l = _saleItem();
    if (!l)
        return;
    // The two small areas are tested before the row as a whole, since a tap in either also lies
    // within the row.
    if (pictureRect(row).contains(pos)) {
        IBrowserPhotosCell::open(QStringList{l->picture1.trimmed()});
        return;
    }
    if (deleteRect(row).contains(pos)) {
        // Return right after this: the index now names the line that moved up, or none at all.
        _logic->deleteProduct(_index);
        return;
    }
    _logic->currentIndex = _index;
    _logic->gotoModifySaleItem(_index);
}
