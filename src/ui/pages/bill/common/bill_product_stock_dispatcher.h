#pragma once
// Finding the lines of a bill that would take more out of stock than there is.
#include "api_center/model/product/skus.h"

#include <QHash>

struct BillQtyItem {
    double qty = 0.0;
    int64_t unitIndex = 0;
};

struct BillStockItem {
    QList<double> stocks{}; // indexed by unit index
    QList<Unit> units{};
};

class BillProductStockDispatcher {
public:
    // product_id-product_sku_id-house_id-production_date-batch_name
    static QString stockKey(int64_t productId, int64_t skuId, int64_t houseId, const QString &productionDate,
                            const QString &batchName);

    QHash<QString, BillStockItem> stockMap;
    QHash<QString, BillQtyItem> qtyMap;
    QHash<QString, BillQtyItem> oldQtyMap;
    QStringList shortNames;

    QHash<QString, BillStockItem> installSkuStock(const QString &key, int64_t skuId, int64_t productId,
                                                  const QList<Skus> &skus) const;
    BillQtyItem installBillItemQty(const QString &key, QHash<QString, BillQtyItem> &map, int64_t unitIndex, double qty) const;
    // Positive: the bill's net outgoing quantity exceeds the stock, in the unit of the key's last line.
    double compareStockQtyDiff(const QString &key) const;
    void resetValue();
};
