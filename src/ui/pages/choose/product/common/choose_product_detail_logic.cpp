/*
 * Edits one bill line of a chosen product: pddItem when isPdd holds, saleItem otherwise.
 * receiveProductDetail has to come first, since receiveItem copies a given line or builds a new
 * one from that detail. Changes of spec, unit, quantity or price write to the line, look up stock
 * or price rows by spec ids and unit index, have billDispatcher recompute sale lines, and emit
 * rebuild. Before the line is handed over, confirmItem or checkItem fills in SKU, bar code and
 * price levels and then checks it.
 */
#include "ui/pages/choose/product/common/choose_product_detail_logic.h"

#include <algorithm>

#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/common/choose_scale.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/unit_helper.h"

#include <QPointer>
#include <cmath>

namespace {

// Values within the tolerance count as zero, so a rounding remainder is not taken for a real
// price.
bool detailIsZero(double x) { return std::abs(x) <= INumber::kTolerance; }

// Price, stock and SKU rows share these three field names, so one template serves them all. All
// three ids must agree, including those of levels the product does not use.
template <typename Row>
bool detailSameSpec(const Row &row, int64_t id1, int64_t id2, int64_t id3)
{
    return row.spec_detail1st_id == id1 && row.spec_detail2nd_id == id2 && row.spec_detail3rd_id == id3;
}

// Without a unitIndex the first row of the spec is taken, whatever its unit. The result points
// into d.stock_list, so it is valid only while that list is unchanged.
const StockListItem *detailStockRow(const ProductDetail &d, int64_t id1, int64_t id2, int64_t id3, std::optional<int64_t> unitIndex)
{
    for (const StockListItem &s : d.stock_list)
        if (detailSameSpec(s, id1, id2, id3) && (!unitIndex || s.unit_index == *unitIndex))
            return &s;
    return nullptr;
}

} // namespace

ChooseProductDetailLogic::ChooseProductDetailLogic(QObject *parent) : BaseController(parent)
{
    // These values stand only until receiveProductDetail replaces the whole detail.
    productDetail.base.product_type_name = QStringLiteral("未分类");
    productDetail.base.status = 1;
    productDetail.base.product_type = 1;
    isBalanceReady.set(ChooseScale::instance().isOpen());
}

ChooseProductDetailLogic::~ChooseProductDetailLogic() = default;

void ChooseProductDetailLogic::viewWillAppear() { MineLogUtil::log(QStringLiteral("ChooseProductDetailLogic viewWillAppear")); }

ChooseProductLogic *ChooseProductDetailLogic::chooseProductLogic() const
{
    return ChooseProductHelper::findChooseProductLogic(billType);
}

bool ChooseProductDetailLogic::isMemberPriced() const
{
    const ChooseProductLogic *chooser = chooseProductLogic();
    // Without a chooser there is no member price, and the first customer price applies.
    return chooser && chooser->isShowCustomPrc();
}

// ---- loading ----

void ChooseProductDetailLogic::receiveProductDetail(const ProductDetail &detail) { productDetail = detail; }

void ChooseProductDetailLogic::receiveItem(const std::optional<SaleItem> &line)
{
    // The line is copied by way of its JSON, so edits here do not reach the caller's line. In pdd
    // mode a sale line cannot be used and a new item is built instead.
    if (line && !isPdd())
        saleItem = SaleItem::fromJson(line->toJson());
    else
        _initItem();
    _syncItemData();
    emit rebuild();
}

void ChooseProductDetailLogic::receiveItem(const PddItem &line)
{
    // The mirror case: outside pdd mode the given line is passed over and a new sale line is
    // built.
    if (isPdd())
        pddItem = PddItem::fromJson(line.toJson());
    else
        _initItem();
    _syncItemData();
    emit rebuild();
}

void ChooseProductDetailLogic::_syncItemData()
{
    // Id and name come from the loaded detail and go into both items, so an older line cannot keep
    // an outdated name.
    saleItem.product_id = pddItem.product_id = productDetail.base.id;
    saleItem.product_name = pddItem.product_name = productDetail.base.name;
}

