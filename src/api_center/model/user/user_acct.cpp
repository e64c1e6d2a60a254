/*
 * Builds the JSON forms of the sign-in records and gives each WeChat QR state its number;
 * UserLoginSend nests UserAcct's form in its own.
 */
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

int qrCodeStatusNumber(QRCodeStatus status)
{
    // The numbers do not follow the enum's order: didScan is index 2 but gives 1. Without a
    // default label the compiler can warn when a new state has no case.
    switch (status) {
    case QRCodeStatus::error: return 0;
    case QRCodeStatus::expire: return -1;
    case QRCodeStatus::didScan: return 1;
    case QRCodeStatus::refuse: return 2;
    case QRCodeStatus::didBindOther: return 3;
    case QRCodeStatus::success: return 5;
    case QRCodeStatus::none: return 9999;
    }
    // Reached only by a value outside the enum, which then counts as error.
    return 0;
}

UserLoginSend UserLoginSend::make(UserEnterWay way, const QString &ccode)
{
    UserLoginSend s;
    s.way = way;
    s.userAcct.ccode = ccode;
    return s;
}

Json UserAcct::toJson() const
{
    return Json{{"phone", toStd(phone)}, {"email", toStd(email)}, {"password", toStd(password)}, {"ccode", toStd(ccode)}};
}

Json UserLoginSend::toJson() const
{
    // This form reaches the log as a page's arguments: never the typed password.
    Json acct = userAcct.toJson();
    // UserAcct::toJson() always writes this key, so it has to go before acct is nested.
    acct.erase("password");
    Json out = Json::object();
    out["userAcct"] = std::move(acct);
    out["way"] = toStd(enumName(way));
    out["userAcctType"] = toStd(enumName(userAcctType));
    out["isCanBack"] = isCanBack;
    out["idToken"] = toStd(idToken);
    out["wechatCode"] = toStd(wechatCode);
    out["unionId"] = toStd(unionId);
    return out;
}
