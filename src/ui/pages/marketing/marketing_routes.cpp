/*
 * Registers page builders for the marketing routes, two for the desktop and three for the phone,
 * and gives the frame a getter for the marketing tab's controller. The list and detail pages and
 * the tab take their controller from TabMarketingLogic::obtain, while both edit pages go through
 * editLogic, which registers a lazy factory and then looks the controller up.
 */
#include "ui/pages/marketing/marketing_routes.h"

#include "router/i_build_page.h"
#include "ui/base/di.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/marketing/common/marketing_edit_logic.h"
#include "ui/pages/marketing/common/tab_marketing_logic.h"
#include "ui/pages/marketing/hd/hd_marketing_edit_page.h"
#include "ui/pages/marketing/hd/hd_marketing_pages.h"
#include "ui/pages/marketing/mobile/mobile_marketing_pages.h"

void registerMarketingPages(MarketingPorts ports)
{
    // The editor's controller: the registered one, or made with the ports when its page asks.
    auto editLogic = [ports] {
        // The ports are captured by value at both levels, because these lambdas are kept after
        // registerMarketingPages has returned and its parameter is gone.
        DI::lazyPut<MarketingEditLogic>([ports] { return new MarketingEditLogic(ports); });
        return DI::find<MarketingEditLogic>();
    };
    IBuildPage::registerPage(QStringLiteral("/hd_tab_marking"),
                             [ports](const SendArguments &) { return new HDTabMarketingPage(TabMarketingLogic::obtain(ports)); });
    IBuildPage::registerPage(QStringLiteral("/hd_marketing_edit"),
                             [editLogic](const SendArguments &args) { return new HDMarketingEditPage(editLogic(), args); });
    IBuildPage::registerPage(QStringLiteral("/mobile_marketing_list"),
                             [ports](const SendArguments &) { return new MobileMarketingListPage(TabMarketingLogic::obtain(ports)); });
    IBuildPage::registerPage(QStringLiteral("/mobile_marketing_detail"),
                             [ports](const SendArguments &) { return new MobileMarketingDetailPage(TabMarketingLogic::obtain(ports)); });
    IBuildPage::registerPage(QStringLiteral("/mobile_marketing_edit"),
                             [editLogic](const SendArguments &args) { return new MobileMarketingEditPage(editLogic(), args); });
    // The getter uses the same obtain call and ports as the page builders above, so the frame and
    // the pages ask for the controller in one way.
    TabControllers::add(MenuMark::marketing, {[ports]() -> BaseController * { return TabMarketingLogic::obtain(ports); }});
}
