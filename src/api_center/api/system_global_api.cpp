/*
 * Reads and writes cloud configuration by key. Each method turns its enum key into the cloud's
 * text with sysGlobalCropCfgKeyText and posts it. Only queryGlobalConfigByKey keeps something
 * locally: the answer for disabledAiPackOrigin goes to AIStorage, while the merchant's own values
 * pass to the callbacks alone.
 */
#include "api_center/api/system_global_api.h"

#include "common/utils/check.h"
#include "storage/bill_storage.h"

// The texts are not derived from the enum names: appHelpCenterInfo, for one, maps to
// "retail_salesperson_contact". A new key needs its own case here, since a value without one falls
// through to an empty text.
QString sysGlobalCropCfgKeyText(SysGlobalCropCfgKey key)
{
    switch (key) {
    case SysGlobalCropCfgKey::memberRechargeGift: return QStringLiteral("member_recharge_gift");
    case SysGlobalCropCfgKey::bonus: return QStringLiteral("bonus");
    case SysGlobalCropCfgKey::appHelpCenterInfo: return QStringLiteral("retail_salesperson_contact");
    case SysGlobalCropCfgKey::viceScreenImage: return QStringLiteral("vice_screen_image");
    case SysGlobalCropCfgKey::receiptPrintSetting: return QStringLiteral("retail_receipt_print_setting");
    case SysGlobalCropCfgKey::labelPrintSetting: return QStringLiteral("retail_label_print_setting");
    case SysGlobalCropCfgKey::disabledAiPackOrigin: return QStringLiteral("retail_disabled_ai_pack_origin");
    }
    return QString();
}

void SystemGlobalApi::queryGlobalConfigByKey(const ApiContext &context, SysGlobalCropCfgKey key, ApiErrorCallBack errorCallBack,
                                             ApiSuccessCallBack successCallBack)
{
    // The global endpoint takes the key as "config_key", the merchant's endpoints below as "key".
    Json body = {{"config_key", toStd(sysGlobalCropCfgKeyText(key))}};
    // Stored whoever asked: the AI entries read the store.
    const auto stored = [key](const ResponseData &r) {
        // Other keys and failed answers leave the store as it was.
        if (r.code != BackCode::success || key != SysGlobalCropCfgKey::disabledAiPackOrigin)
            return;
        const auto it = r.result.find("config_value");
        // A successful answer without config_value saves an empty text, which replaces an earlier
        // stored value.
        AIStorage::saveAIDisablePackOrigin(it == r.result.end() ? QString() : Check::checkStringValue(*it));
    };
    // The lambda holds copies of both callbacks, so they outlive this call until the answer is
    // routed.
    ApiCall::postStoring(context, QStringLiteral("/v1/system/config/global/query/bykey"), std::move(body), stored,
                         [successCallBack, errorCallBack](const ResponseData &r) { ApiCall::route(r, errorCallBack, successCallBack); });
}

void SystemGlobalApi::queryCorpCfgByKey(const ApiContext &context, SysGlobalCropCfgKey key, ApiErrorCallBack errorCallBack,
                                        ApiSuccessCallBack successCallBack)
{
    Json body = {{"key", toStd(sysGlobalCropCfgKeyText(key))}};
    ApiCall::post(context, QStringLiteral("/v1/system/config/corp/query/detail"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void SystemGlobalApi::setCropCfgByKey(const ApiContext &context, SysGlobalCropCfgKey key, ApiErrorCallBack errorCallBack,
                                      ApiSuccessCallBack successCallBack, const QString &value)
{
    // The value travels as text whatever the key, so a caller with structured settings must
    // serialise them first.
    Json body = {{"key", toStd(sysGlobalCropCfgKeyText(key))}, {"value", toStd(value)}};
    ApiCall::post(context, QStringLiteral("/v1/system/config/corp/insert"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}
