#include "ui/pages/user_center/user/login_register/common/login_loads.h"

#include "api_center/api/beginner_task_api.h"
#include "api_center/api/change_shifts_api.h"
#include "api_center/api/func_setting_api.h"
#include "api_center/api/m_permission_api.h"
#include "api_center/api/system_global_api.h"
#include "api_center/api/user_corp_api.h"
#include "common/utils/check.h"
#include "storage/setting_storage.h"
#include "storage/user_storage.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"

namespace {

QList<Industry> &industryCache()
{
    static QList<Industry> list;
    return list;
}

} // namespace

const QList<Industry> &LoginLoads::industries() { return industryCache(); }
void LoginLoads::clearIndustriesForTest() { industryCache().clear(); }

void LoginLoads::loadIndustryInfo(const ApiContext &context, IndustriesDone done, bool showLoading)
{
    if (!industryCache().isEmpty()) {
        if (done)
            done(true, industryCache());
        return;
    }
    if (showLoading)
        IToast::showLoading();
    UserCorpApi::getIndustryList(
        context,
        [done, showLoading](BackCode, const QString &msg) {
            if (showLoading)
                IToast::showToast(msg);
            if (done)
                done(false, industryCache());
        },
        [done, showLoading](BackCode, const QString &, const Json &result) {
            if (showLoading)
                LoadingManager::dismiss();
            QList<Industry> list;
            std::optional<Industry> other;
            const Json rows = Check::checkListValue(result.contains("list") ? result["list"] : Json());
            for (const Json &row : rows)
                if (row.is_object()) {
                    const Industry i = Industry::fromJson(row);
                    if (i.name == QStringLiteral("其他"))
                        other = i;
                    else
                        list << i;
                }
            if (other)
                list << *other;
            industryCache() = list;
            if (done)
                done(true, industryCache());
        });
}

void LoginLoads::loadOneUserPermission(const ApiContext &context, Done done)
{
    // The owner passes every check; no ids are loaded for the owner.
    if (UserStorage::getBaseCorp<BaseCorporation>().is_owner == 1) {
        done(true, QString());
        return;
    }
    MPermissionApi::queryOneUserPermission(context, [done](BackCode, const QString &msg) { done(false, msg); },
                                           [done](BackCode, const QString &msg, const Json &) { done(true, msg); });
}

void LoginLoads::loadAllSettings(const ApiContext &context, Done done)
{
    const auto finish = [done](bool ok, const QString &msg) {
        if (ok && Check::checkIntValue(Check::checkMapValue(SettingStorage::getCommonSetting())["enable_operator_shift"]) == 1)
            ChangeShiftsApi::startChangeShifts();
        done(true, msg);
    };
    FuncSettingApi::queryAllSettings(context, [finish](BackCode, const QString &msg) { finish(false, msg); },
                                     [finish](BackCode, const QString &msg, const Json &) { finish(true, msg); });
}

void LoginLoads::loadAiPackOrigin(const ApiContext &context, Done done)
{
    SystemGlobalApi::queryGlobalConfigByKey(
        context, SysGlobalCropCfgKey::disabledAiPackOrigin, [done](BackCode, const QString &msg) { done(false, msg); },
        [done](BackCode, const QString &msg, const Json &) { done(true, msg); });
}

void LoginLoads::loadBeginnerTask(const ApiContext &context, Done done)
{
    BeginnerTaskApi::queryBeginnerAllTask(context, [done](BackCode, const QString &) { done(false, QString()); },
                                          [done](BackCode, const QString &msg, const Json &) { done(true, msg); });
}
