/*
 * Reads, compares and writes one custom column value through a single field table, so that
 * fromJson, same and toJson work from one list of keys and members.
 */
#include "api_center/model/bill/custom_header_item.h"

namespace {

const RecordFields<CustomHeaderItem> &fields()
{
    // Built at the first call and kept for later ones. is_show has its own reader because a null
    // flag must mean shown: null gives true, other values go through checkBoolValue.
    static const RecordFields<CustomHeaderItem> f{
        {"custom_data", &CustomHeaderItem::custom_data},
        {"custom_form_header_id", &CustomHeaderItem::custom_form_header_id},
        {"custom_form_header_name", &CustomHeaderItem::custom_form_header_name},
        custom<CustomHeaderItem>(
            "is_show", [](CustomHeaderItem &c, const Json &v) { c.is_show = v.is_null() ? true : Check::checkBoolValue(v); },
            [](const CustomHeaderItem &c, WhatJson) { return Json(c.is_show); }, Written::always,
            sameMember<CustomHeaderItem>(&CustomHeaderItem::is_show)),
    };
    return f;
}

} // namespace

CustomHeaderItem CustomHeaderItem::fromJson(const Json &map) { return fields().read(map); }
bool CustomHeaderItem::same(const CustomHeaderItem &a, const CustomHeaderItem &b) { return fields().same(a, b); }
// No field can be null, so there is nothing to leave out.
Json CustomHeaderItem::toJson(WhatJson what) const { return fields().write(*this, what); }
