/*
 * Turns chosen, scanned or recognised goods into lines of a bill's cart and keeps those lines
 * priced, counted and reported. Goods arrive through getProductDetails or a barcode look-up, and
 * parseProductDetails decides whether they go straight in, merge with an equal line or need a
 * pop-up first. There are two carts, one of SaleItem and one of PddItem, and isPdd() picks the one
 * in use. The chosen company, the bill type and the current flag steer prices, activity marks and
 * which lines count as equal. Quantity changes, additions and removals report through sendCart or
 * sendPdd, while price and amount edits only emit cartChanged. The end of the code creates, finds
 * and refreshes one chooser per bill type.
 */
#include "ui/pages/choose/product/common/choose_product_logic.h"

#include "api_center/api/company_api.h"
#include "api_center/api/product_api.h"
#include "common/helper_center/helper.h"
#include "common/utils/check.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/unit_helper.h"

#include <algorithm>
#include <cmath>

namespace {

// Prices are doubles, so anything within the tolerance on either side of 0 counts as no price.
bool chooseIsZero(double x) { return std::abs(x) <= INumber::kTolerance; }

// The pointer refers into d's own list, so it must not outlive d or a change to that list. The
// first row with the code wins.
const SpecUnitSkuItem *chooseSkuByCode(const ProductDetail &d, const QString &code)
{
    // Without this, an empty search text would match the first SKU row that has no code.
    if (code.isEmpty())
        return nullptr;
    for (const SpecUnitSkuItem &s : d.spec_unit_sku_list)
        if (s.code == code)
            return &s;
    return nullptr;
}

// Both keys are compared because code and unit belong to a row together: the same SKU id under
// another unit index is a different row.
const SpecUnitSkuItem *chooseSkuById(const ProductDetail &d, int64_t skuId, int64_t unitIndex)
{
    for (const SpecUnitSkuItem &s : d.spec_unit_sku_list)
        if (s.product_sku_id == skuId && s.unit_index == unitIndex)
            return &s;
    return nullptr;
}

// With no SKU rows the result is 0, and callers carry that 0 on as the line's SKU id.
int64_t chooseFirstSkuId(const ProductDetail &d)
{
    return d.spec_unit_sku_list.isEmpty() ? 0 : d.spec_unit_sku_list.first().product_sku_id;
}

// Falls back to the first stock row when the SKU has none, and to a blank row when there is no
// stock list, so callers need no null check.
StockListItem chooseStockRow(const ProductDetail &d, int64_t skuId)
{
    for (const StockListItem &s : d.stock_list)
        if (s.product_sku_id == skuId)
            return s;
    return d.stock_list.isEmpty() ? StockListItem{} : d.stock_list.first();
}

} // namespace

ChooseProductLogic::ChooseProductLogic(BillType type, QObject *parent) : BaseController(parent), billType(type)
{
    // Pricing and the detail request read company() at any time, so a value has to be there before
    // a customer is picked. toSelectCompany replaces it whole.
    Company placeholder;
    placeholder.type = 1;
    placeholder.disc = 1;
    placeholder.prc_field = 1;
    company.set(placeholder);
}

ChooseProductLogic::~ChooseProductLogic() = default;

void ChooseProductLogic::initConstant()
{
    initAiBalance();
    updateFilterProducts();
}

void ChooseProductLogic::initAiBalance()
{
    // Registered under the bill type's name; an AI-scale chooser already there stays in use.
    ChooseAiBalanceProductLogic *ai = ChooseAiBalanceProductLogic::of(billType);
    chooseAiProductLogic = ai;
    // The member has already been assigned, so it can be left null here; whoever uses
    // chooseAiProductLogic has to check it.
    if (!ai)
        return;
    ai->billType = billType;
    ai->initSet();
}

void ChooseProductLogic::onClose()
{
    // Closing twice must not remove the tag again: by then another chooser of the same bill type
    // may have been put under it.
    if (isClosed())
        return;
    MineLogUtil::log(QStringLiteral("调用了销毁"));
    // Taking the tag out first keeps refreshAllLogicsProduct and refreshAllLogicsCategory from
    // looking for a chooser that is going away.
    ChooseProductHelper::removeTag(billType);
    BaseController::onClose();
}

void ChooseProductLogic::toSelectCompany(const Company &c) { company.set(c); }

bool ChooseProductLogic::canSeePurchasePrice() const
{
    // The permission concerns purchase bills alone; on every other bill the answer is yes without
    // asking.
    if (!isPurBill())
        return true;
    // When the maySeePurchasePrice hook is set it decides alone, and the general permission is not
    // consulted.
    return maySeePurchasePrice ? maySeePurchasePrice() : AuthOther::pricePurCost();
}

// ---- pricing and identity ----

bool ChooseProductLogic::isShowCustomPrc() const
{
    // A company with is_sys 0 is treated as a member throughout this class; here that only counts
    // on a sale bill.
    return isSaleBill() && company().is_sys == 0;
}

// Not a pure query: it also stores priceLevelDigit, "2" for a member and "1" otherwise. A purchase
// bill returns early and leaves the digit as it was. Bills that are neither sale nor purchase get
// custom_prc1.
QString ChooseProductLogic::_getPriceKey()
{
    if (isPurBill())
        return QStringLiteral("pur_prc");
    const bool member = isShowCustomPrc();
    priceLevelDigit = member ? QStringLiteral("2") : QStringLiteral("1");
    return member ? QStringLiteral("custom_prc2") : QStringLiteral("custom_prc1");
}

// The three usual keys are read directly. Any other key is looked up as a field name in the row's
// JSON form, and a name that is not there gives 0.
double ChooseProductLogic::getPriceByLevel(const PrcItem &row, const QString &key) const
{
    double v = 0.0;
    if (key == u"pur_prc")
        v = row.pur_prc.value_or(0.0);
    else if (key == u"custom_prc1")
        v = row.custom_prc1;
    else if (key == u"custom_prc2")
        v = row.custom_prc2.value_or(0.0);
    else {
        const Json j = row.toJson();
        const auto it = j.find(key.toStdString());
        v = it == j.end() ? 0.0 : Check::checkDoubleValue(*it);
    }
    // On a sale bill a missing level price falls back to the first level: custom_prc2 of 0 with
    // custom_prc1 of 12.5 gives 12.5. It holds for whichever key was asked for, while on other
    // bills the 0 stands.
    if (isSaleBill() && chooseIsZero(v))
        v = row.custom_prc1;
    return v;
}

// Never fails: when no row fits, the caller gets a blank row carrying the ids it asked for, with
// both optional prices set to 0, so the price of unknown goods reads as 0.
PrcItem ChooseProductLogic::getPriceItemBySkuId(const QList<PrcItem> &rows, int64_t skuId, int64_t unitIndex)
{
    for (const PrcItem &r : rows)
        if (r.product_sku_id == skuId && r.unit_index == unitIndex)
            return r;
    PrcItem blank;
    blank.pur_prc = 0.0;
    blank.custom_prc2 = 0.0;
    blank.unit_index = unitIndex;
    blank.product_sku_id = skuId;
    return blank;
}

