/*
 * Sits as an event filter on the application object, so it sees key and mouse presses before their
 * receivers do. A press counts only while the wrapper is visible, its route is current and the
 * target widget is in the same window; onBackRequest then logs it and the filter swallows it.
 */
#include "ui/view/other/double_tap_back_exit_app.h"

#include "common/utils/mine_log_util.h"
#include "router/navigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

DoubleTapBackExitApp::DoubleTapBackExitApp(QWidget *child, QWidget *parent) : QWidget(parent), _child(child)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (child)
        lay->addWidget(child);
    qApp->installEventFilter(this);
}

DoubleTapBackExitApp::~DoubleTapBackExitApp()
{
    // qApp is null once the application object is gone, and then there is nothing left to
    // unregister from.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool DoubleTapBackExitApp::onBackRequest()
{
    const bool didPop = false;
    MineLogUtil::log(QStringLiteral("DoubleTapBackExitApp didPop didPop: ") + (didPop ? "true" : "false"));
    return didPop;
}

bool DoubleTapBackExitApp::eventFilter(QObject *watched, QEvent *event)
{
    if (!isVisible())
        return false;
    // A page pushed over the wrapped route has its own back.
    if (const Route *route = Route::of(this); route && !route->isCurrent())
        return false;
    const auto *target = qobject_cast<QWidget *>(watched);
    if (!target || target->window() != window())
        return false;
    bool back = false;
    if (event->type() == QEvent::KeyPress)
        back = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Back;
    else if (event->type() == QEvent::MouseButtonPress)
        back = static_cast<QMouseEvent *>(event)->button() == Qt::BackButton;
    if (!back)
        return false;
    // The result is not consulted: the event is consumed whatever onBackRequest gives.
    onBackRequest();
    return true;
}
