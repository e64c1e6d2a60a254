// Goods that arrive in numbers: recognised goods (created by name when new) and the marketing
// chooser's select-all.
#include "api_center/api/product_api.h"
#include "common/utils/check.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/system_permission.h"
#include "common/utils/i_number.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/auth_checks.h"

#include <QPointer>

BatchIProductItem BatchIProductItem::fromJson(const Json &map)
{
    // Anything that is not an object yields a default item, not an error.
    BatchIProductItem b;
    if (!map.is_object())
        return b;
    // A missing key becomes a null Json, so the Check functions decide the default and no absent
    // key is read.
    const auto field = [&map](const char *key) { return map.contains(key) ? map[key] : Json(); };
    b.name = Check::checkStringValue(field("name"));
    b.unitName = Check::checkStringValue(field("unitName"));
    b.qty = Check::checkDoubleValue(field("qty"));
    b.isAddSpec = Check::checkBoolValue(field("isAddSpec"));
    b.isNew = Check::checkBoolValue(field("isNew"));
    // Stays unset unless an object is given; ChooseBatchRun::next skips goods that are neither new
    // nor carry a detail.
    if (field("productDetail").is_object())
        b.productDetail = ProductDetail::fromJson(map["productDetail"]);
    b.prc = Check::checkDoubleValue(field("prc"));
    return b;
}

Json BatchIProductItem::toJson() const
{
    // A missing detail is written as null, which fromJson reads back as missing.
    return Json{{"name", name.toStdString()},
                {"unitName", unitName.toStdString()},
                {"qty", qty},
                {"isAddSpec", isAddSpec},
                {"isNew", isNew},
                {"productDetail", productDetail ? productDetail->toJson() : Json()},
                {"prc", prc}};
}

namespace {

// One batch in progress. It is a child of the chooser, so answers that come after the chooser
// has gone find nothing to continue.
class ChooseBatchRun : public QObject {
public:
    ChooseBatchRun(ChooseProductLogic *logic, QList<BatchIProductItem> items)
        : QObject(logic), _logic(logic), _items(std::move(items))
    {
    }

    // Works through the items from _index on. Known goods are added inside the loop; a new one
    // leaves the method, and the answer to its creation calls next again, so the goods enter the
    // bill in the order of the batch. After the last item the chooser is refreshed once and the
    // run deletes itself.
    void next()
    {
        while (_index < _items.size()) {
            // The index moves on before the item is handled, so neither a skipped item nor a
            // resumed run can meet the same item twice.
            const BatchIProductItem item = _items.at(_index++);
            if (item.isNew) {
                // The chooser's own mayAddGoods rule, when set, takes the place of the general
                // permission. A refusal skips this item only; known goods further on are still
                // added.
                const bool mayAdd = _logic->mayAddGoods ? _logic->mayAddGoods() : AuthProduct::add();
                if (!mayAdd) {
                    IToast::showToast(QStringLiteral("没有新增商品权限"));
                    continue;
                }
                // The creation may answer after the run was deleted along with the chooser, so the
                // callbacks hold a guarded pointer and not this.
                QPointer<ChooseBatchRun> self(this);
                const auto resume = [self] {
                    if (self)
                        self->next();
                };
                // Success and failure both resume, so goods that cannot be created do not hold up
                // the rest of the batch.
                _logic->addNewProductByName([resume](const QString &) { resume(); },
                                            [resume](const ProductDetail &) { resume(); }, item.name, item.unitName,
                                            item.prc, item.qty);
                return; // the answer continues the batch
            }
            if (!item.productDetail)
                continue;
            ChooseAddOptions o;
            o.isAddSpec = true;
            o.qty = item.qty;
            o.prc = item.prc;
            // The line takes the SKU the user settled on and the unit it was read in: the first
            // SKU in the bill's own unit would turn 24 bottles into 24 cases at the bottle price.
            if (item.productSkuId && *item.productSkuId > 0)
                o.skuId = *item.productSkuId;
            o.unitIndex = item.unitIndex;
            _logic->parseProductDetails(*item.productDetail, o);
        }
        _logic->onRefresh();
        // next may have been called from a callback and is still running on this object, so the
        // deletion is left to the event loop.
        deleteLater();
    }

private:
    ChooseProductLogic *_logic;
    QList<BatchIProductItem> _items;
    qsizetype _index = 0;
};

} // namespace

