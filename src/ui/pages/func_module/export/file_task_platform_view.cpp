/*
 * Plugs Qt's file dialogs and the shared alert into the function table of FileTaskPlatform, so
 * code such as HDExportDataLogic can ask for a path without naming a dialog class.
 */
#include "ui/pages/func_module/export/file_task_platform_view.h"

#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/pages/func_module/export/file_task_platform.h"

#include <QApplication>
#include <QFileDialog>

void installFileTaskDialogs()
{
    FileTaskPlatform::Dialogs &d = FileTaskPlatform::dialogs();
    // Both file dialogs look up the active window when they open, not at installation; a cancelled
    // one returns a null string.
    d.saveFile = [](const QString &title, const QString &proposed, const QString &filter) {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, proposed, filter);
    };
    d.openFile = [](const QString &filter) {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(), filter);
    };
    d.confirm = [](const QString &message, const QString &cancelText, const QString &okText, std::function<void()> onOk) {
        ICommonAlertViewArgs a;
        a.message = message;
        a.leftButtonText = cancelText;
        a.rightButtonText = okText;
        a.rightOnTap = std::move(onOk);
        ICommonAlertView::show(a);
    };
}
