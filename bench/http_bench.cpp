// Time of the program's own HTTP client per small request to the sandbox cloud on loopback:
// scripts/bench http_bench. Each benchmark runs 1,000 sequential requests. The raw benchmark does
// the same round trip with a bare keep-alive client, so its time stands for the server and the
// loopback; the client's own share is the difference ("client_own_us" on the Http line). The bare
// QNetworkAccessManager line shows how much of that share the transport itself takes, and the
// interleaved benchmark puts the two side by side: client / bare, wall and CPU time, printed as
// ratios (min / median / worst of three) at the end.
#include "api_center/net/http.h"
#include "common/config_center/common_store.h"
#include "common/utils/mine_log_util.h"
#include "sandbox_cloud.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <benchmark/benchmark.h>

#include "bench_smoke.h"
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

namespace {

sandbox::SandboxCloud *g_cloud = nullptr;
double g_rawMicros = 0;
std::atomic<long long> g_serverNanos{0};

const Json kBody = {{"page", 1}, {"page_size", 20}, {"keyword", "可乐"}};

void serveSmallAnswer()
{
    g_cloud->setHandler("/v1/baseinfo/product/query/list", [](const sandbox::RecordedRequest &) {
        const auto t0 = std::chrono::steady_clock::now();
        Json data = {{"total", 1}, {"list", Json::array({{{"id", 1}, {"name", "可乐"}, {"prc", 3.5}}})}};
        Json env = sandbox::SandboxCloud::ok(std::move(data));
        g_serverNanos += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
        return env;
    });
}

void BM_RawLoopbackRoundTrip(benchmark::State &state)
{
    httplib::Client client("127.0.0.1", g_cloud->port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const std::string body = kBody.dump();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto res = client.Post("/v1/baseinfo/product/query/list", body, "application/json");
        if (!res || res->status != 200)
            state.SkipWithError("raw request failed");
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    g_rawMicros = us / double(state.iterations());
    state.counters["per_request_us"] = g_rawMicros;
}

// The bench's request through a bare QNetworkAccessManager: the floor the transport sets.
struct BareQnam {
    QNetworkAccessManager nam;
    QNetworkRequest req;
    QByteArray body = QByteArray::fromStdString(kBody.dump());

    BareQnam()
    {
        nam.setProxy(QNetworkProxy::NoProxy);
        req.setUrl(QUrl(QString::fromStdString(g_cloud->baseUrl()) + "/v1/baseinfo/product/query/list"));
        req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    }
    // One post, waited for and read.
    void roundTrip()
    {
        QNetworkReply *reply = nam.post(req, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        benchmark::DoNotOptimize(reply->readAll());
        delete reply;
    }
};

void BM_BareQnamRoundTrip(benchmark::State &state)
{
    BareQnam bare;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        bare.roundTrip();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    state.counters["per_request_us"] = us / double(state.iterations());
}

void BM_HttpRequest(benchmark::State &state)
{
    const QString url = QString::fromStdString(g_cloud->baseUrl()) + "/v1/baseinfo/product/query/list";
    g_serverNanos = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bool done = false;
        bool ok = false;
        QEventLoop loop;
        Http().request(url, [&](const ResponseData &r) {
            done = true;
            ok = r.code == BackCode::success;
            loop.quit();
        }, {.data = kBody});
        if (!done)
            loop.exec();
        if (!ok)
            state.SkipWithError("request failed");
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    const double per = us / double(state.iterations());
    state.counters["per_request_us"] = per;
    state.counters["server_handler_us"] = double(g_serverNanos.load()) / 1000.0 / double(state.iterations());
    state.counters["client_own_us"] = per - g_rawMicros;
}

double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Wall time, CPU time of the whole process (both sides of loopback, the access manager's own
// thread among them) and CPU time of this thread, where the client runs.
struct Spent {
    double wall = 0, cpu = 0, uiCpu = 0;
};

template <typename F> Spent timed(F &&f)
{
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), u0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    f();
    const double u1 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID), c1 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count(), c1 - c0, u1 - u0};
}

// The client and a bare access manager in turns of ten requests each, the first of the pair
// alternating, so that what slows the machine meanwhile falls on both alike. The ratios are the
// median over the pairs of turns: a burst of load elsewhere spoils a pair or two, not the figure.
void BM_ClientOverBareQnam(benchmark::State &state)
{
    constexpr int kTurn = 10;
    BareQnam qnam;
    const QString url = qnam.req.url().toString();
    const auto bare = [&] {
        for (int i = 0; i < kTurn; ++i)
            qnam.roundTrip();
    };
    bool failed = false;
    const auto client = [&] {
        for (int i = 0; i < kTurn; ++i) {
            bool done = false;
            QEventLoop loop;
            Http().request(url, [&](const ResponseData &r) {
                done = true;
                failed |= r.code != BackCode::success;
                loop.quit();
            }, {.data = kBody});
            if (!done)
                loop.exec();
        }
    };
    bare(); // both connections open before the first turn
    client();
    Spent b, c;
    std::vector<double> wall, cpu, uiCpu; // client / bare of each pair of turns
    bool clientFirst = false;
    const auto add = [](Spent &to, const Spent &s) {
        to.wall += s.wall;
        to.cpu += s.cpu;
        to.uiCpu += s.uiCpu;
    };
    for (auto _ : state) {
        Spent tb, tc;
        if (clientFirst) {
            tc = timed(client);
            tb = timed(bare);
        } else {
            tb = timed(bare);
            tc = timed(client);
        }
        clientFirst = !clientFirst;
        add(b, tb);
        add(c, tc);
        wall.push_back(tc.wall / tb.wall);
        cpu.push_back(tc.cpu / tb.cpu);
        uiCpu.push_back(tc.uiCpu / tb.uiCpu);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    if (failed)
        state.SkipWithError("a client request failed");
    const double n = double(state.iterations()) * kTurn;
    state.counters["bare_us"] = b.wall / n * 1e6;
    state.counters["client_us"] = c.wall / n * 1e6;
    state.counters["client_own_cpu_us"] = (c.cpu - b.cpu) / n * 1e6;
    state.counters["ratio_wall"] = median(wall);
    state.counters["ratio_cpu"] = median(cpu);
    state.counters["ratio_ui_cpu"] = median(uiCpu);
}

// 10,000 goods rows in one answer (about 3 MB): the bare round trip of the same bytes, then the
// program's client reading them into the answer's JSON.
Json goodsAnswer(int rows)
{
    Json list = Json::array();
    for (int i = 0; i < rows; ++i)
        list.push_back({{"id", i + 1}, {"name", "商品" + std::to_string(i) + " 可乐 330ml"}, {"bar_code", std::to_string(6901234000000 + i)},
                        {"prc", 3.5 + i % 10}, {"pur_prc", 2.0}, {"stock_qty", double(i % 100)}, {"unit_name", "瓶"},
                        {"category_id", i % 50}, {"category_name", "饮料"}, {"status", 1}, {"picture1", ""},
                        {"spec_detail_names", ""}, {"skus", Json::array({{{"id", i * 10}, {"prc", 3.5}}})},
                        {"is_weight", false}, {"remark", nullptr}});
    return Json{{"total", rows}, {"list", std::move(list)}};
}

const char *const kGoodsPath = "/v1/baseinfo/product/query/all";
double g_rawGoodsMs = 0;

void serveGoods(int rows)
{
    auto answer = std::make_shared<Json>(sandbox::SandboxCloud::ok(goodsAnswer(rows)));
    g_cloud->setHandler(kGoodsPath, [answer](const sandbox::RecordedRequest &) { return *answer; });
}

void BM_RawGoods10000(benchmark::State &state)
{
    serveGoods(10000);
    httplib::Client client("127.0.0.1", g_cloud->port());
    client.set_keep_alive(true);
    const std::string body = kBody.dump();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto res = client.Post(kGoodsPath, body, "application/json");
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!res || res->status != 200)
            state.SkipWithError("raw request failed");
    }
    g_rawGoodsMs = total / double(state.iterations());
    state.counters["per_request_ms"] = g_rawGoodsMs;
}

