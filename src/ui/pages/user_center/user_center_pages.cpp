/*
 * Runs the sign-in area's set-up in one call: first the two page registrations, then the installs
 * of the login pop-ups and the plain authentication view.
 */
#include "ui/pages/user_center/user_center_pages.h"

#include "ui/pages/user_center/user/first_privacy/first_privacy_page.h"
#include "ui/pages/user_center/user/login_register/common/login_popup_views.h"
#include "ui/pages/user_center/user/login_register/common/page/login_register_page.h"
#include "ui/pages/user_center/user/login_register/common/safe_auth_plain_view.h"

void registerUserCenterPages()
{
    registerLoginRegisterPages();
    FirstPrivacyPage::registerPage();
    installLoginPopupViews();
    installSafeAuthPlainView();
}
