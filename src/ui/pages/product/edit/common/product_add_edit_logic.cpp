/*
 * Ties the goods editor together by holding its state and handing the work to helpers. Order
 * matters: the constructor sets up the ports, a placeholder product and the shared controllers,
 * initConstant then creates the helpers, and only after that may forwarded calls or initApi run,
 * since they dereference the helpers unchecked. When the view appears, initApi builds the local
 * rows of a new product and starts the loads; the reply with the houses then triggers the stock
 * rows. A scanned code goes through the barcode check before the cloud lookup starts.
 */
#include "ui/pages/product/edit/common/product_add_edit_logic.h"

#include "api_center/api/shop_house_api.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/di.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/product/detail/common/product_detail_view_logic.h"
#include "ui/pages/product/edit/common/intelligent_search_product_logic.h"
#include "ui/pages/product/edit/common/product_barcode_helper.h"
#include "ui/pages/product/edit/common/product_category_helper.h"
#include "ui/pages/product/edit/common/product_detail_helper.h"
#include "ui/pages/product/edit/common/product_price_helper.h"
#include "ui/pages/product/edit/common/product_save_helper.h"
#include "ui/pages/product/edit/common/product_sku_helper.h"
#include "ui/pages/product/edit/common/product_stock_helper.h"
#include "ui/pages/product/edit/common/product_unit_helper.h"
#include "ui/pages/shared/unit_helper.h"

#include <QPointer>
#include <QUrl>

QString product_edit::priceLevelText(PriceLevel level)
{
    switch (level) {
    case PriceLevel::retail:
        return QStringLiteral("PriceLevel.retail");
    case PriceLevel::purchase:
        return QStringLiteral("PriceLevel.purchase");
    case PriceLevel::member:
        return QStringLiteral("PriceLevel.member");
    }
    // Reached only by a value outside the three enumerators above, which gives an empty string.
    return {};
}

ProductAddEditLogic::ProductAddEditLogic(ProductEditPorts ports)
{
    _ports = std::move(ports);
    // A placeholder product is set at once, so readers of goods() find a category name before
    // anything is loaded or chosen.
    ProductDetail empty;
    empty.base.product_type_name = QStringLiteral("未分类");
    product.set(empty);
    // An edit sheet opened from the goods detail shares the detail view's controller.
    detailViewLogic = DI::put<ProductDetailViewLogic>();
    intelligentLogic = DI::put<IntelligentSearchProductLogic>();
}

// Defaulted here and not in the header, because the unique_ptr members need the complete helper
// types to delete them and the header only forward-declares those.
ProductAddEditLogic::~ProductAddEditLogic() = default;

// Each helper gets this controller as the state it works on. A second call would destroy the
// existing helpers and replace them, so pointers taken from the accessors would dangle.
void ProductAddEditLogic::initConstant()
{
    _detail = std::make_unique<ProductDetailHelper>(this);
    _price = std::make_unique<ProductPriceHelper>(this);
    _unit = std::make_unique<ProductUnitHelper>(this);
    _sku = std::make_unique<ProductSkuHelper>(this);
    _stock = std::make_unique<ProductStockHelper>(this);
    _category = std::make_unique<ProductCategoryHelper>(this);
    _barcode = std::make_unique<ProductBarcodeHelper>(this);
    _save = std::make_unique<ProductSaveHelper>(this);
}

// Runs on each appearance and not just the first, so whatever initApi does must tolerate being
// repeated.
void ProductAddEditLogic::viewWillAppear() { initApi(); }

void ProductAddEditLogic::onClose()
{
    // A controller that is already closed leaves here, so the guide type is not reset a second
    // time.
    if (isClosed())
        return;
    MineLogUtil::log(QStringLiteral("调用了销毁"));
    IGuideHelper().resetGuideType();
    BaseController::onClose();
}

// The operation picks the branch in initApi, the spacing, and whether the houses reply builds
// stock rows, so it has to be set before the view appears.
void ProductAddEditLogic::receiveOperation(Operation op)
{
    operation = op;
    toUpdate();
}

bool ProductAddEditLogic::isMultipleUnit() const { return goods().unit_list.size() > 1; }

