// Large answers read from their text, beside the fast reader's own DOM pass over the same text
// on the same core, and the growth of a sale detail answer from 1,000 to 100,000 lines:
// scripts/bench answer_bench (pinned: taskset -c N build/bench/answer_bench)
#include "answer_texts.h"
#include "api_center/net/http.h"
#include "common/utils/json_reader.h"
#include "demo_data.h"

#include <benchmark/benchmark.h>

#include "bench_smoke.h"
#include <simdjson.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

const QByteArray &answerText(int which)
{
    static const QByteArray sale = bench_answers::saleDetailAnswer(1000);
    static const QByteArray goods = bench_answers::goodsListAnswer(1000);
    return which == 0 ? sale : goods;
}

// Each iteration reads the text twice, one pass right after the other: the DOM of the fast
// reader alone (its parser kept, as it is used at its best), then readJson to a Json that is
// freed again, as every answer's is. The ratio of the two sums is what a busy machine slows
// alike. Beside them what bounds any reader that hands out a Json: the same tree made (copied
// from one already read, no text looked at) and freed.
void BM_AnswerTextToJson(benchmark::State &state)
{
    const QByteArray &text = answerText(int(state.range(0)));
    state.SetLabel(state.range(0) == 0 ? "sale detail, 1,000 lines" : "goods list, 1,000 rows");
    simdjson::dom::parser parser;
    if (parser.allocate(size_t(text.size()), jsonMaxDepth) != simdjson::SUCCESS) {
        state.SkipWithError("no parser");
        return;
    }
    const Json tree = *readJson(text.constBegin(), text.constEnd());
    double domSeconds = 0, readerSeconds = 0, treeSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        simdjson::dom::element root;
        if (parser.parse(text.constData(), size_t(text.size()), true).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("the fast reader refused the answer");
            break;
        }
        benchmark::DoNotOptimize(root);
        const auto t1 = Clock::now();
        {
            std::optional<Json> json = readJson(text.constBegin(), text.constEnd());
            if (!json) {
                state.SkipWithError("readJson refused the answer");
                break;
            }
            benchmark::DoNotOptimize(*json);
        }
        const auto t2 = Clock::now();
        {
            Json copy = tree;
            benchmark::DoNotOptimize(copy);
        }
        const auto t3 = Clock::now();
        domSeconds += std::chrono::duration<double>(t1 - t0).count();
        readerSeconds += std::chrono::duration<double>(t2 - t1).count();
        treeSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double n = double(state.iterations());
    state.counters["MB"] = double(text.size()) / 1e6;
    state.counters["dom_ms"] = domSeconds / n * 1e3;
    state.counters["reader_ms"] = readerSeconds / n * 1e3;
    state.counters["dom_MBps"] = double(text.size()) * n / domSeconds / 1e6;
    state.counters["reader_MBps"] = double(text.size()) * n / readerSeconds / 1e6;
    state.counters["tree_ms"] = treeSeconds / n * 1e3;
    state.counters["ratio"] = readerSeconds / domSeconds;
    state.counters["tree_ratio"] = treeSeconds / domSeconds;
}
BENCHMARK(BM_AnswerTextToJson)->Arg(0)->Arg(1)->UseManualTime()->Repetitions(benchsmoke::pick(3, 1))->Unit(benchmark::kMillisecond);

