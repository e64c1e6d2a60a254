/*
 * Holds the main window and passes window commands to it, recording the maximised state in
 * isMaximized. The window is set through setMainWindow; without one, the commands skip the window
 * calls.
 */
#include "ui/view/helper_center/window_helper.h"

#include "common/helper_center/win_screen_helper.h"

#include <QCoreApplication>

namespace {
QPointer<QWidget> &window()
{
    // QPointer turns null when the window is deleted, so the checks below also cover a destroyed
    // window.
    static QPointer<QWidget> w;
    return w;
}
} // namespace

void WindowHelper::setMainWindow(QWidget *w) { window() = w; }
QWidget *WindowHelper::mainWindow() { return window().data(); }

void WindowHelper::maximize()
{
    if (window())
        window()->showMaximized();
    // Set even without a window.
    isMaximized = true;
}

void WindowHelper::unmaximize()
{
    // On a display of 1366 or narrower the window always fills it.
    if (WinScreenHelper::isMainWindowMaximized) {
        maximize();
        return;
    }
    if (window())
        window()->showNormal();
    isMaximized = false;
}

void WindowHelper::minimize()
{
    if (window())
        window()->showMinimized();
}

void WindowHelper::close()
{
    if (window())
        window()->close();
    // Ends the event loop even if the window refuses to close.
    QCoreApplication::exit(0);
}
