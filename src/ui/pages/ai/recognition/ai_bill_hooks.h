#pragma once
// What the AI recognition controllers ask of overlays, delays, pickers and navigation. An unset
// hook falls back to the real one (IToast, Helper::delayed, IRouter); tests set their own. The
// picture picker has no fallback here: the pages install it (a controller knows no dialog).
#include "router/i_router.h"
#include "router/router_arguments.h"

#include <QStringList>
#include <functional>
#include <optional>

class QObject;

struct AIBillHooks {
    std::function<void(double fraction, std::function<void()> onAnimationEnd)> showProgress;
    // Runs step after the delay; the step already checks that its owner lives.
    std::function<void(double seconds, std::function<void()> step)> schedule;
    // Picture files for the recognition ("jpg", "png", "jpeg"); empty when cancelled.
    std::function<QStringList()> pickImages;
    std::function<bool(const SendArguments &arguments, IRouter::PopCallback popCallback)> openPage;
    std::function<void(const PopArguments &arguments)> popUntil;
    std::function<void()> pop;
    std::function<void(const SendArguments &arguments)> popAndPushNamed;
    std::function<bool()> isPurEditOpen;

    static AIBillHooks &instance();

    // The fallbacks behind unset hooks.
    static void showProgress_(double fraction, std::function<void()> onAnimationEnd);
    static void delayed(QObject *owner, double seconds, std::function<void()> step);
    static bool openPage_(const SendArguments &arguments, IRouter::PopCallback popCallback = {});
    static void popUntil_(const PopArguments &arguments);
    static void pop_();
    static void popAndPushNamed_(const SendArguments &arguments);
    static bool isPurEditOpen_();
};
