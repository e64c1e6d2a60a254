/*
 * Runs a callback, waits for it to report done, then arms a single-shot timer, so the period
 * counts from the end of the work and not from its start. start() runs the first poll at once.
 * pause() stops the timer but leaves an open callback alone, and resume() waits out the rest of
 * the period. stop() resets the count and moves to a new generation.
 */
#include "ui/component/polling/i_polling_monitor.h"

#include "common/utils/mine_log_util.h"
#include "common/utils/mono_clock.h"

#include <QDateTime>

namespace {
qint64 pollingNowMs() { return MonoClock::nowMs(); }
} // namespace

IPollingMonitor::IPollingMonitor(QObject *parent) : QObject(parent)
{
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &IPollingMonitor::_executeWithInterval);
}

IPollingMonitor::~IPollingMonitor() = default;

void IPollingMonitor::setStreamMonitor(Callback callback, std::optional<int> durationMs, std::optional<int> maxCount)
{
    _callback = std::move(callback);
    if (durationMs)
        _duration = *durationMs;
    if (maxCount)
        _maxCount = *maxCount;
}

void IPollingMonitor::start()
{
    if (_running)
        return;
    _running = true;
    _paused = false;
    _executeWithInterval();
}

void IPollingMonitor::pause()
{
    if (!_running || _paused)
        return;
    _paused = true;
    _timer.stop();
}

void IPollingMonitor::resume()
{
    if (!_running || !_paused)
        return;
    _paused = false;
    // With a callback still out, its done() arms the timer, since the pause is already lifted;
    // arming it here too could start the next poll early.
    if (!_inCallback)
        schedule(_calculateElapsedTime());
}

void IPollingMonitor::stop()
{
    _timer.stop();
    _running = false;
    _paused = false;
    _lastRunTime.reset();
    _count = 0;
    ++_generation;
}

int IPollingMonitor::_calculateElapsedTime() const
{
    if (!_lastRunTime)
        return 0;
    // With a period of 1000 ms and the last finish 300 ms ago, 700 remain; after 1500 ms the
    // result is 0 and the poll is due at once.
    const qint64 left = _duration - (pollingNowMs() - *_lastRunTime);
    return left > 0 ? int(left) : 0;
}

void IPollingMonitor::schedule(int ms) { _timer.start(ms); }

void IPollingMonitor::_executeWithInterval()
{
    if (!_running || _paused)
        return;
    if (_count >= _maxCount) {
        MineLogUtil::log("已经达到设定的最大轮询值了");
        return;
    }
    ++_count;
    const int generation = _generation;
    QPointer<IPollingMonitor> self(this);
    auto done = [self, generation, called = std::make_shared<bool>(false)] {
        // Reaches a monitor that still exists and was not stopped since; only once.
        if (!self || *called || self->_generation != generation)
            return;
        *called = true;
        self->_inCallback = false;
        self->_lastRunTime = pollingNowMs();
        if (self->_running && !self->_paused)
            self->schedule(self->_duration);
    };
    if (!_callback) {
        done();
        return;
    }
    _inCallback = true;
    // The copy keeps the running function alive if it calls setStreamMonitor() and so replaces the
    // member.
    const Callback cb = _callback;
    cb(_count, done);
}
