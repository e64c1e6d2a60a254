#pragma once
// Purchase bills ("PUR") and purchase returns ("RETURN"): header, bill, list page and list row.
// The lines are sale lines. Shapes as for a sale: request is what is posted to the cloud, every
// other value the local shape used for copies; response only matters when reading, where the
// cloud's header discount is a percentage.
#include "api_center/model/bill/bill_head.h"
#include "api_center/model/bill/sale_item.h"

struct PurBase : BillHead {
    // Besides the shared head: what a sale has not, or has with another type or default.
    QString shop_phone{};
    int64_t porder_id = 0; // linked order, 0 for none
    QString porder_code{};
    int64_t price_float_num = 0;
    int64_t qty_float_num = 0;
    bool is_sys_company = false; // such a bill must be paid in full
    int64_t house_id = 1;
    double exchange_rate = 0.0;
    std::optional<double> preferential_amt{};

    // Every key is read through Check, so a missing one gives 0, 0.0, "" or false, not the
    // defaults above. disc is always divided by 100 (the cloud's percentage): a page that copies
    // a held bill through its plain form sets the discount afterwards.
    static PurBase fromJson(const Json &map);
    // Request shape: amounts rounded to 2 decimals, disc x 100 to 7 decimals, the order link
    // (with the deduction unrounded) only when there is one, nulls and pay_amt left out.
    Json toJson(WhatJson what = WhatJson::none) const;
};

struct Pur {
    PurBase base{};
    QList<SaleItem> items{};
    bool init_finish = false; // never read; the request leaves it out

    // An empty map (or an empty header) gives the default header. A line that is not an
    // object stops the read (RecordReadError).
    static Pur fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// One row of the purchase list; disc is the cloud's percentage, not converted.
struct PurTransItem {
    QString acct_name{};
    QString bill_date{};
    QString code{};
    int64_t company_id = 0;
    QString company_name{};
    double deduction_amt = 0.0;
    double disc = 0.0;
    int64_t id = 0;
    QString operator_name{};
    double owe_amt = 0.0;
    double pay_amt = 0.0;
    int64_t print_times = 0;
    QString remark{};
    int64_t shop_id = 0;
    QString shop_name{};
    QString sorder_code{};
    int64_t sorder_id = 0;
    QString status{};
    double total_amt = 0.0;
    QString type{};
    int64_t operator_id = 0;
    QString currency_symbol{};

    static PurTransItem fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};

// One page of the purchase list; total counts every page.
struct PurTrans {
    int64_t total = 0;
    QList<PurTransItem> list{};
    double sum_total_amt = 0.0;
    double sum_pay_amt = 0.0;
    double sum_owe_amt = 0.0;

    static PurTrans fromJson(const Json &map);
    Json toJson(WhatJson what = WhatJson::none) const;
};
