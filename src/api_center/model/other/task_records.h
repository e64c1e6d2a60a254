#pragma once
// Small records of unrelated pages: a beginner task, a shift hand-over and a goods line
// recognised from a picture of a bill.
#include "api_center/model/record_fields.h"

// One task of the beginner programme.
struct BeginnerTask {
    QString cover_link{};
    QString desc{};
    QString file_link{};
    bool finish_status = false;
    QString finish_time{};
    QString icon_link{};
    int64_t level = 0;
    QString name{};
    QString video_link{};
    int64_t platform = 0;
    int64_t seq = 0;
    int64_t type = 0; // 1001 marketing guide, 1002 cashier guide, 1003 creating goods

    static BeginnerTask fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// One shift (hand-over) with its sums.
struct ChangeShifts {
    int64_t id = 0;
    double cash_amt = 0.0;
    QString end_time{};
    double recharge_amt = 0.0;
    double refund_amt = 0.0;
    QString remark{};
    double sale_amt = 0.0;
    QString start_time{};
    QString operator_name{};

    static ChangeShifts fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// One goods line recognised from a picture; unset texts are written as null.
struct AIPictureModel {
    // Optional texts that start as "": only one unset on purpose writes null.
    std::optional<QString> code = QString();
    std::optional<QString> product_name = QString();
    double qty = 0.0;
    QString sku_number{};
    std::optional<QString> spec_name = QString();
    std::optional<QString> unit_name = QString();

    static AIPictureModel fromJson(const Json &map); // every text is read, "" when missing
    Json toJson(WhatJson what = WhatJson::none) const;
};