void ChooseProductDetailLogic::_initItem()
{
    if (isPdd()) {
        pddItem = PddItem{};
        pddItem.id = pddItem.product_id = productDetail.base.id;
        pddItem.product_name = productDetail.base.name;
        pddItem.picture1 = productDetail.base.picture1;
        pddItem.bar_code = productDetail.base.bar_code;
        pddItem.product_spec = productDetail.base.product_spec;
        pddItem.unit_name = productDetail.unit_list.isEmpty() ? QString() : productDetail.unit_list.first().name;
        // The count is kept in the first unit, which matches unit_index 0 here and in
        // _setPddItemQty.
        pddItem.unit_index = 0;
        pddItem.units = productDetail.unit_list;
        _setInitSpecPdd();
        return;
    }
    _assembleSaleItem();
    const QList<Unit> &units = productDetail.unit_list;
    if (units.isEmpty()) {
        saleItem.unit_index = 0;
        saleItem.unit_name.clear();
    } else {
        // Purchases start with the last unit and other bills with the first: with bottle and case
        // listed, a purchase starts at case with index 1. The list position serves as unit index,
        // so unit_list has to be in index order.
        const Unit &u = isPurBill() ? units.last() : units.first();
        saleItem.unit_index = isPurBill() ? units.size() - 1 : 0;
        saleItem.unit_name = u.name;
    }
    const ChooseProductLogic *chooser = chooseProductLogic();
    // Has to be settled before _setInitSpec, because _setItemPrice reads is_show_activity to
    // decide on the activity discount.
    saleItem.is_show_activity = chooser && chooser->toChangeShowActivityForSingleItem(saleItem);
    _setInitSpec();
}

void ChooseProductDetailLogic::_assembleSaleItem()
{
    const Base &b = productDetail.base;
    // Starting from an empty line clears quantity, price and spec choices left from the product
    // edited before.
    saleItem = SaleItem{};
    saleItem.id = saleItem.product_id = b.id;
    saleItem.product_name = b.name;
    saleItem.picture1 = b.picture1;
    saleItem.picture2 = b.picture2;
    saleItem.picture3 = b.picture3;
    saleItem.picture4 = b.picture4;
    saleItem.picture5 = b.picture5;
    saleItem.product_type = b.product_type;
    saleItem.sku_number = b.sku_number;
    saleItem.spec_num = b.spec_num;
    saleItem.use_batch = b.use_batch;
    saleItem.use_shelf_life = b.use_shelf_life;
    saleItem.remark = b.remark;
    saleItem.product_spec = b.product_spec;
    saleItem.bar_code = b.bar_code;
    // The cart's stock tip and price rows work on these after the line is handed back.
    saleItem.units = productDetail.unit_list;
    saleItem.prcs = productDetail.prc_list;
    // Activities apply to sales only; on other bills the line must not carry one, as the discount
    // and the activity checks below rely on it.
    saleItem.activity = isSale() ? productDetail.activity : std::nullopt;
    const ChooseProductLogic *chooser = chooseProductLogic();
    saleItem.activity_detail = isSale() && chooser ? chooser->assembleActivityDetail(productDetail) : std::nullopt;
}

void ChooseProductDetailLogic::_setInitSpec()
{
    if (productDetail.base.spec_num > 0) {
        // The array maps group number to field, so group 0 fills the first id. Each of the first
        // three groups is preset to its first value; a group without values leaves its id as it
        // was.
        int64_t *ids[3] = {&saleItem.spec_detail1st_id, &saleItem.spec_detail2nd_id, &saleItem.spec_detail3rd_id};
        for (int i = 0; i < 3 && i < productDetail.spec_list.size(); ++i)
            if (!productDetail.spec_list.at(i).spec_details.isEmpty())
                *ids[i] = productDetail.spec_list.at(i).spec_details.first().id;
    }
    _setItemPrice();
    // Comes after _setItemPrice, whose stock tip was still worked out with the previous stock;
    // this call reads the stock and redoes the tip.
    _setCurStock();
    saleItem.spec_detail_names = ChooseProductLogic::getSelectedSpecNames(saleItem.spec_detail1st_id, saleItem.spec_detail2nd_id,
                                                                          saleItem.spec_detail3rd_id, productDetail);
}

