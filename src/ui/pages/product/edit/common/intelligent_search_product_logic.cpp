/*
 * Sends the typed goods name to the product API, publishes the parsed matches, and can switch the
 * matching off. Each reply handler keeps the text it was sent with and compares it with the shared
 * keyword, so replies arriving out of order cannot replace newer hits. Switching off passes a
 * rights check first, and local state changes only once the settings call has answered.
 */
#include "ui/pages/product/edit/common/intelligent_search_product_logic.h"

#include "api_center/api/func_setting_api.h"
#include "api_center/api/product_api.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/di.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/setting/func_setting/general_setting_logic.h"
#include "ui/pages/shared/auth_checks.h"

#include <QPointer>

void IntelligentSearchProductLogic::initConstant() { MineLogUtil::log(QStringLiteral("IntelligentSearchProductLogic")); }

void IntelligentSearchProductLogic::searchProduct(const QString &text)
{
    // Set before the request goes out: after "co" and then "cola", keyword is "cola", so a late
    // "co" reply is dropped.
    keyword = text;
    ProductApi::intelligentSearchProduct(
        this, text, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this, text](BackCode, const QString &, const Json &result) {
            // A reply to an older text than the one last sent is stale.
            if (text != keyword)
                return;
            // Without a "list" key this is an empty array, so the old hits are cleared and rebuild
            // is still emitted.
            const Json list = Check::checkListValue(Check::checkMapValue(result).value("list", Json::array()));
            QList<ProductSearch> found;
            for (const Json &j : list)
                found.append(ProductSearch::fromJson(j));
            hits = found;
            emit rebuild();
        });
}

void IntelligentSearchProductLogic::closeFeature()
{
    if (!AuthSetting::generalSetModify()) {
        AuthOther::showNoPermissionToast();
        return;
    }
    FuncSettingApi::modifyProductSettings(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); }, QStringLiteral("enable_intelligent_search"),
        [this](BackCode, const QString &, const Json &) {
            // The callback is a public field that may have been emptied, and calling an empty
            // std::function throws.
            if (onCloseList)
                onCloseList();
            if (DI::isRegistered<GeneralSettingLogic>())
                DI::find<GeneralSettingLogic>()->isEnableIntelligentSearch.set(false);
        },
        0);
}
