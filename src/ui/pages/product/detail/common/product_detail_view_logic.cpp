/*
 * Holds the goods record that the detail screens show and carries out what they ask for: loading,
 * ticking SKUs, label printing, deletion and stock adjustment. Both reload paths end in
 * receiveProductDetail, which replaces the record, rebuilds the barcode map and emits changed. SKU
 * rows, stock rows and ticks are matched through one text key made of three attribute value ids
 * and a unit index. Replies may come after the controller is gone, so the callbacks that use it
 * hold a QPointer and test it first.
 */
#include "ui/pages/product/detail/common/product_detail_view_logic.h"

#include "api_center/api/product_api.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/base_helper.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/product/tab/common/product_list_logic.h"
#include "ui/pages/shared/func_setting_center.h"

#include <cmath>

ProductDetailViewLogic::ProductDetailViewLogic(QObject *parent) : BaseController(parent), productDetail(emptyDetail())
{
    _listLogic = ProductListLogic::obtain();
}

ProductDetailViewLogic::~ProductDetailViewLogic() = default;

ProductDetailViewLogic *ProductDetailViewLogic::obtain()
{
    if (ProductDetailViewLogic *found = DI::find<ProductDetailViewLogic>())
        return found;
    return DI::put<ProductDetailViewLogic>();
}

ProductDetail ProductDetailViewLogic::emptyDetail()
{
    ProductDetail d;
    d.base.product_type_name = QStringLiteral("未分类");
    d.base.status = 1;
    d.base.product_type = 1;
    return d;
}

ProductListLogic *ProductDetailViewLogic::productListLogic() const { return _listLogic.data(); }

void ProductDetailViewLogic::viewWillAppear() { MineLogUtil::log(QStringLiteral("ProductDetailViewLogic viewWillAppear")); }

void ProductDetailViewLogic::queryProductDetailRaw() { queryProductDetailRaw(productDetail.base.id); }

void ProductDetailViewLogic::queryProductDetailRaw(int64_t id, std::function<void()> callBack)
{
    IToast::showLoading({.message = QStringLiteral("加载中...")});
    QPointer<ProductDetailViewLogic> self(this);
    ProductApi::queryProductDetailRaw(
        this, id,
        [self, callBack](BackCode, const QString &, const Json &result) {
            // Dismissed before the check on self: the notice is not part of this object, and
            // nothing here would take it down if the controller were already gone.
            FrameworkHooks::callDismissLoading();
            if (!self)
                return;
            // The record is replaced before callBack runs, so callBack may read the new
            // productDetail. A failed request shows its message and does not run callBack.
            self->receiveProductDetail(ProductDetail::fromJson(result));
            if (callBack)
                callBack();
        },
        [](BackCode, const QString &msg) {
            FrameworkHooks::callDismissLoading();
            FrameworkHooks::callShowToast(msg);
        });
}

// The member prices are cleaned before the record is stored, and the signal goes out last, because
// listeners read both productDetail and the barcode map while they handle it.
void ProductDetailViewLogic::receiveProductDetail(ProductDetail detail)
{
    // A zero member price counts as none.
    for (PrcItem &p : detail.prc_list)
        if (p.custom_prc2 && std::fabs(*p.custom_prc2) <= INumber::kTolerance)
            p.custom_prc2.reset();
    productDetail = std::move(detail);
    // Emptied first, so that a barcode of the previous record cannot answer for a key the new one
    // lacks. Should two SKU rows share a key, the later code replaces the earlier one.
    _skuCodes.clear();
    for (const SpecUnitSkuItem &sku : productDetail.spec_unit_sku_list)
        _skuCodes.insert(keyOf(sku), sku.code);
    emit changed();
}

// Values 11 and 21 without a third, at unit 0, give "keys_11_21_0_0". Ticks, barcodes and table
// rows are compared by this text, so each place that builds a key has to fill unused ids with 0 in
// the same way.
QString ProductDetailViewLogic::skuKey(int64_t first, int64_t second, int64_t third, int64_t unitIndex)
{
    return QStringLiteral("keys_%1_%2_%3_%4").arg(first).arg(second).arg(third).arg(unitIndex);
}

