#include "common/helper_center/log_output_helper.h"
#include "common/utils/checked_file.h"
#include "common/utils/mine_log_util.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <gtest/gtest.h>

namespace {

class LogOutputTest : public ::testing::Test {
protected:
    void TearDown() override { LogOutputHelper::shutdown(); }
    testkit::ExeDirScope dir;
};

TEST(LogOutputFormat, TimeFractions)
{
    const QDateTime t(QDate(2024, 5, 1), QTime(14, 3, 7, 123));
    EXPECT_EQ(LogOutputHelper::timeText(t, 456), QStringLiteral("2024-05-01 14:03:07.123456"));
    EXPECT_EQ(LogOutputHelper::timeText(QDateTime(QDate(2024, 5, 1), QTime(14, 3, 7, 120)), 0),
              QStringLiteral("2024-05-01 14:03:07.120"));
    EXPECT_EQ(LogOutputHelper::timeText(t, 7), QStringLiteral("2024-05-01 14:03:07.123007"));
    EXPECT_EQ(LogOutputHelper::entryText(t, 0, QStringLiteral("hi")), QStringLiteral("[2024-05-01 14:03:07.123] : hi\n"));
}

TEST_F(LogOutputTest, FileRecordsOnlyWhenAsked)
{
    MineLogUtil::log(QStringLiteral("before init"), QString(), true); // lost: nobody subscribed yet
    LogOutputHelper::initLogOutput();
    MineLogUtil::log(QStringLiteral("console only"));
    MineLogUtil::log(QStringLiteral("to file password=hunter2"), QString(), true);
    testkit::waitUntil([] { return !LogOutputHelper::isWriting(); });
    testkit::spin(450);
    LogOutputHelper::flushNow();
    const QString text = QString::fromUtf8(dir.read(QStringLiteral("log.txt")));
    EXPECT_FALSE(text.contains(QStringLiteral("before init")));
    EXPECT_FALSE(text.contains(QStringLiteral("console only")));
    EXPECT_TRUE(text.contains(QStringLiteral("LogOutputHelper message: initLogOutput")));
    EXPECT_TRUE(text.contains(QStringLiteral("] : to file password=***\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("hunter2")));
    static const QRegularExpression entry(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?\\] : "));
    EXPECT_TRUE(entry.match(text).hasMatch()) << text.toStdString();
}

TEST_F(LogOutputTest, RecordsDuringAWriteGoOutTogether)
{
    LogOutputHelper::initLogOutput();
    testkit::waitUntil([] { return !LogOutputHelper::isWriting(); });
    testkit::spin(450);
    MineLogUtil::log(QStringLiteral("first"), QString(), true); // starts a write
    ASSERT_TRUE(LogOutputHelper::isWriting());
    MineLogUtil::log(QStringLiteral("second"), QString(), true);
    MineLogUtil::log(QStringLiteral("third"), QString(), true);
    testkit::spin(450);
    const QString text = QString::fromUtf8(dir.read(QStringLiteral("log.txt")));
    const qsizetype second = text.indexOf(QStringLiteral("second"));
    const qsizetype third = text.indexOf(QStringLiteral("third"));
    ASSERT_GT(second, text.indexOf(QStringLiteral("first")));
    ASSERT_GT(third, second);
    // The entries of one flush are set apart by an empty line; one flush follows the other directly.
    const QStringList afterSecond = text.mid(second).split(QLatin1Char('\n'));
    ASSERT_GE(afterSecond.size(), 3);
    EXPECT_EQ(afterSecond[1], QString());
    EXPECT_TRUE(afterSecond[2].endsWith(QStringLiteral("] : third"))) << text.toStdString();
    const qsizetype first = text.indexOf(QStringLiteral("] : first\n"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(text.mid(first + 10, 1), QStringLiteral("[")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("] : third\n")));
}

// A file that cannot be appended to: the entries of that flush are lost, one error record is
// queued and retried 0.2 s later, and it lands once the file can be written again.
TEST_F(LogOutputTest, FailedAppendLosesItsEntriesAndRetriesTheError)
{
    LogOutputHelper::initLogOutput();
    LogOutputHelper::flushNow();
    ASSERT_TRUE(testkit::waitUntil([] { return !LogOutputHelper::isWriting(); }));
    const QString path = dir.path() + QStringLiteral("/log.txt");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path)); // a folder where the file was: every append fails
    MineLogUtil::log(QStringLiteral("lost entry"), QString(), true);
    ASSERT_TRUE(testkit::waitUntil([] { return !LogOutputHelper::isWriting(); }));
    ASSERT_TRUE(QDir().rmdir(path));
    // No further log call: the queued error record's own retry writes it.
    ASSERT_TRUE(testkit::waitUntil([this] { return dir.read(QStringLiteral("log.txt")).contains("Error writing to log file: "); }));
    const QString text = QString::fromUtf8(dir.read(QStringLiteral("log.txt")));
    EXPECT_FALSE(text.contains(QStringLiteral("lost entry"))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("["))) << text.toStdString();
}

// The disk fills up under the log: the append that does not fit is taken back whole, the lines
// before it stay as they were, and the log goes on once there is room again.
TEST_F(LogOutputTest, AFullDiskKeepsTheOldLogWhole)
{
    LogOutputHelper::initLogOutput();
    MineLogUtil::log(QStringLiteral("kept entry"), QString(), true);
    ASSERT_TRUE(testkit::waitUntil([this] { return dir.read(QStringLiteral("log.txt")).contains("kept entry"); }));
    ASSERT_TRUE(testkit::waitUntil([] { return !LogOutputHelper::isWriting(); }));
    const QByteArray before = dir.read(QStringLiteral("log.txt"));
    CheckedFile::setSpaceLeftForTest(10);
    MineLogUtil::log(QString(200, QLatin1Char('x')) + QStringLiteral(" lost entry"), QString(), true);
    ASSERT_TRUE(testkit::waitUntil([] { return !LogOutputHelper::isWriting(); }));
    EXPECT_EQ(dir.read(QStringLiteral("log.txt")), before) << "no part of the record that did not fit";
    CheckedFile::setSpaceLeftForTest(std::nullopt);
    ASSERT_TRUE(testkit::waitUntil([this] { return dir.read(QStringLiteral("log.txt")).contains("Error writing to log file: "); }));
    const QByteArray after = dir.read(QStringLiteral("log.txt"));
    EXPECT_TRUE(after.startsWith(before));
    EXPECT_FALSE(after.contains("lost entry"));
}

TEST_F(LogOutputTest, EntryHoldsTheMessageAsGiven)
{
    const QString messages[] = {QStringLiteral("扫码 https://x/a\n第二行"), QStringLiteral("收款 12.50 \t tab\r\nend"),
                                QStringLiteral("emoji 😀 and \u00a0 nbsp")};
    LogOutputHelper::initLogOutput();
    LogOutputHelper::flushNow();
    for (const QString &m : messages)
        MineLogUtil::log(m, QString(), true);
    LogOutputHelper::flushNow();
    const QString text = QString::fromUtf8(dir.read(QStringLiteral("log.txt")));
    for (const QString &m : messages)
        EXPECT_TRUE(text.contains(QStringLiteral("] : ") + m + QLatin1Char('\n'))) << m.toStdString() << "\n" << text.toStdString();
    const QDateTime at(QDate(2024, 5, 1), QTime(14, 3, 7, 123));
    EXPECT_EQ(LogOutputHelper::entryText(at, 0, QStringLiteral("a\nb")), QStringLiteral("[2024-05-01 14:03:07.123] : a\nb\n"));
}

Q_LOGGING_CATEGORY(lcLogTest, "qt.logtest")

QStringList seenBefore;
void recordingHandler(QtMsgType, const QMessageLogContext &, const QString &text) { seenBefore << text; }

TEST_F(LogOutputTest, QtsOwnMessagesStayOutOfTheFile)
{
    seenBefore.clear();
    const QtMessageHandler original = qInstallMessageHandler(recordingHandler); // stands for stderr
    LogOutputHelper::initLogOutput();
    qWarning("Invalid path data");
    qCritical("QNetworkReply: connection refused");
    qCWarning(lcLogTest, "from a category");
    MineLogUtil::log(QStringLiteral("asked for the file"), QString(), true);
    LogOutputHelper::flushNow();
    LogOutputHelper::shutdown();
    qInstallMessageHandler(original);

    // Only a log call that asks for the file makes a record; Qt's messages go where they went.
    const QString text = QString::fromUtf8(dir.read(QStringLiteral("log.txt")));
    EXPECT_TRUE(text.contains(QStringLiteral("] : asked for the file\n"))) << text.toStdString();
    for (const char *message : {"Invalid path data", "QNetworkReply: connection refused", "from a category"}) {
        EXPECT_FALSE(text.contains(QString::fromUtf8(message))) << message;
        EXPECT_EQ(seenBefore.count(QString::fromUtf8(message)), 1) << message;
    }
}

TEST_F(LogOutputTest, SizeLimitAtStart)
{
    const struct {
        qint64 size;
        bool emptied;
    } cases[] = {{LogOutputHelper::kMaxLogBytes, false}, {LogOutputHelper::kMaxLogBytes + 1, true}};
    for (const auto &c : cases) {
        {
            QFile f(dir.file(QStringLiteral("log.txt")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_TRUE(f.resize(c.size));
        }
        LogOutputHelper::initLogOutput();
        LogOutputHelper::flushNow();
        const qint64 size = QFileInfo(dir.file(QStringLiteral("log.txt"))).size();
        if (c.emptied)
            EXPECT_LT(size, 1000) << c.size;
        else
            EXPECT_GT(size, c.size - 1) << c.size;
        LogOutputHelper::shutdown();
    }
}

} // namespace
