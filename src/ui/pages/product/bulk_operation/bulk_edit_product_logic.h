#pragma once
// Bulk start and stop: up to 300 goods rows picked from the goods list (searched, filtered and
// narrowed to a category), started or stopped with one request. Picks survive new searches.
#include "api_center/model/product/product_trans.h"
#include "api_center/model/product/skus.h"
#include "ui/base/base_list_controller.h"
#include "ui/base/search_bar_controller.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/pages/shared/i_category.h"

#include <QPointer>
#include <QHash>
#include <QStringList>

class CommonFilterLogic;

enum class BulkEditType { price };

class BulkEditProductLogic : public BaseListController<ProductBatchItem> {
    Q_OBJECT
public:
    static constexpr int kMaxSelect = 300;
    static constexpr int kPageSize = 10;
    static constexpr int kPopDelayMs = 800;

    explicit BulkEditProductLogic(QObject *parent = nullptr);

    CommonFilterLogic *filterLogic() const;
    Rx<QList<ProductBatchOpt>> rowKeys;
    Rx<ICategoryPtr> currentCategory;
    Rx<QString> match;
    // The filter bar's items, built by the page.
    Rx<QList<Filter>> filters;
    Rx<int64_t> currentCategoryId{0};
    Rx<bool> isSelectAll{false};
    Rx<int> currentSelectCount{0};
    Rx<BulkEditType> batchEditType{BulkEditType::price};
    // Binds the page's search bar (its label and text slots).
    ISearchBarController searchBarController;

    void initConstant() override;
    void loadData(const ListTicket &ticket) override;
    ProductTransRequest getProductRequest() const;

    void setMatch(const QString &text);
    void setCurrentCategoryId(int64_t id);
    // The common filter sheet, goods section only, on the goods list's filter state; its "确定"
    // reloads page 1.
    void goToFilterPage();
    // A category from the drop-down: a new one reloads page 1.
    void setCategory(const ICategoryPtr &category);

    static QString getSelectResultKey(const ProductBatchItem &row);
    bool checkIsSelectProduct(const ProductBatchItem &row) const { return _selection.contains(getSelectResultKey(row)); }
    void addSelectBatchItem(const ProductBatchItem &row);
    void removeSelectData(const ProductBatchItem &row);
    void selectAllProduct(bool pick);
    void checkIsSelectAll();
    // A row toggled on the page (picked or dropped), then the pick-all flag; toggleRow flips the
    // row at index.
    void changeRow(const ProductBatchItem &row, bool picked);
    void toggleRow(int index);
    // The pick-all box.
    void toggleSelectAll();

    QList<int64_t> getSelectIds() const;
    void stopProducts();
    void recoverProducts();

private:
    void limitToast() const;
    void operate(bool stop);

    QPointer<CommonFilterLogic> _filter; // kept by the goods list, which may go first
    QStringList _order;
    QHash<QString, ProductBatchOpt> _selection;
};
