// The AI scale panel of the cashier's chooser: building the panel and its grid of 30 recognised
// weighed goods, and one frame of the grid painted. scripts/bench ai_scale_grid_bench
#include "api_center/net/http_context.h"
#include "common/utils/mine_log_util.h"
#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "ui/base/di.h"
#include "ui/base/framework_hooks.h"
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/hd/hd_ai_balance_product_view.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the whole life of a panel view: 30 generated goods are put into the controller's product
// list, then a new view is created, shown, rendered into an image and destroyed. AiGridBench
// prepares a temporary store, an offline network check and the chooser's logic once per run, and
// resets the container, chooser and store when it goes.
QList<ProductTransItem> aiBenchRows(int n)
{
    static const char *names[] = {"西红柿", "土豆", "黄瓜 精品", "红富士苹果", "香蕉", "大白菜"};
    QList<ProductTransItem> rows;
    for (int i = 0; i < n; ++i) {
        ProductTransItem r;
        r.id = 20000 + i;
        r.name = QString::fromUtf8(names[i % 6]) + QString::number(i);
        r.unit_name = i % 3 ? QStringLiteral("斤") : QStringLiteral("kg");
        // Zero-padded to four digits: the first row gets 0001, the thirtieth 0030.
        r.plu_code = QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        // Lowest and highest price are equal, so a row has a single price, between 2.5 and 10.5.
        r.max_custom_prc1 = r.min_custom_prc1 = 2.5 + i % 9;
        r.sum_stock = 50;
        r.product_sku_ids = {r.id * 10};
        rows.push_back(r);
    }
    return rows;
}

struct AiGridBench {
    QTemporaryDir dir;
    ChooseAiBalanceProductLogic *ai = nullptr;

    AiGridBench()
    {
        MineLogUtil::setConsoleEnabled(false);
        Storage::setFolderForTest(dir.path());
        Storage::resetForTest();
        Storage::init();
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
        FrameworkHooks::instance().checkNetwork = [](std::function<void(bool)> done) { done(false); };
        HttpContext::current().domain = [] { return QStringLiteral("http://127.0.0.1:9"); };
        ChooseProductHelper::putChooseProductLogic(BillType::sale);
        ai = ChooseAiBalanceProductLogic::of(BillType::sale);
        ai->weight = 1.25;
    }
    ~AiGridBench()
    {
        // This body runs before the members are destroyed, so dir still exists while the store is
        // reset.
        DI::reset();
        ChooseProductHelper::resetForTest();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
};

void BM_AiScalePanelWith30Tiles(benchmark::State &state)
{
    AiGridBench b;
    const QList<ProductTransItem> rows = aiBenchRows(30);
    for (auto _ : state) {
        b.ai->products.set(rows);
        HDAiBalanceProductView view(BillType::sale);
        view.resize(view.width(), 700);
        view.show();
        // Handles the events that showing the view has posted, so they are done before it is
        // rendered.
        QCoreApplication::processEvents();
        QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
        // Declared after frame, so the painter is destroyed before the image it paints on, as Qt
        // requires.
        QPainter p(&frame);
        view.render(&p);
        // The list is emptied off the clock, so each set(rows) goes from no goods to 30. The view
        // is destroyed at the end of the body, after timing resumes, so its teardown is measured.
        state.PauseTiming();
        b.ai->products.set({});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AiScalePanelWith30Tiles)->Unit(benchmark::kMillisecond);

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
