/*
 * Paints one name as a single-item HDCommonListCell, passing the row index on to the shared cell
 * painter.
 */
#include "ui/pages/choose/choose_name_row.h"

#include "ui/pages/shared/common_list_item.h"

void paintChooseNameRow(QPainter &p, const QRect &rect, int index, const QString &name)
{
    HDCommonListCell row;
    row.index = index;
    row.background = Qt::white;
    CommonListItem item;
    item.text = name;
    item.titleAlignment = Qt::AlignLeft;
    row.items = {item};
    row.paint(p, rect);
}
