// Calls per second of the conversions every list cell runs: scripts/bench number_bench
#include "common/utils/check.h"
#include "common/utils/i_number.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Amounts, prices and weights as the cells meet them: whole, short, binary-noisy, negative, large.
const std::array<double, 8> kValues = {12.5, 1.005, 0.1 + 0.2, -3.75, 1234567.891, 0.0, 99.999, 28.999999999999996};

// Strides through the eight sample values by masking the counter with 7, which works only while
// kValues holds exactly eight entries; resizing the array means changing the mask.
void BM_FormatDoubleNumber2(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state) {
        QString s = INumber::formatDoubleNumber(2, kValues[i++ & 7]);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatDoubleNumber2);

void BM_CheckStringValueOfDouble(benchmark::State &state)
{
    // The Json values are converted once, ahead of the timed loop, so each iteration pays for
    // checkStringValue and not for building its argument.
    std::array<Json, 8> values;
    for (size_t k = 0; k < values.size(); ++k)
        values[k] = kValues[k];
    size_t i = 0;
    for (auto _ : state) {
        QString s = Check::checkStringValue(values[i++ & 7]);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckStringValueOfDouble);

void BM_CheckStringValueOfString(benchmark::State &state)
{
    // Four entries go with the mask 3 below: counter 5 picks index 1, the digits-only string. The
    // last entry is empty, so that path is timed too.
    const std::array<Json, 4> values = {"可口可乐 500ml", "6901234567892", "12.50", ""};
    size_t i = 0;
    for (auto _ : state) {
        QString s = Check::checkStringValue(values[i++ & 3]);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckStringValueOfString);

} // namespace

BENCHMARK_MAIN();
