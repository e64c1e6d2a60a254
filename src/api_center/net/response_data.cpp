/*
 * Builds a request's outcome and turns it into JSON, the derived class adding its keys to the
 * base's object.
 */
#include "api_center/net/response_data.h"

Json MessageCode::toJson() const
{
    Json j = Json::object();
    j["code"] = toStd(enumText(code));
    j["msg"] = toStd(msg);
    return j;
}

ResponseData::ResponseData(BackCode c, QString m, Json r, bool compliance)
{
    code = c;
    msg = std::move(m);
    // Null, an array or a string becomes {}, keeping result an object.
    result = r.is_object() ? std::move(r) : Json::object();
    isComplianceError = compliance;
}

Json ResponseData::toJson() const
{
    Json j = MessageCode::toJson();
    j["result"] = result;
    j["isComplianceError"] = isComplianceError;
    return j;
}
