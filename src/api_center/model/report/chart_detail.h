#pragma once
// One category's share of the goods report (what the ring chart draws).
#include "common/utils/json_types.h"

#include <QString>
#include <cstdint>

struct ChartDetail {
    QString product_type_name;
    QString percentage; // a number followed by "%", e.g. "12.5%"
    double sale_num = 0.0;
    int64_t product_type_id = 0;

    static ChartDetail fromJson(const Json &json);
    // sale_num, product_type_name, percentage, product_type_id.
    Json toJson() const;
};
