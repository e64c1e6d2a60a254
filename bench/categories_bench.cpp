// The category manager's tree of 2,000 categories opened with every category expanded (one
// frame), and the bulk label list holding 10,000 rows scrolled frame by frame (worst_frame_ms).
// Run: QT_QPA_PLATFORM=offscreen build/bench/categories_bench
#include "storage/storage.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/product/bulk_operation/mobile_bulk_print_product_page.h"
#include "ui/pages/product/category/category_tree_view.h"

#include "list_scroll_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>

#include "bench_smoke.h"

namespace {


// Times the opening of a fully expanded category tree and the scrolling of a long label list. Both
// share this frame step: it delivers posted events so that layouts are settled, processes events
// until the platform has exposed the window, then repaints synchronously. The tree case builds a
// new logic and window in each iteration and reports its own time, while the scroll case fills one
// list and passes this step to the scroll helper as its frame callback.
void categoriesFrame(QWidget &window)
{
    QCoreApplication::sendPostedEvents();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    window.repaint();
}

void BM_CategoryTree2000OpenExpandAll(benchmark::State &state)
{
    QTemporaryDir dir;
    Storage::setFolderForTest(dir.path());
    Storage::init();
    size_t rows = 0;
    for (auto _ : state) {
        // 200 top-level categories with 9 sub-categories each: 2,000 nodes.
        CategoryManageLogic logic;
        QList<ICategoryPtr> top;
        for (int r = 0; r < 200; ++r) {
            QList<ICategoryPtr> kids;
            for (int c = 0; c < 9; ++c)
                kids << ICategory::create(10000 + r * 10 + c, QStringLiteral("子分类 %1-%2").arg(r).arg(c));
            // Parents take ids 1000 to 1199 and children start at 10000, so the two ranges cannot
            // meet. For r = 3 and c = 4 the child is 10034 under parent 1003. In total 200 + 200 *
            // 9 = 2,000 nodes.
            top << ICategory::create(1000 + r, QStringLiteral("分类 %1").arg(r), 0, kids);
        }
        // The clock starts once the category objects exist, so only the tree data, the expansion,
        // the widgets and the first frame are counted.
        QElapsedTimer t;
        t.start();
        logic.categories = top;
        logic._initTreeViewData(false);
        // Expanding the root's children is enough, because the sub-categories have no children of
        // their own.
        for (const ICategoryPtr &c : logic.root->children)
            logic.treeController->setExpansionState(c.get(), true);
        // Declared after the logic, so at the end of an iteration the window and the tree inside
        // it are destroyed while the logic they point to is still alive.
        QWidget window;
        auto *lay = new QVBoxLayout(&window);
        lay->setContentsMargins(0, 0, 0, 0);
        auto *tree = new CategoryTreeView(&logic, {});
        lay->addWidget(tree);
        window.resize(844, 768);
        window.show();
        categoriesFrame(window);
        // Manual time is given in seconds, hence the division by 1e9. It is taken before the
        // window closes, so the teardown is left out.
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        rows = size_t(tree->tree()->flatList().size());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_CategoryTree2000OpenExpandAll)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BulkPrint10000RowsScroll(benchmark::State &state)
{
    QTemporaryDir dir;
    Storage::setFolderForTest(dir.path());
    Storage::init();
    DI::reset();
    FrameworkHooks::instance().checkNetwork = [](std::function<void(bool)> done) { done(false); };
    // Registered as the page does (the list finds it by type); offline, its first load asks
    // nothing, and the rows are put in as if they had paged in.
    BulkPrintProductLogic &logic = *DI::put<BulkPrintProductLogic>(new BulkPrintProductLogic);
    QList<PrintProductItem> list;
    list.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        PrintProductItem r;
        r.name = QStringLiteral("商品%1 矿泉水").arg(i + 1);
        // Two neighbouring rows share one sku and differ in unit: rows 6 and 7 both get 100003,
        // with unit index 0 and 1.
        r.product_sku_id = 100000 + i / 2;
        r.unit_index = i % 2;
        r.unit_name = i % 2 ? QStringLiteral("箱") : QStringLiteral("瓶");
        r.sku_number = QStringLiteral("SP%1").arg(i, 5, 10, QChar('0'));
        // The eleven-digit number after the two-digit prefix keeps each code at 13 digits, and
        // adding i makes it unique.
        r.bar_code = QStringLiteral("69%1").arg(10000000000LL + i);
        r.spec_base_name_list = {QStringLiteral("550ml")};
        list << r;
    }
    QWidget window;
    auto *lay = new QVBoxLayout(&window);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *view = new MobileBulkPrintProductListView(MobileBulkProductPageArgs{.emptyText = QStringLiteral("暂无数据"), .rowHeight = 132});
    lay->addWidget(view);
    window.resize(390, 844);
    window.show();
    // The rows go in after the window is shown, and the frame that follows lets the list take them
    // up before its count is checked.
    logic.items = list;
    categoriesFrame(window);
    QScrollBar *bar = view->refresher()->listView()->verticalScrollBar();
    // A short list would scroll quickly and give a flattering figure, so the run is refused.
    // SkipWithError does not leave the function, hence the return.
    if (view->refresher()->itemCount() != 10000) {
        state.SkipWithError("the list does not show 10,000 rows");
        return;
    }
    benchlist::untilWhole(view->refresher());
    benchlist::scrollEndToEnd(state, bar, [&window] { categoriesFrame(window); });
    DI::reset();
}
// One iteration is a complete scroll run, so the count is fixed at 1 instead of being raised until
// the library's minimum time is reached.
BENCHMARK(BM_BulkPrint10000RowsScroll)->Arg(benchsmoke::pick(60, 100000))->Arg(benchsmoke::pick(600, 100000))->Iterations(1)->Unit(benchmark::kMillisecond);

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
