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
#include "ui/pages/home_ai/home_logic.h"
#include "ui/pages/home_ai/mobile_home_pages.h"
#include "ui/pages/home_ai/ai_home_hooks.h"
#include "ui/pages/shared/ai_speech_dispatcher.h"
#include "ui/pages/other/app_popup/app_guide_helper.h"

void installHomeAiLinks()
{
    AISpeechDispatcher::installBridgeSources();
    AppGuideHooks &guide = AppGuideHooks::instance();
    if (!guide.hasAiTools)
        guide.hasAiTools = [] { return DI::isRegistered<AiCommonLogic>(); };
    if (!guide.setShowBeginner)
        guide.setShowBeginner = [](bool show) {
            if (auto *ai = DI::find<AiCommonLogic>()) {
                ai->showBeginner = show;
                ai->rebuildTask();
            }
        };
    if (!guide.openAiActivityGuide)
        guide.openAiActivityGuide = [] {
            if (auto *ai = DI::find<AiCommonLogic>())
                ai->toOpenAIWebView(MenuMark::aiActivity, UrlOtherKV{QStringLiteral("guide"), QString()});
        };
    TabControllers::add(MenuMark::ai, {[]() -> BaseController * { return AiHomeRegistrar::aiCommon(); }});
    CashierHooks &cashier = CashierHooks::instance();
    if (!cashier.loadHomeSaleValue)
        cashier.loadHomeSaleValue = [] {
            if (auto *home = DI::find<HomeLogic>())
                home->loadSaleValue();
        };
    if (!cashier.hideAiBalance)
        cashier.hideAiBalance = [] {
            if (auto *ai = DI::find<ChooseAiBalanceProductLogic>(QStringLiteral("sale")))
                ai->hideAiBalance(true);
        };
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
