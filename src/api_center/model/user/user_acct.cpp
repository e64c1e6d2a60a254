#include "api_center/model/user/user_acct.h"

Json WxQrCodeCreate::toJson(WhatJson) const
{
    Json out = Json::object();
    out["phone"] = toStd(phone);
    out["vcode"] = toStd(vcode);
    out["uid"] = uid;
    out["ccode"] = toStd(ccode);
    return out;
}
