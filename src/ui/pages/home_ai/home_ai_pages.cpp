#include "ui/pages/home_ai/home_ai_pages.h"

#include "common/helper_center/helper.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/dialog/ai_common_alert_view.h"
#include "ui/pages/cashier/common/model/cashier_hooks.h"
#include "ui/pages/func_module/ai_fresh/choose_ai_balance_product_logic.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/home_ai/ai_choose_poster_type_views.h"
#include "ui/pages/home_ai/ai_common_logic.h"
#include "ui/pages/home_ai/hd_tab_ai_home_page.h"
#include "ui/pages/home_ai/home_logic.h"
#include "ui/pages/home_ai/mobile_home_pages.h"
#include "ui/pages/home_ai/ai_home_hooks.h"
#include "ui/pages/home_ai/ai_speech_dispatcher.h"
#include "ui/pages/other/app_popup/app_guide_helper.h"

// The real ones where a hook is unset; the AI alert is a widget, so they live on the page side.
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

void installHomeAiLinks()
{
    AISpeechDispatcher::installBridgeSources();
    AiHomeHooks::installDefaults();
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
    CommonTabHooks &tab = CommonTabHooks::instance();
    tab.tabController = [previous = tab.tabController](MenuMark mark) -> BaseController * {
        if (mark == MenuMark::ai) {
            if (auto *ai = DI::find<AiCommonLogic>())
                return ai;
            return DI::put<AiCommonLogic>();
        }
        return previous ? previous(mark) : nullptr;
    };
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

void registerHomeAiPages()
{
    installHomeAiLinks();
    HDTabAIHomePage::registerPage();
    MobileAiChoosePosterTypePage::registerPage();
    MobileHomePage::registerPage();
    MobileTabAIHomePage::registerPage();
}
