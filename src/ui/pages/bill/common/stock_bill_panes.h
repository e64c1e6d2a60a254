#pragma once
// The parts the purchase and stocktake list screens share, each bill filling in its own texts,
// names and pieces: the list pane with its sum bar, the desktop detail pane, the compact list
// beside the detail, the page that switches between the full list and that split view, and the
// reports' pop-up of one bill.
#include "common/utils/mine_log_util.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"
#include "ui/view/base/base_page.h"
#include "ui/base/di.h"
#include "ui/base/rx.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/pages/bill/common/bill_list_search.h"
#include "ui/pages/shared/common_list_view.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class ISearchBar;
class QHBoxLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

// The controller of a bill's list screens: the pages share the untagged one, made with ports.
template <typename Logic>
Logic *stockBillLogic(const StockBillPorts &ports)
{
    return DI::isRegistered<Logic>() ? DI::find<Logic>() : DI::put(new Logic(ports));
}

// The list pane: the rows and, under them, the sum bar with the bill count and the bill's sum,
// hidden while the list is empty.
class StockBillListView : public QWidget {
public:
    struct Args {
        QString prefix;  // object names: prefix + "SumBar", "SumCount", "EmptyView"
        QString sumName; // the sum's object name
        double rowHeight = 56;
        double splitRowHeight = 56;
        // The full list's sum bar: count, sum and the space after them by these stretches; the
        // compact one shares the width between count and sum. The form the bar takes first (see
        // setFull).
        bool full = true;
        std::array<int, 3> fullStretch{1, 1, 1};
        std::function<QString()> sumText;
    };

    CommonListDetailView *table() const { return _table; }
    QWidget *sumBar() const { return _sum; }
    QLabel *sumCount() const { return _count; }
    void updateSum();
    // The sum bar in the full list's proportions or the compact ones.
    void setFull(bool full);

protected:
    template <typename Item>
    StockBillListView(BillListDetailController<Item> *logic, CommonRowBuilder rows, Args args, QWidget *parent)
        : QWidget(parent), _args(std::move(args))
    {
        _table = CommonListDetailView::forList(logic, std::move(rows),
                                               {.rowHeight = _args.rowHeight, .splitRowHeight = _args.splitRowHeight,
                                                .emptyName = _args.prefix + QStringLiteral("EmptyView")},
                                               this);
        _totalOf = [logic] { return logic->total(); };
        _hasRows = [logic] { return !logic->items().isEmpty(); };
        _setUp(logic->total, logic->items, logic->selectedIndex);
    }

    QLabel *_value = nullptr;

private:
    void _setUp(RxBase &total, RxBase &items, RxBase &selectedIndex);

    Args _args;
    CommonListDetailView *_table = nullptr;
    QWidget *_sum = nullptr;
    QLabel *_count = nullptr;
    QHBoxLayout *_sumRow = nullptr;
    class QSpacerItem *_sumGap = nullptr;
    std::function<int()> _totalOf;
    std::function<bool()> _hasRows;
};

// What the desktop detail pane shows of its bill; asked at every rebuild.
struct StockBillDetail {
    QString prefix;          // object names: prefix + "DetailClose", "DetailCode", "DetailBody", ...
    QString title;  // the bar's title in the reports' pop-up, else the heading over the bill
    bool hasBill = false;
    bool voided = false;
    QString code;
    QString date;
    // The fact beside the date and its object name's end ("Operator" gives "pddDetailOperator").
    QString fact;
    QString factName;
    QString remark;
    // What follows the remark in the body, and the action bar under the body (none: no bar).
    std::function<void(QVBoxLayout *col, QWidget *body)> content;
    std::function<QWidget *(QWidget *parent)> bottom;
};

// The detail pane of the chosen bill, or the reports' pop-up in detail mode (a bar with the way
// back, no close button): the close button and the bill number, then the scrolled body, the
// action bar and the voided stamp. It is built again when the bill or its loading changes.
class StockBillDetailPane : public QWidget {
public:
    void rebuild();

protected:
    template <typename Item>
    StockBillDetailPane(BillListDetailController<Item> *logic, RxBase &bill, const QString &objectName, QWidget *parent)
        : QWidget(parent), _detailMode(logic->isDetailMode)
    {
        QPointer<QObject> guard(logic);
        _loading = [logic] { return logic->detailLoading(); };
        _loadingView = [logic](QWidget *p) { return logic->getLoadingItem(p); };
        _close = [guard, logic] {
            if (guard)
                logic->closeDetail();
        };
        _setUp(objectName, bill, logic->detailLoading);
    }
    // The bill as it is now; the subclass's constructor builds the pane once.
    virtual StockBillDetail detail() const = 0;

private:
    void _setUp(const QString &objectName, RxBase &bill, RxBase &loading);

