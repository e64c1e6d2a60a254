#include "ui/pages/product/edit/common/product_stock_helper.h"

#include "common/utils/mine_log_util.h"
#include "ui/pages/product/edit/common/product_edit_state.h"

#include <QSet>

void ProductStockHelper::assembleStockList()
{
    ProductDetail &g = logic->goods();
    const QList<StockListItem> old = g.stock_list;
    QList<StockListItem> rows;
    QSet<int64_t> editorHouses;
    auto skuExists = [&g](const StockListItem &s) {
        return std::any_of(g.spec_unit_sku_list.cbegin(), g.spec_unit_sku_list.cend(),
                           [&s](const SpecUnitSkuItem &k) { return product_edit::sameSpecUnit(k, s); });
    };
    for (const House &house : logic->houseList.value()) {
        editorHouses.insert(house.id);
        for (const SpecUnitSkuItem &sku : g.spec_unit_sku_list) {
            bool kept = false;
            // Every row the cloud holds for a surviving key stays whole (its batches included).
            for (const StockListItem &o : old) {
                if (o.house_id == house.id && product_edit::sameSpecUnit(o, sku)) {
                    rows.append(o);
                    kept = true;
                }
            }
            if (kept)
                continue;
            StockListItem row;
            row.house_id = house.id;
            row.init_prc = 0.0;
            row.spec_detail1st_id = sku.spec_detail1st_id;
            row.spec_detail2nd_id = sku.spec_detail2nd_id;
            row.spec_detail3rd_id = sku.spec_detail3rd_id;
            row.unit_index = sku.unit_index;
            rows.append(row);
        }
    }
    // The editor loads one warehouse; the goods' rows of the others are not the editor's to drop.
    for (const StockListItem &o : old)
        if (!editorHouses.contains(o.house_id) && skuExists(o))
            rows.append(o);
    g.stock_list = rows;
}

void ProductStockHelper::setInitStock(QList<StockListItem> &rows, const StockListItem &row, double qty) const
{
    const bool useSpec = logic->isUseSpec();
    for (StockListItem &s : rows)
        if (!useSpec || (product_edit::sameSpecIds(s, row) && s.house_id == row.house_id))
            s.init_stock = qty;
}

void ProductStockHelper::toChangeInitStock(const StockListItem &row, double qty)
{
    MineLogUtil::log(QStringLiteral("toChangeInitStock value =") + QString::number(qty));
    setInitStock(logic->goods().stock_list, row, qty);
    updateStockLayout();
}

void ProductStockHelper::toBatchChangeStockNum(double qty)
{
    for (StockListItem &s : logic->goods().stock_list)
        s.init_stock = qty;
    logic->product.refresh();
    updateStockLayout();
}

void ProductStockHelper::toChangeTempInitStock(const StockListItem &row, double qty)
{
    setInitStock(product_edit::mutableValue(logic->tempStockList), row, qty);
    updateStockLayout();
}

void ProductStockHelper::toBatchChangeTempStockNum(double qty)
{
    logic->tempStockList.update([qty](QList<StockListItem> &rows) {
        for (StockListItem &s : rows)
            s.init_stock = qty;
    });
    updateStockLayout();
}

void ProductStockHelper::toUpdateStockList()
{
    QList<StockListItem> rows;
    for (const StockListItem &s : logic->tempStockList.value())
        rows.append(StockListItem::fromJson(s.toJson()));
    logic->goods().stock_list = rows;
    logic->product.refresh();
    updateStockLayout();
}

void ProductStockHelper::updateStockLayout() { logic->update(builderId); }
