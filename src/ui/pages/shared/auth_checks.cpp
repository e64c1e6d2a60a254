/*
 * Answers permission questions from what is stored on this machine. A check from the header names
 * its AuthNumber, authAllows turns that into the cloud's id, and AuthStorage decides on the id.
 * Ownership takes another path: isManager reads the stored merchant record and no permission id.
 * The table at the end lists the right-based checks as data, so a loop can run them without naming
 * them one by one. Nothing is cached here, so an answer follows the storage at the moment of the
 * call.
 */
#include "ui/pages/shared/auth_checks.h"

#include "common/i18n/i18n_text.h"
#include "common/utils/check.h"
#include "storage/bill_storage.h"
#include "storage/user_storage.h"
#include "ui/component/toast/i_toast.h"

// The enum's position is never passed on, only its id: saleSee stands at index 2 but is asked as
// 3, and saleExport at index 6 as 327. AuthNumber::none, or a value outside the enum, is asked as
// 0.
bool authAllows(AuthNumber right) { return AuthStorage::common(authNumberValue(right)); }

// The checks only return a bool and show nothing themselves, so an operation that refuses a tap
// has to call this on its own. The text goes through iTr before it is shown.
void AuthOther::showNoPermissionToast() { IToast::showToast(iTr(QStringLiteral("管理员暂未分配权限"))); }

// Answers false whenever ownership cannot be read: no stored record, a record that is not an
// object, or one without is_owner. An is_owner of 0 or 2 is false as well; only 1 counts.
bool AuthUser::isManager()
{
    const Json corp = UserStorage::getBaseCorpInfo();
    // The order of the tests matters: corp is const, and reading an absent key from a const JSON
    // object is undefined, so contains has to come before the lookup.
    return corp.is_object() && corp.contains("is_owner") && Check::checkIntValue(corp["is_owner"]) == 1;
}

