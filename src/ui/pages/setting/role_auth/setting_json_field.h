#pragma once
// A key of a reply map read safely: a missing key or a reply that is no map gives null.
#include "common/utils/json_types.h"

inline const Json &settingJsonField(const Json &map, const char *key)
{
    static const Json none;
    if (!map.is_object())
        return none;
    const auto it = map.find(key);
    return it == map.end() ? none : *it;
}
