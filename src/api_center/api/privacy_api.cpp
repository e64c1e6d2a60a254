/*
 * Posts two requests with empty JSON objects as bodies: one hands its answer to the caller's
 * callbacks, the other belongs to no caller and drops its answer.
 */
#include "api_center/api/privacy_api.h"

void PrivacyApi::fetchPrivacyUpdateNotice(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/user/privacy/notice"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void PrivacyApi::agreePrivacyNotice()
{
    ApiCall::post(ApiContext::none(), QStringLiteral("/v1/user/privacy/agree"), Json::object(), [](const ResponseData &) {});
}
