/*
 * Connects the AI home to the rest of the program. The HomeAiLinks functions pass outside requests
 * on to the registered AiCommonLogic, and the ones that need it do nothing while none is
 * registered. registerHomeAiPages hands over a controller factory for the tab and builders for the
 * pages, which get their controller through obtainAiCommon, so whichever runs first makes it and
 * the others share it.
 */
#include "ui/pages/home_ai/home_ai_pages.h"

#include "router/i_build_page.h"
#include "common/helper_center/helper.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/dialog/ai_common_alert_view.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/home_ai/ai_choose_poster_type_views.h"
#include "ui/pages/home_ai/ai_common_logic.h"
#include "ui/pages/home_ai/hd_tab_ai_home_page.h"
#include "ui/pages/home_ai/mobile_home_pages.h"
#include "ui/pages/home_ai/ai_home_ports.h"
#include "ui/pages/shared/ai_speech_dispatcher.h"
#include "bridge/common_bridge_center.h"

void HomeAiLinks::gotoPoster()
{
    if (auto *ai = DI::find<AiCommonLogic>())
        ai->sendGotoPosterOnTap();
}

SpeechRecognizeWork *HomeAiLinks::speechWork() { return &ISpeechWork(); }

void HomeAiLinks::loadVoiceTransToken() { AISpeechDispatcher().loadVoiceTransToken(); }

bool HomeAiLinks::hasAiTools() { return DI::isRegistered<AiCommonLogic>(); }

void HomeAiLinks::setShowBeginner(bool show)
{
    if (auto *ai = DI::find<AiCommonLogic>()) {
        // Set before rebuildTask, so that whatever reacts to that call already reads the new
        // value.
        ai->showBeginner = show;
        ai->rebuildTask();
    }
}

void HomeAiLinks::rebuildTask()
{
    if (auto *ai = DI::find<AiCommonLogic>())
        ai->rebuildTask();
}

void HomeAiLinks::openActivityGuide()
{
    if (auto *ai = DI::find<AiCommonLogic>())
        ai->toOpenAIWebView(MenuMark::aiActivity, UrlOtherKV{QStringLiteral("guide"), QString()});
}

namespace {

// One AI controller for the tab and every AI page: the registered one, or made with the ports.
AiCommonLogic *obtainAiCommon(const AiHomePorts &ports)
{
    if (auto *ai = DI::find<AiCommonLogic>())
        return ai;
    // Reached only while no controller is registered, so an existing one keeps the ports it was
    // made with.
    return DI::put(new AiCommonLogic(ports));
}

} // namespace

void registerHomeAiPages(AiHomePorts ports)
{
    AISpeechDispatcher::installBridgeSources();
    // The factory and the page builders below capture ports by value, because they can run after
    // this function has returned and its parameter is gone.
    TabControllers::add(MenuMark::ai, {[ports]() -> BaseController * { return obtainAiCommon(ports); }});
    IBuildPage::registerPage(QStringLiteral("/hd_tab_ai_home"),
                             [ports](const SendArguments &) { return new HDTabAIHomePage(obtainAiCommon(ports)); });
    IBuildPage::registerPage(QStringLiteral("/mobile_ai_choose_poster_type"),
                             [ports](const SendArguments &) { return new MobileAiChoosePosterTypePage(obtainAiCommon(ports)); });
    IBuildPage::registerPage(QStringLiteral("/mobile_home"), [ports](const SendArguments &) { return new MobileHomePage(obtainAiCommon(ports)); });
    MobileTabAIHomePage::registerPage();
}
