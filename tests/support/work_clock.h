#pragma once
// Bounds on how much work a step takes, for the tests that keep a list or a field quick: the
// calling thread's own CPU time, which other processes on a loaded machine do not inflate (wall
// time does), and the factor by which the sanitizers' instrumentation multiplies that work.
#include <QtGlobal>
#include <time.h>

namespace testkit {

// Nanoseconds of CPU the calling thread has used.
inline qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A bound for work measured in this build: instrumented code does several times the work.
constexpr qint64 workBound(qint64 plain)
{
#if defined(__SANITIZE_ADDRESS__)
    return plain * 4;
#else
    return plain;
#endif
}

} // namespace testkit
