// Creating and painting a list page of 200 rows of text and buttons.
// Run: QT_QPA_PLATFORM=offscreen build/bench/controls_bench
#include "common/style/i_colors.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/i_widgets/i_mark.h"
#include "ui/component/line/i_line_solid.h"
#include "ui/component/text/i_common_text_view.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

QWidget *buildListPage(int rows)
{
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (int i = 0; i < rows; ++i) {
        auto *row = new QWidget(page);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(16, 0, 16, 0);
        h->setSpacing(10);
        h->addWidget(new ICheckBox({.selected = i % 3 == 0}, row));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new ICommonText(TextSet::normal(QStringLiteral("商品名称 %1 农夫山泉 550ml").arg(i)),
                                         {.overflow = TextOverflow::ellipsis, .maxLines = 1}, row));
        texts->addWidget(new ICommonText(TextSet::normalSecondary(QStringLiteral("条码 69012345%1").arg(i, 5, 10, QChar('0'))),
                                         {.maxLines = 1}, row));
        h->addLayout(texts, 1);
        h->addWidget(new IMark({.markStyle = i % 2 ? MarkStyle::memberPrc : MarkStyle::batch}, row));
        h->addWidget(new ICommonText(TextSet::medium(QStringLiteral("￥%1.00").arg(i + 1), {.color = IColors::c_text_red()}),
                                     {}, row));
        h->addWidget(new ICustomButton({.text = QStringLiteral("编辑"), .backgroundColors = {Qt::white}, .width = 80,
                                        .height = 36}, row));
        h->addWidget(new ICustomButton({.text = QStringLiteral("加入"), .width = 80, .height = 36}, row));
        row->setFixedHeight(64);
        col->addWidget(row);
        col->addWidget(new ILineSolid({.lineSet = {.indent = 16}}, page));
    }
    return page;
}

// A 1366 x 768 window holding the page in a scroll view, as a list page shows it.
struct ListWindow {
    ListWindow()
    {
        auto *box = new QVBoxLayout(&window);
        box->setContentsMargins(0, 0, 0, 0);
        area = new QScrollArea(&window);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setWidget(buildListPage(200));
        box->addWidget(area);
        window.resize(1366, 768);
        window.show();
    }
    // One frame, painted the way the screen gets it (through the window's backing store).
    void frame()
    {
        QCoreApplication::sendPostedEvents(); // layouts
        while (!window.windowHandle() || !window.windowHandle()->isExposed())
            QCoreApplication::processEvents(); // the platform exposes a new window a moment later
        window.repaint();
    }
    QWidget window;
    QScrollArea *area;
};

// Opening the page: build 200 rows, lay them out and paint the first frame.
void BM_CreateLayoutAndFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        auto w = std::make_unique<ListWindow>();
        w->frame();
        state.PauseTiming(); // closing the page is not part of opening it
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateLayoutAndFirstFrame)->Unit(benchmark::kMillisecond);

void BM_Create200Rows(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<QWidget> page(buildListPage(200));
        benchmark::DoNotOptimize(page.get());
        state.PauseTiming();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Create200Rows)->Unit(benchmark::kMillisecond);

// Painting every one of the 200 rows: one frame per screenful, scrolled from top to bottom.
void BM_PaintAll200RowsByScrolling(benchmark::State &state)
{
    ListWindow w;
    w.frame();
    QCoreApplication::processEvents();
    QScrollBar *bar = w.area->verticalScrollBar();
    int frames = 0;
    for (auto _ : state) {
        frames = 0;
        for (int y = 0; y <= bar->maximum() + 767; y += 768) {
            bar->setValue(std::min(y, bar->maximum()));
            w.frame();
            ++frames;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_PaintAll200RowsByScrolling)->Unit(benchmark::kMillisecond);

// One frame of a page that is already open (a repaint).
void BM_RepaintFrame(benchmark::State &state)
{
    ListWindow w;
    w.frame();
    for (auto _ : state)
        w.frame();
}
BENCHMARK(BM_RepaintFrame)->Unit(benchmark::kMillisecond);

// The floor: the same number of bare widgets in the same layouts.
void BM_BareWidgets200Rows(benchmark::State &state)
{
    for (auto _ : state) {
        auto page = std::make_unique<QWidget>();
        auto *col = new QVBoxLayout(page.get());
        for (int i = 0; i < 200; ++i) {
            auto *row = new QWidget(page.get());
            auto *h = new QHBoxLayout(row);
            auto *texts = new QVBoxLayout;
            for (int k = 0; k < 2; ++k)
                texts->addWidget(new QWidget(row));
            h->addLayout(texts);
            for (int k = 0; k < 5; ++k)
                h->addWidget(new QWidget(row));
            col->addWidget(row);
            col->addWidget(new QWidget(page.get()));
        }
        benchmark::DoNotOptimize(page.get());
        state.PauseTiming();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareWidgets200Rows)->Unit(benchmark::kMillisecond);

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
