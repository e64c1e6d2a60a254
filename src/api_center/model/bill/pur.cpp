/*
 * Converts purchase bills and their list pages between JSON and structs. Two key tables cover a
 * header: headFields goes into every shape, amountFields serves reading and the shapes other than
 * the request. For the request, PurBase::toJson sets the amounts itself on top of the head keys
 * and strips the nulls last. Pur hands the same WhatJson to its header and to each line, so one
 * call gives one shape throughout.
 */
#include "api_center/model/bill/pur.h"

#include "api_center/model/bill/bill_head_fields.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"

namespace {

// The keys every shape writes first.
const RecordFields<PurBase> &headFields()
{
    using B = PurBase;
    // The groups are joined in the order in which their keys are written. The single rows between
    // them belong to purchases and hold their place in that order, so moving a group moves its
    // keys.
    static const RecordFields<B> f = RecordFields<B>::joined({
        bill_head::shopRows<B>(),
        {{"shop_phone", &B::shop_phone}},
        bill_head::billRows<B>(),
        {{"is_sys_company", &B::is_sys_company}},
        bill_head::houseRows<B>(),
        {{"bill_pay_amt", &B::bill_pay_amt}, {"fund_pay_amt", &B::fund_pay_amt}},
        bill_head::currencyRows<B>(),
        {{"exchange_rate", &B::exchange_rate}},
    });
    return f;
}

// The rest, in the order of the local shape; the request writes these by hand.
const RecordFields<PurBase> &amountFields()
{
    using B = PurBase;
    // preferential_amt is read as nullable so that a null leaves the optional unset instead of
    // becoming a 0, which the request would then send.
    static const RecordFields<B> f{
        {"pay_amt", &B::pay_amt},
        {"surplus_deposit_amt", &B::surplus_deposit_amt},
        {"deduction_amt", &B::deduction_amt},
        {"deposit_amt", &B::deposit_amt},
        {"bill_amt", &B::bill_amt},
        {"disc", &B::disc},
        {"disc_amt", &B::disc_amt},
        {"express_amt", &B::express_amt},
        {"total_amt", &B::total_amt},
        {"owe_amt", &B::owe_amt},
        {"small_change_amt", &B::small_change_amt},
        {"preferential_amt", &B::preferential_amt, Read::nullable},
        {"porder_id", &B::porder_id},
        {"porder_code", &B::porder_code},
    };
    return f;
}

const RecordFields<PurTransItem> &purRowFields()
{
    using R = PurTransItem;
    static const RecordFields<R> f{
        {"id", &R::id},
        {"shop_id", &R::shop_id},
        {"shop_name", &R::shop_name},
        {"status", &R::status},
        {"type", &R::type},
        {"bill_date", &R::bill_date},
        {"code", &R::code},
        {"company_id", &R::company_id},
        {"company_name", &R::company_name},
        {"disc", &R::disc},
        {"total_amt", &R::total_amt},
        {"pay_amt", &R::pay_amt},
        {"owe_amt", &R::owe_amt},
        {"acct_name", &R::acct_name},
        {"remark", &R::remark},
        {"operator_name", &R::operator_name},
        {"print_times", &R::print_times},
        {"deduction_amt", &R::deduction_amt},
        {"sorder_code", &R::sorder_code},
        {"sorder_id", &R::sorder_id},
        {"operator_id", &R::operator_id},
        {"currency_symbol", &R::currency_symbol},
    };
    return f;
}

const RecordFields<PurTrans> &purPageFields()
{
    // The three sums are read from the answer, not added up from list.
    static const RecordFields<PurTrans> f{
        {"total", &PurTrans::total},
        {"list", &PurTrans::list},
        {"sum_total_amt", &PurTrans::sum_total_amt},
        {"sum_pay_amt", &PurTrans::sum_pay_amt},
        {"sum_owe_amt", &PurTrans::sum_owe_amt},
    };
    return f;
}

double purMoney(double x) { return INumber::toDoubleFromDoubleNumber(2, x); }

} // namespace

