/*
 * Drives the country code chooser's logic with the shipped list, small texts and broken files, and
 * checks the rows, search, sections and choice it gives back. The cases share a fixture that gives
 * each one its own storage folder, so a stored code can't leak into the next. Loading from a file
 * goes through the event loop, so those cases wait for rows or for a logged error, while loading
 * from text has its result, or its exception, by the time the call returns.
 */
#include "ui/pages/user_center/user/ccode/choose_ccode_logic.h"

#include "common/utils/mine_log_util.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "test_support.h"
#include "ui/view/other/catch_exception_handler.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CCodeChooser : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        Storage::setFolderForTest(dir.path());
        Storage::resetForTest();
        Storage::init();
    }
    void TearDown() override
    {
        // The reset comes before the folder is let go, while the directory still exists:
        // QTemporaryDir deletes it when the fixture itself is destroyed, after TearDown().
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    static QStringList names(const QList<CCode> &rows)
    {
        QStringList out;
        for (const CCode &r : rows)
            out << r.name;
        return out;
    }
};

TEST_F(CCodeChooser, ShippedFileSearchedByInitialsAndDigits)
{
    ChooseCCodeLogic logic;
    logic._loadData();
    // The file is read once the event loop runs: until then the list is empty.
    EXPECT_TRUE(logic.showCCodes().isEmpty());
    EXPECT_TRUE(logic.allCCodes.isEmpty());
    ASSERT_TRUE(testkit::waitUntil([&] { return !logic.showCCodes().isEmpty(); }));
    ASSERT_GT(logic.allCCodes.size(), 40);
    const struct {
        const char *search;
        const char *expect; // one row that must be found; "" = nothing found
    } cases[] = {
        {"zg", "中国"}, {"中国", "中国"}, {"xg", "香港"}, {"852", "香港"}, {"86", "中国"},
        {"ZG", ""},     {"+86", "中国"},  {"", "美国"},
    };
    // "zg" holds the initials of 中国 and finds it, while "ZG" must find nothing, so the match is
    // case-sensitive. Digits match with or without the plus sign: "86" and "+86" both reach 中国.
    for (const auto &c : cases) {
        logic.localSearch(QString::fromUtf8(c.search));
        const QStringList found = names(logic.showCCodes());
        if (*c.expect)
            EXPECT_TRUE(found.contains(QString::fromUtf8(c.expect))) << c.search;
        else
            EXPECT_TRUE(found.isEmpty()) << c.search;
    }
    logic.localSearch(QStringLiteral("852"));
    ASSERT_FALSE(logic.showCCodes().isEmpty());
    EXPECT_EQ(logic.showCCodes().first().code, QStringLiteral("+852"));
}

TEST_F(CCodeChooser, SectionsSortWithAtFirstAndHashLast)
{
    ChooseCCodeLogic logic;
    // Six entries under five tags, given out of order on purpose. "B" and "b" stay two sections,
    // and the blanks in "阿根廷 + 54" drop out of the code, which becomes "+54".
    logic._loadFromText(R"({"#":["其它+999"],"B":["巴西+55"],"@":["常用+1"],"A":["澳门+853","阿根廷 + 54"],"b":["x+1"]})");
    const QList<CCode> rows = logic.showCCodes();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(logic.indexTags(), (QStringList{"@", "A", "B", "b", "#"}));
    EXPECT_TRUE(rows[0].opensSection);
    EXPECT_TRUE(rows[1].opensSection);
    EXPECT_FALSE(rows[2].opensSection); // two entries of one tag share a header
    EXPECT_EQ(rows[2].name, QStringLiteral("阿根廷"));
    EXPECT_EQ(rows[2].code, QStringLiteral("+54"));
    EXPECT_EQ(rows[2].pinyin, QStringLiteral("agt + 54")); // initials of the entry as read, blanks kept
    EXPECT_EQ(rows.last().tag, QStringLiteral("#"));
    EXPECT_EQ(rows[0].toJson().dump(), R"({"name":"常用","code":"+1","tag":"@","pinyin":"cy+1"})");
}

// A file that can't be read or has the wrong shape publishes no row, and its error reaches the
// program's guarded handler, which logs it; the program goes on.
TEST_F(CCodeChooser, BrokenFileShowsNothingAndItsErrorIsLogged)
{
    // Must be in place before the first load, as the wait in the loop looks for the text that this
    // handler logs.
    catchExceptionHandler();
    QStringList logs;
    const bool wasOn = MineLogUtil::consoleEnabled();
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&](const QString &line) { logs << line; });
    const struct {
        const char *text; // nullptr: no such file
    } files[] = {{nullptr}, {"[1,2]"}, {"{\"A\": 3}"}, {"not json"}, {"{\"A\": [1]}"}, {"{\"A\": [\"安道尔+376\", 5]}"}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.text ? f.text : "(missing)");
        const QString path = dir.filePath(QStringLiteral("ccode.json"));
        QFile::remove(path);
        if (f.text) {
            // The QFile closes at the end of this block, so the bytes are written out before
            // _loadData() reads the path.
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(f.text);
        }
        ChooseCCodeLogic::setDataFileForTest(path);
        // Without this the wait would be met at once by the error of the row before.
        logs.clear();
        ChooseCCodeLogic logic;
        logic._loadData();
        ASSERT_TRUE(testkit::waitUntil([&] { return logs.join(QLatin1Char('\n')).contains(QStringLiteral("error error error")); }));
        // The last row has a good entry ahead of the number 5, and that entry must not show
        // either: a list is published whole or not at all.
        EXPECT_TRUE(logic.showCCodes().isEmpty());
        EXPECT_TRUE(logic.allCCodes.isEmpty());
        if (f.text) {
            EXPECT_THROW(logic._loadFromText(f.text), std::runtime_error);
        }
    }
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(wasOn);
}

TEST_F(CCodeChooser, ChoiceStoresOnlyWhenAskedAndAlwaysSaysStored)
{
    ChooseCCodeLogic logic;
    EXPECT_EQ(logic.curCCode(), QStringLiteral("86"));
    const CCode hk{false, QStringLiteral("香港"), QStringLiteral("+852"), QStringLiteral("X"), QStringLiteral("xg+852")};
    PopArguments chosen;
    logic.onChoose = [&](const PopArguments &r) { chosen = r; };
    // Not asked to store, the call leaves "86" in storage, yet its result still carries
    // isNeedStore true. The code goes out without its plus sign, "+852" as "852", both in storage
    // and in the result.
    PopArguments r = logic.choose(hk, false);
    EXPECT_EQ(UserStorage::getCCode(), QStringLiteral("86"));
    ASSERT_NE(r.paramsAs<ChooseCCodeSendPop>(), nullptr);
    EXPECT_EQ(r.paramsAs<ChooseCCodeSendPop>()->toJson().dump(), R"({"ccode":"852","isNeedStore":true})");
    EXPECT_FALSE(chosen.isEmpty);
    logic.choose(hk, true);
    EXPECT_EQ(UserStorage::getCCode(), QStringLiteral("852"));
}

} // namespace
