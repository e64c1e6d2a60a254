/*
 * Holds the widget side of the web page code: start-up puts the panel function into the shared
 * opener slot, and running it again merely replaces that function.
 */
#include "ui/pages/func_module/web/common_web_url_view.h"

#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/pages/func_module/web/common_web_url.h"

#include <QWidget>

void installCommonWebUrlViews()
{
    CommonWebUrl::halfScreenOpener() = [](const SendArguments &arguments, bool barrierDismissible) {
        iShowHalfScreenCommonAlert(arguments, {.barrierDismissible = barrierDismissible});
    };
}

QWidget *WebUserAgent::layoutWebView(QObject *)
{
    auto *empty = new QWidget;
    empty->setFixedSize(0, 0);
    return empty;
}
