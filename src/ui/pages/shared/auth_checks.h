/*
 * Groups the checks by area into classes of static functions without state, so callers need no
 * object. Each right-based check passes one AuthNumber to authAllows, and the classes only give
 * these calls readable names. A new right touches several places that must agree: the enum and its
 * count, the id and name arrays at the same position, a check here, and a row in the table behind
 * authCheckRows.
 */
#pragma once
// The one place rights are decided: each check answers at once from the stored permission ids
// of the signed-in user (the merchant's owner passes every one). Controllers call them inside
// their operations, not only to hide buttons; the cloud stays the real boundary.
// `delete`, `export` and `import` are C++ keywords: those checks carry a trailing underscore.
#include "ui/pages/shared/auth_number.h"

// The answer of the stored rule for one right.
bool authAllows(AuthNumber right);
// The rights sale and saleSelf have no check here, and neither have the other Self entries of
// AuthNumber.
class AuthSale {
public:
    // This layer links no check to another: a true add says nothing about see, so an operation
    // that needs both asks both.
    static bool see() { return authAllows(AuthNumber::saleSee); }
    static bool add() { return authAllows(AuthNumber::saleAdd); }
    static bool scrap() { return authAllows(AuthNumber::saleScrap); }
    static bool export_() { return authAllows(AuthNumber::saleExport); }
    static bool returnRefund() { return authAllows(AuthNumber::saleReturnRefund); }
    static bool collectTail() { return authAllows(AuthNumber::saleCollectTail); }
};

// Supplier rights sit among the purchase ones, but seeing a supplier (id 67) and seeing the
// supplier's phone (id 242, in AuthOther) are separate questions.
class AuthPur {
public:
    static bool see() { return authAllows(AuthNumber::purSee); }
    static bool add() { return authAllows(AuthNumber::purAdd); }
    static bool scrap() { return authAllows(AuthNumber::purScrap); }
    static bool modify() { return authAllows(AuthNumber::purModify); }
    static bool supplierSee() { return authAllows(AuthNumber::purSupplierSee); }
    static bool editSupplier() { return authAllows(AuthNumber::purEditSupplier); }
};

// Asks ids 160 to 162. AuthNumber has no modify or export right for this group, so there is none
// to check.
class AuthPdd {
public:
    static bool see() { return authAllows(AuthNumber::pddSee); }
    static bool add() { return authAllows(AuthNumber::pddAdd); }
    static bool scrap() { return authAllows(AuthNumber::pddScrap); }
};

// Delete and modify are easily swapped: in AuthNumber productModify comes first with id 41, and
// productDelete follows with id 40.
class AuthProduct {
public:
    static bool see() { return authAllows(AuthNumber::productSee); }
    static bool add() { return authAllows(AuthNumber::productAdd); }
    static bool delete_() { return authAllows(AuthNumber::productDelete); }
    static bool modify() { return authAllows(AuthNumber::productModify); }
    static bool stop() { return authAllows(AuthNumber::productStop); }
    static bool import_() { return authAllows(AuthNumber::productImport); }
};

class AuthMember {
public:
    // Asks for the group's own right, id 410, the only group right with a check. It does not stand
    // in for see, which is id 412.
    static bool member() { return authAllows(AuthNumber::member); }
    static bool see() { return authAllows(AuthNumber::memberSee); }
    static bool add() { return authAllows(AuthNumber::memberAdd); }
    static bool modify() { return authAllows(AuthNumber::memberModify); }
    static bool stop() { return authAllows(AuthNumber::memberStop); }
    static bool delete_() { return authAllows(AuthNumber::memberDelete); }
    static bool chargeRefund() { return authAllows(AuthNumber::memberChargeRefund); }
    static bool adjustScore() { return authAllows(AuthNumber::memberAdjustScore); }
    static bool storeRecord() { return authAllows(AuthNumber::memberStoreRecord); }
    static bool import_() { return authAllows(AuthNumber::memberImport); }
};

// Asks ids 422 to 425. There is no delete check, as AuthNumber has no such right for marketing.
class AuthMarketing {
public:
    static bool see() { return authAllows(AuthNumber::marketingSee); }
    static bool add() { return authAllows(AuthNumber::marketingAdd); }
    static bool modify() { return authAllows(AuthNumber::marketingModify); }
    static bool end() { return authAllows(AuthNumber::marketingEnd); }
};

