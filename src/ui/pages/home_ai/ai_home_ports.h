#pragma once
// What the AI home controllers reach outside their area: the web entries, the AI-styled alert and
// the router. The start-up hands the real ones to registerHomeAiPages, which makes the AI
// controller with them; tests record.
#include "router/router_arguments.h"
#include "ui/pages/func_module/web/common_web_send.h"
#include "ui/pages/func_module/web/common_web_url.h"

#include <functional>

struct AiHomePorts {
    std::function<void(WebEntrance entrance, const JumpToWebViewOptions &options)> openWebView;
    // message, the right button's text, what the right button does after closing.
    std::function<void(const QString &message, const QString &rightButtonText, std::function<void()> onRight)> showAiAlert;
    std::function<void(const SendArguments &arguments)> pushNamed;
    // The pages' delays (clearing the question, opening the guide sheet); tests run them by hand.
    std::function<void(QObject *context, double seconds, std::function<void()> step)> delay;
};
