#include "storage/storage.h"

#include "common/helper_center/process_state.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "test_support.h"
#include "small_disk.h"
#include "unwritable_folder.h"
#include "common/utils/checked_file.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QDir>
#include <gtest/gtest.h>
#include <iostream>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        Storage::resetForTest();
        Storage::setFolderForTest(_dir.path());
    }
    void TearDown() override
    {
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    // The next run of the program: everything in memory is gone, the file is read again.
    void restart()
    {
        Storage::resetForTest();
        Storage::init();
    }
    QByteArray fileBytes() const { return readAll(Storage::filePath()); }

    QTemporaryDir _dir;
};

TEST_F(StorageTest, BeforeInitReadsNothingAndDropsWrites)
{
    EXPECT_TRUE(Storage::setString("a", "x").isNull());
    EXPECT_TRUE(Storage::setInt("b", 1).isNull());
    EXPECT_TRUE(Storage::setBool("c", true).isNull());
    EXPECT_TRUE(Storage::setMap("d", Json{{"k", 1}}).isNull());
    EXPECT_TRUE(Storage::remove("a").isNull());
    EXPECT_TRUE(Storage::removeAll().isNull());
    EXPECT_FALSE(Storage::getString("a"));
    EXPECT_EQ(Storage::getMap("d"), Json::object());

    Storage::init();
    EXPECT_FALSE(Storage::getString("a"));
    EXPECT_FALSE(Storage::getInt("b"));
    EXPECT_FALSE(Storage::getBool("c"));
    EXPECT_FALSE(QFile::exists(Storage::filePath()));
}

TEST_F(StorageTest, WritesAreReadableAtOnceAndSurviveARestart)
{
    Storage::init();
    const Json map{{"name", "苹果"}, {"n", 9007199254740993LL}, {"list", {1, 2.5, "x"}}, {"none", nullptr}};
    const StoreWrite w = Storage::setString("s", "收银台");
    Storage::setInt("i", -9007199254740993LL);
    Storage::setBool("b", false);
    Storage::setMap("m", map);
    // Readable before anything reached the disk.
    EXPECT_FALSE(w.isDone());
    EXPECT_EQ(Storage::getString("s"), QString("收银台"));
    EXPECT_EQ(Storage::getMap("m"), map);

    bool reported = false;
    w.then([&](bool ok) { reported = ok; });
    ASSERT_TRUE(testkit::waitUntil([&] { return w.isDone(); }));
    EXPECT_TRUE(w.persisted());
    EXPECT_TRUE(reported);

    restart();
    EXPECT_EQ(Storage::getString("s"), QString("收银台"));
    EXPECT_EQ(Storage::getInt("i"), -9007199254740993LL);
    EXPECT_EQ(Storage::getBool("b"), false);
    EXPECT_EQ(Storage::getMap("m"), map);
    // One key, one kind: a read of another kind finds nothing.
    EXPECT_FALSE(Storage::getInt("s"));
    EXPECT_FALSE(Storage::getString("i"));
    EXPECT_FALSE(Storage::getBool("i"));
}

// A text under a map key that is no JSON object (a damaged or foreign store file) reads as an empty
// map with a log line: the store is outside input and must not bring the caller down.
TEST_F(StorageTest, GetMapOfMissingEmptyOrForeignTextIsEmpty)
{
    Storage::init();
    Storage::setString("empty", "");
    Storage::setString("list", "[1,2]");
    Storage::setString("junk", "{not json");
    Storage::setInt("number", 5);
    for (const char *key : {"never", "empty", "list", "junk", "number"})
        EXPECT_EQ(Storage::getMap(key), Json::object()) << key;
}

