#pragma once
// The one controller behind every goods editor screen (desktop add page and edit sheet, phone add
// and edit pages, phone barcode, stock and attribute pages). It holds the goods being edited
// and the editor's view state; the work is split among eight helpers, each owning one concern,
// to which the controller forwards. A helper sees the controller only as the ProductEditState
// it works on.
#include "ui/pages/product/edit/common/product_edit_state.h"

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

class ProductAddEditLogic : public ProductEditState {
    Q_OBJECT
public:
    static inline const QString kAddTag = QStringLiteral("ProductAddLogic");
    static inline const QString kEditTag = QStringLiteral("ProductEditLogic");

    explicit ProductAddEditLogic(ProductEditPorts ports);
    ~ProductAddEditLogic() override;

    IntelligentSearchProductLogic *intelligentLogic = nullptr;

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
    // The log and the guide's reset come before the base close.
    void onClose() override;

    void receiveOperation(Operation op);

    bool isMultipleUnit() const;
    double initStockNum() const;
    QString getUnitNameString() const;
    double cellWidth() const;
    double spacingWidth() const;

    // Forwarded to the helpers.
    void queryProductFromCloud(const QString &code, std::function<void()> finish = {});
    void handleIntelligentProduct(const ProductSearch &hit);
    void receiveFromSearchNoProduct(const std::optional<ProductDetail> &sendProduct = std::nullopt);
    void receiveProductDetailFromNewProduct(const ProductDetail &record);
    void receiveProductDetail(const Json &map);
    void queryProductDetailRaw(int64_t id);
    void assemblePrcList(bool refresh = false) override;
    void toChangePrice(int row, product_edit::PriceLevel level, std::optional<double> value);
    void autoChangeEmptyPrice(int row, product_edit::PriceLevel level, double value);
    void assembleUnitList() override;
    void chooseUnit(const QList<Unit> &units) override;
    void findUnit(std::function<void(bool ok)> done, const QString &name, bool createNow = true) override;
    void findCategory(bool createNow, std::function<void(bool ok)> done, const QString &name) override;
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
    void assembleSpecUnitSkuList() override;
    void assembleSpecUnitSkuListFromExist() override;
    void toUpdateSpecUnitSkuList();
    void assembleStockList() override;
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
