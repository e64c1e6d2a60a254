#pragma once
// What the sign-in forms hand to the account endpoints: the typed account, the way the user
// enters (it picks the SMS-code type) and the WeChat binding request.
#include "api_center/model/record_fields.h"

// The way a user enters or changes the account. The numbers are the wire indexes; the gaps are
// ways this program never takes.
enum class UserEnterWay {
    none = 0,
    loginRegisterOfPhoneVCode = 1,
    loginOfPhonePassword = 2,
    registerOfPhone = 4,
    loginOfDemo = 10,
    loginWechat = 11,
    bindWechat = 15,
    exModifyPhone = 18,
    exForgetPassword = 20,
    exLogoff = 22,
};
ORVANE_ENUM_NAMES(UserEnterWay, "none", "loginRegisterOfPhoneVCode", "loginOfPhonePassword", "", "registerOfPhone", "",
                  "", "", "", "", "loginOfDemo", "loginWechat", "", "", "", "bindWechat", "", "", "exModifyPhone", "",
                  "exForgetPassword", "", "exLogoff");

// The account typed on a sign-in page; ccode is the calling code without "+".
struct UserAcct {
    QString phone{};
    QString email{};
    QString password{};
    QString ccode{};
};

// Body of the WeChat QR-key request when WeChat is bound from the user centre.
struct WxQrCodeCreate {
    QString phone{};
    QString vcode{};
    int64_t uid = 0;
    QString ccode{};

    Json toJson(WhatJson what = WhatJson::none) const;
};
