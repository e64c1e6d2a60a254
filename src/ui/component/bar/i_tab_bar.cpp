/*
 * Keeps a tab index within its range and signals real changes only; invalid or repeated indexes
 * are ignored.
 */
#include "ui/component/bar/i_tab_bar.h"

#include <algorithm>

ITabController::ITabController(int length, int initialIndex, QObject *parent)
    : QObject(parent), _length(std::max(0, length)), _index(std::clamp(initialIndex, 0, std::max(0, length - 1)))
{
}

void ITabController::animateTo(int index)
{
    if (index < 0 || index >= _length || index == _index)
        return;
    _index = index;
    emit indexChanged(index);
}
