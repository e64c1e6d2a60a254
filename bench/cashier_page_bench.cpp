// The desktop cashier with 5 and with 200 lines in the cart: one scan of goods already in the cart (the
// chooser hands the cart with that line's quantity up by one) until the cart panel and the bottom
// bar have been rebuilt and repainted. The cloud's barcode lookup is not part of it. The frame
// budget is 16 ms.
// scripts/bench cashier_page_bench
#include "api_center/net/http_context.h"
#include "app/main_app.h"
#include "common/utils/mine_log_util.h"
#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "app/startup_ports.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/cashier/hd/hd_bottom_bar_view.h"
#include "ui/pages/cashier/hd/hd_cashier_main_view.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include "list_scroll_support.h"

namespace {

// Measures how long a changed cart takes to appear as a repainted cashier window. The fixture sets
// up temporary storage, offline hooks and the registered cashier logic, then fills the cart
// through the chooser before the views are built. Each timed pass sends a changed cart along that
// same path: the chooser's list is set, the helper callback hands it to the cashier, pending
// deletes and layouts are delivered, and the window is rendered into an image. The ports must be
// installed in main before the fixture asks for the cashier controller.
struct CashierPageBench {
    QTemporaryDir dir;
    CashierLogic *logic = nullptr;
    std::unique_ptr<QWidget> window;
    HDCashierMainView *view = nullptr;

    explicit CashierPageBench(int lines)
    {
        MineLogUtil::setConsoleEnabled(false);
        // The folder has to be set before Storage::init so that the settings saved below land in
        // the temporary directory.
        Storage::setFolderForTest(dir.path());
        Storage::resetForTest();
        Storage::init();
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
        SettingStorage::saveBillSetting(Json{{"small_change_type", 1}, {"enable_small_change", 1}});
        // The check answers false at once, on the caller's own stack, so no pass waits for a
        // network reply.
        FrameworkHooks::instance().checkNetwork = [](std::function<void(bool)> done) { done(false); };
        HttpContext::current().domain = [] { return QStringLiteral("http://127.0.0.1:9"); };
        DI::reset();
        ChooseProductHelper::resetForTest();
        // The cashier as the frame's tab makes it, with the program's ports.
        logic = qobject_cast<CashierLogic *>(TabControllers::controller(MenuMark::cashier));
        QCoreApplication::processEvents();
        QList<SaleItem> items;
        for (int i = 0; i < lines; ++i) {
            SaleItem l;
            l.id = l.product_id = 1000 + i;
            l.product_sku_id = (1000 + i) * 10;
            l.product_name = QStringLiteral("商品 %1 号").arg(i);
            l.unit_name = QStringLiteral("个");
            // Quantities run from 1 to 5 and prices from 3.35 to 9.35. For i = 7 the quantity is 1
            // + 2 = 3, the price 3.35 + 0 and the amount 10.05.
            l.qty = 1 + i % 5;
            l.prc = l.oprc = l.custom_prc1 = 3.35 + i % 7;
            l.amt = l.qty * l.prc;
            l.disc = 100;
            l.flag = QStringLiteral("z");
            items.append(l);
        }
        ChooseProductLogic *chooser = logic->saleChooser();
        chooser->selectedProducts.set(items);
        // Setting the chooser's list and sending the callback are separate steps, and the timed
        // loop repeats both. last() needs at least one line, which the registered sizes of 5 and
        // 200 give.
        ChooseProductHelper::sendNormalProductsCallback(BillType::sale, items.last(), items);
        window = std::make_unique<QWidget>();
        window->resize(1366, 768);
        auto *col = new QVBoxLayout(window.get());
        col->setContentsMargins(0, 0, 0, 0);
        view = new HDCashierMainView(1366, window.get()); // both bound to the registered cashier
        col->addWidget(view, 1);
        col->addWidget(new HDBottomBarView(67, window.get()));
        window->show();
        QCoreApplication::processEvents();
    }
    ~CashierPageBench()
    {
        // The views are bound to the registered cashier, so the window goes before DI::reset. The
        // temporary directory is a member and outlives this body, so storage is pointed elsewhere
        // before the directory is removed.
        window.reset();
        DI::reset();
        ChooseProductHelper::resetForTest();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
};

void BM_CashierScanToRepaint(benchmark::State &state)
{
    CashierPageBench b(int(state.range(0)));
    QImage frame(b.window->size(), QImage::Format_ARGB32_Premultiplied);
    ChooseProductLogic *chooser = b.logic->saleChooser();
    int k = 0;
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const double cpu0 = benchlist::threadCpuMs();
        QList<SaleItem> cart = chooser->selectedProducts();
        // The changed line rotates, so with 5 lines the passes touch 0, 1, 2, 3, 4 and then 0
        // again. The reference points into the local copy, which must not be resized before the
        // callback below has used it.
        SaleItem &line = cart[k++ % cart.size()];
        line.qty += 1;
        line.amt = line.qty * line.prc;
        chooser->selectedProducts.set(cart);
        ChooseProductHelper::sendNormalProductsCallback(BillType::sale, line, cart);
        // Naming the event type delivers only that type. Widgets waiting for deleteLater go first,
        // then the layouts settle, so the render below shows the finished arrangement and its cost
        // falls inside the measured time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QPainter p(&frame);
        b.window->render(&p);
        // Painting ends before either clock is read, so the whole render is counted. Wall time is
        // converted from nanoseconds to milliseconds to match the CPU figure.
        p.end();
        cpu.push_back(benchlist::threadCpuMs() - cpu0);
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    benchlist::frameCounters(state, wall, cpu);
    state.counters["median_frame_cpu_ms"] = benchlist::percentile(cpu, 0.5);
    // Read from the cashier's sale rather than from the chooser, so the counter shows how many
    // lines really arrived.
    state.counters["lines"] = double(b.logic->sale().items.size());
}
BENCHMARK(BM_CashierScanToRepaint)->Arg(5)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen when QApplication is constructed, so the default must be in
    // the environment before that. A value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's cashier ports; no second screen is attached here.
    installStartup([](StartupPorts &ports) { ports.cashier.sendDataToSecondScreen = [](bool) {}; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
