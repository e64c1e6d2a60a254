#pragma once
// SMS codes: sending one and checking the one the user typed.
#include "api_center/api/account_support.h"

class VCodeApi {
public:
    // The calling code is the account's, the one the phone number was typed with.
    static void checkVerificationCode(const ApiContext &context, const UserAcct &acct, const QString &vcode, UserEnterWay way,
                                      ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // A captcha pass with an id gets its bind key set from the account.
    static void sendVerificationCode(const ApiContext &context, ApiErrorCallBack errorCallBack, NCLogin &nc, ApiSuccessCallBack successCallBack,
                                     const UserAcct &acct, UserEnterWay way);
};
