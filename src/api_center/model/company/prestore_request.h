#pragma once
// Bodies of a member's stored-value refund and recharge.
#include "common/utils/json_types.h"

#include <QString>
#include <cstdint>

struct PrestoreRefundRequest {
    int64_t company_id = 0; // the member
    int64_t acct_id = 0;    // the settlement account paying out
    QString remark{};
    double refund_amt = 0.0;
    int64_t shop_id = 0;

    Json toJson() const;
};

struct PrestoreRechargeRequest {
    int64_t company_id = 0;
    int64_t acct_id = 0;
    int64_t online_pay = 0; // 1: paid by scanned code
    QString remark{};       // kept for the page; the cloud is always sent ""
    double recharge_amt = 0.0;
    double gift_amt = 0.0;
    int64_t shop_id = 0; // 0 for an online recharge

    Json toJson() const;
};
