#pragma once
// What the list benchmarks share: one painted frame of a window, a percentile of frame times, and
// scrolling a list from top to bottom one step a frame with the frame counters every list
// benchmark reports. With ORVANE_BENCH_SLOW_FRAMES=ms set, every frame whose thread CPU time is
// over ms is printed with the monotonic clock at its end, to find it in `perf record -k mono`: a
// frame with far fewer samples than its CPU time holds lost the processor to the machine.
#include "ui/component/refresh/i_common_refresher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <cstdio>
#include <vector>

namespace benchlist {

// Delivers what is queued, waits until the window can be drawn and paints it once.
inline void paintFrame(QWidget &window)
{
    QCoreApplication::sendPostedEvents();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    window.repaint();
}

// The list holds every item as soon as it has its count; the event loop turns until its rows are
// laid out to the last (rows of their own height are measured a batch a turn).
inline void untilWhole(const ICommonRefresher *list)
{
    QCoreApplication::processEvents();
    QListView *view = list->listView();
    if (!view)
        return;
    const QModelIndex last = view->model()->index(view->model()->rowCount() - 1, 0);
    while (last.isValid() && !view->visualRect(last).isValid())
        QCoreApplication::processEvents();
}

inline double percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// The CPU time this thread has used, in ms: a frame whose wall time is far above it waited for the
// machine (another process, the kernel), not for the program's own work.
inline double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// frames, worst_frame_ms, p99_frame_ms and over_16ms of these frame times; with the frames' CPU
// times also worst_frame_cpu_ms and p99_frame_cpu_ms.
inline void frameCounters(benchmark::State &state, const std::vector<double> &wall, const std::vector<double> &cpu = {})
{
    state.counters["frames"] = double(wall.size());
    state.counters["worst_frame_ms"] = percentile(wall, 1.0);
    state.counters["p99_frame_ms"] = percentile(wall, 0.99);
    state.counters["over_16ms"] = double(std::count_if(wall.begin(), wall.end(), [](double v) { return v > 16.0; }));
    if (!cpu.empty()) {
        state.counters["worst_frame_cpu_ms"] = percentile(cpu, 1.0);
        state.counters["p99_frame_cpu_ms"] = percentile(cpu, 0.99);
    }
}

// With ORVANE_BENCH_PICTURES=folder set, saves the window at the top, the middle and the end of the
// list as <folder>/<name>_<n>.png (to compare the rows' pixels of two builds), then scrolls back.
inline void savePictures(QWidget &window, QScrollBar *bar, const QString &name, const std::function<void()> &frame)
{
    const QString folder = qEnvironmentVariable("ORVANE_BENCH_PICTURES");
    if (folder.isEmpty())
        return;
    const int at[] = {0, bar->maximum() / 2 + 37, bar->maximum()};
    for (int i = 0; i < 3; ++i) {
        bar->setValue(at[i]);
        frame();
        window.grab().save(QStringLiteral("%1/%2_%3.png").arg(folder, name).arg(i));
    }
    bar->setValue(0);
    frame();
}

// Each iteration scrolls bar end to end in steps of state.range(0), one frame a step, and back to
// the top; the frame times are reported as frameCounters.
inline void scrollEndToEnd(benchmark::State &state, QScrollBar *bar, const std::function<void()> &frame)
{
    const int step = int(state.range(0));
    const double slowFrameMs = qEnvironmentVariable("ORVANE_BENCH_SLOW_FRAMES").toDouble();
    std::vector<double> wall;
    std::vector<double> cpu;
    for (auto _ : state) {
        for (int y = 0; y <= bar->maximum(); y += step) {
            QElapsedTimer t;
            t.start();
            const double cpu0 = threadCpuMs();
            bar->setValue(y);
            frame();
            // Both clocks are read before anything is stored: growing the lists is no frame's work.
            const double cpuMs = threadCpuMs() - cpu0;
            const double wallMs = double(t.nsecsElapsed()) / 1e6;
            cpu.push_back(cpuMs);
            wall.push_back(wallMs);
            if (slowFrameMs > 0 && cpuMs > slowFrameMs) {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                fprintf(stderr, "slow frame at %.6f: y=%d wall=%.2f ms cpu=%.2f ms\n",
                        double(now.tv_sec) + double(now.tv_nsec) / 1e9, y, wallMs, cpuMs);
            }
        }
        bar->setValue(0);
        frame();
    }
    frameCounters(state, wall, cpu);
}

// A load into a list as the event loop sees it: start() runs from the loop, which then turns until
// whole() holds. A timer that fires at every turn of the loop times the gaps between its ticks:
// the longest is the longest time the loop could not answer (longest_stall_ms, with its thread CPU
// time as longest_stall_cpu_ms); load_ms is the time from the start until the list is whole.
inline void loadCounters(benchmark::State &state, const std::function<void()> &start, const std::function<bool()> &whole)
{
    double worstWall = 0, worstCpu = 0, total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        double lastWall = 0, lastCpu = threadCpuMs();
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const double wall = double(clock.nsecsElapsed()) / 1e6, cpu = threadCpuMs();
            worstWall = std::max(worstWall, wall - lastWall);
            worstCpu = std::max(worstCpu, cpu - lastCpu);
            lastWall = wall;
            lastCpu = cpu;
        });
        clock.start();
        lastCpu = threadCpuMs();
        tick.start();
        QTimer::singleShot(0, start);
        bool started = false;
        QTimer::singleShot(0, [&] { started = true; });
        while (!started || !whole())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        total = std::max(total, double(clock.nsecsElapsed()) / 1e6);
        tick.stop();
    }
    state.counters["longest_stall_ms"] = worstWall;
    state.counters["longest_stall_cpu_ms"] = worstCpu;
    state.counters["load_ms"] = total;
}

} // namespace benchlist
