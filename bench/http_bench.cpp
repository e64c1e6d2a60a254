// Time of the program's own HTTP client per small request to the sandbox cloud on loopback:
// scripts/bench http_bench. Each benchmark runs 1,000 sequential requests. The raw benchmark does
// the same round trip with a bare keep-alive client, so its time stands for the server and the
// loopback; the client's own share is the difference ("client_own_us" on the Http line). The bare
// QNetworkAccessManager line shows how much of that share the transport itself takes.
#include "api_center/net/http.h"
#include "common/utils/mine_log_util.h"
#include "sandbox_cloud.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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

// The same request through a bare QNetworkAccessManager: the floor the transport sets.
void BM_BareQnamRoundTrip(benchmark::State &state)
{
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest req(QUrl(QString::fromStdString(g_cloud->baseUrl()) + "/v1/baseinfo/product/query/list"));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QByteArray body = QByteArray::fromStdString(kBody.dump());
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QNetworkReply *reply = nam.post(req, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        benchmark::DoNotOptimize(reply->readAll());
        delete reply;
    }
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

} // namespace

BENCHMARK(BM_RawLoopbackRoundTrip)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareQnamRoundTrip)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HttpRequest)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawGoods10000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HttpGoods10000)->Iterations(10)->Unit(benchmark::kMillisecond);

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Http().manager()->clearConnectionCache();
    cloud.stop();
    return 0;
}
