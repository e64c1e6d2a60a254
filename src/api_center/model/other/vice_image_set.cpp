/*
 * Reads and writes the second screen's picture setting and splits its joined picture list. Reading
 * puts a usable duration in place of a bad one, so later users of the setting need not check it
 * again.
 */
#include "api_center/model/other/vice_image_set.h"

#include "common/utils/check.h"

#include <limits>

ViceImageSet ViceImageSet::fromJson(const Json &map)
{
    const Json &m = Check::checkMapValue(map);
    ViceImageSet set;
    const auto d = m.find("duration");
    // Kept in 64 bits until the range test, so 5000000000 falls back to 5 instead of being cut to
    // fit an int.
    const int64_t seconds = d == m.end() ? 0 : Check::checkIntValue(*d);
    // A negative time would make the second screen's timer fire without pause.
    set.duration = seconds > 0 && seconds <= std::numeric_limits<int>::max() ? int(seconds) : defaultDuration;
    const auto c = m.find("customize");
    set.customize = c == m.end() ? QString() : Check::checkStringValue(*c);
    return set;
}

Json ViceImageSet::toJson() const
{
    return Json{{"duration", duration}, {"def", toStd(def)}, {"customize", toStd(customize)}};
}

QStringList ViceImageSet::customizeList() const
{
    QStringList out;
    // "a, ,b" gives a and b; an empty text splits into one empty part, which is dropped.
    for (const QString &part : customize.split(QLatin1Char(','))) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}
