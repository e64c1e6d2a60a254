#pragma once
// The checks of the sign-in and account pages. Each check gives (valid, message), message ""
// when valid.
#include "api_center/model/user/user_acct.h"

#include <QStringList>
#include <utility>

using CheckResult = std::pair<bool, QString>;

class LoginHelper {
public:
    static constexpr int checkBoxSize = 20;

    static CheckResult isValidPhone(const QString &phone, const QString &ccode);
    // Digits only, exactly six of them.
    static CheckResult isValidVCode(const QString &code);
    // A login takes any non-empty password; new passwords need 8 to 18 characters.
    static CheckResult isValidPassword(const QString &password, CheckPwdFrom from);

    // The SMS-code type the cloud is asked for on this way: 4 login or register, 1 register,
    // 0 binding an outside account, 3 changing phone or e-mail, 2 forgotten password,
    // 5 deleting the account; 0 for every other way.
    static int fetchType(UserEnterWay way);

    // Test accounts that only the calling code 86 may use (setting "reserved_phones").
    static QStringList reservedPhones();
    static void setReservedPhonesForTest(const std::optional<QStringList> &phones);
};
