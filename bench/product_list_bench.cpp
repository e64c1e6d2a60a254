// The desktop goods list: scrolling 10,000 loaded goods rows end to end (each frame a scroll step
// and a synchronous repaint), and appending one page of ten to them (each append a frame); both
// report the frame counters of list_scroll_support.h.
// Run: QT_QPA_PLATFORM=offscreen build/bench/product_list_bench
#include "storage/storage.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/product/tab/common/product_list_logic.h"
#include "ui/pages/product/tab/hd/hd_product_list_page.h"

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

#include "bench_smoke.h"

namespace {


QList<ProductTransItem> productBenchRows(int from, int n)
{
    QList<ProductTransItem> rows;
    rows.reserve(n);
    for (int i = from; i < from + n; ++i) {
        ProductTransItem r;
        r.id = 100000 + i;
        // One name in four runs onto the row's second line.
        r.name = i % 4 == 0 ? QStringLiteral("商品%1 农夫山泉饮用天然水550ml整箱装 家庭装二十四瓶 限时特惠 囤货必备 送货上门").arg(i)
                            : QStringLiteral("商品%1 农夫山泉饮用天然水550ml整箱装").arg(i);
        r.bar_code = QStringLiteral("69%1").arg(i, 11, 10, QChar('0'));
        r.status = i % 13 == 0 ? 2 : 1;
        r.unit_name = QStringLiteral("瓶");
        r.sum_stock = 250 + i % 97;
        r.min_custom_prc1 = 2.5;
        r.max_custom_prc1 = 2.5;
        r.min_custom_prc2 = i % 3 ? 2.2 : 0;
        Unit base;
        base.name = QStringLiteral("瓶");
        r.unit_list = {base};
        if (i % 5 == 0) {
            Unit box;
            box.name = QStringLiteral("箱");
            box.unit_index = 1;
            box.ratio_forward = 24;
            r.unit_list << box;
        }
        rows << r;
    }
    return rows;
}

struct ProductListWindow {
    ProductListWindow()
    {
        Storage::setFolderForTest(dir.path());
        Storage::init();
        DI::reset();
        // Offline: nothing is asked; the rows are put in as if they had paged in.
        FrameworkHooks::instance().checkNetwork = [](std::function<void(bool)> done) { done(false); };
        FrameworkHooks::instance().isLogin = [] { return false; };
        auto *lay = new QVBoxLayout(&window);
        lay->setContentsMargins(0, 0, 0, 0);
        page = new HDProductListPage;
        logic = page->logic();
        lay->addWidget(page);
        window.resize(1366, 768);
        window.show();
        frame();
    }
    ~ProductListWindow()
    {
        delete page;
        DI::reset();
    }
    void frame() { benchlist::paintFrame(window); }

    QTemporaryDir dir;
    QWidget window;
    HDProductListPage *page = nullptr;
    ProductListLogic *logic = nullptr;
};

void BM_ProductListScroll10000(benchmark::State &state)
{
    ProductListWindow w;
    w.logic->products = productBenchRows(0, 10000);
    w.logic->refreshController()->refreshCompleted();
    w.frame();
    ICommonRefresher *list = w.page->listView()->refresher();
    if (list->itemCount() != 10000 || !list->listView()) {
        state.SkipWithError("the list does not show 10,000 rows");
        return;
    }
    QScrollBar *bar = list->listView()->verticalScrollBar();
    benchlist::untilWhole(list);
    benchlist::savePictures(w.window, bar, QStringLiteral("goods_%1").arg(state.range(0)), [&w] { w.frame(); });
    benchlist::scrollEndToEnd(state, bar, [&w] { w.frame(); });
}
BENCHMARK(BM_ProductListScroll10000)->Arg(benchsmoke::pick(80, 100000))->Arg(benchsmoke::pick(800, 100000))->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ProductListAppendPage(benchmark::State &state)
{
    ProductListWindow w;
    w.logic->products = productBenchRows(0, 10000);
    w.frame();
    int next = 10000;
    std::vector<double> wall;
    for (auto _ : state) {
        const QList<ProductTransItem> page = productBenchRows(next, 10);
        next += 10;
        QElapsedTimer t;
        t.start();
        w.logic->reloadData(page);
        w.frame();
        wall.push_back(t.nsecsElapsed() / 1e6);
    }
    benchlist::frameCounters(state, wall);
    state.counters["rows"] = double(w.logic->products().size());
}
BENCHMARK(BM_ProductListAppendPage)->Iterations(benchsmoke::pick(50, 2))->Unit(benchmark::kMillisecond);

// 100,000 goods handed to the list at once (as one answer of that size would), until the list
// shows them all and is painted: the longest time the event loop could not answer.
void BM_ProductListLoad100000(benchmark::State &state)
{
    ProductListWindow w;
    const QList<ProductTransItem> rows = productBenchRows(0, 100000);
    ICommonRefresher *list = w.page->listView()->refresher();
    benchlist::loadCounters(
        state,
        [&] {
            w.logic->products = QList<ProductTransItem>();
            w.logic->refreshController()->refreshCompleted();
            w.logic->products = rows;
        },
        [&] {
            // Whole once laid out: the scroll range covers every row.
            return list->listView() && list->model()->itemCount() == 100000 &&
                   list->listView()->verticalScrollBar()->maximum() > 99000 * HDProductListCell::kHeight;
        });
    w.frame();
}
BENCHMARK(BM_ProductListLoad100000)->Iterations(benchsmoke::pick(3, 2))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
