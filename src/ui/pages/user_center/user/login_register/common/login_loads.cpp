#include "ui/pages/user_center/user/login_register/common/login_loads.h"

#include "api_center/api/beginner_task_api.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "api_center/api/change_shifts_api.h"
#include "api_center/api/system_global_api.h"
#include "common/utils/check.h"
#include "storage/setting_storage.h"
#include "storage/user_storage.h"
#include "common/helper_center/global.h"
#include "ui/mainstay/common_tab_helper.h"

namespace {

const QList<Industry> &loginNoIndustries()
{
    static const QList<Industry> none;
    return none;
}

} // namespace

// The industry list is the process's one loader's: the sign-in road, the merchant chooser and the
// merchant information read the same list, fetched once.
const QList<Industry> &LoginLoads::industries()
{
    const CommonTabHelper *helper = ICommonTabHelper();
    return helper ? helper->industries() : loginNoIndustries();
}

void LoginLoads::loadIndustryInfo(const ApiContext &context, IndustriesDone done, bool showLoading)
{
    CommonTabHelper *helper = ICommonTabHelper();
    if (!helper) {
        if (done)
            done(false, loginNoIndustries());
        return;
    }
    helper->loadIndustryInfo(
        context,
        [done](BackCode code, const QList<Industry> &list) {
            if (done)
                done(code == BackCode::success, list);
        },
        showLoading);
}

void LoginLoads::loadOneUserPermission(const ApiContext &context, Done done)
{
    // Forced: a new sign-in always asks (the owner passes every check and asks nothing).
    CommonTabHelper *helper = ICommonTabHelper();
    if (!helper)
        return done(false, QString());
    helper->loadOneUserPermission(context, true, [done] { done(true, QString()); },
                                  [done](BackCode, const QString &msg) { done(false, msg); });
}

void LoginLoads::loadAllSettings(const ApiContext &context, Done done)
{
    const auto finish = [done](bool ok, const QString &msg) {
        if (ok && Check::checkIntValue(Check::checkMapValue(SettingStorage::getCommonSetting())["enable_operator_shift"]) == 1)
            ChangeShiftsApi::startChangeShifts();
        done(true, msg);
    };
    CommonTabHelper *helper = ICommonTabHelper();
    if (!helper)
        return finish(false, QString());
    helper->loadAllSettings(context, true, [finish](BackCode, const QString &msg) { finish(false, msg); },
                            [finish] { finish(true, QString()); });
}

void LoginLoads::loadAiPackOrigin(const ApiContext &context, Done done)
{
    // Through the loader, whose interval then answers the frame's own load from this one.
    CommonTabHelper *helper = ICommonTabHelper();
    if (!helper)
        return done(false, QString());
    helper->loadAiPackOrigin(context, [done](BackCode, const QString &msg) { done(false, msg); },
                             [done] { done(true, QString()); });
}

void LoginLoads::loadBeginnerTask(const ApiContext &, Done done)
{
    // The guide helper's own load: answered from memory once the tasks are in (a log-out empties them).
    IGuideHelper().loadBeginnerTask([done](BackCode code, const Json &) { done(code == BackCode::success, QString()); });
}
