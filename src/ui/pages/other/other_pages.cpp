/*
 * Connects the start-up paths with functions that make their pages and installs the pop-up centre.
 * No page is made here: each function makes a new one when it is called.
 */
#include "ui/pages/other/other_pages.h"

#include "router/i_build_page.h"
#include "ui/base/di.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/custom_config/custom_config_logic.h"
#include "ui/pages/other/custom_config/custom_config_page.h"
#include "ui/pages/other/splash/splash_page.h"
#include "ui/pages/other/system_init/system_init_page.h"

void registerOtherPages(AppGuidePorts guides, std::function<void()> signOut)
{
    // Both arguments are moved on, so they must not be used below.
    AppPopupCenter::install(std::move(guides), std::move(signOut));
    IBuildPage::registerPage(QStringLiteral("/"), [](const SendArguments &) { return new SystemInitPage(); });
    IBuildPage::registerPage(QStringLiteral("/splash"), [](const SendArguments &) { return new SplashPage(); });
    IBuildPage::registerPage(QStringLiteral("/custom_config"), [](const SendArguments &arguments) {
        // The logic is registered before the page is made, so it can already be found while the
        // page's constructor runs.
        DI::put<CustomConfigLogic>();
        return new CustomConfigPage(arguments);
    });
}
