#include "api_center/api/privacy_api.h"

void PrivacyApi::fetchPrivacyUpdateNotice(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/user/privacy/notice"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void PrivacyApi::agreePrivacyNotice()
{
    ApiCall::post(QStringLiteral("/v1/user/privacy/agree"), Json::object(), [](const ResponseData &) {});
}
