#include "ui/pages/home_ai/home_ai_pages.h"

#include "ui/pages/home_ai/ai_home_registrar.h"
#include "common/helper_center/helper.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/dialog/ai_common_alert_view.h"
#include "ui/pages/cashier/common/model/cashier_hooks.h"
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/home_ai/ai_choose_poster_type_views.h"
#include "ui/pages/home_ai/ai_common_logic.h"
#include "ui/pages/home_ai/hd_tab_ai_home_page.h"
#include "ui/pages/home_ai/mobile_home_pages.h"
#include "ui/pages/home_ai/ai_home_hooks.h"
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
        ai->showBeginner = show;
        ai->rebuildTask();
    }
}

void HomeAiLinks::openActivityGuide()
{
    if (auto *ai = DI::find<AiCommonLogic>())
        ai->toOpenAIWebView(MenuMark::aiActivity, UrlOtherKV{QStringLiteral("guide"), QString()});
}

void installHomeAiLinks()
{
    AISpeechDispatcher::installBridgeSources();
    TabControllers::add(MenuMark::ai, {[]() -> BaseController * { return AiHomeRegistrar::aiCommon(); }});
}

void registerHomeAiPages(AiHomeHooks ports)
{
    AiHomeRegistrar::install(std::move(ports));
    installHomeAiLinks();
    HDTabAIHomePage::registerPage();
    MobileAiChoosePosterTypePage::registerPage();
    MobileHomePage::registerPage();
    MobileTabAIHomePage::registerPage();
}
