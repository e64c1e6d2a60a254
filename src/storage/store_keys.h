#pragma once
// The stored keys of the area stores: each value carries its key text and its binding to the
// current merchant and/or user (see Storage::storeKeyBind). The key texts are a stored format.
#include "common/enum/enum_names.h"

#include <QString>

struct StoreKey {
    const char *text;
    bool cid; // bound to the merchant
    bool uid; // bound to the user
    // The key under which the value lives for the current merchant and user.
    QString bound() const;
};

enum class UserCfgKey { curUserEnterWay, lastLoginInfo, operatorInfo };
ORVANE_ENUM_NAMES(UserCfgKey, "curUserEnterWay", "lastLoginInfo", "operatorInfo");

enum class SettingCfgKey { product, company, bill, prc, common, viceSet, viceSwitch, openAiFresh, aiFreshUnitIsKg };
ORVANE_ENUM_NAMES(SettingCfgKey, "product", "company", "bill", "prc", "common", "viceSet", "viceSwitch", "openAiFresh",
                  "aiFreshUnitIsKg");

enum class OtherCfgKey {
    firstAlertPrivacy, firstAlertIndustry, isIntl, multiDeviceLogin, proxyIpPort, webDebugLog, screenData, areaApi,
    overseasAreaApi, upgradeTipDate, todaySaleEye
};
ORVANE_ENUM_NAMES(OtherCfgKey, "firstAlertPrivacy", "firstAlertIndustry", "isIntl", "multiDeviceLogin", "proxyIpPort",
                  "webDebugLog", "screenData", "areaApi", "overseasAreaApi", "upgradeTipDate", "todaySaleEye");

enum class BillCfgKey { waitFinishSale, cashierChooseProductWay, cashierAIBalanceTip, eBalancePort };
ORVANE_ENUM_NAMES(BillCfgKey, "waitFinishSale", "cashierChooseProductWay", "cashierAIBalanceTip", "eBalancePort");

enum class GuideCfgKey { autoOpenHomeGuideView, finishAllBeginnerTask };
ORVANE_ENUM_NAMES(GuideCfgKey, "autoOpenHomeGuideView", "finishAllBeginnerTask");

enum class AICfgKey { infoSetting, voiceToken, aiDisablePackOrigin };
ORVANE_ENUM_NAMES(AICfgKey, "infoSetting", "voiceToken", "aiDisablePackOrigin");

StoreKey storeKey(UserCfgKey key);
StoreKey storeKey(SettingCfgKey key);
StoreKey storeKey(OtherCfgKey key);
StoreKey storeKey(BillCfgKey key);
StoreKey storeKey(GuideCfgKey key);
StoreKey storeKey(AICfgKey key);
