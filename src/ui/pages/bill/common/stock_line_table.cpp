/*
 * Shows a heading above a list of painted rows, with an optional view in place of the list while
 * there are no rows. CommonListRows turns the builder's rows into list content and keeps editors
 * and cell widgets in place, while setCount is the way in for changed data. _count and _empty
 * together decide which view is visible.
 */
#include "ui/pages/bill/common/stock_line_table.h"

#include "ui/base/refresh_controller.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/shared/common_list_view.h"

#include <QListView>
#include <QTimer>
#include <QVBoxLayout>

StockLineTable::StockLineTable(const QList<CommonListItem> &heading, CommonRowBuilder builder, ScrollController *scroll,
                               double rowHeight, QWidget *parent, std::function<int(int index, int width)> extentAt)
    : QWidget(parent), _rows(new CommonListRows(std::move(builder), this))
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *title = new CommonListTitleView(heading, {}, std::nullopt, this);
    title->setObjectName(QStringLiteral("stockLineHeading"));
    col->addWidget(title);
    ICommonRefresherArgs ra;
    ra.itemExtent = rowHeight;
    ra.itemExtentAt = std::move(extentAt);
    // install gets the arguments before the list is made from them, and attach needs the finished
    // list, so the order of these calls matters.
    _rows->install(ra);
    ra.scrollController = scroll;
    _list = new ICommonRefresher(RefreshController::make(), false, 0, ra, this);
    _rows->attach(_list);
    col->addWidget(_list, 1);
}

void StockLineTable::setEmptyView(QWidget *view)
{
    delete _empty;
    _empty = view;
    if (_empty) {
        _empty->setParent(this);
        static_cast<QVBoxLayout *>(layout())->addWidget(_empty, 1);
    }
    _showEmpty();
}

void StockLineTable::_showEmpty()
{
    if (!_empty)
        return;
    _empty->setVisible(_count == 0);
    _list->setVisible(_count != 0);
}

void StockLineTable::setCount(int count)
{
    if (count != _count) {
        _count = count;
        _list->setItemCount(count);
        _showEmpty();
        return;
    }
    // With the same count the lines may still have changed, so controls are matched to their rows
    // and the viewport is repainted.
    _rows->syncEditors();
    _rows->placeCellWidgets(); // a line that moved to a row takes that row's control
    if (QListView *lv = _list->listView())
        lv->viewport()->update();
}

void StockLineTable::relayoutSoon()
{
    if (_relayoutDue)
        return;
    _relayoutDue = true;
    // Not inside the paint that asked: the list lays its rows out between paints.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the layout, so that a request made during it schedules another one.
        _relayoutDue = false;
        if (QListView *lv = _list->listView()) {
            // Rows go first: editors and cell widgets are placed by the new row positions.
            lv->doItemsLayout();
            _rows->placeEditors();
            _rows->placeCellWidgets();
        }
    });
}
