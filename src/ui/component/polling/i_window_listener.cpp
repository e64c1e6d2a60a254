/*
 * Wraps one child in a layout without margins and logs events of the enclosing top-level window
 * through an event filter. The window is looked up at construction and again on each show, and the
 * filter moves along when it differs. The handler only observes.
 */
#include "ui/component/polling/i_window_listener.h"

#include "common/utils/mine_log_util.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

IWindowListener::IWindowListener(QWidget *child, QWidget *parent) : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (child)
        box->addWidget(child);
    watchWindow();
}

IWindowListener::~IWindowListener()
{
    if (_window)
        _window->removeEventFilter(this);
}

void IWindowListener::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // At construction the widget may not yet sit in its final window, so the lookup repeats when
    // it is shown.
    watchWindow();
}

void IWindowListener::watchWindow()
{
    QWidget *w = window();
    if (w == _window)
        return;
    if (_window)
        _window->removeEventFilter(this);
    _window = w;
    if (_window && _window != this)
        _window->installEventFilter(this);
}

bool IWindowListener::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _window) {
        switch (event->type()) {
        case QEvent::Close: MineLogUtil::log("窗口关闭"); break;
        case QEvent::WindowActivate: MineLogUtil::log("窗口获得焦点"); break;
        case QEvent::WindowDeactivate: MineLogUtil::log("窗口失去焦点"); break;
        case QEvent::WindowStateChange: {
            // Restore is coming back from the task bar; leaving maximised is not one.
            const auto old = static_cast<QWindowStateChangeEvent *>(event)->oldState();
            if ((old & Qt::WindowMinimized) && !(_window->windowState() & Qt::WindowMinimized))
                MineLogUtil::log("窗口恢复");
            break;
        }
        default: break;
        }
    }
    // The base filter returns false, so the window still receives the event after it is logged.
    return QWidget::eventFilter(watched, event);
}