// Adds up the initial stock over all stock rows: 3, 4.5 and 0 give 7.5, and an empty list gives 0.
double ProductAddEditLogic::initStockNum() const
{
    double sum = 0;
    for (const StockListItem &s : goods().stock_list)
        sum += s.init_stock;
    return sum;
}

QString ProductAddEditLogic::getUnitNameString() const { return UnitHelper::getMultipleUnitNameString(goods().unit_list); }

double ProductAddEditLogic::cellWidth() const
{
    // The || binds tighter than the ?:, so either cashier origin gives 500 and any other origin
    // gives 566.
    return fromWhere == FromWhere::cashierView || fromWhere == FromWhere::cashierFromSearchAdd ? 500 : 566;
}

double ProductAddEditLogic::spacingWidth() const { return operation == Operation::add ? 112 : 32; }

void ProductAddEditLogic::queryProductFromCloud(const QString &code, std::function<void()> finish)
{
    _detail->queryProductFromCloud(code, std::move(finish));
}
void ProductAddEditLogic::handleIntelligentProduct(const ProductSearch &hit) { _detail->transferIntelligentProductDetail(hit); }
void ProductAddEditLogic::receiveFromSearchNoProduct(const std::optional<ProductDetail> &sendProduct)
{
    _detail->receiveFromSearchNoProduct(sendProduct);
}
void ProductAddEditLogic::receiveProductDetailFromNewProduct(const ProductDetail &record)
{
    _detail->receiveProductDetailFromNewProduct(record);
}
void ProductAddEditLogic::receiveProductDetail(const Json &map) { _detail->receiveProductDetail(map); }
void ProductAddEditLogic::queryProductDetailRaw(int64_t id) { _detail->queryProductDetailRaw(id); }
void ProductAddEditLogic::assemblePrcList(bool refresh) { _price->assemblePrcList(refresh); }
void ProductAddEditLogic::toChangePrice(int row, product_edit::PriceLevel level, std::optional<double> value)
{
    _price->toChangePrice(row, level, value);
}
void ProductAddEditLogic::autoChangeEmptyPrice(int row, product_edit::PriceLevel level, double value)
{
    _price->autoChangeEmptyPrice(row, level, value);
}
void ProductAddEditLogic::assembleUnitList() { _unit->assembleUnitList(); }
void ProductAddEditLogic::chooseUnit(const QList<Unit> &units) { _unit->chooseUnit(units); }
void ProductAddEditLogic::findUnit(std::function<void(bool ok)> done, const QString &name, bool createNow)
{
    // Callers don't supply the unit checker; it is taken from the controller's own state and added
    // here.
    _unit->findUnit(std::move(done), name, unitChecker, createNow);
}
void ProductAddEditLogic::chooseCategory(const ICategoryPtr &category) { _category->chooseCategory(category); }
void ProductAddEditLogic::findCategory(bool createNow, std::function<void(bool ok)> done, const QString &name)
{
    _category->findCategory(createNow, std::move(done), name);
}
void ProductAddEditLogic::toChangeBarcode(const QString &code) { _barcode->toChangeBarcode(code); }
void ProductAddEditLogic::createProductCode() { _barcode->createProductCode(); }
void ProductAddEditLogic::createProductCodeBatch() { _barcode->createProductCodeBatch(); }
void ProductAddEditLogic::createProductCodeBatchTemp() { _barcode->createProductCodeBatchTemp(); }
void ProductAddEditLogic::toChangeTempSkuCode(const SpecUnitSkuItem &row, const QString &code) { _barcode->toChangeTempSkuCode(row, code); }
QString ProductAddEditLogic::getStockBarcodeFromSku(const StockListItem &row) const { return _barcode->getStockBarcodeFromSku(row); }
void ProductAddEditLogic::toChangeStockSpecBarcode(const StockListItem &row, const QString &code)
{
    _barcode->toChangeStockSpecBarcode(row, code);
}
// onFree runs only when the reply does not report the code as existing. An empty code sends no
// request and never runs it.
void ProductAddEditLogic::_checkProductCode(const QString &code, std::function<void()> onFree)
{
    _barcode->checkProductCode(code, std::move(onFree));
}
void ProductAddEditLogic::getSpecList() { _sku->getSpecList(); }
bool ProductAddEditLogic::canAddSpec(const SpecListItem &spec) const { return _sku->canAddSpec(spec); }
void ProductAddEditLogic::addSpecDetail(int64_t specId, const QString &name, std::function<void()> callback)
{
    _sku->addSpecDetail(specId, name, std::move(callback));
}
void ProductAddEditLogic::chooseSpec(const QList<SpecDetail> &values, int64_t specId) { _sku->chooseSpec(values, specId); }
void ProductAddEditLogic::assembleSpecUnitSkuList() { _sku->assembleSpecUnitSkuList(); }
void ProductAddEditLogic::assembleSpecUnitSkuListFromExist() { _sku->assembleSpecUnitSkuListFromExist(); }
void ProductAddEditLogic::toUpdateSpecUnitSkuList() { _sku->toUpdateSpecUnitSkuList(); }
void ProductAddEditLogic::assembleStockList() { _stock->assembleStockList(); }
void ProductAddEditLogic::toUpdateStockList() { _stock->toUpdateStockList(); }
void ProductAddEditLogic::toChangeInitStock(const StockListItem &row, double qty) { _stock->toChangeInitStock(row, qty); }
void ProductAddEditLogic::toChangeTempInitStock(const StockListItem &row, double qty) { _stock->toChangeTempInitStock(row, qty); }
void ProductAddEditLogic::toBatchChangeStockNum(double qty) { _stock->toBatchChangeStockNum(qty); }
void ProductAddEditLogic::toBatchChangeTempStockNum(double qty) { _stock->toBatchChangeTempStockNum(qty); }
void ProductAddEditLogic::toAdd(std::function<void(int64_t id)> finish) { _save->toAdd(std::move(finish)); }
void ProductAddEditLogic::toSave() { _save->toSave(); }