TEST_F(StorageTest, RemoveAndRemoveAll)
{
    Storage::init();
    Storage::setMap("user", Json{{"uid", 77}});
    Storage::setMap("baseCorpInfo", Json{{"corp_id", 1200}});
    const QString bound = Storage::storeKeyBind("userPermission", true, true);
    Storage::setMap(bound, Json{{"1001", 1001}});
    Storage::setString("cur_env", "dev");
    Storage::setBool("flag", true);

    Storage::remove("flag");
    EXPECT_FALSE(Storage::getBool("flag"));

    const StoreWrite w = Storage::removeAll();
    // removeAll reaches the disk before it returns.
    EXPECT_TRUE(w.persisted());
    for (const QString &key : {QString("user"), QString("baseCorpInfo"), bound, QString("cur_env")})
        EXPECT_FALSE(Storage::getString(key)) << key.toStdString();
    restart();
    EXPECT_FALSE(Storage::getString("cur_env"));
    EXPECT_FALSE(Storage::getString(bound));
    EXPECT_EQ(Storage::storeKeyBind("x", true, true), "0.0.x");
}

// A first start on a new machine clears a store that is not there: done, and no file made.
TEST_F(StorageTest, RemoveAllWithNothingStoredWritesNoFile)
{
    Storage::init();
    const StoreWrite w = Storage::removeAll();
    EXPECT_TRUE(w.persisted());
    EXPECT_FALSE(QFile::exists(Storage::filePath()));
    // A value stored since is cleared from the disk as ever.
    Storage::setString("cur_env", "dev");
    EXPECT_TRUE(Storage::removeAll().persisted());
    ASSERT_TRUE(QFile::exists(Storage::filePath()));
    restart();
    EXPECT_FALSE(Storage::getString("cur_env"));
}

TEST_F(StorageTest, StoreKeyBindFollowsTheLogin)
{
    Storage::init();
    struct Row {
        bool cid, uid;
        const char *loggedOut, *loggedIn;
    };
    const Row rows[] = {
        {true, true, "0.0.x", "1200.77.x"},
        {true, false, "0.x", "1200.x"},
        {false, true, "0.x", "77.x"},
        {false, false, "x", "x"},
    };
    EXPECT_EQ(Storage::storeKeyBind("userPermission", true, true), "0.0.userPermission");
    for (const Row &r : rows)
        EXPECT_EQ(Storage::storeKeyBind("x", r.cid, r.uid), r.loggedOut) << r.cid << r.uid;

    // Stored and then bound in the same turn: the ids are read from memory at each call.
    Storage::setMap("user", Json{{"uid", 77}, {"access_token", "t"}});
    Storage::setMap("baseCorpInfo", Json{{"corp_id", 1200}});
    for (const Row &r : rows)
        EXPECT_EQ(Storage::storeKeyBind("x", r.cid, r.uid), r.loggedIn) << r.cid << r.uid;

    Storage::setMap("baseCorpInfo", Json{{"corp_id", "1200"}});
    EXPECT_EQ(Storage::storeKeyBind("x", true, false), "1200.x");
    Storage::setMap("baseCorpInfo", Json{{"corp_id", "abc"}});
    EXPECT_EQ(Storage::storeKeyBind("x", true, true), "0.77.x");
    Storage::remove("user");
    EXPECT_EQ(Storage::storeKeyBind("x", false, true), "0.x");
}

TEST_F(StorageTest, TokensAreSealedAtRest)
{
    Storage::init();
    Storage::setMap("user", Json{{"uid", 77}, {"access_token", "user-SECRET-token"}});
    Storage::setMap("baseCorpInfo", Json{{"corp_id", 1200}, {"access_token", "corp-SECRET-token"}});
    Storage::setString("voiceToken", "voice-SECRET-token");
    Storage::setString("plainKey", "visible-value");
    ASSERT_TRUE(Storage::flush());

    const QByteArray bytes = fileBytes();
    EXPECT_TRUE(parseJson(bytes).has_value());
    EXPECT_FALSE(bytes.contains("SECRET"));
    EXPECT_FALSE(bytes.contains("1200")) << "the merchant record is sealed as a whole";
    EXPECT_TRUE(bytes.contains("visible-value"));
    const QFileInfo key(_dir.filePath("store.key"));
    ASSERT_TRUE(key.exists());
    EXPECT_EQ(key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);

    restart();
    EXPECT_EQ(Check::checkStringValue(Storage::getMap("user")["access_token"]), "user-SECRET-token");
    EXPECT_EQ(Storage::getString("voiceToken"), QString("voice-SECRET-token"));
    EXPECT_EQ(Storage::storeKeyBind("x", true, true), "1200.77.x");
}

