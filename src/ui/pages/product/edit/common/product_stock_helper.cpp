/*
 * Keeps the initial and current stock of the goods, one row per warehouse and SKU row.
 * assembleStockList must run after the SKU rows are rebuilt, as it takes their value ids and
 * units. Edits go either to the goods' own rows or to a temporary list that toUpdateStockList
 * later commits, and they end in an update under builderId that redraws the stock section.
 */
#include "ui/pages/product/edit/common/product_stock_helper.h"

#include "common/utils/mine_log_util.h"
#include "ui/pages/product/edit/common/product_edit_state.h"

#include <algorithm>

void ProductStockHelper::assembleStockList()
{
    ProductDetail &g = logic->goods();
    const QList<StockListItem> old = g.stock_list;
    QList<StockListItem> rows;
    // With 2 warehouses and 6 SKU rows this makes 12 rows. While no warehouse is loaded the list
    // is empty, so the method has to run again once they arrive.
    for (const House &house : logic->houseList.value()) {
        for (const SpecUnitSkuItem &sku : g.spec_unit_sku_list) {
            StockListItem row;
            row.house_id = house.id;
            row.init_prc = 0.0;
            row.spec_detail1st_id = sku.spec_detail1st_id;
            row.spec_detail2nd_id = sku.spec_detail2nd_id;
            row.spec_detail3rd_id = sku.spec_detail3rd_id;
            row.unit_index = sku.unit_index;
            // A surviving key keeps its figures; batches and the SKU id start afresh.
            auto was = std::find_if(old.cbegin(), old.cend(), [&row](const StockListItem &o) {
                return o.house_id == row.house_id && product_edit::sameSpecUnit(o, row);
            });
            // A key without an old row keeps the defaults, with an initial price of 0.
            if (was != old.cend()) {
                row.init_stock = was->init_stock;
                row.cur_stock = was->cur_stock;
                row.init_prc = was->init_prc;
            }
            rows.append(row);
        }
    }
    g.stock_list = rows;
}

void ProductStockHelper::setInitStock(QList<StockListItem> &rows, const StockListItem &row, double qty) const
{
    const bool useSpec = logic->isUseSpec();
    // Without attributes the quantity goes to every row, whatever the warehouse or unit, and the
    // row argument is not read. With attributes it goes to the rows with the same value ids in the
    // same warehouse, in all their units.
    for (StockListItem &s : rows)
        if (!useSpec || (product_edit::sameSpecIds(s, row) && s.house_id == row.house_id))
            s.init_stock = qty;
}

void ProductStockHelper::toChangeInitStock(const StockListItem &row, double qty)
{
    MineLogUtil::log(QStringLiteral("toChangeInitStock value =") + QString::number(qty));
    // The record itself is not refreshed here, unlike in the batch change; just the stock section
    // is told.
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
    // Rows are copied through JSON, so later edits of the working copy do not reach the goods
    // until the next commit.
    QList<StockListItem> rows;
    for (const StockListItem &s : logic->tempStockList.value())
        rows.append(StockListItem::fromJson(s.toJson()));
    logic->goods().stock_list = rows;
    logic->product.refresh();
    updateStockLayout();
}

void ProductStockHelper::updateStockLayout() { logic->update(builderId); }
