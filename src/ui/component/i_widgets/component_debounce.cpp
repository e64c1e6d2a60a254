/*
 * Thins out calls in two independent ways: debounce runs a callback at once or drops it, while
 * debounceValueChange holds it back until the calls pause. Both keep their state for the whole
 * program, so callers share one last tap, and a new value change replaces a pending callback even
 * from elsewhere.
 */
#include "ui/component/i_widgets/component_debounce.h"

#include "common/utils/mine_log_util.h"

#include <QDateTime>
#include <QCoreApplication>
#include <QTimer>

namespace {
struct LastTap {
    qint64 time = 0; // 1970-01-01
    QString mark;
};
LastTap g_last;
std::function<qint64()> g_clock;

qint64 nowMs() { return g_clock ? g_clock() : QDateTime::currentMSecsSinceEpoch(); }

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
    constexpr qint64 interval = 1000;
    const qint64 reference = g_last.mark == mark ? g_last.time : 0;
    const qint64 now = nowMs();
    MineLogUtil::log(QStringLiteral("enable enable enable ") +
                     QDateTime::fromMSecsSinceEpoch(now).toString(Qt::ISODateWithMs) + QStringLiteral(", ") +
                     QDateTime::fromMSecsSinceEpoch(reference).toString(Qt::ISODateWithMs));
    // Taps with one mark at 5000 and 6000 differ by exactly 1000, so the second is refused; the
    // next must then come after 7000.
    const bool pass = now - reference > interval;
    // Stored before the callback runs, so a tap made inside it is measured against this one.
    g_last = LastTap{now, mark};
    if (pass) {
        MineLogUtil::log(QStringLiteral("enable enable enable 点击有效 点击有效 点击有效: true, ") +
                         QString::number(interval));
        if (callback)
            callback();
    } else {
        MineLogUtil::log(QStringLiteral("enable enable enable 点击无效 点击无效 点击无效: false"));
    }
}

void ComponentDebounce::debounceValueChange(const std::function<void()> &callback)
{
    QTimer *t = searchTimer();
    t->stop();
    QObject::disconnect(t, &QTimer::timeout, nullptr, nullptr);
    g_pending = callback;
    QObject::connect(t, &QTimer::timeout, t, [] {
        // Emptied before the call, so a callback that schedules a new one does not have it wiped.
        auto cb = std::move(g_pending);
        g_pending = nullptr;
        if (cb)
            cb();
    });
    t->start();
}

void ComponentDebounce::setClockForTest(std::function<qint64()> clock) { g_clock = std::move(clock); }

void ComponentDebounce::resetForTest() { g_last = LastTap{}; }