TEST_F(StorageTest, SealedValueMovedOrChangedIsDropped)
{
    Storage::init();
    Storage::setString("voiceToken", "voice-SECRET");
    Storage::setMap("user", Json{{"uid", 1}});
    ASSERT_TRUE(Storage::flush());
    Storage::resetForTest();

    // A sealed value copied under another protected key does not open there.
    Json file = *parseJson(fileBytes());
    file["values"]["user"] = file["values"]["voiceToken"];
    writeAll(Storage::filePath(), QByteArray::fromStdString(file.dump()));
    Storage::init();
    EXPECT_EQ(Storage::getMap("user"), Json::object());
    EXPECT_EQ(Storage::getString("voiceToken"), QString("voice-SECRET"));
}

TEST_F(StorageTest, LegacyPlainTokensAreReadAndWrittenBackSealed)
{
    const Json legacy{{"format", 1},
                      {"values",
                       {{"user", R"({"uid":5,"access_token":"legacy-SECRET"})"},
                        {"voiceToken", "legacy-voice-SECRET"},
                        {"cur_env", "mock"}}}};
    writeAll(Storage::filePath(), QByteArray::fromStdString(legacy.dump()));

    Storage::init();
    EXPECT_EQ(Check::checkStringValue(Storage::getMap("user")["access_token"]), "legacy-SECRET");
    EXPECT_EQ(Storage::getString("voiceToken"), QString("legacy-voice-SECRET"));
    // Rewritten protected without any write of the program's own.
    ASSERT_TRUE(testkit::waitUntil([&] { return !fileBytes().contains("SECRET"); }));

    restart();
    EXPECT_EQ(Storage::storeKeyBind("x", false, true), "5.x");
    EXPECT_EQ(Storage::getString("voiceToken"), QString("legacy-voice-SECRET"));
    EXPECT_EQ(Storage::getString("cur_env"), QString("mock"));
}

TEST_F(StorageTest, UnreadableFileIsKeptAsideNotOverwritten)
{
    writeAll(Storage::filePath(), "{\"format\":1,\"values\":{\"a\":");
    Storage::init();
    EXPECT_FALSE(Storage::getString("a"));
    Storage::setString("a", "new");
    ASSERT_TRUE(Storage::flush());
    EXPECT_EQ(readAll(Storage::filePath() + ".broken"), QByteArray("{\"format\":1,\"values\":{\"a\":"));
    restart();
    EXPECT_EQ(Storage::getString("a"), QString("new"));
}