// readJson alone, for a profiler.
void BM_ReadJson(benchmark::State &state)
{
    const QByteArray &text = answerText(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readJson(text.constBegin(), text.constEnd()));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_ReadJson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The sale detail answer as the client takes it: the text read, its data handed on and the sale
// record made of it, then all of it freed.
void BM_SaleAnswerPath(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const HttpReply reply{.status = 200, .statusText = QStringLiteral("OK"), .body = bench_answers::saleDetailAnswer(lines),
                          .url = QStringLiteral("http://127.0.0.1/v1/bill/sale/query/detail")};
    for (auto _ : state) {
        const ResponseData data = Http::_handleResponseData(reply);
        const Sale sale = Sale::fromJson(data.result);
        if (sale.items.size() != lines) {
            state.SkipWithError("the sale lost lines");
            break;
        }
        benchmark::DoNotOptimize(sale);
    }
    state.counters["MB"] = double(reply.body.size()) / 1e6;
}
BENCHMARK(BM_SaleAnswerPath)->Arg(1000)->Arg(10000)->Repetitions(benchsmoke::pick(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaleAnswerPath)->Arg(benchsmoke::pick(100000, 1000))->Iterations(1)->Repetitions(benchsmoke::pick(3, 1))->Unit(benchmark::kMillisecond);

// The demo sandbox answering a 10-row goods page, with its 50 goods and with 10,000: the page
// should cost about the same, whatever the length of the list it is cut from.
void BM_DemoGoodsPage(benchmark::State &state)
{
    const size_t goods = size_t(state.range(0));
    sandbox::DemoData demo;
    if (!demo.load(sandbox::DemoData::defaultDemoDir())) {
        state.SkipWithError(demo.error().c_str());
        return;
    }
    const sandbox::Json query = {{"page_num", 1}, {"page_size", 10}, {"strcmp", ""}, {"product_type_id", 0}, {"hide_stop", true}};
    const auto total = [&] { return demo.answer("/v1/baseinfo/product/query/list", query)["data"]["total"].get<size_t>(); };
    const sandbox::Json first = demo.answer("/v1/baseinfo/product/query/list", query)["data"]["list"][0];
    for (size_t n = total(); n < goods; ++n) {
        const sandbox::Json body = {
            {"base", {{"name", "批量商品" + std::to_string(n)}, {"product_type_id", 0}}},
            {"unit_list", {{{"id", first["unit_list"][0]["id"]}, {"unit_index", 0}}}},
            {"prc_list", {{{"unit_index", 0}, {"custom_prc1", 5.0}, {"custom_prc2", 4.5}, {"pur_prc", 3.0}}}}};
        if (demo.answer("/v1/baseinfo/product/create", body)["code"] != "00000") {
            state.SkipWithError("the demo refused a goods item");
            return;
        }
    }
    if (total() < goods) {
        state.SkipWithError("fewer goods than asked for");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(demo.answer("/v1/baseinfo/product/query/list", query));
}
BENCHMARK(BM_DemoGoodsPage)->Arg(50)->Arg(10000)->Repetitions(benchsmoke::pick(3, 1))->Unit(benchmark::kMicrosecond);

// Prints the figures as ratios once every benchmark ran: reader / DOM per answer, and the time
// of the sale answer path per line at 10k and 100k lines against 1k (1.0 is linear).
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median")
                continue;
            const std::string name = r.run_name.str();
            if (name.rfind("BM_AnswerTextToJson", 0) == 0) {
                ratios[r.report_label] = {r.counters.at("ratio").value, r.counters.at("reader_MBps").value,
                                          r.counters.at("dom_MBps").value, r.counters.at("tree_ratio").value};
            } else if (name.rfind("BM_DemoGoodsPage", 0) == 0) {
                demoPage[std::stoi(name.substr(name.find('/') + 1))] = r.GetAdjustedRealTime();
            } else if (name.rfind("BM_SaleAnswerPath", 0) == 0) {
                const int lines = std::stoi(name.substr(name.find('/') + 1));
                perLine[lines] = r.GetAdjustedRealTime() / double(lines);
            }
        }
    }

    void summary() const
    {
        std::printf("\n-- medians of three\n");
        for (const auto &[label, f] : ratios)
            std::printf("%-26s readJson %6.0f MB/s, DOM %6.0f MB/s: %.2fx the DOM's time (the tree alone made and freed: %.2fx)\n",
                        label.c_str(), f[1], f[2], f[0], f[3]);
        if (demoPage.count(50) && demoPage.count(10000))
            std::printf("demo sandbox, 10-row goods page: %.2fx the time with 10,000 goods as with 50\n",
                        demoPage.at(10000) / demoPage.at(50));
        const auto base = perLine.find(1000);
        if (base != perLine.end())
            for (const auto &[lines, t] : perLine)
                if (lines != 1000)
                    std::printf("sale answer path, %6d lines: %.2fx the time per line of 1,000 lines\n", lines, t / base->second);
    }

private:
    std::map<std::string, std::array<double, 4>> ratios;
    std::map<int, double> perLine;
    std::map<int, double> demoPage;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.summary();
    benchmark::Shutdown();
    return 0;
}
