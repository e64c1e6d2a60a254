#include "api_center/api/wei_xin_api.h"

#include "common/utils/check.h"

void WeiXinApi::userAuthWeiXinCheck(const QString &key, ApiErrorCallBack errorCallBack,
                                    ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/user/auth/weixin/check/query/key"), Json{{"key", toStd(key)}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void WeiXinApi::createWeiXinLoginQrCode(ApiErrorCallBack errorCallBack, const std::optional<WxQrCodeCreate> &create,
                                        ApiTextCallBack successCallBack)
{
    Json body = create ? create->toJson() : Json::object();
    ApiCall::post(QStringLiteral("/v1/weixin/create/code/key"), std::move(body),
                  [errorCallBack = std::move(errorCallBack), successCallBack = std::move(successCallBack)](const ResponseData &r) {
                      if (r.code != BackCode::success) {
                          if (errorCallBack)
                              errorCallBack(r.code, r.msg);
                          return;
                      }
                      const auto it = r.result.find("key");
                      if (successCallBack)
                          successCallBack(r.code, r.msg, it == r.result.end() ? QString() : Check::checkStringValue(*it));
                  });
}

void WeiXinApi::checkWeiXinUnionId(ApiErrorCallBack errorCallBack, const QString &key,
                                   ApiSuccessCallBack successCallBack, const QString &unionId)
{
    ApiCall::post(QStringLiteral("/v1/user/auth/weixin/check/unionid"),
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
    ApiCall::post(QStringLiteral("/v1/user/auth/weixin/check/update/key"), std::move(body), [](const ResponseData &) {});
}

void WeiXinApi::wechatUnBind(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/user/info/unbind/wx"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}
