#pragma once
// Settlement accounts and online payment accounts of the merchant.
#include "api_center/model/record_fields.h"

struct Acct {
    int64_t account_id = 0; // what bills carry as their account
    QString account_name{}; // "现金", "微信", "支付宝", "银行卡" name the fixed ways
    int64_t account_type = 0; // 2: the online collection account
    double amt = 0.0;
    QString remark{};
    int64_t id = 0;

    static Acct fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// One online payment account with its application state; only read.
struct OnlineAcct {
    QString bank_card_code{};
    int64_t apply_channel = 0;
    QString bank_name{};
    QString business_lisence_name{}; // the cloud spells the key so
    QString business_name{};
    QString check_msg{};
    int64_t id = 0;
    int64_t income_type = 0; // 1 micro, 2 enterprise, 3 fast onboarding, 4 individual business
    QString industry_name{};
    int64_t merchant_id = 0;
    QString open_account_name{};
    QString remark{};
    int64_t status = 0;
    QList<QString> pay_list{};
    QList<QString> scan_rate_list{}; // the rate of each payment way, same order
    int64_t apply_status = 0;

    // An element of pay_list or scan_rate_list that is not a text stops the read.
    static OnlineAcct fromJson(const Json &map);

    // "正常" … "需要微信验证"; "未知" for any other code.
    QString applyStatusName() const;
    // "小微", "企业", "快速进件", "个体工商户"; "" for any other code.
    QString incomeTypeName() const;
};
