#include "api_center/api/user_corp_api.h"

#include "api_center/api/api_hooks.h"
#include "api_center/model/corporation/corporation.h"
#include "api_center/net/http.h"
#include "common/utils/check.h"
#include "storage/other_storage.h"
#include "storage/user_storage.h"
#include "common/i18n/i18n_text.h"

using namespace accountapi;

namespace {

// The merchant's industry as an answer gives it, "" when it names none.
void copyIndustry(const Json &result)
{
    const auto it = result.find("industry");
    updateStoredBaseCorp("industry", toStd(Check::checkStringValue(it == result.end() ? Json() : *it)));
}

} // namespace

void UserCorpApi::fetchCorporationList(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/corporation/list"), Json{{"service_type", kServiceType}, {"type", 2}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void UserCorpApi::fetchKeFuCorporationList(const ApiContext &context, const UserAcct &acct, ApiErrorCallBack errorCallBack,
                                           ApiSuccessCallBack successCallBack)
{
    Json body = {
        {"shop_status", 1},
        {"service_type", kServiceType},
        {"type", 2},
        {"ccode", toStd(acct.ccode)},
        {"phone", toStd(acct.phone)},
    };
    ApiCall::post(context, QStringLiteral("/v1/user/kefu/corporation/list"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void UserCorpApi::getIndustryList(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/corporation/industry/list"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void UserCorpApi::createCorporation(const ApiContext &context, const Corporation &corporation, ApiErrorCallBack errorCallBack,
                                    ApiSuccessCallBack successCallBack)
{
    Json body = corporation.toJson();
    body["need_set_area"] = !OtherStorage::getIsInternational();
    ApiCall::post(context, QStringLiteral("/v1/corporation/create"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void UserCorpApi::loginCorporation(const ApiContext &context, int64_t corpId, int64_t uid, ApiErrorCallBack errorCallBack,
                                   ApiSuccessCallBack successCallBack)
{
    if (corpId == 0) {
        ApiHooks::toast(iTr(QStringLiteral("商户id不能为0")));
        return;
    }
    const bool kefu = isKeFuLogin();
    Json body = {{"device_code", toStd(deviceCode())}, {"id", corpId}, {"service_type", kServiceType}};
    if (kefu)
        body["uid"] = uid;
    const QString path = kefu ? QStringLiteral("/v1/user/kefu/corporation/login") : QStringLiteral("/v1/corporation/login");
    ApiCall::post(context, path, std::move(body), [corpId, errorCallBack, successCallBack](const ResponseData &r) {
        if (r.code != BackCode::success) {
            if (errorCallBack)
                errorCallBack(r.code, r.msg);
            return;
        }
        Json result = r.result;
        result["corp_id"] = corpId; // the merchant asked for, whatever the answer says
        UserStorage::saveBaseCorpInfo(result);
        ApiHooks::corpLoginMark();
        if (successCallBack)
            successCallBack(r.code, r.msg, result);
    });
}

void UserCorpApi::verifyLoginStatus(const ApiContext &context, int64_t corpId, bool kickOut, ApiErrorCallBack errorCallBack,
                                    ApiSuccessCallBack successCallBack)
{
    if (Http().httpConfigure().canMultiDeviceLogin()) {
        if (successCallBack)
            successCallBack(BackCode::success, QStringLiteral("加载成功"), Json{{"has_login_account", false}});
        return;
    }
    ApiCall::post(context, QStringLiteral("/v1/user/auth/verify/login/status"),
                  Json{{"corp_id", corpId}, {"need_set_kick_out", kickOut}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void UserCorpApi::fetchCorporationFullInfo(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    Json body = {{"corp_id", storedCorpId()}, {"device_code", toStd(deviceCode())}};
    ApiCall::post(context, QStringLiteral("/v1/corporation/get"), std::move(body),
                  [errorCallBack = std::move(errorCallBack), successCallBack = std::move(successCallBack)](const ResponseData &r) {
                      if (r.code != BackCode::success) {
                          if (errorCallBack)
                              errorCallBack(r.code, r.msg);
                          return;
                      }
                      copyIndustry(r.result);
                      UserStorage::saveFullCorpInfo(r.result);
                      if (successCallBack)
                          successCallBack(r.code, r.msg, r.result);
                  });
}

void UserCorpApi::refreshCorporationLoginInfo(const ApiContext &context, ApiSuccessCallBack successCallBack)
{
    Json body = {{"device_code", toStd(deviceCode())}, {"service_type", kServiceType}};
    ApiCall::post(context, QStringLiteral("/v1/corporation/login/refresh"), std::move(body),
                  [successCallBack = std::move(successCallBack)](const ResponseData &r) {
                      if (r.code != BackCode::success)
                          return; // dropped: the next tab visit tries again
                      const auto value = [&r](const char *key) {
                          const auto it = r.result.find(key);
                          return it == r.result.end() ? Json() : *it;
                      };
                      const QString token = Check::checkStringValue(value("access_token"));
                      updateStoredUser("need_bind_phone", Check::checkIntValue(value("need_bind_phone")));
                      if (token.isEmpty())
                          return;
                      updateStoredBaseCorp("access_token", toStd(token));
                      if (successCallBack)
                          successCallBack(r.code, r.msg, r.result);
                  });
}

void UserCorpApi::updateCorporationInfo(const ApiContext &context, const Corporation &corporation, ApiErrorCallBack errorCallBack,
                                        ApiSuccessCallBack successCallBack)
{
    // The industry is stored whoever asked: the cloud has changed the merchant, and the goods
    // search sends the stored one.
    const auto stored = [](const ResponseData &r) {
        if (r.code == BackCode::success)
            copyIndustry(r.result);
    };
    ApiCall::post(context, QStringLiteral("/v1/corporation/update"), corporation.toJson(),
                  [stored, errorCallBack = std::move(errorCallBack), successCallBack = std::move(successCallBack)](const ResponseData &r) {
                      if (r.code != BackCode::success) {
                          if (errorCallBack)
                              errorCallBack(r.code, r.msg);
                          return;
                      }
                      stored(r);
                      if (successCallBack)
                          successCallBack(r.code, r.msg, r.result);
                  },
                  stored);
}
