/*
 * Connects the shared ApiHooks object to the interface's toasts, usage reporting, login flags,
 * sandbox files and digit settings. The hooks are filled in one pass at startup, and the services
 * behind them are reached only when a hook is called.
 */
#include "app/api_sources.h"

#include "api_center/api/api_hooks.h"
#include "app/stale_controllers.h"
#include "ui/component/file_image/i_file.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"

#include <QHash>

namespace {

// The usage events the endpoints report, by the name they give.
GrowingIOEvent usageEvent(const QString &name)
{
    // Built once, on the first call; an event missing here is not reported under its own name.
    static const QHash<QString, GrowingIOEvent> events = {
        {QStringLiteral("addItemSuccess"), GrowingIOEvent::addItemSuccess},
        {QStringLiteral("addMemberSuccess"), GrowingIOEvent::addMemberSuccess},
        {QStringLiteral("memberTopUp"), GrowingIOEvent::memberTopUp},
    };
    // The match is exact, case included: "memberTopUp" is found, "membertopup" gives none.
    return events.value(name, GrowingIOEvent::none);
}

} // namespace

void installApiSources()
{
    ApiHooks &h = ApiHooks::instance();
    h.showToast = [](const QString &message) { IToast::showToast(message); };
    h.cloudChanged = &markStaleControllers;
    h.sendBuryPoint = [](const QString &event, const Json &attributes) {
        // Empty attributes are passed as no value, while {"a":1} goes through unchanged. An
        // unlisted name still makes the call, with the event none.
        GrowingIOCenter::sendBuryPoint(usageEvent(event), attributes.empty() ? std::nullopt : std::optional<Json>(attributes));
    };
    h.setUserLogin = [] { GrowingIOCenter::setUserLogin(); };
    h.freshUserLogin = [] { LoginCenter::instance().justLoggedInUser = true; };
    h.freshCorpLogin = [] { LoginCenter::instance().justLoggedInCorp = true; };
    h.readSandboxFile = [](const QString &name) { return IFile::readSandboxFileBase(name); };
    h.writeSandboxFile = [](const QString &text, const QString &name) {
        return IFile::writeSandboxFileBaseAsString(text, name);
    };
    // Asked anew at each call, so the hook keeps no copy of the setting.
    h.priceDigit = [] { return FuncSettingCenter::priceDigit(); };
    h.qtyDigit = [] { return FuncSettingCenter::qtyDigit(); };
}
