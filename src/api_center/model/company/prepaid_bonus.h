#pragma once
// A member's points and stored-value history, and the merchant's points and recharge-gift rules
// (stored as JSON texts in the merchant settings "bonus" and "member_recharge_gift").
#include "api_center/model/record_fields.h"

// One line of a member's points history.
struct BonusRecord {
    int64_t id = 0;
    int64_t origin = 0; // 1 initial, 2 manual, 3 sale, 4 refund, 5 receipt bill
    QString bill_code{};
    int64_t bonus = 0; // signed change
    QString create_at{};
    QString revise_at{};

    static BonusRecord fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// One line of the stored-value history; the balance change is recharge_amt + gift_amt.
struct PrepaidRecord {
    int64_t id = 0;
    int64_t type = 1; // 1 recharge, 3 sale deduction, 7 refund, 8 initial balance, 9 sale refund
    int64_t acct_id = 0;
    QString acct_name{};
    int64_t bill_id = 0;
    QString bill_code{};
    int64_t company_id = 0;
    QString create_at{};
    int64_t operator_id = 0;
    double pay_code = 1.0; // carried as the cloud gives it
    int64_t pay_status = 0;
    double recharge_amt = 0.0;
    QString remark{};
    int64_t shop_id = 0;
    QString shop_name{};
    double gift_amt = 0.0;
    QString company_name{};
    QString operator_name{};
    QString phone{};
    QString revise_at{};

    static PrepaidRecord fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// Points rule: every `pay` spent earns `aware` points.
struct PreStoreBouns {
    double pay = 0.0;
    int64_t aware = 0;
    bool supply = false; // switched on

    static PreStoreBouns fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// One recharge-gift step with the editor's marks (stored with it).
struct PreStoreGiftItem {
    double recharge_amt = 0.0;
    double gift_amt = 0.0;
    bool recharge_amt_warn = false; // not above the previous step's
    bool gift_amt_warn = false;

    static PreStoreGiftItem fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct PreStoreGift {
    QList<PreStoreGiftItem> detail{}; // ascending recharge_amt
    bool supply = false;

    // A detail that is neither null nor a list, or a step that is not an object, stops the read.
    static PreStoreGift fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};
