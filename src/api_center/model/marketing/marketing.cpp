/*
 * Converts promotion activities to and from JSON and compares them, with one field table per type
 * serving fromJson, toJson and same. The types nest: a product detail holds a whole activity,
 * which holds a header, rules and products, and the outer tables call the readers and writers of
 * the inner ones. Entries with their own lambdas also pass sameMember, which tells the table what
 * member to compare. The entries differ on purpose in how they treat null and wrongly typed
 * values, so check each one before reusing it.
 */
#include "api_center/model/marketing/marketing.h"

namespace {

// Only the write of id depends on the shape: an id of 42 goes out as 42 locally and as null in a
// request. The key itself is present in both.
const RecordFields<ActivityBase> &activityBaseFields()
{
    static const RecordFields<ActivityBase> f{
        {"customer_scope_type", &ActivityBase::customer_scope_type},
        {"disc", &ActivityBase::disc},
        {"end_date", &ActivityBase::end_date},
        {"end_time", &ActivityBase::end_time},
        custom<ActivityBase>(
            "id", [](ActivityBase &b, const Json &v) { b.id = Check::checkIntValue(v); },
            [](const ActivityBase &b, WhatJson what) { return what == WhatJson::request ? Json() : Json(b.id); }, Written::always,
            sameMember<ActivityBase>(&ActivityBase::id)),
        {"name", &ActivityBase::name},
        {"product_scope_type", &ActivityBase::product_scope_type},
        {"repeat_type", &ActivityBase::repeat_type},
        {"repeat_week_days", &ActivityBase::repeat_week_days},
        {"start_date", &ActivityBase::start_date},
        {"start_time", &ActivityBase::start_time},
        {"status", &ActivityBase::status},
        {"type", &ActivityBase::type},
    };
    return f;
}

// The editor's warn marks have no entry, so they are neither stored nor compared: two rules that
// differ only in a mark count as the same.
const RecordFields<ActivityFullDiscRules> &ruleFields()
{
    static const RecordFields<ActivityFullDiscRules> f{
        {"full_amt", &ActivityFullDiscRules::full_amt},
        {"reduce_amt", &ActivityFullDiscRules::reduce_amt},
        {"seq", &ActivityFullDiscRules::seq},
    };
    return f;
}

const RecordFields<ActivityProducts> &productFields()
{
    static const RecordFields<ActivityProducts> f{
        {"product_id", &ActivityProducts::product_id},
        {"product_sku_id", &ActivityProducts::product_sku_id},
        {"product_name", &ActivityProducts::product_name},
        {"unit_index", &ActivityProducts::unit_index},
        {"unit_name", &ActivityProducts::unit_name},
        {"prc", &ActivityProducts::prc},
    };
    return f;
}

// Null or missing: an empty list; a list: each element must be an object; anything else stops.
template <typename T>
Field<Marketing> strictList(const char *key, QList<T> Marketing::*member)
{
    // Both lambdas outlive this call inside a static table. key is captured as a bare pointer, so
    // it must point to text that lives as long as the table, as the string literals passed below
    // do.
    return custom<Marketing>(
        key,
        [member, key](Marketing &m, const Json &v) {
            // Tested before the codec runs, because the codec is called in loose mode; the message
            // carries the key so that the two lists using this helper can be told apart.
            if (!v.is_null() && !v.is_array())
                throw RecordReadError(std::string("type error at \"") + key + "\": not a list");
            m.*member = FieldCodec<QList<T>>::read(v, Read::loose, key);
        },
        [member](const Marketing &m, WhatJson what) { return FieldCodec<QList<T>>::write(m.*member, what); }, Written::always,
        sameMember<Marketing>(member));
}

const RecordFields<Marketing> &marketingFields()
{
    static const RecordFields<Marketing> f{
        custom<Marketing>(
            "activity_base",
            [](Marketing &m, const Json &v) {
                // Past this test only null or an object reaches checkMapValue.
                if (!v.is_null() && !v.is_object())
                    throw RecordReadError("type error at \"activity_base\": not an object");
                m.activity_base = ActivityBase::fromJson(Check::checkMapValue(v));
            },
            [](const Marketing &m, WhatJson what) { return m.activity_base.toJson(what); }, Written::always,
            sameMember<Marketing>(&Marketing::activity_base)),
        strictList("activity_full_disc_rules", &Marketing::activity_full_disc_rules),
        strictList("activity_products", &Marketing::activity_products),
    };
    return f;
}

const RecordFields<MarketingProductDetail> &productDetailFields()
{
    static const RecordFields<MarketingProductDetail> f{
        {"product_id", &MarketingProductDetail::product_id},
        {"in_activity", &MarketingProductDetail::in_activity},
        {"activity_id", &MarketingProductDetail::activity_id, Read::nullable},
        {"activity_name", &MarketingProductDetail::activity_name},
        custom<MarketingProductDetail>(
            "activity_info",
            [](MarketingProductDetail &d, const Json &v) {
                // Null is kept as an unset optional, so "no activity" stays distinct from an
                // activity whose parts are all empty. There is no object test here, unlike for the
                // header in Marketing.
                d.activity_info = v.is_null() ? std::nullopt
                                              : std::optional<Marketing>(Marketing::fromJson(Check::checkMapValue(v)));
            },
            [](const MarketingProductDetail &d, WhatJson) {
                // The requested shape is not passed on: with the request shape the nested header
                // would lose its id. An unset activity is written as null.
                return d.activity_info ? d.activity_info->toJson(WhatJson::none) : Json();
            },
            Written::always, sameMember<MarketingProductDetail>(&MarketingProductDetail::activity_info)),
    };
    return f;
}

const RecordFields<ActivityDetail> &activityDetailFields()
{
    static const RecordFields<ActivityDetail> f{
        {"activity_full_amt", &ActivityDetail::activity_full_amt},
        {"activity_reduce_amt", &ActivityDetail::activity_reduce_amt},
        {"activity_id", &ActivityDetail::activity_id},
        {"activity_type", &ActivityDetail::activity_type},
        {"activity_disc", &ActivityDetail::activity_disc},
        custom<ActivityDetail>(
            "activity_full_disc_rules",
            [](ActivityDetail &d, const Json &v) {
                // Filled locally and assigned at the end, so null gives a set but empty list,
                // never an unset optional.
                QList<ActivityFullDiscRules> rules;
                if (!v.is_null() && !v.is_array())
                    throw RecordReadError("type error at \"activity_full_disc_rules\": not a list");
                // Each element yields one rule, so positions are kept: a list of one object and
                // the number 5 gives two rules, the second one empty. strictList refuses such a
                // list.
                if (v.is_array())
                    for (const Json &e : v)
                        rules.append(ActivityFullDiscRules::fromJson(Check::checkMapValue(e)));
                d.activity_full_disc_rules = rules;
            },
            [](const ActivityDetail &d, WhatJson what) {
                return FieldCodec<std::optional<QList<ActivityFullDiscRules>>>::write(d.activity_full_disc_rules, what);
            },
            Written::always, sameMember<ActivityDetail>(&ActivityDetail::activity_full_disc_rules)),
    };
    return f;
}

} // namespace