// Goods without attributes give one key for each SKU row. Goods with attributes give one key for
// each combination of values, at unit 0, whether or not a SKU row exists for it. isAllSelected
// compares the number of ticks with the length of this list.
QStringList ProductDetailViewLogic::allSpecKeys() const
{
    QStringList keys;
    if (productDetail.base.spec_num < 1) {
        for (const SpecUnitSkuItem &sku : productDetail.spec_unit_sku_list)
            keys << keyOf(sku);
        return keys;
    }
    // Starts with one empty combination, as an empty list would leave nothing to extend. Two
    // colours and three sizes grow it from 1 to 2 to 6. An attribute without values is skipped,
    // since multiplying by none would remove every combination.
    QList<QList<int64_t>> combos{{}};
    for (const SpecItem &spec : productDetail.spec_list) {
        if (spec.spec_details.isEmpty())
            continue;
        QList<QList<int64_t>> next;
        for (const QList<int64_t> &c : combos)
            for (const SpecDetail &v : spec.spec_details)
                next << (QList<int64_t>(c) << v.id);
        combos = next;
    }
    // value() answers 0 beyond the end, which fills the places of attributes the goods do not
    // have.
    for (const QList<int64_t> &c : combos)
        keys << skuKey(c.value(0), c.value(1), c.value(2), 0);
    return keys;
}

// The result follows the order of the SKU rows, not the order of ticking, and a ticked key without
// a SKU row adds nothing.
QList<SpecUnitSkuItem> ProductDetailViewLogic::getSelectedSkuList(const ProductDetail &detail) const
{
    QList<SpecUnitSkuItem> out;
    for (const SpecUnitSkuItem &sku : detail.spec_unit_sku_list)
        if (selectedSpecKeys.contains(keyOf(sku)))
            out << sku;
    return out;
}

void ProductDetailViewLogic::updateSelectedState(const QString &key)
{
    // removeOne tells whether the key was there, so a single call both tests for the tick and
    // takes it away.
    if (!selectedSpecKeys.removeOne(key))
        selectedSpecKeys << key;
    emit changed();
}

void ProductDetailViewLogic::updateAllSelectedState(bool selected)
{
    selectedSpecKeys = selected ? allSpecKeys() : QStringList();
    emit changed();
}

// Joins the SKU row with this key, its price row and the attribute names into one label row. The
// first match counts in both searches; without a match the default item stays in place and a row
// is still returned.
ProductTransItem ProductDetailViewLogic::printRowFor(const QString &key, const ProductDetail &copy) const
{
    SpecUnitSkuItem sku;
    for (const SpecUnitSkuItem &s : copy.spec_unit_sku_list)
        if (keyOf(s) == key) {
            sku = s;
            break;
        }
    PrcItem prc;
    for (const PrcItem &p : copy.prc_list)
        if (p.spec_detail1st_id == sku.spec_detail1st_id && p.spec_detail2nd_id == sku.spec_detail2nd_id &&
            p.spec_detail3rd_id == sku.spec_detail3rd_id && p.unit_index == sku.unit_index) {
            prc = p;
            break;
        }
    // An attribute index past the list or an id that is not among its values gives an empty name.
    auto valueName = [&](int specIndex, int64_t id) {
        if (specIndex >= copy.spec_list.size())
            return QString();
        for (const SpecDetail &v : copy.spec_list[specIndex].spec_details)
            if (v.id == id)
                return v.name;
        return QString();
    };
    QString spec1, spec2, value1, value2, value3;
    // A first id of 0 is taken as goods without attributes, and all the names stay empty.
    if (sku.spec_detail1st_id != 0) {
        if (!copy.spec_list.isEmpty()) {
            spec1 = copy.spec_list[0].name;
            value1 = valueName(0, sku.spec_detail1st_id);
        }
        if (copy.spec_list.size() >= 2) {
            spec2 = copy.spec_list[1].name;
            value2 = valueName(1, sku.spec_detail2nd_id);
        }
        if (copy.spec_list.size() >= 3)
            value3 = valueName(2, sku.spec_detail3rd_id);
    }
    SpecUnitSkuItem label;
    label.code = sku.code;
    label.spec_detail1st_id = sku.spec_detail1st_id;
    label.spec_detail1st_name = value1;
    label.spec_detail2nd_id = sku.spec_detail2nd_id;
    label.spec_detail2nd_name = value2;
    label.spec_detail3rd_id = sku.spec_detail3rd_id;
    label.spec_detail3rd_name = value3;
    label.spec1st_name = spec1;
    label.spec2nd_name = spec2;

    ProductTransItem row;
    row.id = copy.base.id;
    row.name = copy.base.name;
    // unit_index is used as a position in unit_list here, hence the range check; outside it the
    // row keeps its default unit name.
    if (sku.unit_index >= 0 && sku.unit_index < copy.unit_list.size())
        row.unit_name = copy.unit_list[int(sku.unit_index)].name;
    row.status = copy.base.status;
    // The row type carries a price range. One SKU has one price, so both ends get the same value,
    // and an absent member price becomes 0.
    row.min_custom_prc1 = prc.custom_prc1;
    row.max_custom_prc1 = prc.custom_prc1;
    row.min_custom_prc2 = prc.custom_prc2.value_or(0.0);
    row.max_custom_prc2 = prc.custom_prc2.value_or(0.0);
    row.product_type = 1;
    row.printNum = 1;
    row.spec_unit_sku_list = {label};
    return row;
}