void BM_HttpGoods10000(benchmark::State &state)
{
    serveGoods(10000);
    const QString url = QString::fromStdString(g_cloud->baseUrl()) + kGoodsPath;
    double total = 0;
    for (auto _ : state) {
        bool done = false;
        size_t rows = 0;
        QEventLoop loop;
        const auto t0 = std::chrono::steady_clock::now();
        Http().request(url, [&](const ResponseData &r) {
            done = true;
            rows = r.result.value("list", Json::array()).size();
            loop.quit();
        }, {.data = kBody});
        if (!done)
            loop.exec();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (rows != 10000)
            state.SkipWithError("the answer did not arrive whole");
    }
    const double per = total / double(state.iterations());
    state.counters["per_request_ms"] = per;
    state.counters["client_own_ms"] = per - g_rawGoodsMs;
}

// Prints the interleaved ratios once every benchmark ran: min / median / worst of the repetitions.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && r.run_name.function_name == "BM_ClientOverBareQnam")
                for (const char *k : {"ratio_wall", "ratio_cpu", "ratio_ui_cpu", "client_own_cpu_us"})
                    figures[k].push_back(r.counters.at(k).value);
    }

    void summary() const
    {
        if (figures.empty())
            return;
        std::printf("\n-- client / bare QNetworkAccessManager per request, interleaved (min / median / worst)\n");
        for (const char *k : {"ratio_wall", "ratio_cpu", "ratio_ui_cpu", "client_own_cpu_us"}) {
            std::vector<double> v = figures.at(k);
            std::sort(v.begin(), v.end());
            std::printf("%-18s %.3f / %.3f / %.3f\n", k, v.front(), v[v.size() / 2], v.back());
        }
    }

