#pragma once
// One goods line that the AI recognition made of a picture or a text.
#include "api_center/model/product/unit.h"

// What was recognised, as texts (the quantity too).
struct UserText {
    QString code{};
    QString product_name{};
    QString qty{};
    QString sku_number{};
    QString spec_name{};
    QString unit_name{};

    static UserText fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct AIProductModel {
    QString code{};
    bool has_product = false;      // "匹配成功"
    bool multiple_product = false; // "有多个类似商品"
    bool multiple_spec = false;    // "有多个规格商品"
    QString name{};
    int64_t product_id = 0;
    int64_t product_sku_id = 0;
    int64_t product_type = 1; // a read line without the key holds 0
    double qty = 0.0;
    QString sku_number{};
    QString spec_detail_names{};
    int64_t unit_index = 0;
    int64_t unit_id = 0;
    QString unit_name{};
    bool use_batch = false;
    bool use_shelf_life = false;
    QList<Unit> unit_list{};
    std::optional<UserText> user_text{}; // a read line always has one
    QString picture1{};
    QString picture2{};
    QString picture3{};
    QString picture4{};
    QString picture5{};
    double amt = 0.0;
    double oprc = 0.0;

    static AIProductModel fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const; // every shape alike
};