TEST_F(StorageTest, StartRemovesOnlyTheStoresLeftoverTemporaryFiles)
{
    // A temporary file exactly as the writer names it, left by a writer that was killed.
    QTemporaryFile left(Storage::filePath() + QStringLiteral(".XXXXXX"));
    left.setAutoRemove(false);
    ASSERT_TRUE(left.open());
    left.write("{\"format\":1,\"values\":{\"a\":\"half");
    left.close();
    const QString leftName = QFileInfo(left.fileName()).fileName();
    writeAll(_dir.filePath("outside.json"), "x");
    struct Row {
        QString name;
        bool removed;
    };
    const Row rows[] = {
        {leftName, true},
        {QStringLiteral("store.json.a1B2c3"), true},
        {QStringLiteral("store.json.broken"), false}, // an unreadable store kept aside
        {QStringLiteral("store.json.tmp"), false},
        {QStringLiteral("store.json.a1B2c3d"), false},
        {QStringLiteral("store.json.a1-2c3"), false},
        {QStringLiteral("store.jsonXa1B2c3"), false},
        {QStringLiteral("store.key.a1B2c3"), false},
        {QStringLiteral("other.json.a1B2c3"), false},
    };
    for (const Row &r : rows)
        if (r.name != leftName)
            writeAll(_dir.filePath(r.name), "x");
    // Not plain files: a folder and a link to a file elsewhere, under the temporary form of name.
    ASSERT_TRUE(QDir(_dir.path()).mkdir(QStringLiteral("store.json.D1r3ct")));
    ASSERT_TRUE(QFile::link(_dir.filePath("outside.json"), _dir.filePath("store.json.L1nk3d")));
    writeAll(Storage::filePath(), "{\"format\":1,\"values\":{\"a\":\"whole\"}}");

    Storage::init();
    EXPECT_EQ(Storage::getString("a"), QString("whole"));
    EXPECT_EQ(readAll(Storage::filePath()), QByteArray("{\"format\":1,\"values\":{\"a\":\"whole\"}}"));
    for (const Row &r : rows)
        EXPECT_EQ(QFileInfo::exists(_dir.filePath(r.name)), !r.removed) << r.name.toStdString();
    EXPECT_TRUE(QFileInfo(_dir.filePath("store.json.D1r3ct")).isDir());
    EXPECT_TRUE(QFileInfo(_dir.filePath("store.json.L1nk3d")).isSymLink());
    EXPECT_EQ(readAll(_dir.filePath("outside.json")), QByteArray("x"));
}

TEST_F(StorageTest, FailedWriteIsReportedAndTheValueStaysReadable)
{
    // A folder that cannot exist: its parent is a plain file.
    writeAll(_dir.filePath("plain"), "x");
    Storage::setFolderForTest(_dir.filePath("plain/store"));
    Storage::init();
    const StoreWrite w = Storage::setString("a", "kept");
    ASSERT_TRUE(testkit::waitUntil([&] { return w.isDone(); }));
    EXPECT_FALSE(w.persisted());
    EXPECT_EQ(Storage::getString("a"), QString("kept"));
    EXPECT_FALSE(Storage::removeAll().persisted());
}

// A write the disk refuses: a value set from a page goes back to what the file kept, a value
// written without asking stays readable for the session, the failure is told once for each failed
// flush and the file is whole for the next start.
TEST_F(StorageTest, FailedWriteGoesBackToTheFileOnlyWhenAsked)
{
    Storage::init();
    Storage::setInt("copies", 2);
    Storage::setString("paper", "58mm");
    Storage::setString("note", "old");
    ASSERT_TRUE(Storage::flush());
    int told = 0;
    Storage::setWriteFailedHandler([&told] { ++told; });
    {
        testkit::UnwritableFolder full(_dir.path());
        ASSERT_TRUE(full.ok());
        int shown = 0;
        // In one flush: a key the file holds, set twice; a key the file lacks; a key removed;
        // and one written without asking.
        Storage::setInt("copies", 3);
        Storage::keepFileValueOnFailure(Storage::setInt("copies", 4), [&shown] { ++shown; });
        Storage::keepFileValueOnFailure(Storage::setBool("auto", true), [&shown] { ++shown; });
        Storage::keepFileValueOnFailure(Storage::remove("paper"));
        const StoreWrite plain = Storage::setString("note", "session");
        ASSERT_TRUE(testkit::waitUntil([&] { return plain.isDone(); }));
        EXPECT_FALSE(plain.persisted());
        EXPECT_EQ(shown, 2);
        EXPECT_EQ(told, 1) << "one flush, one message";
        EXPECT_EQ(Storage::getInt("copies"), 2);
        EXPECT_FALSE(Storage::getBool("auto"));
        EXPECT_EQ(Storage::getString("paper"), QString("58mm"));
        EXPECT_EQ(Storage::getString("note"), QString("session"));

        // Still failing: the next write is told again, and goes back to the same file value.
        Storage::keepFileValueOnFailure(Storage::setInt("copies", 5));
        ASSERT_TRUE(testkit::waitUntil([&] { return told == 2; }));
        EXPECT_EQ(Storage::getInt("copies"), 2);
        const std::optional<Json> file = parseJson(readAll(full.aside() + "/store.json"));
        ASSERT_TRUE(file);
        EXPECT_EQ((*file)["values"], (Json{{"copies", 2}, {"note", "old"}, {"paper", "58mm"}})) << "the old file is whole";
    }
    // The next write that reaches the disk takes what memory holds: the kept values and the one
    // written without asking.
    restart();
    EXPECT_EQ(Storage::getInt("copies"), 2);
    EXPECT_EQ(Storage::getString("paper"), QString("58mm"));
    EXPECT_EQ(Storage::getString("note"), QString("session"));
    EXPECT_FALSE(Storage::getBool("auto"));

    // Once the disk takes writes again, nothing goes back and nothing is told.
    const StoreWrite w = Storage::setInt("copies", 6);
    Storage::keepFileValueOnFailure(w);
    ASSERT_TRUE(testkit::waitUntil([&] { return w.isDone(); }));
    EXPECT_TRUE(w.persisted());
    EXPECT_EQ(Storage::getInt("copies"), 6);
    EXPECT_EQ(told, 2);
}

