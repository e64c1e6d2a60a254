#pragma once
// The stocktake bill screens on the desktop: "/hd_pdd" with the full list or the compact list
// beside one bill's detail, and the detail pane, which is also the reports' pop-up.
#include "ui/pages/bill/common/bill_list_search.h"
#include "ui/pages/bill/common/stock_bill_panes.h"
#include "ui/pages/bill/pdd/common/pdd_list_views.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class ISearchBar;
class PddLogic;

class HDPddDetailView : public StockBillDetailPane {
    Q_OBJECT
public:
    explicit HDPddDetailView(PddLogic *logic, QWidget *parent = nullptr);
    static void showView(const StockBillPorts &ports, int64_t id, std::function<void()> closed = {});
    PddLogic *logic() const;

protected:
    StockBillDetail detail() const override;

private:
    QPointer<PddLogic> _logic;
};

class HDPddListPage : public QWidget {
    Q_OBJECT
public:
    explicit HDPddListPage(PddLogic *logic, QWidget *parent = nullptr);
    PddListView *listView() const { return _list; }
    ISearchBar *searchBar() const { return _search; }

private:
    ISearchBar *_search = nullptr;
    PddListView *_list = nullptr;
};

class HDPddLisAndDetailPage : public StockBillSplitPage {
    Q_OBJECT
public:
    explicit HDPddLisAndDetailPage(PddLogic *logic, QWidget *parent = nullptr);
    PddListView *listView() const { return _list; }
    HDPddDetailView *detail() const { return _detail; }

private:
    PddListView *_list = nullptr;
    HDPddDetailView *_detail = nullptr;
};

// "/hd_pdd".
class HDPddPage : public StockBillPage {
    Q_OBJECT
public:
    explicit HDPddPage(PddLogic *logic, QWidget *parent = nullptr);
    PddLogic *logic() const;
    HDPddListPage *listPage() const { return _full; }
    HDPddLisAndDetailPage *splitPage() const { return _split; }
    // The phone list, built instead of the desktop pages while the phone-layout flag is set.
    QWidget *mobilePage() const { return _mobile; }

private:
    QPointer<PddLogic> _logic;
    QWidget *_mobile = nullptr;
    HDPddListPage *_full = nullptr;
    HDPddLisAndDetailPage *_split = nullptr;
};
