/*
 * Keeps one price row for each SKU row and writes prices by level. Rows are matched to SKUs by
 * unit index and the three attribute value ids, so entered prices survive when units or attributes
 * change. Edits are made in place in currentPrcList, copied to the goods with syncPrcList, and
 * then announced by rebuilding the views.
 */
#include "ui/pages/product/edit/common/product_price_helper.h"

#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "storage/user_storage.h"
#include "ui/pages/product/edit/common/product_edit_state.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/unit_helper.h"

#include <cmath>


// Compares within a tolerance, because prices that went through arithmetic may miss 0 by a tiny
// amount.
bool ProductPriceHelper::isZero(double v) { return std::fabs(v) <= INumber::kTolerance; }

std::optional<double> ProductPriceHelper::priceOf(const PrcItem &row, product_edit::PriceLevel level)
{
    switch (level) {
    case product_edit::PriceLevel::retail:
        return row.custom_prc1;
    case product_edit::PriceLevel::purchase:
        return row.pur_prc;
    case product_edit::PriceLevel::member:
        return row.custom_prc2;
    }
    return std::nullopt;
}

// The retail price has no unset state, so clearing it stores 0; purchase and member prices can
// become absent.
void ProductPriceHelper::setPrice(PrcItem &row, product_edit::PriceLevel level, std::optional<double> value)
{
    switch (level) {
    case product_edit::PriceLevel::retail:
        row.custom_prc1 = value.value_or(0.0);
        break;
    case product_edit::PriceLevel::purchase:
        row.pur_prc = value;
        break;
    case product_edit::PriceLevel::member:
        row.custom_prc2 = value;
        break;
    }
}

// The result follows the order of the SKU rows. With SKUs for units 0 and 1 and price rows for
// units 1 and 2, unit 0 gets a new empty row, unit 1 keeps its prices and unit 2 is dropped.
void ProductPriceHelper::assemblePrcList(bool refresh)
{
    ProductDetail &g = logic->goods();
    if (refresh) {
        // The form puts its own first row into currentPrcList before it shows the prices.
        g.prc_list.append(PrcItem());
        return;
    }
    const bool clothing = UserStorage::isClothingShoes();
    // Clothing and shoes share one set of prices across all SKUs, taken from the first row before
    // the list is replaced.
    const PrcItem tpl = clothing && !g.prc_list.isEmpty() ? g.prc_list.first() : PrcItem();
    QList<PrcItem> rows;
    rows.reserve(g.spec_unit_sku_list.size());
    for (const SpecUnitSkuItem &sku : g.spec_unit_sku_list) {
        auto found = std::find_if(g.prc_list.cbegin(), g.prc_list.cend(),
                                  [&sku](const PrcItem &p) { return product_edit::sameSpecUnit(p, sku); });
        PrcItem row;
        if (found != g.prc_list.cend()) {
            row = *found;
            MineLogUtil::log(row.toJson(), QStringLiteral("组装 prc_list 已存在: "));
        } else {
            row.unit_index = sku.unit_index;
            row.spec_detail1st_id = sku.spec_detail1st_id;
            row.spec_detail2nd_id = sku.spec_detail2nd_id;
            row.spec_detail3rd_id = sku.spec_detail3rd_id;
            MineLogUtil::log(row.toJson(), QStringLiteral("组装 prc_list 新增加: "));
        }
        // Applies to rows that were found as well, so differing prices on later rows are
        // overwritten.
        if (clothing) {
            row.pur_prc = tpl.pur_prc;
            row.custom_prc1 = tpl.custom_prc1;
            row.custom_prc2 = tpl.custom_prc2;
            row.custom_prc3 = tpl.custom_prc3;
            row.custom_prc4 = tpl.custom_prc4;
            row.custom_prc5 = tpl.custom_prc5;
            row.custom_prc6 = tpl.custom_prc6;
            row.custom_prc7 = tpl.custom_prc7;
            row.custom_prc8 = tpl.custom_prc8;
            row.custom_prc9 = tpl.custom_prc9;
            row.custom_prc10 = tpl.custom_prc10;
        }
        rows.append(row);
    }
    // Both lists are replaced together to keep them equal.
    g.prc_list = rows;
    logic->currentPrcList.set(rows);
}

// An index outside the rows is ignored. The value is changed without notifying observers, so the
// two rebuild calls are what bring it to the screen.
void ProductPriceHelper::toChangePrice(int row, product_edit::PriceLevel level, std::optional<double> value)
{
    if (row < 0 || row >= logic->currentPrcList.value().size())
        return;
    setPrice(product_edit::mutableValue(logic->currentPrcList)[row], level, value);
    logic->syncPrcList();
    logic->toUpdate();
    logic->toUpdatePrice();
}

// Fills empty prices only: with a ratio of 12, an entered 2.5 puts 30 on a row without a price,
// while a row that has one keeps it. The entered value itself is not stored here; toChangePrice
// does that.
void ProductPriceHelper::autoChangeEmptyPrice(int row, product_edit::PriceLevel level, double value)
{
    QList<PrcItem> &rows = product_edit::mutableValue(logic->currentPrcList);
    if (row < 0 || row >= rows.size())
        return;
    const int64_t editedUnit = rows.at(row).unit_index;
    const QList<Unit> &units = logic->goods().unit_list;
    const int digits = FuncSettingCenter::priceDigit();
    for (PrcItem &p : rows) {
        const double ratio = UnitHelper::calculateTransformUnitRatio(p.unit_index, editedUnit, units);
        // Equal units need no conversion, so such a row is left alone even when its price is
        // empty.
        if (ratio == 1.0)
            continue;
        MineLogUtil::log(QStringLiteral("ratio ratio =") + QString::number(ratio));
        if (isZero(priceOf(p, level)))
            setPrice(p, level, INumber::toDoubleFromDoubleNumber(digits, value * ratio));
    }
    logic->syncPrcList();
    // The rows were changed in place, which observers do not notice without this.
    logic->currentPrcList.refresh();
    logic->toUpdate();
    logic->toUpdatePrice();
}
