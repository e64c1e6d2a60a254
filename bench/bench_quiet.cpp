// Every benchmark runs with the console log off, as the delivered program does: printing the log
// would be most of what some of them time.
#include "common/utils/mine_log_util.h"

namespace {

const bool benchQuietConsole = [] {
    MineLogUtil::setConsoleEnabled(false);
    return true;
}();

} // namespace