private:
    std::map<std::string, std::vector<double>> figures;
};

} // namespace

BENCHMARK(BM_RawLoopbackRoundTrip)->Iterations(benchsmoke::pick(1000, 5))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareQnamRoundTrip)->Iterations(benchsmoke::pick(1000, 5))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HttpRequest)->Iterations(benchsmoke::pick(1000, 5))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientOverBareQnam)->Iterations(benchsmoke::pick(200, 5))->Repetitions(benchsmoke::pick(3, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawGoods10000)->Iterations(benchsmoke::pick(10, 2))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HttpGoods10000)->Iterations(benchsmoke::pick(10, 2))->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    MineLogUtil::setConsoleEnabled(false); // as in the delivered program
    sandbox::SandboxCloud cloud;
    if (!cloud.start())
        return 1;
    g_cloud = &cloud;
    // The program's store (not linked here) keeps what it is given in memory: the device code is
    // made once and then read, the environment read, for every request as in the program.
    std::map<QString, QString> stored;
    CommonStore::instance().getString = [&stored](const QString &key) -> std::optional<QString> {
        const auto it = stored.find(key);
        return it == stored.end() ? std::nullopt : std::optional<QString>(it->second);
    };
    CommonStore::instance().setString = [&stored](const QString &key, const QString &value, std::function<void(bool)> done) {
        stored[key] = value;
        if (done)
            done(true);
    };
    serveSmallAnswer();
    HttpContext::current().domain = [&cloud] { return QString::fromStdString(cloud.baseUrl()); };
    // The program's own host lists (the loopback sandbox is among them), so that what the client
    // checks every request against is measured too.
    HttpContext::current().merchantToken = [] { return QStringLiteral("bench-merchant-token"); };
    Http().httpConfigure().reloadTokenUrlsWhenNeed();
    // Warm the connection so neither side pays for connecting inside the loop.
    bool warm = false;
    Http().request(QString::fromStdString(cloud.baseUrl()) + "/v1/baseinfo/product/query/list",
                   [&](const ResponseData &) { warm = true; });
    while (!warm)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.summary();
    benchmark::Shutdown();
    Http().manager()->clearConnectionCache();
    cloud.stop();
    return 0;
}