PurBase PurBase::fromJson(const Json &map)
{
    PurBase b{};
    // Both tables fill the same object from the same map. disc is a row of amountFields, so the
    // division has to wait for the second read: 85 becomes 0.85.
    headFields().readInto(b, map);
    amountFields().readInto(b, map);
    b.disc = INumber::toDoubleFromCalcDoubles(QStringLiteral("/"), b.disc, 100); // the cloud's percentage
    return b;
}

Json PurBase::toJson(WhatJson what) const
{
    Json out = headFields().write(*this, what);
    // The other shapes are finished by the second table, which continues the same object and keeps
    // the values as held: no rounding, and disc still a fraction such as 0.85.
    if (what != WhatJson::request)
        return amountFields().write(*this, what, std::move(out));

    out["surplus_deposit_amt"] = purMoney(surplus_deposit_amt);
    out["deduction_amt"] = purMoney(deduction_amt);
    out["deposit_amt"] = purMoney(deposit_amt);
    out["bill_amt"] = purMoney(bill_amt);
    // Back to a percentage. The product is not exact in doubles (0.07 * 100 gives
    // 7.000000000000001), so it is rounded to 7 decimals, which gives 7.
    out["disc"] = INumber::toDoubleFromDoubleNumber(7, disc * 100);
    out["disc_amt"] = purMoney(disc_amt);
    out["express_amt"] = purMoney(express_amt);
    out["total_amt"] = purMoney(total_amt);
    out["owe_amt"] = purMoney(owe_amt);
    out["small_change_amt"] = purMoney(small_change_amt);
    // Unset becomes null here and is dropped by removeNullEntries below; a held value goes out
    // without rounding.
    out["preferential_amt"] = preferential_amt ? Json(*preferential_amt) : Json();
    out["bill_pay_amt"] = purMoney(bill_pay_amt); // keeps its place among the first keys
    MineLogUtil::log(QStringLiteral("porder_id ----------- %1").arg(porder_id));
    // Only a real order (id above 0) links the bill: a negative id read from a damaged answer
    // would link it to none.
    if (porder_id > 0) {
        // Both branches replace the deduction_amt rounded above. With porder_id 12 a deduction of
        // 5.126 goes out as 5.126; with porder_id 0 the three keys become null and are removed,
        // whatever deduction is held.
        out["porder_id"] = porder_id;
        out["porder_code"] = porder_code.toStdString();
        out["deduction_amt"] = deduction_amt; // the order's deduction goes out as held
    } else {
        out["porder_id"] = nullptr;
        out["porder_code"] = nullptr;
        out["deduction_amt"] = nullptr;
    }
    removeNullEntries(out);
    return out;
}

Pur Pur::fromJson(const Json &map)
{
    Pur p{};
    if (!map.is_object() || map.empty())
        return p;
    const Json &base = Check::checkMapValue(valueAt(map, "base"));
    // An empty header is not read, since reading would put 0 into house_id, whose default is 1.
    if (!base.empty())
        p.base = PurBase::fromJson(base);
    p.items = FieldCodec<QList<SaleItem>>::read(valueAt(map, "items"), Read::loose, "items");
    return p;
}

Json Pur::toJson(WhatJson what) const
{
    Json out = Json::object();
    out["base"] = base.toJson(what);
    Json lines = Json::array();
    for (const SaleItem &item : items)
        lines.push_back(item.toJson(what));
    out["items"] = std::move(lines);
    if (what != WhatJson::request)
        out["init_finish"] = init_finish;
    return out;
}

PurTransItem PurTransItem::fromJson(const Json &map) { return purRowFields().read(map); }
Json PurTransItem::toJson(WhatJson what) const { return purRowFields().write(*this, what); }

PurTrans PurTrans::fromJson(const Json &map) { return purPageFields().read(map); }
Json PurTrans::toJson(WhatJson what) const { return purPageFields().write(*this, what); }
