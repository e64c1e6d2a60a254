/*
 * Converts a sale bill between JSON and structs: header, lines, payments and return bills. One
 * table reads the header and writes the keys common to both shapes; in the request its
 * Written::local rows are skipped, and SaleBase::toJson adds most of them itself, rounded or under
 * a condition. The WhatJson given to Sale reaches the header, where response makes reading turn
 * the percentage discount into a fraction. Reading a bill with the wrong value leaves its discount
 * out by a factor of 100.
 */
#include "api_center/model/bill/sale.h"

#include "api_center/model/bill/bill_head_fields.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"

#include <cmath>

namespace {

const RecordFields<SaleBase> &saleBaseFields()
{
    using B = SaleBase;
    static const RecordFields<SaleBase> f = RecordFields<B>::joined({
        // Both shapes.
        bill_head::shopRows<B>(),
        bill_head::billRows<B>(),
        {{"revise_at", &B::revise_at}, {"company_is_sys", &B::company_is_sys}},
        bill_head::houseRows<B>(),
        {
            {"delivery_status", &B::delivery_status},
            {"invoice_status", &B::invoice_status},
            custom<B>(
                "delivery_message",
                [](B &b, const Json &v) {
                    // An empty map gives a new Delivery with delivery_method 1; Delivery::fromJson
                    // would read the absent key as 0.
                    const Json &m = Check::checkMapValue(v);
                    b.delivery_message = m.empty() ? Delivery{} : Delivery::fromJson(m);
                },
                [](const B &b, WhatJson) { return b.delivery_message.toJson(); }),
        },
        bill_head::currencyRows<B>(),
        {
            {"bind_sale_id", &B::bind_sale_id},
            {"bind_sale_code", &B::bind_sale_code},
            {"activity_amt", &B::activity_amt},
            {"refund_fail_reason", &B::refund_fail_reason},
            {"refund_reason_type", &B::refund_reason_type},
            {"refund_reason_remark", &B::refund_reason_remark},
            {"company_phone", &B::company_phone},
            {"refund_status", &B::refund_status},
            {"refund_prepaid_amt", &B::refund_prepaid_amt},
            {"discount_type", &B::discount_type},
            {"is_do_small_change", &B::is_do_small_change},
            {"is_credit", &B::is_credit},
            {"settlement_status", &B::settlement_status},
            {"total_pay_amt", &B::total_pay_amt},
            // Local shape as held; the request writes these itself (see toJson).
            {"surplus_deposit_amt", &B::surplus_deposit_amt, Written::local},
            {"deduction_amt", &B::deduction_amt, Written::local},
            {"deposit_amt", &B::deposit_amt, Written::local},
            {"bill_amt", &B::bill_amt, Written::local},
            {"disc", &B::disc, Written::local},
            {"disc_amt", &B::disc_amt, Written::local},
            {"express_amt", &B::express_amt, Written::local},
            {"total_amt", &B::total_amt, Written::local},
            {"owe_amt", &B::owe_amt, Written::local},
            {"small_change_amt", &B::small_change_amt, Written::local},
            {"preferential_amt", &B::preferential_amt, Written::local},
            {"sorder_id", &B::sorder_id, Written::local},
            {"sorder_code", &B::sorder_code, Written::local},
            {"wd_sorder_id", &B::wd_sorder_id, Written::local},
            {"wd_sorder_code", &B::wd_sorder_code, Written::local},
            {"pay_amt", &B::pay_amt, Written::local},
            {"bill_pay_amt", &B::bill_pay_amt, Written::local},
            {"fund_pay_amt", &B::fund_pay_amt, Written::local},
            {"prepaid_amt", &B::prepaid_amt, Written::local},
            {"origin_prepaid_amt", &B::origin_prepaid_amt, Written::local},
        },
    });
    return f;
}

Json saleMoney(double x) { return INumber::toDoubleFromDoubleNumber(2, x); }

template <typename T>
QList<T> readObjects(const Json &map, const char *key)
{
    // Shared by the three lists of a sale, so that a missing key or an odd element is handled
    // alike in each.
    return FieldCodec<QList<T>>::read(valueAt(map, key), Read::loose, key);
}

} // namespace

