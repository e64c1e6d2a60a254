#pragma once
#include "common/enum/enum_names.h"

#include <QString>

// The outcome of a cloud request. The index is never sent; the server code texts are in back_code.cpp.
enum class BackCode {
    success,
    fail,
    timeout,
    a0130,
    a0220,
    a0230,
    a02301,
    a02500,
    a02501,
    a02504,
    a0625,
    a0307,
    a0451,
    a5600,
    a5601,
    a5602,
    a5605,
    a5702,
    a5804,
    a5805,
    a5806,
    a9000,
    a9001,
    t60111,
    t60112,
    t00024,
};
ORVANE_ENUM_NAMES(BackCode, "success", "fail", "timeout", "a0130", "a0220", "a0230", "a02301", "a02500", "a02501",
                  "a02504", "a0625", "a0307", "a0451", "a5600", "a5601", "a5602", "a5605", "a5702", "a5804", "a5805",
                  "a5806", "a9000", "a9001", "t60111", "t60112", "t00024");

// Token class of a request URL.
enum class WhatToken { crop, user, none };
ORVANE_ENUM_NAMES(WhatToken, "crop", "user", "none");

namespace back_code {
// Exact, case-sensitive match of the whole server code text; anything unknown is fail.
BackCode fromServerCode(const QString &codeText);
} // namespace back_code
