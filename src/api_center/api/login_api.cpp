/*
 * Builds the body for each kind of sign-in, posts it, and writes the signed-in user to UserStorage
 * when the cloud answers with success. Each login hands ApiCall::postStoring two separate things:
 * a storing step that works without the page that asked, and the caller's own callbacks wrapped by
 * handedOn. The storing steps share one order: userLoginMark first, then the user record, then
 * whatever else that way of signing in keeps. Logout and the one-time code use plain
 * ApiCall::post, as they store no user here. isKeFuLogin switches the path for the SMS and
 * password logins and stops the logout request.
 */
#include "api_center/api/login_api.h"

#include "api_center/api/api_hooks.h"
#include "common/utils/check.h"
#include "common/utils/i_encrypt.h"
#include "storage/user_storage.h"

using namespace accountapi;

namespace {

// Both values go in as text, the way by its enum name and not its number, so renaming a
// UserEnterWay value also changes what is written here.
Json lastLogin(UserEnterWay way, const QString &acct)
{
    return Json{{"way", toStd(enumName(way))}, {"acct", toStd(acct)}};
}

// WeChat login and registration share their stores.
void weiXinLoggedIn(const ResponseData &r)
{
    // A refused login leaves the store untouched, so an earlier user's record is not overwritten
    // by an error answer.
    if (r.code != BackCode::success)
        return;
    ApiHooks::userLoginMark();
    // The user record and the entry way are both written before userLoggedIn, so code reached from
    // that hook can already read them.
    UserStorage::saveUserInfo(r.result);
    UserStorage::saveCurUserEnterWay(UserEnterWay::loginWechat);
    ApiHooks::userLoggedIn();
}

} // namespace

void LoginApi::vCodeLogin(const ApiContext &context, const UserAcct &acct, const QString &vcode, ApiErrorCallBack errorCallBack,
                          ApiSuccessCallBack successCallBack)
{
    // Only the path depends on the kind of user; the body below is the same for both, so a field
    // added there reaches both endpoints.
    const QString path = isKeFuLogin() ? QStringLiteral("/v1/user/kefu/login/vcode")
                                       : QStringLiteral("/v1/user/auth/login/vcode");
    // Unlike the password login, the calling code comes from acct itself and not from the store.
    Json body = {
        {"vcode", toStd(vcode)},
        {"pack_origin", packOrigin()},
        {"origin", kOrigin},
        {"device_code", toStd(deviceCode())},
        {"service_type", kServiceType},
        {"ccode", toStd(acct.ccode)},
        {"phone", toStd(acct.phone)},
    };
    // Stored whoever asked, as every login is: the cloud has signed the user in.
    const auto loggedIn = [phone = acct.phone](const ResponseData &r) {
        // On failure nothing is stored; the caller learns of it through the error callback handed
        // over separately below.
        if (r.code != BackCode::success)
            return;
        ApiHooks::userLoginMark();
        UserStorage::saveUserInfo(r.result);
        // The hook runs after the user record is saved but before the entry way and the last
        // login, so code it calls directly must not count on those two being up to date.
        ApiHooks::userLoggedIn();
        UserStorage::saveCurUserEnterWay(UserEnterWay::loginRegisterOfPhoneVCode);
        // phone is the lambda's own copy. acct is only a reference to the caller's object, which
        // may no longer exist when the answer arrives.
        UserStorage::saveLastLoginInfo(lastLogin(UserEnterWay::loginRegisterOfPhoneVCode, phone));
    };
    // loggedIn is passed apart from the caller's callbacks so that storing does not depend on the
    // asker. Work that must happen after every successful login belongs in loggedIn and not in the
    // callbacks.
    ApiCall::postStoring(context, path, std::move(body), loggedIn,
                         ApiCall::handedOn(std::move(errorCallBack), std::move(successCallBack)));
}

void LoginApi::weiXinLogin(const ApiContext &context, const QString &email, const QString &key, const QString &phone, const QString &unionId,
                           ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // union_id, phone, email and key are sent just as given, with no check here that they are
    // filled.
    Json body = {
        {"pack_origin", packOrigin()},
        {"device_code", toStd(deviceCode())},
        {"service_type", kServiceType},
        {"origin", kOrigin},
        {"union_id", toStd(unionId)},
        {"phone", toStd(phone)},
        {"email", toStd(email)},
        {"key", toStd(key)},
    };
    // weiXinLoggedIn can be a plain function because it needs nothing from the request; no
    // last-login record is written on this path.
    ApiCall::postStoring(context, QStringLiteral("/v1/user/auth/weixin/login"), std::move(body), weiXinLoggedIn,
                         ApiCall::handedOn(std::move(errorCallBack), std::move(successCallBack)));
}

