/*
 * Registers a phone account: userRegister posts the form with the password encrypted, and on
 * success writes the new user, the entry way and the last login to UserStorage.
 */
#include "api_center/api/register_api.h"

#include "common/utils/i_encrypt.h"
#include "storage/user_storage.h"

using namespace accountapi;

void RegisterApi::userRegister(const ApiContext &context, const UserAcct &acct, const QString &vcode, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack)
{
    // The phone is both a field of the body and the key of the password's encryption, so the two
    // must come from the same acct.
    Json body = {
        {"ccode", toStd(acct.ccode)},
        {"phone", toStd(acct.phone)},
        {"password", toStd(IEncrypt::encryptAesEncode(acct.password, acct.phone))},
        {"vcode", toStd(vcode)},
        {"gender", ""},
        {"nickname", ""},
        {"pack_origin", packOrigin()},
        {"origin", kOrigin},
        {"device_code", toStd(deviceCode())},
    };
    // Stored whoever asked: the cloud has made the account and signed the user in.
    const auto registered = [phone = acct.phone](const ResponseData &r) {
        // A failed registration leaves the stored user untouched. The lambda holds its own copy of
        // phone, because acct is only a reference.
        if (r.code != BackCode::success)
            return;
        UserStorage::saveUserInfo(r.result);
        UserStorage::saveCurUserEnterWay(UserEnterWay::loginOfPhonePassword);
        UserStorage::saveLastLoginInfo(Json{{"way", toStd(enumName(UserEnterWay::loginOfPhonePassword))}, {"acct", toStd(phone)}});
    };
    ApiCall::postStoring(context, QStringLiteral("/v1/user/account/register"), std::move(body), registered,
                         ApiCall::handedOn(std::move(errorCallBack), std::move(successCallBack)));
}
