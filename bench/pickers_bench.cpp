// A 366-day trend chart built and painted, and a category tree of 5,000 nodes expanded.
// Run: QT_QPA_PLATFORM=offscreen build/bench/pickers_bench
#include "platform/devices/device_plugin.h"
#include "ui/component/treeview/animated_tree_view.h"
#include "ui/component/trend/trend_view.h"

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <deque>

namespace {

TrendData yearTrend()
{
    QList<TrendOriginData> days;
    const QDate start(2024, 1, 1);
    for (int i = 0; i < 366; ++i)
        days << TrendOriginData{start.addDays(i).toString("yyyy-MM-dd"), 900 + 700 * std::sin(i / 9.0) + i};
    return TrendViewHelper::installDayTrend(days, 2000, 0);
}

// Lays the chart out as a page does: a child of a shown window, so that the chart takes its size
// before it paints (a hidden top-level view would paint an unsized chart).
void BM_TrendChart366DaysBuildAndPaint(benchmark::State &state)
{
    const TrendData data = yearTrend();
    QWidget host;
    host.resize(820, 215);
    host.show();
    QImage target(820, 215, QImage::Format_ARGB32_Premultiplied);
    int points = 0;
    for (auto _ : state) {
        TrendView view(data, TimeType::month, &host);
        view.setAnimated(false);
        view.setGeometry(0, 0, 820, 215);
        view.show();
        target.fill(Qt::white);
        QPainter p(&target);
        view.render(&p);
        p.end();
        points = view.pointCount();
        benchmark::DoNotOptimize(target.bits());
    }
    state.counters["points"] = points;
    if (const QByteArray out = qgetenv("PICKERS_BENCH_PICTURE"); !out.isEmpty())
        target.save(QString::fromLocal8Bit(out));
}
BENCHMARK(BM_TrendChart366DaysBuildAndPaint)->Unit(benchmark::kMillisecond);

struct BenchNode {
    int id = 0;
    QList<BenchNode *> children;
    BenchNode *parent = nullptr;
};

void BM_Tree5000NodesExpanded(benchmark::State &state)
{
    std::deque<BenchNode> store;
    auto roots = std::make_shared<QList<BenchNode *>>();
    // 50 roots x 9 children x 10 grandchildren + the groups themselves = 5,000 nodes.
    for (int r = 0; r < 50; ++r) {
        store.push_back({int(store.size()), {}, nullptr});
        BenchNode *root = &store.back();
        roots->append(root);
        for (int c = 0; c < 9; ++c) {
            store.push_back({int(store.size()), {}, root});
            BenchNode *child = &store.back();
            root->children.append(child);
            for (int g = 0; g < 10; ++g) {
                store.push_back({int(store.size()), {}, child});
                child->children.append(&store.back());
            }
        }
    }
    TreeController<BenchNode *> controller(
        roots, [](BenchNode *const &n) { return n->children; },
        [](BenchNode *const &n) { return n->parent ? std::optional<BenchNode *>(n->parent) : std::nullopt; });
    for (BenchNode &n : store)
        if (!n.children.isEmpty())
            controller.setExpansionState(&n, true);
    QImage target(420, 720, QImage::Format_ARGB32_Premultiplied);
    size_t rows = 0;
    for (auto _ : state) {
        // A tree opened on an expanded controller flattens all 5,000 nodes (no animation: nothing changed).
        AnimatedTreeView<BenchNode *> view(&controller, [](const TreeEntry<BenchNode *> &e) {
            auto *l = new QLabel(QStringLiteral("分类 %1").arg(e.node->id));
            return new TreeIndentation(l, e.level);
        });
        view.resize(420, 720);
        QPainter p(&target);
        view.render(&p);
        rows = size_t(view.flatList().size());
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_Tree5000NodesExpanded)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DevicePlugin::setFolder(QStringLiteral(ORVANE_BUILD_DIR "/bin")); // the chart plug-in, as built
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