// A successful registration also signs the user in: it runs the same storing step as weiXinLogin,
// so no login call has to follow. The body differs from that of the login only in having no email.
void LoginApi::weiXinRegister(const ApiContext &context, const QString &key, const QString &phone, const QString &unionId,
                              ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    Json body = {
        {"pack_origin", packOrigin()},
        {"device_code", toStd(deviceCode())},
        {"service_type", kServiceType},
        {"origin", kOrigin},
        {"union_id", toStd(unionId)},
        {"phone", toStd(phone)},
        {"key", toStd(key)},
    };
    ApiCall::postStoring(context, QStringLiteral("/v1/user/account/weixin/register"), std::move(body), weiXinLoggedIn,
                         ApiCall::handedOn(std::move(errorCallBack), std::move(successCallBack)));
}

void LoginApi::apiLoginOut()
{
    if (isKeFuLogin())
        return;
    // No page waits for this answer, so the context is none() and a failed logout passes silently.
    ApiCall::post(ApiContext::none(), QStringLiteral("/v1/user/auth/loginOut"), Json::object(), [](const ResponseData &r) {
        if (r.code == BackCode::success)
            ApiHooks::userLoggedIn();
    });
}

void LoginApi::fetchAuthCode(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiTextCallBack successCallBack)
{
    // Both callbacks are moved into the lambda, which keeps them alive until the answer comes.
    ApiCall::post(context, QStringLiteral("/v1/user/auth/auth_code/get"), Json::object(),
                  [errorCallBack = std::move(errorCallBack), successCallBack = std::move(successCallBack)](const ResponseData &r) {
                      if (r.code != BackCode::success) {
                          // Either callback may be empty, and calling an empty std::function
                          // throws, hence the test before each call.
                          if (errorCallBack)
                              errorCallBack(r.code, r.msg);
                          return;
                      }
                      // A successful answer without "auth_code" still counts as success: the
                      // callback then gets an empty text, so the caller has to test the text as
                      // well as the code.
                      const auto it = r.result.find("auth_code");
                      if (successCallBack)
                          successCallBack(r.code, r.msg, it == r.result.end() ? QString() : Check::checkStringValue(*it));
                  });
}

void LoginApi::usernamePasswordLogin(const ApiContext &context, ApiErrorCallBack errorCallBack, NCLogin &nc, ApiSuccessCallBack successCallBack,
                                     const UserAcct &acct)
{
    // As with the SMS login, the choice of endpoint is the only difference for customer service.
    const QString path = isKeFuLogin() ? QStringLiteral("/v1/user/kefu/login") : QStringLiteral("/v1/user/auth/login");
    // The calling code goes as stored (the login page stores the one chosen); the captcha's bind
    // key joins the account's own.
    Json body = {
        {"pack_origin", packOrigin()},
        {"origin", kOrigin},
        {"device_code", toStd(deviceCode())},
        {"service_type", kServiceType},
        {"ccode", toStd(UserStorage::getCCode())},
        {"phone", toStd(acct.phone)},
        {"password", toStd(IEncrypt::encryptAesEncode(acct.password, acct.phone))},
    };
    // Has to run before the body is moved into the post. nc is taken by non-const reference
    // because its bind key may be set here, so the caller's object can change.
    addCaptcha(body, nc, acct);
    // The login is stored whoever asked: the cloud has signed the user in. Only the caller's
    // callbacks need the page that asked.
    const auto loggedIn = [phone = acct.phone](const ResponseData &r) {
        // The steps and their order match the SMS login; only the entry way differs. A change to
        // one of the two usually belongs in the other.
        if (r.code != BackCode::success)
            return;
        ApiHooks::userLoginMark();
        UserStorage::saveUserInfo(r.result);
        ApiHooks::userLoggedIn();
        UserStorage::saveCurUserEnterWay(UserEnterWay::loginOfPhonePassword);
        UserStorage::saveLastLoginInfo(lastLogin(UserEnterWay::loginOfPhonePassword, phone));
    };
    ApiCall::postStoring(context, path, std::move(body), loggedIn,
                         ApiCall::handedOn(std::move(errorCallBack), std::move(successCallBack)));
}

void LoginApi::demoLogin(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &industry, ApiSuccessCallBack successCallBack)
{
    // Shorter than the other storing steps: userLoggedIn is not called and no last login is kept,
    // so a demo visit does not replace the account remembered from a real login.
    const auto loggedIn = [](const ResponseData &r) {
        if (r.code != BackCode::success)
            return;
        ApiHooks::userLoginMark();
        UserStorage::saveUserInfo(r.result);
        UserStorage::saveCurUserEnterWay(UserEnterWay::loginOfDemo);
    };
    // The industry is the whole body; the device and origin fields of the other logins are not
    // added here.
    ApiCall::postStoring(context, QStringLiteral("/v1/corporation/retail/demo"), Json{{"industry", toStd(industry)}}, loggedIn,
                         ApiCall::handedOn(std::move(errorCallBack), std::move(successCallBack)));
}
