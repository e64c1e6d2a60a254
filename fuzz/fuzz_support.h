#pragma once
// What every fuzz target shares: the program's log kept quiet (a line per input would be the
// whole cost of a run).
#include "common/utils/mine_log_util.h"

namespace fuzzsupport {

inline void quietLogs() { MineLogUtil::setConsoleEnabled(false); }

} // namespace fuzzsupport
