#pragma once
// The promotion-activity list of the marketing tab: its query and one page with the counters.
#include "api_center/model/marketing/marketing.h"

struct MarketingListRequest {
    QString fuzzy_name{}; // "" for none
    int64_t page_num = 1;
    int64_t page_size = 10;
    int64_t status = 0;
    std::optional<int64_t> type{}; // unset goes out as null

    Json toJson() const;
};

struct MarketingList {
    int64_t total = 0;
    QList<Marketing> list{};
    int64_t not_started_num = 0;
    int64_t on_going_num = 0;
    int64_t ended_num = 0;

    static MarketingList fromJson(const Json &map); // an activity that is not an object stops the read
    Json toJson(WhatJson what = WhatJson::none) const;
};