SaleBase SaleBase::fromJson(const Json &map, WhatJson whatJson)
{
    SaleBase b = saleBaseFields().read(map);
    // Only a cloud answer holds a percentage: 85 becomes 0.85. A local copy already holds 0.85,
    // and dividing it again would give 0.0085.
    if (whatJson == WhatJson::response)
        b.disc /= 100; // the cloud sends the rate as a percentage
    return b;
}

Json SaleBase::toJson(WhatJson what) const
{
    Json out = saleBaseFields().write(*this, what);
    if (what == WhatJson::request) {
        out["bill_amt"] = saleMoney(bill_amt);
        // The fraction goes back to a percentage; 9 decimals drop the tail of a product such as
        // 0.07 * 100 = 7.000000000000001.
        out["disc"] = INumber::toDoubleFromDoubleNumber(9, disc * 100);
        out["disc_amt"] = saleMoney(disc_amt);
        out["express_amt"] = saleMoney(express_amt);
        out["total_amt"] = saleMoney(total_amt);
        out["owe_amt"] = saleMoney(owe_amt);
        out["small_change_amt"] = saleMoney(small_change_amt);
        out["bill_pay_amt"] = saleMoney(bill_pay_amt);
        out["fund_pay_amt"] = saleMoney(fund_pay_amt);
        out["prepaid_amt"] = saleMoney(prepaid_amt);
        // pay_amt and origin_prepaid_amt are never sent; order links only when there is one.
        if (sorder_id >= 1) {
            // With an id of 0 or below both keys stay out, so a code held without an id is not
            // sent. toStdString hands the code over as UTF-8.
            out["sorder_id"] = sorder_id;
            out["sorder_code"] = sorder_code.toStdString();
        }
        if (wd_sorder_id >= 1) {
            out["wd_sorder_id"] = wd_sorder_id;
            out["wd_sorder_code"] = wd_sorder_code.toStdString();
        }
        out["surplus_deposit_amt"] = saleMoney(surplus_deposit_amt);
        out["deposit_amt"] = saleMoney(deposit_amt);
        out["deduction_amt"] = saleMoney(deduction_amt);
        // Compared with a small margin instead of 0, so that a remainder of arithmetic such as
        // 1e-12 does not send the key. The absolute value lets negative amounts through.
        if (std::abs(preferential_amt) > 1e-7)
            out["preferential_amt"] = saleMoney(preferential_amt);
    }
    // Runs for the local shape too, unlike in a purchase header, where nulls are removed only from
    // the request.
    removeNullEntries(out);
    // The test comes first because jsonText turns the whole header into text, work that would be
    // wasted without a console.
    if (MineLogUtil::consoleEnabled())
        MineLogUtil::log(QStringLiteral("sale sale json: ") + jsonText(out));
    return out;
}

Sale Sale::fromJson(const Json &map, WhatJson whatJson)
{
    Sale sale;
    if (!map.is_object() || map.empty())
        return sale;
    const Json &base = Check::checkMapValue(valueAt(map, "base"));
    // whatJson goes to the header alone, as the discount conversion concerns nothing else here;
    // the lists below are read without it.
    if (!base.empty())
        sale.base = SaleBase::fromJson(base, whatJson);
    sale.items = readObjects<SaleItem>(map, "items");
    sale.pay_records = readObjects<PayRecord>(map, "pay_records");
    sale.refund_records = readObjects<RefundRecord>(map, "refund_records");
    sale.sum_qty = record_detail::recordNumber(valueAt(map, "sum_qty"), "sum_qty");
    // Set to false whatever the map holds: a written true does not come back.
    sale.init_finish = false;
    return sale;
}

Json Sale::toJson(WhatJson what) const
{
    // The 6 reserved below is the number of keys in the local shape; the request sets 5, without
    // init_finish. Raise it when a key is added.
    Json out = Json::object();
    // Reserved first: growing the object would copy the whole line list each time.
    record_detail::reserveKeys(out, 6);
    out["base"] = base.toJson(what);
    out["items"] = FieldCodec<QList<SaleItem>>::write(items, what);
    out["pay_records"] = FieldCodec<QList<PayRecord>>::write(pay_records, what);
    out["refund_records"] = FieldCodec<QList<RefundRecord>>::write(refund_records, what);
    if (what != WhatJson::request)
        out["init_finish"] = init_finish;
    // Goes out as held and is not added up from items, so whoever changes the lines has to update
    // it first.
    out["sum_qty"] = sum_qty;
    return out;
}
