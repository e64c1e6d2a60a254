// Process start to the first painted frame, offscreen, whole process, four ways:
//  - first run: a machine where the client never ran (the store cleared, the marker written),
//    which opens the sign-in page;
//  - returning user: the marker and the consent stored, which opens the sign-in page;
//  - a bare Qt Widgets window of the same size (startup_bare_window, built beside this bench),
//    the floor any Qt program pays, and the same window with one line of Chinese text, the floor
//    of any window that paints Chinese.
// The client runs from a private copy of its folder (copy_client of scripts/env.sh), so what it
// writes beside itself stays there; each run gets a fresh data folder. ORVANE_EXIT_AFTER_FIRST_FRAME
// makes the program end right after that frame. Read min, median and worst of the repetitions.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <benchmark/benchmark.h>

#include "bench_goals.h"
#include "bench_smoke.h"
#include <memory>
#include <string>
#include <vector>

namespace {

// The copied client folder, made once for the whole run.
QString startupClientFolder()
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString folder;
    if (dir)
        return folder;
    dir = std::make_unique<QTemporaryDir>();
    folder = dir->filePath(QStringLiteral("bin"));
    // ORVANE_CLIENT_BUILD (scripts/bench gives the delivered build, without the console log) or
    // BUILD_DIR, as the scripts take it, picks another build's client (an older one to compare).
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.value(QStringLiteral("ORVANE_CLIENT_BUILD")).isEmpty())
        env.insert(QStringLiteral("BUILD_DIR"), env.value(QStringLiteral("ORVANE_CLIENT_BUILD")));
    if (env.value(QStringLiteral("BUILD_DIR")).isEmpty())
        env.insert(QStringLiteral("BUILD_DIR"), QStringLiteral(ORVANE_BUILD_DIR));
    QProcess copy;
    copy.setProcessEnvironment(env);
    copy.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("source \"$0\" && copy_client \"$1\""),
                                        QStringLiteral(ORVANE_SOURCE_DIR "/scripts/env.sh"), folder});
    if (!copy.waitForFinished(60000) || copy.exitCode() != 0 || !QFile::exists(folder + QStringLiteral("/orvane_retail"))) {
        std::fprintf(stderr, "startup_bench: copy_client failed: %s\n", copy.readAllStandardError().constData());
        folder.clear();
    }
    return folder;
}

enum class StartKind { firstRun, returningUser, bareWindow };

struct StartCase {
    StartKind kind;
    const char *expected; // what the first frame line names
    const char *argument = nullptr; // the bare window's: "text" shows a line of Chinese
};

// The name a start's figures are gathered under for the goals printed after the run.
std::string startupFigure(const StartCase &c)
{
    switch (c.kind) {
    case StartKind::firstRun: return "first_run_sign_in_page";
    case StartKind::returningUser: return "returning_user_sign_in_page";
    case StartKind::bareWindow: break;
    }
    return c.argument ? "bare_window_with_chinese_text" : "bare_qt_widgets_window";
}

// Sets up the client folder and a data folder as the kind asks; false when it could not.
bool prepareStart(StartKind kind, const QString &client, const QString &data)
{
    const QString config = client + QStringLiteral("/config.json");
    QFile::remove(config);
    if (kind != StartKind::returningUser)
        return true;
    // The marker of a client that ran before (else the first start clears the store), as the
    // client leaves it, and the consent given.
    QFile marker(config);
    if (!marker.open(QIODevice::WriteOnly) || marker.write("{\"notFirstRunApp\":true}") <= 0)
        return false;
    if (!QDir().mkpath(data + QStringLiteral("/orvane_retail")))
        return false;
    QFile store(data + QStringLiteral("/orvane_retail/store.json"));
    return store.open(QIODevice::WriteOnly) && store.write("{\"format\":1,\"values\":{\"firstAlertPrivacy\":1}}\n") > 0;
}

void BM_StartToFirstFrame(benchmark::State &state, StartCase c)
{
    const QString client = startupClientFolder();
    if (client.isEmpty()) {
        state.SkipWithError("no copy of the client folder");
        return;
    }
    const QString program = c.kind == StartKind::bareWindow ? QCoreApplication::applicationDirPath() + QStringLiteral("/startup_bare_window")
                                                            : client + QStringLiteral("/orvane_retail");
    for (auto _ : state) {
        QTemporaryDir data;
        if (!prepareStart(c.kind, client, data.path())) {
            state.SkipWithError("could not prepare the client or data folder");
            return;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        env.insert(QStringLiteral("ORVANE_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        const auto started = std::chrono::steady_clock::now();
        p.start(program, c.argument ? QStringList{QString::fromLatin1(c.argument)} : QStringList{});
        p.waitForFinished(20000);
        const QByteArray out = p.readAllStandardOutput();
        // The program names the steady clock at its first paint: what comes after (the exit, the
        // work it queued behind the paint) is not start-up.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("first frame %1 at (\\d+) ns").arg(QLatin1String(c.expected))).match(QString::fromLatin1(out));
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !m.hasMatch()) {
            const std::string why = std::string("no first frame of ") + c.expected + " (output: " + out.trimmed().toStdString() + ")";
            state.SkipWithError(why.c_str());
            return;
        }
        const long long paintedNs = m.captured(1).toLongLong();
        const double seconds = double(paintedNs - started.time_since_epoch().count()) / 1e9;
        state.SetIterationTime(seconds);
        benchgoals::add(startupFigure(c), seconds * 1e3);
    }
}

void startupStatistics(benchmark::internal::Benchmark *b)
{
    b->UseManualTime()->Iterations(1)->Repetitions(benchsmoke::pick(9, 1))->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
    b->ComputeStatistics("worst", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); });
}

BENCHMARK_CAPTURE(BM_StartToFirstFrame, first_run_sign_in_page, StartCase{StartKind::firstRun, "LoginRegisterPage"})
    ->Apply(startupStatistics);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, returning_user_sign_in_page, StartCase{StartKind::returningUser, "LoginRegisterPage"})
    ->Apply(startupStatistics);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, bare_qt_widgets_window, StartCase{StartKind::bareWindow, "BareWindow"})
    ->Apply(startupStatistics);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, bare_window_with_chinese_text, StartCase{StartKind::bareWindow, "BareWindow", "text"})
    ->Apply(startupStatistics);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The four kinds of start in a shuffled order, so the machine's drift over a run falls on all
    // of them alike (a flag given on the command line still decides).
    std::vector<char *> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The sign-in page's first frame within twice a bare window that paints Chinese text.
    const auto median = [](const char *name) {
        return benchgoals::median(name);
    };
    const double bare = median("bare_window_with_chinese_text");
    benchgoals::header();
    for (const char *kind : {"first_run_sign_in_page", "returning_user_sign_in_page"}) {
        const double ms = median(kind);
        if (ms > 0)
            benchgoals::line(kind, ms, 2 * bare, "ms", benchgoals::ratio(ms, bare, "the bare Chinese-text window"));
    }
    return 0;
}
