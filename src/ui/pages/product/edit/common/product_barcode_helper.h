#pragma once
// The goods' barcodes in the editor: the own barcode of goods with one SKU, the codes of the SKU
// rows, generation in the cloud, and the check that a scanned code is free.
#include "api_center/model/product/product_detail.h"

#include <functional>

class ProductEditState;

class ProductBarcodeHelper {
public:
    explicit ProductBarcodeHelper(ProductEditState *logic) : logic(logic) {}
    ProductEditState *logic;

    void toChangeBarcode(const QString &code);
    void createProductCode();
    void createProductCodeBatch();
    void createProductCodeBatchTemp();
    void toChangeTempSkuCode(const SpecUnitSkuItem &row, const QString &code);
    QString getStockBarcodeFromSku(const StockListItem &row) const;
    void toChangeStockSpecBarcode(const StockListItem &row, const QString &code);
    void checkProductCode(const QString &code, std::function<void()> onFree);

    // Fills the rows without a code from the generated codes, position by position.
    static void fillCodes(QList<SpecUnitSkuItem> &rows, const QStringList &codes);
};