QList<ProductTransItem> ProductDetailViewLogic::selectedPrintRows() const
{
    // The trip through JSON gives a separate record, so cutting its SKU list down leaves the one
    // on screen whole.
    ProductDetail copy = ProductDetail::fromJson(productDetail.toJson());
    copy.spec_unit_sku_list = getSelectedSkuList(copy);
    QList<ProductTransItem> rows;
    // One row for each ticked key, in the order of ticking.
    for (const QString &key : selectedSpecKeys)
        rows << printRowFor(key, copy);
    return rows;
}

void ProductDetailViewLogic::handlePrintLabel(std::function<void()> completion)
{
    // An empty selection is refused only when there is a choice to make. Goods with a single key
    // go on without a tick, and the list of rows is then empty.
    if (selectedSpecKeys.isEmpty() && allSpecKeys().size() > 1) {
        FrameworkHooks::callShowToast(QStringLiteral("请先选择商品"));
        return;
    }
    for (const QString &key : selectedSpecKeys) {
        // All ticked keys are checked before anything is printed: the first one without a SKU row
        // or with an empty barcode stops the whole job.
        const SpecUnitSkuItem *found = nullptr;
        for (const SpecUnitSkuItem &s : productDetail.spec_unit_sku_list)
            if (keyOf(s) == key) {
                found = &s;
                break;
            }
        if (!found || found->code.isEmpty()) {
            FrameworkHooks::callShowToast(QStringLiteral("请先添加条码"));
            return;
        }
    }
    ProductDetail copy = ProductDetail::fromJson(productDetail.toJson());
    copy.spec_unit_sku_list = getSelectedSkuList(copy);
    const QList<ProductTransItem> rows = selectedPrintRows();
    // Goods without attributes are passed as the whole record, the others as the copy that holds
    // the ticked SKUs only.
    const ProductDetail &record = productDetail.spec_list.isEmpty() ? productDetail : copy;
    ProductListLogic *list = productListLogic();
    if (!list)
        return;
    QPointer<ProductDetailViewLogic> self(this);
    list->printLabel(
        [self, completion] {
            if (!self)
                return;
            // The record is reloaded before the preview opens, so the preview shows what the cloud
            // holds now. If the reload fails, neither the preview nor completion runs.
            self->queryProductDetailRaw(self->productDetail.base.id, [self, completion] {
                if (!self)
                    return;
                self->printPreProductDetail();
                if (completion)
                    completion();
            });
        },
        record, rows);
}

