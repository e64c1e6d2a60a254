// Reading the client's request bodies loosely, as the cloud does: a missing key reads as null, and
// numbers may come as texts ("2.000000").
#pragma once

#include "sandbox_cloud.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace sandbox {

// The value under key, or null when obj is not an object or has no such key.
inline const Json &jsonField(const Json &obj, const char *key)
{
    static const Json none;
    if (!obj.is_object())
        return none;
    auto it = obj.find(key);
    return it == obj.end() ? none : *it;
}

// A number, a boolean or a number's text; anything else reads as 0.
inline double jsonNumber(const Json &v)
{
    if (v.is_number())
        return v.get<double>();
    if (v.is_boolean())
        return v.get<bool>() ? 1 : 0;
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        char *end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        return end != s.c_str() ? d : 0.0;
    }
    return 0.0;
}

// Ids run past 2^53: an integer text is read as an integer, never through a double.
inline int64_t jsonInteger(const Json &v)
{
    if (v.is_number_integer())
        return v.get<int64_t>();
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        int64_t whole = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), whole);
        if (ec == std::errc() && (end == s.data() + s.size() || *end == '.'))
            return whole;
    }
    return static_cast<int64_t>(jsonNumber(v));
}

} // namespace sandbox
