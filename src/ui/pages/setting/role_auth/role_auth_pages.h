#pragma once
// The routes of the merchant, staff, role and online-account screens.
#include "ui/pages/setting/online_acct/online_acct_logic.h"
#include "ui/pages/setting/staff/staff_manage_logic.h"

void registerRoleAuthPages();
void registerStaffPages(const StaffManagePorts &ports);
void registerCorpInfoPages();
void registerOnlineAcctPages(const OnlineAcctPorts &ports);
// All four; the staff and account screens make their controllers with these ports.
void registerCompanyStaffPages(const StaffManagePorts &staff, const OnlineAcctPorts &onlineAccts);
