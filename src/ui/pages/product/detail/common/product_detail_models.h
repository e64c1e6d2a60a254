#pragma once
// The records around one goods detail: the reply of a goods deletion, the argument a detail page is
// opened with, the phone sub-pages' arguments and which stock figure a phone stock page edits.
#include "api_center/model/product/product_detail.h"
#include "common/enum/enum_names.h"
#include "router/router_arguments.h"

#include <QList>
#include <QString>

struct FailedProductItem {
    QString name{};
    QString reason{};

    static FailedProductItem fromJson(const Json &map);
    Json toJson() const;
};

// Every value is coerced: a missing or mistyped one reads as 0, "" or an empty list.
struct DeleteProductData {
    int64_t success_count = 0;
    int64_t failed_count = 0;
    QList<FailedProductItem> failed_products{};

    static DeleteProductData fromJson(const Json &map);
    Json toJson() const;
};

enum class StockDisplayType { current = 0, initial = 1 };
ORVANE_ENUM_NAMES(StockDisplayType, "current", "initial");

// "/hd_product_detail" and "/mobile_product_detail": the goods to show.
class ProductDetailPop : public IParams {
public:
    ProductDetailPop(FromWhere where, int64_t product_id, Operation operation)
        : where(where), product_id(product_id), operation(operation)
    {
    }
    FromWhere where = FromWhere::productListView;
    int64_t product_id = 0;
    Operation operation = Operation::modify;
    QString typeName() const override { return QStringLiteral("ProductDetailPop"); }
    Json toJson() const override
    {
        return Json{{"where", enumName(where).toStdString()}, {"product_id", product_id}, {"operation", enumName(operation).toStdString()}};
    }
};

// "/mobile_product_barcode" opened from the phone detail.
class MobileProductBarcodeSendPop : public IParams {
public:
    explicit MobileProductBarcodeSendPop(ProductDetail productDetail) : productDetail(std::move(productDetail)) {}
    ProductDetail productDetail;
    QString typeName() const override { return QStringLiteral("MobileProductBarcodeSendPop"); }
    Json toJson() const override { return Json{{"productDetail", productDetail.toJson()}}; }
};

// "/mobile_product_stock" opened from the phone detail.
class MobileProductStockSendPop : public IParams {
public:
    MobileProductStockSendPop(ProductDetail productDetail, StockDisplayType displayType)
        : productDetail(std::move(productDetail)), displayType(displayType)
    {
    }
    ProductDetail productDetail;
    StockDisplayType displayType = StockDisplayType::current;
    QString typeName() const override { return QStringLiteral("MobileProductStockSendPop"); }
    Json toJson() const override { return Json{{"productDetail", productDetail.toJson()}, {"displayType", int(displayType)}}; }
};
