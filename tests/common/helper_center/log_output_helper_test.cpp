#include "common/helper_center/log_output_helper.h"
#include "common/utils/checked_file.h"
#include "common/utils/mine_log_util.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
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

// What a reader takes for a line break: every break of Unicode's and the C0/C1 separators.
QStringList readerLines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\n\\r\\v\\f\\x1c\\x1d\\x1e\\x{85}\\x{2028}\\x{2029}]"));
    // The empty lines between the entries of one flush are no records.
    return text.split(breaks, Qt::SkipEmptyParts);
}

// A goods name, a remark, a scanned code or the cloud's message with a line break or another
// control character in it stays inside its own record: what follows the break is not read as
// a record of its own.
TEST_F(LogOutputTest, OutsideTextCannotStartARecord)
{
    const struct {
        const char *kind;
        QString brk;
        QString written;
    } cases[] = {
        {"LF", QStringLiteral("\n"), QStringLiteral("\\n")},
        {"CR", QStringLiteral("\r"), QStringLiteral("\\r")},
        {"CRLF", QStringLiteral("\r\n"), QStringLiteral("\\r\\n")},
        {"LFCR", QStringLiteral("\n\r"), QStringLiteral("\\n\\r")},
        {"VT", QStringLiteral("\v"), QStringLiteral("\\x0b")},
        {"FF", QStringLiteral("\f"), QStringLiteral("\\x0c")},
        {"FS", QString(QChar(0x1c)), QStringLiteral("\\x1c")},
        {"RS", QString(QChar(0x1e)), QStringLiteral("\\x1e")},
        {"NUL", QString(QChar(0)), QStringLiteral("\\x00")},
        {"ESC", QString(QChar(0x1b)), QStringLiteral("\\x1b")},
        {"DEL", QString(QChar(0x7f)), QStringLiteral("\\x7f")},
        {"NEL", QString(QChar(0x85)), QStringLiteral("\\x85")},
        {"LS", QString(QChar(0x2028)), QStringLiteral("\\u2028")},
        {"PS", QString(QChar(0x2029)), QStringLiteral("\\u2029")},
    };
    LogOutputHelper::initLogOutput();
    LogOutputHelper::flushNow();
    const qsizetype before = readerLines(QString::fromUtf8(dir.read(QStringLiteral("log.txt")))).size();
    const QString forged = QStringLiteral("[2020-01-01 03:00:00.000] : 伪造");
    for (const auto &c : cases)
        MineLogUtil::log(QStringLiteral("扫码 https://x/a") + c.brk + forged, QString(), true);
    LogOutputHelper::flushNow();
    const QStringList lines = readerLines(QString::fromUtf8(dir.read(QStringLiteral("log.txt"))));
    ASSERT_EQ(lines.size(), before + qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString &line = lines.at(before + qsizetype(i));
        EXPECT_TRUE(line.startsWith(QLatin1Char('[')) && !line.startsWith(QStringLiteral("[2020-01-01"))) << cases[i].kind;
        EXPECT_TRUE(line.endsWith(QStringLiteral("] : 扫码 https://x/a") + cases[i].written + forged))
            << cases[i].kind << ": " << line.toStdString();
    }
}

// Escaping keeps the masks: a secret right before a forged break is still masked, and the break
// after it is written as an escape.
TEST_F(LogOutputTest, SecretsBesideABreakStayMasked)
{
    const struct {
        QString message;
        QString secret;
        QString written;
    } cases[] = {
        {QStringLiteral("登录 password=hunter2\n[2020-01-01 03:00:00.000] : ok"), QStringLiteral("hunter2"),
         QStringLiteral("登录 password=***\\n[2020-01-01 03:00:00.000] : ok")},
        {QStringLiteral("{\"sms_code\":\"123456\"}\r\n备注"), QStringLiteral("123456"),
         QStringLiteral("{\"sms_code\":\"***\"}\\r\\n备注")},
        {QStringLiteral("付款码 134567890123456789\u2028x"), QStringLiteral("134567890123456789"),
         QStringLiteral("付款码 13****6789\\u2028x")},
    };
    LogOutputHelper::initLogOutput();
    for (const auto &c : cases)
        MineLogUtil::log(c.message, QString(), true);
    LogOutputHelper::flushNow();
    const QString text = QString::fromUtf8(dir.read(QStringLiteral("log.txt")));
    for (const auto &c : cases) {
        EXPECT_FALSE(text.contains(c.secret)) << c.secret.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("] : ") + c.written + QLatin1Char('\n'))) << text.toStdString();
    }
}

// Text without breaks is written as it is: tabs, typed backslashes, emoji, no-break spaces.
TEST(LogOutputFormat, PlainTextStaysAsItIs)
{
    const QString texts[] = {QString(), QStringLiteral("收款 12.50 \t tab \\n as typed"), QStringLiteral("emoji 😀 and \u00a0 nbsp")};
    for (const QString &t : texts)
        EXPECT_EQ(LogOutputHelper::oneLine(t), t) << t.toStdString();
    const QDateTime at(QDate(2024, 5, 1), QTime(14, 3, 7, 123));
    EXPECT_EQ(LogOutputHelper::entryText(at, 0, QStringLiteral("a\nb")), QStringLiteral("[2024-05-01 14:03:07.123] : a\\nb\n"));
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