void ChooseProductDetailLogic::_setInitSpecPdd()
{
    if (productDetail.base.spec_num > 0) {
        int64_t *ids[3] = {&pddItem.spec_detail1st_id, &pddItem.spec_detail2nd_id, &pddItem.spec_detail3rd_id};
        for (int i = 0; i < 3 && i < productDetail.spec_list.size(); ++i)
            if (!productDetail.spec_list.at(i).spec_details.isEmpty())
                *ids[i] = productDetail.spec_list.at(i).spec_details.first().id;
        _setPddItemQty();
    } else if (isWeightProduct()) {
        _setPddItemQty();
    }
    pddItem.spec_detail_names = ChooseProductLogic::getSelectedSpecNames(pddItem.spec_detail1st_id, pddItem.spec_detail2nd_id,
                                                                         pddItem.spec_detail3rd_id, productDetail);
}

void ChooseProductDetailLogic::_setPddItemQty()
{
    // No unit is given, so the first stock row of the spec counts whatever its unit; a missing row
    // counts as 0.
    const StockListItem *row =
        detailStockRow(productDetail, pddItem.spec_detail1st_id, pddItem.spec_detail2nd_id, pddItem.spec_detail3rd_id, std::nullopt);
    const double stock = row ? row->cur_stock : 0.0;
    // The counted quantity starts equal to the stock, so the difference is 0 until
    // toChangeActualQty changes it.
    pddItem.actual_qty = pddItem.current_qty = stock;
    pddItem.diff_qty = 0.0;
    pddItem.unit_index = 0;
}

// Puts the line on a given SKU by copying its spec ids, unit and code from the SKU row. An unknown
// SKU leaves the line as it is and sends no rebuild.
void ChooseProductDetailLogic::presetSku(int64_t productSkuId)
{
    if (isPdd())
        return;
    for (const SpecUnitSkuItem &s : productDetail.spec_unit_sku_list) {
        if (s.product_sku_id != productSkuId)
            continue;
        saleItem.spec_detail1st_id = s.spec_detail1st_id;
        saleItem.spec_detail2nd_id = s.spec_detail2nd_id;
        saleItem.spec_detail3rd_id = s.spec_detail3rd_id;
        saleItem.unit_index = s.unit_index;
        saleItem.unit_name = UnitHelper::getUnitByUnitIndex(s.unit_index, productDetail.unit_list).name;
        saleItem.product_sku_id = s.product_sku_id;
        // A SKU without a code of its own keeps the bar code the line already has.
        if (!s.code.isEmpty())
            saleItem.bar_code = s.code;
        saleItem.spec_detail_names = ChooseProductLogic::getSelectedSpecNames(saleItem.spec_detail1st_id, saleItem.spec_detail2nd_id,
                                                                              saleItem.spec_detail3rd_id, productDetail);
        // Price and stock are found by spec ids and unit index, so both are read again once these
        // are set. The price step also puts the quantity back to 1.
        _setItemPrice();
        _setCurStock();
        emit rebuild();
        return;
    }
}

// ---- prices and stock ----

QString ChooseProductDetailLogic::_getPriceKey() const
{
    if (billType == BillType::pur)
        return QStringLiteral("pur_prc");
    return isMemberPriced() ? QStringLiteral("custom_prc2") : QStringLiteral("custom_prc1");
}

