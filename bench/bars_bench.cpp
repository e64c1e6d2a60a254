// Creating and painting the bars a list page carries above and below its list.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bars_bench
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_bottom_button_bar.h"
#include "ui/component/bar/i_filter_bar.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/segment/i_sliding_segment_control.h"

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

// Measures a column of six bars in two ways: building them with their first render, and rendering
// one finished page again and again. cell makes the entries of the filter bar, and buildBars
// stacks the bars in a page without a parent. Both benchmarks render that page into an image and
// never show a window. The tab controller belongs to the benchmark, which keeps it alive longer
// than the page.
Filter cell(const QString &name, const QString &tag, IconStyle style)
{
    Filter f;
    f.name = name;
    f.tag = tag;
    f.iconStyle = style;
    return f;
}

// The caller owns the returned page, and the page owns the bars, since addWidget makes them its
// children. tabs is passed on to the tab bar and stays the caller's.
QWidget *buildBars(ITabController *tabs)
{
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(IAppBar::navigationBar({}, {.tails = {NavBarItem{"add", QString("新增")}}, .titleText = "商品列表"}));
    col->addWidget(new ISearchBar({.hintText = "商品名称/条码", .onChanged = [](const QString &) {},
                                   .onSubmitted = [](const QString &) {}, .tailStyle = TailStyle::filter}));
    // Three titles, matching the ITabController(3) that both benchmarks create.
    col->addWidget(new ITabBar({.controller = tabs, .tabs = ITextTab::of({"全部", "进行中", "已结束"})}));
    col->addWidget(new IFilterBar({.backgroundColor = Qt::white,
                                   .filters = filterRecords({cell("全部分类", "category", IconStyle::triangle),
                                                             cell("销售单", "type", IconStyle::triangle),
                                                             cell("今日", "date", IconStyle::arrow),
                                                             cell("筛选", "f", IconStyle::filter)})}));
    ISlidingSegmentArgs<int> seg;
    seg.children = {{0, "进货"}, {1, "退货"}};
    col->addWidget(new ISlidingSegmentControl<int>(seg));
    BottomConfig cfg;
    cfg.tag = "bill";
    cfg.amt = 1234.5;
    col->addWidget(new IBottomButtonBar({ButtonSet{"挂单", {Qt::white}, std::nullopt, std::nullopt, "hold"},
                                         ButtonSet{"结算", {}, std::nullopt, std::nullopt, "pay"}},
                                        {}, {.bottomConfig = cfg, .isShadow = false, .where = BottomBarWhere::saleEditPage}));
    // Takes up the height left over, so the bars need not stretch to fill the 400 pixels.
    col->addStretch(1);
    // The same size as the benchmarks' image, so a render covers it exactly.
    page->resize(1366, 400);
    return page;
}

void BM_CreateAndFirstPaint(benchmark::State &state)
{
    ITabController tabs(3);
    QImage image(1366, 400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The unique_ptr frees the page at the end of each iteration, so teardown is timed along
        // with building and the first render.
        std::unique_ptr<QWidget> page(buildBars(&tabs));
        page->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_CreateAndFirstPaint)->Unit(benchmark::kMillisecond);

void BM_Repaint(benchmark::State &state)
{
    // Declared before page and so destroyed after it, as the tab bar was given a pointer to it.
    ITabController tabs(3);
    std::unique_ptr<QWidget> page(buildBars(&tabs));
    QImage image(1366, 400, QImage::Format_ARGB32_Premultiplied);
    // Kept out of the timing: this render takes the first layout and other one-time work, which
    // leaves repaints for the loop.
    page->render(&image);
    for (auto _ : state) {
        page->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond);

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
