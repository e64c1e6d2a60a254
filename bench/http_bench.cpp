// Time of the program's own HTTP client per small request to the sandbox cloud on loopback:
// scripts/bench http_bench. Each benchmark runs 1,000 sequential requests. The raw benchmark does
// the same round trip with a bare keep-alive client, so its time stands for the server and the
// loopback; the client's own share is the difference ("client_own_us" on the Http line).
#include "api_center/net/http.h"
#include "common/utils/mine_log_util.h"
#include "sandbox_cloud.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>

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

} // namespace

BENCHMARK(BM_RawLoopbackRoundTrip)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HttpRequest)->Iterations(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    MineLogUtil::setConsoleEnabled(false); // as in the delivered program
    sandbox::SandboxCloud cloud;
    if (!cloud.start())
        return 1;
    g_cloud = &cloud;
    serveSmallAnswer();
    HttpContext::current().domain = [&cloud] { return QString::fromStdString(cloud.baseUrl()); };
    HttpContext::current().cloudHosts = [] { return QStringList{QStringLiteral("127.0.0.1")}; };
    HttpContext::current().merchantToken = [] { return QStringLiteral("bench-merchant-token"); };
    Http().httpConfigure().reloadTokenUrlsWhenNeed();
    // Warm the connection so neither side pays for connecting inside the loop.
    bool warm = false;
    Http().request(QString::fromStdString(cloud.baseUrl()) + "/v1/baseinfo/product/query/list",
                   [&](const ResponseData &) { warm = true; });
    while (!warm)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Http().manager()->clearConnectionCache();
    cloud.stop();
    return 0;
}
