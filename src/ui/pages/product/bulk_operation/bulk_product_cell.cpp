#include "ui/pages/product/bulk_operation/bulk_product_cell.h"

#include "common/style/i_colors.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/pages/choose/chooser_table.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/setting/language/imodel/i18n_text.h"

#include <QPainterPath>

QStringList BulkProductCell::infoLines(const BulkProductCellData &d)
{
    QStringList lines;
    const QString colon = QStringLiteral("：");
    if (!d.unitName.isEmpty())
        lines << iTr(QStringLiteral("单位")) + colon + d.unitName;
    if (!d.skuNumber.isEmpty())
        lines << iTr(QStringLiteral("编号/货号")) + colon + d.skuNumber;
    if (!d.barCode.isEmpty())
        lines << iTr(QStringLiteral("条形码")) + colon + d.barCode;
    return lines;
}

int BulkProductCell::heightFor(const BulkProductCellData &d, int width)
{
    int chips = 0;
    for (const QString &s : d.specNames)
        chips += s.isEmpty() ? 0 : 1;
    const int h = 12 + 24 + (chips ? 24 : 0) + int(infoLines(d).size()) * 20 + 12;
    Q_UNUSED(width);
    return qMax(h, kPictureSize + 24);
}

void BulkProductCell::paint(QPainter &p, const QRect &rect, const BulkProductCellData &d)
{
    p.save();
    p.fillRect(rect, Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    const int left = rect.left() + 16;
    const int top = rect.top() + 12;
    // The pick box, level with the picture.
    const QRect box(left, top + (kPictureSize - kBoxSize) / 2, kBoxSize, kBoxSize);
    p.setPen(QPen(d.picked ? IColors::c_main_default() : IColors::c_border_color(), 1.2));
    p.setBrush(d.picked ? IColors::c_main_default() : QColor(Qt::white));
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    if (d.picked) {
        QPainterPath tick;
        tick.moveTo(box.left() + 5, box.center().y());
        tick.lineTo(box.left() + 9, box.bottom() - 5);
        tick.lineTo(box.right() - 4, box.top() + 6);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    const QRect pic = pictureRect().translated(rect.topLeft());
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(pic), 6, 6);
    p.fillPath(rounded, IColors::c_sub_background());
    if (!paintNetworkPicture(p, QRectF(pic), rounded, d.picture, d.repaintTarget)) {
        // No picture (yet): a plain frame of a picture in its place.
        p.setPen(QPen(IColors::c_border_color(Opa::p60), 1.2));
        p.setBrush(Qt::NoBrush);
        const QRect mark = pic.adjusted(18, 20, -18, -20);
        p.drawRoundedRect(QRectF(mark), 2, 2);
        p.drawLine(mark.left() + 3, mark.bottom() - 3, mark.center().x(), mark.center().y());
        p.drawLine(mark.center().x(), mark.center().y(), mark.right() - 3, mark.bottom() - 3);
    }

    const int x = pic.right() + 12;
    const int w = rect.right() - 16 - x;
    ChooserText::drawHighlighted(p, QRect(x, top, w, 22), d.name.trimmed(), d.match, ChooserText::titleFont(), IColors::c_text_title());
    int y = top + 24;
    int cx = x;
    p.setFont(ChooserText::secondaryFont());
    const QFontMetrics fm = p.fontMetrics(); // measured on the painter's device, as drawn
    bool anyChip = false;
    for (const QString &s : d.specNames) {
        if (s.isEmpty())
            continue;
        anyChip = true;
        const int cw = qMin(fm.horizontalAdvance(s) + 14, int(w * 0.65));
        const QRect chip(cx, y + 2, cw, 18);
        p.setPen(QPen(IColors::c_border_color(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.setPen(IColors::c_text_black(Opa::p60));
        p.drawText(chip.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, fm.elidedText(s, Qt::ElideRight, cw - 12));
        cx += cw + 6;
    }
    if (anyChip)
        y += 24;
    p.setPen(IColors::c_text_hint());
    for (const QString &line : infoLines(d)) {
        p.drawText(QRect(x, y, w, 20), Qt::AlignVCenter | Qt::AlignLeft, fm.elidedText(line, Qt::ElideRight, w));
        y += 20;
    }
    p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), IColors::c_line());
    p.restore();
}

bool BulkProductCell::tapPicture(QPoint pos, const QString &picture)
{
    if (picture.isEmpty() || !pictureRect().contains(pos))
        return false;
    iShowCommonAlert(new IBrowserPhotosPage({picture}, 0), {.barrierDismissible = true});
    return true;
}
