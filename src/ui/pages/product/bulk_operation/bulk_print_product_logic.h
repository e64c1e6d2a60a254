#pragma once
// Bulk label printing: the goods as one row per SKU and unit, page by page, a selection with a
// label count per row that outlives searches and category changes, barcodes generated for picked
// rows without one, and the hand-over to the label preview.
#include "api_center/api/api_call.h"
#include "common/enum/shared_enums.h"
#include "ui/base/base_list_controller.h"
#include "ui/base/search_bar_controller.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/pages/product/bulk_operation/print_product_item.h"
#include "ui/pages/shared/i_category.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>

class CommonFilterLogic;

// The steps that leave the controller for the screen: the missing-barcode question, the label
// preview and the code-generation request.
class BulkPrintProductMixin {
public:
    virtual ~BulkPrintProductMixin() = default;

    // "部分商品无条形码": the right button "生成并打印" runs onConfirm.
    void showEmptyDialog(std::function<void()> onConfirm);
    // Checks the counts again, then opens the label preview with one row per label kind; the
    // copies are chosen in the preview.
    void goToPrintPreviewPage(const QList<PrintProductItem> &rows, const PrintProducts &summary);
    // A failure says nothing and calls nothing back.
    void batchSetProductBatchCodeBySkuId(const ApiContext &context, const QList<PrintProductGencodeRequest> &list,
                                         std::function<void(const QString &msg, const QList<PrintProductGencodeResponse> &)> callback);

    // Tests hear the preview here instead of a window.
    using PreviewOpener = std::function<void(const QList<ProductTransItem> &rows)>;
    static PreviewOpener &previewOpener();
};

class BulkPrintProductLogic : public BaseListController<PrintProductItem>, public BulkPrintProductMixin {
    Q_OBJECT
public:
    static constexpr const char *kFilterTag = "productFilter";

    explicit BulkPrintProductLogic(QObject *parent = nullptr);

    CommonFilterLogic *filterLogic() const;
    bool isFromDetail = false;
    Rx<PrintModuleType> printModuleType{PrintModuleType::product};
    Rx<QString> match;
    Rx<int> total{0};
    Rx<bool> isSelectAll{false};
    Rx<ICategoryPtr> currentCategory;
    // The filter bar's items, built by the page.
    Rx<QList<Filter>> filters;
    Rx<int> currentSelectCount{0};
    Rx<int> totalSelectCount{0};
    Rx<int> totalPrintCount{0};
    // Rebuilt after codes were generated (the rows show them).
    Rx<int> rowsVersion{0};
    // Binds the page's search bar (its label and text slots).
    ISearchBarController searchBarController;

    static ICategoryPtr wholeOfCategory();

    void initConstant() override;
    void loadData(const ListTicket &ticket) override;
    ProductSkuRequest productSkuRequest() const;

    void setMatch(const QString &text);
    // The common filter sheet, goods section only, on the filter state; its "确定" reloads page 1.
    void goToFilterPage();
    // A category from the drop-down: a new one reloads page 1.
    void setCategory(const ICategoryPtr &category);

    static QString getSelectResultKey(const PrintProductItem &row) { return row.key(); }
    bool checkIsSelectProduct(const PrintProductItem &row) const { return _counts.contains(row.key()); }
    int64_t getSelectPrintCount(const PrintProductItem &row) const;
    void addSelectData(const PrintProductItem &row, int64_t count);
    void removeSelectData(const PrintProductItem &row);
    void clearAllSelectData();
    void checkIsSelectAll(int listed);
    // A row the page reports picked (with its label count) or dropped, then the pick-all flag;
    // toggleRow flips the row at index.
    void changeRow(const PrintProductItem &row, bool picked, int64_t count);
    void toggleRow(int index);
    // The pick-all box.
    void toggleSelectAll();

    PrintProducts createPrintProducts() const;
    void _goToPrintPreview();

    // The keys picked, in picking order, and those of them without a barcode.
    const QStringList &selectedKeys() const { return _order; }
    const QStringList &noBarcodeKeys() const { return _noBarcode; }
    int rowIndexOf(const QString &key) const { return _rowIndex.value(key, -1); }
    int entriesReceived() const { return _entries; }

private:
    void recountListed();
    void generateThenPrint();

    QPointer<CommonFilterLogic> _filter; // the goods list may remove it first
    QHash<QString, int> _rowIndex;
    int _entries = 0;
    QStringList _order;
    QHash<QString, int64_t> _counts;
    QStringList _noBarcode;
};