PrcDetail ChooseProductLogic::installSaleDetail(const PrcItem &r)
{
    // The values are handed over by position, so their order has to follow PrcDetail's own. A
    // missing custom_prc2 becomes 0.
    return PrcDetail{r.custom_prc1, r.custom_prc2.value_or(0.0), r.custom_prc3, r.custom_prc4, r.custom_prc5,
                     r.custom_prc6, r.custom_prc7, r.custom_prc8, r.custom_prc9, r.custom_prc10};
}

// Expresses a quantity in the unit at index 0, the one stock is compared in. If the ratio from
// unit 1 to unit 0 is 12, a quantity of 2 becomes 24. A unit index that is not in the list returns
// the quantity unchanged.
double ChooseProductLogic::getMainUnitQty(int64_t unitIndex, const QList<Unit> &units, double qty)
{
    for (const Unit &u : units)
        if (u.unit_index == unitIndex)
            return qty * UnitHelper::calculateTransformUnitRatio(unitIndex, 0, units);
    return qty;
}

// Each id is looked up only in the specification at the same position, for at most three. An id
// that is not found still adds an empty name, so later names keep their place: "Red", nothing and
// "L" give "Red /  / L".
QString ChooseProductLogic::getSelectedSpecNames(int64_t id1, int64_t id2, int64_t id3, const ProductDetail &d)
{
    const int64_t ids[3] = {id1, id2, id3};
    QStringList names;
    for (int i = 0; i < 3 && i < d.spec_list.size(); ++i) {
        QString name;
        for (const SpecDetail &v : d.spec_list.at(i).spec_details)
            if (v.id == ids[i]) {
                name = v.name;
                break;
            }
        names << name;
    }
    return names.join(QStringLiteral(" / "));
}

// Absent parts are written as "null" so that every key has five parts in fixed places: id 5, SKU
// 7, unit 0 and nothing else gives "5>>7>>null>>0>>null". The price is formatted to the configured
// digits, which makes prices equal if they look equal.
QString ChooseProductLogic::installKey(std::optional<int64_t> id, std::optional<int64_t> skuId, std::optional<QString> lineFlag,
                                       std::optional<int64_t> unitIndex, std::optional<double> prc)
{
    const QString null = QStringLiteral("null");
    const auto num = [&](std::optional<int64_t> v) { return v ? QString::number(*v) : null; };
    return QStringList{num(id), num(skuId), lineFlag ? *lineFlag : null, num(unitIndex),
                       prc ? INumber::formatDoubleNumber(FuncSettingCenter::priceDigit(), *prc) : null}
        .join(QStringLiteral(">>"));
}

// Product and SKU must match; flag, unit and price are compared only when given.
// addMarketingProduct leaves them out and so matches a line in any unit at any price. The result
// is an index into the whole cart, or -1.
int ChooseProductLogic::findExistingProduct(int64_t productId, int64_t skuId, std::optional<QString> currentFlag,
                                            std::optional<int64_t> unitIndex, std::optional<double> prc) const
{
    // Same as comparing installKey texts; the price text is only built for lines that agree on
    // everything else, so a scan stays cheap in a long cart.
    const int pd = FuncSettingCenter::priceDigit();
    // Prices are compared as text at the configured precision, so with two digits 3.001 and 3.004
    // are the same price and share a line.
    const QString wantPrc = prc ? INumber::formatDoubleNumber(pd, *prc) : QString();
    const QList<SaleItem> &cart = selectedProducts();
    for (int i = 0; i < cart.size(); ++i) {
        const SaleItem &l = cart.at(i);
        if (l.id != productId || l.product_sku_id != skuId || (currentFlag && l.flag != *currentFlag)
            || (unitIndex && l.unit_index != *unitIndex))
            continue;
        if (prc && INumber::formatDoubleNumber(pd, l.prc) != wantPrc)
            continue;
        return i;
    }
    return -1;
}

// These lines are unique by product and SKU alone; flag, unit and price play no part.
int ChooseProductLogic::findExistingProductPdd(int64_t productId, int64_t skuId) const
{
    const QList<PddItem> &cart = selectedPddProducts();
    for (int i = 0; i < cart.size(); ++i)
        if (cart.at(i).product_id == productId && cart.at(i).product_sku_id == skuId)
            return i;
    return -1;
}

void ChooseProductLogic::updateStockTip(SaleItem &line) const
{
    // With zero-stock selling switched on, the mark is left as it stands and not cleared.
    if (FuncSettingCenter::isOpenZeroSale())
        return;
    // Stock is held in unit 0, so the line's quantity is converted first. With a ratio of 12 and
    // 20 in stock, 2 of the larger unit make 24 and raise the tip; a quantity equal to the stock
    // does not.
    line.is_show_stock_tip = getMainUnitQty(line.unit_index, line.units, line.qty) - line.cur_stock > INumber::kTolerance;
}

