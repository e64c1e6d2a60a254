/*
 * Puts each scroll off to a later event-loop turn, so the extent is read then and not at the call.
 */
#include "ui/base/list_view_helper.h"

#include <QPointer>
#include <QTimer>

void ListViewHelper::jumpToLast(ScrollController *scroll)
{
    QPointer<ScrollController> s(scroll);
    QTimer::singleShot(0, scroll, [s] {
        if (s)
            s->animateTo(s->maxScrollExtent(), 100);
    });
}

void ListViewHelper::jumpTo(int index, ScrollController *scroll, int itemCount, int durationMs)
{
    QPointer<ScrollController> s(scroll);
    QTimer::singleShot(0, scroll, [s, index, itemCount, durationMs] {
        if (!s || itemCount <= 0)
            return;
        if (index == itemCount - 1) {
            // This queues again, so the move comes one turn later still.
            jumpToLast(s);
            return;
        }
        // With an extent of 900 and 10 items a step is 90, so index 3 moves to 270.
        s->animateTo(getEachHeight(s, itemCount) * index, durationMs);
    });
}

double ListViewHelper::getEachHeight(const ScrollController *scroll, int itemCount)
{
    return itemCount > 0 ? scroll->maxScrollExtent() / itemCount : 0;
}
