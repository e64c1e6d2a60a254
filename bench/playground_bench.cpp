// Building the wide table page (100 rows, a fixed first column beside a part that scrolls
// sideways) and scrolling it a step at a time, down and sideways, one frame per step.
// Run: QT_QPA_PLATFORM=offscreen build/bench/playground_bench
#include "playground/test_form_pages.h"
#include "ui/component/refresh/i_common_refresher.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

struct TableWindow {
    TableWindow()
    {
        auto *box = new QVBoxLayout(&window);
        box->setContentsMargins(0, 0, 0, 0);
        page = new TestHPage(SendArguments(QStringLiteral("/test_h")), 1366.0, &window);
        box->addWidget(page);
        window.resize(1366, 768);
        window.show();
    }
    void frame()
    {
        QCoreApplication::sendPostedEvents();
        while (!window.windowHandle() || !window.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        window.repaint();
    }
    QWidget window;
    TestHPage *page = nullptr;
};

void BM_TableBuildAndFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        auto w = std::make_unique<TableWindow>();
        w->frame();
        state.PauseTiming();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TableBuildAndFirstFrame)->Unit(benchmark::kMillisecond);

// One scroll step down (one row) and its frame; wraps at the end.
void BM_TableScrollStepDown(benchmark::State &state)
{
    TableWindow w;
    w.frame();
    QScrollBar *bar = w.page->table()->listView()->verticalScrollBar();
    int y = 0;
    for (auto _ : state) {
        y = y + TestHPage::kRowHeight > bar->maximum() ? 0 : y + TestHPage::kRowHeight;
        bar->setValue(y);
        w.frame();
    }
}
BENCHMARK(BM_TableScrollStepDown)->Unit(benchmark::kMillisecond);

// One sideways step (40) and its frame: header and every visible row move together.
void BM_TableScrollStepSideways(benchmark::State &state)
{
    TableWindow w;
    w.frame();
    QScrollBar *side = w.page->sideBar();
    int x = 0;
    for (auto _ : state) {
        x = x + 40 > side->maximum() ? 0 : x + 40;
        side->setValue(x);
        w.frame();
    }
}
BENCHMARK(BM_TableScrollStepSideways)->Unit(benchmark::kMillisecond);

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
