/*
 * Checks what the log lets out: which parts of a message are masked, how long texts are split, and
 * which calls reach the console and the record sink. The masking tests call the mask function
 * directly on pairs of input and output. The console tests put their own sink in place, switch the
 * console on, log, and compare what arrived. Sinks and the console switch are process-wide, so
 * each test that changes them puts them back before it ends.
 */
#include "common/utils/mine_log_util.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

namespace {

// Rows whose two texts are equal matter as much as the others: they guard against masking too
// much. A bare run of 18 digits starting with 13 keeps its first two and last four, so
// 134567890123456789 becomes 13****6789, while the 13-digit barcode and the 19-digit order number
// stay whole. "tokens" and "tokenType" contain the word token but are not keys of a secret.
TEST(MineLogMask, HidesSecrets)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"Authorization: Bearer eyJhbGciOi.abc-def", "Authorization: Bearer ***"},
        // Phone numbers and account names are the message's own: only the secrets beside them go.
        {R"({"phone":"13800000000","password":"s3cret!","vcode":"123456"})",
         R"({"phone":"13800000000","password":"***","vcode":"***"})"},
        {R"({"ccode":"852","phone":"61234567"})", R"({"ccode":"852","phone":"61234567"})"},
        {R"({"way":"loginOfPhonePassword","acct":"13912345678","mobile":"13912345678"})",
         R"({"way":"loginOfPhonePassword","acct":"13912345678","mobile":"13912345678"})"},
        {"手机 13912345678 登录", "手机 13912345678 登录"},
        // The captcha's bind key is a credential.
        {"bindKey bindKey: 86-13912345678", "bindKey bindKey: ***"},
        {"captcha.html?locale=zh-CN&bindKey=86-13912345678", "captcha.html?locale=zh-CN&bindKey=***"},
        {R"({"bind_key":"86-13912345678","uid":7})", R"({"bind_key":"***","uid":7})"},
        {"order 2026121513912345678", "order 2026121513912345678"},
        {R"({"access_token": "tok-1", "uid": 7})", R"({"access_token": "***", "uid": 7})"},
        {"{access_token: tok-2, uid: 7}", "{access_token: ***, uid: 7}"},
        {R"({"authorize_code":"134567890123456789","amount":"1.00"})", R"({"authorize_code":"***","amount":"1.00"})"},
        {"扫码 134567890123456789 收款", "扫码 13****6789 收款"},
        {"barcode 6901234567892 qty 1", "barcode 6901234567892 qty 1"},
        {"plain text", "plain text"},
        {R"({"qm_token":"qm-9","idToken":"id-9","voiceToken":"v-9","tokenType":"bearer"})",
         R"({"qm_token":"***","idToken":"***","voiceToken":"***","tokenType":"bearer"})"},
        {"qm_token=qm-9&uid=7", "qm_token=***&uid=7"},
        {R"({"user":"{\"uid\":7,\"access_token\":\"tok-3\",\"qm_token\":\"qm-3\"}"})",
         R"({"user":"{\"uid\":7,\"access_token\":\"***\",\"qm_token\":\"***\"}"})"},
        {"tokens: 5 left", "tokens: 5 left"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MineLogUtil::mask(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// A token-named key in each form a log line can carry it: the value never shows, the key and
// the text around it stay.
TEST(MineLogMask, TokenKeysInEveryForm)
{
    // Quotes around a value survive when both are there, also when they are escaped inside another
    // JSON text. If the closing quote was cut off, everything from the opening quote on is
    // replaced, so half a token cannot show. In the URL-encoded row the value runs on through
    // %26a%3D1, because an encoded ampersand does not end it.
    const struct {
        // Names the row in a failure message and plays no part in the masking.
        const char *form;
        const char *in;
        const char *out;
    } cases[] = {
        {"JSON", R"({"access_token":"tk-9","uid":7})", R"({"access_token":"***","uid":7})"},
        {"JSON in JSON", R"({"user":"{\"access_token\":\"tk-9\"}"})", R"({"user":"{\"access_token\":\"***\"}"})"},
        {"query string", "/v1/x?uid=7&access_token=tk-9&page=1", "/v1/x?uid=7&access_token=***&page=1"},
        {"URL-encoded query", "next=%2Fv1%3Faccess_token%3Dtk-9%26a%3D1", "next=%2Fv1%3Faccess_token%3D***"},
        {"header", "X-Access-Token: tk-9", "X-Access-Token: ***"},
        {"header, quoted", R"(X-Info: access_token="tk-9")", R"(X-Info: access_token="***")"},
        {"header, single-quoted", "X-Info: access_token='tk-9'", "X-Info: access_token='***'"},
        {"header, quoted with blanks", R"(X-Info: access_token = "tk 9, more")", R"(X-Info: access_token = "***")"},
        {"cookie", "Cookie: a=1; access_token=tk-9; b=2", "Cookie: a=1; access_token=***; b=2"},
        {"cookie, quoted", R"(Set-Cookie: access_token="tk-9"; Path=/; HttpOnly)",
         R"(Set-Cookie: access_token="***"; Path=/; HttpOnly)"},
        {"quoted value holding a quote", R"(access_token="tk\"9" next)", R"(access_token="***" next)"},
        {"header dump (JSON)", R"({"X-Info":"access_token=\"tk-9\"","Set-Cookie":"access_token=\"tk-8\"; Path=/"})",
         R"({"X-Info":"access_token=\"***\"","Set-Cookie":"access_token=\"***\"; Path=/"})"},
        {"cut before the closing quote", R"(Set-Cookie: access_token="tk-9)", R"(Set-Cookie: access_token=***)"},
        {"cut dump", R"({"Set-Cookie":"access_token=\"tk-9)", R"({"Set-Cookie":"access_token=***)"},
        {"two in one line", R"(qm_token="q-1" idToken='i-2')", R"(qm_token="***" idToken='***')"},
        {"not a token key", R"(tokens: "5 left", tokenType="bearer")", R"(tokens: "5 left", tokenType="bearer")"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MineLogUtil::mask(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.form;
    }
}

TEST(MineLogConsole, LongTextsInPieces)
{
    // Compares lengths instead of the pieces themselves, which keeps a failure readable.
    auto sizes = [](const QStringList &pieces) {
        std::vector<qsizetype> s;
        for (const auto &p : pieces)
            s.push_back(p.size());
        return s;
    };
    // The first piece is one character longer than the rest: 1700 splits into 801, 800 and 99.
    EXPECT_EQ(sizes(MineLogUtil::segmentationPieces(QString(1700, 'a'))), (std::vector<qsizetype>{801, 800, 99}));
    // When the text ends exactly on a boundary, an empty last piece follows: 801 + 800 is already
    // 1601. Code that walks the pieces has to accept one of length 0.
    EXPECT_EQ(sizes(MineLogUtil::segmentationPieces(QString(1601, 'a'))), (std::vector<qsizetype>{801, 800, 0}));
    EXPECT_EQ(sizes(MineLogUtil::segmentationPieces(QString(800, 'a'))), (std::vector<qsizetype>{800}));

    // 799 characters still print as one line. From 800 on the text is framed: a start mark at
    // index 1, the text at index 3 and an end mark at index 5.
    EXPECT_EQ(MineLogUtil::consoleLines(QString(799, 'a')).size(), 1);
    const QStringList lines = MineLogUtil::consoleLines(QString(800, 'a'));
    // Has to stop the test on failure, since the lines below index into the list.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("长打印开始")));
    EXPECT_EQ(lines[3].size(), 800);
    EXPECT_TRUE(lines[5].contains(QStringLiteral("长打印结束")));
}

TEST(MineLogConsole, MarksAndValuesAndMasking)
{
    QStringList printed;
    // The sink refers to the local list, so it is removed before the list goes out of scope.
    MineLogUtil::setConsoleSink([&](const QString &line) { printed << line; });
    const bool wasOn = MineLogUtil::consoleEnabled();
    MineLogUtil::setConsoleEnabled(true);
    // The second argument is a mark put on both sides of the message, with a blank between.
    // Without one the blanks remain, which is why 42 prints as " 42 ".
    MineLogUtil::log(QStringLiteral("msg"), QStringLiteral("##"));
    MineLogUtil::log(42);
    // A JSON value prints without quotes around its keys, unlike the dump made by logToJson.
    // Masking still applies on this path, as the token line shows.
    MineLogUtil::log(Json{{"a", 1}});
    MineLogUtil::log("token=abc123");
    MineLogUtil::log(Json());
    MineLogUtil::log(Json{{"a", nullptr}});
    MineLogUtil::setConsoleEnabled(wasOn);
    MineLogUtil::setConsoleSink({});
    EXPECT_EQ(printed, (QStringList{"## msg ##", " 42 ", " {a: 1} ", " token=*** ", " null ", " {a: null} "}));
}

TEST(MineLogConsole, JsonDumpIsIndentedWhole)
{
    QString printed;
    // Appends every line to one text, so the checks do not depend on how many sink calls a dump
    // takes.
    MineLogUtil::setConsoleSink([&](const QString &line) { printed += line; });
    const bool wasOn = MineLogUtil::consoleEnabled();
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::logToJson(QStringLiteral("购物车"), Json{{"a", 1}, {"b", Json::array({2, "x"})}});
    EXPECT_EQ(printed, QStringLiteral(" 购物车 : {\t\"a\":1,\n\t\"b\":[2,\n\"x\"\n\t]\n} "));
    // A big value is neither compacted nor cut.
    printed.clear();
    // 3000 members go far beyond the 800 characters at which a plain message is split. The keys
    // looked up afterwards come from the start, the middle and the end, so a dump that lost its
    // tail would be noticed.
    Json big = Json::object();
    for (int i = 0; i < 3000; ++i)
        big["key" + std::to_string(i)] = std::string(8, 'v');
    MineLogUtil::logToJson(QStringLiteral("big"), big);
    MineLogUtil::setConsoleEnabled(wasOn);
    MineLogUtil::setConsoleSink({});
    for (const char *key : {"key0", "key1500", "key2999"})
        EXPECT_TRUE(printed.contains(QStringLiteral("\t\"%1\":\"vvvvvvvv\"").arg(QLatin1String(key)))) << key;
    EXPECT_FALSE(printed.contains(QStringLiteral("其余略")));
}

// Every log call is a console line while the console is on; Qt's logging rules quiet Qt's own
// categories, not these lines. The file records are the ones asked for.
TEST(MineLogConsole, EveryCallPrintsWhateverQtsRulesSay)
{
    QStringList printed, recorded;
    MineLogUtil::setConsoleSink([&](const QString &line) { printed << line; });
    // The sink is also handed a time and a number; the test keeps just the message.
    MineLogUtil::setRecordSink([&](const QDateTime &, qint64, const QString &m) { recorded << m; });
    const bool wasOn = MineLogUtil::consoleEnabled();
    MineLogUtil::setConsoleEnabled(true);
    // The rule is process-wide and would silence debug output in later tests, so it is replaced
    // again right after the calls it is meant for.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    MineLogUtil::log(QStringLiteral("line"));
    MineLogUtil::log(Json{{"a", 1}});
    MineLogUtil::logToJson(QStringLiteral("dump"), Json{{"a", 1}});
    // The third argument asks for a record besides the console line. The record holds the bare
    // message, without the blanks that the console puts around it.
    MineLogUtil::log(QStringLiteral("recorded"), QString(), true);
    QLoggingCategory::setFilterRules(QString());
    MineLogUtil::setConsoleEnabled(false);
    // With the console off this line goes nowhere. The next one still reaches the record sink, so
    // the switch governs the console alone.
    MineLogUtil::log(QStringLiteral("console off"));
    MineLogUtil::log(QStringLiteral("console off, recorded"), QString(), true);
    MineLogUtil::setConsoleEnabled(wasOn);
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setRecordSink({});
    EXPECT_EQ(printed, (QStringList{" line ", " {a: 1} ", " dump : {\t\"a\":1\n} ", " recorded "}));
    EXPECT_EQ(recorded, (QStringList{"recorded", "console off, recorded"}));
}

} // namespace
