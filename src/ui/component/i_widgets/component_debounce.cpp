#include "ui/component/i_widgets/component_debounce.h"

#include "common/utils/i_debounce.h"

#include <QDateTime>
#include <QCoreApplication>
#include <QTimer>

namespace {
QTimer *searchTimer()
{
    static QTimer *t = [] {
        auto *timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(300);
        return timer;
    }();
    return t;
}
std::function<void()> g_pending;
} // namespace

void ComponentDebounce::debounce(const std::function<void()> &callback, const QString &mark)
{
    // The one last tap of the program is shared; only the search timer is the library's own.
    IDebounce::debounce(callback, mark, 1);
}

void ComponentDebounce::debounceValueChange(const std::function<void()> &callback)
{
    QTimer *t = searchTimer();
    t->stop();
    QObject::disconnect(t, &QTimer::timeout, nullptr, nullptr);
    g_pending = callback;
    QObject::connect(t, &QTimer::timeout, t, [] {
        auto cb = std::move(g_pending);
        g_pending = nullptr;
        if (cb)
            cb();
    });
    t->start();
}

