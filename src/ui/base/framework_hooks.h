#pragma once
// Services the framework calls but does not own. The keyboard channel, the loading overlay, toasts,
// the network probe and the login state live in other layers; they install themselves here at start-up
// (tests install fakes). Every hook defaults to doing nothing harmful.
#include <QString>
#include <functional>

struct FrameworkHooks {
    // Starts hiding the touch keyboard; never waits. Unset: IKeyboard::hide.
    std::function<void()> hideKeyboard;
    std::function<void()> dismissLoading;
    // Ends a loading box but leaves a toast up (a list reply after a save's toast). Unset: dismissLoading.
    std::function<void()> dismissLoadingOnly;
    std::function<void()> showLoading;
    std::function<void(const QString &message)> showToast;
    // Reports whether the network is available (false = connectivity none), on the UI thread.
    // Unset: Global::checkNetwork.
    std::function<void(std::function<void(bool available)>)> checkNetwork;
    std::function<bool()> isLogin;

    static FrameworkHooks &instance();

    static void callHideKeyboard();
    static void callDismissLoading();
    static void callDismissLoadingOnly();
    static void callShowLoading();
    static void callShowToast(const QString &message);
    static void callCheckNetwork(std::function<void(bool)> done);
    static bool callIsLogin();
};