double ChooseProductDetailLogic::_getPriceByLevel(const PrcItem &row, const QString &key) const
{
    double v = 0.0;
    if (key == u"pur_prc")
        v = row.pur_prc.value_or(0.0);
    else if (key == u"custom_prc2")
        v = row.custom_prc2.value_or(0.0);
    else
        v = row.custom_prc1;
    // On a sale a level without a price falls back to the first customer price: a member price of
    // 0 with custom_prc1 at 12.5 gives 12.5. Elsewhere a zero stays.
    if (isSale() && detailIsZero(v))
        v = row.custom_prc1;
    return v;
}

PrcItem ChooseProductDetailLogic::_priceRow() const
{
    for (const PrcItem &r : productDetail.prc_list)
        if (detailSameSpec(r, saleItem.spec_detail1st_id, saleItem.spec_detail2nd_id, saleItem.spec_detail3rd_id)
            && r.unit_index == saleItem.unit_index)
            return r;
    // No matching row gives an empty one, so callers can read prices without a null check.
    return PrcItem{};
}

// Starts the line's figures afresh for the current spec and unit: quantity 1, list price, and the
// activity's discount or none. A price, discount or quantity entered before is lost, so this
// belongs after a change of unit or SKU, not after a change of quantity.
void ChooseProductDetailLogic::_setItemPrice()
{
    const PrcItem row = _priceRow();
    saleItem.activity = isSale() ? productDetail.activity : std::nullopt;
    const ChooseProductLogic *chooser = chooseProductLogic();
    saleItem.activity_detail = isSale() && chooser ? chooser->assembleActivityDetail(productDetail) : std::nullopt;
    // The discount counts only when the activity is shown on this line, is of type 1 and actually
    // carries a discount value.
    const bool activityDisc = saleItem.is_show_activity && saleItem.activity_detail && saleItem.activity_detail->activity_type == 1
        && saleItem.activity_detail->activity_disc;
    // 100 means full price, so a line without an activity discount is not reduced.
    saleItem.disc = activityDisc ? *saleItem.activity_detail->activity_disc : 100.0;
    const double price = _getPriceByLevel(row, _getPriceKey());
    saleItem.prc = saleItem.oprc = price;
    saleItem.qty = 1.0;
    saleItem.amt = price;
    saleItem.trust_column = QStringLiteral("DISC");
    // The quantity is converted to the main unit before it is compared: one case of 12 counts as
    // 12, which sets the tip against a stock of 10 but not against 12. When zero sale is open the
    // flag is left alone.
    if (!FuncSettingCenter::isOpenZeroSale())
        saleItem.is_show_stock_tip =
            ChooseProductLogic::getMainUnitQty(saleItem.unit_index, productDetail.unit_list, saleItem.qty) - saleItem.cur_stock
            > INumber::kTolerance;
    // Without a discount the amount of one piece is already the price set above; only a discount
    // needs the calculation.
    if (activityDisc)
        billDispatcher.calculationItem(isSale(), saleItem);
}

void ChooseProductDetailLogic::_setCurStock()
{
    const StockListItem *row = detailStockRow(productDetail, saleItem.spec_detail1st_id, saleItem.spec_detail2nd_id,
                                              saleItem.spec_detail3rd_id, saleItem.unit_index);
    // A missing row for this spec and unit counts as no stock.
    saleItem.cur_stock = row ? row->cur_stock : 0.0;
    // The tip depends on cur_stock, so it is worked out again each time the stock is read.
    if (!FuncSettingCenter::isOpenZeroSale())
        saleItem.is_show_stock_tip =
            ChooseProductLogic::getMainUnitQty(saleItem.unit_index, productDetail.unit_list, saleItem.qty) - saleItem.cur_stock
            > INumber::kTolerance;
}

void ChooseProductDetailLogic::_recalculate()
{
    // Runs before the tip, so the comparison uses the line as the calculation left it.
    billDispatcher.calculationItem(isSale(), saleItem);
    if (!FuncSettingCenter::isOpenZeroSale())
        saleItem.is_show_stock_tip =
            ChooseProductLogic::getMainUnitQty(saleItem.unit_index, productDetail.unit_list, saleItem.qty) - saleItem.cur_stock
            > INumber::kTolerance;
}

