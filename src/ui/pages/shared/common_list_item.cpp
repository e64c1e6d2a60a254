/*
 * Lays table columns out across a row, measures and paints their texts, and handles a tap on the
 * row. Painting, height measuring and hit testing all start from the same layout function, so a
 * cell is drawn, measured and tapped in the same place. Texts are measured with the font they are
 * painted in, which keeps a row exactly as high as its wrapped lines need. A row object is a
 * short-lived description, so whatever must outlast it is copied out.
 */
#include "ui/pages/shared/common_list_item.h"

#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_keyboard.h"
#include "ui/component/text/text_set.h"
#include "ui/component/text/shaped_texts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

// Built on the first call and kept, because rows ask for it at each paint and measurement. Both
// paint and wrappedHeight must use this font, or the row height would not fit the text.
const QFont &commonListCellFont()
{
    static const QFont f = TextSet::toTextStyleFromTextSet(TextSet::normal(QStringLiteral("名称"))).font();
    return f;
}

// Breaks between words where it can and inside a word where it must, so a long code without spaces
// wraps too.
QTextOption wrapping(Qt::Alignment align)
{
    QTextOption o(align);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

// Drops the vertical part of the cell's alignment and centres vertically. Anything but plain left
// or right, including no horizontal flag at all, becomes centred.
Qt::Alignment textAlignment(Qt::Alignment cellAlignment)
{
    const Qt::Alignment h = cellAlignment & Qt::AlignHorizontal_Mask;
    return (h == Qt::AlignLeft ? Qt::AlignLeft : h == Qt::AlignRight ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter;
}

} // namespace

QRect HDCommonListItemCell::textRect(const QRect &cell) { return cell.adjusted(2, 0, -2, 0); }

// In 400 points with one column fixed at 100 and two of flex 1 and 2, the remaining 300 splits
// into 100 and 200. Negative widths and flexes count as 0.
QList<QRect> HDCommonListItemCell::layout(const QList<CommonListItem> &columns, const QRect &inner)
{
    double fixed = 0;
    int flexSum = 0;
    for (const CommonListItem &c : columns) {
        if (c.width)
            fixed += std::max(0.0, *c.width);
        else
            flexSum += std::max(0, c.flex);
    }
    // When the fixed widths alone exceed the row, nothing is left: the flex columns get width 0
    // and the fixed ones run past the right edge.
    const double free = std::max(0.0, inner.width() - fixed);
    QList<QRect> rects;
    rects.reserve(columns.size());
    double x = inner.left();
    for (const CommonListItem &c : columns) {
        const double w = c.width ? std::max(0.0, *c.width) : (flexSum > 0 ? free * std::max(0, c.flex) / flexSum : 0.0);
        // Edges are rounded, not widths, so rounding errors don't add up. Three equal columns in
        // 100 points get edges 0, 33, 67 and 100, with no gap or overlap.
        const int left = int(std::lround(x));
        const int right = int(std::lround(x + w));
        rects << QRect(left, inner.top(), right - left, inner.height());
        x += w;
    }
    return rects;
}

QRect HDCommonListItemCell::contentRect(const QRect &cell, bool isLast)
{
    return isLast ? cell : cell.adjusted(0, 0, -kRightGap, 0);
}

void HDCommonListItemCell::paintText(QPainter &p, const QRect &rect, const QString &text, Qt::Alignment cellAlignment)
{
    const QRect r = textRect(rect);
    ShapedTexts::draw(p, r, int(textAlignment(cellAlignment)), ShapedTexts::elided(p, text, r.width()));
}

void HDCommonListItemCell::paintWrapped(QPainter &p, const QRect &rect, const QString &text, Qt::Alignment cellAlignment)
{
    drawWrapped(p, textRect(rect), text, textAlignment(cellAlignment));
}

int HDCommonListItemCell::wrappedHeight(const QString &text, int width)
{
    return textHeight(commonListCellFont(), text, textRect(QRect(0, 0, width, 1)).width());
}

// Measures with the painter's font, so the caller must set the same font it gave to textHeight.
void HDCommonListItemCell::drawWrapped(QPainter &p, const QRect &r, const QString &text, Qt::Alignment alignment)
{
    // Measured as textHeight measures it: the box's height and its lines agree.
    if (ShapedTexts::width(p.font(), text) <= r.width())
        ShapedTexts::draw(p, r, int(alignment), text);
    else
        p.drawText(QRectF(r), text, wrapping(alignment));
}

int HDCommonListItemCell::textHeight(const QFont &font, const QString &text, int width)
{
    if (text.isEmpty() || width <= 0)
        return 0;
    if (ShapedTexts::width(font, text) <= width)
        return QFontMetrics(font).height();
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping(Qt::AlignLeft));
    layout.beginLayout();
    double h = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the height is read, since setting it is what lays the line
        // out.
        line.setLineWidth(width);
        h += line.height();
    }
    layout.endLayout();
    // Rounded up so that the last line isn't cut: 55.2 becomes 56.
    return int(std::ceil(h));
}

