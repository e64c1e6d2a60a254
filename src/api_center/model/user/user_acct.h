#pragma once
// What the sign-in forms hand to the account endpoints: the typed account, the way the user
// enters (it picks the SMS-code type) and the WeChat binding request.
#include "api_center/model/record_fields.h"
#include "common/utils/i_params.h"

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

    // {"phone", "email", "password", "ccode"}.
    Json toJson() const;
};

// Body of the WeChat QR-key request when WeChat is bound from the user centre.
struct WxQrCodeCreate {
    QString phone{};
    QString vcode{};
    int64_t uid = 0;
    QString ccode{};

    Json toJson(WhatJson what = WhatJson::none) const;
};

// The kinds of account a sign-in page takes; only the phone is used.
enum class UserAcctType { phone = 0 };
ORVANE_ENUM_NAMES(UserAcctType, "phone");

enum class InputStatus { none = 0 };
ORVANE_ENUM_NAMES(InputStatus, "none");

// Which password rule applies.
enum class CheckPwdFrom { login = 0, register_ = 1, forget = 2, modify = 3 };
ORVANE_ENUM_NAMES(CheckPwdFrom, "login", "register", "forget", "modify");

// State of a WeChat QR code; qrCodeStatusNumber() gives the number each value carries.
enum class QRCodeStatus { error, expire, didScan, refuse, didBindOther, success, none };
ORVANE_ENUM_NAMES(QRCodeStatus, "error", "expire", "didScan", "refuse", "didBindOther", "success", "none");
int qrCodeStatusNumber(QRCodeStatus status);

// Where a WeChat authorisation starts. The "scanQrCode" ones give a QR link, the others a
// mini-program path.
enum class WhereWxAuth {
    scanQrCodeLoginRegister = 0,
    scanQrCodeBind = 1,
    openAppLoginIntl = 3,
    openAppRegisterIntl = 4,
    openAppBind = 5,
};
ORVANE_ENUM_NAMES(WhereWxAuth, "scanQrCodeLoginRegister", "scanQrCodeBind", "", "openAppLoginIntl",
                  "openAppRegisterIntl", "openAppBind");

// The account record of one way of entering, a page argument. Its JSON form is for logs only: it
// never holds the password, and the phone is masked by the log itself.
struct UserLoginSend : public IParams {
    UserAcct userAcct{};
    UserEnterWay way = UserEnterWay::none;
    UserAcctType userAcctType = UserAcctType::phone;
    bool isCanBack = true;
    QString idToken{};
    QString wechatCode{};
    QString unionId{};

    // A new record of way: empty account with the stored calling code.
    static UserLoginSend make(UserEnterWay way, const QString &ccode);
    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("UserLoginSend"); }
};