// ---- changes ----

void ChooseProductDetailLogic::selectSpec(const SpecDetail &value, int groupIndex)
{
    int64_t *sale[3] = {&saleItem.spec_detail1st_id, &saleItem.spec_detail2nd_id, &saleItem.spec_detail3rd_id};
    int64_t *pdd[3] = {&pddItem.spec_detail1st_id, &pddItem.spec_detail2nd_id, &pddItem.spec_detail3rd_id};
    // Only groups 0 to 2 have a field. Any other index writes nothing, while names and stock below
    // are still refreshed.
    if (groupIndex >= 0 && groupIndex < 3)
        *(isPdd() ? pdd : sale)[groupIndex] = value.id;
    if (isPdd()) {
        pddItem.spec_detail_names = ChooseProductLogic::getSelectedSpecNames(pddItem.spec_detail1st_id, pddItem.spec_detail2nd_id,
                                                                             pddItem.spec_detail3rd_id, productDetail);
        // Choosing another spec starts the count over: the stock of the new combination replaces a
        // quantity already entered.
        _setPddItemQty();
    } else {
        saleItem.spec_detail_names = ChooseProductLogic::getSelectedSpecNames(saleItem.spec_detail1st_id, saleItem.spec_detail2nd_id,
                                                                              saleItem.spec_detail3rd_id, productDetail);
        _setCurStock();
    }
    emit rebuild();
}

void ChooseProductDetailLogic::toChangeUnit(const Unit &unit)
{
    if (isPdd())
        return;
    // Index and name come first: initWeightInstance passes the name to the scale, and completeItem
    // and _setItemPrice look up their rows by the index.
    saleItem.unit_index = unit.unit_index;
    saleItem.unit_name = unit.name;
    // Lets the scale set the quantity again after the change of unit.
    saleItem.is_modify_weight = false;
    initWeightInstance();
    completeItem();
    _setItemPrice();
    emit rebuild();
}

void ChooseProductDetailLogic::toChangeQty(OperationType operationType, std::optional<double> qty)
{
    const int digits = FuncSettingCenter::qtyDigit();
    double next = 0.0;
    switch (operationType) {
    case OperationType::min:
        // Without a given quantity plus and minus move by 1, whereas a plain change without one
        // sets 0.
        next = INumber::toDoubleFromCalcDoubles(QStringLiteral("-"), saleItem.qty, qty.value_or(1.0), digits);
        break;
    case OperationType::add:
        next = INumber::toDoubleFromCalcDoubles(QStringLiteral("+"), saleItem.qty, qty.value_or(1.0), digits);
        break;
    case OperationType::change:
        next = qty.value_or(0.0);
        break;
    }
    // A minus cannot take the line below zero: 0.5 less 1 gives -0.5 and is stored as 0.
    saleItem.qty = next < -INumber::kTolerance ? 0.0 : next;
    // Marks the price as the entered value, so a new quantity is calculated from the unit price
    // and not from a discount or amount typed earlier.
    saleItem.trust_column = QStringLiteral("PRC");
    _recalculate();
    emit rebuild();
}

void ChooseProductDetailLogic::toChangeActualQty(OperationType operationType, std::optional<double> qty)
{
    const int digits = FuncSettingCenter::qtyDigit();
    // Counts are cut, not rounded up, so a count never shows more than was entered: with two
    // digits 1.239 becomes 1.23.
    const auto down = [digits](double x) { return INumber::toDoubleFromDoubleNumber(digits, x, RoundingMode::roundDown); };
    switch (operationType) {
    case OperationType::min:
        pddItem.actual_qty = down(pddItem.actual_qty - qty.value_or(1.0));
        break;
    case OperationType::add:
        pddItem.actual_qty = down(pddItem.actual_qty + qty.value_or(1.0));
        break;
    case OperationType::change:
        pddItem.actual_qty = qty.value_or(0.0);
        break;
    }
    // The sheet's field bounds the count; a minus at 0 goes below it.
    pddItem.actual_qty = down(pddItem.actual_qty);
    // The stock is cut to the same digits before the subtraction, so the difference fits the two
    // figures: 7 counted against 10 gives -3.
    pddItem.current_qty = down(pddItem.current_qty);
    pddItem.diff_qty = INumber::toDoubleFromCalcDoubles(QStringLiteral("-"), pddItem.actual_qty, pddItem.current_qty, digits,
                                                        RoundingMode::roundDown);
    emit rebuild();
}

