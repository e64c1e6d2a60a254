#pragma once
// Brings goods data into the editor: a whole record to modify, the cashier's offered goods, a
// searched name, a matching hit and the cloud goods library's entry for a barcode.
#include "api_center/model/product/adjust_stock.h"
#include "api_center/model/product/product_detail.h"

#include <functional>
#include <optional>

class ProductEditState;

class ProductDetailHelper {
public:
    explicit ProductDetailHelper(ProductEditState *logic) : logic(logic) {}
    ProductEditState *logic;


    void queryProductFromCloud(const QString &code, std::function<void()> finish = {});
    void transferProductDetail(const Json &map, const QString &code);
    void transferIntelligentProductDetail(const ProductSearch &hit);
    void receiveFromSearchNoProduct(const std::optional<ProductDetail> &sendProduct);
    void receiveProductDetailFromNewProduct(const ProductDetail &record);
    void receiveProductDetail(const Json &map);
    void queryProductDetailRaw(int64_t id);

private:
    // Sets the retail price of every row while the first row's is still zero.
    void fillRetailPrice(double price);
};
