// The sales tab: scrolling 10,000 sale rows in the full table (each frame a scroll step and a
// synchronous repaint, worst frame as worst_frame_ms), and opening a 1,000-line sale in the detail
// beside the list (setting the sale to the page painted, as open_ms).
// Run: QT_QPA_PLATFORM=offscreen build/bench/sale_list_bench
#include "app/main_app.h"
#include "storage/storage.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/bill/sale/common/sale_list_detail_logic.h"
#include "ui/pages/bill/sale/hd/hd_sale_detail_page.h"
#include "ui/pages/bill/sale/hd/hd_sale_list_page.h"
#include "ui/pages/shared/common_list_view.h"

#include "list_scroll_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>

#include "bench_goals.h"
#include "bench_smoke.h"

namespace {


struct SaleTabWindow {
    SaleTabWindow()
    {
        Storage::setFolderForTest(dir.path());
        Storage::init();
        DI::reset();
        // Offline: nothing is asked; the rows are put in as if they had paged in.
        FrameworkHooks::instance().checkNetwork = [](std::function<void(bool)> done) { done(false); };
        auto *lay = new QVBoxLayout(&window);
        lay->setContentsMargins(0, 0, 0, 0);
        // The sales tab as the frame makes it, with the program's ports.
        logic = qobject_cast<SaleListDetailLogic *>(TabControllers::controller(MenuMark::sale));
        tab = new TabSalePage(logic);
        lay->addWidget(tab);
        window.resize(1366, 768);
        window.show();
        frame();
    }
    ~SaleTabWindow()
    {
        delete tab; // the pages go before their controller
        DI::reset();
    }
    void frame() { benchlist::paintFrame(window); }

    QTemporaryDir dir;
    QWidget window;
    TabSalePage *tab = nullptr;
    SaleListDetailLogic *logic = nullptr;
};

QList<SaleTransItem> saleBenchRows(int n)
{
    QList<SaleTransItem> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        SaleTransItem r = SaleTransItem::fromJson(Json::object());
        r.id = 1 + i;
        r.code = QStringLiteral("XS20260301%1").arg(i, 6, 10, QChar('0'));
        r.type = i % 9 == 0 ? QStringLiteral("RETURN") : QStringLiteral("SALE");
        r.status = i % 13 == 0 ? QStringLiteral("INVALID") : QStringLiteral("NORMAL");
        r.settlement_status = i % 7 == 0 ? 2 : 1;
        r.refund_status = i % 11 == 0 ? 4 : 0;
        r.company_name = QStringLiteral("会员%1 王小丽").arg(i);
        r.total_amt = 12.5 + i;
        r.create_at = QStringLiteral("2026-03-01 09:12:40");
        r.maker_name = QStringLiteral("店长小林");
        rows << r;
    }
    return rows;
}

void BM_SaleListScroll10000(benchmark::State &state)
{
    SaleTabWindow w;
    w.logic->items = saleBenchRows(10000);
    w.logic->fullRefreshController->refreshCompleted();
    w.frame();
    ICommonRefresher *list = w.tab->listPage()->table()->fullList();
    if (list->itemCount() != 10000 || !list->listView()) {
        state.SkipWithError("the table does not show 10,000 rows");
        return;
    }
    QScrollBar *bar = list->listView()->verticalScrollBar();
    benchlist::untilWhole(list);
    benchlist::savePictures(w.window, bar, QStringLiteral("sales_%1").arg(state.range(0)), [&w] { w.frame(); });
    benchlist::scrollEndToEnd(state, bar, [&w] { w.frame(); });
}
BENCHMARK(BM_SaleListScroll10000)->Arg(benchsmoke::pick(84, 100000))->Arg(benchsmoke::pick(840, 100000))->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SaleDetailOpen1000Lines(benchmark::State &state)
{
    SaleTabWindow w;
    w.logic->items = saleBenchRows(20);
    w.logic->isFullList = false; // the split view, as after choosing a row
    w.frame();
    Sale sale = Sale::fromJson(Json::object());
    sale.base.id = 1;
    sale.base.code = QStringLiteral("XS20260301000001");
    sale.base.type = QStringLiteral("SALE");
    sale.base.status = QStringLiteral("NORMAL");
    for (int i = 0; i < 1000; ++i) {
        SaleItem line;
        line.product_name = QStringLiteral("测试商品%1 500g").arg(i);
        line.spec_detail_names = QStringLiteral("红色/XL");
        line.bar_code = QStringLiteral("69%1").arg(10000000000 + i);
        line.unit_name = QStringLiteral("件");
        line.prc = 8.5;
        line.disc = 85;
        line.qty = 2;
        line.amt = 17;
        sale.items << line;
    }
    std::vector<double> wall;
    for (auto _ : state) {
        w.logic->currentSale.set(Sale::fromJson(Json::object()));
        w.frame();
        QElapsedTimer t;
        t.start();
        w.logic->currentSale.set(sale);
        w.logic->totalQty = 2000.0;
        emit w.logic->rebuild();
        w.frame();
        wall.push_back(t.nsecsElapsed() / 1e6);
    }
    HDSaleDetailPage *detail = w.tab->detailPage();
    if (!detail || !detail->linesView() || detail->linesView()->model()->rowCount() != 1000)
        state.SkipWithError("the detail does not show 1,000 lines");
    state.counters["open_ms"] = benchlist::percentile(wall, 1.0);
}
BENCHMARK(BM_SaleDetailOpen1000Lines)->Iterations(benchsmoke::pick(5, 2))->Unit(benchmark::kMillisecond);

// 100,000 sales handed to the full table at once, until the table shows them all laid out: the
// longest time the event loop could not answer.
void BM_SaleListLoad100000(benchmark::State &state)
{
    SaleTabWindow w;
    const QList<SaleTransItem> rows = saleBenchRows(100000);
    ICommonRefresher *list = w.tab->listPage()->table()->fullList();
    benchlist::loadCounters(
        state,
        [&] {
            w.logic->items = QList<SaleTransItem>();
            w.logic->fullRefreshController->refreshCompleted();
            w.logic->items = rows;
            emit w.logic->rebuild();
        },
        [&] {
            // Whole once laid out: the scroll range covers every row.
            return list->listView() && list->model()->itemCount() == 100000 &&
                   list->listView()->verticalScrollBar()->maximum() > 99000 * 56;
        });
    benchgoals::add("load_stall", state.counters["longest_stall_ms"]);
    benchgoals::add("load_ms", state.counters["load_ms"]);
    w.frame();
}
BENCHMARK(BM_SaleListLoad100000)->Iterations(benchsmoke::pick(3, 2))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installStartup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The event loop answers while 100,000 sales are laid out: no turn longer than 100 ms.
    if (benchgoals::has("load_stall")) {
        benchgoals::header();
        benchgoals::line("100,000 sales: longest event-loop stall", benchgoals::median("load_stall"), 100.0, "ms",
                         "until laid out " + std::to_string(int(benchgoals::median("load_ms"))) + " ms");
    }
    return 0;
}
