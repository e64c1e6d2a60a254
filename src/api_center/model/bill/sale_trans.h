#pragma once
// One page of the sale list and its rows.
#include "api_center/model/record_fields.h"

// One row: the summary of a sale or return bill.
struct SaleTransItem {
    QString acct_name{};
    QString bill_date{};
    QString create_at{};
    QString code{};
    int64_t company_id = 0;
    QString company_name{};
    int64_t company_is_sys = 0;
    double deduction_amt = 0.0;
    double disc = 0.0; // as the cloud sends it: a percentage
    int64_t id = 0;
    QString operator_name{};
    QString maker_name{};
    double owe_amt = 0.0;
    double pay_amt = 0.0;
    int64_t print_times = 0;
    QString remark{};
    int64_t shop_id = 0;
    QString shop_name{};
    QString sorder_code{};
    int64_t sorder_id = 0;
    QString wd_sorder_code{};
    int64_t wd_sorder_id = 0;
    QString status{}; // "INVALID" for a voided bill
    double total_amt = 0.0;
    QString type{}; // "SALE" or "RETURN"
    int64_t operator_id = 0;
    int64_t delivery_status = 0;
    QString currency_symbol{};
    double bill_pay_amt = 0.0;
    double prepaid_amt = 0.0;
    int64_t refund_status = 0;
    int64_t settlement_status = 1; // a read row without the key holds 0

    static SaleTransItem fromJson(const Json &map);
    Json toJson() const;
};

struct SaleTrans {
    int64_t total = 0; // bills matching the query, all pages
    QList<SaleTransItem> list{};
    double sum_total_amt = 0.0;
    double sum_pay_amt = 0.0;
    double sum_owe_amt = 0.0;
    double sum_deduction_amt = 0.0;
    double sum_small_change_amt = 0.0;
    double sum_prepaid_amt = 0.0;

    static SaleTrans fromJson(const Json &map); // a row that is not an object stops the read
    Json toJson() const;
};