    bool _detailMode;
    std::function<bool()> _loading;
    std::function<QWidget *(QWidget *parent)> _loadingView;
    std::function<void()> _close;
    QVBoxLayout *_col = nullptr;
};

// What the split view puts in its list panel and beside it.
struct StockBillSplit {
    QString prefix; // object names: prefix + "LeftPane", "FilterButton", "SplitAdd", "SplitHeadBill"
    std::function<ISearchBar *(QWidget *parent)> search;
    std::function<void()> onFilter;
    std::function<bool()> canAdd; // read at build and by refreshRights; none: no add button
    std::function<void()> onAdd;
    QString sumHeading; // the right heading over the rows, named prefix + sumHeadingName
    QString sumHeadingName;
    std::function<QWidget *(QWidget *parent)> list;
    std::function<QWidget *(QWidget *parent)> detail;
};

// The compact list beside the chosen bill's detail, which takes 0.618 of the window's width.
class StockBillSplitPage : public QWidget {
public:
    // The add button is there only while canAdd holds.
    void refreshRights();

protected:
    explicit StockBillSplitPage(QWidget *parent) : QWidget(parent) {}
    void build(const QString &objectName, const StockBillSplit &split);
    void resizeEvent(QResizeEvent *) override;

private:
    QWidget *_detailPane = nullptr;
    QWidget *_left = nullptr;
    QHBoxLayout *_tools = nullptr;
    QPointer<QWidget> _add;
    QString _addName;
    std::function<bool()> _canAdd;
    std::function<void()> _onAdd;
};

// The full list's page frame: the white page, its top row with the search field first, the
// filter row with the bill-date range first, then the heading and the list.
struct StockBillFullFrame {
    QVBoxLayout *col = nullptr;
    QWidget *top = nullptr;
    QHBoxLayout *topRow = nullptr;
    QWidget *filters = nullptr;
    QHBoxLayout *filterRow = nullptr;
};
StockBillFullFrame stockBillFullFrame(QWidget *page, const QString &objectName, const std::function<ISearchBar *(QWidget *parent)> &search,
                                      Rx<TimeItem> *time, std::function<void(const TimeItem &)> onTime);
// A tick box of the filter row showing checked(), again whenever source changes (the filter sheet
// sets the same flags); a tap calls toggled.
void stockBillTick(const StockBillFullFrame &frame, const QString &text, const QString &objectName, RxBase *source,
                   std::function<bool()> checked, std::function<void(bool)> toggled);

// "/hd_pur", "/hd_pdd": the full list or the split view by the controller's full-list flag, under
// the key handler that takes the scanner's codes; or only the phone list with the phone layout.
class StockBillPage : public BaseStateful {
protected:
    using BaseStateful::BaseStateful;
    void buildPhone(QWidget *phone);
    void buildDesktop(QWidget *content, QWidget *full, QWidget *split, Rx<bool> &isFullList, const IKeyEventHandlerArgs &keys);

private:
    QStackedLayout *_stack = nullptr;
};

// The reports' pop-up of one bill, on its own controller in detail mode under tag, removed when
// the pop-up closes.
void stockBillPopup(QWidget *view, std::function<void()> onClosed);
template <typename Logic>
void showStockBillPopup(const StockBillPorts &ports, const QString &tag, int64_t id, const std::function<QWidget *(Logic *)> &view,
                        std::function<void()> closed)
{
    const bool registered = DI::isRegistered<Logic>(tag);
    MineLogUtil::log(QStringLiteral("isRegistered =") + (registered ? QStringLiteral("true") : QStringLiteral("false")));
    Logic *logic = registered ? DI::find<Logic>(tag) : DI::put(new Logic(ports, id, true), tag);
    if (!logic)
        return;
    stockBillPopup(view(logic), [tag, closed] {
        DI::remove<Logic>(tag, true);
        if (closed)
            closed();
    });
}
