/*
 * Converts the small shared records (attributes and their values, price rows, price levels,
 * batches) to and from JSON. For each of them a table pairs JSON keys with members, and reading,
 * writing and, where offered, comparing two records all use that one table. The attribute query is
 * only written, so it builds its body directly. The two last prices of a Prc get a special row
 * that keeps "no price" apart from a price of 0.
 */
#include "api_center/model/product/spec_prc_batch.h"

namespace {

// The table serves fromJson, toJson and same alike. A member without a row would be lost on a
// round trip, and two values differing only in it would compare as equal.
const RecordFields<SpecDetail> &specDetailFields()
{
    // Built once, at the first call, and alive until the program ends, so handing out a reference
    // to it is sound.
    static const RecordFields<SpecDetail> f{
        {"id", &SpecDetail::id},
        {"name", &SpecDetail::name},
        {"bind_bundle", &SpecDetail::bind_bundle},
        {"has_bill", &SpecDetail::has_bill},
        {"picture", &SpecDetail::picture},
    };
    return f;
}

// The spec_details row nests the SpecDetail records, so a change to the keys of SpecDetail also
// changes the JSON of each attribute that contains them.
const RecordFields<SpecItem> &specItemFields()
{
    static const RecordFields<SpecItem> f{
        {"bind_bundle", &SpecItem::bind_bundle},
        {"has_bill", &SpecItem::has_bill},
        {"id", &SpecItem::id},
        {"name", &SpecItem::name},
        {"spec_details", &SpecItem::spec_details},
        {"show_picture", &SpecItem::show_picture},
    };
    return f;
}

// The details row holds records of this same type, so one table describes both an attribute and
// its values, and a value can formally have details of its own. Code walking the tree should not
// assume a fixed depth from the type.
const RecordFields<SpecListItem> &specListItemFields()
{
    static const RecordFields<SpecListItem> f{
        {"has_bill", &SpecListItem::has_bill},
        {"has_product", &SpecListItem::has_product},
        {"id", &SpecListItem::id},
        {"name", &SpecListItem::name},
        {"pinyin", &SpecListItem::pinyin},
        {"details", &SpecListItem::details},
    };
    return f;
}

// Here last_oprc and last_prc are plain numbers, so a price that was never given cannot be told
// from 0. Prc keeps that difference for the same two keys.
const RecordFields<PrcItem> &prcItemFields()
{
    static const RecordFields<PrcItem> f{
        {"code", &PrcItem::code},
        {"pur_prc", &PrcItem::pur_prc},
        {"custom_prc1", &PrcItem::custom_prc1},
        {"custom_prc2", &PrcItem::custom_prc2},
        {"custom_prc3", &PrcItem::custom_prc3},
        {"custom_prc4", &PrcItem::custom_prc4},
        {"custom_prc5", &PrcItem::custom_prc5},
        {"custom_prc6", &PrcItem::custom_prc6},
        {"custom_prc7", &PrcItem::custom_prc7},
        {"custom_prc8", &PrcItem::custom_prc8},
        {"custom_prc9", &PrcItem::custom_prc9},
        {"custom_prc10", &PrcItem::custom_prc10},
        {"unit_index", &PrcItem::unit_index},
        {"spec_detail1st_id", &PrcItem::spec_detail1st_id},
        {"spec_detail2nd_id", &PrcItem::spec_detail2nd_id},
        {"spec_detail3rd_id", &PrcItem::spec_detail3rd_id},
        {"spec_detail4th_id", &PrcItem::spec_detail4th_id},
        {"spec_detail5th_id", &PrcItem::spec_detail5th_id},
        {"product_sku_id", &PrcItem::product_sku_id},
        {"last_oprc", &PrcItem::last_oprc},
        {"last_prc", &PrcItem::last_prc},
    };
    return f;
}

// Missing or null: none; any JSON number: its value; anything else stops the read.
Field<Prc> optionalNumber(const char *key, std::optional<double> Prc::*member)
{
    // The reader and writer mirror each other: null becomes an empty optional and is written as
    // null again, while 0 becomes a present 0.0 and is written as a number. A text such as "12.5"
    // throws, even though it looks like a number. The lambdas keep the bare key pointer, not a
    // copy, so the key must live as long as the table; string literals do.
    return custom<Prc>(
        key,
        [member, key](Prc &p, const Json &v) {
            // Null is not a number, so it has to be caught before the number test, or an absent
            // price would end in the throw. Assigning nullopt also clears a value the member may
            // already have.
            if (v.is_null())
                p.*member = std::nullopt;
            else if (v.is_number())
                p.*member = record_detail::recordNumber(v, key);
            else
                throw RecordReadError(std::string("type error at \"") + key + "\": not a number");
        },
        [member](const Prc &p, WhatJson) { return p.*member ? Json(*(p.*member)) : Json(); });
}

// Purchase price and custom_prc2 are plain numbers in this record but optionals in PrcItem, so
// code copying a PrcItem into a Prc must decide what an absent price becomes.
const RecordFields<Prc> &prcFields()
{
    static const RecordFields<Prc> f{
        {"product_sku_id", &Prc::product_sku_id},
        {"unit_index", &Prc::unit_index},
        {"pur_prc", &Prc::pur_prc},
        {"custom_prc1", &Prc::custom_prc1},
        {"custom_prc2", &Prc::custom_prc2},
        {"custom_prc3", &Prc::custom_prc3},
        {"custom_prc4", &Prc::custom_prc4},
        {"custom_prc5", &Prc::custom_prc5},
        {"custom_prc6", &Prc::custom_prc6},
        {"custom_prc7", &Prc::custom_prc7},
        {"custom_prc8", &Prc::custom_prc8},
        {"custom_prc9", &Prc::custom_prc9},
        {"custom_prc10", &Prc::custom_prc10},
        {"highest_prc", &Prc::highest_prc},
        {"lowest_prc", &Prc::lowest_prc},
        {"cost_prc", &Prc::cost_prc},
        optionalNumber("last_oprc", &Prc::last_oprc),
        optionalNumber("last_prc", &Prc::last_prc),
        {"last_stock_prc", &Prc::last_stock_prc},
        {"suggested_prc", &Prc::suggested_prc},
        {"suggested_prc_type", &Prc::suggested_prc_type},
    };
    return f;
}

// The three flags invalid, is_sys and is_use are integers, not booleans. A prc_field of 3 points
// to custom_prc3; the default 0 matches no price member, as those run from 1 to 10, so it needs a
// check before it is used to pick a price.
const RecordFields<PriceLevel> &priceLevelFields()
{
    static const RecordFields<PriceLevel> f{
        {"create_at", &PriceLevel::create_at},
        {"id", &PriceLevel::id},
        {"invalid", &PriceLevel::invalid},
        {"is_sys", &PriceLevel::is_sys},
        {"is_use", &PriceLevel::is_use},
        {"name", &PriceLevel::name},
        {"prc_field", &PriceLevel::prc_field},
        {"revise_at", &PriceLevel::revise_at},
        {"seq", &PriceLevel::seq},
        {"sys_name", &PriceLevel::sys_name},
    };
    return f;
}

// JSON keys are case-sensitive, so "isCreate" has to keep its spelling although the other keys
// here use underscores.
const RecordFields<BatchItem> &batchFields()
{
    static const RecordFields<BatchItem> f{
        {"batch_id", &BatchItem::batch_id},
        {"batch_name", &BatchItem::batch_name},
        {"expired_date", &BatchItem::expired_date},
        {"production_date", &BatchItem::production_date},
        {"qty", &BatchItem::qty},
        {"cur_stock", &BatchItem::cur_stock},
        {"isCreate", &BatchItem::isCreate},
    };
    return f;
}

} // namespace

