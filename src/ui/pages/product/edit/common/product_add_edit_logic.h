#pragma once
// The one controller behind every goods editor screen (desktop add page and edit sheet, phone add
// and edit pages, phone barcode, stock and attribute pages). It holds the goods being edited
// and the editor's view state; the work is split among eight helpers, each owning one concern,
// to which the controller forwards.
#include "api_center/model/corporation/corporation.h"
#include "api_center/model/product/adjust_stock.h"
#include "api_center/model/product/product_detail.h"
#include "router/router_arguments.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/pages/product/category/i_category.h"
#include "ui/pages/product/edit/common/product_edit_params.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class IntelligentSearchProductLogic;
class ProductDetailHelper;
class ProductPriceHelper;
class ProductUnitHelper;
class ProductSkuHelper;
class ProductStockHelper;
class ProductCategoryHelper;
class ProductBarcodeHelper;
class ProductSaveHelper;

class ProductAddEditLogic : public BaseController {
    Q_OBJECT
public:
    static inline const QString kAddTag = QStringLiteral("ProductAddLogic");
    static inline const QString kEditTag = QStringLiteral("ProductEditLogic");

    ProductAddEditLogic();
    ~ProductAddEditLogic() override;

    // The goods-detail controller registered without a tag (a later part of the program defines
    // it); a modification reloads it. Null when none is registered.
    QPointer<QObject> detailViewLogic;
    Rx<ProductDetail> product;
    IntelligentSearchProductLogic *intelligentLogic = nullptr;
    FromWhere fromWhere = FromWhere::productListView;
    Operation operation = Operation::add;
    Rx<QList<SpecItem>> specList;
    Rx<QList<SpecListItem>> allSpecList;
    Rx<QList<House>> houseList;
    Rx<QString> barcode;
    Rx<QList<StockListItem>> tempStockList;
    Rx<QList<SpecUnitSkuItem>> tempSpecUnitSkuList;
    Rx<bool> isCloudProductFound{false};
    Rx<QStringList> pictureList;
    // The price rows the screens edit; the goods' prc_list always holds the same rows.
    Rx<QList<PrcItem>> currentPrcList;
    ICategoryPtr currentCategory = ICategory::create();
    Rx<FilterChecker> categoryChecker;
    Rx<FilterChecker> unitChecker;
    // Where a successful modification pops: the edit sheet's nested navigator, or the main one
    // on the phone.
    NestNavID savedPopNavigator = NestNavID::goldenDivide;

    ProductDetailHelper *detailHelper() const { return _detail.get(); }
    ProductPriceHelper *priceHelper() const { return _price.get(); }
    ProductUnitHelper *unitHelper() const { return _unit.get(); }
    ProductSkuHelper *skuHelper() const { return _sku.get(); }
    ProductStockHelper *stockHelper() const { return _stock.get(); }
    ProductCategoryHelper *categoryHelper() const { return _category.get(); }
    ProductBarcodeHelper *barcodeHelper() const { return _barcode.get(); }
    ProductSaveHelper *saveHelper() const { return _save.get(); }

    void initConstant() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

    void receiveOperation(Operation op);
    void toUpdate();
    void toUpdatePrice();
    void toUpdateSpec();
    // Rebuilds only the views registered under the key.
    void update(const QString &key);

    bool isMultipleUnit() const;
    bool isUseSpec() const;
    double initStockNum() const;
    QString getUnitNameString() const;
    double cellWidth() const;
    double spacingWidth() const;

    // The goods record to change in place; callers publish with product.refresh() when they must.
    ProductDetail &goods() { return product_edit::mutableValue(product); }
    const ProductDetail &goods() const { return product.value(); }
    // Makes the goods' prc_list the rows the screens edit.
    void syncPrcList();

    // Forwarded to the helpers.
    void queryProductFromCloud(const QString &code, std::function<void()> finish = {});
    void handleIntelligentProduct(const ProductSearch &hit);
    void receiveFromSearchNoProduct(const std::optional<ProductDetail> &sendProduct = std::nullopt);
    void receiveProductDetailFromNewProduct(const ProductDetail &record);
    void receiveProductDetail(const Json &map);
    void queryProductDetailRaw(int64_t id);
    void assemblePrcList(bool refresh = false);
    void toChangePrice(int row, product_edit::PriceLevel level, std::optional<double> value);
    void autoChangeEmptyPrice(int row, product_edit::PriceLevel level, double value);
    void assembleUnitList();
    void chooseUnit(const QList<Unit> &units);
    void findUnit(std::function<void(bool ok)> done, const QString &name, bool createNow = true);
    void chooseCategory(const ICategoryPtr &category);
    void toChangeBarcode(const QString &code);
    void createProductCode();
    void createProductCodeBatch();
    void createProductCodeBatchTemp();
    void toChangeTempSkuCode(const SpecUnitSkuItem &row, const QString &code);
    QString getStockBarcodeFromSku(const StockListItem &row) const;
    void toChangeStockSpecBarcode(const StockListItem &row, const QString &code);
    void _checkProductCode(const QString &code, std::function<void()> onFree);
    void getSpecList();
    bool canAddSpec(const SpecListItem &spec) const;
    void addSpecDetail(int64_t specId, const QString &name, std::function<void()> callback = {});
    void chooseSpec(const QList<SpecDetail> &values, int64_t specId);
    void assembleSpecUnitSkuList();
    void assembleSpecUnitSkuListFromExist();
    void toUpdateSpecUnitSkuList();
    void assembleStockList();
    void toUpdateStockList();
    void toChangeInitStock(const StockListItem &row, double qty);
    void toChangeTempInitStock(const StockListItem &row, double qty);
    void toBatchChangeStockNum(double qty);
    void toBatchChangeTempStockNum(double qty);
    void toAdd(std::function<void(int64_t id)> finish = {});
    void toSave();

    // Scan-gun input of the editor screen: a code not used by other goods is looked up in the
    // cloud goods library.
    void scanCodeCallBack(const QString &code);
    void initApi();

signals:
    // Views registered under a rebuild key ("product_price", "product_stock_builder_id").
    void rebuildKey(const QString &key);

private:
    void loadHouses();

    std::unique_ptr<ProductDetailHelper> _detail;
    std::unique_ptr<ProductPriceHelper> _price;
    std::unique_ptr<ProductUnitHelper> _unit;
    std::unique_ptr<ProductSkuHelper> _sku;
    std::unique_ptr<ProductStockHelper> _stock;
    std::unique_ptr<ProductCategoryHelper> _category;
    std::unique_ptr<ProductBarcodeHelper> _barcode;
    std::unique_ptr<ProductSaveHelper> _save;
};