// A full disk: the write is told as failed (and as a full disk), the file keeps the last state
// that reached it, and the next start reads that state, whether the disk is full by injection or
// really (a small tmpfs, when this run may mount one).
TEST_F(StorageTest, AFullDiskKeepsTheLastWholeFileForTheNextStart)
{
    for (const bool real : {false, true}) {
        SCOPED_TRACE(real ? "tmpfs" : "injected");
        testkit::SmallDisk disk(64 * 1024);
        if (real && !disk.ok()) {
            std::cout << "[  SKIPPED ] the tmpfs row: " << disk.why().toStdString() << std::endl;
            continue;
        }
        Storage::resetForTest();
        Storage::setFolderForTest(real ? disk.path() : _dir.filePath("injected"));
        Storage::init();
        Storage::setString("login", "signed in");
        Storage::setString("wait", "one suspended sale");
        ASSERT_TRUE(Storage::flush());
        const QByteArray whole = fileBytes();
        ASSERT_FALSE(whole.isEmpty());

        if (!real)
            CheckedFile::setSpaceLeftForTest(100);
        // More than the disk holds: the store's new contents cannot land.
        const StoreWrite w = Storage::setString("wait", QString(70 * 1024, QChar(u'x')));
        ASSERT_TRUE(testkit::waitUntil([&] { return w.isDone(); }));
        EXPECT_FALSE(w.persisted());
        EXPECT_TRUE(Storage::lastFailureWasDiskFull());
        EXPECT_EQ(fileBytes(), whole) << "the old file is whole";
        // The program ends while the disk is still full: its last flush fails too.
        Storage::resetForTest();
        EXPECT_EQ(readAll(Storage::filePath()), whole);
        CheckedFile::setSpaceLeftForTest(std::nullopt);
        Storage::init();
        EXPECT_EQ(Storage::getString("login"), QString("signed in"));
        EXPECT_EQ(Storage::getString("wait"), QString("one suspended sale"));
        Storage::resetForTest();
        Storage::setFolderForTest(_dir.path());
    }
}

