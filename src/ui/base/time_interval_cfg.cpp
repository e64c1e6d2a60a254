/*
 * Writes a throttle setting as a JSON object, with its time unit as text, not a number.
 */
#include "ui/base/time_interval_cfg.h"

#include "common/enum/enum_names.h"

Json TimeIntervalCfg::toJson() const
{
    Json j = Json::object();
    j["where"] = where.toStdString();
    j["limit"] = limit;
    j["differ"] = enumText(differ).toStdString();
    j["isBindUid"] = isBindUid;
    j["isBindCid"] = isBindCid;
    return j;
}
