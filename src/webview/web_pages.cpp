/*
 * Installs the captcha's view factory, then the in-app page's route with the given ports.
 */
#include "webview/web_pages.h"

#include "webview/common_web_page.h"
#include "webview/safe_auth_view.h"

void registerWebPages(const CommonWebPorts &ports)
{
    SafeAuthView::install();
    CommonWebPage::install(ports);
}