// Writes keep coming while an earlier one is on its way to the disk: each finishes in the order
// it was made, a flush asked for puts the newest state on disk before it returns, and a write that
// was under way then never lands over it afterwards.
TEST_F(StorageTest, WritesMadeWhileOneIsUnderWayLandInOrder)
{
    Storage::init();
    const auto blob = [](int64_t n) { return QString(60000, QChar(u'a' + int(n % 26))) + QString::number(n); };
    const auto seqOnDisk = [this] {
        const std::optional<Json> file = parseJson(fileBytes());
        return file ? Check::checkIntValue((*file)["values"]["seq"]) : int64_t(-1);
    };
    std::vector<int64_t> finished;
    StoreWrite last;
    for (int64_t n = 1; n <= 120; ++n) {
        Storage::setString("blob", blob(n));
        last = Storage::setInt("seq", n);
        last.then([&finished, n](bool ok) { finished.push_back(ok ? n : -n); });
        if (n % 10 == 0) {
            ASSERT_TRUE(Storage::flush());
            ASSERT_EQ(seqOnDisk(), n);
            EXPECT_TRUE(last.persisted());
            testkit::spin(3 * Storage::kFlushDelayMs);
            ASSERT_EQ(seqOnDisk(), n) << "an older write landed after the asked flush";
        } else {
            // Sometimes before the delayed write starts, sometimes while it writes.
            testkit::spin(int(n % 4) * 2);
        }
    }
    Storage::setInt("seq", 121);
    ASSERT_TRUE(testkit::waitUntil([&] { return seqOnDisk() == 121; }));
    ASSERT_EQ(finished.size(), 120u);
    for (size_t i = 0; i < finished.size(); ++i)
        ASSERT_EQ(finished[i], int64_t(i + 1)) << "finished out of order or not persisted";
    restart();
    EXPECT_EQ(Storage::getInt("seq"), 121);
    EXPECT_EQ(Storage::getString("blob"), blob(120));
}

// ---- the store seen from another process: normal exit and kill in the middle of writes ----

const char *const kChildDir = "ORVANE_STORE_CHILD_DIR";
const char *const kChildMode = "ORVANE_STORE_CHILD_MODE";

QString burstBlob(int64_t n) { return QString(40000, QChar(u'a' + int(n % 26))) + QString::number(n); }

// Started by the tests below in a process of its own (the test binary run again); never run directly.
TEST(StorageChild, DISABLED_Writer)
{
    const QString dir = qEnvironmentVariable(kChildDir);
    ASSERT_FALSE(dir.isEmpty());
    if (qEnvironmentVariable(kChildMode) == QLatin1String("failedexit")) {
        // A store that cannot be written (its folder's parent is a plain file, the name holds a
        // secret): the write fails and stays pending; the exit tries once more and logs that too.
        writeAll(dir + QStringLiteral("/plain"), "x");
        Storage::setFolderForTest(dir + QStringLiteral("/plain/access_token=folder-SECRET"));
        Storage::init();
        MineLogUtil::setConsoleEnabled(true);
        Storage::setString("k", "v");
        EXPECT_FALSE(Storage::flush());
        std::fputs("exiting\n", stderr);
        std::fflush(stderr);
        std::exit(0); // straight to the static destructors, as at the end of the program
    }
    Storage::setFolderForTest(dir);
    Storage::init();
    if (qEnvironmentVariable(kChildMode) == QLatin1String("exit")) {
        // Written and then straight to a normal exit: no event loop turn in between.
        Storage::setString("exitKey", "written-before-exit");
        Storage::setMap("user", Json{{"uid", 3}, {"access_token", "exit-SECRET"}});
        return;
    }
    int64_t n = Storage::getInt("seq").value_or(0);
    bool announced = false;
    QString bound;
    for (;;) {
        ++n;
        // One burst: every key carries the same n, so any file holds one whole state.
        Storage::setInt("seq", n);
        Storage::setString("blob", burstBlob(n));
        Storage::setMap("user", Json{{"uid", n}, {"access_token", "burst-SECRET-" + std::to_string(n)}});
        Storage::setString("voiceToken", QStringLiteral("voice-SECRET-%1").arg(n));
        if (!bound.isEmpty())
            Storage::remove(bound);
        bound = Storage::storeKeyBind("userPermission", true, true);
        Storage::setMap(bound, Json{{"seq", n}});
        if (n % 3 == 0 || !announced)
            Storage::flush();
        if (!announced) {
            // The first whole state is on disk: from here on the file must never be empty.
            std::fputs("writing\n", stdout);
            std::fflush(stdout);
            announced = true;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
}

class StorageProcessTest : public StorageTest {
protected:
    void startChild(QProcess &p, const char *mode)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildDir, _dir.path());
        env.insert(kChildMode, mode);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=StorageChild.DISABLED_Writer"});
        ASSERT_TRUE(p.waitForStarted(5000));
    }
};

