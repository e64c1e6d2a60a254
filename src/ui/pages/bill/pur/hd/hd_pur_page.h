#pragma once
// The purchase bill screens on the desktop: the purchase page ("/hd_pur") showing the full table of
// bills or the compact list beside one bill's detail, and the detail pane, which is also the
// reports' read-only pop-up.
#include "ui/pages/bill/common/bill_list_search.h"
#include "ui/pages/bill/common/stock_bill_panes.h"
#include "ui/pages/bill/pur/common/pur_list_views.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class ISearchBar;
class PurLogic;
class QHBoxLayout;
class QLabel;

// The detail pane of the selected bill, or the reports' pop-up in detail mode.
class HDPurDetailView : public StockBillDetailPane {
    Q_OBJECT
public:
    explicit HDPurDetailView(PurLogic *logic, QWidget *parent = nullptr);
    // The reports' read-only pop-up of one purchase bill (its own controller under "report_pur").
    static void showView(const StockBillPorts &ports, int64_t id, std::function<void()> closed = {});
    PurLogic *logic() const;

protected:
    StockBillDetail detail() const override;

private:
    QPointer<PurLogic> _logic;
};

// The full-width table of bills with its filters.
class HDPurListPage : public QWidget {
    Q_OBJECT
public:
    explicit HDPurListPage(PurLogic *logic, QWidget *parent = nullptr);
    ISearchBar *searchBar() const { return _search; }
    PurListView *listView() const { return _list; }
    QWidget *supplierBox() const { return _supplierBox; }
    QLabel *supplierName() const { return _supplierName; }
    void refreshFilters();
    // The supplier box's colour and the "供应商" and "新增进退货" buttons by the rights held now.
    void refreshRights();

private:
    // The controller may go first (log-out removes it).
    QPointer<PurLogic> _logic;
    ISearchBar *_search = nullptr;
    PurListView *_list = nullptr;
    QWidget *_supplierBox = nullptr;
    QLabel *_supplierName = nullptr;
    QWidget *_top = nullptr;
    QHBoxLayout *_topRow = nullptr;
    QPointer<QWidget> _supplierButton;
    QPointer<QWidget> _addButton;
    std::optional<std::pair<bool, bool>> _rightsShown; // (supplierSee, add) the buttons were made for
};

// The compact list beside the chosen bill's detail.
class HDPurLisAndDetailPage : public StockBillSplitPage {
    Q_OBJECT
public:
    explicit HDPurLisAndDetailPage(PurLogic *logic, QWidget *parent = nullptr);
    ISearchBar *searchBar() const { return _search; }
    PurListView *listView() const { return _list; }
    HDPurDetailView *detail() const { return _detail; }

private:
    ISearchBar *_search = nullptr;
    PurListView *_list = nullptr;
    HDPurDetailView *_detail = nullptr;
};

// "/hd_pur": the full list or the split view, by the controller's full-list flag.
class HDPurPage : public StockBillPage {
    Q_OBJECT
public:
    explicit HDPurPage(PurLogic *logic, QWidget *parent = nullptr);
    PurLogic *logic() const;
    HDPurListPage *listPage() const { return _full; }
    HDPurLisAndDetailPage *splitPage() const { return _split; }
    // The phone list, built instead of the desktop pages while the phone-layout flag is set.
    QWidget *mobilePage() const { return _mobile; }

private:
    QPointer<PurLogic> _logic;
    QWidget *_mobile = nullptr;
    HDPurListPage *_full = nullptr;
    HDPurLisAndDetailPage *_split = nullptr;
};
