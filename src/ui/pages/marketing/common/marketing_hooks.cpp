#include "ui/pages/marketing/common/marketing_hooks.h"

#include "common/helper_center/process_state.h"
#include "router/i_router.h"

MarketingHooks MarketingHooks::defaults()
{
    MarketingHooks h;
    h.confirm = [](const QString &title, const QString &message, std::function<void()> ok) {
        if (const auto &confirm = screen().confirm)
            confirm(title, message, std::move(ok));
    };
    h.chooseType = [](std::function<void(const QString &)> answer) {
        if (const auto &chooseType = screen().chooseType)
            chooseType(std::move(answer));
    };
    h.jump = [](const SendArguments &a) { IRouter::jumpToNextPage(a, NestNavID::appMain); };
    h.pop = [](const std::optional<PopArguments> &a) { IRouter::pop(a, NestNavID::appMain); };
    h.pickRange = [](const QString &begin, const QString &end, bool times, const QDate &minDate,
                     std::function<void(const QString &, const QString &)> done) {
        if (const auto &pickRange = screen().pickRange)
            pickRange(begin, end, times, minDate, std::move(done));
    };
    return h;
}

MarketingHooks &MarketingHooks::screen()
{
    static MarketingHooks screen;
    static const bool registered = (ProcessState::addReset("MarketingHooks screen", [] { screen = MarketingHooks(); }), true);
    Q_UNUSED(registered)
    return screen;
}

MarketingHooks &MarketingHooks::instance()
{
    static MarketingHooks hooks = defaults();
    return hooks;
}
