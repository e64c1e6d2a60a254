/*
 * Small helpers that fill request bodies from app-wide hooks and the stored login records.
 * HttpContext::current() holds the replaceable hooks, and each is checked before it is called. The
 * record edits read the whole stored record, change one key and save the whole record back.
 */
#include "api_center/api/account_support.h"

#include "api_center/api/api_hooks.h"
#include "api_center/model/corporation/corporation.h"
#include "api_center/net/http_context.h"
#include "common/utils/i_app_info.h"
#include "common/utils/i_device.h"
#include "storage/user_storage.h"

namespace accountapi {

bool isKeFuLogin()
{
    // An unset hook reads as false.
    const auto &f = HttpContext::current().isKeFuLogin;
    return f && f();
}

QString deviceCode()
{
    const auto &f = HttpContext::current().deviceCode;
    return f ? f() : IDevice::getDeviceCode();
}

std::string packOrigin() { return toStd(IAppInfo::packOrigin()); }

void addCaptcha(Json &body, NCLogin &nc, const UserAcct &acct)
{
    if (nc.captcha_id.isEmpty())
        return;
    // Written to the caller's pass as well as the body: ccode "86" and phone "555" give "86-555".
    nc.bind_key = acct.ccode + QLatin1Char('-') + acct.phone;
    body["bind_key"] = toStd(nc.bind_key);
    body["captcha_id"] = toStd(nc.captcha_id);
}

void refuse(const ApiErrorCallBack &errorCallBack, const QString &text, bool toast)
{
    if (toast)
        ApiHooks::toast(text);
    if (errorCallBack)
        errorCallBack(BackCode::fail, text);
}

void updateStoredUser(const char *key, const Json &value)
{
    Json user = UserStorage::getUserInfo();
    if (user.empty())
        return;
    user[key] = value;
    UserStorage::saveUserInfo(user);
}

void updateStoredBaseCorp(const char *key, const Json &value)
{
    Json corp = UserStorage::getBaseCorpInfo();
    if (corp.empty())
        return;
    corp[key] = value;
    UserStorage::saveBaseCorpInfo(corp);
}

// Fetched from UserStorage on each call; no copy is kept here.
int64_t storedUid() { return UserStorage::getUser().uid; }
int64_t storedCorpId() { return UserStorage::getBaseCorp().corp_id; }

} // namespace accountapi
