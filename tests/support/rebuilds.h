#pragma once
// Waiting for views that build again a turn after their controller's notice (RebuildLater), and
// only once no finger is down: what a case reads of such a view is there once they have run.
#include "test_support.h"
#include "ui/view/base/rebuild_later.h"

#include <QApplication>
#include <QWidget>

namespace testkit {

inline bool noRebuildPending()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        for (const RebuildLater *r : w->findChildren<RebuildLater *>())
            if (r->isPending())
                return false;
    return true;
}

inline bool waitRebuildsDone(int timeoutMs = 5000) { return waitUntil(noRebuildPending, timeoutMs); }

} // namespace testkit
