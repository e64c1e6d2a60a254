#pragma once
// The header members purchase and sale bills share (same names, types and defaults). Which keys
// a bill writes, and in what order, is its own table's business (pur.cpp, sale.cpp).
#include <QString>

#include <cstdint>

struct BillHead {
    int64_t shop_id = 0;
    QString type{}; // a purchase is "PUR" or "RETURN"; a sale return is "RETURN"
    QString shop_name{};
    int64_t id = 0;
    int64_t acct_id = 0; // 0 for a combined payment or a sale on credit
    QString acct_name{};
    int64_t company_id = 0; // the customer or the supplier
    QString company_name{};
    int64_t operator_id = 0;
    QString operator_name{};
    int64_t maker_id = 0;
    QString maker_name{};
    QString code{};
    QString status{}; // "INVALID" for a voided bill; a purchase is otherwise "NORMAL"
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
    double surplus_deposit_amt = 0.0;
    double deduction_amt = 0.0;
    QString invalid_at{};
    QString create_at{};
    bool link_fund = false; // such a bill cannot be voided
    double deposit_amt = 0.0;
    int64_t online_pay = 0; // 1 when a scanned-code payment is part of it
    QString house_name{};
    QString pictures{};
    double pay_amt = 0.0; // never sent
    double bill_pay_amt = 0.0;
    double fund_pay_amt = 0.0;
    QString currency{};
    QString currency_symbol{};
    QString currency_name{};
};