SpecDetail SpecDetail::fromJson(const Json &map) { return specDetailFields().read(map); }
bool SpecDetail::same(const SpecDetail &a, const SpecDetail &b) { return specDetailFields().same(a, b); }
Json SpecDetail::toJson(WhatJson what) const { return specDetailFields().write(*this, what); }

SpecItem SpecItem::fromJson(const Json &map) { return specItemFields().read(map); }
// The nested values are a row of the table as well, so two attributes with equal ids and names
// still differ when their spec_details do.
bool SpecItem::same(const SpecItem &a, const SpecItem &b) { return specItemFields().same(a, b); }
Json SpecItem::toJson(WhatJson what) const { return specItemFields().write(*this, what); }

SpecListItem SpecListItem::fromJson(const Json &map) { return specListItemFields().read(map); }
Json SpecListItem::toJson(WhatJson what) const { return specListItemFields().write(*this, what); }

// The shape argument is unnamed because it has no effect: the same three keys are written for
// every shape.
Json SpecRequest::toJson(WhatJson) const
{
    Json out = Json::object();
    out["page_num"] = page_num;
    out["page_size"] = page_size;
    // The name is converted to a UTF-8 std::string, a type the JSON library stores directly. A
    // present but empty name is sent as "", and only an absent one as null.
    out["fuzzy_name"] = fuzzy_name ? Json(fuzzy_name->toStdString()) : Json();
    return out;
}

PrcItem PrcItem::fromJson(const Json &map) { return prcItemFields().read(map); }
// Prices take part in the comparison, not just the SKU and unit. Two rows for the same SKU and
// unit_index with custom_prc1 of 10 and 12 are therefore different.
bool PrcItem::same(const PrcItem &a, const PrcItem &b) { return prcItemFields().same(a, b); }
Json PrcItem::toJson(WhatJson what) const { return prcItemFields().write(*this, what); }

// A last_oprc or last_prc of the wrong type throws out of this call, so the caller gets no partly
// filled row.
Prc Prc::fromJson(const Json &map) { return prcFields().read(map); }
Json Prc::toJson(WhatJson what) const { return prcFields().write(*this, what); }

PriceLevel PriceLevel::fromJson(const Json &map) { return priceLevelFields().read(map); }
Json PriceLevel::toJson(WhatJson what) const { return priceLevelFields().write(*this, what); }

BatchItem BatchItem::fromJson(const Json &map) { return batchFields().read(map); }
// Quantity, stock and isCreate count too: the same batch_id with qty 2 and qty 3 is not the same
// here. This answers whether a line's batch entry changed, not whether two entries name one batch.
bool BatchItem::same(const BatchItem &a, const BatchItem &b) { return batchFields().same(a, b); }
Json BatchItem::toJson(WhatJson what) const { return batchFields().write(*this, what); }
