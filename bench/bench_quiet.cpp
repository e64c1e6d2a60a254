// Every benchmark runs with the console log off, as the delivered program does: printing the log
// would be most of what some of them time. The store hands itself to the lowest layer, as the
// program's start does.
#include "common/utils/mine_log_util.h"
#include "storage/store_setup.h"

namespace {

const bool benchQuietConsole = [] {
    MineLogUtil::setConsoleEnabled(false);
    installCommonStore();
    return true;
}();

} // namespace
