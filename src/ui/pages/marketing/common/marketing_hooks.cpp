#include "ui/pages/marketing/common/marketing_hooks.h"

#include "router/i_router.h"
#include "ui/component/dialog/i_common_alert_view.h"

MarketingHooks MarketingHooks::defaults()
{
    MarketingHooks h;
    h.confirm = [](const QString &title, const QString &message, std::function<void()> ok) {
        ICommonAlertViewArgs args;
        args.title = title;
        args.message = message;
        args.rightOnTap = std::move(ok);
        ICommonAlertView::show(args);
    };
    // Without a screen chooser installed a new activity is a time-limited discount.
    h.chooseType = [](std::function<void(const QString &)> answer) { answer(QStringLiteral("left")); };
    h.jump = [](const SendArguments &a) { IRouter::jumpToNextPage(a, NestNavID::appMain); };
    h.pop = [](const std::optional<PopArguments> &a) { IRouter::pop(a, NestNavID::appMain); };
    return h;
}

MarketingHooks &MarketingHooks::instance()
{
    static MarketingHooks hooks = defaults();
    return hooks;
}
