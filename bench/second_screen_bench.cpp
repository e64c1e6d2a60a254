// A cart change on the main window until the customer-facing window has repainted it: the
// record filled and sent, the second process reading it, rebuilding its page and painting it
// (offscreen). The second process reports each finished paint on its standard output.
// BM_CartChangeToRepaint/<lines>/<read delay ms>: delay 0 is the path itself; 100 adds the
// page's deliberate 0.1 s read delay of a message. Beside the time, the second window's UI-thread
// CPU time per change (median and worst), as it reports it, and the main window's own CPU time for
// the change (the record filled, the message made and handed to the channel).
#include "common/helper_center/win_screen_helper.h"
#include "platform/second_window/second_window_launcher.h"
#include "storage/storage.h"
#include "ui/pages/func_module/second_screen/second_screen_helper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "bench_goals.h"
#include "bench_smoke.h"
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

// This thread's CPU time in ms.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

Sale benchSale(int lines)
{
    Sale sale;
    for (int i = 0; i < lines; ++i) {
        SaleItem item;
        item.product_name = QStringLiteral("商品%1 新鲜到货").arg(i);
        item.unit_name = QStringLiteral("kg");
        item.prc = 3.5 + i;
        item.qty = 1;
        item.amt = item.prc;
        sale.items << item;
        sale.base.total_amt += item.amt;
    }
    return sale;
}

void BM_CartChangeToRepaint(benchmark::State &state)
{
    const int lines = int(state.range(0));
    QTemporaryDir dir;
    qputenv("ORVANE_SECOND_SCREEN_PROBE", dir.filePath("probe.json").toUtf8());
    qputenv("ORVANE_SECOND_SCREEN_READ_DELAY_MS", QByteArray::number(state.range(1)));
    SecondWindowLauncher &launcher = SecondWindowLauncher::instance();
    // The delivered build's client when scripts/bench names one: this build's logs every line.
    const QString clientBuild = qEnvironmentVariable("ORVANE_CLIENT_BUILD", QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    launcher.setProgram(clientBuild + QStringLiteral("/bin/orvane_retail"));
    int painted = 0;
    long long paintedAt = 0; // the steady clock at that paint, as the page reports it
    double paintCpu = 0;     // the page's UI-thread CPU ms for that change, as it reports it
    launcher.setOutputListener([&](int, const QByteArray &line) {
        const QList<QByteArray> words = line.trimmed().split(' '); // painted <n> at <ns> ns
        if (words.size() == 4 && words[0] == "cpu" && words[3] == "ms")
            paintCpu = words[2].toDouble();
        if (words.size() == 5 && words[0] == "painted" && words[2] == "at") {
            paintedAt = words[3].toLongLong();
            painted = words[1].toInt();
        }
    });
    SecondScreenHelper &helper = SecondScreenHelper::instance();
    std::optional<bool> created;
    helper.winSecondScreen().createWindow([&](bool ok) { created = ok; });
    QElapsedTimer wait;
    wait.start();
    while (!created && wait.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!created.value_or(false)) {
        state.SkipWithError("the second window did not start");
        return;
    }
    helper.isShown = true;
    while (painted == 0 && wait.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    Sale sale = benchSale(lines);
    std::vector<double> cpu, mainCpu;
    for (auto _ : state) {
        const int before = painted;
        // One more of the last line, as a scan makes it: its quantity and amount, and the total.
        sale.items.last().qty += 1;
        sale.items.last().amt = sale.items.last().qty * sale.items.last().prc;
        sale.base.total_amt += sale.items.last().prc;
        QElapsedTimer t;
        t.start();
        const long long changedAt = std::chrono::steady_clock::now().time_since_epoch().count();
        const double mainFrom = threadCpuMs();
        SendDataController::updateCashierHomeData(sale, {QStringLiteral("再加5元，可享/满50减5")}, 0);
        helper.sendDataToSecondScreen(SecondScreenType::cashier);
        const double mainMs = threadCpuMs() - mainFrom;
        while (painted == before && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (painted == before) {
            state.SkipWithError("the page did not repaint");
            break;
        }
        // Change to paint; the page's report after the paint is not counted.
        state.SetIterationTime(double(paintedAt - changedAt) / 1e9);
        cpu.push_back(paintCpu);
        mainCpu.push_back(mainMs);
        if (state.range(1) == 0) {
            benchgoals::add("ms_" + std::to_string(lines), double(paintedAt - changedAt) / 1e6);
            benchgoals::add("cpu_" + std::to_string(lines), paintCpu);
            benchgoals::add("main_" + std::to_string(lines), mainMs);
        }
    }
    // The second window's own UI-thread work for a change (reading it, changing and painting
    // the page), beside the time from the change to the paint.
    if (!cpu.empty()) {
        std::sort(cpu.begin(), cpu.end());
        state.counters["median_frame_cpu_ms"] = cpu[cpu.size() / 2];
        state.counters["worst_frame_cpu_ms"] = cpu.back();
        std::sort(mainCpu.begin(), mainCpu.end());
        state.counters["median_main_cpu_ms"] = mainCpu[mainCpu.size() / 2];
    }
    launcher.closeAllNow();
    helper.resetForTest();
    launcher.setOutputListener({});
}
BENCHMARK(BM_CartChangeToRepaint)
    ->Args({5, 0})
    ->Args({50, 0})
    ->Args({200, 0})
    ->Args({5, 100})
    ->UseManualTime()
    ->Iterations(benchsmoke::pick(30, 2))
    ->Repetitions(benchsmoke::pick(3, 1))
    ->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir store;
    Storage::setFolderForTest(store.path());
    Storage::init();
    WinScreenHelper::hasSecondScreen = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // At 200 lines within one frame of wall time and 8 ms of the second window's CPU, and flat:
    // 200 lines cost what 5 do. The main window's part of a change is held to a tenth of a frame.
    if (benchgoals::has("ms_200")) {
        benchgoals::header();
        const double ms5 = benchgoals::median("ms_5"), cpu5 = benchgoals::median("cpu_5");
        const double ms200 = benchgoals::median("ms_200"), cpu200 = benchgoals::median("cpu_200");
        benchgoals::line("change to repaint, 200 lines", ms200, 1000.0 / 60, "ms", benchgoals::ratio(ms200, ms5, "5 lines"));
        benchgoals::line("second window's frame CPU, 200 lines", cpu200, 8.0, "ms", benchgoals::ratio(cpu200, cpu5, "5 lines"));
        const double main5 = benchgoals::median("main_5"), main200 = benchgoals::median("main_200");
        benchgoals::line("main window's CPU per change, 200 lines", main200, 1000.0 / 600, "ms",
                         benchgoals::ratio(main200, main5, "5 lines"));
    }
    return 0;
}
