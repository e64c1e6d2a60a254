#pragma once
// The account itself: phone, password, avatar, existence check and deletion.
#include "api_center/api/account_support.h"

class UserApi {
public:
    static void modifyUserPhone(const ApiContext &context, const QString &ccode, const QString &phone, const QString &vcode,
                                ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void checkAccountExist(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                  const UserAcct &acct);
    // The account's calling code; the new password goes encrypted with the phone as key.
    static void verificationCodeRetrievePassword(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                                 const UserAcct &acct, const QString &vcode);
    static void modifyUserPassword(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &oldPassword,
                                   const QString &newPassword, ApiSuccessCallBack successCallBack);
    static void cancelUserAccount(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                  const QString &vcode);
    // A form upload of the picture under the field "avatar".
    static void modifyUserAvatar(const ApiContext &context, const QString &file, ApiErrorCallBack errorCallBack,
                                 ApiSuccessCallBack successCallBack);
};
