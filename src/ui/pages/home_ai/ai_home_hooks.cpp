#include "ui/pages/home_ai/ai_home_hooks.h"

#include "common/helper_center/helper.h"
#include "router/i_router.h"
#include "ui/component/dialog/ai_common_alert_view.h"

AiHomeHooks &AiHomeHooks::instance()
{
    static AiHomeHooks hooks;
    return hooks;
}

void AiHomeHooks::installDefaults()
{
    AiHomeHooks &h = instance();
    if (!h.openWebView)
        h.openWebView = [](WebEntrance entrance, const JumpToWebViewOptions &options) { CommonWebUrl::jumpToWebView(entrance, options); };
    if (!h.showAiAlert)
        h.showAiAlert = [](const QString &message, const QString &right, std::function<void()> onRight) {
            AICommonAlertView::show(message, right, std::move(onRight));
        };
    if (!h.delay)
        h.delay = [](QObject *context, double seconds, std::function<void()> step) { Helper::delayed(context, std::move(step), seconds); };
    if (!h.pushNamed)
        h.pushNamed = [](const SendArguments &arguments) { IRouter::jumpToNextPage(arguments); };
}