void ProductAddEditLogic::scanCodeCallBack(const QString &code)
{
    MineLogUtil::log(QStringLiteral("scanCodeCallBack-----") + code);
    IKeyboard::hide();
    // The check answers later, when this controller may already be destroyed; the QPointer is null
    // by then and the lookup is skipped.
    QPointer<ProductAddEditLogic> self(this);
    // The lookup waits for the check, so a code already in use ends with the helper's toast and
    // the cloud is not asked.
    _checkProductCode(code, [self, code] {
        if (self)
            self->queryProductFromCloud(code);
    });
}

void ProductAddEditLogic::initApi()
{
    // Only a product being added gets its unit, sku and price rows built here and its categories
    // requested; the loads after this block run for every operation.
    if (operation == Operation::add) {
        assembleUnitList();
        assembleSpecUnitSkuList();
        // Since this method runs again whenever the view reappears, a price table that already has
        // rows is left alone.
        if (goods().prc_list.isEmpty())
            assemblePrcList(true);
        _category->getCategoryList();
    }
    getSpecList();
    _unit->getUnitList(operation);
    loadHouses();
    MineLogUtil::log(QStringLiteral("调用初始化接口-------"));
}

void ProductAddEditLogic::loadHouses()
{
    // Asks for the first page with a page size of one, although the handler below copes with a
    // list of any length.
    CorporationListRequest request;
    request.page_num = 1;
    request.page_size = 1;
    ShopHouseApi::queryCorporationList(this, request, [this](BackCode, const QString &, const Json &result) {
        MineLogUtil::log(QStringLiteral("获取企业列表：") + QString::fromStdString(result.dump()));
        // The key is tested first because operator[] on a const Json requires it to exist; a reply
        // without it is treated as an empty list.
        const Json list = result.is_object() && result.contains("list") ? result["list"] : Json::array();
        // With nothing usable in the reply, houseList keeps its earlier value and no stock rows
        // are built.
        if (!list.is_array() || list.empty())
            return;
        QList<House> houses;
        for (const Json &h : list)
            houses.append(House::fromJson(h));
        houseList.set(houses);
        // The stock rows of a new product are assembled only after houseList is filled. For other
        // operations just houseList changes.
        if (operation == Operation::add)
            assembleStockList();
    });
}
