#pragma once
// The line table of the purchase and stocktake editors: the heading and the painted rows, with
// editors over the edited row.
#include "ui/pages/shared/common_list_item.h"

#include <QWidget>

class CommonListRows;
class ICommonRefresher;
class ScrollController;

class StockLineTable : public QWidget {
    Q_OBJECT
public:
    StockLineTable(const QList<CommonListItem> &heading, CommonRowBuilder builder, ScrollController *scroll, double rowHeight,
                   QWidget *parent = nullptr);
    // A new row count rebuilds the list; the same count repaints it and keeps the open editors.
    void setCount(int count);
    int count() const { return _count; }
    ICommonRefresher *list() const { return _list; }
    CommonListRows *rows() const { return _rows; }

private:
    CommonListRows *_rows;
    ICommonRefresher *_list = nullptr;
    int _count = 0;
};
