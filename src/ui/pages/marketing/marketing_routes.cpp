#include "ui/pages/marketing/marketing_routes.h"

#include "router/i_build_page.h"
#include "ui/base/di.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/marketing/common/marketing_edit_logic.h"
#include "ui/pages/marketing/common/tab_marketing_logic.h"
#include "ui/pages/marketing/hd/hd_marketing_edit_page.h"
#include "ui/pages/marketing/hd/hd_marketing_pages.h"
#include "ui/pages/marketing/mobile/mobile_marketing_pages.h"

void registerMarketingPages(MarketingHooks ports)
{
    MarketingRegistrar::install(std::move(ports));
    IBuildPage::registerPage(QStringLiteral("/hd_tab_marking"), [](const SendArguments &) { return new HDTabMarketingPage(); });
    IBuildPage::registerPage(QStringLiteral("/hd_marketing_edit"), [](const SendArguments &args) {
        DI::lazyPut<MarketingEditLogic>([] { return new MarketingEditLogic(MarketingRegistrar::ports()); });
        return new HDMarketingEditPage(args);
    });
    IBuildPage::registerPage(QStringLiteral("/mobile_marketing_list"), [](const SendArguments &) { return new MobileMarketingListPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_marketing_detail"), [](const SendArguments &) { return new MobileMarketingDetailPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_marketing_edit"), [](const SendArguments &args) {
        DI::lazyPut<MarketingEditLogic>([] { return new MarketingEditLogic(MarketingRegistrar::ports()); });
        return new MobileMarketingEditPage(args);
    });
    TabControllers::add(MenuMark::marketing, {[]() -> BaseController * { return TabMarketingLogic::obtain(); }});
}
