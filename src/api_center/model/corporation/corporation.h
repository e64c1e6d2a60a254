#pragma once
// The merchant the user works in, its full information, the merchants the user may enter,
// industries, shops and warehouses.
#include "api_center/model/record_fields.h"

// The logged-in merchant, as the merchant login answers it (stored under "baseCorpInfo").
struct BaseCorporation {
    QString access_token{}; // the merchant token of merchant-level requests
    QString operator_name{};
    int64_t is_owner = 0; // 1: the owner passes every permission check
    QString role_name{};
    int64_t corp_id = 0; // the prefix of merchant-bound store keys
    QString industry{};

    static BaseCorporation fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// The merchant's full information; also the body of creating and updating a merchant.
struct Corporation {
    QString city{};
    QString city_code{};
    QString detail_address{};
    QString industry{};
    double location_latitude = 0.0;
    double location_longitude = 0.0;
    QString logo{};
    QString mode{}; // "零售" for a merchant the program creates
    QString name{};
    QString phone{};
    QString email{};
    QString province{};
    QString province_code{};
    QString region{};
    QString region_code{};
    QString tel{};
    int64_t corp_id = 0;
    int64_t id = 0;
    int64_t industry_id = 1;
    int64_t type = 2; // only 1 or 2: reads as 2 only from a value that reads as the integer 2

    static Corporation fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// One merchant the user may enter.
struct ChoiceCorporation {
    int64_t uid = 0;
    int64_t corp_id = 0;
    int64_t is_owner = 0;
    int64_t service_type = 0;
    QString name{};
    QString logo{};
    QString industry{};
    QString mode{};
    QString phone{};
    int64_t status = 0;
    int64_t user_status = 0; // 1 enabled, 2 stopped, 4 not activated
    bool is_hidden = false;  // strict: anything but a boolean or null stops the read
    int64_t can_use_shop_num = 0; // 0 or less: the user's shop is stopped or deleted
    QString create_at{};

    static ChoiceCorporation fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct Industry {
    int64_t id = 0; // 0: none chosen
    QString name{};
    QString industry_pic_path{};

    static Industry fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct Shop {
    QString detail_address{};
    QString location_latitude{}; // held as text, unlike Corporation
    QString location_longitude{};
    int64_t type = 0;
    QString name{};
    QString phone{};
    QString province{};
    QString province_code{};
    QString city{};
    QString city_code{};
    QString region{};
    QString region_code{};
    int64_t corp_id = 0;
    QString sn{};
    int64_t id = 0;
    int64_t status = 0;
    QString remark{};
    int64_t isSelect = 0;

    static Shop fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// A warehouse of a shop.
struct House {
    QString create_at{};
    int64_t id = 0;
    int64_t is_locked = 0;
    QString name{};
    QString revise_at{};
    int64_t shop_id = 0;
    int64_t status = 0;
    int64_t is_default = 0; // 1: the shop's default warehouse
    // Stock of the product the list was asked for: none, or a JSON real; anything else
    // (an integral number too) stops the read.
    std::optional<double> cur_stock{};

    static House fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// Paging body of the all-warehouses query.
struct CorporationListRequest {
    int64_t page_num = 0;
    int64_t page_size = 0;

    Json toJson(WhatJson what = WhatJson::none) const;
};
