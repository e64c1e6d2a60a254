// A scanned code to the cart's totals with 200 lines in the sale cart: the code of a line in the
// cart (it grows), and a product just answered for a code (a new line, then removed again).
// scripts/bench choose_bench
#include "common/utils/mine_log_util.h"
#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times a barcode's way into a sale cart and on to the cart's totals, once for goods already in
// the cart and once for goods that are new to it. This builder makes goods with two units, a piece
// and a box of 12, whose sku and codes derive from the id: 1003 gives sku 10030 and codes
// 6900000010030 and 6900000010031. BenchCart fills a chooser with such goods and keeps a second
// copy of the cart through the helper's callback, so the cost of that listener is part of each
// change.
ProductDetail benchGoods(int64_t id)
{
    ProductDetail d;
    d.base.id = id;
    d.base.name = QStringLiteral("商品%1").arg(id);
    d.base.status = 1;
    for (int u = 0; u < 2; ++u) {
        Unit unit;
        unit.id = id * 10 + u;
        unit.name = u ? QStringLiteral("箱") : QStringLiteral("个");
        unit.unit_index = u;
        unit.ratio_forward = u ? 12 : 1;
        d.unit_list.push_back(unit);
        SpecUnitSkuItem s;
        s.code = QString::number(6900000000000 + id * 10 + u);
        s.product_sku_id = id * 10;
        s.unit_index = u;
        d.spec_unit_sku_list.push_back(s);
        PrcItem p;
        p.product_sku_id = id * 10;
        p.unit_index = u;
        p.custom_prc1 = u ? 30.0 : 2.5;
        p.custom_prc2 = u ? 28.0 : 2.2;
        p.pur_prc = 1.0;
        d.prc_list.push_back(p);
    }
    d.base.bar_code = d.spec_unit_sku_list.first().code;
    StockListItem row;
    row.product_sku_id = id * 10;
    row.cur_stock = 500;
    d.stock_list.push_back(row);
    return d;
}

struct BenchCart {
    QTemporaryDir dir;
    ChooseProductLogic logic{BillType::sale};
    QList<SaleItem> editorCopy;
    double shown = 0;

    explicit BenchCart(int lines)
    {
        MineLogUtil::setConsoleEnabled(false);
        Storage::setFolderForTest(dir.path());
        Storage::resetForTest();
        Storage::init();
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
        // The cashier copies the cart on every change, as the real editor does.
        ChooseProductHelper::acceptNormalProductsCallback(BillType::sale, [this](const QList<SaleItem> &cart, const SaleItem &) {
            // QList shares its data on assignment, so the elements are really copied only when one
            // of the sharing lists is next written to.
            editorCopy = cart;
        });
        // The sku passed along must follow the same id * 10 rule that benchGoods uses, or it would
        // match none of the goods' units and prices.
        for (int i = 0; i < lines; ++i)
            logic._addNoSpecProduct(benchGoods(1000 + i), (1000 + i) * 10);
    }
    ~BenchCart()
    {
        // The registered callback captures this object, so the helper is reset before the object
        // is gone.
        ChooseProductHelper::resetForTest();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
};

void BM_ScanCodeInCart(benchmark::State &state)
{
    BenchCart cart(int(state.range(0)));
    const QString code = cart.logic.selectedProducts().last().bar_code;
    for (auto _ : state) {
        cart.logic.queryProductDetailFromBarcode(code);
        // Reading both totals puts their cost inside the timed part, and DoNotOptimize keeps the
        // compiler from dropping the result.
        cart.shown = cart.logic.totalAmt() + cart.logic.totalSelectedQty();
        benchmark::DoNotOptimize(cart.shown);
    }
}
BENCHMARK(BM_ScanCodeInCart)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_ScanCodeNewLine(benchmark::State &state)
{
    BenchCart cart(int(state.range(0)));
    // Id 9999 lies outside the 1000 to 1199 used by 200 lines, so the goods are not in the cart
    // yet. The last code belongs to the box unit, 6900000099991.
    const ProductDetail d = benchGoods(9999);
    const QString code = d.spec_unit_sku_list.last().code;
    for (auto _ : state) {
        cart.logic.parseProductDetailsFromBarcode(code, d);
        cart.shown = cart.logic.totalAmt() + cart.logic.totalSelectedQty();
        benchmark::DoNotOptimize(cart.shown);
        // Removing the line again, untimed, brings the cart back to its starting size. Otherwise
        // the next pass would find the goods already there. The index counts on the new line being
        // the last one.
        state.PauseTiming();
        cart.logic.deleteProduct(int(cart.logic.selectedProducts().size()) - 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScanCodeNewLine)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
