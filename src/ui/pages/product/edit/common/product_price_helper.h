#pragma once
// One price row per SKU row: builds them, sets a price, and fills the other units' empty prices
// from a price just entered, by the units' ratio.
#include "api_center/model/product/spec_prc_batch.h"
#include "ui/pages/product/edit/common/product_edit_params.h"

#include <optional>

class ProductEditState;

class ProductPriceHelper {
public:
    explicit ProductPriceHelper(ProductEditState *logic) : logic(logic) {}
    ProductEditState *logic;
    const QString builderId = product_edit::kPriceBuilderId;

    static bool isZero(double v);
    static bool isZero(const std::optional<double> &v) { return !v || isZero(*v); }
    // The price of a level on a row (absent for an unset member or purchase price).
    static std::optional<double> priceOf(const PrcItem &row, product_edit::PriceLevel level);
    static void setPrice(PrcItem &row, product_edit::PriceLevel level, std::optional<double> value);

    void assemblePrcList(bool refresh = false);
    void toChangePrice(int row, product_edit::PriceLevel level, std::optional<double> value);
    void autoChangeEmptyPrice(int row, product_edit::PriceLevel level, double value);
};
