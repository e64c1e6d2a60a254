#pragma once
// The task list of the export and import sheets: pull to refresh, load more, the rows painted by
// Cell, and a tap on a row's "下载" handed to download with the row. It follows the controller's
// rebuilds.
#include "ui/base/base_controller.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/refresh/i_common_refresher.h"

#include <QListView>
#include <QPointer>
#include <memory>

template <typename Cell, typename Logic, typename Download>
ICommonRefresher *hdFileTaskList(Logic *logic, QWidget *parent, Download download)
{
    QPointer<Logic> lp(logic);
    auto shown = std::make_shared<QPointer<ICommonRefresher>>();
    ICommonRefresherArgs la;
    la.enablePullUp = true;
    la.itemExtent = Cell::rowHeight();
    la.onRefresh = [lp] {
        if (lp)
            lp->onRefresh();
    };
    la.onLoading = [lp] {
        if (lp)
            lp->loadMore();
    };
    la.itemBuilder = [lp](QPainter &p, const QRect &rect, int index, const QStyleOptionViewItem &) {
        if (lp && index >= 0 && index < lp->tasks.size())
            Cell::paint(p, rect, lp->tasks[index]);
    };
    la.onItemTapAt = [shown, lp, download](int index, QPoint pos) {
        if (!lp || !*shown || index < 0 || index >= lp->tasks.size())
            return;
        const auto task = lp->tasks[index];
        const QRect row(0, 0, (*shown)->listView()->viewport()->width(), Cell::rowHeight());
        if (Cell::downloadRect(row, task).contains(pos))
            download(*lp, task);
    };
    la.emptyWidget = [] { return new IEmptyView(); };
    auto *list = new ICommonRefresher(logic->refreshController, true, int(logic->tasks.size()), la, parent);
    *shown = list;
    QObject::connect(logic, &BaseController::rebuild, list, [list, lp] {
        if (!lp)
            return;
        list->setController(lp->refreshController);
        list->setItemCount(int(lp->tasks.size()));
        list->reloadItems();
    });
    return list;
}