// Four reports, each with its own see and export right, so a user may be let into a report and
// still be refused its export.
class AuthReport {
public:
    static bool saleAnalyseSee() { return authAllows(AuthNumber::reportSaleAnalyseSee); }
    static bool saleAnalyseExport() { return authAllows(AuthNumber::reportSaleAnalyseExport); }
    static bool productAnalyseSee() { return authAllows(AuthNumber::reportProductAnalyseSee); }
    static bool productAnalyseExport() { return authAllows(AuthNumber::reportProductAnalyseExport); }
    static bool invAnalyseSee() { return authAllows(AuthNumber::reportInvAnalyseSee); }
    static bool invAnalyseExport() { return authAllows(AuthNumber::reportInvAnalyseExport); }
    // Its id, 406, lies outside the run of the other report ids, so a range test on ids would miss
    // it.
    static bool invAnalyseCostAdjust() { return authAllows(AuthNumber::reportInvAnalyseCostAdjust); }
    static bool acctAnalyseSee() { return authAllows(AuthNumber::reportAcctAnalyseSee); }
    static bool acctAnalyseExport() { return authAllows(AuthNumber::reportAcctAnalyseExport); }
};

// See and modify are separate rights for each settings area, so a page can be open for reading
// while its changes are refused. Saving has to ask the modify check itself.
class AuthSetting {
public:
    static bool corpInfoSee() { return authAllows(AuthNumber::settingCorpInfoSee); }
    static bool corpInfoModify() { return authAllows(AuthNumber::settingCorpInfoModify); }
    static bool staffSee() { return authAllows(AuthNumber::settingStaffSee); }
    static bool staffAdd() { return authAllows(AuthNumber::settingStaffAdd); }
    static bool staffDelete() { return authAllows(AuthNumber::settingStaffDelete); }
    static bool staffModify() { return authAllows(AuthNumber::settingStaffModify); }
    static bool roleAuthSee() { return authAllows(AuthNumber::settingRoleAuthSee); }
    static bool roleAuthAdd() { return authAllows(AuthNumber::settingRoleAuthAdd); }
    static bool roleAuthDelete() { return authAllows(AuthNumber::settingRoleAuthDelete); }
    static bool roleAuthModify() { return authAllows(AuthNumber::settingRoleAuthModify); }
    static bool onlineAcctSee() { return authAllows(AuthNumber::settingOnlineAcctSee); }
    static bool onlineAcctAdd() { return authAllows(AuthNumber::settingOnlineAcctAdd); }
    static bool onlineAcctModify() { return authAllows(AuthNumber::settingOnlineAcctModify); }
    static bool printSetSee() { return authAllows(AuthNumber::settingPrintSetSee); }
    static bool printSetModify() { return authAllows(AuthNumber::settingPrintSetModify); }
    static bool cashierSetSee() { return authAllows(AuthNumber::settingCashierSetSee); }
    static bool cashierSetModify() { return authAllows(AuthNumber::settingCashierSetModify); }
    static bool viceSetSee() { return authAllows(AuthNumber::settingViceSetSee); }
    static bool viceSetModify() { return authAllows(AuthNumber::settingViceSetModify); }
    static bool memberSetSee() { return authAllows(AuthNumber::settingMemberSetSee); }
    static bool memberSetModify() { return authAllows(AuthNumber::settingMemberSetModify); }
    static bool generalSetSee() { return authAllows(AuthNumber::settingGeneralSetSee); }
    static bool generalSetModify() { return authAllows(AuthNumber::settingGeneralSetModify); }
    // Grouped with the settings although its AuthNumber has no setting prefix; its id is 459.
    static bool changeShiftsSet() { return authAllows(AuthNumber::changeShiftsSet); }
};

// Collects the checks from the price and supplier parts of AuthNumber, which have no class of
// their own.
class AuthOther {
public:
    static bool pricePurCost() { return authAllows(AuthNumber::pricePurCost); }
    static bool priceProfit() { return authAllows(AuthNumber::priceProfit); }
    static bool supplierSeePhone() { return authAllows(AuthNumber::supplierSeePhone); }
    // The toast "管理员暂未分配权限" of a refused tap.
    static void showNoPermissionToast();
};

// Asks who the user is, not what a right allows, so no AuthNumber is involved.
class AuthUser {
public:
    // The stored merchant login says is_owner 1.
    static bool isManager();
};

// Every check by name with its right, in the order above (tests and logs walk it).
struct AuthCheckRow {
    // The qualified C++ name, such as "AuthSale::export_" with its underscore; authNumberName
    // gives "saleExport" for the same right.
    const char *name;
    bool (*check)();
    AuthNumber right;
};
// count must point to an int: it is written without a null test and receives the number of rows.
const AuthCheckRow *authCheckRows(int *count);
