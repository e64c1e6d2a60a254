/*
 * Ties the account area's route names to the widgets that show them. Each factory ignores the
 * arguments it is sent and builds a new widget without a parent, so no state is kept in a widget
 * between two openings. The phone routes are added by the last call, so callers need only this one
 * function.
 */
#include "ui/pages/user_center/user/user_info/user_info_pages.h"

#include "router/i_build_page.h"
#include "ui/pages/user_center/user/user_info/hd/hd_bind_wx_view.h"
#include "ui/pages/user_center/user/user_info/hd/hd_log_off_view.h"
#include "ui/pages/user_center/user/user_info/hd/hd_user_info_page.h"
#include "ui/pages/user_center/user/user_info/mobile/mobile_user_info_pages.h"

void registerUserInfoPages()
{
    IBuildPage::registerPage(QStringLiteral("/hd_user_info"), [](const SendArguments &) { return new HDUserInfoPage(); });
    IBuildPage::registerPage(QStringLiteral("/hd_bind_wx_1"), [](const SendArguments &) { return new HDBindWxFirstView(); });
    IBuildPage::registerPage(QStringLiteral("/hd_bind_wx_2"), [](const SendArguments &) { return new HDBindWxSecondView(); });
    IBuildPage::registerPage(QStringLiteral("/hd_log_off_1"), [](const SendArguments &) { return new HDLogOffFirstView(); });
    IBuildPage::registerPage(QStringLiteral("/hd_log_off_2"), [](const SendArguments &) { return new HDLogOffSecondView(); });
    registerMobileUserInfoPages();
}
