#pragma once
// "/mobile_bulk_print_product" ("选择商品"): SKU-unit rows with a pick box each, a pick-all box
// and the print button "打印标签". The page owns its controller.
#include "router/router_arguments.h"
#include "ui/component/bar/i_search_bar.h"
#include "ui/pages/product/bulk_operation/bulk_print_product_logic.h"

#include <QPointer>
#include <QWidget>

class ICommonRefresher;
class ICustomButton;
class IFilterBar;
class QLabel;

class MobileBulkPrintProductCell {
public:
    static constexpr int kHeight = 132;
    static void paint(QPainter &p, const QRect &rect, const BulkPrintProductLogic &logic, const PrintProductItem &row, QWidget *repaintTarget = nullptr);
    // The row's height at that width: a long name takes two lines, the chips wrap.
    static int heightFor(const BulkPrintProductLogic &logic, const PrintProductItem &row, int width);
};

// The list part: the pull-to-refresh list over the controller's rows.
class MobileBulkPrintProductListView : public QWidget {
    Q_OBJECT
public:
    explicit MobileBulkPrintProductListView(BulkPrintProductLogic *logic, QWidget *parent = nullptr);
    ICommonRefresher *refresher() const { return _list; }

private:
    QPointer<BulkPrintProductLogic> _logic;
    ICommonRefresher *_list = nullptr;
};

class MobileBulkPrintProductPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileBulkPrintProductPage(const SendArguments &arguments, QWidget *parent = nullptr);
    ~MobileBulkPrintProductPage() override;

    BulkPrintProductLogic *logic() const { return _logic; }
    ISearchBar *searchBar() const { return _search; }
    IFilterBar *filterBar() const { return _filterBar; }
    MobileBulkPrintProductListView *listView() const { return _listView; }
    QWidget *selectAllBox() const { return _allBox; }
    QLabel *countLabel() const { return _count; }
    ICustomButton *printButton() const { return _print; }
    // Closes the page: with a result when codes were generated here (the goods list reloads).
    void close();

    void goToFilterPage();
    void openCategoryDrop();
    void scan();

private:
    void rebuildFilterBar();
    void rebuildBottomBar();

    QPointer<BulkPrintProductLogic> _logic;
    ISearchBarController _searchController;
    ISearchBar *_search = nullptr;
    IFilterBar *_filterBar = nullptr;
    MobileBulkPrintProductListView *_listView = nullptr;
    QWidget *_bottom = nullptr;
    QWidget *_allBox = nullptr;
    QLabel *_count = nullptr;
    ICustomButton *_print = nullptr;
};