// Builds a complete line without touching the cart, which is why _addNoSpecProduct can also use it
// as a probe. The steps depend on each other: the unit decides the SKU row and price row, those
// decide code and price, and activity and stock tip need all of them. Through _getPriceKey it also
// refreshes priceLevelDigit.
SaleItem ChooseProductLogic::_createSaleItem(const ProductDetail &d, int64_t skuId, const ChooseAddOptions &o)
{
    SaleItem s;
    s.id = s.product_id = d.base.id;
    s.product_name = d.base.name;
    s.picture1 = d.base.picture1;
    s.picture2 = d.base.picture2;
    s.picture3 = d.base.picture3;
    s.picture4 = d.base.picture4;
    s.picture5 = d.base.picture5;
    s.product_type = d.base.product_type;
    s.sku_number = d.base.sku_number;
    s.spec_num = d.base.spec_num;
    s.use_batch = d.base.use_batch;
    s.use_shelf_life = d.base.use_shelf_life;
    s.remark = d.base.remark;
    s.product_spec = d.base.product_spec;
    s.product_sku_id = skuId;
    const SpecUnitSkuItem *byCode = chooseSkuByCode(d, o.searchBarcode);
    // A searched code decides the unit first, with 0 when no SKU row bears it. Next comes a unit
    // index from the caller, if it lies within the list. Otherwise a purchase bill takes the last
    // unit and other bills the first: with three units, 2 and 0.
    if (!o.searchBarcode.isEmpty())
        s.unit_index = byCode ? byCode->unit_index : 0;
    else if (o.unitIndex && *o.unitIndex >= 0 && *o.unitIndex < d.unit_list.size())
        s.unit_index = *o.unitIndex; // a recognised quantity and price belong to the unit they were read in
    else
        s.unit_index = isPurBill() && !d.unit_list.isEmpty() ? d.unit_list.size() - 1 : 0;
    // Index 0 also arises for goods without units, so the bound is checked and the name then stays
    // blank.
    if (s.unit_index < d.unit_list.size())
        s.unit_name = UnitHelper::getUnitByUnitIndex(s.unit_index, d.unit_list).name;
    const SpecUnitSkuItem *match = !o.searchBarcode.isEmpty() ? byCode : chooseSkuById(d, skuId, s.unit_index);
    // The matched row's code comes first, then the searched text, then the product's own code.
    // Keeping the searched text on the line lets _checkProductExistByBarcode find it at the next
    // scan without a request.
    s.bar_code = match && !match->code.isEmpty() ? match->code : !o.searchBarcode.isEmpty() ? o.searchBarcode : d.base.bar_code;
    if (match) {
        s.spec_detail1st_id = match->spec_detail1st_id;
        s.spec_detail2nd_id = match->spec_detail2nd_id;
        s.spec_detail3rd_id = match->spec_detail3rd_id;
    }
    s.spec_detail_names = getSelectedSpecNames(s.spec_detail1st_id, s.spec_detail2nd_id, s.spec_detail3rd_id, d);
    s.prcs = d.prc_list;
    // Price rows take their code from the SKU row with the same SKU and unit; a row without such a
    // partner gets an empty code, whatever it held before.
    for (PrcItem &r : s.prcs) {
        const SpecUnitSkuItem *sku = chooseSkuById(d, r.product_sku_id, r.unit_index);
        r.code = sku ? sku->code : QString();
    }
    const PrcItem row = getPriceItemBySkuId(s.prcs, skuId, s.unit_index);
    s.qty = o.qty.value_or(1.0);
    // A price given by the caller is taken as it is, even 0; only without one does the customer's
    // price level apply. Both prc and oprc start equal, which goes with the discount of 100 set
    // below.
    s.prc = s.oprc = o.prc ? *o.prc : getPriceByLevel(row, _getPriceKey());
    s.amt = s.qty * s.prc;
    s.disc = 100.0;
    s.trust_column = QStringLiteral("DISC");
    s.flag = flag;
    s.custom_prc2 = getPriceByLevel(row, QStringLiteral("custom_prc2"));
    s.custom_prc1 = getPriceByLevel(row, QStringLiteral("custom_prc1"));
    s.prc_detail = installSaleDetail(row);
    s.units = d.unit_list;
    s.cur_stock = d.stock_list.isEmpty() ? 0.0 : d.stock_list.first().cur_stock;
    s.is_new = o.isNew;
    if (isSaleBill())
        s.activity = d.activity;
    s.activity_detail = assembleActivityDetail(d);
    s.is_show_activity = toChangeShowActivityForSingleItem(s);
    // Only a type 1 activity that is running, visible to this customer and has a discount changes
    // the line. The line is recalculated at once because prc and amt were filled in for a discount
    // of 100.
    if (s.is_show_activity && s.activity_detail && s.activity_detail->activity_type == 1 && s.activity_detail->activity_disc
        && s.activity && s.activity->in_activity) {
        s.disc = *s.activity_detail->activity_disc;
        billDispatcher.calculationItem(isSaleBill(), s);
    }
    // Has to come last, since it reads the quantity, unit, unit list and stock set above.
    updateStockTip(s);
    return s;
}

PddItem ChooseProductLogic::_createPddItem(const ProductDetail &d, int64_t skuId, bool isNew) const
{
    const StockListItem row = chooseStockRow(d, skuId);
    PddItem p;
    p.id = p.product_id = d.base.id;
    p.product_sku_id = skuId;
    // Both quantities start at the stock on record, so an untouched line shows no difference
    // between them.
    p.actual_qty = p.current_qty = row.cur_stock;
    p.unit_name = d.unit_list.isEmpty() ? QString() : d.unit_list.first().name;
    p.remark = d.base.remark;
    p.picture1 = d.base.picture1;
    p.product_name = d.base.name;
    const SpecUnitSkuItem *sku = nullptr;
    for (const SpecUnitSkuItem &s : d.spec_unit_sku_list)
        if (s.product_sku_id == skuId) {
            // The first row of the SKU will do whatever its unit, as the line is named in the
            // first unit anyway.
            sku = &s;
            break;
        }
    // The product's own code has priority here and the SKU's code only fills a gap, the reverse of
    // the order in _createSaleItem.
    p.bar_code = !d.base.bar_code.isEmpty() || !sku ? d.base.bar_code : sku->code;
    if (sku) {
        p.spec_detail1st_id = sku->spec_detail1st_id;
        p.spec_detail2nd_id = sku->spec_detail2nd_id;
        p.spec_detail3rd_id = sku->spec_detail3rd_id;
    }
    p.units = d.unit_list;
    p.is_new = isNew;
    p.spec_detail_names = getSelectedSpecNames(p.spec_detail1st_id, p.spec_detail2nd_id, p.spec_detail3rd_id, d);
    return p;
}

// ---- adding ----

bool ChooseProductLogic::refusesBatch(const ProductDetail &d)
{
    // Either flag is enough to refuse. The toast is shown here, so a caller that gets true simply
    // returns.
    if (!d.base.use_batch && !d.base.use_shelf_life)
        return false;
    IToast::showToast(QStringLiteral("暂不支持批次保质期商品"));
    return true;
}

// Looks at the very unit that _createSaleItem takes by default, the last for a purchase and the
// first for a sale; the two choices have to change together. Other bills never ask for the scale.
bool ChooseProductLogic::isNeedUseBalance(const ProductDetail &d) const
{
    if (d.unit_list.isEmpty())
        return false;
    if (isPurBill())
        return d.unit_list.last().is_weighing == 1;
    if (isSaleBill())
        return d.unit_list.first().is_weighing == 1;
    return false;
}

// The order of the tests matters. The scale comes first, unless the caller names a SKU or sets
// isAddSpec. Goods without specifications follow, then activities, which never ask for a
// combination, and only what is left opens the specification pop-up. With skuId 7, for example,
// neither pop-up opens and SKU 7 goes to _addNoSpecProduct.
void ChooseProductLogic::parseProductDetails(const ProductDetail &d, const ChooseAddOptions &o)
{
    const bool isAddSpec = o.skuId.has_value() || o.isAddSpec;
    if (isNeedUseBalance(d) && !isAddSpec) {
        addWeightProduct(d);
        return;
    }
    if (d.base.spec_num == 0) {
        if (refusesBatch(d))
            return;
        _addNoSpecProduct(d, o.skuId.value_or(chooseFirstSkuId(d)), o);
        return;
    }
    if (billType == BillType::marketing) {
        addMarketingProduct(d);
        return;
    }
    if (isAddSpec) {
        // A recognised item that names its SKU keeps it; the first SKU only when none is named.
        _addNoSpecProduct(d, o.skuId.value_or(chooseFirstSkuId(d)), o);
        return;
    }
    addSpecProduct(d);
}

