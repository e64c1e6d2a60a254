#pragma once
// The routes of the merchant, staff, role and online-account screens.
void registerRoleAuthPages();
void registerStaffPages();
void registerCorpInfoPages();
void registerOnlineAcctPages();
// All four, and the dialogs their controllers open.
void registerCompanyStaffPages();
