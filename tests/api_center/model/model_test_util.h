#pragma once
// Small helpers of the record tests.
#include "api_center/model/record_fields.h"

#include <string>
#include <vector>

namespace modeltest {

inline Json j(const char *text) { return Json::parse(text); }

inline std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// The local shape of a record read back from its own local shape.
template <typename R>
Json reread(const R &r)
{
    return R::fromJson(r.toJson()).toJson();
}

} // namespace modeltest
