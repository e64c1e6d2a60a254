#pragma once
// Units of a product: a base unit and at most two further units, each tied to the one before it.
#include "api_center/model/record_fields.h"

struct Unit {
    int64_t id = 0;
    QString name{};
    // "FORWARD": one of this unit is ratio_forward of the previous unit; any other text: one of
    // the previous unit is ratio_forward of this unit.
    QString ratio_direction = QStringLiteral("FORWARD");
    // Writing repairs a missing rate (0 or below) to 1.0 in the unit itself, hence mutable.
    mutable double ratio_forward = 1.0;
    int64_t unit_index = 0; // 0 base unit, 1 and 2 further units
    int64_t bind_bundle = 0;
    int64_t has_bill = 0;
    int64_t is_sys = 0;
    int64_t has_product = 0;
    int64_t is_weighing = 0;

    static Unit fromJson(const Json &map);
    static bool same(const Unit &a, const Unit &b);
    Json toJson(WhatJson what = WhatJson::none) const;

    // How many base units one of unit `unitIndex` holds, following the chain up from the base.
    // A unit index that the list lacks counts as factor 1 for its step.
    static double baseFactor(const QList<Unit> &units, int64_t unitIndex);
    // A quantity in unit `from` expressed in unit `to` (through the base unit).
    static double convertQty(const QList<Unit> &units, double qty, int64_t from, int64_t to);
};

// Body of the unit-list query.
struct UnitRequest {
    int64_t page_num = 0;
    int64_t page_size = 0;
    QString fuzzy_name{}; // "" lists every unit

    Json toJson(WhatJson what = WhatJson::none) const;
};

// One page of the unit list.
struct UnitList {
    int64_t total = 0;
    QList<Unit> list{};

    static UnitList fromJson(const Json &map); // a non-object element stops the read
    Json toJson(WhatJson what = WhatJson::none) const;
};

// The stock of one SKU in one unit.
struct UnitStocks {
    int64_t unit_index = 0;
    double cur_stock = 0.0;
    double sub_stock = 0.0;
    QString unit_name{};

    static UnitStocks fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};
