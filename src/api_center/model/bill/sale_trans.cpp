/*
 * Reads a page of the sale list from JSON and writes it back, using one key table for the rows and
 * one for the page around them. The page's "list" entry holds the rows, so reading a page reads
 * them too. Writing uses the local shape throughout, as neither type takes a shape from its
 * caller.
 */
#include "api_center/model/bill/sale_trans.h"

namespace {

const RecordFields<SaleTransItem> &saleTransItemFields()
{
    using T = SaleTransItem;
    // Keys are tied to members by name, so the order here need not follow the struct. A new column
    // needs a row here, or it is neither read nor written.
    static const RecordFields<SaleTransItem> f{
        {"id", &T::id},
        {"shop_id", &T::shop_id},
        {"shop_name", &T::shop_name},
        {"status", &T::status},
        {"type", &T::type},
        {"bill_date", &T::bill_date},
        {"create_at", &T::create_at},
        {"code", &T::code},
        {"company_id", &T::company_id},
        {"company_name", &T::company_name},
        {"company_is_sys", &T::company_is_sys},
        {"disc", &T::disc},
        {"total_amt", &T::total_amt},
        {"pay_amt", &T::pay_amt},
        {"owe_amt", &T::owe_amt},
        {"acct_name", &T::acct_name},
        {"remark", &T::remark},
        {"operator_name", &T::operator_name},
        {"maker_name", &T::maker_name},
        {"print_times", &T::print_times},
        {"deduction_amt", &T::deduction_amt},
        {"sorder_code", &T::sorder_code},
        {"sorder_id", &T::sorder_id},
        {"wd_sorder_code", &T::wd_sorder_code},
        {"wd_sorder_id", &T::wd_sorder_id},
        {"operator_id", &T::operator_id},
        {"delivery_status", &T::delivery_status},
        {"currency_symbol", &T::currency_symbol},
        {"refund_status", &T::refund_status},
        {"bill_pay_amt", &T::bill_pay_amt},
        {"prepaid_amt", &T::prepaid_amt},
        {"settlement_status", &T::settlement_status},
    };
    return f;
}

const RecordFields<SaleTrans> &transFields()
{
    // The total and the sums are taken as they come and are not worked out from the list: a page
    // of 20 rows may carry a total of 300. Changing the list afterwards leaves them as they were.
    static const RecordFields<SaleTrans> f{
        {"total", &SaleTrans::total},
        {"list", &SaleTrans::list},
        {"sum_total_amt", &SaleTrans::sum_total_amt},
        {"sum_pay_amt", &SaleTrans::sum_pay_amt},
        {"sum_owe_amt", &SaleTrans::sum_owe_amt},
        {"sum_deduction_amt", &SaleTrans::sum_deduction_amt},
        {"sum_small_change_amt", &SaleTrans::sum_small_change_amt},
        {"sum_prepaid_amt", &SaleTrans::sum_prepaid_amt},
    };
    return f;
}

} // namespace

SaleTransItem SaleTransItem::fromJson(const Json &map) { return saleTransItemFields().read(map); }
Json SaleTransItem::toJson() const { return saleTransItemFields().write(*this, WhatJson::none); }

SaleTrans SaleTrans::fromJson(const Json &map) { return transFields().read(map); }
Json SaleTrans::toJson() const { return transFields().write(*this, WhatJson::none); }
