/*
 * Writes a scale reading as a JSON object with value, unit and raw text.
 */
#include "ui/pages/func_module/electronic_balance/weight.h"

Json Weight::toJson() const
{
    Json j = Json::object();
    j["value"] = value;
    j["unit"] = toStd(unit);
    j["raw"] = toStd(raw);
    return j;
}
