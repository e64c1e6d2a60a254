/*
 * Tells which web view engine the build was compiled against, and passes alerts to the presenter
 * that was set.
 */
#include "common/helper_center/web_view_runtime.h"

#if __has_include(<QtWebEngineCore/qtwebenginecoreversion.h>) && defined(ORVANE_HAS_WEBENGINE)
#include <QtWebEngineCore/qtwebenginecoreversion.h>
// Needs both the engine's headers and the build's switch; if one is missing, availableVersion
// returns an empty text.
#define ORVANE_WEBENGINE_VERSION QTWEBENGINECORE_VERSION_STR
#endif

namespace {
WebViewRuntime::Presenter &presenter()
{
    static WebViewRuntime::Presenter p;
    return p;
}
} // namespace

QString WebViewRuntime::availableVersion()
{
#ifdef ORVANE_WEBENGINE_VERSION
    return QStringLiteral(ORVANE_WEBENGINE_VERSION);
#else
    return QString();
#endif
}

void WebViewRuntime::setPresenter(Presenter p) { presenter() = std::move(p); }

void WebViewRuntime::showAlert(const AlertSpec &alert)
{
    if (presenter())
        presenter()(alert);
}
