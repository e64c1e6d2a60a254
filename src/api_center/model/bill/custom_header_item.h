#pragma once
// The value of one custom bill column on a line.
#include "api_center/model/record_fields.h"

struct CustomHeaderItem {
    QString custom_data{};
    int64_t custom_form_header_id = 0;
    QString custom_form_header_name{};
    bool is_show = true; // missing or null reads as shown

    static CustomHeaderItem fromJson(const Json &map);
    static bool same(const CustomHeaderItem &a, const CustomHeaderItem &b);
    Json toJson(WhatJson what = WhatJson::none) const;
};
