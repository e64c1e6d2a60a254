#include "api_center/api/register_api.h"

#include "common/utils/i_encrypt.h"
#include "storage/user_storage.h"

using namespace accountapi;

void RegisterApi::userRegister(const ApiContext &context, const UserAcct &acct, const QString &vcode, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack)
{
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
    ApiCall::post(context, QStringLiteral("/v1/user/account/register"), std::move(body),
                  [phone = acct.phone, errorCallBack = std::move(errorCallBack),
                   successCallBack = std::move(successCallBack)](const ResponseData &r) {
                      if (r.code != BackCode::success) {
                          if (errorCallBack)
                              errorCallBack(r.code, r.msg);
                          return;
                      }
                      UserStorage::saveUserInfo(r.result);
                      UserStorage::saveCurUserEnterWay(UserEnterWay::loginOfPhonePassword);
                      UserStorage::saveLastLoginInfo(
                          Json{{"way", toStd(enumName(UserEnterWay::loginOfPhonePassword))}, {"acct", toStd(phone)}});
                      if (successCallBack)
                          successCallBack(r.code, r.msg, r.result);
                  });
}
