#pragma once
// A sale bill: header, lines, payments, the returns made from it and its total quantity.
// Shapes: WhatJson::none (and every value but request) is the local shape used for copies,
// storage and the second screen; request is what is posted to the cloud; response only
// matters when reading, where the cloud's header discount is a percentage.
#include "api_center/model/bill/pay_record.h"
#include "api_center/model/bill/sale_item.h"

struct SaleBase {
    int64_t shop_id = 0;
    QString type{}; // "RETURN" for a return bill
    QString shop_name{};
    int64_t id = 0;
    int64_t acct_id = 0; // 0 for a combined payment or a sale on credit
    QString acct_name{};
    int64_t company_id = 0;
    QString company_name{};
    int64_t operator_id = 0;
    QString operator_name{};
    int64_t maker_id = 0;
    QString maker_name{};
    QString code{};
    QString status{}; // "INVALID" for a voided bill
    double bill_amt = 0.0;
    double disc = 1.0; // a fraction in memory (1.0 = none), a percentage in the cloud's JSON
    double disc_amt = 0.0;
    double express_amt = 0.0;
    double total_amt = 0.0;
    double owe_amt = 0.0;
    double small_change_amt = 0.0;
    double bonus = 0.0;
    QString express_com{};
    QString express_num{};
    QString bill_date{};
    QString remark{};
    int64_t print_times = 0;
    int64_t sorder_id = 0; // the request leaves it and sorder_code out below 1
    QString sorder_code{};
    int64_t wd_sorder_id = 0; // likewise with wd_sorder_code
    QString wd_sorder_code{};
    double surplus_deposit_amt = 0.0;
    double deduction_amt = 0.0;
    int64_t price_float_num = 2;
    int64_t qty_float_num = 2;
    QString invalid_at{};
    QString create_at{};
    QString revise_at{};
    int64_t company_is_sys = 0;
    bool link_fund = false;
    double deposit_amt = 0.0;
    int64_t online_pay = 0; // 1 when a scanned-code payment is part of it
    int64_t house_id = 0;
    QString house_name{};
    double preferential_amt = 0.0; // the request leaves it out when it is 0
    QString pictures{};
    double pay_amt = 0.0; // never sent
    double bill_pay_amt = 0.0;
    double fund_pay_amt = 0.0;
    double prepaid_amt = 0.0;
    double origin_prepaid_amt = 0.0; // never sent
    Delivery delivery_message{};
    int64_t delivery_status = 0;
    int64_t invoice_status = 0;
    QString currency{};
    QString currency_symbol{};
    QString currency_name{};
    int64_t bind_sale_id = 0;
    QString bind_sale_code{};
    double activity_amt = 0.0;
    int64_t refund_reason_type = -1; // -1: none chosen
    QString refund_reason_remark{};
    int64_t refund_status = 0; // 1 under way, 2 failed, 3 fully refunded, 4 partly refunded
    double refund_prepaid_amt = 0.0;
    QString refund_fail_reason{};
    QString company_phone{};
    bool is_do_small_change = false;
    QString discount_type{}; // "disc" or "preferentialAmt"
    int64_t is_credit = 0;
    int64_t settlement_status = 1; // 1 settled, 2 not settled
    double total_pay_amt = 0.0;

    // Every key is read through Check, so a missing one gives 0, 0.0, "" or false, not the
    // defaults above; a response's disc is divided by 100.
    static SaleBase fromJson(const Json &map, WhatJson whatJson = WhatJson::none);
    // Request shape: amounts rounded to 2 decimals, disc x 100 to 9 decimals, pay_amt and
    // origin_prepaid_amt left out, order links and a zero preferential_amt left out.
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct Sale {
    SaleBase base{};
    QList<SaleItem> items{};
    QList<PayRecord> pay_records{}; // empty for one payment way or credit
    QList<RefundRecord> refund_records{};
    bool init_finish = false; // always false after a read; the request leaves it out
    double sum_qty = 0.0;

    // An empty map (or a missing or empty header) gives the defaults above. A list element
    // that is not an object stops the read (RecordReadError). The lines are read in one shape.
    static Sale fromJson(const Json &map, WhatJson whatJson = WhatJson::none);
    // Passes `what` on to the header and the lines.
    Json toJson(WhatJson what = WhatJson::none) const;
};
