#pragma once
// The header rows purchase and sale bills share, each group in the order both write it; a bill's
// own table puts its other rows between the groups (RecordFields::joined).
#include "api_center/model/record_fields.h"

#include <vector>

namespace bill_head {

// The bill type and the shop.
template <typename B>
std::vector<Field<B>> shopRows()
{
    return {
        {"type", &B::type},
        {"shop_id", &B::shop_id},
        {"shop_name", &B::shop_name},
    };
}

// The bill itself: its id, account, partner, people, code, status, delivery, dates and precision.
template <typename B>
std::vector<Field<B>> billRows()
{
    return {
        {"id", &B::id},
        {"acct_id", &B::acct_id},
        {"acct_name", &B::acct_name},
        {"company_id", &B::company_id},
        {"company_name", &B::company_name},
        {"operator_id", &B::operator_id},
        {"operator_name", &B::operator_name},
        {"maker_id", &B::maker_id},
        {"maker_name", &B::maker_name},
        {"code", &B::code},
        {"status", &B::status},
        {"bonus", &B::bonus},
        {"express_com", &B::express_com},
        {"express_num", &B::express_num},
        {"bill_date", &B::bill_date},
        {"remark", &B::remark},
        {"print_times", &B::print_times},
        {"price_float_num", &B::price_float_num},
        {"qty_float_num", &B::qty_float_num},
        {"invalid_at", &B::invalid_at},
        {"create_at", &B::create_at},
    };
}

// Fund link, online payment, warehouse and pictures.
template <typename B>
std::vector<Field<B>> houseRows()
{
    return {
        {"link_fund", &B::link_fund},
        {"online_pay", &B::online_pay},
        {"house_id", &B::house_id},
        {"house_name", &B::house_name},
        {"pictures", &B::pictures},
    };
}

template <typename B>
std::vector<Field<B>> currencyRows()
{
    return {
        {"currency", &B::currency},
        {"currency_symbol", &B::currency_symbol},
        {"currency_name", &B::currency_name},
    };
}

} // namespace bill_head
