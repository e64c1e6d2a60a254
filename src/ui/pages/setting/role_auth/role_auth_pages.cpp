/*
 * Connects route paths to the functions that build their pages, so a screen can be opened by its
 * path. registerCompanyStaffPages is the joint entry: it runs the four registrations in turn and
 * hands ports to the two that take them.
 */
#include "ui/pages/setting/role_auth/role_auth_pages.h"

#include "router/i_build_page.h"
#include "ui/pages/setting/role_auth/hd_role_auth_edit_page.h"
#include "ui/pages/setting/role_auth/hd_role_auth_view.h"
#include "ui/pages/setting/role_auth/mobile_role_auth_edit_page.h"

void registerRoleAuthPages()
{
    IBuildPage::registerPage(QStringLiteral("/hd_role_auth_edit"), [](const SendArguments &a) { return new HDRoleAuthEditPage(a); });
    IBuildPage::registerPage(QStringLiteral("/mobile_role_auth_edit"), [](const SendArguments &a) { return new MobileRoleAuthEditPage(a); });
    IBuildPage::registerPage(QStringLiteral("/mobile_role_auth_edit_flow"),
                             [](const SendArguments &a) { return new MobileRoleAuthEditFlowPage(a); });
    // The list page needs no arguments, so whatever the route sent is dropped here.
    IBuildPage::registerPage(QStringLiteral("/mobile_role_auth"), [](const SendArguments &) { return new MobileRoleAuthPage(); });
}

void registerCompanyStaffPages(const StaffManagePorts &staff, const OnlineAcctPorts &onlineAccts)
{
    registerRoleAuthPages();
    registerStaffPages(staff);
    registerCorpInfoPages();
    registerOnlineAcctPages(onlineAccts);
}
