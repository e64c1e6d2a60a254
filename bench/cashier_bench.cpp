// The cashier's amounts for a sale with 20 full-reduction activities: activities, bill amount and
// header amounts with cash rounding on; the whole recomputation after a cart change (chooser cart
// refilled); and the cashier's work on a cart change as the chooser hands it over (one line counted
// up), at 5 and at 200 lines with five activities: the two should cost the same.
// scripts/bench cashier_bench
#include "bench_cashier_ports.h"
#include "common/utils/mine_log_util.h"
#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "ui/base/di.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"

#include <QCoreApplication>
#include <algorithm>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct BenchCashier {
    QTemporaryDir dir;
    CashierLogic *logic = nullptr;

    BenchCashier(int lines, int activities)
    {
        MineLogUtil::setConsoleEnabled(false);
        Storage::setFolderForTest(dir.path());
        Storage::resetForTest();
        Storage::init();
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
        SettingStorage::saveBillSetting(Json{{"small_change_type", 3}, {"enable_small_change", 1}});
        DI::reset();
        ChooseProductHelper::resetForTest();
        // The controllers without a screen: what they would show or ask goes nowhere.
        logic = DI::put(new CashierLogic(benchports::screenless()));
        QList<SaleItem> items;
        for (int i = 0; i < lines; ++i) {
            SaleItem l;
            l.id = l.product_id = 1000 + i;
            l.product_sku_id = (1000 + i) * 10;
            l.qty = 1 + i % 5;
            l.prc = l.oprc = 3.35 + i % 7;
            l.amt = l.qty * l.prc;
            l.is_show_activity = true;
            ActivityDetail d;
            d.activity_id = 1 + i % activities;
            d.activity_type = 2;
            // Listed highest first, as the cloud may send them.
            d.activity_full_disc_rules = QList<ActivityFullDiscRules>{{.full_amt = 300, .reduce_amt = 40},
                                                                      {.full_amt = 200, .reduce_amt = 25},
                                                                      {.full_amt = 100, .reduce_amt = 10}};
            l.activity_detail = d;
            items.append(l);
        }
        logic->sale.update([&](Sale &s) { s.items = items; });
        logic->isDoSmallChange = true;
        logic->discountLogic->discountType = DiscountType::disc;
        logic->sale.update([](Sale &s) { s.base.disc = 0.95; });
    }
    ~BenchCashier()
    {
        DI::reset();
        ChooseProductHelper::resetForTest();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
};

void BM_CashierAmounts(benchmark::State &state)
{
    BenchCashier c(int(state.range(0)), 20);
    for (auto _ : state) {
        c.logic->recomputeAmounts();
        benchmark::DoNotOptimize(c.logic->sale().base.total_amt);
    }
}
BENCHMARK(BM_CashierAmounts)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_CashierCartChange(benchmark::State &state)
{
    BenchCashier c(int(state.range(0)), 20);
    for (auto _ : state) {
        c.logic->_modifyChooseItems();
        benchmark::DoNotOptimize(c.logic->sale().base.total_amt);
    }
}
BENCHMARK(BM_CashierCartChange)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_CashierChooserChange(benchmark::State &state)
{
    // Five activities at both sizes: only the count of lines differs.
    BenchCashier c(int(state.range(0)), 5);
    ChooseProductLogic *chooser = c.logic->saleChooser();
    QList<SaleItem> cart = c.logic->sale().items;
    chooser->selectedProducts.set(cart);
    ChooseProductHelper::sendNormalProductsCallback(BillType::sale, cart.last(), cart);
    int k = 0;
    QList<SaleItem> held;
    for (auto _ : state) {
        // The chooser's own edit of its cart is not the cashier's work: neither its copy of the
        // lines nor freeing the copy it replaces (held here until the next edit).
        state.PauseTiming();
        held = c.logic->sale().items;
        cart = chooser->selectedProducts();
        SaleItem &line = cart[k++ % cart.size()];
        line.qty += 1;
        line.amt = line.qty * line.prc;
        chooser->selectedProducts.set(cart);
        state.ResumeTiming();
        ChooseProductHelper::sendNormalProductsCallback(BillType::sale, line, cart);
        benchmark::DoNotOptimize(c.logic->sale().base.total_amt);
    }
}
BENCHMARK(BM_CashierChooserChange)->Arg(5)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
