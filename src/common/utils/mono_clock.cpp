#include "common/utils/mono_clock.h"

#include "common/helper_center/process_state.h"

#include <QElapsedTimer>
#include <atomic>

namespace mono_clock_impl {

std::atomic<qint64> g_advancedMs{0};
std::atomic<qint64> g_heldAt{-1}; // the elapsed time the clock stands at; -1 runs

const QElapsedTimer &started()
{
    static const QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}

} // namespace mono_clock_impl

qint64 MonoClock::nowMs()
{
    const qint64 held = mono_clock_impl::g_heldAt.load();
    return (held >= 0 ? held : mono_clock_impl::started().elapsed()) + mono_clock_impl::g_advancedMs.load();
}

void MonoClock::holdForTest()
{
    // Let go at the case's end: the real time since is ahead of where it stood, so it never goes back.
    static const bool registered =
        (ProcessState::addReset("MonoClock", [] { mono_clock_impl::g_heldAt.store(-1); }), true);
    Q_UNUSED(registered)
    qint64 expected = -1;
    mono_clock_impl::g_heldAt.compare_exchange_strong(expected, mono_clock_impl::started().elapsed());
}

void MonoClock::advanceForTest(qint64 ms)
{
    if (ms > 0)
        mono_clock_impl::g_advancedMs.fetch_add(ms);
}