void ChooseProductLogic::addMarketingProduct(const ProductDetail &d)
{
    // An activity names goods, not combinations: the first SKU stands for the product.
    const int64_t sku = chooseFirstSkuId(d);
    // Flag, unit and price are left out on purpose of the search, so a product already listed gets
    // one more on its line instead of a second line.
    const int existing = findExistingProduct(d.base.id, sku);
    if (existing < 0)
        _toInstallProductAndCallBack(d, sku, {});
    else
        _handleExistingItem(existing, std::nullopt);
}

void ChooseProductLogic::_addNoSpecProduct(const ProductDetail &d, int64_t skuId, const ChooseAddOptions &o)
{
    int existing = -1;
    if (isPdd()) {
        existing = findExistingProductPdd(d.base.id, skuId);
    } else {
        // The line is built once just to learn which flag, unit and price it would have, because
        // those decide whether the cart already holds an equal one.
        const SaleItem probe = _createSaleItem(d, skuId, o);
        existing = findExistingProduct(d.base.id, skuId, probe.flag, probe.unit_index, probe.prc);
    }
    // _toInstallProductAndCallBack returns nothing and may refuse at the line cap, so success is
    // read from the size of the cart.
    const qsizetype before = isPdd() ? selectedPddProducts().size() : selectedProducts().size();
    if (existing < 0)
        _toInstallProductAndCallBack(d, skuId, o);
    else
        _handleExistingItem(existing, o.qty);
    const qsizetype after = isPdd() ? selectedPddProducts().size() : selectedProducts().size();
    // Raising an existing line changes a sale cart but is refused for the isPdd() cart; a new line
    // counts only if the cart grew. The animation thus plays only for goods that really went in.
    const bool changed = existing >= 0 ? !isPdd() : after > before;
    if (!o.searchBarcode.isEmpty() && isShowScanView() && scanAddAnimation && changed)
        scanAddAnimation(d.base.picture1);
}

// The index must come from a search of the current cart, as it is used without a range check. On
// the isPdd() cart a repeat is refused with a toast.
void ChooseProductLogic::_handleExistingItem(int index, std::optional<double> qty)
{
    if (isPdd()) {
        IToast::showToast(QStringLiteral("该商品已加入列表，不能重复添加"));
        return;
    }
    // The changed line is copied out of the update, because the reference is only good inside it
    // and sendCart needs the line afterwards.
    SaleItem touched;
    selectedProducts.update([&](QList<SaleItem> &cart) {
        SaleItem &l = cart[index];
        l.qty += qty.value_or(1.0);
        billDispatcher.calculationItem(isSaleBill(), l);
        updateStockTip(l);
        touched = l;
    });
    sendCart(touched);
}

void ChooseProductLogic::_toInstallProductAndCallBack(const ProductDetail &d, int64_t skuId, const ChooseAddOptions &o)
{
    if (isPdd()) {
        const PddItem p = _createPddItem(d, skuId, o.isNew);
        selectedPddProducts.update([&](QList<PddItem> &cart) { cart.push_back(p); });
        sendPdd(p);
        return;
    }
    // Checked before the push, so a cart that has reached the cap takes no further line. Only new
    // lines are stopped: raising the quantity of an existing one does not pass here.
    if (isSaleBill() && selectedProducts().size() >= kMaxSaleLines) {
        IToast::showToast(QStringLiteral("最多添加100种商品"));
        return;
    }
    const SaleItem s = _createSaleItem(d, skuId, o);
    selectedProducts.update([&](QList<SaleItem> &cart) { cart.push_back(s); });
    sendCart(s);
}

// isPopupShowing is shared by the specification, weighing and new-goods pop-ups, so one is open at
// a time and a request made meanwhile is dropped. With a hook set, the flag stays true after this
// call; without one it is taken back, or no pop-up could open again.
void ChooseProductLogic::addSpecProduct(const ProductDetail &d)
{
    if (isPopupShowing)
        return;
    isPopupShowing = true;
    if (openSpecPopup)
        openSpecPopup(d);
    else
        isPopupShowing = false;
}

// skuId is filled when a scanned code already names the SKU, and stays empty when the goods came
// without one.
void ChooseProductLogic::addWeightProduct(const ProductDetail &d, std::optional<int64_t> skuId)
{
    if (isPopupShowing)
        return;
    isPopupShowing = true;
    if (openWeighPopup)
        openWeighPopup(d, skuId);
    else
        isPopupShowing = false;
}

bool ChooseProductLogic::checkProduct(const SaleItem &line) const
{
    // The tolerance makes a remainder such as 0 left over from decimal arithmetic count as
    // nothing, and negative quantities fail as well.
    if (line.qty <= INumber::kTolerance) {
        IToast::showToast(QStringLiteral("数量必须大于0"));
        return false;
    }
    return true;
}

// Only tests for a repeat. onPopupResultPdd appends without looking, so this has to be asked
// before a line is handed to it.
bool ChooseProductLogic::checkProduct(const PddItem &line) const
{
    if (findExistingProductPdd(line.product_id, line.product_sku_id) >= 0) {
        IToast::showToast(QStringLiteral("该商品已加入列表，不能重复添加"));
        return false;
    }
    return true;
}

void ChooseProductLogic::onPopupResult(const SaleItem &returned, Operation operation, bool weighed)
{
    SaleItem line = returned;
    // The line joins the list that is current now, whatever flag the pop-up returned, and the
    // search below relies on it.
    line.flag = flag;
    if (operation == Operation::add) {
        const int existing = findExistingProduct(line.id, line.product_sku_id, line.flag, line.unit_index, line.prc);
        if (existing < 0) {
            // Pop-up lines are appended without the line cap, which binds the chooser's own adds.
            selectedProducts.update([&](QList<SaleItem> &cart) { cart.push_back(line); });
        } else {
            // Adding goes through the decimal helper at the quantity precision, so repeated
            // merging does not pile up binary rounding errors. changeQtyFromItem then recalculates
            // amount and stock tip.
            const double sum = INumber::toDoubleFromCalcDoubles(QStringLiteral("+"), selectedProducts().at(existing).qty,
                                                                line.qty, FuncSettingCenter::qtyDigit());
            changeQtyFromItem(existing, sum);
        }
    }
    // Marks the whole cart afresh before it is sent, so receivers see the new line with its
    // activity mark.
    if (weighed)
        _toChangeShowActivity();
    sendCart(line);
}

// For any operation but add, the cart is left alone and the line is only reported.
void ChooseProductLogic::onPopupResultPdd(const PddItem &line, Operation operation)
{
    if (operation == Operation::add)
        selectedPddProducts.update([&](QList<PddItem> &cart) { cart.push_back(line); });
    sendPdd(line);
}

// ---- barcode road ----

