/*
 * Shows a notice with a single button by filling the common alert's arguments from the caller's
 * texts.
 */
#include "ui/pages/func_module/import/import_alerts.h"

#include "ui/component/dialog/i_common_alert.h"

void ImportAlerts::showNotice(const QString &title, const QString &message, const QString &button)
{
    ICommonAlertViewArgs a;
    a.title = title;
    a.message = message;
    a.alertStyle = AlertStyle::onlyRightButton;
    a.rightButtonText = button;
    ICommonAlert::show(a);
}
