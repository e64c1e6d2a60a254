#include "ui/pages/cashier/common/cell/cashier_product_cell.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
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

// A small filled tag; gives its width.
int cartCellMark(QPainter &p, QPointF at, const QString &text, const QColor &fg, const QColor &bg, const QColor &border)
{
    const QFont f = cartCellFont(12);
    const QFontMetricsF fm(f);
    const QRectF box(at, QSizeF(fm.horizontalAdvance(text) + 8, 18));
    QPainterPath path;
    path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.fillPath(path, bg);
    p.setPen(border);
    p.drawPath(path);
    p.setFont(f);
    p.setPen(fg);
    p.drawText(box, Qt::AlignCenter, text);
    return int(box.width());
}

} // namespace

CashierProductCell::CashierProductCell(int index, CashierLogic *logic) : _index(index), _logic(logic) {}

const SaleItem *CashierProductCell::line() const
{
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
    if (!line.prc_detail || line.prc_detail->custom_prc1 - line.prc <= INumber::kTolerance)
        return QString();
    return INumber::formatDoubleNumber(FuncSettingCenter::priceDigit(), line.prc_detail->custom_prc1);
}

QString CashierProductCell::discMarkText(const SaleItem &line)
{
    const double d = INumber::toDoubleFromCalcDoubles(QStringLiteral("/"), line.disc, 10, 2);
    if (INumber::compare(d, 10) != Compare::ALessThanB)
        return QString();
    return INumber::formatDoubleInvalidDigits(2, d) + QStringLiteral("折");
}

bool CashierProductCell::isUseMemberPrc(const SaleItem &line, int64_t companyIsSys)
{
    return companyIsSys != 1 && line.prc_detail && std::abs(line.prc_detail->custom_prc2) > INumber::kTolerance;
}

QRect CashierProductCell::pictureRect(const QSize &)
{
    return QRect(kPadding, kPadding, kPicture, kPicture);
}

QRect CashierProductCell::deleteRect(const QSize &row)
{
    return QRect(row.width() - kPadding - 28, kPadding, 28, 28);
}

void CashierProductCell::paint(QPainter &p, const QRect &rect, double screenWidth) const
{
    const SaleItem *l = line();
    if (!l)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect, _logic->currentIndex() == _index ? IColors::c_row_selected() : QColor(Qt::white));
    p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), IColors::c_line());
    const bool wide = isWide(screenWidth);

    // Picture: the line's first character until network pictures are drawn here.
    const QRectF pic = pictureRect(rect.size()).translated(rect.topLeft());
    QPainterPath round;
    round.addRoundedRect(pic, 4, 4);
    p.fillPath(round, IColors::c_sub_background());
    p.setFont(cartCellFont(20, true));
    p.setPen(IColors::c_main_default(Opa::p60));
    p.drawText(pic, Qt::AlignCenter, l->product_name.trimmed().left(1));

    const QRect del = deleteRect(rect.size()).translated(rect.topLeft());
    p.drawPixmap(del.topLeft() + QPoint(6, 6), IImage::renderedSvg(QStringLiteral("icon_delete"), QSize(16, 16)));

    const double left = pic.right() + 10;
    const double right = del.left() - 6;
    double y = rect.top() + kPadding - 2;

    // Name, with the "新" mark before it.
    double nameLeft = left;
    if (l->is_new)
        nameLeft += cartCellMark(p, QPointF(left, y + 1), QStringLiteral("新"), Qt::white, QColor(QRgb(0xFF4B4B)),
                                 QColor(QRgb(0xFF4B4B))) + 4;
    const QFont nameFont = cartCellFont(15, true);
    const QFontMetricsF nfm(nameFont);
    const QRectF nameRect(nameLeft, y, right - nameLeft, nfm.lineSpacing() * 2);
    const int nameLines = nfm.horizontalAdvance(l->product_name) > nameRect.width() ? 2 : 1;
    paintMarkedText(p, nameRect, l->product_name, QString(), nameFont, IColors::c_text_black(), IColors::c_text_black(), 2);
    y += nfm.lineSpacing() * nameLines + 2;

    // Attribute chip.
    if (!l->spec_detail_names.isEmpty()) {
        const QFont sf = cartCellFont(12);
        const QFontMetricsF sfm(sf);
        const double w = std::min(right - left, sfm.horizontalAdvance(l->spec_detail_names) + 10);
        const QRectF chip(left, y, w, sfm.height() + 4);
        p.setPen(IColors::c_border_color(Opa::p60));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.setFont(sf);
        p.setPen(IColors::c_text_black(Opa::p60));
        p.drawText(chip.adjusted(5, 0, -5, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   sfm.elidedText(l->spec_detail_names, Qt::ElideRight, chip.width() - 10));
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
    const QColor orange = QColor(QRgb(0xFF6824));
    if (isUseMemberPrc(*l, _logic->sale().base.company_is_sys))
        mx += cartCellMark(p, QPointF(mx, marks.top() + 1), QStringLiteral("会员价"), Qt::white, orange, orange) + 6;
    const QString disc = discMarkText(*l);
    if (!disc.isEmpty())
        mx += cartCellMark(p, QPointF(mx, marks.top() + 1), disc, Qt::white, orange, orange) + 6;
    if (l->is_show_stock_tip) {
        p.setFont(cartCellFont(13));
        p.setPen(IColors::c_text_red());
        p.drawText(QRectF(mx, marks.top(), 80, marks.height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("库存不足"));
    }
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
    const SaleItem *l = line();
    if (!l)
        return;
    if (pictureRect(row).contains(pos)) {
        if (!l->picture1.trimmed().isEmpty())
            iShowCommonAlert(new IBrowserPhotosPage({l->picture1}, 0), {.barrierDismissible = true});
        return;
    }
    if (deleteRect(row).contains(pos)) {
        _logic->deleteProduct(_index);
        return;
    }
    _logic->currentIndex = _index;
    _logic->gotoModifySaleItem(_index);
}
