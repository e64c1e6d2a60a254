// The goods editor with a goods of 200 SKUs (10 colours x 10 sizes x 2 units): opening it in the
// edit sheet's form (record in, form built, one frame), and one value toggled (SKU, price and stock
// rows rebuilt, the stock table rebuilt, one frame). Aim: one frame (16 ms).
// Run: QT_QPA_PLATFORM=offscreen build/bench/goods_edit_bench
#include "storage/storage.h"
#include "ui/base/di.h"
#include "ui/pages/product/edit/common/product_add_edit_logic.h"
#include "ui/pages/product/edit/hd/hd_product_add_edit_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

// The window must already have been shown, or the wait for exposure never ends. Posted events go
// out first so that layout and rebuild work already queued is paid for in this frame, and
// repaint() paints before it returns, so a timer read afterwards includes the painting.
void goodsEditFrame(QWidget &window)
{
    QCoreApplication::sendPostedEvents();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    window.repaint();
}

// Value ids are built from the spec id: spec 401 gets 40101 to 40110 and spec 402 gets 40201 to
// 40210. Up to 100 values per spec the ranges of neighbouring specs cannot meet.
SpecItem goodsEditSpec(int64_t id, const QString &name, int values)
{
    SpecItem s;
    s.id = id;
    s.name = name;
    for (int i = 0; i < values; ++i) {
        SpecDetail d;
        d.id = id * 100 + i + 1;
        d.name = name + QString::number(i + 1);
        s.spec_details << d;
    }
    return s;
}

// Every colour, size and unit combination gets one SKU, one price and one stock row, tied together
// by the same two value ids and unit_index: 10 x 10 x 2 = 200 of each. The result is JSON, so that
// the logic has to read it as it would a received record.
Json goodsEditRecord()
{
    ProductDetail g;
    g.base.id = 9001;
    g.base.name = QStringLiteral("两百个SKU的T恤");
    g.base.spec_num = 2;
    Unit piece, box;
    piece.id = 3;
    piece.name = QStringLiteral("件");
    box.id = 6;
    box.name = QStringLiteral("箱");
    box.unit_index = 1;
    box.ratio_forward = 20;
    g.unit_list = {piece, box};
    g.spec_list = {goodsEditSpec(401, QStringLiteral("颜色"), 10), goodsEditSpec(402, QStringLiteral("尺码"), 10)};
    for (const SpecDetail &c : g.spec_list[0].spec_details)
        for (const SpecDetail &s : g.spec_list[1].spec_details)
            for (const Unit &u : g.unit_list) {
                SpecUnitSkuItem sku;
                sku.spec_detail1st_id = c.id;
                sku.spec_detail2nd_id = s.id;
                sku.unit_index = u.unit_index;
                // The size is read before the append, so ids run from 50000 to 50199 without a
                // gap.
                sku.product_sku_id = 50000 + g.spec_unit_sku_list.size();
                // The row number is padded to 11 digits after "69", giving 13 characters: row 7
                // becomes 6900000000007.
                sku.code = QStringLiteral("69%1").arg(g.spec_unit_sku_list.size(), 11, 10, QLatin1Char('0'));
                g.spec_unit_sku_list << sku;
                PrcItem p;
                p.spec_detail1st_id = c.id;
                p.spec_detail2nd_id = s.id;
                p.unit_index = u.unit_index;
                p.custom_prc1 = 59;
                g.prc_list << p;
                StockListItem st;
                // The same id as the one house that GoodsEditSetup puts into houseList.
                st.house_id = 1;
                st.spec_detail1st_id = c.id;
                st.spec_detail2nd_id = s.id;
                st.unit_index = u.unit_index;
                st.cur_stock = 8;
                g.stock_list << st;
            }
    return g.toJson();
}

// Holds a fresh logic and an empty window; the benchmark builds the form itself, so that it can
// choose whether this is timed.
struct GoodsEditSetup {
    QTemporaryDir dir;
    ProductAddEditLogic *logic = nullptr;
    QWidget window;
    HDProductAddEditView *form = nullptr;
    GoodsEditSetup()
    {
        // The folder is set before init() so that storage starts in the temporary directory.
        Storage::setFolderForTest(dir.path());
        Storage::init();
        DI::reset();
        logic = new ProductAddEditLogic({}); // nothing above the goods is told here
        logic->initConstant(); // no start-up loads: nothing answers here
        logic->operation = Operation::modify;
        House h;
        h.id = 1;
        logic->houseList.set({h});
    }
    ~GoodsEditSetup()
    {
        // The form works on the logic's pointer, so it goes first. Deleting it also takes it out
        // of its parent window, which is destroyed later and would otherwise delete it too.
        delete form;
        delete logic;
        DI::reset();
    }
};

void BM_GoodsEdit200SkusOpen(benchmark::State &state)
{
    const Json record = goodsEditRecord();
    size_t rows = 0;
    for (auto _ : state) {
        GoodsEditSetup s;
        QElapsedTimer t;
        // Started after the setup is built; only reading the record, building the form and the
        // first frame count.
        t.start();
        s.logic->receiveProductDetail(record);
        auto *lay = new QVBoxLayout(&s.window);
        s.form = new HDProductAddEditView(s.logic);
        lay->addWidget(s.form);
        s.window.resize(1366, 768);
        s.window.show();
        goodsEditFrame(s.window);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        rows = size_t(s.logic->goods().spec_unit_sku_list.size());
    }
    state.counters["skus"] = double(rows);
}
// Manual time is needed because the setup is made and torn down inside the loop, where the normal
// clock would count it.
BENCHMARK(BM_GoodsEdit200SkusOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GoodsEdit200SkusToggleValue(benchmark::State &state)
{
    GoodsEditSetup s;
    s.logic->receiveProductDetail(goodsEditRecord());
    auto *lay = new QVBoxLayout(&s.window);
    s.form = new HDProductAddEditView(s.logic);
    lay->addWidget(s.form);
    s.window.resize(1366, 768);
    s.window.show();
    goodsEditFrame(s.window);
    // A copy of the full size list, taken before the first toggle, since the goods' own list
    // changes with each choice.
    const QList<SpecDetail> all = s.logic->goods().spec_list[1].spec_details;
    bool dropped = false;
    for (auto _ : state) {
        // One size off, then on again: each a rebuild of 180 or 200 SKU, price and stock rows.
        QList<SpecDetail> values = all;
        // The first iteration drops the last size, leaving 10 x 9 x 2 = 180 rows; the second
        // passes the full list and returns to 200.
        if (!dropped)
            values.removeLast();
        dropped = !dropped;
        QElapsedTimer t;
        t.start();
        s.logic->chooseSpec(values, 402);
        s.logic->toUpdateSpec();
        goodsEditFrame(s.window);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
    // Read after the last toggle, so it depends on the number of iterations: 200 after an even
    // count, 180 after an odd one.
    state.counters["skus"] = double(s.logic->goods().spec_unit_sku_list.size());
}
BENCHMARK(BM_GoodsEdit200SkusToggleValue)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform while being constructed. A value set
    // by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
