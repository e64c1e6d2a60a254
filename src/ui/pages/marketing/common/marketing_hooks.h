#pragma once
// The marketing controllers' ways out to the screen: the confirmation alert, the type chooser and
// the navigator. The real ones are the defaults; tests install recorders.
#include "router/router_arguments.h"

#include <functional>
#include <optional>

struct MarketingHooks {
    // Title, message, then ok on "确定".
    std::function<void(const QString &, const QString &, std::function<void()>)> confirm;
    // The activity type chooser; answers "left" (time-limited discount) or "right" (full reduction).
    std::function<void(std::function<void(const QString &)>)> chooseType;
    std::function<void(const SendArguments &)> jump;
    std::function<void(const std::optional<PopArguments> &)> pop;

    static MarketingHooks &instance();
    // The real ones, also after a test replaced them.
    static MarketingHooks defaults();
};
