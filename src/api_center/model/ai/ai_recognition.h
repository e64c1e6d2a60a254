#pragma once
// The table an AI recognition of a purchase bill returns, which is also the body of the match
// request.
#include "api_center/model/record_fields.h"

// One row of the recognised table; every value may be absent (written as null).
struct AIProductFormModel {
    std::optional<QString> product_name{};
    std::optional<QString> qty{}; // a number arrives as its text
    std::optional<QString> unit_name{};
    std::optional<QString> price{};
    std::optional<QString> amount{};

    static AIProductFormModel fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const; // `what` is ignored
};

struct AIProductCommon {
    QList<QList<QString>> body{}; // the table's rows
    int64_t company_id = 0;       // the recognised supplier or member, 0 for none
    QString company_name{};
    int64_t company_is_sys = 0;
    QString company_type{};
    QList<QString> head{}; // column titles
    QList<AIProductFormModel> product_detail_list{};
    int64_t result_type = 0;
    int64_t type = 0;
    bool has_qty_data = false;
    bool has_unit_name_data = false;
    bool need_bundle_info = false;

    // A row of body or a head element that is not a text, or a detail that is not an object,
    // stops the read.
    static AIProductCommon fromJson(const Json &map);
    // company_id 0 and every other null are left out.
    Json toJson(WhatJson what = WhatJson::none) const;
};
