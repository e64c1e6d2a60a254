#pragma once
// The small records goods, SKUs and bill lines share: attributes, price rows, price levels
// and batches.
#include "api_center/model/record_fields.h"

// One value of an attribute (red, of colour).
struct SpecDetail {
    int64_t id = 0;
    QString name{};
    int64_t bind_bundle = 0;
    int64_t has_bill = 0;
    QString picture{};

    static SpecDetail fromJson(const Json &map);
    static bool same(const SpecDetail &a, const SpecDetail &b);
    Json toJson(WhatJson what = WhatJson::none) const; // every shape alike
};

// An attribute of a goods item with its values.
struct SpecItem {
    int64_t bind_bundle = 0;
    int64_t has_bill = 0;
    int64_t id = 0;
    QString name{};
    int64_t show_picture = 0;
    QList<SpecDetail> spec_details{}; // each element must be an object

    static SpecItem fromJson(const Json &map);
    static bool same(const SpecItem &a, const SpecItem &b);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// An attribute of the merchant's library, or one of its values (same record).
struct SpecListItem {
    int64_t has_bill = 0;
    int64_t has_product = 0;
    int64_t id = 0;
    QString name{};
    QString pinyin{};
    QList<SpecListItem> details{};

    static SpecListItem fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// Body of the attribute list query.
struct SpecRequest {
    int64_t page_num = 1;
    int64_t page_size = 100;
    std::optional<QString> fuzzy_name{}; // written as null when absent

    Json toJson(WhatJson what = WhatJson::none) const;
};

// One price row of a goods item, for one SKU and one unit.
struct PrcItem {
    QString code{};
    std::optional<double> pur_prc{};     // absent unless given; a read row always has it
    double custom_prc1 = 0.0;          // retail price
    std::optional<double> custom_prc2{}; // member price; absent unless given
    double custom_prc3 = 0.0;
    double custom_prc4 = 0.0;
    double custom_prc5 = 0.0;
    double custom_prc6 = 0.0;
    double custom_prc7 = 0.0;
    double custom_prc8 = 0.0;
    double custom_prc9 = 0.0;
    double custom_prc10 = 0.0;
    int64_t unit_index = 0;
    int64_t spec_detail1st_id = 0;
    int64_t spec_detail2nd_id = 0;
    int64_t spec_detail3rd_id = 0;
    int64_t spec_detail4th_id = 0;
    int64_t spec_detail5th_id = 0;
    int64_t product_sku_id = 0;
    double last_oprc = 0.0;
    double last_prc = 0.0;

    static PrcItem fromJson(const Json &map);
    static bool same(const PrcItem &a, const PrcItem &b);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// The price row of a SKU bundle.
struct Prc {
    int64_t product_sku_id = 0;
    int64_t unit_index = 0;
    double pur_prc = 0.0;
    double custom_prc1 = 0.0;
    double custom_prc2 = 0.0;
    double custom_prc3 = 0.0;
    double custom_prc4 = 0.0;
    double custom_prc5 = 0.0;
    double custom_prc6 = 0.0;
    double custom_prc7 = 0.0;
    double custom_prc8 = 0.0;
    double custom_prc9 = 0.0;
    double custom_prc10 = 0.0;
    double highest_prc = 0.0;
    double lowest_prc = 0.0;
    double cost_prc = 0.0;
    std::optional<double> last_oprc{}; // missing or null: none; otherwise must be a JSON number
    std::optional<double> last_prc{};  // the same
    double last_stock_prc = 0.0;
    double suggested_prc = 0.0;
    int64_t suggested_prc_type = 0;

    static Prc fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// One price level of the merchant; one read from {} stands for "no level".
struct PriceLevel {
    QString create_at{};
    int64_t id = 0;
    int64_t invalid = 0;
    int64_t is_sys = 0;
    int64_t is_use = 0;
    QString name{};
    int64_t prc_field = 0; // n: the level's price is custom_prc<n> of a price row
    QString revise_at{};
    int64_t seq = 0;
    QString sys_name{};

    static PriceLevel fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// One batch of a goods item on a bill line.
struct BatchItem {
    int64_t batch_id = 0;
    QString batch_name{};
    QString expired_date{};
    QString production_date{};
    double qty = 0.0;
    double cur_stock = 0.0;
    bool isCreate = false;

    static BatchItem fromJson(const Json &map);
    static bool same(const BatchItem &a, const BatchItem &b);
    Json toJson(WhatJson what = WhatJson::none) const;
};
