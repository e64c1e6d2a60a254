// The reports: scrolling a stock table of 10,000 rows (each frame a scroll step and a synchronous
// repaint, worst frame as worst_frame_ms), redrawing the sales trend with 366 daily points, and a
// hover on a ring of the fund-flow report (the touched section, its legend and both rings redrawn).
// Run: QT_QPA_PLATFORM=offscreen build/bench/report_bench
#include "app/main_app.h"
#include "app/startup_ports.h"
#include "storage/storage.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/trend/trend_view.h"
#include "ui/pages/report/financial_analysis/hd_financial_analysis_page.h"
#include "ui/pages/report/stock_analysis/stock_home/hd_stock_analysis_page.h"
#include "ui/pages/shared/common_list_view.h"

#include "list_scroll_support.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>

#include "bench_smoke.h"

namespace {

// The reports' ports as the start-up hands them to the report feature.
ReportPorts reportPorts;


struct ReportBenchWindow {
    ReportBenchWindow()
    {
        Storage::setFolderForTest(dir.path());
        Storage::init();
        DI::reset();
        // Offline: nothing is asked; the rows are put in as if they had paged in.
        FrameworkHooks::instance().checkNetwork = [](std::function<void(bool)> done) { done(false); };
        lay = new QVBoxLayout(&window);
        lay->setContentsMargins(0, 0, 0, 0);
        window.resize(1366, 768);
        window.show();
    }
    ~ReportBenchWindow()
    {
        delete page;
        DI::reset();
    }
    void put(QWidget *w)
    {
        page = w;
        lay->addWidget(w);
        frame();
    }
    void frame() { benchlist::paintFrame(window); }

    QTemporaryDir dir;
    QWidget window;
    QVBoxLayout *lay = nullptr;
    QWidget *page = nullptr;
};

void BM_StockReportScroll10000(benchmark::State &state)
{
    ReportBenchWindow w;
    auto *page = new HDStockAnalysisPage(reportPorts);
    w.put(page);
    QList<StockStatistic> rows;
    for (int i = 0; i < 10000; ++i) {
        StockStatistic r;
        r.id = i + 1;
        r.name = QStringLiteral("测试商品%1 500g").arg(i);
        r.spec_detail_names = i % 3 ? QStringLiteral("红色/XL") : QString();
        r.bar_code = QStringLiteral("69%1").arg(10000000000 + i);
        r.main_unit_name = QStringLiteral("件");
        r.type_name = QStringLiteral("饮料");
        r.cur_stock = 10.5 + i;
        r.cost_prc = 2.35;
        r.cost_amt = r.cur_stock * r.cost_prc;
        rows << r;
    }
    page->logic()->items = rows;
    page->logic()->refreshController->refreshCompleted();
    w.frame();
    ICommonRefresher *list = page->table()->refresher();
    if (list->itemCount() != 10000 || !list->listView()) {
        state.SkipWithError("the table does not show 10,000 rows");
        return;
    }
    QScrollBar *bar = list->listView()->verticalScrollBar();
    benchlist::untilWhole(list);
    benchlist::scrollEndToEnd(state, bar, [&w] { w.frame(); });
}
BENCHMARK(BM_StockReportScroll10000)->Arg(benchsmoke::pick(72, 100000))->Arg(benchsmoke::pick(720, 100000))->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SaleTrend366Days(benchmark::State &state)
{
    ReportBenchWindow w;
    QList<TrendOriginData> days;
    const QDate first(2024, 1, 1);
    for (int i = 0; i < 366; ++i)
        days << TrendOriginData{first.addDays(i).toString(QStringLiteral("yyyy-MM-dd")), double(100 + (i * 37) % 500)};
    const TrendData data = TrendViewHelper::installDayTrend(days, 599, 100);
    std::vector<double> wall;
    for (auto _ : state) {
        // A new range's trend is a new chart (the page replaces it whole).
        delete w.page;
        w.page = nullptr;
        w.frame();
        QElapsedTimer t;
        t.start();
        w.put(new TrendView(data, TimeType::day));
        wall.push_back(t.nsecsElapsed() / 1e6);
    }
    state.counters["redraw_ms"] = benchlist::percentile(wall, 1.0);
}
BENCHMARK(BM_SaleTrend366Days)->Iterations(benchsmoke::pick(10, 2))->Unit(benchmark::kMillisecond);

void BM_FundRingHover(benchmark::State &state)
{
    ReportBenchWindow w;
    auto *page = new HDFinancialAnalysisPage(reportPorts);
    w.put(page);
    page->logic()->fundOverview = FundOverview::fromJson(Json{{"pur_net_amt", 800}, {"refund_amt", 50}, {"sale_net_amt", 300},
                                                             {"recharge_amt", 120}, {"pur_return_amt", 30}});
    emit page->logic()->rebuild();
    w.frame();
    FundRingChart *ring = page->expenseChart();
    const QPointF c = QRectF(ring->rect()).center();
    const double r = std::min(ring->width(), ring->height()) / 36.0 * 12;
    const QList<QPointF> points{{c.x() + r * 0.3, c.y() - r}, {c.x() - r * 0.3, c.y() + r}};
    std::vector<double> wall;
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QMouseEvent move(QEvent::MouseMove, points[i++ % 2], ring->mapToGlobal(points[0]), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ring, &move);
        w.frame();
        wall.push_back(t.nsecsElapsed() / 1e6);
    }
    state.counters["hover_ms"] = benchlist::percentile(wall, 1.0);
}
BENCHMARK(BM_FundRingHover)->Iterations(benchsmoke::pick(40, 2))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installStartup([](StartupPorts &p) {
        reportPorts = p.reports;
        // The sale bills hand the reports their detail only as they register; no benchmark opens it.
        reportPorts.openSaleDetail = [](int64_t) {};
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
