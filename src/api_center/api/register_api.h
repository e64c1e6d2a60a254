#pragma once
// Registration by phone; the new user is stored as logged in by password.
#include "api_center/api/account_support.h"

class RegisterApi {
public:
    static void userRegister(const ApiContext &context, const UserAcct &acct, const QString &vcode, ApiErrorCallBack errorCallBack,
                             ApiSuccessCallBack successCallBack);
};