void ChooseProductLogic::scanCodeCallBack(const QString &code)
{
    MineLogUtil::log(QStringLiteral("选择商品 tag: ") + enumName(billType) + QStringLiteral("::::::") + code);
    // On a plain sale bill the code is logged and goes no further from here; other bill types
    // start the look-up.
    if (billType != BillType::sale)
        queryProductDetailFromBarcode(code);
}

// The flag has to match too: the same code on a line under another flag does not count as present.
int ChooseProductLogic::_checkProductExistByBarcode(const QString &code) const
{
    const QList<SaleItem> &cart = selectedProducts();
    for (int i = 0; i < cart.size(); ++i)
        if (cart.at(i).bar_code == code && cart.at(i).flag == flag)
            return i;
    return -1;
}

void ChooseProductLogic::_addSaleItemFromExistProduct(int index, const std::function<void()> &finish)
{
    // A copy, because changeQtyFromItem edits the list while the picture is still needed
    // afterwards.
    const SaleItem line = selectedProducts().at(index);
    changeQtyFromItem(index, line.qty + 1);
    if (isShowScanView() && scanAddAnimation)
        scanAddAnimation(line.picture1);
    isScanQuerying = false;
    if (finish)
        finish();
}

// A code already on a line is counted up without a request; the isPdd() cart skips that shortcut.
// finish runs once goods were found, even if they are then refused or only open a pop-up, but not
// after an empty code or a failed look-up.
void ChooseProductLogic::queryProductDetailFromBarcode(const QString &code, std::function<void()> finish)
{
    if (code.isEmpty())
        return;
    if (!isPdd()) {
        const int index = _checkProductExistByBarcode(code);
        if (index >= 0) {
            _addSaleItemFromExistProduct(index, finish);
            return;
        }
    }
    // The place in the queue is taken before the request leaves, so the order is that of scanning
    // and not that of answering.
    const quint64 scan = _queueScan();
    ProductApi::queryProductByCode(
        this, code,
        [this, scan, code, finish](BackCode backCode, const QString &msg) {
            _scanAnswered(scan, [this, backCode, msg, code, finish] {
                // This code sends the search on to the cloud catalogue, provided the clerk may add
                // goods. The mayAddGoods hook, if set, replaces the general permission.
                if (backCode == BackCode::a0307) {
                    if (mayAddGoods ? mayAddGoods() : AuthProduct::add()) {
                        _cloudLookup(code, finish);
                        return;
                    }
                    isScanQuerying = false;
                    IToast::showToast(QStringLiteral("没有新增商品权限"));
                    return;
                }
                isScanQuerying = false;
                // An answer whose goods do not read (a price that is no number) fails without a
                // text: the clerk is still told the scan did not go in.
                IToast::showToast(msg.isEmpty() ? IToast::emptyToastText() : msg);
            });
        },
        [this, scan, code, finish](BackCode, const QString &, const Json &result) {
            // Read here, so that an answer that does not read ends in the failure road above.
            const ProductDetail d = ProductDetail::fromJson(result);
            // The goods are captured by value, because landing may have to wait for an earlier
            // scan and result will be gone by then.
            _scanAnswered(scan, [this, code, finish, d] {
                parseProductDetailsFromBarcode(code, d);
                if (finish)
                    finish();
                isScanQuerying = false;
            });
        });
}

// An entry with an empty land stands for a scan still waiting for its answer; _scanAnswered fills
// it in.
quint64 ChooseProductLogic::_queueScan()
{
    _pendingScans.push_back(PendingScan{++_scanSerial, {}});
    return _scanSerial;
}

// Lets answers take effect in scanning order. If scans 1, 2 and 3 are out and 2 answers first, its
// work is stored; when 1 answers, 1 and then 2 run, and 3 is awaited. Every queued scan therefore
// needs an outcome, success or failure, or those behind it wait for good. Requests that a landing
// itself starts are not waited for.
void ChooseProductLogic::_scanAnswered(quint64 serial, std::function<void()> land)
{
    auto it = std::find_if(_pendingScans.begin(), _pendingScans.end(), [serial](const PendingScan &p) { return p.serial == serial; });
    if (it == _pendingScans.end() || it->land)
        return; // already answered: a second outcome of the same look-up changes nothing
    it->land = std::move(land);
    // The front lands first; each one taken off before it runs, as landing may scan again.
    while (!_pendingScans.empty() && _pendingScans.front().land) {
        // Moved out into a local, since pop_front destroys the entry that owns the function.
        const std::function<void()> next = std::move(_pendingScans.front().land);
        _pendingScans.pop_front();
        next();
    }
}

void ChooseProductLogic::parseProductDetailsFromBarcode(const QString &code, const ProductDetail &d)
{
    if (d.base.status != 1) {
        IToast::showToast(QStringLiteral("商品被停用无法添加"));
        return;
    }
    const SpecUnitSkuItem *sku = chooseSkuByCode(d, code);
    ChooseAddOptions o;
    o.searchBarcode = code;
    // A code that fits no SKU row may still belong to the product itself, so the usual decisions
    // apply and may open the specification pop-up. A row that fits names the combination, and that
    // question is skipped.
    if (!sku) {
        parseProductDetails(d, o);
        return;
    }
    // Weighed goods keep the SKU the code names.
    if (isNeedUseBalance(d)) {
        addWeightProduct(d, sku->product_sku_id);
        return;
    }
    _addNoSpecProduct(d, sku->product_sku_id, o);
}

// Fills in only what the cloud entry offers. The code is set in any case; without a name
// everything else stays untouched, and _cloudLookup reads the empty name as a sign that nothing
// usable came back.
void ChooseProductLogic::transferProductDetail(const Json &cloud, const QString &code, ProductDetail &d)
{
    const QString name = Check::checkStringValue(cloud.is_object() && cloud.contains("name") ? cloud["name"] : Json());
    d.base.bar_code = code;
    if (name.isEmpty())
        return;
    d.base.name = name;
    d.base.picture1 = Check::checkStringValue(cloud.contains("picture") ? cloud["picture"] : Json());
    const double price = Check::checkDoubleValue(cloud.contains("price") ? cloud["price"] : Json());
    MineLogUtil::log(QStringLiteral("price ") + INumber::formatDoubleInvalidDigits(8, price));
    // A row is added where the list is empty, because first() on an empty list is not allowed. The
    // same goes for the unit below.
    if (d.prc_list.isEmpty())
        d.prc_list.push_back(PrcItem{});
    d.prc_list.first().custom_prc1 = price;
    if (d.unit_list.isEmpty())
        d.unit_list.push_back(Unit{});
    // A unit name already present is kept; the cloud only fills a blank one.
    if (d.unit_list.first().name.isEmpty())
        d.unit_list.first().name = Check::checkStringValue(cloud.contains("unit") ? cloud["unit"] : Json());
}

