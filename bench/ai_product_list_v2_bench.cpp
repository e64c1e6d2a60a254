// The recognised goods list with 200 lines: building the page until its table is painted
// (open_ms), deleting a line in the middle until the table is repainted (delete_ms), and
// scrolling the 200 painted rows (each frame a scroll step and a synchronous repaint).
// Run: QT_QPA_PLATFORM=offscreen build/bench/ai_product_list_v2_bench
#include "app/main_app.h"
#include "router/i_build_page.h"
#include "storage/storage.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/ai/recognition/ai_product_list_v2_logic.h"
#include "ui/pages/ai/recognition/v2/ai_product_list_v2_page.h"
#include "ui/pages/bill/pur/hd/hd_pur_edit_page.h"

#include "list_scroll_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>
#include <benchmark/benchmark.h>

#include "bench_smoke.h"

namespace {

// Three benchmarks share this fixture, which gives each run a temporary store, an emptied
// container, a network check that answers no and a shown window. The goods lines travel as route
// arguments: aiListBenchArguments makes them, aiListPage has the route build the page from them,
// and the benchmark adds the page to the layout and paints it with frame(). Opening rebuilds the
// page in each iteration, while deleting and scrolling build it once before the timed loop.
struct AiListBenchWindow {
    AiListBenchWindow()
    {
        Storage::setFolderForTest(dir.path());
        Storage::init();
        DI::reset();
        // Offline: the goods query fails at once and the lines keep what was read.
        FrameworkHooks::instance().checkNetwork = [](std::function<void(bool)> done) { done(false); };
        FrameworkHooks::instance().showToast = [](const QString &) {};
        lay = new QVBoxLayout(&window);
        lay->setContentsMargins(0, 0, 0, 0);
        window.resize(1366, 768);
        window.show();
    }
    ~AiListBenchWindow()
    {
        // The page goes first, before the container is emptied. A deleted widget leaves its parent
        // and layout, so the window, destroyed after this body as a member, does not delete it
        // again.
        delete page;
        DI::reset();
    }
    void frame() { benchlist::paintFrame(window); }
    QTemporaryDir dir;
    QWidget window;
    QVBoxLayout *lay = nullptr;
    AIProductListV2Page *page = nullptr;
};

// 200 lines: every third matched, every fifth of the rest with several attributes.
SendArguments aiListBenchArguments()
{
    auto send = std::make_shared<AIProductListV2SendPop>();
    for (int i = 0; i < 200; ++i) {
        AIProductModel m;
        // Row 9 is matched (product 5009, SKU 50090), row 10 has several specs (product 5010, SKU
        // 0, no name) and row 11 has product 0. has_product is settled first, so row 15, divisible
        // by 3 and by 5, counts as matched only.
        m.has_product = i % 3 == 0;
        m.multiple_spec = !m.has_product && i % 5 == 0;
        m.product_id = m.has_product || m.multiple_spec ? 5000 + i : 0;
        m.product_sku_id = m.has_product ? m.product_id * 10 : 0;
        m.name = m.has_product ? QStringLiteral("识别商品%1 500ml").arg(i) : QString();
        m.spec_detail_names = m.has_product ? QStringLiteral("箱装") : QString();
        m.qty = 1 + i % 12;
        // Every seventh line has no price, so its amount is 0 too. Row 10 gets quantity 11 at 2.5
        // + 1 = 3.5, which makes 38.5.
        m.oprc = i % 7 == 0 ? 0 : 2.5 + i % 9;
        m.amt = m.qty * m.oprc;
        m.unit_name = QStringLiteral("瓶");
        UserText u;
        u.product_name = QStringLiteral("单据商品名称%1").arg(i);
        u.spec_name = QStringLiteral("规格");
        u.qty = QString::number(m.qty);
        u.unit_name = QStringLiteral("瓶");
        m.user_text = u;
        send->products << m;
    }
    return SendArguments(QStringLiteral("/ai_product_list_v2"), ITransition::present, FromWhere::none, QString(), QString(), send);
}

// The list as its route makes it, with the start-up's ports.
AIProductListV2Page *aiListPage(const SendArguments &args)
{
    const auto built = IBuildPage::createFullPageBindings(args);
    // Null when the route gives no page or one of another class; built->page is a callable, tested
    // before it is called.
    return built && built->page ? qobject_cast<AIProductListV2Page *>(built->page()) : nullptr;
}

void BM_AiProductListV2Open200(benchmark::State &state)
{
    AiListBenchWindow w;
    const SendArguments args = aiListBenchArguments();
    std::vector<double> wall;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Deleting the previous page is inside the timed part; on the first iteration the pointer
        // is null and delete does nothing.
        delete w.page;
        w.page = aiListPage(args);
        w.lay->addWidget(w.page);
        w.frame();
        wall.push_back(t.nsecsElapsed() / 1e6);
    }
    if (w.page->table()->count() != 200)
        state.SkipWithError("the table does not show 200 lines");
    state.counters["open_ms"] = benchlist::percentile(wall, 0.5);
    state.counters["worst_open_ms"] = benchlist::percentile(wall, 1.0);
}
BENCHMARK(BM_AiProductListV2Open200)->Iterations(benchsmoke::pick(20, 2))->Unit(benchmark::kMillisecond);

void BM_AiProductListV2Delete(benchmark::State &state)
{
    AiListBenchWindow w;
    w.page = aiListPage(aiListBenchArguments());
    w.lay->addWidget(w.page);
    w.frame();
    std::vector<double> wall;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The middle is taken from the current size: index 100 of 200 rows, then 99 of 199.
        w.page->logic()->deleteRow(w.page->logic()->rows.size() / 2);
        w.frame();
        wall.push_back(t.nsecsElapsed() / 1e6);
    }
    // wall has one entry for each delete, so 50 iterations must leave 150 lines and a smoke run's
    // 2 must leave 198.
    if (w.page->table()->count() != 200 - int(wall.size()))
        state.SkipWithError("the table did not follow the deletes");
    state.counters["delete_ms"] = benchlist::percentile(wall, 0.5);
    state.counters["worst_delete_ms"] = benchlist::percentile(wall, 1.0);
}
// The count is fixed because each iteration uses up a row; a count chosen by the library could run
// through all 200.
BENCHMARK(BM_AiProductListV2Delete)->Iterations(benchsmoke::pick(50, 2))->Unit(benchmark::kMillisecond);

void BM_AiProductListV2Scroll200(benchmark::State &state)
{
    AiListBenchWindow w;
    w.page = aiListPage(aiListBenchArguments());
    w.lay->addWidget(w.page);
    w.frame();
    ICommonRefresher *list = w.page->table()->list();
    if (list->itemCount() != 200 || !list->listView()) {
        state.SkipWithError("the table does not show 200 lines");
        return;
    }
    QScrollBar *bar = list->listView()->verticalScrollBar();
    benchlist::scrollEndToEnd(state, bar, [&w] { w.frame(); });
}
BENCHMARK(BM_AiProductListV2Scroll200)->Arg(benchsmoke::pick(64, 100000))->Arg(benchsmoke::pick(640, 100000))->Iterations(benchsmoke::pick(3, 2))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the default must be in
    // the environment before that; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installStartup(); // the program's ports for the pages the benchmark opens
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
