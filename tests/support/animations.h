#pragma once
// Waiting for the window to stand still: page slides and pop-up fades run on the wall clock, and
// a tap or key that lands mid-transition goes where the moving page is not yet.
#include "test_support.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QWidget>

namespace testkit {

// No finite animation runs under any window (endless ones, such as a spinner, do not count). A
// paused one counts: a slide held under a finger goes on once the finger lifts.
inline bool noTransitionRuns()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        for (QAbstractAnimation *a : w->findChildren<QAbstractAnimation *>())
            if (a->state() != QAbstractAnimation::Stopped && a->loopCount() >= 0)
                return false;
    return true;
}

inline bool waitTransitionsDone(int timeoutMs = 5000)
{
    const bool done = waitUntil(noTransitionRuns, timeoutMs);
    QCoreApplication::processEvents();
    return done;
}

// The animations' clock in the test's hand: while it lives, the animations of this thread move
// only when it is stepped, and by exactly the time stepped, however busy the machine.
class AnimationClock : public QAnimationDriver {
public:
    AnimationClock() { install(); }
    ~AnimationClock() override { uninstall(); }
    AnimationClock(const AnimationClock &) = delete;
    AnimationClock &operator=(const AnimationClock &) = delete;

    qint64 elapsed() const override { return isRunning() ? _ms - _startedAt : 0; }
    // What was started or stopped meanwhile takes effect (each goes through up to two queued
    // calls), then time moves on by ms.
    void step(int ms)
    {
        for (int hop = 0; hop < 3; ++hop)
            QCoreApplication::sendPostedEvents();
        _ms += ms;
        advance();
        QCoreApplication::processEvents();
    }

protected:
    void start() override
    {
        _startedAt = _ms; // the animation timer counts from the driver's start
        QAnimationDriver::start();
    }

private:
    qint64 _ms = 0;
    qint64 _startedAt = 0;
};

} // namespace testkit