void ChooseProductLogic::batchAddProduct(const QList<BatchIProductItem> &items)
{
    // An empty batch ends here, without the refresh that closes a run.
    if (items.isEmpty())
        return;
    (new ChooseBatchRun(this, items))->next();
}

void ChooseProductLogic::addNewProductByName(std::function<void(const QString &)> onFailure,
                                             std::function<void(const ProductDetail &)> onSuccess, const QString &name,
                                             const QString &unitName, double price, double qty)
{
    // The new product gets exactly one row of each kind, for price, unit, stock and SKU, so it
    // starts with a single unit and no specs.
    PrcItem row;
    row.pur_prc = 0.0;
    row.custom_prc2 = 0.0;
    // price is used only on a purchase bill, where it becomes the purchase price, rounded to the
    // configured price digits.
    if (isPurBill())
        row.pur_prc = INumber::toDoubleFromDoubleNumber(FuncSettingCenter::priceDigit(), price);
    ProductDetail d;
    d.base.name = name;
    d.prc_list = {row};
    Unit unit;
    unit.name = unitName;
    unit.ratio_direction = QStringLiteral("FORWARD");
    // A forward ratio of 1 makes the only unit convert one to one.
    unit.ratio_forward = 1.0;
    d.unit_list = {unit};
    d.stock_list = {StockListItem{}};
    d.spec_unit_sku_list = {SpecUnitSkuItem{}};
    d.base.product_type_id = _isSysCategory()->id;
    // A category id of 0 means the system category is not known yet; the product is not created
    // until it is.
    if (d.base.product_type_id != 0) {
        _continueAddNewProduct(d, true, qty, std::move(onFailure), std::move(onSuccess));
        return;
    }
    // Categories not loaded yet: the system category comes with them.
    QPointer<ChooseProductLogic> self(this);
    // The lambda is mutable because its own copy of d still receives the category id. It holds a
    // guarded pointer, since the chooser may close while the categories load.
    _loadCategories([self, d, qty, onFailure, onSuccess](bool ok, const QString &message) mutable {
        if (!self)
            return;
        // The failure also goes to onFailure, not just to the toast, because a waiting batch
        // continues only through its callbacks.
        if (!ok) {
            IToast::showToast(message);
            if (onFailure)
                onFailure(message);
            return;
        }
        d.base.product_type_id = self->_isSysCategory()->id;
        self->_continueAddNewProduct(d, false, qty, onFailure, onSuccess);
    });
}

void ChooseProductLogic::_continueAddNewProduct(ProductDetail d, bool isAddSpec, double qty,
                                                std::function<void(const QString &)> onFailure,
                                                std::function<void(const ProductDetail &)> onSuccess)
{
    // Three steps follow one another: the unit query completes the detail, createProduct stores
    // it, and getProductDetails reads it back under its new id. onSuccess is handed to the last
    // step, so the caller receives the stored product and not the draft built here.
    _queryUnitList(d, [this, isAddSpec, qty, onFailure, onSuccess](const ProductDetail &resolved) {
        ProductApi::createProduct(
            this, resolved,
            [onFailure](BackCode, const QString &msg) {
                if (onFailure)
                    onFailure(msg);
                IToast::showToast(msg);
            },
            [this, isAddSpec, qty, onFailure, onSuccess](BackCode, const QString &, const Json &result) {
                const int64_t id = Check::checkIntValue(result.is_object() && result.contains("id") ? result["id"] : Json());
                ChooseAddOptions o;
                o.isNew = true;
                o.isAddSpec = isAddSpec;
                o.qty = qty;
                // The goods exist now; a failed read must still let a waiting batch go on.
                getProductDetails(id, o, onSuccess, [onFailure] {
                    if (onFailure)
                        onFailure(QString());
                });
                isScanQuerying = false;
            });
    });
}

// ---- marketing select-all ----