void ChooseProductLogic::_cloudLookup(const QString &code, std::function<void()> finish)
{
    ProductApi::queryProductFromCloud(
        this, code,
        [this, code, finish](BackCode, const QString &, const Json &cloud) {
            ProductDetail d;
            PrcItem row;
            // Both optional prices get an explicit 0, so the record sent or shown later holds a
            // value and not an absent one.
            row.pur_prc = 0.0;
            row.custom_prc2 = 0.0;
            d.prc_list = {row};
            d.unit_list = {Unit{}};
            transferProductDetail(cloud, code, d);
            // Creating goods in the background needs the setting and a name. Otherwise the scan
            // ends here and the clerk completes the goods on the page, which still gets the code
            // and a resolved unit.
            if (!FuncSettingCenter::isCreateProductWithBill() || d.base.name.isEmpty()) {
                isScanQuerying = false;
                _queryUnitList(d, [this](const ProductDetail &resolved) { _goToAddProductPage(resolved); });
                return;
            }
            d.base.product_type_id = _isSysCategory()->id;
            d.spec_unit_sku_list.push_back(SpecUnitSkuItem{});
            // isScanQuerying stays set on this road; _autoCreateProduct clears it when its request
            // is answered, either way.
            _queryUnitList(d, [this, finish](const ProductDetail &resolved) { _autoCreateProduct(resolved, finish); });
        },
        [this](BackCode, const QString &msg) {
            isScanQuerying = false;
            IToast::showToast(msg);
        });
}

void ChooseProductLogic::_autoCreateProduct(const ProductDetail &d, std::function<void()> finish)
{
    ProductApi::createProduct(
        this, d,
        [this, d](BackCode backCode, const QString &) {
            isScanQuerying = false;
            // With this answer the same details go to the new-goods page, so nothing found so far
            // has to be typed again.
            if (backCode == BackCode::a0451)
                _goToAddProductPage(d);
        },
        [this, finish](BackCode, const QString &, const Json &result) {
            const int64_t id = Check::checkIntValue(result.is_object() && result.contains("id") ? result["id"] : Json());
            // Only the id is taken from the answer. The full record is fetched again so that new
            // goods enter the cart by the ordinary road, marked as new. That fetch has its own
            // answer, so finish can run before the line is in the cart.
            getProductDetails(id, true);
            isScanQuerying = false;
            IToast::showToast(QStringLiteral("自动创建新商品"));
            if (finish)
                finish();
        });
}

// Short form that sets nothing but the isNew mark and gives no failure or interrupt callback.
void ChooseProductLogic::getProductDetails(int64_t productId, bool isNew, std::function<void(const ProductDetail &)> callback)
{
    ChooseAddOptions o;
    o.isNew = isNew;
    getProductDetails(productId, o, std::move(callback), {});
}

// Fetches the goods as the current company sees them and adds them. With interruptCallback the
// details go to it alone: nothing is added and callback is not called. Otherwise callback follows
// parseProductDetails, which may have merely opened a pop-up by then.
void ChooseProductLogic::getProductDetails(int64_t productId, const ChooseAddOptions &options,
                                           std::function<void(const ProductDetail &)> callback, std::function<void()> failed,
                                           std::function<void(const ProductDetail &)> interruptCallback)
{
    FrameworkHooks::callShowLoading();
    ProductApi::queryProductDetail(
        this, company().id, true, true, productId,
        [failed](BackCode, const QString &msg) {
            // The loading display is taken down on both roads before anything else, so a toast or
            // pop-up does not appear beneath it.
            FrameworkHooks::callDismissLoadingOnly();
            IToast::showToast(msg);
            if (failed)
                failed();
        },
        [this, options, callback, interruptCallback](BackCode, const QString &, const Json &result) {
            // The toasts of the road that led here stay up.
            FrameworkHooks::callDismissLoadingOnly();
            const ProductDetail d = ProductDetail::fromJson(result);
            if (interruptCallback) {
                interruptCallback(d);
                return;
            }
            parseProductDetails(d, options);
            if (callback)
                callback(d);
        });
}

void ChooseProductLogic::_goToAddProductPage(const ProductDetail &d)
{
    if (isPopupShowing)
        return;
    // Stored before the hook runs, so it can be read from there. While another pop-up is open the
    // call returns earlier and keeps the previous value.
    newProduct = d;
    isPopupShowing = true;
    if (openNewProductPopup)
        openNewProductPopup(d);
    else
        isPopupShowing = false;
}

// ---- cart editing ----

void ChooseProductLogic::sendCart(const SaleItem &touched)
{
    // The registered receivers get the bill type, the touched line and the whole cart before the
    // signal goes out. After a removal the touched line is a blank SaleItem.
    ChooseProductHelper::sendNormalProductsCallback(billType, touched, selectedProducts());
    emit cartChanged();
}

void ChooseProductLogic::sendPdd(const PddItem &touched)
{
    ChooseProductHelper::sendPddProductsCallback(touched, selectedPddProducts());
    emit cartChanged();
}

void ChooseProductLogic::changeQtyFromItem(int index, double qty)
{
    if (isPdd() || index < 0 || index >= selectedProducts().size()) {
        // Nothing is changed, but the signal still goes out so that a view showing the typed
        // number can return to the stored one.
        emit cartChanged();
        return;
    }
    // A quantity of 0, a negative one or one within the tolerance removes the line. Typing 0 is
    // thus a deletion, reported with a blank item.
    if (qty > INumber::kTolerance) {
        SaleItem touched;
        selectedProducts.update([&](QList<SaleItem> &cart) {
            SaleItem &l = cart[index];
            l.qty = qty;
            // Each kind of edit names its own column before calculationItem: DISC for a quantity,
            // PRC for a price and AMT for an amount.
            l.trust_column = QStringLiteral("DISC");
            billDispatcher.calculationItem(isSaleBill(), l);
            updateStockTip(l);
            touched = l;
        });
        sendCart(touched);
        return;
    }
    selectedProducts.update([&](QList<SaleItem> &cart) { cart.removeAt(index); });
    sendCart(SaleItem{});
}

void ChooseProductLogic::changePrcFromItem(int index, double price)
{
    if (isPdd() || index < 0 || index >= selectedProducts().size())
        return;
    selectedProducts.update([&](QList<SaleItem> &cart) {
        SaleItem &l = cart[index];
        // On a purchase bill the original price follows the typed one; on other bills oprc keeps
        // the price from before the edit.
        if (isPurBill())
            l.oprc = price;
        l.prc = price;
        l.trust_column = QStringLiteral("PRC");
        billDispatcher.calculationItem(isSaleBill(), l);
    });
    // Price edits emit the signal only. The receivers served by sendCart are not told until the
    // next quantity change, addition or removal.
    emit cartChanged();
}

