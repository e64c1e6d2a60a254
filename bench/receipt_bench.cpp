// Receipt bytes (rows, layout and GBK) of a 100-line sale on 58 and 80 mm paper.
#include "api_center/model/bill/sale.h"
#include "api_center/model/company/company.h"
#include "common/utils/mine_log_util.h"
#include "storage/print_storage.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "ui/pages/func_module/print/common/bluetooth_format.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Each line's figures follow from its index, so all runs print the same sale. Index 7 gets the
// short name, quantity 1 + 7 % 5 = 3, price 9.5 and amount 28.5.
Sale receiptBenchSale(int lines)
{
    Sale s;
    s.base.code = QStringLiteral("XS20261215001");
    s.base.create_at = QStringLiteral("2026-12-15 10:00:00");
    s.base.acct_name = QStringLiteral("现金,微信");
    s.base.price_float_num = 2;
    s.base.qty_float_num = 2;
    for (int i = 0; i < lines; ++i) {
        SaleItem item;
        // Every third name is too long for the name column and takes a row of its own.
        item.product_name = i % 3 == 0 ? QStringLiteral("农夫山泉天然矿泉水550ml%1").arg(i) : QStringLiteral("可乐%1").arg(i);
        item.unit_name = QStringLiteral("瓶");
        item.qty = 1 + i % 5;
        item.prc = 2.5 + i;
        item.amt = item.qty * item.prc;
        s.items.append(item);
        s.base.bill_amt += item.amt;
    }
    // These totals are copied only after the loop, once bill_amt holds the sum of all lines.
    s.base.disc_amt = s.base.bill_amt;
    s.base.total_amt = s.base.total_pay_amt = s.base.bill_amt;
    return s;
}

struct ReceiptBenchStore {
    QTemporaryDir dir;
    explicit ReceiptBenchStore(PaperSize paper)
    {
        MineLogUtil::setConsoleEnabled(false);
        // The folder is set before init, so the store opens in the temporary directory and the
        // saves below land there.
        Storage::setFolderForTest(dir.path());
        Storage::resetForTest();
        Storage::init();
        UserStorage::saveFullCorpInfo(Json{{"name", "VelmoraAI演示店"}});
        PrintStorage::savePaperSize(paper);
        PrintStorage::savePrintSetting(PrintContentKey::unit, true);
    }
    ~ReceiptBenchStore()
    {
        // This body runs before the member dir is destroyed, so the store is reset and pointed
        // elsewhere while its directory still exists.
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
};

void BM_ReceiptBytes(benchmark::State &state)
{
    // Any width other than 80 selects 58 mm paper. The store and the sale are made ahead of the
    // loop, which keeps their cost out of the timing.
    ReceiptBenchStore store(state.range(1) == 80 ? PaperSize::size80mm : PaperSize::size58mm);
    const Sale sale = receiptBenchSale(int(state.range(0)));
    const PrinterDevice printer{QStringLiteral("XP-80C"), QString()};
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray data = BluetoothFormat::fetchPrintData(sale, CompanyDetail{}, printer);
        bytes = size_t(data.size());
        benchmark::DoNotOptimize(data.constData());
    }
    state.counters["bytes"] = double(bytes);
}
// The first argument is the line count, read as range(0), the second the paper width, read as
// range(1).
BENCHMARK(BM_ReceiptBytes)->Args({100, 58})->Args({100, 80})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
