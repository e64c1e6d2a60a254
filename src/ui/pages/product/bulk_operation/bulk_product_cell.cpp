#include "ui/pages/product/bulk_operation/bulk_product_cell.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"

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

namespace {

// A text broken into at most two lines of that width, the second cut with an ellipsis.
QStringList bulkTwoLines(const QString &text, const QFontMetrics &fm, int width)
{
    if (width <= 0 || fm.horizontalAdvance(text) <= width)
        return {text};
    // The longest start that fits one line, broken after a space where there is one.
    int cut = 0;
    while (cut < text.size() && fm.horizontalAdvance(text.left(cut + 1)) <= width)
        ++cut;
    if (const int space = int(text.left(cut).lastIndexOf(QLatin1Char(' '))); space > 0 && cut < text.size())
        cut = space + 1;
    cut = qMax(cut, 1);
    return {text.left(cut), fm.elidedText(text.mid(cut), Qt::ElideRight, width)};
}

// The spans of the whole text that fall in [from, from + length), cut at its ends.
QList<TextSpan> bulkSpansBetween(const QList<TextSpan> &spans, qsizetype from, qsizetype length)
{
    QList<TextSpan> out;
    qsizetype at = 0;
    for (const TextSpan &s : spans) {
        const qsizetype start = qMax(from, at), end = qMin(from + length, at + s.text.size());
        if (start < end) {
            TextSpan piece = s;
            piece.text = s.text.mid(start - at, end - start);
            out << piece;
        }
        at += s.text.size();
    }
    return out;
}

} // namespace

QFont BulkProductCell::titleFont()
{
    static const QFont f = TextSet::toTextStyleFromTextSet(TextSet::normal(QStringLiteral("名称"))).font();
    return f;
}

QFont BulkProductCell::secondaryFont()
{
    static const QFont f = TextSet::toTextStyleFromTextSet(TextSet::normalSecondary(QStringLiteral("名称"))).font();
    return f;
}

BulkProductCellLayout BulkProductCell::layoutFor(const BulkProductCellData &d, int width)
{
    BulkProductCellLayout l;
    const int x = pictureRect().right() + 1 + 12;
    const int w = qMax(0, width - 16 - x);
    const int top = 12;
    const QFontMetrics titleFm(titleFont());
    l.nameLines = bulkTwoLines(d.name.trimmed(), titleFm, w);
    l.nameRect = QRect(x, top, w, kNameLine * int(l.nameLines.size()));
    int y = l.nameRect.bottom() + 1 + 2;
    // The chips flow from left to right and wrap; each at most 65 % of the row wide and two lines high.
    const QFontMetrics fm(secondaryFont());
    const int chipMax = qMin(int(width * 0.65), w);
    int cx = x;
    int lineHeight = 0;
    for (const QString &s : d.specNames) {
        if (s.isEmpty())
            continue;
        BulkProductCellLayout::Chip chip;
        chip.lines = bulkTwoLines(s, fm, chipMax - 12);
        int textWidth = 0;
        for (const QString &t : chip.lines)
            textWidth = qMax(textWidth, fm.horizontalAdvance(t));
        const int cw = qMin(textWidth + 14, chipMax);
        const int ch = kChipLine * int(chip.lines.size()) + 2;
        if (cx > x && cx + cw > x + w) {
            y += lineHeight + 6;
            cx = x;
            lineHeight = 0;
        }
        chip.rect = QRect(cx, y + 2, cw, ch);
        l.chips << chip;
        cx += cw + 6;
        lineHeight = qMax(lineHeight, ch);
    }
    if (!l.chips.isEmpty())
        y += lineHeight + 6;
    l.infoTop = y;
    const int h = y + int(infoLines(d).size()) * 20 + 12;
    l.height = qMax(h, kPictureSize + 24);
    return l;
}

int BulkProductCell::heightFor(const BulkProductCellData &d, int width) { return layoutFor(d, width).height; }

