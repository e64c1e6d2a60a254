#pragma once
// Configuration values of the cloud by key: global ones and the merchant's own.
#include "api_center/api/api_call.h"
#include "common/enum/enum_names.h"

enum class SysGlobalCropCfgKey {
    memberRechargeGift, bonus, appHelpCenterInfo, viceScreenImage, receiptPrintSetting, labelPrintSetting,
    disabledAiPackOrigin
};
ORVANE_ENUM_NAMES(SysGlobalCropCfgKey, "memberRechargeGift", "bonus", "appHelpCenterInfo", "viceScreenImage",
                  "receiptPrintSetting", "labelPrintSetting", "disabledAiPackOrigin");
// The key text the cloud sees.
QString sysGlobalCropCfgKeyText(SysGlobalCropCfgKey key);

class SystemGlobalApi {
public:
    // A disabledAiPackOrigin answer is stored before the success callback.
    // errorCallBack may be null: a failure is then dropped.
    static void queryGlobalConfigByKey(const ApiContext &context, SysGlobalCropCfgKey key, ApiErrorCallBack errorCallBack,
                                       ApiSuccessCallBack successCallBack);
    static void queryCorpCfgByKey(const ApiContext &context, SysGlobalCropCfgKey key, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack);
    static void setCropCfgByKey(const ApiContext &context, SysGlobalCropCfgKey key, ApiErrorCallBack errorCallBack,
                                ApiSuccessCallBack successCallBack, const QString &value);
};
