#pragma once
// The goods chooser of one bill type: its cart, how goods enter it (tile, scanned code, pop-ups),
// how lines are priced, merged and edited, and the totals the screens show.
#include "api_center/model/company/company.h"
#include "api_center/model/marketing/marketing.h"
#include "api_center/model/product/product_detail.h"
#include "api_center/model/product/product_trans.h"
#include "ui/base/base_controller.h"
#include "ui/base/base_list_controller.h"
#include "ui/base/refresh_controller.h"
#include "ui/base/rx.h"
#include "ui/component/bar/i_search_bar.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_params.h"
#include "ui/pages/shared/bill_common_dispatcher.h"
#include "ui/pages/shared/i_category.h"

#include <QHash>
#include <QPointer>
#include <deque>
#include <functional>
#include <optional>

// What a scanned code brings besides the product: the SKU a recognised item names.
struct ChooseAddOptions {
    std::optional<int64_t> skuId{};
    // The unit a recognised line was read in; unset: the chooser's own unit for the bill.
    std::optional<int64_t> unitIndex{};
    bool isNew = false;
    std::optional<double> prc{};
    std::optional<double> qty{};
    QString searchBarcode{};
    // Adds the first SKU straight away (no attribute or weighing pop-up) when skuId is unset.
    bool isAddSpec = false;
};

class ChooseAiBalanceProductLogic;

class ChooseProductLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr int kMaxSaleLines = 100;
    static constexpr int kMaxActivityGoods = 1000;

    explicit ChooseProductLogic(BillType billType, QObject *parent = nullptr);
    ~ChooseProductLogic() override;

    const BillType billType;
    BillCommonDispatcher billDispatcher;

    Rx<Company> company;
    Rx<QList<SaleItem>> selectedProducts;
    Rx<QList<PddItem>> selectedPddProducts;
    Rx<QList<SaleItem>> confirmedProducts;
    Rx<bool> isScanQuerying{false};
    Rx<bool> isShowScanView{false};
    Rx<QString> hiddenAmountText{QStringLiteral("***")};
    Rx<int> currentDidChooseIndex{0};
    QString priceLevelDigit = QStringLiteral("1");
    QString flag = QStringLiteral("z");
    bool isPopupShowing = false;
    ProductDetail newProduct{};
    QList<int64_t> activityProductIds{};
    std::function<void(const QString &picture)> scanAddAnimation{};
    // The view that put scanAddAnimation in place; it empties the slot when it goes.
    QPointer<QObject> scanAddAnimationOwner{};

    // Seams to the pop-ups and to the right checks; the screens install the real ones. A pop-up
    // answers through onPopupResult and tells its closing through popupClosed.
    std::function<void(const ProductDetail &)> openSpecPopup{};
    std::function<void(const ProductDetail &, std::optional<int64_t> skuId)> openWeighPopup{};
    std::function<void(const ProductDetail &)> openNewProductPopup{};
    std::function<bool()> mayAddGoods{};          // default: AuthProduct::add
    std::function<bool()> maySeePurchasePrice{};  // default: AuthOther::pricePurCost

    // The AI-scale chooser of the same bill type.
    QPointer<ChooseAiBalanceProductLogic> chooseAiProductLogic;

    void initConstant() override;
    void initAiBalance();
    // Leaves the registry's tags before the base close.
    void onClose() override;

    // The customer the sale is priced for: the placeholder (a member, is_sys 0) until the
    // walk-in customer or a member is set.
    void toSelectCompany(const Company &c);

    // Goods list (loads are driven by the screens' part of this controller).
    void onRefresh(bool showLoading = false);
    // done (may be empty) runs after the answer, ok false when the load failed.
    void _loadCategories(std::function<void(bool ok, const QString &message)> done = {});
    bool canSeePurchasePrice() const;

    // Adding goods.
    void parseProductDetails(const ProductDetail &d, const ChooseAddOptions &options = {});
    void _addNoSpecProduct(const ProductDetail &d, int64_t skuId, const ChooseAddOptions &options = {});
    void addSpecProduct(const ProductDetail &d);
    void addWeightProduct(const ProductDetail &d, std::optional<int64_t> skuId = {});
    // Goods with attributes on the marketing chooser: their first SKU.
    void addMarketingProduct(const ProductDetail &d);
    // weighed: the line comes from the weighing pop-up; the cart's activity marks are recomputed
    // before the callback.
    void onPopupResult(const SaleItem &line, Operation operation, bool weighed = false);
    void onPopupResultPdd(const PddItem &line, Operation operation);
    void popupClosed() { isPopupShowing = false; }
    bool checkProduct(const SaleItem &line) const;
    bool checkProduct(const PddItem &line) const;
    bool isNeedUseBalance(const ProductDetail &d) const;

    QString _getPriceKey();
    bool isShowCustomPrc() const;
    double getPriceByLevel(const PrcItem &row, const QString &key) const;
    static PrcItem getPriceItemBySkuId(const QList<PrcItem> &rows, int64_t skuId, int64_t unitIndex);
    static PrcDetail installSaleDetail(const PrcItem &row);
    static double getMainUnitQty(int64_t unitIndex, const QList<Unit> &units, double qty);
    static QString getSelectedSpecNames(int64_t id1, int64_t id2, int64_t id3, const ProductDetail &d);
    static QString installKey(std::optional<int64_t> id, std::optional<int64_t> skuId, std::optional<QString> flag,
                              std::optional<int64_t> unitIndex, std::optional<double> prc);
    int findExistingProduct(int64_t productId, int64_t skuId, std::optional<QString> currentFlag = {},
                            std::optional<int64_t> unitIndex = {}, std::optional<double> prc = {}) const;
    int findExistingProductPdd(int64_t productId, int64_t skuId) const;
    SaleItem _createSaleItem(const ProductDetail &d, int64_t skuId, const ChooseAddOptions &options);
    PddItem _createPddItem(const ProductDetail &d, int64_t skuId, bool isNew) const;
    // The activity a new sale line carries, and whether it shows for the current customer.
    std::optional<ActivityDetail> assembleActivityDetail(const ProductDetail &d) const;
    bool toChangeShowActivityForSingleItem(const SaleItem &line) const;

    // Barcode road.
    // Shows or hides the camera scan view (keyboards hidden, camera permission asked first).
    void toScan(bool show);
    void scanCodeCallBack(const QString &code);
    // finish runs once a line was added (also after an automatic creation), never on a failure.
    void queryProductDetailFromBarcode(const QString &code, std::function<void()> finish = {});
    void parseProductDetailsFromBarcode(const QString &code, const ProductDetail &d);
    static void transferProductDetail(const Json &cloud, const QString &code, ProductDetail &d);
    void getProductDetails(int64_t productId, bool isNew = false, std::function<void(const ProductDetail &)> callback = {});
    // As above with every option; failed runs (after the toast) when the detail cannot be read.
    // With interruptCallback the detail is only handed to it: nothing enters the cart.
    void getProductDetails(int64_t productId, const ChooseAddOptions &options, std::function<void(const ProductDetail &)> callback,
                           std::function<void()> failed, std::function<void(const ProductDetail &)> interruptCallback = {});
    // Recognised goods, one after the other (a new one is created and added before the next).
    void batchAddProduct(const QList<BatchIProductItem> &items);
    // Creates goods from a name in the system category and adds them; exactly one of the two
    // callbacks runs (failure with the message, after its toast).
    void addNewProductByName(std::function<void(const QString &message)> onFailure,
                             std::function<void(const ProductDetail &)> onSuccess, const QString &name,
                             const QString &unitName, double price, double qty);
    // The merchant's system category, or an empty one (id 0) while categories are not loaded.
    ICategoryPtr _isSysCategory() const;
    void _goToAddProductPage(const ProductDetail &d);
    // The new-product pop-up shows what this stores.
    void initUpdate(const ProductDetail &d) { newProduct = d; }
    // Makes d's first unit one of the merchant's units (found by name, created when missing),
    // then runs then; a failed request runs then with d unchanged, so no road stalls.
    void _queryUnitList(const ProductDetail &d, std::function<void(const ProductDetail &)> then);
    void _createUnit(std::function<void(const ProductDetail &)> then, const QString &name, const ProductDetail &d);
    static UnitRequest _unitRequest(const QString &name);

    // Cart editing and totals (totals over the lines of the current direction).
    void changeQtyFromItem(int index, double qty);
    void changePrcFromItem(int index, double price);
    void changeAmtFromItem(int index, double amount);
    void deleteProduct(int index);
    // Marketing select-all: every listed goods in the cart (at most 1000 lines), or none of them.
    void toggleAllProducts(bool select);
    bool isAllSelected() const;
    void addProduct(const ProductTransItem &row);
    void toClearProduct();
    double totalAmt() const;
    double totalSelectedQty() const;
    // Customer change: the activity marks of the given lines (the caller's copies) and of the cart
    // follow the new customer; reload refreshes the goods list.
    void toSelectCompany(const Company &c, bool reload, QList<SaleItem> &lines);
    void _toChangeShowActivity(QList<SaleItem> *saleItems = nullptr);
    // Sale chooser: member or retail prices for the current customer, then callback(lines).
    void updateSelectedProductsPrc(QList<SaleItem> lines, std::function<void(const QList<SaleItem> &)> callback = {});
    // Finds the walk-in customer, then runs then. A failure calls nothing.
    void _loadCompanies(std::function<void()> then = {});

    // The stock tip of a line in the main unit, after any change of quantity or unit.
    void updateStockTip(SaleItem &line) const;
    // Marketing: false, with a toast, when the selection would hold more goods than an activity may.
    bool checkActivityLimit(int adding) const;
    // The page's "确定": with an activity editor registered, the selection becomes the stored
    // lines (the editor's goods entries follow them); false, with a toast, when the activity
    // then holds more goods than it may, and the page stays.
    bool onSure();
    // The activity editor while it is registered (it sets itself here); only with one does
    // "确定" store the selection.
    QPointer<QObject> activityEditor;
    // One activity goods entry per stored line, in order.
    QList<ActivityProducts> toTransformActivityFromSaleItem() const;

    // ---- goods list, categories and search ----
    static constexpr int kPageSize = 30;
    std::shared_ptr<IRefreshController> refreshController = RefreshController::make();
    ScrollController scrollController;
    ScrollController didChooseScrollController;
    // The phone's chosen-lines list.
    ScrollController mobileDidChooseScrollController;
    std::shared_ptr<IRefreshController> mobileDidChooseRefreshController = RefreshController::make();
    // The shown search field fills its slots, so the chooser can set its text and label.
    ISearchBarController searchBarController;
    Rx<QList<ICategoryPtr>> categories;
    const ICategoryPtr allCategory = ICategory::create(0, QStringLiteral("全部商品"));
    Rx<int64_t> selectedCategoryId{0};
    Rx<QList<ProductTransItem>> products;
    int pageNum = 1;
    QString searchText;
    // Opens the goods editor with a prefilled detail; it answers with the saved product's id.
    std::function<void(const ProductDetail &, std::function<void(int64_t id)>)> openProductAddPage{};

    void viewWillAppear() override;
    // Another tab marked the goods stale (an activity saved or finished): page 1 and the
    // categories again, with the loading overlay.
    void viewDidAppear() override;
    void _loadProducts(bool isRefresh = false, bool showLoading = false);
    void loadMore();
    void manualDragRefresh();
    void refreshComplete(bool isRefresh);
    ProductTransRequest requestBody() const;
    void reloadData(const QList<ProductTransItem> &rows);
    void onCategoryTap(const ICategoryPtr &category);
    bool isCategorySelected(const ICategoryPtr &category) const;
    bool isSubCategorySelected(const ICategoryPtr &category) const;
    void searchProductNoResult();
    void onSearchAddedProduct(int64_t productId);
    double getProductCellPrice(const ProductTransItem &row);
    // Stock (in main units) as text in the units up to unitIndex ("1箱5个").
    static QString getMultipleUnitStock(int64_t unitIndex, const QList<Unit> &units, double qty, bool showMainUnit = false);
    bool isExistProduct(const ProductTransItem &row) const;
    QList<ProductTransItem> filterStopProducts() const;
    // A tile was tapped.
    void handleSelectProduct(int64_t productId, const ProductTransItem &row);
    // showDetail: the phone line sheet for the row instead of adding it.
    void assembleProductDetail(const ProductTransItem &row, std::optional<double> qty = {}, bool showDetail = false);
    // The detail a list row stands for: no attribute groups, one stock row with its stock.
    static ProductDetail detailFromRow(const ProductTransItem &row);
    void selectMarketingProduct(const ProductTransItem &row);
    // The tile rules the screens share.
    bool isSoldOut(const ProductTransItem &row) const;
    bool isInOtherActivity(const ProductTransItem &row) const;
    // Unit index of the tile's price and stock: the largest unit on purchases, else the main unit.
    int64_t tileUnitIndex(const ProductTransItem &row) const;
    // A page of goods is asked for and not answered yet.
    bool isLoadingProducts() const { return _productsInFlight; }

    // ---- the phone screens ----
    // The phone line sheet: a detail, the cart line it edits (none for a new line), whether the
    // attribute may change; done gets the finished line. The screen that installs it calls
    // popupClosed when the sheet goes.
    std::function<void(const ProductDetail &, const std::optional<SaleItem> &line, bool canModifySpec,
                       std::function<void(const SaleItem &)> done)>
        openLineSheet{};
    // The phone stocktake sheet for one stocktake line.
    std::function<void(const ProductDetail &, const PddItem &line, std::function<void(const PddItem &)> done)> openPddSheet{};
    // The lines the screens list: the whole cart of a sale, else the lines of the current flag.
    QList<SaleItem> filterProducts() const;
    // The lines listed, by line id; a later line of the same id replaces an earlier one.
    QHash<int64_t, SaleItem> selectedProductsMap() const;
    // Index in the cart of the last line of the product under the current flag (-1: none).
    int cartIndexOfProduct(int64_t productId) const;
    // The stocktake difference: the sum of diff_qty over the stocktake lines.
    double diffQty() const;
    // The flag changed: screens showing the filtered lines rebuild.
    void updateFilterProducts();
    // Removes every line of the row's product under the current flag.
    void deleteSpuProduct(const ProductTransItem &row);
    // Removes the line with the same product, SKU and flag (purchase lines).
    void findInAndOutProduct(const SaleItem &line);
    // A row without attributes was tapped: the line sheet for a line made from the row. On a
    // stocktake the row adds its stocktake line as plus does.
    void openProductDetail(const ProductTransItem &row);
    // Loads the product of a cart line and opens its sheet; the returned line takes its place.
    void modifyProductDetail(int index, const std::optional<PddItem> &pddItem = std::nullopt,
                             const std::optional<SaleItem> &originalSaleItem = std::nullopt,
                             const std::optional<SaleItem> &saleItem = std::nullopt);
    // A phone sheet returned a line for the cart line original (or a new line when none).
    // shownIndex: the edited line's place among the lines shown; none: a new line.
    void onLineSheetResult(const SaleItem &line, std::optional<int> shownIndex);
    void onPddSheetResult(const PddItem &line, const PddItem &original);

