/*
 * Holds the process's fault handler and a list of named resets in function-local statics, which
 * come into being at their first use. fault reports through the handler, and resetAll runs the
 * resets that addReset collected.
 */
#include "common/helper_center/process_state.h"

#include "common/utils/mine_log_util.h"

#include <QtGlobal>
#include <cstring>
#include <vector>

namespace {

ProcessState::FaultHandler &faultHandler()
{
    static ProcessState::FaultHandler h;
    return h;
}

std::vector<std::pair<const char *, std::function<void()>>> &resets()
{
    static std::vector<std::pair<const char *, std::function<void()>>> list;
    return list;
}

} // namespace

void ProcessState::fault(const QString &what)
{
    MineLogUtil::log(QStringLiteral("program fault: ") + what);
    if (const auto &h = faultHandler()) {
        h(what);
        return;
    }
#ifdef ORVANE_CONSOLE_LOG // every build but the shipped one
    qFatal("program fault: %s", qUtf8Printable(what));
#endif
}

void ProcessState::setFaultHandler(FaultHandler handler) { faultHandler() = std::move(handler); }

// name is kept as a pointer, not copied, so its text must live as long as the list, as a string
// literal does.
void ProcessState::addReset(const char *name, std::function<void()> reset)
{
    for (const auto &[n, f] : resets())
        if (std::strcmp(n, name) == 0)
            return;
    resets().emplace_back(name, std::move(reset));
}

void ProcessState::resetAll()
{
    // Newest first: a later layer's state may refer to an earlier one's.
    const auto list = resets();
    // Walking a copy keeps the iterators valid when a reset registers another one.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        it->second();
}
