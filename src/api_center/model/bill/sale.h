#pragma once
// A sale bill: header, lines, payments, the returns made from it and its total quantity.
// Shapes: WhatJson::none (and every value but request) is the local shape used for copies,
// storage and the second screen; request is what is posted to the cloud; response only
// matters when reading, where the cloud's header discount is a percentage.
#include "api_center/model/bill/bill_head.h"
#include "api_center/model/bill/pay_record.h"
#include "api_center/model/bill/sale_item.h"

struct SaleBase : BillHead {
    // Besides the shared head: what a purchase has not, or has with another type or default.
    int64_t sorder_id = 0; // the request leaves it and sorder_code out below 1
    QString sorder_code{};
    int64_t wd_sorder_id = 0; // likewise with wd_sorder_code
    QString wd_sorder_code{};
    int64_t price_float_num = 2;
    int64_t qty_float_num = 2;
    QString revise_at{};
    int64_t company_is_sys = 0;
    int64_t house_id = 0;
    double preferential_amt = 0.0; // the request leaves it out when it is 0
    double prepaid_amt = 0.0;
    double origin_prepaid_amt = 0.0; // never sent
    Delivery delivery_message{};
    int64_t delivery_status = 0;
    int64_t invoice_status = 0;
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
