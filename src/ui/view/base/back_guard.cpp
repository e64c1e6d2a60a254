/*
 * Hands a page's back requests to a callback. The guard is the page's child and filters the whole
 * application's events: showing the page binds the callback to its route, and a back key or mouse
 * back button becomes a pop request on the navigator.
 */
#include "ui/view/base/back_guard.h"

#include "ui/view/router/navigator_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

BackGuard *BackGuard::install(QWidget *page, std::function<void()> onBack)
{
    return page ? new BackGuard(page, std::move(onBack)) : nullptr;
}

BackGuard::BackGuard(QWidget *page, std::function<void()> onBack) : QObject(page), _page(page), _onBack(std::move(onBack))
{
    // The route is known once the navigator has taken the page (at its first show at the latest);
    // the application's filter sees that and every back request of the window.
    qApp->installEventFilter(this);
    bindRoute();
}

void BackGuard::bindRoute()
{
    if (_bound || !_page)
        return;
    Route *route = Route::of(_page);
    if (!route)
        return;
    _bound = true;
    QPointer<BackGuard> self(this);
    // Returns false even when the callback ran, so leaving the page is up to the callback.
    route->onPopRequest = [self] {
        if (self && self->_onBack) {
            ++self->_requests;
            self->_onBack();
        }
        return false;
    };
}

bool BackGuard::request()
{
    bindRoute();
    Route *route = _page ? Route::of(_page) : nullptr;
    // A page covered by another route does not answer, and the event goes on.
    if (!route || !route->isCurrent() || !route->navigator())
        return false;
    route->navigator()->maybePop();
    return true;
}

bool BackGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _page && (event->type() == QEvent::Show || event->type() == QEvent::DynamicPropertyChange)) {
        bindRoute();
        return false;
    }
    bool back = false;
    if (event->type() == QEvent::KeyPress)
        back = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Back;
    else if (event->type() == QEvent::MouseButtonPress)
        back = static_cast<QMouseEvent *>(event)->button() == Qt::BackButton;
    if (!back || !_page)
        return false;
    // Events also pass through objects that are not widgets, and through other windows; both are
    // ignored.
    const auto *target = qobject_cast<QWidget *>(watched);
    if (!target || target->window() != _page->window())
        return false;
    return request();
}