void BulkProductCell::paint(QPainter &p, const QRect &rect, const BulkProductCellData &d)
{
    p.save();
    p.fillRect(rect, Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    const int left = rect.left() + 16;
    const int top = rect.top() + 12;
    // The pick box (the project's check box, drawn into the row), level with the picture.
    const QRect box(left, top + (kPictureSize - kBoxSize) / 2, kBoxSize, kBoxSize);
    {
        ICheckBox check({.selected = d.picked, .iconStyle = CheckIconStyle::square, .iconSize = QSizeF(kBoxSize, kBoxSize)});
        check.setAttribute(Qt::WA_DontShowOnScreen);
        // Drawn into a picture first: a widget renders nothing into a list's painter directly.
        p.drawPixmap(box.topLeft(), check.grab());
    }
    // The first picture in the read-only photo cell, rounded.
    IBrowserPhotosCell::paint(p, QRectF(pictureRect().translated(rect.topLeft())), QStringList{d.picture}, d.repaintTarget);

    const BulkProductCellLayout l = layoutFor(d, rect.width());
    const QPoint at = rect.topLeft();
    {
        // The match is found in the whole name, so one that runs over the line break is lit on both lines.
        const QString name = d.name.trimmed();
        const TextSet nameSet = TextSet::normal(name, {.color = IColors::c_text_title()});
        const QList<TextSpan> spans = TextBlock::rowText(nameSet, d.match).spans();
        const TextStyle plain = TextSet::toTextStyleFromTextSet(nameSet);
        const QString dots(QChar(0x2026));
        qsizetype from = 0;
        for (int i = 0; i < l.nameLines.size(); ++i) {
            const QString &line = l.nameLines.at(i);
            const bool cut = line.endsWith(dots) && !name.mid(from).startsWith(line);
            const qsizetype shown = cut ? line.size() - 1 : line.size();
            QList<TextSpan> lineSpans = bulkSpansBetween(spans, from, shown);
            if (cut)
                lineSpans << TextSpan{dots, plain};
            from += shown;
            TextBlock(lineSpans, TextSet::toStrutStyleFromTextSet(nameSet), Qt::AlignLeft, TextOverflow::ellipsis, 1)
                .paint(p, QRectF(QRect(l.nameRect.left(), l.nameRect.top() + i * kNameLine, l.nameRect.width(), kNameLine).translated(at)),
                       true);
        }
    }
    p.setFont(secondaryFont());
    const QFontMetrics fm = p.fontMetrics(); // measured on the painter's device, as drawn
    for (const BulkProductCellLayout::Chip &chip : l.chips) {
        const QRect r = chip.rect.translated(at);
        p.setPen(QPen(IColors::c_border_color(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.setPen(IColors::c_text_black(Opa::p60));
        for (int i = 0; i < chip.lines.size(); ++i)
            p.drawText(QRect(r.left() + 6, r.top() + 1 + i * kChipLine, r.width() - 12, kChipLine), Qt::AlignVCenter | Qt::AlignLeft,
                       fm.elidedText(chip.lines.at(i), Qt::ElideRight, r.width() - 12));
    }
    int y = rect.top() + l.infoTop;
    const int x = rect.left() + l.nameRect.left();
    const int w = l.nameRect.width();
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

namespace {

QList<QString> specNamesOf(const PrintProductItem &row) { return row.spec_base_name_list; }

// A name that is no text fails where it is used: the row shows no names (logged), the rest of the
// row and the list stay.
QList<QString> specNamesOf(const ProductBatchItem &row)
{
    try {
        return row.specBaseNames();
    } catch (const RecordReadError &e) {
        MineLogUtil::log(QStringLiteral("记录读取失败: ") + QString::fromUtf8(e.what()));
        return {};
    }
}

// What both rows show of their record.
template <typename Row>
BulkProductCellData bulkRowData(const Row &row, bool picked, const QString &match)
{
    BulkProductCellData d;
    d.picked = picked;
    d.picture = row.picture1;
    d.name = row.name;
    d.match = match;
    d.specNames = specNamesOf(row);
    d.skuNumber = row.sku_number;
    d.barCode = row.bar_code;
    return d;
}

} // namespace

MobileBulkEditProductCell::MobileBulkEditProductCell(const ProductBatchItem &row, bool picked, QString match, Changed onChanged)
    : _row(row), _picked(picked), _match(std::move(match)), _onChanged(std::move(onChanged))
{
}

// Start/stop rows are goods, without a unit line.
BulkProductCellData MobileBulkEditProductCell::data() const { return bulkRowData(_row, _picked, _match); }

void MobileBulkEditProductCell::paint(QPainter &p, const QRect &rect, QWidget *repaintTarget) const
{
    BulkProductCellData d = data();
    d.repaintTarget = repaintTarget;
    BulkProductCell::paint(p, rect, d);
}

void MobileBulkEditProductCell::tap(QPoint pos) const
{
    if (BulkProductCell::tapPicture(pos, _row.picture1))
        return;
    if (_onChanged)
        _onChanged(!_picked);
}

MobileBulkPrintProductCell::MobileBulkPrintProductCell(const PrintProductItem &row, PrintModuleType moduleType, int64_t printCount,
                                                       bool picked, QString match, Changed onChanged)
    : _row(row), _moduleType(moduleType), _printCount(printCount), _picked(picked), _match(std::move(match)),
      _onChanged(std::move(onChanged))
{
}

// Label rows are one SKU in one unit: the unit line comes first.
BulkProductCellData MobileBulkPrintProductCell::data() const
{
    BulkProductCellData d = bulkRowData(_row, _picked, _match);
    d.unitName = _row.unit_name;
    return d;
}

void MobileBulkPrintProductCell::paint(QPainter &p, const QRect &rect, QWidget *repaintTarget) const
{
    BulkProductCellData d = data();
    d.repaintTarget = repaintTarget;
    BulkProductCell::paint(p, rect, d);
}

void MobileBulkPrintProductCell::tap(QPoint)
{
    _picked = !_picked;
    if (_onChanged)
        _onChanged(_picked, _printCount);
}
