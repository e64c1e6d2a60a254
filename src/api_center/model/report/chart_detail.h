#pragma once
// One category's share of the goods report (what the ring chart draws).
#include "common/utils/json_types.h"

#include <QString>

struct ChartDetail {
    QString product_type_name;
    QString percentage; // a number followed by "%", e.g. "12.5%"

    static ChartDetail fromJson(const Json &json);
    Json toJson() const;
};
