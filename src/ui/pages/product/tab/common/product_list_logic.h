#pragma once
// The goods list of the goods tab: the query conditions (search, category, hide flags, sort), its
// own paging of ten, the selection, and the bulk actions on the selected goods or on all goods of
// the current conditions. One untagged instance serves the tab, both list screens, their rows and
// dialogs, the goods detail and the editors.
#include "api_center/model/product/product_detail.h"
#include "api_center/model/product/product_trans.h"
#include "router/router_arguments.h"
#include "ui/base/base_list_controller.h"
#include "ui/base/base_controller.h"
#include "ui/base/list_sort_type.h"
#include "ui/base/refresh_controller.h"
#include "ui/base/rx.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/pages/product/detail/common/product_detail_models.h"
#include "ui/pages/shared/i_category.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class CommonFilterLogic;

class ProductListLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr int kResetFlagMs = 200;

    explicit ProductListLogic(QObject *parent = nullptr);
    ~ProductListLogic() override;

    // The registered instance, registered new when there is none.
    static ProductListLogic *obtain();

    struct SearchBarHook {
        std::function<void(const QString &)> setText;
    } searchBarController;

    CommonFilterLogic *filterLogic = nullptr;
    Rx<bool> isHideNoStock{false};
    Rx<ICategoryPtr> selectedCategory;
    int pageNum = 1;
    ProductTrans productTrans;
    Rx<QList<ProductTransItem>> products;
    Rx<QString> searchText;
    Rx<bool> isHideStop{true};
    Rx<ListSortType> currentListSortType;
    Rx<QList<int64_t>> selectedIds;
    Rx<ICategoryPtr> targetCategory;
    Rx<int> moveType{1};
    Rx<ICategoryPtr> currentCategory;
    Rx<QHash<int64_t, Unit>> currentUnits;
    Rx<int> startStopType{1};
    Rx<QList<Filter>> filterBars;
    Rx<DeleteProductData> deleteProductData;
    Rx<FilterChecker> startStopStatus;

    void initConstant() override;
    void viewWillAppear() override;
    void viewDidAppear() override;

    Q_INVOKABLE void onRefresh();
    void onRefresh(std::function<void()> finishCallback, bool showLoading = false);
    void loadMore();
    void resetAndRefresh();
    void refreshComplete(bool isRefresh);
    void reloadData(const QList<ProductTransItem> &rows);
    ProductTransRequest requestBody() const;

    const std::shared_ptr<IRefreshController> &refreshController() const { return _refreshController; }
    // A first page asked for and not answered yet.
    bool isRefreshing() const { return _tickets.isRefreshing(); }
    ScrollController *scrollController() { return &_scrollController; }
    QString categoryName() const;

    void toChangeType(const ICategoryPtr &category);
    void toggleHideStop(bool value);
    void toggleHideStock(bool value);
    void toChangeSortType();
    static QList<ListSortType> getSortOptions();
    void scanCodeCallBack(const QString &code);
    // Typed text: kept at once, the list reloads 300 ms after the last change.
    void searchChanged(const QString &text);
    void assembleFilterBar();
    void goToFilterPage();

    void toggleProductSelection(int64_t id);
    void toggleAllProducts(bool selectAll);
    bool isSelected(int64_t id) const { return selectedIds().contains(id); }
    Unit getCurrentUnit(int index) const;
    // The row's unit drop-down: the unit of that unit_index becomes the row's unit.
    void chooseUnit(int index, int64_t unitIndex);
    void goToDetail(const ProductTransItem &row);
    void getProductDetail(int64_t id);

    void onHandleItem(const FilterChecker &checker);
    void deleteProduct();
    void removeDeletedProduct();
    void handleStartStop();
    void toChooseMoveType(int type);
    void chooseTargetCategory(const ICategoryPtr &category);
    void chooseCurrentCategory(const ICategoryPtr &category);
    void toMoveType();
    void moveTypeById();
    void moveTypeByCondition();
    void batchCreateProductCode(const QList<int64_t> &ids);
    void batchPrintLabel();
    void printLabel(std::function<void()> onCodesGenerated, const ProductDetail &detail, const QList<ProductTransItem> &rows);
    void jumpToBulkEditProductPage();
    void jumpToBatchEditPage();

    // The item one goods detail prints (bar_code1 from its SKU codes, prices and unit of its first rows).
    static ProductTransItem labelItemOf(const ProductDetail &detail);

    // The bulk menu as the rights allow it: (text, tag).
    static QList<FilterChecker> bulkMenu();

    // The steps that leave the controller for the screens (product_list_screens.cpp).
    struct Screens {
        static void confirm(const QString &title, const QString &message, const std::optional<QString> &rightText,
                            std::function<void()> onConfirm);
        static void showFailedProducts();
        // The move and start/stop dialogs give their route, which a successful reply closes.
        static QObject *showMoveDialog();
        static void showSetCodeDialog();
        static QObject *showStartDialog();
        static void showDetail(const SendArguments &arguments);
        static void showFilter(CommonFilterLogic *filter, std::function<void()> onSure);
        // Tests hear the label preview here instead of a window.
        using PreviewOpener = std::function<void(const QList<ProductTransItem> &rows, const std::optional<ProductDetail> &detail)>;
        static PreviewOpener &previewOpener();
        // What the steps above open, filled by the widget side (installProductListScreens,
        // product_list_screens.h); unset, nothing opens.
        struct Views {
            std::function<void(const QString &title, const QString &message, const std::optional<QString> &rightText,
                               std::function<void()> onConfirm)>
                confirm;
            std::function<void()> showFailedProducts, showSetCodeDialog;
            std::function<QObject *()> showMoveDialog, showStartDialog;
            std::function<void(const SendArguments &arguments)> showDetail;
            std::function<void(CommonFilterLogic *filter, std::function<void()> onSure)> showFilter;
        };
        static Views &views();
    };

private:
    void load(bool isRefresh, bool showLoading, std::function<void()> finishCallback);
    void startStop(bool start, bool byCondition);
    void afterStartStop();
    void afterMove();
    // Closes the move or start/stop dialog this controller opened, when it is still the top route:
    // a reply landing after the clerk cancelled must not close the page shown now.
    void closeBulkDialog();

    QPointer<QObject> _bulkDialog;

    std::shared_ptr<IRefreshController> _refreshController;
    ScrollController _scrollController;
    // Only the newest load's answer changes the list (a late page of an older search would join
    // the newer search's rows).
    ListTickets _tickets;
    QList<std::function<void()>> _afterRefresh;
};
