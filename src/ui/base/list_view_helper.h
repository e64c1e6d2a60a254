#pragma once
#include "ui/base/refresh_controller.h"

class ListViewHelper {
public:
    // After the next event-loop turn, animates the list to its end in 100 ms.
    static void jumpToLast(ScrollController *scroll);
    // After the next turn: nothing for an empty list; the very end for the last index; else
    // index × the height of one item.
    static void jumpTo(int index, ScrollController *scroll, int itemCount, int durationMs = 100);
    static double getEachHeight(const ScrollController *scroll, int itemCount);
};
