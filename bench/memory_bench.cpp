// Resident memory of the client signed in to the demo shop with every tab of the frame opened once,
// the real program in the real window: scripts/bench-memory starts the sandbox and a private copy
// of the client's folder under Xvfb, signs in and taps each tab through the controls' accessible
// names, then reads /proc/PID/status (VmRSS) and smaps_rollup (Pss, private). In the same session
// and the same way it reads the bare Qt window with a line of Chinese text (startup_bare_window),
// the floor any window that paints Chinese pays. Each repetition is a whole run; read the median.
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <benchmark/benchmark.h>

#include "bench_goals.h"
#include "bench_smoke.h"
#include <chrono>
#include <string>

namespace {

constexpr double kGoalMiB = 90;

// The figures of one line of the script's report ("name  VmRSS: N kB ... Pss: N kB Private: N kB"), in MiB.
bool addFigures(const QString &report, const QString &step, const std::string &as)
{
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("^%1 +(.*)$").arg(step), QRegularExpression::MultilineOption).match(report);
    if (!line.hasMatch())
        return false;
    for (const char *field : {"VmRSS", "Pss", "Private"}) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\\b%1: (\\d+) kB").arg(QLatin1String(field))).match(line.captured(1));
        if (!m.hasMatch())
            return false;
        benchgoals::add(as + "_" + field, m.captured(1).toDouble() / 1024);
    }
    return true;
}

void BM_SignedInEveryTab(benchmark::State &state)
{
    // ORVANE_CLIENT_BUILD (scripts/bench gives the delivered build) or BUILD_DIR picks the client
    // measured; the sandbox is this build's.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.value(QStringLiteral("ORVANE_CLIENT_BUILD")).isEmpty())
        env.insert(QStringLiteral("BUILD_DIR"), env.value(QStringLiteral("ORVANE_CLIENT_BUILD")));
    if (env.value(QStringLiteral("BUILD_DIR")).isEmpty())
        env.insert(QStringLiteral("BUILD_DIR"), QStringLiteral(ORVANE_BUILD_DIR));
    env.insert(QStringLiteral("SANDBOX_BIN"), QStringLiteral(ORVANE_BUILD_DIR "/bin/sandbox_cloud"));
    env.insert(QStringLiteral("NO_BUILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("BARE_WINDOW"), QCoreApplication::applicationDirPath() + QStringLiteral("/startup_bare_window"));
    for (auto _ : state) {
        QProcess road;
        road.setProcessEnvironment(env);
        road.setProcessChannelMode(QProcess::MergedChannels);
        const auto started = std::chrono::steady_clock::now();
        road.start(QStringLiteral("bash"), {QStringLiteral(ORVANE_SOURCE_DIR "/scripts/bench-memory")});
        road.waitForFinished(240000);
        const QString out = QString::fromUtf8(road.readAll());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (road.exitStatus() != QProcess::NormalExit || road.exitCode() != 0 ||
            !addFigures(out, QStringLiteral("signed_in_all_tabs"), "client") ||
            !addFigures(out, QStringLiteral("bare_window_with_chinese_text"), "bare")) {
            const std::string why = "the road did not end with the figures: " + out.trimmed().right(1500).toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
        addFigures(out, QStringLiteral("sign_in_page"), "sign_in_page");
        state.counters["VmRSS_MiB"] = benchgoals::samples()["client_VmRSS"].back();
        state.counters["Pss_MiB"] = benchgoals::samples()["client_Pss"].back();
        state.counters["private_MiB"] = benchgoals::samples()["client_Private"].back();
        state.counters["bare_VmRSS_MiB"] = benchgoals::samples()["bare_VmRSS"].back();
    }
}

BENCHMARK(BM_SignedInEveryTab)->UseManualTime()->Iterations(1)->Repetitions(benchsmoke::pick(3, 1))->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!benchgoals::has("client_VmRSS"))
        return 0;
    // Resident within 90 MiB, beside the bare window's (medians of the runs).
    benchgoals::header();
    const auto against = [](const char *field) {
        const double bare = benchgoals::median(std::string("bare_") + field);
        return benchgoals::ratio(benchgoals::median(std::string("client_") + field), bare, "the bare Chinese-text window");
    };
    benchgoals::line("signed_in_every_tab_resident (VmRSS)", benchgoals::median("client_VmRSS"), kGoalMiB, "MiB",
                     against("VmRSS"));
    benchgoals::figure("signed_in_every_tab_proportional (Pss)", benchgoals::median("client_Pss"), "MiB", against("Pss"));
    benchgoals::figure("signed_in_every_tab_private", benchgoals::median("client_Private"), "MiB", against("Private"));
    if (benchgoals::has("sign_in_page_VmRSS"))
        benchgoals::figure("sign_in_page_resident (VmRSS)", benchgoals::median("sign_in_page_VmRSS"), "MiB",
                           benchgoals::ratio(benchgoals::median("sign_in_page_VmRSS"), benchgoals::median("bare_VmRSS"),
                                             "the bare Chinese-text window"));
    return 0;
}
