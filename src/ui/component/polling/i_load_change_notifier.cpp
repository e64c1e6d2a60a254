/*
 * Counts finished requests against an announced total and emits changed() when the two are equal,
 * or on each loadNext() when the total is 0.
 */
#include "ui/component/polling/i_load_change_notifier.h"

#include "common/utils/mine_log_util.h"

void ILoadChangeNotifier::needLoadApis(int count)
{
    _index = 0;
    _total = count;
    _done = false;
}

void ILoadChangeNotifier::loadNext(const QString &label)
{
    ++_index;
    MineLogUtil::log(QStringLiteral("load load load ") + label + QStringLiteral(" api index: ") +
                     QString::number(_index) + QStringLiteral(", total: ") + QString::number(_total));
    if (_total == 0)
        MineLogUtil::log(QStringLiteral("load load load ") + label +
                         QStringLiteral(" api 说明不用调接口，就不用考虑index"));
    // With a total of 3, calls 1 and 2 return here and call 3 emits.
    if (_total != 0 && _index != _total) {
        _done = false;
        return;
    }
    _done = true;
    emit changed();
}
