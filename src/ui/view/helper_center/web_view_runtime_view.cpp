/*
 * Registers the presenter that copies an alert's texts and right button action from WebViewRuntime
 * into the common alert and shows it.
 */
#include "ui/view/helper_center/web_view_runtime_view.h"

#include "common/helper_center/web_view_runtime.h"
#include "ui/component/dialog/i_common_alert_view.h"

#include <QApplication>

void WebViewRuntimeView::install()
{
    WebViewRuntime::setPresenter([](const WebViewRuntime::AlertSpec &alert) {
        // Widgets need a QApplication; in a process without one the alert is dropped.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        ICommonAlertViewArgs args;
        args.title = alert.title;
        args.message = alert.message;
        args.leftButtonText = alert.leftText;
        args.rightButtonText = alert.rightText;
        args.rightOnTap = alert.onRight;
        ICommonAlertView::show(args);
    });
}
