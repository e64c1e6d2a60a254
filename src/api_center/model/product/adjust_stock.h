#pragma once
// The body of a stock adjustment, and one hit of the intelligent goods search.
#include "api_center/model/record_fields.h"

struct AdjustStockBase {
    double actual_qty = 0.0;  // the new stock
    double current_qty = 0.0; // the stock before
    double diff_qty = 0.0;    // new less before
    int64_t house_id = 0;
    int64_t operator_id = 0;
    QString remark{};

    Json toJson() const;
};

struct AdjustStockItem {
    double actual_qty = 0.0;
    double current_qty = 0.0;
    double diff_qty = 0.0;
    int64_t product_id = 0;
    int64_t product_sku_id = 0;
    QString remark{};
    int64_t unit_index = 0;

    Json toJson() const;
};

struct AdjustStock {
    AdjustStockBase base{};
    QList<AdjustStockItem> items{};

    Json toJson() const;
};

struct ProductSearch {
    QString name{};
    QString code{}; // the barcode
    QString picture{};
    QString spec{};
    QString unit{};
    QString cate1{}; // first-level category
    QString cate2{};
    QString price{};

    static ProductSearch fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};