// A request that succeeds can still report that the goods were not deleted, so the outcome is read
// from failed_count in the reply. resultCallback hears true or false for a reply and nothing when
// the request itself fails.
void ProductDetailViewLogic::toDelete(std::function<void(bool)> resultCallback, int64_t id)
{
    QPointer<ProductDetailViewLogic> self(this);
    ProductApi::deleteProduct(
        // A refused request leaves the detail as it was, without a word.
        this, {id}, nullptr,
        [self, resultCallback](BackCode, const QString &, const Json &result) {
            const DeleteProductData reply = DeleteProductData::fromJson(result);
            if (reply.failed_count <= 0) {
                FrameworkHooks::callShowToast(QStringLiteral("删除成功"));
                ChooseProductHelper::refreshAllLogicsProduct();
                if (resultCallback)
                    resultCallback(true);
                return;
            }
            if (!reply.failed_products.isEmpty())
                FrameworkHooks::callShowToast(QStringLiteral("删除失败 ") + reply.failed_products.first().name + QLatin1Char(' ') +
                                              reply.failed_products.first().reason);
            if (resultCallback)
                resultCallback(false);
        });
}

void ProductDetailViewLogic::toModifyStock(const StockListItem &row, double newQty, std::function<void()> successCallback)
{
    const int d = FuncSettingCenter::qtyDigit();
    // Both quantities are cut to the quantity decimals before they are subtracted, so the
    // difference fits the figures on screen. With two decimals, a stock of 12.256 and an entry of
    // 15.5 are sent as 12.25 and 15.5, with a difference of 3.25.
    const double actual = INumber::toDoubleFromDoubleNumber(d, newQty, RoundingMode::roundDown);
    const double current = INumber::toDoubleFromDoubleNumber(d, row.cur_stock, RoundingMode::roundDown);
    const double diff = INumber::toDoubleFromDoubleNumber(d, actual - current, RoundingMode::roundDown);
    AdjustStock adjust;
    adjust.base.actual_qty = actual;
    adjust.base.current_qty = current;
    adjust.base.diff_qty = diff;
    adjust.base.house_id = row.house_id;
    AdjustStockItem item;
    item.actual_qty = actual;
    item.current_qty = current;
    item.diff_qty = diff;
    item.product_id = productDetail.base.id;
    item.product_sku_id = row.product_sku_id;
    // Stock is adjusted in the unit of index 0, the one that mainUnitName names.
    item.unit_index = 0;
    adjust.items = {item};
    QPointer<ProductDetailViewLogic> self(this);
    // The failure handler comes first here, the reverse of queryProductDetailRaw.
    ProductApi::createStockAdjust(
        this, adjust, [](BackCode, const QString &msg) { FrameworkHooks::callShowToast(msg); },
        [self, successCallback](BackCode, const QString &, const Json &) {
            if (!self)
                return;
            // The toast and successCallback below do not wait for this reload. They report that
            // the adjustment was accepted, and productDetail may still hold the old stock when
            // successCallback runs.
            ProductApi::queryProductDetailRaw(
                self.data(), self->productDetail.base.id,
                [self](BackCode, const QString &, const Json &result) {
                    if (!self)
                        return;
                    self->receiveProductDetail(ProductDetail::fromJson(result));
                    BaseHelper::setNeedRefreshMark<ChooseProductLogic>(QStringLiteral("sale"));
                    if (ProductListLogic *list = DI::find<ProductListLogic>())
                        list->onRefresh();
                    emit self->changed();
                },
                [](BackCode, const QString &msg) { FrameworkHooks::callShowToast(msg); });
            FrameworkHooks::callShowToast(QStringLiteral("库存修改成功!"));
            if (successCallback)
                successCallback();
        });
}

// A stock row finds the code of its SKU because keyOf reads the same four fields from either type.
// An unknown key gives an empty string.
QString ProductDetailViewLogic::getBarcodeFromSku(const StockListItem &row) const { return _skuCodes.value(keyOf(row)); }

QString ProductDetailViewLogic::mainUnitName() const
{
    for (const Unit &u : productDetail.unit_list)
        if (u.unit_index == 0)
            return u.name;
    return QString();
}

void ProductDetailViewLogic::printPreProductDetail()
{
    // Goods with attributes get no preview after printing.
    if (productDetail.spec_list.isEmpty())
        ProductListLogic::Screens::previewOpener()({}, productDetail);
}
