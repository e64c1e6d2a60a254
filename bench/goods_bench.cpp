// Reading one goods list page of 1,000 rows, each with units, SKUs and price rows:
// scripts/bench goods_bench
#include "answer_texts.h"
#include "api_center/model/product/product_trans.h"

#include <benchmark/benchmark.h>

namespace {

using bench_answers::goodsPage;

void BM_ReadGoodsPage1000(benchmark::State &state)
{
    const Json page = goodsPage(1000);
    for (auto _ : state) {
        ProductTrans trans = ProductTrans::fromJson(page);
        benchmark::DoNotOptimize(trans);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadGoodsPage1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
