/*
 * Sends the WeChat login and binding requests. A key created for a QR code is handed to the caller
 * as text, and the caller passes it back in to poll the code, check a union id or update the key's
 * record. Nothing is kept here between the calls.
 */
#include "api_center/api/wei_xin_api.h"

#include "common/utils/check.h"

void WeiXinApi::userAuthWeiXinCheck(const ApiContext &context, const QString &key, ApiErrorCallBack errorCallBack,
                                    ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/user/auth/weixin/check/query/key"), Json{{"key", toStd(key)}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void WeiXinApi::createWeiXinLoginQrCode(const ApiContext &context, ApiErrorCallBack errorCallBack, const std::optional<WxQrCodeCreate> &create,
                                        ApiTextCallBack successCallBack)
{
    // Without a record an empty object is sent, so the body is an object in both cases.
    Json body = create ? create->toJson() : Json::object();
    ApiCall::post(context, QStringLiteral("/v1/weixin/create/code/key"), std::move(body),
                  [errorCallBack = std::move(errorCallBack), successCallBack = std::move(successCallBack)](const ResponseData &r) {
                      // A failure reaches only the error callback, which may be empty, and the
                      // return keeps the success callback from running as well.
                      if (r.code != BackCode::success) {
                          if (errorCallBack)
                              errorCallBack(r.code, r.msg);
                          return;
                      }
                      const auto it = r.result.find("key");
                      // A successful answer without a key still counts as success and hands over
                      // an empty text, so the caller has to check the key before using it.
                      if (successCallBack)
                          successCallBack(r.code, r.msg, it == r.result.end() ? QString() : Check::checkStringValue(*it));
                  });
}

void WeiXinApi::checkWeiXinUnionId(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &key,
                                   ApiSuccessCallBack successCallBack, const QString &unionId)
{
    ApiCall::post(context, QStringLiteral("/v1/user/auth/weixin/check/unionid"),
                  Json{{"key", toStd(key)}, {"union_id", toStd(unionId)}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void WeiXinApi::updateWeiXinKey(const QString &bizProcess, const QString &key, int64_t uid, const QString &unionId)
{
    Json body = {
        {"key", toStd(key)},
        {"union_id", toStd(unionId)},
        {"uid", uid},
        {"biz_process", toStd(bizProcess)},
    };
    // Tied to no caller's context and given an empty handler, so a failure goes unnoticed and
    // nobody may wait for the result.
    ApiCall::post(ApiContext::none(), QStringLiteral("/v1/user/auth/weixin/check/update/key"), std::move(body), [](const ResponseData &) {});
}

void WeiXinApi::wechatUnBind(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/user/info/unbind/wx"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}
