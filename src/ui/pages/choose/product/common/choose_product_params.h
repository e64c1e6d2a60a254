#pragma once
// Page arguments of the new-product road: what the new-product pop-up opens with, what it hands
// the goods editor, and what the editor's add page pops once it has saved the goods.
#include "api_center/model/product/product_detail.h"
#include "router/router_arguments.h"

#include <optional>

// {product, where, billType}: the goods offered for a code none of the merchant's goods carries.
class NewProductViewSendPop : public IParams {
public:
    NewProductViewSendPop(ProductDetail product, FromWhere where, BillType billType)
        : product(std::move(product)), where(where), billType(billType)
    {
    }
    ProductDetail product;
    FromWhere where = FromWhere::cashierView;
    BillType billType = BillType::sale;
    QString typeName() const override { return QStringLiteral("NewProductViewSendPop"); }
    Json toJson() const override
    {
        return Json{{"product", product.toJson()}, {"where", enumName(where).toStdString()}};
    }
};

// The goods editor opened from the new-product pop-up, prefilled with the offered goods.
class ProductAddFromNewProductPagePop : public IParams {
public:
    ProductAddFromNewProductPagePop(FromWhere where, ProductDetail product) : where(where), product(std::move(product)) {}
    FromWhere where = FromWhere::cashierView;
    ProductDetail product;
    QString typeName() const override { return QStringLiteral("ProductAddFromNewProductPagePop"); }
    Json toJson() const override { return Json{{"where", enumName(where).toStdString()}, {"product", product.toJson()}}; }
};

// What the goods editor's add page pops after saving: {where, id}.
class ProductAddViewCallback : public IParams {
public:
    ProductAddViewCallback(FromWhere where, int64_t id) : where(where), id(id) {}
    FromWhere where = FromWhere::none;
    int64_t id = 0;
    QString typeName() const override { return QStringLiteral("ProductAddViewCallback"); }
    Json toJson() const override { return Json{{"where", enumName(where).toStdString()}, {"id", id}}; }
};

// One recognised goods entry handed to ChooseProductLogic::batchAddProduct.
struct BatchIProductItem {
    QString name{};
    QString unitName{};
    double qty = 0.0;
    bool isAddSpec = false;
    bool isNew = false; // the goods do not exist yet
    std::optional<ProductDetail> productDetail{};
    double prc = 0.0;
    // Not in the map form: the SKU the user settled on (the first SKU when absent) and the unit the
    // quantity and price were read in (the bill's own unit when absent).
    std::optional<int64_t> productSkuId{};
    std::optional<int64_t> unitIndex{};

    // The map form: name, unitName, qty, isAddSpec, isNew, productDetail and prc.
    static BatchIProductItem fromJson(const Json &map);
    Json toJson() const;
};
