#pragma once
// A period of calendar days, "yyyyMMdd" to "yyyyMMdd" inclusive, with the preset it came from.
#include "common/enum/shared_enums.h"
#include "common/utils/json_types.h"

#include <QString>

class TimeItem {
public:
    QString begin;
    QString end;
    bool enable = false;
    int index = 0;
    QString remark;
    TimeSubType timeSubType = TimeSubType::custom;
    TimeType timeType = TimeType::day;

    // In-memory form for copies and the log; the two enumerations are written by name.
    Json toJson() const;
    static TimeItem fromJson(const Json &json);

    bool operator==(const TimeItem &o) const = default;
};
