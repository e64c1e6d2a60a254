/*
 * Manages the user's account in the cloud: phone, password, avatar, existence check and deletion.
 * Apart from the avatar, each method builds a small JSON body and hands it to ApiCall::post with
 * the caller's callbacks. The avatar is a file, so it goes through Http directly, with ApiCall
 * supplying the address and the routing of the answer. Nothing here updates UserStorage; a caller
 * that shows the changed data has to refresh it.
 */
#include "api_center/api/user_api.h"

#include "common/utils/i_encrypt.h"
#include "common/utils/mine_log_util.h"
#include "storage/user_storage.h"

void UserApi::modifyUserPhone(const ApiContext &context, const QString &ccode, const QString &phone, const QString &vcode,
                              ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    Json body = {{"ccode", toStd(ccode)}, {"phone", toStd(phone)}, {"vcode", toStd(vcode)}};
    ApiCall::post(context, QStringLiteral("/v1/user/account/phone/change"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void UserApi::checkAccountExist(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                const UserAcct &acct)
{
    // Kept in a variable because both the log line and the request use it.
    const QString path = QStringLiteral("/v1/user/account/phone/exist");
    Json body = {{"ccode", toStd(acct.ccode)}, {"phone", toStd(acct.phone)}};
    // Has to come before the post, which moves body away and leaves nothing reliable to log.
    MineLogUtil::log(QStringLiteral("path = ") + path + QStringLiteral(" params = ") + jsonText(body));
    ApiCall::post(context, path, std::move(body), std::move(errorCallBack), std::move(successCallBack));
}

void UserApi::verificationCodeRetrievePassword(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                               const UserAcct &acct, const QString &vcode)
{
    // The calling code is read from UserStorage, so acct.ccode has no effect here. The phone sent
    // must be the one that keyed the encryption, which is why both come from acct.
    Json body = {
        {"ccode", toStd(UserStorage::getCCode())},
        {"phone", toStd(acct.phone)},
        {"password", toStd(IEncrypt::encryptAesEncode(acct.password, acct.phone))},
        {"vcode", toStd(vcode)},
    };
    ApiCall::post(context, QStringLiteral("/v1/user/account/password/retrieve"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void UserApi::modifyUserPassword(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &oldPassword,
                                 const QString &newPassword, ApiSuccessCallBack successCallBack)
{
    // "password" carries the new password. The two parameters are neighbours of the same type, so
    // swapped arguments would still compile.
    Json body = {{"old_password", toStd(oldPassword)}, {"password", toStd(newPassword)}};
    ApiCall::post(context, QStringLiteral("/v1/user/account/password/change"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void UserApi::cancelUserAccount(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                const QString &vcode)
{
    // The account type is fixed to "phone", and vcode is the only input.
    ApiCall::post(context, QStringLiteral("/v1/user/account/deactivation"),
                  Json{{"account_type", "phone"}, {"vcode", toStd(vcode)}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void UserApi::modifyUserAvatar(const ApiContext &context, const QString &file, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // The callbacks are moved into one completion handler, which then belongs to the upload. If
    // routed returns an empty handler, nothing is uploaded.
    if (auto done = ApiCall::routed(context, std::move(errorCallBack), std::move(successCallBack)))
        Http().uploadFile(ApiCall::url(QStringLiteral("/v1/user/info/avatar/update")), {file}, std::move(done),
                          {.field = QStringLiteral("avatar")});
}