signals:
    void cartChanged();
    // The marketing page's "确定": the edited activity's goods become these entries.
    void activityGoodsConfirmed(const QList<ActivityProducts> &goods);

private:
    bool isSaleBill() const { return billType == BillType::sale || billType == BillType::saleReturn; }
    bool isPurBill() const { return billType == BillType::pur || billType == BillType::purReturn; }
    bool isPdd() const { return billType == BillType::pdd; }
    void _handleExistingItem(int index, std::optional<double> qty);
    void _toInstallProductAndCallBack(const ProductDetail &d, int64_t skuId, const ChooseAddOptions &options);
    void sendCart(const SaleItem &touched);
    void sendPdd(const PddItem &touched);
    void _cloudLookup(const QString &code, std::function<void()> finish);
    void _autoCreateProduct(const ProductDetail &d, std::function<void()> finish);
    // The cart line of this code and direction, -1 when there is none.
    int _checkProductExistByBarcode(const QString &code) const;
    // One more of that line, as a second scan of the same goods.
    void _addSaleItemFromExistProduct(int index, const std::function<void()> &finish);
    // Scanned codes reach the cart in the order they were scanned, whatever order their look-ups
    // answer in: an answer waits until every earlier scan's has landed (or failed).
    struct PendingScan {
        quint64 serial = 0;
        std::function<void()> land; // empty until the answer comes
    };
    quint64 _queueScan();
    void _scanAnswered(quint64 serial, std::function<void()> land);
    std::deque<PendingScan> _pendingScans;
    quint64 _scanSerial = 0;
    void _continueAddNewProduct(ProductDetail d, bool isAddSpec, double qty, std::function<void(const QString &)> onFailure,
                                std::function<void(const ProductDetail &)> onSuccess);
    static bool refusesBatch(const ProductDetail &d);

    ListTickets _productTickets;
    bool _productsInFlight = false;
    // A load of this list put the loading box up; the answer the list takes takes it down.
    bool _loadingShown = false;
};