void ChooseProductDetailLogic::toChangePrice(ChangeType change, double value)
{
    if (isPdd())
        return;
    // A price typed by hand ends the discount of a shown type 2 activity. This comes before the
    // switch, so a newly typed discount still replaces the 100.
    if (isFullDiscActivity() && saleItem.is_show_activity)
        saleItem.disc = 100.0;
    switch (change) {
    case ChangeType::prc:
        // trust_column names the field just entered, here and in the cases below, so the
        // calculation can tell it from the figures to be derived.
        saleItem.trust_column = QStringLiteral("PRC");
        saleItem.prc = value;
        // The original price normally stays, to compare with the changed one. It follows the typed
        // price when there is no list price to keep, and on purchases.
        if (detailIsZero(retailPrice()) || isPurBill())
            saleItem.oprc = value;
        break;
    case ChangeType::disc:
        saleItem.trust_column = QStringLiteral("DISC");
        saleItem.disc = value;
        break;
    case ChangeType::amt:
        saleItem.trust_column = QStringLiteral("AMT");
        saleItem.amt = value;
        break;
    }
    _recalculate();
    emit rebuild();
}

// ---- weighing ----

bool ChooseProductDetailLogic::isWeightProduct() const
{
    // One weighed unit is enough here, whichever unit the line uses; isWeighing asks about the
    // line's current unit.
    for (const Unit &u : productDetail.unit_list)
        if (u.is_weighing == 1)
            return true;
    return false;
}

bool ChooseProductDetailLogic::isWeighing() const
{
    // The unit is found by its index and not by its position in the list; an index no unit has
    // counts as not weighed.
    const int64_t index = isPdd() ? pddItem.unit_index : saleItem.unit_index;
    for (const Unit &u : productDetail.unit_list)
        if (u.unit_index == index)
            return u.is_weighing == 1;
    return false;
}

void ChooseProductDetailLogic::initWeightInstance()
{
    // Asks about the product, not the current unit, so readings may arrive while an unweighed unit
    // is selected; onWeightReading filters those out.
    if (!isWeightProduct())
        return;
    // The scale can report long after this call, so the callback checks that the controller still
    // exists and is open.
    QPointer<ChooseProductDetailLogic> self(this);
    ChooseScale::instance().readWeight(
        [self](double weight) {
            if (self && !self->isClosed())
                self->onWeightReading(weight);
        },
        saleItem.unit_name);
}

void ChooseProductDetailLogic::onWeightReading(double weight)
{
    // Updated before the early returns, so the scale's state stays right even when the reading
    // itself is not used.
    isBalanceReady.set(ChooseScale::instance().isOpen());
    if (isPdd() || !isWeighing())
        return;
    double w = INumber::toDoubleFromDoubleNumber(FuncSettingCenter::qtyDigit(), weight);
    // A scale can report less than zero, for example when a tared container is lifted off; such a
    // reading counts as 0.
    if (w < 0)
        w = 0.0;
    // A steady weight is dropped here, so repeated readings do not recalculate and redraw the line
    // each time.
    if (std::abs(w - saleItem.qty) <= INumber::kTolerance)
        return;
    // While is_modify_weight is set the scale does not overwrite the quantity; toChangeUnit and
    // confirmItem clear the flag.
    if (!saleItem.is_modify_weight)
        toChangeQty(OperationType::change, w);
}

