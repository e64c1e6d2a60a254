#pragma once
// Promotion activities: the activity with its rules and goods, a product's part in an activity,
// and the activity applied to one sale line.
#include "api_center/model/record_fields.h"

// The activity header.
struct ActivityBase {
    int64_t customer_scope_type = 0; // 1 every customer, else members only
    std::optional<double> disc{};      // percentage of a time-limited discount; a read header always has it
    QString end_date{};
    QString end_time{};
    int64_t id = 0;
    QString name{};
    int64_t product_scope_type = 2;
    int64_t repeat_type = 1; // 1 every day, 2 on repeat_week_days
    QString repeat_week_days{};
    QString start_date{};
    QString start_time{};
    int64_t status = 0; // 1 not started, 2 running, 3 ended
    int64_t type = 0;   // 1 time-limited discount, 2 full reduction

    static ActivityBase fromJson(const Json &map);
    static bool same(const ActivityBase &a, const ActivityBase &b);
    // The request shape writes "id" as null (the cloud gives the id); disc is null when unset.
    Json toJson(WhatJson what = WhatJson::none) const;
};

// One full-reduction rule.
struct ActivityFullDiscRules {
    double full_amt = 0.0;
    double reduce_amt = 0.0;
    int64_t seq = 0;
    // Marks of the editor, never read nor written.
    bool full_amt_warn = false;
    bool reduce_amt_warn = false;
    bool reduce_over_full_warn = false;

    static ActivityFullDiscRules fromJson(const Json &map);
    static bool same(const ActivityFullDiscRules &a, const ActivityFullDiscRules &b);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// One product of an activity.
struct ActivityProducts {
    int64_t product_id = 0;
    int64_t product_sku_id = 0;
    QString product_name{};
    int64_t unit_index = 0;
    QString unit_name{};
    double prc = 0.0;

    static ActivityProducts fromJson(const Json &map);
    static bool same(const ActivityProducts &a, const ActivityProducts &b);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct Marketing {
    ActivityBase activity_base{};
    QList<ActivityFullDiscRules> activity_full_disc_rules{};
    QList<ActivityProducts> activity_products{};

    // Missing or null parts read as empty; a header that is not an object, a part that is not a
    // list or a list element that is not an object stops the read (RecordReadError).
    static Marketing fromJson(const Json &map);
    static bool same(const Marketing &a, const Marketing &b);
    Json toJson(WhatJson what = WhatJson::none) const; // passes `what` to the header
};

// Whether a product takes part in an activity, with the whole activity.
struct MarketingProductDetail {
    int64_t product_id = 0;
    bool in_activity = false;
    std::optional<int64_t> activity_id{};
    QString activity_name{};
    std::optional<Marketing> activity_info{};

    static MarketingProductDetail fromJson(const Json &map);
    static bool same(const MarketingProductDetail &a, const MarketingProductDetail &b);
    Json toJson(WhatJson what = WhatJson::none) const; // the activity always in the local shape
};

// The activity applied to one sale line.
struct ActivityDetail {
    double activity_full_amt = 0.0;
    double activity_reduce_amt = 0.0;
    int64_t activity_id = 0;
    int64_t activity_type = 0; // 1 time-limited discount, 2 full reduction
    std::optional<double> activity_disc{};
    std::optional<QList<ActivityFullDiscRules>> activity_full_disc_rules{};

    // A read detail always holds a discount and a rule list; a rule that is not an object reads
    // as an empty rule, a rule list that is not a list stops the read.
    static ActivityDetail fromJson(const Json &map);
    static bool same(const ActivityDetail &a, const ActivityDetail &b);
    // The discount and the rules are written only when set.
    Json toJson(WhatJson what = WhatJson::none) const;
};
