#pragma once
// Every right the role editor knows, each with the cloud's permission id. The order is the
// editor's; the ids are sent and compared as they stand.
#include <array>
#include <cstdint>
#include <string_view>

enum class AuthNumber {
    sale, saleSelf, saleSee, saleAdd, saleScrap, saleReturnRefund, saleExport, saleCollectTail,
    product, productSelf, productSee, productAdd, productModify, productDelete, productStop, productImport,
    pddSelf, pddSee, pddAdd, pddScrap, purSelf, purSee, purAdd, purScrap,
    purModify, purEditSupplier, purSupplierSee, member, memberSelf, memberSee, memberAdd, memberModify,
    memberStop, memberDelete, memberImport, memberChargeRefund, memberAdjustScore, memberStoreRecord, marketing, marketingSelf,
    marketingSee, marketingAdd, marketingModify, marketingEnd, report, reportSaleAnalyse, reportSaleAnalyseSee, reportSaleAnalyseExport,
    reportProductAnalyse, reportProductAnalyseSee, reportProductAnalyseExport, reportInvAnalyse, reportInvAnalyseSee, reportInvAnalyseExport, reportInvAnalyseCostAdjust, reportAcctAnalyse,
    reportAcctAnalyseSee, reportAcctAnalyseExport, setting, settingCorpInfo, settingCorpInfoSee, settingCorpInfoModify, settingOnlineAcct, settingOnlineAcctSee,
    settingOnlineAcctAdd, settingOnlineAcctModify, settingStaff, settingStaffSee, settingStaffAdd, settingStaffModify, settingStaffDelete, settingRoleAuth,
    settingRoleAuthSee, settingRoleAuthAdd, settingRoleAuthModify, settingRoleAuthDelete, settingPrintSet, settingPrintSetSee, settingPrintSetModify, settingCashierSet,
    settingCashierSetSee, settingCashierSetModify, settingViceSet, settingViceSetSee, settingViceSetModify, settingMemberSet, settingMemberSetSee, settingMemberSetModify,
    settingGeneralSet, settingGeneralSetSee, settingGeneralSetModify, changeShifts, changeShiftsSelf, changeShiftsSet, price, priceSelf,
    pricePurCost, priceProfit, supplier, supplierSelf, supplierSeePhone, bill, billSelf, billSeeOther,
    none
};

// The permission id of a right (none: 0).
int64_t authNumberValue(AuthNumber right);
// The right's name ("saleSee"); names serve logs and tests.
std::string_view authNumberName(AuthNumber right);
inline constexpr int kAuthNumberCount = 105;
