#pragma once
// The checks of the sign-in pages; here only what the code requests need.
#include "api_center/model/user/user_acct.h"

class LoginHelper {
public:
    // The SMS-code type the cloud is asked for on this way: 4 login or register, 1 register,
    // 0 binding an outside account, 3 changing phone or e-mail, 2 forgotten password,
    // 5 deleting the account; 0 for every other way.
    static int fetchType(UserEnterWay way);
};
