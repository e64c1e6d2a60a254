/*
 * Lets the rest of the program ask for interface actions and sign-in state through replaceable
 * callbacks held in one shared object. Each static call uses its callback when one is set, and
 * otherwise takes a fallback or does nothing. The router's own hooks are pointed at these calls,
 * so navigation goes through the same callbacks.
 */
#include "ui/base/framework_hooks.h"
#include "ui/base/route_hooks_setup.h"
#include "common/helper_center/process_state.h"
#include "router/route_hooks.h"

#include "common/helper_center/global.h"
#include "common/utils/i_keyboard.h"

FrameworkHooks &FrameworkHooks::instance()
{
    static FrameworkHooks hooks;
    // The comma expression registers the reset once, on the first call; the reset drops every
    // installed callback.
    static const bool registered = (ProcessState::addReset("FrameworkHooks", [] { hooks = FrameworkHooks(); }), true);
    Q_UNUSED(registered)
    return hooks;
}

void FrameworkHooks::callHideKeyboard()
{
    if (instance().hideKeyboard)
        instance().hideKeyboard();
    else
        IKeyboard::hide();
}

void FrameworkHooks::callDismissLoading()
{
    if (instance().dismissLoading)
        instance().dismissLoading();
}

void FrameworkHooks::callDismissLoadingOnly()
{
    // Without its own callback this falls back to the general dismissal, which may itself be
    // unset.
    if (instance().dismissLoadingOnly)
        instance().dismissLoadingOnly();
    else
        callDismissLoading();
}

void FrameworkHooks::callShowLoading()
{
    if (instance().showLoading)
        instance().showLoading();
}

void FrameworkHooks::callShowToast(const QString &message)
{
    if (instance().showToast)
        instance().showToast(message);
}

void FrameworkHooks::callCheckNetwork(std::function<void(bool)> done)
{
    if (instance().checkNetwork) {
        instance().checkNetwork(std::move(done));
        return;
    }
    Global::instance().checkNetwork([done = std::move(done)](std::optional<ConnectivityResult> kind) {
        // A failed probe leaves the last known state, which is what the list goes by.
        const ConnectivityResult state = kind ? *kind : Global::instance().connectivityResult;
        // With no probe result and a last known state of none, done receives false.
        done(state != ConnectivityResult::none);
    });
}

bool FrameworkHooks::callIsLogin()
{
    // Without a callback the user counts as signed out.
    return instance().isLogin ? instance().isLogin() : false;
}

void installNavigationRouteHooks()
{
    RouteHooks &h = RouteHooks::instance();
    // The callback is looked up when the route hook fires, so one installed or reset later still
    // takes effect.
    h.hideKeyboard = [] { FrameworkHooks::callHideKeyboard(); };
    h.dismissLoading = [] { FrameworkHooks::callDismissLoading(); };
}
