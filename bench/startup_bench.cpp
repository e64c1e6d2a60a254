// Process start to the first painted frame of the sign-in route, offscreen, whole process:
// each run starts the built program with a fresh store and ORVANE_EXIT_AFTER_FIRST_FRAME, which
// makes it end right after that frame. The median of the repetitions is the figure to read.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString programPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/orvane_retail");
}

void BM_StartToFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir data;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        env.insert(QStringLiteral("ORVANE_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
        env.remove(QStringLiteral("ORVANE_CONSOLE_LOG"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer t;
        t.start();
        p.start(programPath(), {});
        p.waitForFinished(10000);
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        const QByteArray out = p.readAllStandardOutput();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !out.contains("first frame LoginRegisterPage")) {
            state.SkipWithError("the program did not reach the sign-in route's first frame");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(1)->Repetitions(9)->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
