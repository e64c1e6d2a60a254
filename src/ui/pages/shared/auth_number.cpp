/*
 * Translates a right into the cloud's id or into its name by using the enum value as an index into
 * two parallel arrays. Both arrays must follow the order of AuthNumber exactly, since nothing but
 * position ties an entry to its right.
 */
#include "ui/pages/shared/auth_number.h"

namespace {
// Ids do not rise with the index, so none can be computed from its neighbour: productModify at 12
// is 41 and productDelete at 13 is 40. A surplus entry fails to compile, but a missing one does
// not: later ids shift by one place and the end is filled with 0.
constexpr std::array<int64_t, kAuthNumberCount> kIds = {
    1, 2, 3, 4, 5, 408, 327, 468, 36, 37, 38, 39, 41, 40, 42, 43,
    159, 160, 161, 162, 11, 12, 13, 14, 299, 409, 67, 410, 411, 412, 413, 414,
    415, 416, 460, 417, 418, 419, 420, 421, 422, 423, 424, 425, 426, 427, 428, 429,
    430, 431, 432, 433, 434, 435, 406, 436, 437, 438, 83, 84, 85, 86, 194, 195,
    196, 197, 87, 88, 89, 91, 90, 92, 93, 94, 96, 95, 439, 440, 441, 445,
    446, 447, 448, 449, 450, 451, 452, 453, 454, 455, 456, 457, 458, 459, 214, 215,
    216, 218, 239, 240, 242, 243, 244, 245, 0};
// The same rule holds here: a missing name shifts the later ones and leaves an empty view at the
// end.
constexpr std::array<std::string_view, kAuthNumberCount> kNames = {
    "sale", "saleSelf", "saleSee", "saleAdd", "saleScrap", "saleReturnRefund", "saleExport", "saleCollectTail",
    "product", "productSelf", "productSee", "productAdd", "productModify", "productDelete", "productStop", "productImport",
    "pddSelf", "pddSee", "pddAdd", "pddScrap", "purSelf", "purSee", "purAdd", "purScrap",
    "purModify", "purEditSupplier", "purSupplierSee", "member", "memberSelf", "memberSee", "memberAdd", "memberModify",
    "memberStop", "memberDelete", "memberImport", "memberChargeRefund", "memberAdjustScore", "memberStoreRecord", "marketing", "marketingSelf",
    "marketingSee", "marketingAdd", "marketingModify", "marketingEnd", "report", "reportSaleAnalyse", "reportSaleAnalyseSee", "reportSaleAnalyseExport",
    "reportProductAnalyse", "reportProductAnalyseSee", "reportProductAnalyseExport", "reportInvAnalyse", "reportInvAnalyseSee", "reportInvAnalyseExport", "reportInvAnalyseCostAdjust", "reportAcctAnalyse",
    "reportAcctAnalyseSee", "reportAcctAnalyseExport", "setting", "settingCorpInfo", "settingCorpInfoSee", "settingCorpInfoModify", "settingOnlineAcct", "settingOnlineAcctSee",
    "settingOnlineAcctAdd", "settingOnlineAcctModify", "settingStaff", "settingStaffSee", "settingStaffAdd", "settingStaffModify", "settingStaffDelete", "settingRoleAuth",
    "settingRoleAuthSee", "settingRoleAuthAdd", "settingRoleAuthModify", "settingRoleAuthDelete", "settingPrintSet", "settingPrintSetSee", "settingPrintSetModify", "settingCashierSet",
    "settingCashierSetSee", "settingCashierSetModify", "settingViceSet", "settingViceSetSee", "settingViceSetModify", "settingMemberSet", "settingMemberSetSee", "settingMemberSetModify",
    "settingGeneralSet", "settingGeneralSetSee", "settingGeneralSetModify", "changeShifts", "changeShiftsSelf", "changeShiftsSet", "price", "priceSelf",
    "pricePurCost", "priceProfit", "supplier", "supplierSelf", "supplierSeePhone", "bill", "billSelf", "billSeeOther",
    "none"};
} // namespace

int64_t authNumberValue(AuthNumber right)
{
    // A negative value turns into a huge size_t, so the one upper bound covers both ends; out of
    // range gives 0, the same as none.
    const auto i = static_cast<size_t>(right);
    return i < kIds.size() ? kIds[i] : 0;
}

std::string_view authNumberName(AuthNumber right)
{
    const auto i = static_cast<size_t>(right);
    return i < kNames.size() ? kNames[i] : std::string_view();
}
