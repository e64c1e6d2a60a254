#include "common/utils/i_debounce.h"

#include "common/helper_center/global.h"
#include "common/utils/mono_clock.h"
#include "common/utils/mine_log_util.h"

#include <QPointer>
#include <QTimer>

namespace {

QPointer<QTimer> &pendingTimer()
{
    static QPointer<QTimer> t;
    return t;
}

} // namespace

void IDebounce::debounce(const std::function<void()> &callback, const QString &mark, double seconds)
{
    const qint64 interval = qint64(seconds * 1000);
    Global &global = Global::instance();
    // On the monotonic clock: a PC clock set back must not hold the next tap for hours.
    const std::optional<qint64> reference =
        global._lastTapDebounce.second == mark ? global._lastTapDebounce.first : std::nullopt;
    const qint64 current = MonoClock::nowMs();
    MineLogUtil::log(QStringLiteral("enable enable enable ") + QString::number(current) + QStringLiteral(", ")
                     + (reference ? QString::number(*reference) : QStringLiteral("-")));
    const bool enable = interval == 0 || !reference || current - *reference > interval;
    // A held-back tap restarts the wait too: a burst of fast taps runs the action once.
    global._lastTapDebounce = {current, mark};
    if (enable) {
        MineLogUtil::log(QStringLiteral("enable enable enable 点击有效 点击有效 点击有效: true, ") + QString::number(interval));
        if (callback)
            callback();
    } else {
        MineLogUtil::log(QStringLiteral("enable enable enable 点击无效 点击无效 点击无效: false"));
    }
}

void IDebounce::debounceValueChange(std::function<void()> callback)
{
    if (QTimer *old = pendingTimer()) {
        old->stop();
        old->deleteLater();
    }
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5% early
    pendingTimer() = timer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, callback = std::move(callback)] {
        if (pendingTimer() == timer)
            pendingTimer() = nullptr;
        timer->deleteLater();
        if (callback)
            callback();
    });
    timer->start(kValueChangeDelayMs);
}