TEST_F(StorageProcessTest, CompletedWriteSurvivesANormalExit)
{
    QProcess p;
    startChild(p, "exit");
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    Storage::init();
    EXPECT_EQ(Storage::getString("exitKey"), QString("written-before-exit"));
    EXPECT_EQ(Storage::storeKeyBind("x", false, true), "3.x");
    EXPECT_FALSE(fileBytes().contains("SECRET"));
}

// Why a second program may not open a folder that a running one holds: each writes the file
// from its own view, so the later write undoes the other's.
TEST_F(StorageProcessTest, TwoProgramsOnOneFolderUndoEachOthersWrites)
{
    Storage::init();
    Storage::setString("mine", "before");
    ASSERT_TRUE(Storage::flush());
    QProcess other;
    startChild(other, "exit");
    ASSERT_TRUE(other.waitForFinished(20000));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();
    ASSERT_TRUE(fileBytes().contains("written-before-exit")) << "the other program's write reached the file";

    Storage::setString("mine", "after");
    ASSERT_TRUE(Storage::flush());
    restart();
    EXPECT_EQ(Storage::getString("mine"), QString("after"));
    EXPECT_FALSE(Storage::getString("exitKey").has_value()) << "the other program's write is gone";
}

TEST_F(StorageProcessTest, FailedWriteAtExitIsLoggedMasked)
{
    QProcess p;
    startChild(p, "failedexit");
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    const qsizetype exiting = err.indexOf(QStringLiteral("exiting\n"));
    ASSERT_GE(exiting, 0) << err.toStdString();
    EXPECT_TRUE(err.mid(exiting).contains(QStringLiteral("Storage: cannot open"))) << "the exit's own try is logged: "
                                                                                 << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("access_token=***"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("folder-SECRET"))) << err.toStdString();
}

TEST_F(StorageProcessTest, KillDuringBurstsLeavesAWholeState)
{
    int64_t previous = 0;
    for (int round = 0; round < 30; ++round) {
        QProcess p;
        startChild(p, "burst");
        QByteArray out;
        while (!out.contains("writing\n") && p.waitForReadyRead(20000))
            out += p.readAllStandardOutput();
        ASSERT_TRUE(out.contains("writing\n")) << "round " << round;
        // Let it write for a while, then kill it wherever it is.
        testkit::spin(10 + int(QRandomGenerator::global()->bounded(60)));
        p.kill();
        ASSERT_TRUE(p.waitForFinished(5000));
        ASSERT_EQ(p.exitStatus(), QProcess::CrashExit);

        const QByteArray bytes = fileBytes();
        ASSERT_FALSE(bytes.isEmpty()) << "round " << round;
        ASSERT_TRUE(parseJson(bytes).has_value()) << "round " << round << ": not valid JSON";
        ASSERT_FALSE(bytes.contains("SECRET")) << "round " << round;

        restart();
        EXPECT_EQ(QDir(_dir.path()).entryList({QStringLiteral("store.json.*")}, QDir::Files), QStringList())
            << "round " << round << ": a temporary file of the store stayed";
        const int64_t n = Storage::getInt("seq").value_or(-1);
        ASSERT_GE(n, previous) << "round " << round << ": an older state came back";
        EXPECT_EQ(Storage::getString("blob"), burstBlob(n)) << "round " << round;
        EXPECT_EQ(Check::checkIntValue(Storage::getMap("user")["uid"]), n) << "round " << round;
        EXPECT_EQ(Storage::getString("voiceToken"), QStringLiteral("voice-SECRET-%1").arg(n)) << "round " << round;
        EXPECT_EQ(Storage::getMap(QStringLiteral("0.%1.userPermission").arg(n)), Json({{"seq", n}})) << "round " << round;
        previous = n;
        Storage::resetForTest();
    }
    EXPECT_GT(previous, 30) << "the child hardly wrote anything";
}

} // namespace