namespace {
// Each row states the right a second time, beside a function that names its own right in the
// header. Walking the table can therefore compare check() with authAllows(right) and find a pair
// that disagrees. The compiler cannot: a row pairing "AuthSale::see" with &AuthSale::add would
// build. The rows are kept by hand, so a new check in the header appears here only when its row is
// added. AuthUser::isManager has no row, since it has no AuthNumber.
const AuthCheckRow kAuthRows[] = {
    {"AuthSale::see", &AuthSale::see, AuthNumber::saleSee},
    {"AuthSale::add", &AuthSale::add, AuthNumber::saleAdd},
    {"AuthSale::scrap", &AuthSale::scrap, AuthNumber::saleScrap},
    {"AuthSale::export_", &AuthSale::export_, AuthNumber::saleExport},
    {"AuthSale::returnRefund", &AuthSale::returnRefund, AuthNumber::saleReturnRefund},
    {"AuthSale::collectTail", &AuthSale::collectTail, AuthNumber::saleCollectTail},
    {"AuthPur::see", &AuthPur::see, AuthNumber::purSee},
    {"AuthPur::add", &AuthPur::add, AuthNumber::purAdd},
    {"AuthPur::scrap", &AuthPur::scrap, AuthNumber::purScrap},
    {"AuthPur::modify", &AuthPur::modify, AuthNumber::purModify},
    {"AuthPur::supplierSee", &AuthPur::supplierSee, AuthNumber::purSupplierSee},
    {"AuthPur::editSupplier", &AuthPur::editSupplier, AuthNumber::purEditSupplier},
    {"AuthPdd::see", &AuthPdd::see, AuthNumber::pddSee},
    {"AuthPdd::add", &AuthPdd::add, AuthNumber::pddAdd},
    {"AuthPdd::scrap", &AuthPdd::scrap, AuthNumber::pddScrap},
    {"AuthProduct::see", &AuthProduct::see, AuthNumber::productSee},
    {"AuthProduct::add", &AuthProduct::add, AuthNumber::productAdd},
    {"AuthProduct::delete_", &AuthProduct::delete_, AuthNumber::productDelete},
    {"AuthProduct::modify", &AuthProduct::modify, AuthNumber::productModify},
    {"AuthProduct::stop", &AuthProduct::stop, AuthNumber::productStop},
    {"AuthProduct::import_", &AuthProduct::import_, AuthNumber::productImport},
    {"AuthMember::member", &AuthMember::member, AuthNumber::member},
    {"AuthMember::see", &AuthMember::see, AuthNumber::memberSee},
    {"AuthMember::add", &AuthMember::add, AuthNumber::memberAdd},
    {"AuthMember::modify", &AuthMember::modify, AuthNumber::memberModify},
    {"AuthMember::stop", &AuthMember::stop, AuthNumber::memberStop},
    {"AuthMember::delete_", &AuthMember::delete_, AuthNumber::memberDelete},
    {"AuthMember::chargeRefund", &AuthMember::chargeRefund, AuthNumber::memberChargeRefund},
    {"AuthMember::adjustScore", &AuthMember::adjustScore, AuthNumber::memberAdjustScore},
    {"AuthMember::storeRecord", &AuthMember::storeRecord, AuthNumber::memberStoreRecord},
    {"AuthMember::import_", &AuthMember::import_, AuthNumber::memberImport},
    {"AuthMarketing::see", &AuthMarketing::see, AuthNumber::marketingSee},
    {"AuthMarketing::add", &AuthMarketing::add, AuthNumber::marketingAdd},
    {"AuthMarketing::modify", &AuthMarketing::modify, AuthNumber::marketingModify},
    {"AuthMarketing::end", &AuthMarketing::end, AuthNumber::marketingEnd},
    {"AuthReport::saleAnalyseSee", &AuthReport::saleAnalyseSee, AuthNumber::reportSaleAnalyseSee},
    {"AuthReport::saleAnalyseExport", &AuthReport::saleAnalyseExport, AuthNumber::reportSaleAnalyseExport},
    {"AuthReport::productAnalyseSee", &AuthReport::productAnalyseSee, AuthNumber::reportProductAnalyseSee},
    {"AuthReport::productAnalyseExport", &AuthReport::productAnalyseExport, AuthNumber::reportProductAnalyseExport},
    {"AuthReport::invAnalyseSee", &AuthReport::invAnalyseSee, AuthNumber::reportInvAnalyseSee},
    {"AuthReport::invAnalyseExport", &AuthReport::invAnalyseExport, AuthNumber::reportInvAnalyseExport},
    {"AuthReport::invAnalyseCostAdjust", &AuthReport::invAnalyseCostAdjust, AuthNumber::reportInvAnalyseCostAdjust},
    {"AuthReport::acctAnalyseSee", &AuthReport::acctAnalyseSee, AuthNumber::reportAcctAnalyseSee},
    {"AuthReport::acctAnalyseExport", &AuthReport::acctAnalyseExport, AuthNumber::reportAcctAnalyseExport},
    {"AuthSetting::corpInfoSee", &AuthSetting::corpInfoSee, AuthNumber::settingCorpInfoSee},
    {"AuthSetting::corpInfoModify", &AuthSetting::corpInfoModify, AuthNumber::settingCorpInfoModify},
    {"AuthSetting::staffSee", &AuthSetting::staffSee, AuthNumber::settingStaffSee},
    {"AuthSetting::staffAdd", &AuthSetting::staffAdd, AuthNumber::settingStaffAdd},
    {"AuthSetting::staffDelete", &AuthSetting::staffDelete, AuthNumber::settingStaffDelete},
    {"AuthSetting::staffModify", &AuthSetting::staffModify, AuthNumber::settingStaffModify},
    {"AuthSetting::roleAuthSee", &AuthSetting::roleAuthSee, AuthNumber::settingRoleAuthSee},
    {"AuthSetting::roleAuthAdd", &AuthSetting::roleAuthAdd, AuthNumber::settingRoleAuthAdd},
    {"AuthSetting::roleAuthDelete", &AuthSetting::roleAuthDelete, AuthNumber::settingRoleAuthDelete},
    {"AuthSetting::roleAuthModify", &AuthSetting::roleAuthModify, AuthNumber::settingRoleAuthModify},
    {"AuthSetting::onlineAcctSee", &AuthSetting::onlineAcctSee, AuthNumber::settingOnlineAcctSee},
    {"AuthSetting::onlineAcctAdd", &AuthSetting::onlineAcctAdd, AuthNumber::settingOnlineAcctAdd},
    {"AuthSetting::onlineAcctModify", &AuthSetting::onlineAcctModify, AuthNumber::settingOnlineAcctModify},
    {"AuthSetting::printSetSee", &AuthSetting::printSetSee, AuthNumber::settingPrintSetSee},
    {"AuthSetting::printSetModify", &AuthSetting::printSetModify, AuthNumber::settingPrintSetModify},
    {"AuthSetting::cashierSetSee", &AuthSetting::cashierSetSee, AuthNumber::settingCashierSetSee},
    {"AuthSetting::cashierSetModify", &AuthSetting::cashierSetModify, AuthNumber::settingCashierSetModify},
    {"AuthSetting::viceSetSee", &AuthSetting::viceSetSee, AuthNumber::settingViceSetSee},
    {"AuthSetting::viceSetModify", &AuthSetting::viceSetModify, AuthNumber::settingViceSetModify},
    {"AuthSetting::memberSetSee", &AuthSetting::memberSetSee, AuthNumber::settingMemberSetSee},
    {"AuthSetting::memberSetModify", &AuthSetting::memberSetModify, AuthNumber::settingMemberSetModify},
    {"AuthSetting::generalSetSee", &AuthSetting::generalSetSee, AuthNumber::settingGeneralSetSee},
    {"AuthSetting::generalSetModify", &AuthSetting::generalSetModify, AuthNumber::settingGeneralSetModify},
    {"AuthSetting::changeShiftsSet", &AuthSetting::changeShiftsSet, AuthNumber::changeShiftsSet},
    {"AuthOther::pricePurCost", &AuthOther::pricePurCost, AuthNumber::pricePurCost},
    {"AuthOther::priceProfit", &AuthOther::priceProfit, AuthNumber::priceProfit},
    {"AuthOther::supplierSeePhone", &AuthOther::supplierSeePhone, AuthNumber::supplierSeePhone},
};
} // namespace

// The table is private to this source, so this is the way to it from outside. The size is taken
// from the array itself, 71 rows at present, and follows when rows are added or removed.
const AuthCheckRow *authCheckRows(int *count)
{
    *count = int(std::size(kAuthRows));
    // The array has static storage: the pointer stays valid for the whole run and is not the
    // caller's to free.
    return kAuthRows;
}
