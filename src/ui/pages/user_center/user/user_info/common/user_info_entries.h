#pragma once
// The entries of both account pages: the refusals (demo account, customer-service login, no
// phone), the opener's reset of the controller, then the desktop dialog or the phone page.
class UserInfoLogic;

namespace userinfoentry {

void toModifyNickname(UserInfoLogic *logic);
void toModifyPhone(UserInfoLogic *logic, bool phoneLayout);
void toModifyPassword(UserInfoLogic *logic, bool phoneLayout);
void toHandleWeiXin(UserInfoLogic *logic, bool phoneLayout);
void destroyUserAccount(UserInfoLogic *logic, bool phoneLayout);

} // namespace userinfoentry
