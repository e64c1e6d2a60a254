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

// Then what the rebuilds posted goes through too: a control added to a shown layout is shown by a
// queued call, so right after its rebuild it is there but not yet visible.
inline bool waitRebuildsDone(int timeoutMs = 5000)
{
    const bool done = waitUntil(noRebuildPending, timeoutMs);
    QCoreApplication::sendPostedEvents();
    return done;
}

} // namespace testkit
