/*
 * Maps the points and stored-value records to and from JSON through one field table per record
 * type. A table entry pairs a JSON key with a member, or with a read and a write lambda where the
 * plain pairing does not fit. fromJson and toJson of a type go through the same table, so a new
 * entry takes effect in both directions at once.
 */
#include "api_center/model/company/prepaid_bonus.h"

namespace {

// Built on the first call, which C++ makes thread-safe, and alive until the program ends, so
// callers may chain read or write on the returned reference.
const RecordFields<BonusRecord> &bonusFields()
{
    using B = BonusRecord;
    static const RecordFields<B> f{
        {"id", &B::id},
        {"origin", &B::origin},
        {"bill_code", &B::bill_code},
        {"bonus", &B::bonus},
        {"create_at", &B::create_at},
        {"revise_at", &B::revise_at},
    };
    return f;
}

// pay_code alone has its own lambdas: the read goes through recordCode, the write gives back the
// double as held.
const RecordFields<PrepaidRecord> &prepaidFields()
{
    using P = PrepaidRecord;
    static const RecordFields<P> f{
        {"id", &P::id},
        {"type", &P::type},
        {"acct_id", &P::acct_id},
        {"acct_name", &P::acct_name},
        {"bill_id", &P::bill_id},
        {"bill_code", &P::bill_code},
        {"company_id", &P::company_id},
        {"create_at", &P::create_at},
        {"operator_id", &P::operator_id},
        custom<P>(
            "pay_code", [](P &p, const Json &v) { p.pay_code = record_detail::recordCode(v, "pay_code"); },
            [](const P &p, WhatJson) { return Json(p.pay_code); }), // a code: not bounded as money is
        {"pay_status", &P::pay_status},
        {"recharge_amt", &P::recharge_amt},
        {"remark", &P::remark},
        {"shop_id", &P::shop_id},
        {"shop_name", &P::shop_name},
        {"gift_amt", &P::gift_amt},
        {"company_name", &P::company_name},
        {"operator_name", &P::operator_name},
        {"phone", &P::phone},
        {"revise_at", &P::revise_at},
    };
    return f;
}

const RecordFields<PreStoreBouns> &bounsFields()
{
    static const RecordFields<PreStoreBouns> f{
        {"pay", &PreStoreBouns::pay},
        {"aware", &PreStoreBouns::aware},
        {"supply", &PreStoreBouns::supply},
    };
    return f;
}

// The two marks are entries like the amounts; without them here they would be missing from the
// stored JSON.
const RecordFields<PreStoreGiftItem> &stepFields()
{
    using S = PreStoreGiftItem;
    static const RecordFields<S> f{
        {"recharge_amt", &S::recharge_amt},
        {"gift_amt", &S::gift_amt},
        {"recharge_amt_warn", &S::recharge_amt_warn},
        {"gift_amt_warn", &S::gift_amt_warn},
    };
    return f;
}

const RecordFields<PreStoreGift> &giftFields()
{
    static const RecordFields<PreStoreGift> f{
        custom<PreStoreGift>(
            "detail",
            [](PreStoreGift &g, const Json &v) {
                // Null passes on to the codec, so {"detail": null} is not refused here while
                // {"detail": {}} throws.
                if (!v.is_null() && !v.is_array())
                    throw RecordReadError("type error at \"detail\": not a list");
                // Assigned only once the whole list has been read, so a throw leaves g.detail as
                // it was.
                g.detail = FieldCodec<QList<PreStoreGiftItem>>::read(v, Read::loose, "detail");
            },
            [](const PreStoreGift &g, WhatJson what) { return FieldCodec<QList<PreStoreGiftItem>>::write(g.detail, what); }),
        {"supply", &PreStoreGift::supply},
    };
    return f;
}

} // namespace

BonusRecord BonusRecord::fromJson(const Json &map) { return bonusFields().read(map); }
Json BonusRecord::toJson(WhatJson what) const { return bonusFields().write(*this, what); }

PrepaidRecord PrepaidRecord::fromJson(const Json &map) { return prepaidFields().read(map); }
Json PrepaidRecord::toJson(WhatJson what) const { return prepaidFields().write(*this, what); }

PreStoreBouns PreStoreBouns::fromJson(const Json &map) { return bounsFields().read(map); }
Json PreStoreBouns::toJson(WhatJson what) const { return bounsFields().write(*this, what); }

PreStoreGiftItem PreStoreGiftItem::fromJson(const Json &map) { return stepFields().read(map); }
Json PreStoreGiftItem::toJson(WhatJson what) const { return stepFields().write(*this, what); }

PreStoreGift PreStoreGift::fromJson(const Json &map) { return giftFields().read(map); }
Json PreStoreGift::toJson(WhatJson what) const { return giftFields().write(*this, what); }