void ChooseProductLogic::changeAmtFromItem(int index, double amount)
{
    if (isPdd() || index < 0 || index >= selectedProducts().size()) {
        emit cartChanged();
        return;
    }
    selectedProducts.update([&](QList<SaleItem> &cart) {
        SaleItem &l = cart[index];
        l.amt = amount;
        l.trust_column = QStringLiteral("AMT");
        billDispatcher.calculationItem(isSaleBill(), l);
    });
    emit cartChanged();
}

void ChooseProductLogic::deleteProduct(int index)
{
    if (isPdd()) {
        if (index < 0 || index >= selectedPddProducts().size())
            return;
        // The range was checked against this cart just above; the two carts differ in length, so
        // each branch needs its own check.
        selectedPddProducts.update([&](QList<PddItem> &cart) { cart.removeAt(index); });
        sendPdd(PddItem{});
        return;
    }
    if (index < 0 || index >= selectedProducts().size())
        return;
    selectedProducts.update([&](QList<SaleItem> &cart) { cart.removeAt(index); });
    sendCart(SaleItem{});
}

void ChooseProductLogic::toClearProduct()
{
    if (isPdd()) {
        selectedPddProducts.update([](QList<PddItem> &cart) { cart.clear(); });
        sendPdd(PddItem{});
        return;
    }
    // Only lines under the current flag go; those under other flags stay in the cart. The isPdd()
    // cart above has no flags and is emptied whole.
    selectedProducts.update([&](QList<SaleItem> &cart) { cart.removeIf([&](const SaleItem &l) { return l.flag == flag; }); });
    sendCart(SaleItem{});
}

double ChooseProductLogic::totalAmt() const
{
    double sum = 0.0;
    for (const SaleItem &l : selectedProducts())
        if (billType == BillType::sale || l.flag == flag) // the lines listed: a sale lists the whole cart
            sum += l.amt;
    return sum;
}

// Quantities are added as they stand, each in its line's own unit: 2 boxes and 3 pieces give 5.
// The rounding to the quantity precision is applied once, to the sum.
double ChooseProductLogic::totalSelectedQty() const
{
    double sum = 0.0;
    for (const SaleItem &l : selectedProducts())
        if (billType == BillType::sale || l.flag == flag)
            sum += l.qty;
    return INumber::toDoubleFromDoubleNumber(FuncSettingCenter::qtyDigit(), sum);
}

bool ChooseProductLogic::checkActivityLimit(int adding) const
{
    if (billType != BillType::marketing)
        return true;
    // adding counts the goods about to come, so the test runs before they are put in. With a cap
    // of 1000 and 998 lines, 2 more pass and 3 are refused. Other bill types have no such limit.
    if (selectedProducts().size() + adding > kMaxActivityGoods) {
        IToast::showToast(QStringLiteral("最多选择1000个商品"));
        return false;
    }
    return true;
}

// A sale moves on to the cashier page if that hook is set. Only an activity being edited has goods
// to hand over; false comes back solely when there are too many of them.
bool ChooseProductLogic::onSure()
{
    if (billType == BillType::sale) {
        if (ChooseProductHelper::gotoCashierSurePage)
            ChooseProductHelper::gotoCashierSurePage();
        return true;
    }
    if (billType != BillType::marketing || !activityEditor)
        return true;
    // Has to precede the next call, which reads confirmedProducts and not the live cart.
    confirmedProducts.set(selectedProducts());
    const QList<ActivityProducts> goods = toTransformActivityFromSaleItem();
    emit activityGoodsConfirmed(goods);
    if (goods.size() > kMaxActivityGoods) {
        IToast::showToast(QStringLiteral("最多选择1000个商品"));
        return false;
    }
    return true;
}

// Gives one entry per confirmed line, in the same order. Later edits of the cart do not show up
// here until onSure confirms again.
QList<ActivityProducts> ChooseProductLogic::toTransformActivityFromSaleItem() const
{
    QList<ActivityProducts> out;
    for (const SaleItem &l : confirmedProducts()) {
        ActivityProducts p;
        p.product_id = l.product_id;
        p.product_sku_id = l.product_sku_id;
        p.product_name = l.product_name;
        p.unit_index = l.unit_index;
        p.unit_name = l.unit_name;
        p.prc = l.prc;
        out.append(p);
    }
    return out;
}

// ---- activities at line creation ----

std::optional<ActivityDetail> ChooseProductLogic::assembleActivityDetail(const ProductDetail &d) const
{
    if (billType != BillType::sale || !d.activity)
        return std::nullopt;
    ActivityDetail a;
    a.activity_id = d.activity->activity_id.value_or(0);
    const Marketing info = d.activity->activity_info.value_or(Marketing{});
    // Every type other than 1 is recorded as 2, but the rules are copied only if the source type
    // really is 2. A type 3 activity thus ends up as type 2 without rules.
    a.activity_type = info.activity_base.type == 1 ? 1 : 2;
    if (a.activity_type == 1)
        a.activity_disc = info.activity_base.disc;
    else if (info.activity_base.type == 2)
        a.activity_full_disc_rules = info.activity_full_disc_rules;
    return a;
}

// An activity open to scope type 1 shows for every customer, any other scope for members only.
// Whether it is running is not asked here; _createSaleItem tests in_activity separately before it
// applies a discount.
bool ChooseProductLogic::toChangeShowActivityForSingleItem(const SaleItem &line) const
{
    if (!line.activity || !line.activity->activity_info)
        return false;
    const bool member = company().is_sys == 0;
    return line.activity->activity_info->activity_base.customer_scope_type == 1 || member;
}

// ---- customer change ----

void ChooseProductLogic::_toChangeShowActivity(QList<SaleItem> *saleItems)
{
    const bool member = company().is_sys == 0;
    // Each mark is worked out anew from the line's activity and the present company, so it can be
    // withdrawn as well as set. Prices stay as they are; updateSelectedProductsPrc deals with
    // those.
    const auto mark = [member](SaleItem &l) {
        l.is_show_activity = l.activity && l.activity->activity_info && l.activity->in_activity
            && (l.activity->activity_info->activity_base.customer_scope_type == 1 || member);
    };
    if (saleItems)
        for (SaleItem &l : *saleItems)
            mark(l);
    // The cart is always marked; a list passed in is marked in addition. With a null pointer only
    // the cart changes.
    selectedProducts.update([&](QList<SaleItem> &cart) {
        for (SaleItem &l : cart)
            mark(l);
    });
    emit cartChanged();
}

void ChooseProductLogic::toSelectCompany(const Company &c, bool reload, QList<SaleItem> &lines)
{
    // The company comes first, because both the marking and the refresh read company().
    toSelectCompany(c);
    if (billType == BillType::sale)
        _toChangeShowActivity(&lines);
    emit cartChanged();
    if (reload)
        onRefresh();
}

