#pragma once
// Addresses a WeChat user scans or opens to authorise the program.
#include "api_center/model/user/user_acct.h"

class Auth3rdHelper {
public:
    static QString weiXinAuthUrlOrPath(const QString &code, WhereWxAuth where);
};