namespace {

// Decides whether a cart line stands for a list row. For a row with SKUs 31 and 32, lines with SKU
// 31 or 0 match and a line with SKU 32 does not; a row without SKUs matches SKU 0 only.
bool chooseLineIsRow(const SaleItem &line, const ProductTransItem &row)
{
    if (line.product_id != row.id)
        return false;
    // A tapped tile stores SKU 0 for the product; select-all stores its first SKU. Both stand
    // for the same goods of the activity.
    const int64_t first = row.product_sku_ids.isEmpty() ? 0 : row.product_sku_ids.first();
    return line.product_sku_id == first || line.product_sku_id == 0;
}

} // namespace

bool ChooseProductLogic::isAllSelected() const
{
    const QList<ProductTransItem> rows = filterStopProducts();
    // An empty list does not count as fully selected; without this check the loop below would fall
    // through to true.
    if (rows.isEmpty())
        return false;
    const QList<SaleItem> &cart = selectedProducts();
    for (const ProductTransItem &r : rows) {
        bool found = false;
        // A product counts as selected through any line with its id, whatever the SKU.
        for (const SaleItem &l : cart)
            if (l.product_id == r.id) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}

void ChooseProductLogic::addProduct(const ProductTransItem &row)
{
    SaleItem s;
    s.id = s.product_id = row.id;
    // Has to follow the same rule as chooseLineIsRow, first SKU or 0; otherwise toggleAllProducts
    // would not recognise the line and would add the goods again.
    s.product_sku_id = row.product_sku_ids.isEmpty() ? 0 : row.product_sku_ids.first();
    s.product_name = row.name;
    s.picture1 = row.picture1;
    s.product_type = row.product_type;
    s.sku_number = row.sku_number;
    s.unit_name = row.unit_name;
    s.unit_index = 0;
    s.cur_stock = row.sum_stock;
    // prc starts equal to custom_prc1, as the list row is all that is known here; no product
    // detail is loaded.
    s.prc = s.custom_prc1 = row.max_custom_prc1;
    s.custom_prc2 = row.max_custom_prc2;
    selectedProducts.update([&](QList<SaleItem> &cart) { cart.push_back(s); });
}

void ChooseProductLogic::toggleAllProducts(bool select)
{
    // Only the rows now in the filtered list are touched; cart lines of other goods stay, whether
    // selecting or clearing.
    const QList<ProductTransItem> rows = filterStopProducts();
    if (select) {
        for (const ProductTransItem &r : rows) {
            bool present = false;
            // The cart is searched anew for each row, so a line added for an earlier row is also
            // seen and a repeated row adds nothing.
            for (const SaleItem &l : selectedProducts())
                if (chooseLineIsRow(l, r)) {
                    present = true;
                    break;
                }
            if (!present)
                addProduct(r);
        }
        // New lines are appended, so cutting the end drops the latest ones and keeps what was
        // chosen before: with a limit of 1000, 990 lines plus 30 new ones lose the last 20.
        if (selectedProducts().size() > kMaxActivityGoods) {
            IToast::showToast(QStringLiteral("最多选择1000个商品"));
            selectedProducts.update([](QList<SaleItem> &cart) { cart.resize(kMaxActivityGoods); });
        }
    } else {
        selectedProducts.update([&rows](QList<SaleItem> &cart) {
            // Uses the same match as adding, so a tapped line with SKU 0 goes too, while a line
            // with another SKU than the row's first stays.
            cart.removeIf([&rows](const SaleItem &l) {
                for (const ProductTransItem &r : rows)
                    if (chooseLineIsRow(l, r))
                        return true;
                return false;
            });
        });
    }
    // Sent once for the whole change; addProduct sends no signal of its own.
    emit cartChanged();
}

// ---- camera scan view ----

void ChooseProductLogic::toScan(bool show)
{
    IKeyboard::hide();
    QPointer<ChooseProductLogic> self(this);
    // The view changes only after permission is granted, for hiding as well as for showing; a
    // refusal leaves it as it was.
    SystemPermission::requestPermission([self, show](bool granted) {
        if (self && granted)
            self->isShowScanView = show;
    });
}
