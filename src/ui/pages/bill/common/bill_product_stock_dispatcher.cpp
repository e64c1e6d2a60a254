/*
 * Works out, for one stock key, how far a bill's quantity goes beyond the stock. installSkuStock
 * builds the stock entry and returns it without storing it, while installBillItemQty adds up the
 * bill's lines in the map it is given. That sum converts units with the units found in stockMap,
 * so the key's stock has to be there before a second line is added.
 */
#include "ui/pages/bill/common/bill_product_stock_dispatcher.h"

#include "ui/pages/shared/unit_helper.h"

QString BillProductStockDispatcher::stockKey(int64_t productId, int64_t skuId, int64_t houseId,
                                             const QString &productionDate, const QString &batchName)
{
    // Both texts go in through one arg call, so a "%5" inside the date is not taken for the
    // batch's place.
    return QStringLiteral("%1-%2-%3-%4-%5").arg(productId).arg(skuId).arg(houseId).arg(productionDate, batchName);
}

QHash<QString, BillStockItem> BillProductStockDispatcher::installSkuStock(const QString &key, int64_t skuId,
                                                                          int64_t productId, const QList<Skus> &skus) const
{
    for (const Skus &entry : skus) {
        if (entry.base.id != productId || entry.spec_unit_sku_list.isEmpty()
            || entry.spec_unit_sku_list.first().product_sku_id != skuId)
            continue;
        BillStockItem item;
        bool found = false;
        for (const Stock &row : entry.stock_list) {
            if (stockKey(entry.base.id, row.product_sku_id, row.house_id, row.production_date, row.batch_name) != key)
                continue;
            for (const UnitStocks &us : row.unit_stocks)
                item.stocks.push_back(us.cur_stock);
            found = true;
            break;
        }
        // No row has this key: every unit gets 0.0, so the key counts as known with nothing in
        // stock.
        if (!found)
            for (qsizetype i = 0; i < entry.unit_list.size(); ++i)
                item.stocks.push_back(0.0);
        item.units = entry.unit_list;
        return {{key, item}};
    }
    return {};
}

BillQtyItem BillProductStockDispatcher::installBillItemQty(const QString &key, QHash<QString, BillQtyItem> &map,
                                                           int64_t unitIndex, double qty) const
{
    auto it = map.find(key);
    if (it == map.end())
        return *map.insert(key, BillQtyItem{qty, unitIndex});
    const QList<Unit> units = stockMap.value(key).units;
    // The sum moves to the new line's unit: with 2 held, a ratio of 12 and 5 added, it becomes 5 +
    // 2 * 12 = 29.
    it->qty = qty + it->qty * UnitHelper::calculateTransformUnitRatio(it->unitIndex, unitIndex, units);
    it->unitIndex = unitIndex;
    return *it;
}

double BillProductStockDispatcher::compareStockQtyDiff(const QString &key) const
{
    const auto s = stockMap.constFind(key);
    const auto q = qtyMap.constFind(key);
    if (s == stockMap.cend() || q == qtyMap.cend())
        return 0.0;
    const int64_t u = q->unitIndex;
    // A stock row without a value for the unit: derive it from the main unit's stock when there
    // is one, else count nothing in stock.
    double stock = 0.0;
    if (u >= 0 && u < s->stocks.size())
        stock = s->stocks.at(u);
    else if (!s->stocks.isEmpty())
        stock = s->stocks.first() * UnitHelper::calculateTransformUnitRatio(0, u, s->units);
    double qty = q->qty;
    const auto old = oldQtyMap.constFind(key);
    // The old quantity is taken off first: 10 now, 4 before and 5 in stock, all in one unit, give
    // 10 - 4 - 5 = 1 too many.
    if (old != oldQtyMap.cend())
        qty -= old->qty * UnitHelper::calculateTransformUnitRatio(old->unitIndex, u, s->units);
    return qty - stock;
}

void BillProductStockDispatcher::resetValue()
{
    stockMap.clear();
    qtyMap.clear();
    oldQtyMap.clear();
    shortNames.clear();
}