QMargins HDCommonListCell::margins() const
{
    return padding.value_or(QMargins(kDefaultPadding, kDefaultPadding, kDefaultPadding, kDefaultPadding));
}

QList<QRect> HDCommonListCell::cellRects(const QRect &row) const
{
    return HDCommonListItemCell::layout(items, row.marginsRemoved(margins()));
}

// Tests x alone, so the padding above and below the cells still belongs to a column while the side
// padding gives -1. QRect::right() is the last point inside, so neighbours don't overlap and a
// column of width 0 can't match.
int HDCommonListCell::columnAt(const QRect &row, const QPoint &pos) const
{
    const QList<QRect> rects = cellRects(row);
    for (int i = 0; i < rects.size(); ++i)
        if (pos.x() >= rects[i].left() && pos.x() <= rects[i].right())
            return i;
    return -1;
}

void HDCommonListCell::paint(QPainter &p, const QRect &row) const
{
    if (drawsNothing)
        return;
    if (background)
        p.fillRect(row, *background);
    const QList<QRect> rects = cellRects(row);
    for (int i = 0; i < rects.size(); ++i) {
        const CommonListItem &c = items[i];
        const QRect content = HDCommonListItemCell::contentRect(rects[i], i == rects.size() - 1);
        // A cellView may change the painter as it likes; restoring keeps its clip, font and pen
        // from reaching the next cell or the line under the row.
        p.save();
        p.setClipRect(content);
        if (c.cellView) {
            c.cellView(p, content);
        } else if (!c.text.isEmpty()) {
            p.setFont(commonListCellFont());
            p.setPen(IColors::c_text_title());
            HDCommonListItemCell::paintWrapped(p, content, c.text, c.cellAlignment());
        }
        p.restore();
    }
    // Drawn last, over the background, on the lowest point row inside the rect: y 55 for a row 56
    // high starting at 0.
    p.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), IColors::c_line());
}

int HDCommonListCell::heightFor(int width, int least) const
{
    if (drawsNothing)
        return 0;
    // least merely fills in the rect's height here; the column widths don't depend on it.
    const QList<QRect> rects = cellRects(QRect(0, 0, width, least));
    int tallest = 0;
    for (int i = 0; i < rects.size(); ++i) {
        const CommonListItem &c = items[i];
        // Painted cells don't count towards the height, so a page with a tall cellView must ask
        // for enough through least.
        if (c.cellView || c.text.isEmpty())
            continue;
        const QRect content = HDCommonListItemCell::contentRect(rects[i], i == rects.size() - 1);
        tallest = std::max(tallest, HDCommonListItemCell::wrappedHeight(c.text, content.width()));
    }
    const QMargins m = margins();
    // With the default padding of 12, a text 60 high needs 60 + 24 = 84, which wins over a least
    // of 56.
    return std::max(least, tallest + m.top() + m.bottom());
}

bool HDCommonListCell::tap() const
{
    if (!onTap || drawsNothing)
        return false;
    IKeyboard::hide();
    // Copies, because a debounced call may run after this row object, built on demand by a row
    // builder, is gone.
    CommonListTap cb = onTap;
    std::any d = data;
    const int i = index;
    if (isDebounce)
        IDebounce::debounce([cb, d, i] { cb(d, i); }, QString::number(i));
    else
        cb(d, i);
    return true;
}

// The blank fields let the cells follow the title's alignment through cellAlignment.
QList<CommonListItem> listColumns(const QList<ListColumn> &columns)
{
    QList<CommonListItem> out;
    for (const ListColumn &c : columns) {
        CommonListItem item;
        item.title = c.title;
        item.flex = c.flex;
        item.titleAlignment = c.alignment;
        out << item;
    }
    return out;
}