void ChooseProductDetailLogic::connectBalance()
{
    QPointer<ChooseProductDetailLogic> self(this);
    ChooseScale::instance().init(
        [self] {
            if (!self || self->isClosed())
                return;
            self->isBalanceReady.set(ChooseScale::instance().isOpen());
            // Reading starts only once the scale has reported back, and then for the line's
            // current unit.
            self->initWeightInstance();
        },
        false);
}

// ---- completion ----

void ChooseProductDetailLogic::completeItem()
{
    const bool pdd = isPdd();
    // References to the active item's fields let the code below fill either kind of line.
    int64_t &skuId = pdd ? pddItem.product_sku_id : saleItem.product_sku_id;
    QString &barCode = pdd ? pddItem.bar_code : saleItem.bar_code;
    const int64_t unitIndex = pdd ? pddItem.unit_index : saleItem.unit_index;
    // Without specs the unit alone decides the SKU, and the bar code stays as it is.
    if (productDetail.base.spec_num < 1) {
        for (const SpecUnitSkuItem &s : productDetail.spec_unit_sku_list)
            if (s.unit_index == unitIndex) {
                skuId = s.product_sku_id;
                break;
            }
    } else {
        // With specs the SKU depends on ids and unit together. Without a match the old SKU and
        // code remain, which is why checkItem calls checkCombination afterwards.
        if (const SpecUnitSkuItem *s = _matchingSku(true)) {
            skuId = s->product_sku_id;
            barCode = s->code;
        }
        QString &names = pdd ? pddItem.spec_detail_names : saleItem.spec_detail_names;
        names = pdd ? ChooseProductLogic::getSelectedSpecNames(pddItem.spec_detail1st_id, pddItem.spec_detail2nd_id,
                                                               pddItem.spec_detail3rd_id, productDetail)
                    : ChooseProductLogic::getSelectedSpecNames(saleItem.spec_detail1st_id, saleItem.spec_detail2nd_id,
                                                               saleItem.spec_detail3rd_id, productDetail);
    }
    if (!pdd)
        setPriceDetailForSaleItem(saleItem, productDetail.prc_list);
}

void ChooseProductDetailLogic::setPriceDetailForSaleItem(SaleItem &line, const QList<PrcItem> &prices) const
{
    for (const PrcItem &r : prices) {
        if (!detailSameSpec(r, line.spec_detail1st_id, line.spec_detail2nd_id, line.spec_detail3rd_id) || r.unit_index != line.unit_index)
            continue;
        // Only the price levels and their detail are filled in; prc keeps the value the user may
        // have typed. A line without a matching row is left unchanged.
        line.custom_prc1 = r.custom_prc1;
        line.custom_prc2 = r.custom_prc2.value_or(0.0);
        line.prc_detail = isSale() ? std::optional<PrcDetail>(ChooseProductLogic::installSaleDetail(r)) : std::nullopt;
        return;
    }
}

// Reads the ids from whichever item is active. The result points into productDetail, so it must
// not be kept after a new detail is received; withUnit false ignores the unit.
const SpecUnitSkuItem *ChooseProductDetailLogic::_matchingSku(bool withUnit) const
{
    const bool pdd = isPdd();
    const int64_t id1 = pdd ? pddItem.spec_detail1st_id : saleItem.spec_detail1st_id;
    const int64_t id2 = pdd ? pddItem.spec_detail2nd_id : saleItem.spec_detail2nd_id;
    const int64_t id3 = pdd ? pddItem.spec_detail3rd_id : saleItem.spec_detail3rd_id;
    const int64_t unitIndex = pdd ? pddItem.unit_index : saleItem.unit_index;
    for (const SpecUnitSkuItem &s : productDetail.spec_unit_sku_list)
        if (detailSameSpec(s, id1, id2, id3) && (!withUnit || s.unit_index == unitIndex))
            return &s;
    return nullptr;
}

