/*
 * Asks the cloud to send an SMS code and to check the one typed in. Both requests derive their
 * type from the enter way through LoginHelper::fetchType, so sending and checking need the same
 * way for their types to agree.
 */
#include "api_center/api/v_code_api.h"

#include "api_center/model/user/login_helper.h"
#include "storage/user_storage.h"

using namespace accountapi;

void VCodeApi::checkVerificationCode(const ApiContext &context, const UserAcct &acct, const QString &vcode, UserEnterWay way,
                                     ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // The country code stored with the user, not the form's.
    Json body = {
        {"ccode", toStd(UserStorage::getCCode())},
        {"phone", toStd(acct.phone)},
        {"type", LoginHelper::fetchType(way)},
        {"vcode", toStd(vcode)},
    };
    ApiCall::post(context, QStringLiteral("/v1/user/sms/vcode/check"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void VCodeApi::sendVerificationCode(const ApiContext &context, ApiErrorCallBack errorCallBack, NCLogin &nc, ApiSuccessCallBack successCallBack,
                                    const UserAcct &acct, UserEnterWay way)
{
    Json body = {
        {"ccode", toStd(acct.ccode)},
        {"phone", toStd(acct.phone)},
        {"type", LoginHelper::fetchType(way)},
    };
    // Has to run before the body is moved into the request. The captcha object is taken by
    // reference and may be changed, so the caller should not count on it staying as it was.
    addCaptcha(body, nc, acct);
    ApiCall::post(context, QStringLiteral("/v1/user/sms/vcode/send"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}
