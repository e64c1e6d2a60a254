#pragma once
// Sign-in by SMS code, password, WeChat and the demo merchant; logout; the one-time code of the
// cloud's web pages. A successful login stores the user before the caller hears of it.
#include "api_center/api/account_support.h"

class LoginApi {
public:
    static void vCodeLogin(const ApiContext &context, const UserAcct &acct, const QString &vcode, ApiErrorCallBack errorCallBack,
                           ApiSuccessCallBack successCallBack);
    static void weiXinLogin(const ApiContext &context, const QString &email, const QString &key, const QString &phone, const QString &unionId,
                            ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void weiXinRegister(const ApiContext &context, const QString &key, const QString &phone, const QString &unionId,
                               ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // Nothing is reported; a customer-service login has no session of its own to end.
    static void apiLoginOut();
    // The success callback gets the code's text.
    static void fetchAuthCode(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiTextCallBack successCallBack);
    // A captcha pass with an id gets its bind key set from the account.
    static void usernamePasswordLogin(const ApiContext &context, ApiErrorCallBack errorCallBack, NCLogin &nc, ApiSuccessCallBack successCallBack,
                                      const UserAcct &acct);
    static void demoLogin(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &industry, ApiSuccessCallBack successCallBack);
};
