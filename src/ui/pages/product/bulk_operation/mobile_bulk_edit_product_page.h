#pragma once
// "/mobile_bulk_edit_product" ("批量启用/停用"): the goods rows with a pick box each, a pick-all
// box and the "启用" / "停用" buttons. The page owns its controller.
#include "router/router_arguments.h"
#include "ui/component/bar/i_search_bar.h"
#include "ui/pages/product/bulk_operation/bulk_edit_product_logic.h"

#include <QPointer>
#include <QWidget>

class ICommonRefresher;
class ICustomButton;
class IFilterBar;
class QLabel;

class MobileBulkEditProductCell {
public:
    static constexpr int kHeight = 112;
    static void paint(QPainter &p, const QRect &rect, const BulkEditProductLogic &logic, const ProductBatchItem &row, QWidget *repaintTarget = nullptr);
    // The row's height at that width: a long name takes two lines, the chips wrap.
    static int heightFor(const BulkEditProductLogic &logic, const ProductBatchItem &row, int width);
};

// The list part: the pull-to-refresh list over the controller's rows.
class MobileBulkEditProductListView : public QWidget {
    Q_OBJECT
public:
    explicit MobileBulkEditProductListView(BulkEditProductLogic *logic, QWidget *parent = nullptr);
    ICommonRefresher *refresher() const { return _list; }

private:
    QPointer<BulkEditProductLogic> _logic;
    ICommonRefresher *_list = nullptr;
};

class MobileBulkEditProductPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileBulkEditProductPage(const SendArguments &arguments, QWidget *parent = nullptr);
    ~MobileBulkEditProductPage() override;

    BulkEditProductLogic *logic() const { return _logic; }
    ISearchBar *searchBar() const { return _search; }
    IFilterBar *filterBar() const { return _filterBar; }
    MobileBulkEditProductListView *listView() const { return _listView; }
    QWidget *selectAllBox() const { return _allBox; }
    QLabel *countLabel() const { return _count; }
    ICustomButton *recoverButton() const { return _recover; }
    ICustomButton *stopButton() const { return _stop; }

    void goToFilterPage();
    void openCategoryDrop();
    void scan();

private:
    void rebuildFilterBar();
    void rebuildBottomBar();

    QPointer<BulkEditProductLogic> _logic;
    ISearchBarController _searchController;
    ISearchBar *_search = nullptr;
    IFilterBar *_filterBar = nullptr;
    MobileBulkEditProductListView *_listView = nullptr;
    QWidget *_bottom = nullptr;
    QWidget *_allBox = nullptr;
    QLabel *_count = nullptr;
    ICustomButton *_recover = nullptr;
    ICustomButton *_stop = nullptr;
};
