/*
 * Sends the merchant requests to the cloud and keeps the stored merchant login in step with the
 * answers. Plain requests go through ApiCall::post with the caller's callbacks moved in. Where an
 * answer must be kept, ApiCall::postStoring takes one handler that writes the store and a second
 * one that serves the caller. Entering a merchant saves the base record; the refresh and update
 * calls then change single fields of it. Fetching the full information takes the merchant id from
 * the store, so a merchant has to be entered before it.
 */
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
    // An answer without the key is treated as a null value, and the store is written either way.
    // An industry the merchant no longer has is therefore cleared instead of lingering from an
    // earlier answer.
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
    // The calling code and phone come from the account passed in, not from the stored user,
    // because a customer-service login looks at somebody else's merchants.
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
    // Set after toJson, so it replaces whatever the record may have written under this key. It is
    // true only when the stored setting is not international.
    body["need_set_area"] = !OtherStorage::getIsInternational();
    ApiCall::post(context, QStringLiteral("/v1/corporation/create"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void UserCorpApi::loginCorporation(const ApiContext &context, int64_t corpId, int64_t uid, ApiErrorCallBack errorCallBack,
                                   ApiSuccessCallBack successCallBack)
{
    // Id 0 ends here with a toast: no request is sent and neither callback runs. A caller must not
    // rely on a callback to end a waiting state in this case.
    if (corpId == 0) {
        ApiHooks::toast(iTr(QStringLiteral("商户id不能为0")));
        return;
    }
    // Read once so that the body and the path agree: the customer-service path gets a uid, the
    // ordinary path gets none and the uid argument is ignored.
    const bool kefu = isKeFuLogin();
    Json body = {{"device_code", toStd(deviceCode())}, {"id", corpId}, {"service_type", kServiceType}};
    if (kefu)
        body["uid"] = uid;
    const QString path = kefu ? QStringLiteral("/v1/user/kefu/corporation/login") : QStringLiteral("/v1/corporation/login");
    // The merchant asked for, whatever the answer says.
    const auto withCorpId = [corpId](const Json &result) {
        // Works on a copy because the answer is const and both handlers below need it. Asked for
        // merchant 12, an answer that says 7 or has no corp_id comes out with 12, in the store and
        // for the caller alike.
        Json out = result;
        out["corp_id"] = corpId;
        return out;
    };
    // Stored whoever asked: the cloud has signed the merchant in (another device may be off already).
    const auto loggedIn = [withCorpId](const ResponseData &r) {
        if (r.code != BackCode::success)
            return;
        // The record is saved before the hook runs, so whatever the hook triggers can already read
        // the new merchant login.
        UserStorage::saveBaseCorpInfo(withCorpId(r.result));
        ApiHooks::corpLoginMark();
    };
    // Both handlers hold their own copy of withCorpId, and with it the id by value, so they do not
    // depend on this call's locals still being there when the answer comes.
    ApiCall::postStoring(context, path, std::move(body), loggedIn,
                         [withCorpId, errorCallBack = std::move(errorCallBack), successCallBack = std::move(successCallBack)](const ResponseData &r) {
                             if (r.code != BackCode::success) {
                                 if (errorCallBack)
                                     errorCallBack(r.code, r.msg);
                                 return;
                             }
                             if (successCallBack)
                                 successCallBack(r.code, r.msg, withCorpId(r.result));
                         });
}

void UserCorpApi::verifyLoginStatus(const ApiContext &context, int64_t corpId, bool kickOut, ApiErrorCallBack errorCallBack,
                                    ApiSuccessCallBack successCallBack)
{
    // Where several devices may be logged in at once, the answer is made up locally as "no other
    // login". The success callback then runs before this function returns, and kickOut has no
    // effect.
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
    const auto stored = [](const ResponseData &r) {
        if (r.code != BackCode::success)
            return;
        // The industry also goes into the base merchant record, the same field
        // updateCorporationInfo writes, so that either call leaves it current.
        copyIndustry(r.result);
        UserStorage::saveFullCorpInfo(r.result);
    };
    // postStoring takes a single handler for the caller, so handedOn joins the error and success
    // callbacks into one.
    ApiCall::postStoring(context, QStringLiteral("/v1/corporation/get"), std::move(body), stored,
                         ApiCall::handedOn(std::move(errorCallBack), std::move(successCallBack)));
}

void UserCorpApi::refreshCorporationLoginInfo(const ApiContext &context, ApiSuccessCallBack successCallBack)
{
    Json body = {{"device_code", toStd(deviceCode())}, {"service_type", kServiceType}};
    // Looks a key up without failing when it is missing: the Check helpers then get a null value.
    // Both handlers below capture it by copy.
    const auto value = [](const ResponseData &r, const char *key) {
        const auto it = r.result.find(key);
        return it == r.result.end() ? Json() : *it;
    };
    // Stored whoever asked: the old token may no longer be taken.
    const auto stored = [value](const ResponseData &r) {
        if (r.code != BackCode::success)
            return; // dropped: the next tab visit tries again
        const QString token = Check::checkStringValue(value(r, "access_token"));
        // Written on each successful answer, even one that brings no token.
        updateStoredUser("need_bind_phone", Check::checkIntValue(value(r, "need_bind_phone")));
        // An empty token leaves the stored one in place; writing it would wipe the token the later
        // calls carry.
        if (!token.isEmpty())
            updateStoredBaseCorp("access_token", toStd(token));
    };
    ApiCall::postStoring(context, QStringLiteral("/v1/corporation/login/refresh"), std::move(body), stored,
                         [value, successCallBack = std::move(successCallBack)](const ResponseData &r) {
                             // Tests the token again, because the storing handler has no way to
                             // tell this one whether it wrote a token. The two conditions must
                             // stay alike, or the caller would be told of a renewal that was not
                             // stored.
                             if (r.code != BackCode::success || Check::checkStringValue(value(r, "access_token")).isEmpty())
                                 return;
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
        // A failed update leaves the stored industry as it was. On success only the industry is
        // taken from the answer; the other stored merchant fields are not touched here.
        if (r.code == BackCode::success)
            copyIndustry(r.result);
    };
    ApiCall::postStoring(context, QStringLiteral("/v1/corporation/update"), corporation.toJson(), stored,
                         ApiCall::handedOn(std::move(errorCallBack), std::move(successCallBack)));
}
