// The desktop goods grid with 10,000 tiles in its list model: one frame of the grid painted after a
// scroll step of one tile line, and the model taking 10,000 rows. The frame budget is 16 ms.
// scripts/bench choose_grid_bench
#include "api_center/net/http_context.h"
#include "common/utils/mine_log_util.h"
#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_view.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Measures the desktop goods grid in two ways: painting its viewport after a scroll step, and
// handing its logic a full set of rows. This function makes the rows, with names, prices and stock
// that vary by index so that tiles differ. GridBench sets up storage, offline hooks, the sale
// chooser's logic and the view, and both benchmarks then feed rows in through the logic's
// products, never through the view.
QList<ProductTransItem> gridBenchRows(int n)
{
    static const char *names[] = {"矿泉水 550ml", "薯片 番茄味 大包装家庭分享装", "牛肉干 五香", "方便面 红烧牛肉",
                                  "洗洁精", "混合坚果 每日坚果礼盒", "纯牛奶", "苹果 红富士"};
    QList<ProductTransItem> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        ProductTransItem r;
        r.id = 10000 + i;
        // The eight names repeat, and the appended index keeps them distinct: row 10 gets the
        // third name followed by 10. The modulus must match the length of the array.
        r.name = QString::fromUtf8(names[i % 8]) + QString::number(i);
        r.unit_name = QStringLiteral("个");
        Unit u;
        u.name = QStringLiteral("个");
        Unit box;
        box.name = QStringLiteral("箱");
        box.unit_index = 1;
        box.ratio_forward = 12;
        r.unit_list = {u, box};
        PrcItem p;
        p.custom_prc1 = 3.5 + i % 7;
        p.custom_prc2 = 3.0;
        p.pur_prc = 2.0;
        r.prc_list = {p};
        // Every thirteenth row, starting with row 0, is out of stock. Row 14 has 114 and row 26
        // has 0.
        r.sum_stock = i % 13 ? 100 + i % 50 : 0;
        r.product_sku_ids = {r.id * 10};
        rows.push_back(r);
    }
    return rows;
}

struct GridBench {
    QTemporaryDir dir;
    ChooseProductLogic *logic = nullptr;
    std::unique_ptr<HDChooseProductView> view;

    GridBench()
    {
        MineLogUtil::setConsoleEnabled(false);
        Storage::setFolderForTest(dir.path());
        Storage::resetForTest();
        Storage::init();
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
        SettingStorage::saveProductSetting(Json{{"enable_product_stock", 1}});
        // No cloud here: the chooser's first loads find no network and an unreachable host.
        FrameworkHooks::instance().checkNetwork = [](std::function<void(bool)> done) { done(false); };
        HttpContext::current().domain = [] { return QStringLiteral("http://127.0.0.1:9"); };
        // The view is given only the bill type and no pointer, so the logic for that type is put
        // in place first.
        logic = ChooseProductHelper::putChooseProductLogic(BillType::sale);
        view = std::make_unique<HDChooseProductView>(BillType::sale, 1366);
        view->resize(view->width(), 700);
        view->show();
        // Work queued by opening the view runs here, before a benchmark puts its own rows in.
        QCoreApplication::processEvents();
        // This text occurs in three of the eight names, those at index 2, 3 and 6, so matching and
        // non-matching tiles are mixed.
        logic->searchText = QStringLiteral("牛");
    }
    ~GridBench()
    {
        // The view goes first, while the logic it was opened on still exists.
        view.reset();
        DI::reset();
        ChooseProductHelper::resetForTest();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    QListView *list() const { return view->grid()->listView(); }
};

void BM_GridFramePerScrollStep(benchmark::State &state)
{
    GridBench b;
    b.logic->products.set(gridBenchRows(10000));
    QCoreApplication::processEvents();
    QListView *list = b.list();
    if (!list) {
        state.SkipWithError("no grid");
        return;
    }
    // Item views may postpone their layout. Forcing it here settles the scroll range before the
    // loop reads maximum(), and keeps the layout of 10,000 items out of the first timed frame.
    list->doItemsLayout();
    QWidget *viewport = list->viewport();
    QImage frame(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = list->verticalScrollBar();
    const int step = 190; // one line of tiles and its gap
    for (auto _ : state) {
        // Past the end the scroll starts again from the top: with a maximum of 900, a value of 760
        // leads to 950 and so to 0. Without this the bar would stay at its maximum and later
        // frames would repaint the same place.
        int next = bar->value() + step;
        if (next > bar->maximum())
            next = 0;
        bar->setValue(next);
        // The painter lives for one pass only, so painting on the image has ended before the next
        // pass opens another painter on it.
        QPainter p(&frame);
        viewport->render(&p);
    }
    state.counters["lines"] = double(list->model()->rowCount());
    // A value of 0 here would mean that the bar never moved and every frame showed the same tiles.
    state.counters["max_scroll"] = double(bar->maximum());
}
BENCHMARK(BM_GridFramePerScrollStep)->Unit(benchmark::kMillisecond);

void BM_GridTakes10000Rows(benchmark::State &state)
{
    GridBench b;
    const QList<ProductTransItem> rows = gridBenchRows(10000);
    for (auto _ : state) {
        b.logic->products.set(rows);
        // The list is emptied outside the timed part, so each measured set starts from no rows and
        // does not replace equal ones.
        state.PauseTiming();
        b.logic->products.set({});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridTakes10000Rows)->Unit(benchmark::kMillisecond);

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
