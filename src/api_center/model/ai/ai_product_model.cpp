/*
 * Reads and writes one recognised goods line and the recognised texts inside it. Each type has one
 * field table that serves both directions, so a key cannot be spelled differently in reading and
 * writing. The line's table calls UserText's own fromJson and toJson for the nested object.
 */
#include "api_center/model/ai/ai_product_model.h"

namespace {

const RecordFields<UserText> &userTextFields()
{
    static const RecordFields<UserText> f{
        {"code", &UserText::code},
        {"unit_name", &UserText::unit_name},
        {"sku_number", &UserText::sku_number},
        {"qty", &UserText::qty},
        {"product_name", &UserText::product_name},
        {"spec_name", &UserText::spec_name},
    };
    return f;
}

const RecordFields<AIProductModel> &modelFields()
{
    using M = AIProductModel;
    // user_text needs a custom row because the member is optional. Reading always assigns it,
    // going through checkMapValue first; writing gives null when it was never set, as in a line
    // built in code. Its writer ignores the requested shape and uses UserText's default one.
    static const RecordFields<AIProductModel> f{
        {"code", &M::code},
        {"has_product", &M::has_product},
        {"multiple_product", &M::multiple_product},
        {"multiple_spec", &M::multiple_spec},
        {"name", &M::name},
        {"product_id", &M::product_id},
        {"product_sku_id", &M::product_sku_id},
        {"product_type", &M::product_type},
        {"qty", &M::qty},
        {"sku_number", &M::sku_number},
        {"spec_detail_names", &M::spec_detail_names},
        {"unit_id", &M::unit_id},
        {"unit_index", &M::unit_index},
        {"unit_list", &M::unit_list},
        {"unit_name", &M::unit_name},
        {"use_batch", &M::use_batch},
        {"use_shelf_life", &M::use_shelf_life},
        custom<M>(
            "user_text", [](M &m, const Json &v) { m.user_text = UserText::fromJson(Check::checkMapValue(v)); },
            [](const M &m, WhatJson) { return m.user_text ? m.user_text->toJson() : Json(); }),
        {"picture1", &M::picture1},
        {"picture2", &M::picture2},
        {"picture3", &M::picture3},
        {"picture4", &M::picture4},
        {"picture5", &M::picture5},
        {"amt", &M::amt},
        {"oprc", &M::oprc},
    };
    return f;
}

} // namespace

UserText UserText::fromJson(const Json &map) { return userTextFields().read(map); }
// Passes the requested shape on to the table, unlike the goods line below.
Json UserText::toJson(WhatJson what) const { return userTextFields().write(*this, what); }

AIProductModel AIProductModel::fromJson(const Json &map) { return modelFields().read(map); }
// The shape argument is dropped on purpose of the signature only: callers may pass one, but
// WhatJson::none is what the table gets.
Json AIProductModel::toJson(WhatJson) const { return modelFields().write(*this, WhatJson::none); }
