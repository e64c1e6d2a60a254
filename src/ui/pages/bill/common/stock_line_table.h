#pragma once
// The line table of the purchase and stocktake editors: the heading and the painted rows, with
// editors over the edited row.
#include "ui/pages/shared/common_list_item.h"

#include <QWidget>
#include <functional>

class CommonListRows;
class ICommonRefresher;
class ScrollController;

class StockLineTable : public QWidget {
    Q_OBJECT
public:
    // extentAt: rows as high as their contents (the height of row index at the list's width);
    // none: every row rowHeight high.
    StockLineTable(const QList<CommonListItem> &heading, CommonRowBuilder builder, ScrollController *scroll, double rowHeight,
                   QWidget *parent = nullptr, std::function<int(int index, int width)> extentAt = {});
    // A new row count rebuilds the list; the same count repaints it and keeps the open editors.
    void setCount(int count);
    // The rows measured again on the next turn of the event loop (several asks make one layout).
    void relayoutSoon();
    // Shown under the heading in place of the rows while there is none (taken over).
    void setEmptyView(QWidget *view);
    bool isShowingEmpty() const { return _empty && _count == 0; }
    int count() const { return _count; }
    ICommonRefresher *list() const { return _list; }
    CommonListRows *rows() const { return _rows; }

private:
    CommonListRows *_rows;
    ICommonRefresher *_list = nullptr;
    int _count = 0;
    bool _relayoutDue = false;
    QWidget *_empty = nullptr;
    void _showEmpty();
};
