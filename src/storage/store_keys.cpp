/*
 * Turns each setting's enumerator into the text it is stored under plus two flags for the merchant
 * and the user. The argument's enum type picks the storeKey overload, its switch picks the row,
 * and bound() hands that row to Storage::storeKeyBind for the full key. No switch has a default,
 * so a compiler can warn when a new enumerator has no case; the return after a switch serves a
 * value that matches none.
 */
#include "storage/store_keys.h"

#include "storage/storage.h"

// Works out the key on every call, so a caller that keeps the result across a change of merchant
// or user would go on using the old one.
QString StoreKey::bound() const { return Storage::storeKeyBind(QString::fromLatin1(text), cid, uid); }

StoreKey storeKey(UserCfgKey key)
{
    switch (key) {
    case UserCfgKey::curUserEnterWay: return {"curUserEnterWay", false, false};
    case UserCfgKey::lastLoginInfo: return {"lastLoginInfo", false, false};
    // The flags stand in the order cid, uid: this row is bound to the user and not to the
    // merchant.
    case UserCfgKey::operatorInfo: return {"operatorInfo", false, true};
    }
    return {"", false, false};
}

StoreKey storeKey(SettingCfgKey key)
{
    switch (key) {
    case SettingCfgKey::product: return {"product", false, true};
    case SettingCfgKey::company: return {"company", false, true};
    case SettingCfgKey::bill: return {"bill", false, true};
    case SettingCfgKey::prc: return {"prc", false, true};
    case SettingCfgKey::common: return {"common", false, true};
    case SettingCfgKey::viceSet: return {"viceSet", true, false};
    case SettingCfgKey::viceSwitch: return {"viceSwitch", false, true};
    // The stored text differs from the enumerator's name. Changing it to match would leave values
    // already saved under "aiFresh" unread.
    case SettingCfgKey::openAiFresh: return {"aiFresh", false, false};
    case SettingCfgKey::aiFreshUnitIsKg: return {"aiFreshUnitIsKg", false, false};
    }
    return {"", false, false};
}

StoreKey storeKey(OtherCfgKey key)
{
    switch (key) {
    case OtherCfgKey::firstAlertPrivacy: return {"firstAlertPrivacy", false, false};
    case OtherCfgKey::firstAlertIndustry: return {"firstAlertIndustry", true, false};
    case OtherCfgKey::isIntl: return {"intl", false, false};
    case OtherCfgKey::multiDeviceLogin: return {"multiDeviceLogin", false, false};
    case OtherCfgKey::proxyIpPort: return {"proxyIpPort", false, false};
    case OtherCfgKey::webDebugLog: return {"webDebugLog", false, false};
    case OtherCfgKey::screenData: return {"screenData", false, false};
    case OtherCfgKey::areaApi: return {"areaApi", false, false};
    case OtherCfgKey::overseasAreaApi: return {"overseasAreaApi", false, false};
    case OtherCfgKey::upgradeTipDate: return {"upgradeTipDate", false, false};
    case OtherCfgKey::todaySaleEye: return {"todaySaleEye", true, true};
    }
    return {"", false, false};
}

StoreKey storeKey(BillCfgKey key)
{
    switch (key) {
    // Suspended sales hold members' names and phones: they belong to the merchant and the user.
    case BillCfgKey::waitFinishSale: return {"waitFinishSale", true, true};
    case BillCfgKey::cashierChooseProductWay: return {"cashierChooseProductWay", false, false};
    case BillCfgKey::cashierAIBalanceTip: return {"cashierAIBalanceTip", false, false};
    case BillCfgKey::eBalancePort: return {"eBalancePort", false, false};
    }
    return {"", false, false};
}

StoreKey storeKey(GuideCfgKey key)
{
    switch (key) {
    case GuideCfgKey::autoOpenHomeGuideView: return {"autoOpenHomeGuideView", false, true};
    case GuideCfgKey::finishAllBeginnerTask: return {"finishAllBeginnerTask", false, true};
    }
    return {"", false, false};
}

StoreKey storeKey(AICfgKey key)
{
    switch (key) {
    case AICfgKey::infoSetting: return {"tz_ai_info_setting_key", true, false};
    // This text also differs from its enumerator, and the value is kept per merchant.
    case AICfgKey::voiceToken: return {"voiceToken", false, false};
    case AICfgKey::aiDisablePackOrigin: return {"ai_disable_pack_origin", false, false};
    }
    return {"", false, false};
}
