// Whole sales through the cashier's controllers against the sandbox's demo shop over HTTP: 20 scans
// of demo goods (ten goods, each twice: every scan a barcode lookup the sandbox answers), 收款 现金,
// and the create the sandbox answers, until the cashier has finished the sale (success view asked);
// 200 sales one after the other, each in a fresh cart. The pause the cashier leaves before it starts
// the next sale is not counted. Reports the median ms per sale, the median UI-thread CPU ms per
// sale, and growth: the median of the last 20 sales over that of the first 20 (1.0 when nothing
// grows with the sales made).
// scripts/bench whole_sale_bench
#include "api_center/net/http.h"
#include "bench_cashier_ports.h"
#include "api_center/net/http_context.h"
#include "common/helper_center/global.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "demo_data.h"
#include "sandbox_cloud.h"
#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

#include "bench_goals.h"
#include "bench_smoke.h"
#include <ctime>
#include <vector>

namespace {

// Ten demo goods of one unit and no variants: a scan adds the line or counts it up.
const char *const kCodes[] = {"6994821993518", "6948757491181", "6962527601891", "6975291703425", "6936671276847",
                              "6926846563216", "6922330792445", "6902685995289", "6990786666177", "6960313721594"};
constexpr int kScans = 20;

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Turns the event loop until done holds (or 10 s pass); false on the time-out.
bool until(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

struct SaleBench {
    sandbox::DemoData demo;
    sandbox::SandboxCloud cloud;
    QTemporaryDir store;
    CashierLogic *logic = nullptr;
    int finished = 0;

    bool start()
    {
        MineLogUtil::setConsoleEnabled(false);
        if (!demo.load(sandbox::DemoData::defaultDemoDir()))
            return false;
        demo.install(cloud);
        if (!cloud.start())
            return false;
        Storage::setFolderForTest(store.path());
        Storage::resetForTest();
        Storage::init();
        DI::reset();
        ChooseProductHelper::resetForTest();
        Global::instance().reset();
        FrameworkHooks &hooks = FrameworkHooks::instance();
        hooks.hideKeyboard = [] {};
        hooks.dismissLoading = [] { LoadingManager::dismiss(); };
        hooks.showLoading = [] { IToast::showLoading(); };
        hooks.showToast = [](const QString &message) { IToast::showToast(message); };
        hooks.checkNetwork = [](std::function<void(bool)> done) { done(true); };
        hooks.isLogin = [] { return true; };
        HttpContext &c = HttpContext::current();
        const QString base = QString::fromStdString(cloud.baseUrl());
        c.domain = [base] { return base; };
        c.userToken = [] { return Check::checkStringValue(UserStorage::getUserInfo()["access_token"]); };
        c.merchantToken = [] { return Check::checkStringValue(UserStorage::getBaseCorpInfo()["access_token"]); };
        c.isLogin = [] { return UserStorage::isLogin(); };
        c.isKeFuLogin = [] { return false; };
        c.deviceCode = [] { return QStringLiteral("0f9e8d7c6b5a49382716a5b4c3d2e1f0"); };
        c.developmentBase = [base] { return base; };
        Http().httpConfigure().reloadTokenUrlsWhenNeed();
        UserStorage::saveUserInfo(Json{{"access_token", "demo-user-token"}, {"uid", 10001}, {"phone", "13800000000"}});
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"operator_name", "店长小林"},
                                           {"is_owner", 1}, {"corp_id", 2001}});
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
        // Cash is the collect step's way; the receipt is not printed.
        SettingStorage::saveBillSetting(Json{{"enable_zero_sale", 1}, {"small_change_type", 1}, {"payment_way", 2}});
        CashierPorts ports = benchports::screenless();
        ports.speak = [](const QString &) {};
        ports.cashDrawerCommand = [](bool) {};
        ports.ticketPrint = [](const Sale &) {};
        ports.isAutoPrint = [] { return false; };
        ports.showSuccessView = [this](const QString &) { ++finished; };
        ports.sendDataToSecondScreen = [](bool) {};
        logic = DI::put(new CashierLogic(ports));
        return until([this] {
            return logic->retailCompany.id > 0 && logic->sale().base.company_id > 0 &&
                   logic->collectMoneyLogic->cashAcct.account_id > 0;
        });
    }

    ~SaleBench()
    {
        DI::reset();
        ChooseProductHelper::resetForTest();
        LoadingManager::dismiss();
        FrameworkHooks::instance() = FrameworkHooks();
        Http().manager()->clearConnectionCache();
        HttpContext::restoreDefaults();
        cloud.stop();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }

    // One sale: false when a step did not come.
    bool sell()
    {
        for (int i = 0; i < kScans; ++i) {
            const double before = logic->sale().sum_qty;
            logic->scanCodeCallBack(QString::fromLatin1(kCodes[i % std::size(kCodes)]));
            if (!until([&] { return logic->sale().sum_qty > before + 0.5; }))
                return false;
        }
        const int was = finished;
        logic->gotoCollectMoney();
        CollectMoneyLogic *collect = logic->collectMoneyLogic;
        collect->isShowCollectView = true;
        collect->collectViewOpened();
        collect->confirmCashier(CollectMoneyType::cash);
        if (!until([&] { return finished > was; }))
            return false;
        collect->isShowCollectView = false;
        collect->collectViewClosed();
        return true;
    }

    // The cashier's own pause before it starts the next sale.
    bool nextSale() { return until([this] { return logic->sale().items.isEmpty(); }); }
};

