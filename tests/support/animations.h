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

} // namespace testkit
