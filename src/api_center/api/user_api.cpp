#include "api_center/api/user_api.h"

#include "common/utils/i_encrypt.h"
#include "common/utils/mine_log_util.h"

void UserApi::modifyUserPhone(const QString &ccode, const QString &phone, const QString &vcode,
                              ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    Json body = {{"ccode", toStd(ccode)}, {"phone", toStd(phone)}, {"vcode", toStd(vcode)}};
    ApiCall::post(QStringLiteral("/v1/user/account/phone/change"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void UserApi::checkAccountExist(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                const UserAcct &acct)
{
    const QString path = QStringLiteral("/v1/user/account/phone/exist");
    Json body = {{"ccode", toStd(acct.ccode)}, {"phone", toStd(acct.phone)}};
    MineLogUtil::log(QStringLiteral("path = ") + path + QStringLiteral(" params = ") + jsonText(body));
    ApiCall::post(path, std::move(body), std::move(errorCallBack), std::move(successCallBack));
}

void UserApi::verificationCodeRetrievePassword(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                               const UserAcct &acct, const QString &vcode)
{
    Json body = {
        {"ccode", toStd(acct.ccode)},
        {"phone", toStd(acct.phone)},
        {"password", toStd(IEncrypt::encryptAesEncode(acct.password, acct.phone))},
        {"vcode", toStd(vcode)},
    };
    ApiCall::post(QStringLiteral("/v1/user/account/password/retrieve"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void UserApi::modifyUserPassword(ApiErrorCallBack errorCallBack, const QString &oldPassword,
                                 const QString &newPassword, ApiSuccessCallBack successCallBack)
{
    Json body = {{"old_password", toStd(oldPassword)}, {"password", toStd(newPassword)}};
    ApiCall::post(QStringLiteral("/v1/user/account/password/change"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void UserApi::cancelUserAccount(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                const QString &vcode)
{
    ApiCall::post(QStringLiteral("/v1/user/account/deactivation"),
                  Json{{"account_type", "phone"}, {"vcode", toStd(vcode)}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void UserApi::modifyUserAvatar(const QString &file, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    Http().uploadFile(
        ApiCall::url(QStringLiteral("/v1/user/info/avatar/update")), {file},
        [errorCallBack = std::move(errorCallBack), successCallBack = std::move(successCallBack)](const ResponseData &r) {
            ApiCall::route(r, errorCallBack, successCallBack);
        },
        {.field = QStringLiteral("avatar")});
}
