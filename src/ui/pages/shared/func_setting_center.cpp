/*
 * Answers typed questions about the settings kept in SettingStorage: digit counts, on/off switches
 * and coded choices. Each getter names a key in the common, bill or product group, and the lookup
 * reads that group anew, so nothing is cached here. A missing key reads as 0, which the getters
 * turn into a default or into "off".
 */
#include "ui/pages/shared/func_setting_center.h"

#include "common/utils/check.h"
#include "storage/setting_storage.h"

namespace {

// Returns 0 both for a key the group lacks and for a stored 0, so callers can't tell the two
// apart.
int64_t settingValue(const Json &group, const char *key)
{
    const Json &g = Check::checkMapValue(group);
    const auto it = g.find(key);
    return it == g.end() ? 0 : Check::checkIntValue(*it);
}

int64_t commonValue(const char *key) { return settingValue(SettingStorage::getCommonSetting(), key); }
int64_t billValue(const char *key) { return settingValue(SettingStorage::getBillSetting(), key); }
int64_t productValue(const char *key) { return settingValue(SettingStorage::getProductSetting(), key); }
// Treats 0 as "not set": with def 2, a stored 3 gives 3, while a missing key or a stored 0 gives
// 2.
int orDefault(int64_t v, int def) { return v == 0 ? def : int(v); }

} // namespace

// The texts must stay equal to the literals the getters below look up, since the two are written
// out separately. A value outside the enum gives a null QString.
QString funcSettingKeyText(FuncSettingCfgKey key)
{
    switch (key) {
    case FuncSettingCfgKey::priceFloatNum: return QStringLiteral("price_float_num");
    case FuncSettingCfgKey::qtyFloatNum: return QStringLiteral("qty_float_num");
    case FuncSettingCfgKey::enableOperatorShift: return QStringLiteral("enable_operator_shift");
    case FuncSettingCfgKey::enableProductStock: return QStringLiteral("enable_product_stock");
    case FuncSettingCfgKey::hideNoStockProduct: return QStringLiteral("hide_no_stock_product");
    case FuncSettingCfgKey::enableZeroSale: return QStringLiteral("enable_zero_sale");
    case FuncSettingCfgKey::smallChangeType: return QStringLiteral("small_change_type");
    case FuncSettingCfgKey::enableSmallChange: return QStringLiteral("enable_small_change");
    case FuncSettingCfgKey::createProductWithBill: return QStringLiteral("create_product_with_bill");
    case FuncSettingCfgKey::receiptVoice: return QStringLiteral("receipt_voice");
    case FuncSettingCfgKey::paymentWay: return QStringLiteral("payment_way");
    }
    return QString();
}

int FuncSettingCenter::priceDigit() { return orDefault(commonValue("price_float_num"), 2); }
int FuncSettingCenter::qtyDigit() { return orDefault(commonValue("qty_float_num"), 2); }
// A switch is on only at exactly 1; a missing key, 0 or 2 all read as off.
bool FuncSettingCenter::isEnableOperatorShift() { return commonValue("enable_operator_shift") == 1; }
bool FuncSettingCenter::isCashierHideSidebar() { return commonValue("cashier_hide_sidebar") == 1; }
bool FuncSettingCenter::isOpenHouses() { return commonValue("use_houses") == 1; }
bool FuncSettingCenter::isOpenShops() { return commonValue("use_shops") == 1; }

int FuncSettingCenter::whichPaymentWay() { return orDefault(billValue("payment_way"), 1); }
bool FuncSettingCenter::isOpenSmallChange() { return billValue("enable_small_change") == 1; }

SmallChange FuncSettingCenter::smallChangeType()
{
    // Unset becomes code 1 before the search; a code that matches none of the four falls through
    // to wipeFen.
    const int64_t code = orDefault(billValue("small_change_type"), 1);
    for (SmallChange s : {SmallChange::wipeFen, SmallChange::wipeJiao, SmallChange::roundJiao, SmallChange::roundYuan})
        if (smallChangeCode(s) == code)
            return s;
    return SmallChange::wipeFen;
}

bool FuncSettingCenter::isOpenReceiptVoice() { return billValue("receipt_voice") == 1; }
bool FuncSettingCenter::isOpenZeroSale() { return billValue("enable_zero_sale") == 1; }
bool FuncSettingCenter::isCreateProductWithBill() { return billValue("create_product_with_bill") == 1; }

// The product switches live in their own group; the same key stored under common or bill has no
// effect here.
bool FuncSettingCenter::isHideNoStockProduct() { return productValue("hide_no_stock_product") == 1; }
bool FuncSettingCenter::isEnableProductStock() { return productValue("enable_product_stock") == 1; }
bool FuncSettingCenter::isEnableIntelligentSearch() { return productValue("enable_intelligent_search") == 1; }
