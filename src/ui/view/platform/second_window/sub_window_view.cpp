/*
 * Turns a widget window into a set of callbacks that the sub-window's channel can call without
 * knowing about widgets. Each callback holds a guarded pointer, so one that arrives after the
 * window was deleted does nothing.
 */
#include "ui/view/platform/second_window/sub_window_view.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>

SubWindowActions SubWindowView::actionsFor(QWidget *window)
{
    const QPointer<QWidget> w(window);
    SubWindowActions a;
    a.setTitle = [w](const QString &title) {
        if (w)
            w->setWindowTitle(title);
    };
    a.setFrame = [w](const QRect &frame) {
        if (w)
            w->setGeometry(frame);
    };
    a.center = [w] {
        if (!w)
            return;
        if (QScreen *s = w->screen()) {
            // The frame rectangle includes the title bar, and move() places that same frame. An
            // 800x600 frame in a 1920x1040 available area at 0,0 lands at 560,220.
            QRect r = w->frameGeometry();
            r.moveCenter(s->availableGeometry().center());
            w->move(r.topLeft());
        }
    };
    a.show = [w] {
        if (!w)
            return;
        w->show();
        w->raise();
    };
    a.hide = [w] {
        if (w)
            w->hide();
    };
    a.close = [w] {
        if (w)
            w->close();
    };
    return a;
}

void SubWindowView::attach(QWidget *window) { SubWindowChannel::instance().setWindow(window, actionsFor(window)); }