void BM_WholeSale(benchmark::State &state)
{
    const int sales = int(state.range(0));
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        SaleBench b;
        if (!b.start()) {
            state.SkipWithError("the demo shop did not start");
            return;
        }
        for (int s = 0; s < sales; ++s) {
            QElapsedTimer t;
            t.start();
            const double cpu0 = threadCpuMs();
            if (!b.sell()) {
                state.SkipWithError("a sale did not finish");
                return;
            }
            cpu.push_back(threadCpuMs() - cpu0);
            wall.push_back(double(t.nsecsElapsed()) / 1e6);
            if (!b.nextSale()) {
                state.SkipWithError("the next sale did not start");
                return;
            }
        }
        state.counters["creates"] = double(b.cloud.requestCount("/v1/bill/sale/create"));
    }
    const size_t n = std::min<size_t>(20, wall.size());
    const auto window = [](const std::vector<double> &v, size_t from, size_t count) {
        return median(std::vector<double>(v.begin() + long(from), v.begin() + long(from + count)));
    };
    state.counters["sales"] = double(wall.size());
    state.counters["ms_per_sale"] = median(wall);
    state.counters["cpu_ms_per_sale"] = median(cpu);
    state.counters["growth"] = window(wall, wall.size() - n, n) / window(wall, 0, n);
    state.counters["cpu_growth"] = window(cpu, cpu.size() - n, n) / window(cpu, 0, n);
    // The last half of the sales against the first: what grows with the sales made shows here.
    const size_t half = wall.size() / 2;
    if (half > 0) {
        benchgoals::add("ms_per_sale", median(wall));
        benchgoals::add("cpu_ms_per_sale", median(cpu));
        benchgoals::add("growth", window(wall, wall.size() - half, half) / window(wall, 0, half));
        benchgoals::add("cpu_growth", window(cpu, cpu.size() - half, half) / window(cpu, 0, half));
    }
}
BENCHMARK(BM_WholeSale)->Arg(benchsmoke::pick(200, 3))->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (benchgoals::has("growth")) {
        benchgoals::header();
        // Work per sale is held to the same figure of an older build run beside this one.
        std::printf("%-46s %9.2f ms %12s   %s\n", "ms_per_sale", benchgoals::median("ms_per_sale"), "",
                    "goal: no more than a reference build's, run beside it");
        std::printf("%-46s %9.2f ms\n", "cpu_ms_per_sale", benchgoals::median("cpu_ms_per_sale"));
        benchgoals::line("growth (last half of the sales / first half)", benchgoals::median("growth"), 1.0, "x",
                         "the first half of the same run");
        benchgoals::line("cpu_growth (last half / first half)", benchgoals::median("cpu_growth"), 1.0, "x",
                         "the first half of the same run");
    }
    return 0;
}
