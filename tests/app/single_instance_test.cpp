// Two programs on one data folder: the second start is refused with a message, the first one's
// store stays its own; a holder that is gone (killed) frees the folder, also when the lock's text
// names a process id that a live process has now (wine gives a new process the old one's id).
#include "app/main_app.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString singleBinFolder() { return QDir(QCoreApplication::applicationDirPath() + "/../bin").absolutePath(); }

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A private copy of the program's folder: runs write their config and log beside themselves.
        ASSERT_TRUE(dir.isValid());
        for (const QString &file : QDir(singleBinFolder()).entryList(QDir::Files)) {
            if (file == "config.json" || file == "log.txt")
                continue;
            ASSERT_TRUE(QFile::copy(singleBinFolder() + "/" + file, dir.filePath(file))) << file.toStdString();
        }
        QDir(dir.path()).mkpath("home");
    }

    void start(QProcess &p, bool exitAfterFirstFrame)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_DATA_HOME", dir.filePath("home"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("home"));
        if (exitAfterFirstFrame)
            env.insert("ORVANE_EXIT_AFTER_FIRST_FRAME", "1");
        else
            env.remove("ORVANE_EXIT_AFTER_FIRST_FRAME");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(dir.filePath("orvane_retail"), {});
        ASSERT_TRUE(p.waitForStarted(10000));
    }

    QString lockFile() const
    {
        QDirIterator it(dir.filePath("home"), {"store.lock"}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    QTemporaryDir dir;
};

TEST_F(SingleInstance, SecondStartOnTheSameFolderIsRefusedUntilTheFirstIsGone)
{
    QProcess first;
    start(first, false);
    ASSERT_TRUE(testkit::waitUntil([&] { return !lockFile().isEmpty(); }, 60000)) << "the first run holds its folder";
    ASSERT_EQ(first.state(), QProcess::Running);

    QProcess second;
    start(second, true);
    ASSERT_TRUE(second.waitForFinished(60000));
    const QString said = QString::fromUtf8(second.readAllStandardError());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), kAlreadyRunningExitCode) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("VelmoraAI零售已经在运行，请使用已打开的窗口。"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("pid %1").arg(first.processId()))) << said.toStdString();
    EXPECT_TRUE(QString::fromUtf8(second.readAllStandardOutput()).contains("first frame alreadyRunningBox"))
        << "the refusal is shown, not only logged";
    EXPECT_EQ(first.state(), QProcess::Running) << "the refused start leaves the first one alone";

    // A holder that ends without letting go (killed) does not lock the folder for ever.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));
    QProcess third;
    start(third, true);
    ASSERT_TRUE(third.waitForFinished(120000));
    EXPECT_EQ(third.exitCode(), 0) << third.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(third.readAllStandardOutput()).contains("first frame"));
}

TEST_F(SingleInstance, KilledHolderWhosePidIsNowALiveProcessFreesTheFolder)
{
    QProcess first;
    start(first, false);
    ASSERT_TRUE(testkit::waitUntil([&] { return !lockFile().isEmpty(); }, 60000)) << "the first run holds its folder";
    const QString lock = lockFile();
    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));
    // What the lock said of the killed one, as if its process id now belonged to a live process of
    // its name: this test's own, written the way a process-id lock writes it.
    QTemporaryDir probeDir;
    ASSERT_TRUE(probeDir.isValid());
    QLockFile probe(probeDir.filePath("probe.lock"));
    ASSERT_TRUE(probe.tryLock(0));
    QFile probeFile(probeDir.filePath("probe.lock"));
    ASSERT_TRUE(probeFile.open(QIODevice::ReadOnly));
    const QByteArray liveHolder = probeFile.readAll();
    probeFile.close();
    // Longer than the next holder's text: none of it may be left behind that.
    const QByteArray leftText = liveHolder + QByteArray(300, 'x') + '\n';
    QFile left(lock);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(left.write(leftText), leftText.size());
    left.close();

    QProcess again;
    start(again, true);
    const qint64 pid = again.processId();
    ASSERT_TRUE(again.waitForFinished(120000));
    EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(again.readAllStandardOutput()).contains("first frame"));
    QFile now(lock);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = now.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4) << "three lines and nothing after them";
    EXPECT_EQ(lines[0], QByteArray::number(pid));
    EXPECT_EQ(lines[1], QByteArray("orvane_retail"));
    EXPECT_TRUE(lines[3].isEmpty());
}

} // namespace
