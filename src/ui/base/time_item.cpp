/*
 * Turns a period into JSON and back under the same keys. Reading is lenient: a missing key or an
 * unknown enumeration name falls back to a default.
 */
#include "ui/base/time_item.h"

#include "common/enum/enum_names.h"
#include "common/utils/check.h"

Json TimeItem::toJson() const
{
    Json j = Json::object();
    j["begin"] = begin.toStdString();
    j["end"] = end.toStdString();
    j["enable"] = enable;
    j["index"] = index;
    j["remark"] = remark.toStdString();
    j["timeSubType"] = enumName(timeSubType).toStdString();
    j["timeType"] = enumName(timeType).toStdString();
    return j;
}

TimeItem TimeItem::fromJson(const Json &json)
{
    const Json &m = Check::checkMapValue(json);
    // Missing keys yield one shared null, so the returned reference stays valid and the source map
    // gains no entries.
    auto at = [&m](const char *k) -> const Json & {
        static const Json null;
        auto it = m.find(k);
        return it == m.end() ? null : *it;
    };
    TimeItem t;
    t.begin = Check::checkStringValue(at("begin"));
    t.end = Check::checkStringValue(at("end"));
    t.remark = Check::checkStringValue(at("remark"));
    t.index = int(Check::checkIntValue(at("index")));
    const Json &en = at("enable");
    // Missing or null gives false, a boolean gives itself, and a value of another type gives true.
    t.enable = en.is_null() ? false : en.is_boolean() ? en.get<bool>() : true;
    // A value that is not a string leaves the member's default, the same one an unknown name gets.
    if (const Json &s = at("timeSubType"); s.is_string())
        t.timeSubType = enumFromName<TimeSubType>(QString::fromStdString(s.get<std::string>())).value_or(TimeSubType::custom);
    if (const Json &s = at("timeType"); s.is_string())
        t.timeType = enumFromName<TimeType>(QString::fromStdString(s.get<std::string>())).value_or(TimeType::day);
    return t;
}
