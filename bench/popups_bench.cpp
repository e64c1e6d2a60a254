// Scrolling the pull-to-refresh list of 10,000 goods rows: each frame is a scroll step and a
// synchronous repaint of the window; the worst frame is reported as worst_frame_ms.
// Run: QT_QPA_PLATFORM=offscreen build/bench/popups_bench
#include "common/style/i_colors.h"
#include "ui/base/refresh_controller.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/text_set.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>

#include "bench_smoke.h"
#include <ctime>

namespace {

// CPU time of this thread: what a frame costs without the waits of a loaded machine.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall and CPU times of the frames, reported as worst, 99th percentile and mean.
struct FrameStats {
    std::vector<double> wall, cpu;
    void add(double w, double c)
    {
        wall.push_back(w);
        cpu.push_back(c);
    }
    static double pct(std::vector<double> v, double q)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
    }
    void report(benchmark::State &state) const
    {
        state.counters["frames"] = double(wall.size());
        state.counters["worst_frame_ms"] = pct(wall, 1.0);
        state.counters["p99_frame_ms"] = pct(wall, 0.99);
        state.counters["worst_cpu_ms"] = pct(cpu, 1.0);
        state.counters["p99_cpu_ms"] = pct(cpu, 0.99);
        double sum = 0;
        for (double c : cpu)
            sum += c;
        state.counters["mean_cpu_ms"] = cpu.empty() ? 0 : sum / double(cpu.size());
        // Which frame was the costliest (the first frames fill the glyph caches).
        state.counters["worst_cpu_frame_no"] =
            cpu.empty() ? 0 : double(std::max_element(cpu.begin(), cpu.end()) - cpu.begin());
        state.counters["worst_cpu_ms_after_10"] =
            cpu.size() > 10 ? *std::max_element(cpu.begin() + 10, cpu.end()) : 0;
    }
};

struct GoodsRow {
    QString name;
    QString code;
    QString price;
};

// Fonts and colours resolved once; a row paints three texts, a mark and its divider.
struct RowStyle {
    QFont name = TextSet::toTextStyleFromTextSet(TextSet::normal(QStringLiteral("商品"))).font();
    QFont secondary = TextSet::toTextStyleFromTextSet(TextSet::normalSecondary(QStringLiteral("条码"))).font();
    QFont price = TextSet::toTextStyleFromTextSet(TextSet::medium(QStringLiteral("￥"))).font();
    QColor text = IColors::c_text_title();
    QColor hint = IColors::c_text_black(Opa::p60);
    QColor red = IColors::c_text_red();
    QColor line = IColors::c_line();
    QColor mark = IColors::c_main_default(Opa::p10);
};

struct ListWindow {
    explicit ListWindow(int rows)
    {
        goods.reserve(rows);
        for (int i = 0; i < rows; ++i)
            goods.push_back({QStringLiteral("商品名称 %1 农夫山泉饮用天然水 550ml").arg(i + 1),
                             QStringLiteral("条码 69012345%1").arg(i, 5, 10, QChar('0')),
                             QStringLiteral("￥%1.00").arg(i % 97 + 1)});
        auto *lay = new QVBoxLayout(&window);
        lay->setContentsMargins(0, 0, 0, 0);
        ICommonRefresherArgs args;
        args.enablePullUp = true;
        args.itemExtent = 64;
        args.itemBuilder = [this](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &) { paintRow(p, r, i); };
        refresher = new ICommonRefresher(rc, true, rows, std::move(args));
        lay->addWidget(refresher);
        window.resize(1366, 768);
        window.show();
        frame();
    }
    void paintRow(QPainter &p, const QRect &r, int i) const
    {
        const GoodsRow &g = goods[size_t(i)];
        p.fillRect(r, Qt::white);
        const QRect text = r.adjusted(16, 8, -220, -8);
        p.setFont(style.name);
        p.setPen(style.text);
        p.drawText(QRect(text.left(), text.top(), text.width(), 26), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(g.name, Qt::ElideRight, text.width()));
        p.setFont(style.secondary);
        p.setPen(style.hint);
        p.drawText(QRect(text.left(), text.top() + 26, text.width(), 22), Qt::AlignLeft | Qt::AlignVCenter, g.code);
        p.setPen(Qt::NoPen);
        p.setBrush(style.mark);
        p.drawRoundedRect(QRect(r.right() - 200, r.center().y() - 11, 44, 22), 4, 4);
        p.setFont(style.price);
        p.setPen(style.red);
        p.drawText(QRect(r.right() - 140, r.top(), 124, r.height()), Qt::AlignRight | Qt::AlignVCenter, g.price);
        p.fillRect(QRect(r.left() + 16, r.bottom(), r.width() - 16, 1), style.line);
    }
    // One frame, painted the way the screen gets it.
    void frame()
    {
        QCoreApplication::sendPostedEvents();
        while (!window.windowHandle() || !window.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        window.repaint();
    }
    QScrollBar *bar() const { return refresher->listView()->verticalScrollBar(); }

    RowStyle style;
    std::vector<GoodsRow> goods;
    std::shared_ptr<RefreshController> rc = std::make_shared<RefreshController>();
    QWidget window;
    ICommonRefresher *refresher = nullptr;
};

// Scrolls the whole list in steps of `step` pixels (a flick at 60 frames a second moves about
// 40 px a frame), one timed frame per step.
void BM_Scroll10000Rows(benchmark::State &state)
{
    ListWindow w(10000);
    const int step = int(state.range(0));
    FrameStats stats;
    for (auto _ : state) {
        for (int y = 0; y <= w.bar()->maximum(); y += step) {
            QElapsedTimer t;
            t.start();
            const double c0 = threadCpuMs();
            w.bar()->setValue(y);
            w.frame();
            stats.add(t.nsecsElapsed() / 1e6, threadCpuMs() - c0);
        }
        w.bar()->setValue(0);
        w.frame();
    }
    stats.report(state);
}
BENCHMARK(BM_Scroll10000Rows)->Arg(benchsmoke::pick(40, 100000))->Arg(benchsmoke::pick(400, 100000))->Iterations(1)->Unit(benchmark::kMillisecond);

// Jumps: far scroll positions in one frame each (a drag on the scroll bar).
void BM_JumpFrames10000Rows(benchmark::State &state)
{
    ListWindow w(10000);
    FrameStats stats;
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const double c0 = threadCpuMs();
        w.bar()->setValue(int((i++ * 7919L) % std::max(1, w.bar()->maximum())));
        w.frame();
        stats.add(t.nsecsElapsed() / 1e6, threadCpuMs() - c0);
    }
    stats.report(state);
}
BENCHMARK(BM_JumpFrames10000Rows)->Iterations(benchsmoke::pick(500, 5))->Unit(benchmark::kMillisecond);

// Opening a list page: the model of N rows, the first layout and the first frame
// (200 rows: the goods page of text, marks and prices).
void BM_OpenListRows(benchmark::State &state)
{
    for (auto _ : state) {
        auto w = std::make_unique<ListWindow>(int(state.range(0)));
        state.PauseTiming();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenListRows)->Arg(200)->Arg(10000)->Unit(benchmark::kMillisecond);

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
