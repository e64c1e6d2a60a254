#include "ui/pages/marketing/common/marketing_hooks.h"

#include "router/i_router.h"
#include "ui/component/dialog/i_common_alert.h"

namespace {

std::function<void(MarketingHooks &)> &viewDefaults()
{
    static std::function<void(MarketingHooks &)> fill;
    return fill;
}

} // namespace

MarketingHooks MarketingHooks::defaults()
{
    MarketingHooks h;
    h.confirm = [](const QString &title, const QString &message, std::function<void()> ok) {
        ICommonAlertViewArgs args;
        args.title = title;
        args.message = message;
        args.rightOnTap = std::move(ok);
        ICommonAlert::show(args);
    };
    h.jump = [](const SendArguments &a) { IRouter::jumpToNextPage(a, NestNavID::appMain); };
    h.pop = [](const std::optional<PopArguments> &a) { IRouter::pop(a, NestNavID::appMain); };
    if (viewDefaults())
        viewDefaults()(h);
    return h;
}

MarketingHooks &MarketingHooks::instance()
{
    static MarketingHooks hooks = defaults();
    return hooks;
}

void MarketingHooks::setViewDefaults(std::function<void(MarketingHooks &)> fill)
{
    viewDefaults() = std::move(fill);
    const MarketingHooks real = defaults();
    MarketingHooks &h = instance();
    if (!h.chooseType)
        h.chooseType = real.chooseType;
    if (!h.pickRange)
        h.pickRange = real.pickRange;
}
