#pragma once
// Stock rows per warehouse, SKU and unit: rebuilt from the warehouses and SKU rows, the initial
// stock of one combination or of every row, and the phone stock page's working copy.
#include "api_center/model/product/product_detail.h"

class ProductEditState;

class ProductStockHelper {
public:
    explicit ProductStockHelper(ProductEditState *logic) : logic(logic) {}
    ProductEditState *logic;
    const QString builderId = QStringLiteral("product_stock_builder_id");

    void assembleStockList();
    void toChangeInitStock(const StockListItem &row, double qty);
    void toBatchChangeStockNum(double qty);
    void toChangeTempInitStock(const StockListItem &row, double qty);
    void toBatchChangeTempStockNum(double qty);
    void toUpdateStockList();
    void updateStockLayout();

private:
    void setInitStock(QList<StockListItem> &rows, const StockListItem &row, double qty) const;
};
