#include "common/helper_center/windows_cfg_helper.h"
#include "common/helper_center/log_output_helper.h"
#include "common/utils/mine_log_util.h"
#include "storage/storage.h"
#include "test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ConfigCase {
    const char *name;
    std::optional<QByteArray> content; // nullopt: no file
    bool cleared;
    bool readError; // "Error reading config: " logged to the file
};

TEST(WindowsCfgHelper, FirstRunCheck)
{
    const ConfigCase cases[] = {
        {"missing", std::nullopt, true, false},
        {"false with other keys", R"({"notFirstRunApp":false,"x":1})", true, false},
        {"true", R"({"notFirstRunApp":true})", false, false},
        {"text yes", R"({"notFirstRunApp":"yes"})", false, false},
        {"number", R"({"notFirstRunApp":0})", false, false},
        {"null", R"({"notFirstRunApp":null})", true, false},
        {"array", "[]", true, true},
        {"not json", "{not json", true, true},
        {"cut in the middle", R"({"notFirstRunApp":tr)", true, true},
        {"zero-filled", QByteArray(64, '\0'), true, true},
        {"not UTF-8", QByteArray("{\"notFirstRunApp\":\xff\xfe true}"), true, true},
        {"blanks", "  \n\r\n ", true, false},
        {"empty", QByteArray(), true, false},
    };
    QStringList records;
    MineLogUtil::setRecordSink([&records](const QDateTime &, qint64, const QString &m) { records << m; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testkit::ExeDirScope dir;
        if (c.content)
            dir.write(QStringLiteral("config.json"), *c.content);
        records.clear();
        int removed = 0;
        const bool first = WindowsCfgHelper::initCfg([&] { ++removed; });
        EXPECT_EQ(first, c.cleared);
        EXPECT_EQ(removed, c.cleared ? 1 : 0);
        EXPECT_EQ(dir.read(QStringLiteral("config.json")), QByteArray(R"({"notFirstRunApp":true})"));
        EXPECT_EQ(!records.filter(QStringLiteral("Error reading config: ")).isEmpty(), c.readError)
            << records.join('\n').toStdString();
    }
    MineLogUtil::setRecordSink({});
}

// A returning start writes the marker again, in its one compact form, and clears nothing.
TEST(WindowsCfgHelper, ReturningStartWritesTheMarkerAgain)
{
    testkit::ExeDirScope dir;
    dir.write(QStringLiteral("config.json"), "{ \"notFirstRunApp\" : true }\n");
    int removed = 0;
    EXPECT_FALSE(WindowsCfgHelper::initCfg([&] { ++removed; }));
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(dir.read(QStringLiteral("config.json")), QByteArray(R"({"notFirstRunApp":true})"));
}

TEST(WindowsCfgHelper, UnknownFolderIsNotAFirstRun)
{
    WindowsCfgHelper::setExeDirectoryOverride(QStringLiteral("Error: Failed to get executable path (Code: 5)"));
    int removed = 0;
    EXPECT_FALSE(WindowsCfgHelper::initCfg([&] { ++removed; }));
    EXPECT_EQ(removed, 0);
    WindowsCfgHelper::setExeDirectoryOverride(QString());
}

// The install folder of a user without admin rights: the marker can be neither written nor (here)
// read. Each start must keep the store, not take the folder for a new machine.
TEST(WindowsCfgHelper, FolderThatCannotBeWrittenKeepsTheStore)
{
    QTemporaryDir store;
    ASSERT_TRUE(store.isValid());
    Storage::resetForTest();
    Storage::setFolderForTest(store.path());
    Storage::init();
    const QString big(100 * 1024, QLatin1Char('x'));
    ASSERT_FALSE(Storage::setString(QStringLiteral("shop"), big).isNull());
    ASSERT_TRUE(Storage::flush());

    testkit::ExeDirScope base;
    // Running as any user, a folder under a plain file can be neither made nor written.
    base.write(QStringLiteral("plain"), "not a folder");
    const QString unwritable = base.file(QStringLiteral("plain/app"));
    // A marker that is there but cannot be opened as a file.
    ASSERT_TRUE(QDir().mkpath(base.file(QStringLiteral("dirmarker/config.json"))));
    const QString unreadable = base.file(QStringLiteral("dirmarker"));
    // Nor can the user's data folder be written here: the marker has nowhere to go.
    testkit::ExeDirScope home;
    home.write(QStringLiteral("plain"), "not a folder");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.file(QStringLiteral("plain/data")).toUtf8());
    for (const QString &folder : {unwritable, unreadable}) {
        SCOPED_TRACE(folder.toStdString());
        WindowsCfgHelper::setExeDirectoryOverride(folder);
        for (int start = 0; start < 2; ++start) {
            EXPECT_FALSE(WindowsCfgHelper::initCfg([] { Storage::removeAll(); }));
            EXPECT_EQ(Storage::getString(QStringLiteral("shop")), big);
        }
    }
    if (dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
    WindowsCfgHelper::setExeDirectoryOverride(base.path());
    Storage::resetForTest();
    Storage::init();
    EXPECT_EQ(Storage::getString(QStringLiteral("shop")), big) << "nothing was cleared on disk either";
    // A writable folder without a marker is a first run: the store goes, the marker comes.
    EXPECT_TRUE(WindowsCfgHelper::initCfg([] { Storage::removeAll(); }));
    EXPECT_FALSE(Storage::getString(QStringLiteral("shop")));
    EXPECT_FALSE(WindowsCfgHelper::initCfg([] { Storage::removeAll(); }));
    Storage::resetForTest();
    Storage::setFolderForTest(QString());
}

TEST(WindowsCfgHelper, ReadConfigAndWriteConfig)
{
    testkit::ExeDirScope dir;
    EXPECT_EQ(WindowsCfgHelper::readConfig(), Json::object());
    WindowsCfgHelper::writeConfig(Json{{"a", 1}, {"b", "文本"}});
    EXPECT_EQ(WindowsCfgHelper::readConfig(), (Json{{"a", 1}, {"b", "文本"}}));
}

TEST(WindowsCfgHelper, Channel)
{
    const struct {
        std::optional<QByteArray> content;
        const char *expected;
    } cases[] = {
        {std::nullopt, "retail.app.win.site.download"},
        {QByteArray("  abc \n"), "abc"},
        {QByteArray(" \n\r\n "), "retail.app.win.site.download"},
        {QByteArray("渠道-1\n"), "渠道-1"},
        {QByteArray("ch\xff\xfe-1"), "retail.app.win.site.download"}, // not UTF-8: the default, with a log line
    };
    for (const auto &c : cases) {
        testkit::ExeDirScope dir;
        if (c.content)
            dir.write(QStringLiteral("data/channel.txt"), *c.content);
        EXPECT_EQ(WindowsCfgHelper::readChannel(), QString::fromUtf8(c.expected));
    }
}

TEST(WindowsCfgHelper, ExecutableFolder)
{
    const QString dir = WindowsCfgHelper::getExeDirectory();
    EXPECT_FALSE(WindowsCfgHelper::isExeDirectoryError(dir));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_EQ(WindowsCfgHelper::getConfigPath(), dir + QStringLiteral("/config.json"));
}

// An install the user cannot write to (root's, a read-only disk): the marker stays beside the
// program, where it cannot be written, so the store is kept at every start; the log goes to the
// user's data folder.
TEST(WindowsCfgHelper, AFolderThatCannotBeWrittenKeepsTheStoreAndTheLogGoesToTheUsersDataFolder)
{
    testkit::ExeDirScope base;
    base.write(QStringLiteral("plain"), "not a folder"); // a folder under a plain file: any user fails
    const QString unwritable = base.file(QStringLiteral("plain/app"));
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(data.startsWith(home.path())) << data.toStdString();
    QTemporaryDir store;
    Storage::resetForTest();
    Storage::setFolderForTest(store.path());
    Storage::init();

    WindowsCfgHelper::setExeDirectoryOverride(unwritable);
    EXPECT_EQ(WindowsCfgHelper::getFilesDirectory(), data);
    EXPECT_EQ(WindowsCfgHelper::getConfigPath(), unwritable + QStringLiteral("/config.json"));
    EXPECT_EQ(LogOutputHelper::getConfigPath(), data + QStringLiteral("/log.txt"));
    ASSERT_FALSE(Storage::setString(QStringLiteral("shop"), QStringLiteral("kept")).isNull());
    for (int start = 0; start < 2; ++start) {
        EXPECT_FALSE(WindowsCfgHelper::initCfg([] { Storage::removeAll(); }));
        EXPECT_EQ(Storage::getString(QStringLiteral("shop")), QStringLiteral("kept"));
    }
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/config.json")));

    LogOutputHelper::initLogOutput();
    MineLogUtil::log(QStringLiteral("written where it can be"), QString(), true);
    testkit::waitUntil([] { return !LogOutputHelper::isWriting(); });
    LogOutputHelper::flushNow();
    QFile log(data + QStringLiteral("/log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("written where it can be")));
    LogOutputHelper::shutdown();

    // A folder that can be written keeps its files beside the program.
    WindowsCfgHelper::setExeDirectoryOverride(base.path());
    EXPECT_EQ(WindowsCfgHelper::getFilesDirectory(), base.path());
    WindowsCfgHelper::setExeDirectoryOverride(QString());
    if (dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
    Storage::resetForTest();
    Storage::setFolderForTest(QString());
}

} // namespace