bool ChooseProductDetailLogic::checkCombination() const
{
    // Products without specs have no combination that could be missing, so they pass without a
    // lookup.
    if (productDetail.base.spec_num < 1 || _matchingSku(true))
        return true;
    IToast::showToast(QStringLiteral("该规格组合暂无商品，请重新选择"));
    return false;
}

bool ChooseProductDetailLogic::confirmItem()
{
    // Clears the mark of a hand-changed weight before the check, so the line is handed over
    // without it.
    if (!isPdd())
        saleItem.is_modify_weight = false;
    return checkItem();
}

bool ChooseProductDetailLogic::checkItem()
{
    // Runs first, so the checks below see the SKU, bar code and price levels of the final choice.
    completeItem();
    if (!checkCombination())
        return false;
    // The chooser's own rules decide when there is one. Without it a pdd line passes as it is,
    // while a sale line still needs a quantity above 0.
    const ChooseProductLogic *chooser = chooseProductLogic();
    if (isPdd())
        return !chooser || chooser->checkProduct(pddItem);
    if (chooser)
        return chooser->checkProduct(saleItem);
    if (saleItem.qty <= INumber::kTolerance) {
        IToast::showToast(QStringLiteral("数量必须大于0"));
        return false;
    }
    return true;
}

// ---- values for display ----

double ChooseProductDetailLogic::stockNum() const
{
    const bool pdd = isPdd();
    // Reads the row of unit 0, whatever unit the line uses, whereas _setCurStock reads the row of
    // the line's own unit.
    const StockListItem *row = detailStockRow(productDetail, pdd ? pddItem.spec_detail1st_id : saleItem.spec_detail1st_id,
                                              pdd ? pddItem.spec_detail2nd_id : saleItem.spec_detail2nd_id,
                                              pdd ? pddItem.spec_detail3rd_id : saleItem.spec_detail3rd_id, 0);
    return row ? row->cur_stock : 0.0;
}

// The list price for the current bill and not always the first customer price: a purchase gives
// the purchase price, a member-priced bill the member price.
double ChooseProductDetailLogic::retailPrice() const { return _getPriceByLevel(_priceRow(), _getPriceKey()); }

// Has no fallback, so 0 means that no member price is set for this spec and unit.
double ChooseProductDetailLogic::vipPrice() const { return _priceRow().custom_prc2.value_or(0.0); }

QString ChooseProductDetailLogic::specName() const
{
    if (productDetail.base.spec_num < 1)
        return QString();
    return isPdd() ? pddItem.spec_detail_names : saleItem.spec_detail_names;
}

QString ChooseProductDetailLogic::barCode() const
{
    // With a single unit and no specs there is just the product's own code. Otherwise the SKU's
    // code comes first, and the product's code fills in when the SKU is missing or has none.
    if (productDetail.base.spec_num < 1 && productDetail.base.unit_num < 2)
        return productDetail.base.bar_code;
    const SpecUnitSkuItem *s = _matchingSku(true);
    return s && !s->code.isEmpty() ? s->code : productDetail.base.bar_code;
}

std::array<int64_t, 3> ChooseProductDetailLogic::detailIds() const
{
    if (isPdd())
        return {pddItem.spec_detail1st_id, pddItem.spec_detail2nd_id, pddItem.spec_detail3rd_id};
    return {saleItem.spec_detail1st_id, saleItem.spec_detail2nd_id, saleItem.spec_detail3rd_id};
}

bool ChooseProductDetailLogic::isDiscActivity() const
{
    // The activity is attached only on sales, so this and isFullDiscActivity are false on a line
    // built for another bill. They differ only in the activity type, 1 here and 2 there.
    const auto &a = saleItem.activity;
    return a && a->in_activity && a->activity_info && a->activity_info->activity_base.type == 1;
}

bool ChooseProductDetailLogic::isFullDiscActivity() const
{
    const auto &a = saleItem.activity;
    return a && a->in_activity && a->activity_info && a->activity_info->activity_base.type == 2;
}
