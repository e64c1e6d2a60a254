/*
 * Converts the merchant, industry, shop and warehouse records to and from JSON, each type through
 * its own field table that fromJson and toJson share. The tables are function-local statics, built
 * on first use. An entry names a key and a member; some add a read mode or their own lambdas where
 * a value needs tighter handling. The paging request at the end is only ever written, so it fills
 * its object by hand.
 */
#include "api_center/model/corporation/corporation.h"

namespace {

// access_token is an ordinary entry, so toJson writes it too and a stored copy brings the token
// back when read.
const RecordFields<BaseCorporation> &baseCorpFields()
{
    static const RecordFields<BaseCorporation> f{
        {"access_token", &BaseCorporation::access_token},
        {"operator_name", &BaseCorporation::operator_name},
        {"is_owner", &BaseCorporation::is_owner},
        {"role_name", &BaseCorporation::role_name},
        {"corp_id", &BaseCorporation::corp_id},
        {"industry", &BaseCorporation::industry},
    };
    return f;
}

// The read folds type to two values: 2 stays 2, while 0, 1 or 3 becomes 1. The write gives the
// member as held, so a value set in code is not folded on its way out.
const RecordFields<Corporation> &corpFields()
{
    using C = Corporation;
    static const RecordFields<Corporation> f{
        {"city", &C::city},
        {"city_code", &C::city_code},
        {"detail_address", &C::detail_address},
        {"industry", &C::industry},
        {"location_latitude", &C::location_latitude},
        {"location_longitude", &C::location_longitude},
        {"logo", &C::logo},
        {"mode", &C::mode},
        {"name", &C::name},
        {"phone", &C::phone},
        {"email", &C::email},
        {"province", &C::province},
        {"province_code", &C::province_code},
        {"region", &C::region},
        {"region_code", &C::region_code},
        {"tel", &C::tel},
        {"corp_id", &C::corp_id},
        {"id", &C::id},
        {"industry_id", &C::industry_id},
        custom<C>(
            "type", [](C &c, const Json &v) { c.type = Check::checkIntValue(v) == 2 ? 2 : 1; },
            [](const C &c, WhatJson) { return Json(c.type); }),
        // The answer's "sn" is not kept.
    };
    return f;
}

// is_hidden is the one entry here with Read::strict; the others take the default mode. Removing
// that argument changes which answers are refused, not just how the flag is converted.
const RecordFields<ChoiceCorporation> &choiceFields()
{
    using C = ChoiceCorporation;
    static const RecordFields<ChoiceCorporation> f{
        {"uid", &C::uid},
        {"corp_id", &C::corp_id},
        {"is_owner", &C::is_owner},
        {"service_type", &C::service_type},
        {"name", &C::name},
        {"logo", &C::logo},
        {"industry", &C::industry},
        {"mode", &C::mode},
        {"phone", &C::phone},
        {"status", &C::status},
        {"user_status", &C::user_status},
        {"is_hidden", &C::is_hidden, Read::strict},
        {"can_use_shop_num", &C::can_use_shop_num},
        {"create_at", &C::create_at},
    };
    return f;
}

const RecordFields<Industry> &industryFields()
{
    static const RecordFields<Industry> f{
        {"id", &Industry::id},
        {"name", &Industry::name},
        {"industry_pic_path", &Industry::industry_pic_path},
    };
    return f;
}

// The keys for the coordinates match those of Corporation, but the members are QString here and
// double there, so the two tables can't be merged. sn is kept for a shop, and isSelect is spelled
// in camel case in the JSON as well.
const RecordFields<Shop> &shopFields()
{
    static const RecordFields<Shop> f{
        {"city", &Shop::city},
        {"city_code", &Shop::city_code},
        {"detail_address", &Shop::detail_address},
        {"location_latitude", &Shop::location_latitude},
        {"location_longitude", &Shop::location_longitude},
        {"type", &Shop::type},
        {"name", &Shop::name},
        {"phone", &Shop::phone},
        {"province", &Shop::province},
        {"province_code", &Shop::province_code},
        {"region", &Shop::region},
        {"region_code", &Shop::region_code},
        {"corp_id", &Shop::corp_id},
        {"id", &Shop::id},
        {"sn", &Shop::sn},
        {"status", &Shop::status},
        {"remark", &Shop::remark},
        {"isSelect", &Shop::isSelect},
    };
    return f;
}

// cur_stock is read strictly: 5.0 is taken, a plain 5 stops the read of the whole warehouse.
const RecordFields<House> &houseFields()
{
    static const RecordFields<House> f{
        {"create_at", &House::create_at},
        {"id", &House::id},
        {"is_locked", &House::is_locked},
        {"name", &House::name},
        {"revise_at", &House::revise_at},
        {"shop_id", &House::shop_id},
        {"status", &House::status},
        {"is_default", &House::is_default},
        {"cur_stock", &House::cur_stock, Read::strict},
    };
    return f;
}

} // namespace

BaseCorporation BaseCorporation::fromJson(const Json &map) { return baseCorpFields().read(map); }
Json BaseCorporation::toJson(WhatJson what) const { return baseCorpFields().write(*this, what); }

// Reading a merchant and writing it again need not give the same JSON: sn is gone, and a type of 3
// comes out as 1.
Corporation Corporation::fromJson(const Json &map) { return corpFields().read(map); }
Json Corporation::toJson(WhatJson what) const { return corpFields().write(*this, what); }

ChoiceCorporation ChoiceCorporation::fromJson(const Json &map) { return choiceFields().read(map); }
Json ChoiceCorporation::toJson(WhatJson what) const { return choiceFields().write(*this, what); }

Industry Industry::fromJson(const Json &map) { return industryFields().read(map); }
Json Industry::toJson(WhatJson what) const { return industryFields().write(*this, what); }

Shop Shop::fromJson(const Json &map) { return shopFields().read(map); }
Json Shop::toJson(WhatJson what) const { return shopFields().write(*this, what); }

House House::fromJson(const Json &map) { return houseFields().read(map); }
Json House::toJson(WhatJson what) const { return houseFields().write(*this, what); }

// The shape argument is ignored. Both members start at 0 and are sent unchecked, so the caller
// sets the page and its size first.
Json CorporationListRequest::toJson(WhatJson) const
{
    Json out = Json::object();
    out["page_num"] = page_num;
    out["page_size"] = page_size;
    return out;
}