// Works on its own copy of the lines: the cart is not written here, and the new prices reach the
// caller through callback alone. The activity marks must be up to date beforehand, as
// toSelectCompany leaves them. On bills other than a sale, callback is not called.
void ChooseProductLogic::updateSelectedProductsPrc(QList<SaleItem> lines, std::function<void(const QList<SaleItem> &)> callback)
{
    if (billType != BillType::sale)
        return;
    const bool member = company().is_sys == 0;
    for (SaleItem &l : lines) {
        double price = member ? l.custom_prc2 : l.custom_prc1;
        // A member without a price of their own pays the first level: custom_prc2 of 0 and
        // custom_prc1 of 10 give 10.
        if (member && chooseIsZero(price))
            price = l.custom_prc1;
        l.oprc = l.prc = price;
        l.trust_column = QStringLiteral("PRC");
        if (l.is_show_activity && l.activity && l.activity->activity_info && l.activity->activity_info->activity_base.type == 1) {
            if (l.activity->activity_info->activity_base.disc)
                l.disc = *l.activity->activity_info->activity_base.disc;
            // With a type 1 activity the discount is the figure set, so the column named PRC above
            // is replaced before the recalculation.
            l.trust_column = QStringLiteral("DISC");
        }
        billDispatcher.calculationItem(true, l);
    }
    if (callback)
        callback(lines);
    emit cartChanged();
    if (member)
        IToast::showToast(QStringLiteral("已更新最新价格"));
}

// Looks through the first ten customers for the built-in retail one and makes it the current
// company. If it is not among them the company stays as it was and then still runs; after a failed
// request it does not.
void ChooseProductLogic::_loadCompanies(std::function<void()> then)
{
    CompanyListRequest request;
    request.page_num = 1;
    request.page_size = 10;
    request.keyword = QString();
    request.hide_sys = 0;
    request.order_type = 0;
    CompanyApi::getCompanyList(
        this, CompanyType::customer, request,
        [this, then](BackCode, const QString &, const Json &result) {
            const Json list = result.is_object() && result.contains("list") ? result["list"] : Json::array();
            if (list.is_array())
                for (const Json &entry : list) {
                    const Company c = Company::fromJson(entry);
                    if (c.sys_name == u"零售客户") {
                        MineLogUtil::log(QStringLiteral("零售客户id   ") + QString::number(c.id));
                        toSelectCompany(c);
                    }
                }
            if (then)
                then();
        },
        [](BackCode, const QString &) {});
}

// ---- the first unit of goods made on the spot ----

UnitRequest ChooseProductLogic::_unitRequest(const QString &name)
{
    UnitRequest r;
    r.page_num = 1;
    r.page_size = 20;
    r.fuzzy_name = name;
    return r;
}

namespace {

// Replaces the unit at index 0 and leaves further units alone; an empty list gets its first entry.
void chooseSetFirstUnit(ProductDetail &d, const Unit &unit)
{
    if (d.unit_list.isEmpty())
        d.unit_list.push_back(unit);
    else
        d.unit_list.first() = unit;
}

} // namespace

// Settles the first unit before goods are created or shown. A named unit takes the best match, or
// is created when nothing matches; without a name the first system unit on the page is used. Every
// road ends in then, and a failed request passes the goods on unchanged, so the scan is not held
// up by a missing unit.
void ChooseProductLogic::_queryUnitList(const ProductDetail &d, std::function<void(const ProductDetail &)> then)
{
    const QString name = d.unit_list.isEmpty() ? QString() : d.unit_list.first().name;
    ProductApi::queryUnitList(
        this, _unitRequest(name), [d, then](BackCode, const QString &) { then(d); },
        [this, d, name, then](BackCode, const QString &, const Json &result) {
            const UnitList page = UnitList::fromJson(result);
            ProductDetail resolved = d;
            if (!name.isEmpty()) {
                if (page.list.isEmpty()) {
                    _createUnit(then, name, d);
                    return;
                }
                // The best fuzzy match comes first.
                chooseSetFirstUnit(resolved, page.list.first());
            } else {
                for (const Unit &u : page.list)
                    if (u.is_sys == 1) {
                        chooseSetFirstUnit(resolved, u);
                        break;
                    }
            }
            then(resolved);
        });
}

// Last step of _queryUnitList for a name nobody has used yet. If creating fails, then still runs
// with the unit as it was, holding its name.
void ChooseProductLogic::_createUnit(std::function<void(const ProductDetail &)> then, const QString &name, const ProductDetail &d)
{
    ProductApi::createUnit(
        this, name, [d, then](BackCode, const QString &) { then(d); },
        [this, d, then](BackCode, const QString &, const Json &result) {
            ProductDetail resolved = d;
            chooseSetFirstUnit(resolved, Unit::fromJson(result));
            emit cartChanged();
            then(resolved);
        });
}

// ChooseProductHelper's choosers are made, found and refreshed here, beside the class they need
// whole; the helper's own file knows a chooser by name only, so the chooser can include it.

ChooseProductLogic *ChooseProductHelper::putChooseProductLogic(BillType type)
{
    const QString tag = tagOf(type);
    ChooseProductLogic *logic = nullptr;
    // Asking twice for a bill type gives the same chooser, with its cart and company as they were.
    if (DI::isRegistered<ChooseProductLogic>(tag)) {
        logic = DI::find<ChooseProductLogic>(tag);
    } else {
        auto *made = new ChooseProductLogic(type);
        // The hook is handed over only at creation; a chooser already registered keeps the one it
        // has.
        if (openProductAddPage)
            made->openProductAddPage = openProductAddPage;
        logic = DI::put(made, tag);
    }
    // Recorded for a found chooser as well, because the refresh functions below visit only the
    // types noted here.
    _putTags.insert(type);
    return logic;
}

ChooseProductLogic *ChooseProductHelper::findChooseProductLogic(BillType type)
{
    const QString tag = tagOf(type);
    // Registration is checked first, so a type without a chooser gives a null pointer, which
    // callers must expect.
    return DI::isRegistered<ChooseProductLogic>(tag) ? DI::find<ChooseProductLogic>(tag) : nullptr;
}

void ChooseProductHelper::refreshAllLogicsProduct()
{
    for (BillType t : _tags()) {
        // A type can be noted while its chooser is no longer registered; that is logged and the
        // remaining ones are still refreshed.
        if (ChooseProductLogic *logic = findChooseProductLogic(t)) {
            MineLogUtil::log(QStringLiteral("已找到logic: ") + tagOf(t));
            logic->onRefresh();
        } else {
            MineLogUtil::log(QStringLiteral("未找到logic: ") + tagOf(t));
        }
    }
}

void ChooseProductHelper::refreshAllLogicsCategory()
{
    for (BillType t : _tags()) {
        if (ChooseProductLogic *logic = findChooseProductLogic(t)) {
            MineLogUtil::log(QStringLiteral("已找到logic: ") + tagOf(t));
            // Reloads the categories only; neither carts nor product lists are asked to refresh by
            // this call.
            logic->_loadCategories();
        } else {
            MineLogUtil::log(QStringLiteral("未找到logic: ") + tagOf(t));
        }
    }
}