ActivityBase ActivityBase::fromJson(const Json &map) { return activityBaseFields().read(map); }
Json ActivityBase::toJson(WhatJson what) const { return activityBaseFields().write(*this, what); }

ActivityFullDiscRules ActivityFullDiscRules::fromJson(const Json &map) { return ruleFields().read(map); }
Json ActivityFullDiscRules::toJson(WhatJson what) const { return ruleFields().write(*this, what); }

ActivityProducts ActivityProducts::fromJson(const Json &map) { return productFields().read(map); }
Json ActivityProducts::toJson(WhatJson what) const { return productFields().write(*this, what); }

Marketing Marketing::fromJson(const Json &map) { return marketingFields().read(map); }
Json Marketing::toJson(WhatJson what) const { return marketingFields().write(*this, what); }

MarketingProductDetail MarketingProductDetail::fromJson(const Json &map) { return productDetailFields().read(map); }
bool MarketingProductDetail::same(const MarketingProductDetail &a, const MarketingProductDetail &b)
{
    return productDetailFields().same(a, b);
}
// The id takes part in the comparison even though the request shape hides it, so two otherwise
// equal headers with different ids are not the same.
bool ActivityBase::same(const ActivityBase &a, const ActivityBase &b) { return activityBaseFields().same(a, b); }
bool ActivityFullDiscRules::same(const ActivityFullDiscRules &a, const ActivityFullDiscRules &b)
{
    return ruleFields().same(a, b);
}
bool ActivityProducts::same(const ActivityProducts &a, const ActivityProducts &b) { return productFields().same(a, b); }
bool Marketing::same(const Marketing &a, const Marketing &b) { return marketingFields().same(a, b); }
bool ActivityDetail::same(const ActivityDetail &a, const ActivityDetail &b) { return activityDetailFields().same(a, b); }
Json MarketingProductDetail::toJson(WhatJson what) const { return productDetailFields().write(*this, what); }

ActivityDetail ActivityDetail::fromJson(const Json &map) { return activityDetailFields().read(map); }

Json ActivityDetail::toJson(WhatJson what) const
{
    // The table writes all its keys first; the optional ones are then taken out again.
    Json out = activityDetailFields().write(*this, what);
    // Unset parts are left out, not written as null.
    if (!activity_disc)
        out.erase("activity_disc");
    // Tests whether the list is set, not whether it has rules: a set, empty list keeps its key.
    if (!activity_full_disc_rules)
        out.erase("activity_full_disc_rules");
    return out;
}
