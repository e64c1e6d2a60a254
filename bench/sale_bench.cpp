// Reading and writing (request shape) a sale of 1,000 lines.
#include "answer_texts.h"
#include "api_center/model/bill/sale.h"
#include "api_center/net/http.h"
#include "common/utils/mine_log_util.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

namespace {

using bench_answers::saleDetailAnswer;
using bench_answers::saleOf;

void BM_SaleFromJson(benchmark::State &state)
{
    MineLogUtil::setConsoleEnabled(false);
    const Json json = saleOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Sale::fromJson(json));
}
BENCHMARK(BM_SaleFromJson)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SaleToJsonRequest(benchmark::State &state)
{
    MineLogUtil::setConsoleEnabled(false);
    const Sale sale = Sale::fromJson(saleOf(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(sale.toJson(WhatJson::request));
}
BENCHMARK(BM_SaleToJsonRequest)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SaleToJsonLocal(benchmark::State &state)
{
    MineLogUtil::setConsoleEnabled(false);
    const Sale sale = Sale::fromJson(saleOf(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(sale.toJson());
}
BENCHMARK(BM_SaleToJsonLocal)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SaleDetailAnswerParse(benchmark::State &state)
{
    const QByteArray body = saleDetailAnswer(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(body));
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(BM_SaleDetailAnswerParse)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SaleDetailAnswerToRecords(benchmark::State &state)
{
    const HttpReply reply{.status = 200, .statusText = QStringLiteral("OK"), .body = saleDetailAnswer(int(state.range(0))),
                          .url = QStringLiteral("http://127.0.0.1/v1/bill/sale/detail")};
    for (auto _ : state) {
        const ResponseData data = Http::_handleResponseData(reply);
        benchmark::DoNotOptimize(Sale::fromJson(data.result));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * reply.body.size());
}
BENCHMARK(BM_SaleDetailAnswerToRecords)->Arg(1000)->Unit(benchmark::kMillisecond);

// What bounds the two above, measured apart. The fast reader's own pass over the text, with a
// parser of its own as readJson gives a text of this size:
void BM_SaleDetailAnswerScanOnly(benchmark::State &state)
{
    const QByteArray body = saleDetailAnswer(int(state.range(0)));
    for (auto _ : state) {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.allocate(size_t(body.size()), jsonMaxDepth) != simdjson::SUCCESS
            || parser.parse(body.constData(), size_t(body.size()), true).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("the fast reader refused the answer");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(BM_SaleDetailAnswerScanOnly)->Arg(1000)->Unit(benchmark::kMillisecond);

// And the tree of our Json type itself: making the same values (a copy, no text read) and
// freeing them, as every reader that hands out a Json must.
void BM_SaleDetailJsonTreeOnly(benchmark::State &state)
{
    const Json tree = *parseJson(saleDetailAnswer(int(state.range(0))));
    for (auto _ : state) {
        Json copy = tree;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_SaleDetailJsonTreeOnly)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
