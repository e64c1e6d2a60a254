/*
 * Arranges items in rows that wrap, with one routine, place(), both measuring the height for a
 * width and setting the geometry, so the two cannot disagree.
 */
#include "ui/component/i_widgets/i_wrap_layout.h"

#include <QWidget>
#include <algorithm>

IWrapLayout::IWrapLayout(QWidget *parent, int hSpacing, int vSpacing) : QLayout(parent), _h(hSpacing), _v(vSpacing) {}

IWrapLayout::~IWrapLayout()
{
    // A layout owns its items; takeAt() returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void IWrapLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

QSize IWrapLayout::minimumSize() const
{
    QSize size;
    // The widest and the tallest item set the minimum; the height of wrapped rows comes from
    // heightForWidth().
    for (const QLayoutItem *item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int IWrapLayout::place(const QRect &rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int x = area.x(), y = area.y(), lineHeight = 0;
    for (QLayoutItem *item : _items) {
        if (item->isEmpty())
            continue;
        QSize hint = item->sizeHint();
        if (area.width() > 0)
            hint.setWidth(std::min(hint.width(), area.width()));
        // QRect::right() is x + width - 1, hence the + 1. In a width of 100 with a spacing of 8,
        // items of 40, 40 and 30 start at 0, 48 and 96; 96 + 30 passes 100, so the third wraps.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight + _v;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + _h;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y() + m.bottom();
}
