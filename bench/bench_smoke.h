#pragma once
// The test command's smoke run of a benchmark (ORVANE_BENCH_SMOKE set): the same road on small
// sizes and a few iterations, so it shows the benchmark still works; its figures mean nothing.
#include <cstdlib>

namespace benchsmoke {

inline bool on()
{
    static const bool smoke = std::getenv("ORVANE_BENCH_SMOKE") != nullptr;
    return smoke;
}

// `full` in a measuring run, `smoke` in a smoke run.
inline int pick(int full, int smoke) { return on() ? smoke : full; }

} // namespace benchsmoke
