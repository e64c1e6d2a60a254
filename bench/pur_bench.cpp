// The purchase screens: one quantity edit in a 1,000-line purchase editor until the totals and
// the painted table are updated (edit_ms), and scrolling 10,000 purchase rows in the full list
// (each frame a scroll step and a synchronous repaint; worst frame as worst_frame_ms).
// Run: QT_QPA_PLATFORM=offscreen build/bench/pur_bench
#include "router/i_build_page.h"
#include "storage/storage.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/bill/pur/common/pur_edit_logic.h"
#include "ui/pages/bill/pur/common/pur_logic.h"
#include "ui/pages/bill/pur/hd/hd_pur_edit_page.h"
#include "ui/pages/bill/pur/hd/hd_pur_page.h"
#include "ui/pages/bill/pur/hd/stock_bill_routes.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/shared/common_list_view.h"

#include "list_scroll_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>

#include "bench_smoke.h"

namespace {


// Holds one purchase page in a shown window over a temporary storage folder. The folder is
// declared before the window, so it is destroyed after it and outlives any widget still inside.
struct PurBenchWindow {
    PurBenchWindow()
    {
        // The folder is chosen before Storage::init, so that the storage opens in the temporary
        // directory.
        Storage::setFolderForTest(dir.path());
        Storage::init();
        DI::reset();
        ChooseProductHelper::resetForTest();
        // Offline: nothing is asked; rows and lines are put in as if they had come.
        FrameworkHooks::instance().checkNetwork = [](std::function<void(bool)> done) { done(false); };
        // The purchase screens as the start-up hands them, once a process; the pages make their
        // controllers with these ports.
        static const bool registered = (registerStockBillPages(stockBillScreenPorts()), true);
        (void)registered;
        lay = new QVBoxLayout(&window);
        lay->setContentsMargins(0, 0, 0, 0);
        window.resize(1366, 768);
        window.show();
    }
    ~PurBenchWindow()
    {
        // The page goes first, while DI and the chooser state it may use still stand. Deleting it
        // also takes it out of the window, so the window's own destructor does not delete it
        // again; a null page is harmless.
        delete page;
        DI::reset();
        ChooseProductHelper::resetForTest();
    }
    void frame() { benchlist::paintFrame(window); }
    // The page of a route, made by the maker the registration put there.
    template <typename Page>
    Page *open(const QString &key)
    {
        // Gives null when the route yields no binding, no maker, no widget or a widget of another
        // type than Page. In the last case the widget is still kept in page and freed by the
        // destructor.
        const auto made = IBuildPage::createFullPageBindings(SendArguments(key));
        page = made && made->page ? made->page() : nullptr;
        if (page)
            lay->addWidget(page);
        return qobject_cast<Page *>(page);
    }
    QTemporaryDir dir;
    QWidget window;
    QVBoxLayout *lay = nullptr;
    QWidget *page = nullptr;
};

void BM_PurEditorQuantityEdit1000Lines(benchmark::State &state)
{
    PurBenchWindow w;
    HDPurEditPage *editor = w.open<HDPurEditPage>(QStringLiteral("/pur_edit"));
    if (!editor) {
        state.SkipWithError("no purchase editor on /pur_edit");
        return;
    }
    w.frame();
    PurEditLogic *logic = editor->logic();
    // Each line is 2 x 3.5 = 7, so the bill starts at 1,000 x 7 = 7,000. Ids run from 5000 to 5999
    // and sku ids are ten times that, so no two lines share one.
    QList<SaleItem> lines;
    for (int i = 0; i < 1000; ++i) {
        SaleItem l;
        l.id = l.product_id = 5000 + i;
        l.product_sku_id = l.product_id * 10;
        l.product_name = QStringLiteral("进货商品%1 500g").arg(i);
        l.bar_code = QStringLiteral("69%1").arg(10000000000 + i);
        l.unit_name = QStringLiteral("件");
        l.qty = 2;
        l.prc = l.oprc = 3.5;
        l.amt = 7;
        l.disc = 100;
        l.flag = QStringLiteral("z");
        l.trust_column = QStringLiteral("PRC");
        lines << l;
    }
    // The chooser's selection is filled before the callback announces it, and the callback carries
    // the same list with its last line as the one just touched.
    logic->chooser()->selectedProducts.set(lines);
    ChooseProductHelper::sendNormalProductsCallback(BillType::pur, lines.last(), lines);
    w.frame();
    // Without all 1,000 lines in the table the timing would describe a smaller job, so the run
    // stops here.
    if (editor->table(false)->count() != 1000) {
        state.SkipWithError("the editor does not show 1,000 lines");
        return;
    }
    std::vector<double> wall;
    double qty = 2;
    for (auto _ : state) {
        // The quantity grows on every pass (3, 4, 5 and so on), so no edit repeats the value
        // already there.
        qty += 1;
        QElapsedTimer t;
        t.start();
        logic->changeItemQty(500, qty, true);
        w.frame();
        wall.push_back(t.nsecsElapsed() / 1e6);
    }
    // The other 999 lines keep their 7 each and the edited one is qty x 3.5. After 30 passes qty
    // is 32, so the total must be 6,993 + 112 = 7,105; the tolerance absorbs rounding.
    if (std::abs(logic->billAmount - (999 * 7 + qty * 3.5)) > 1e-6)
        state.SkipWithError("the totals did not follow the edit");
    // The median is the headline figure, so one slow frame does not move it; the slowest edit is
    // reported apart.
    state.counters["edit_ms"] = benchlist::percentile(wall, 0.5);
    state.counters["worst_edit_ms"] = benchlist::percentile(wall, 1.0);
}
BENCHMARK(BM_PurEditorQuantityEdit1000Lines)->Iterations(benchsmoke::pick(30, 2))->Unit(benchmark::kMillisecond);

void BM_PurListScroll10000(benchmark::State &state)
{
    PurBenchWindow w;
    HDPurPage *page = w.open<HDPurPage>(QStringLiteral("/hd_pur"));
    if (!page) {
        state.SkipWithError("no purchase list on /hd_pur");
        return;
    }
    w.frame();
    PurLogic *logic = page->logic();
    QList<PurTransItem> rows;
    rows.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        // Starts from what fromJson makes of an empty object, so fields not set below hold its
        // defaults.
        PurTransItem r = PurTransItem::fromJson(Json::object());
        r.id = 1 + i;
        // The row number is padded to six digits, so row 42 ends in 000042 and all codes have
        // equal length.
        r.code = QStringLiteral("JH20261201%1").arg(i, 6, 10, QChar('0'));
        r.status = i % 13 == 0 ? QStringLiteral("INVALID") : QStringLiteral("NORMAL");
        r.company_name = QStringLiteral("华东饮品批发%1").arg(i % 7);
        r.pay_amt = 1200.5 + i;
        r.bill_date = QStringLiteral("2026-12-01");
        r.operator_name = QStringLiteral("店长小林");
        rows << r;
    }
    // Rows and total are both in place before refreshCompleted, so whatever reacts to it finds
    // them agreeing.
    logic->items = rows;
    logic->total = 10000;
    logic->fullRefreshController->refreshCompleted();
    w.frame();
    ICommonRefresher *list = page->listPage()->listView()->table()->fullList();
    // The row count and the inner view are checked before the scroll bar is taken from that view,
    // which would otherwise be reached through a null pointer.
    if (list->itemCount() != 10000 || !list->listView()) {
        state.SkipWithError("the table does not show 10,000 rows");
        return;
    }
    QScrollBar *bar = list->listView()->verticalScrollBar();
    benchlist::untilWhole(list);
    benchlist::scrollEndToEnd(state, bar, [&w] { w.frame(); });
}
// The argument is the scroll step, read from the state. One iteration is a whole pass down the
// list, so the count is fixed at 1.
BENCHMARK(BM_PurListScroll10000)->Arg(benchsmoke::pick(56, 100000))->Arg(benchsmoke::pick(560, 100000))->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which reads the variable as it is constructed. A platform
    // already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
