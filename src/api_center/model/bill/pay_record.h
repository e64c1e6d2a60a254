#pragma once
// The small records under a sale: one payment, one return bill made from it, its delivery.
#include "api_center/model/record_fields.h"

// One payment of a combined payment.
struct PayRecord {
    double amt = 0.0;
    int64_t acct_id = 0;     // 0 for the member's stored value
    QString acct_name{};       // "预存款" for the member's stored value
    int64_t online_pay = 0;  // 1 for the scanned-code way
    int64_t pay_status = 0;  // with a pay_code, 4, 5 and 6 mark a failed online payment
    QString pay_code{};        // always text: 16 to 24 digits do not survive a double

    static PayRecord fromJson(const Json &map);
    Json toJson() const; // every shape alike
};

// A return bill made from a sale.
struct RefundRecord {
    int64_t sale_id = 0;
    QString code{};

    static RefundRecord fromJson(const Json &map);
    Json toJson() const;
};

struct Delivery {
    QString area_name{};
    QString ccode{};
    QString city_code{};
    int64_t delivery_method = 1; // a read one without the key holds 0
    QString detail_address{};
    QString express_com{};
    QString express_num{};
    QString link_man{};
    QString phone{};
    QString province_code{};
    QString region_code{};

    static Delivery fromJson(const Json &map);
    Json toJson() const;
};
