#include "common/utils/mine_log_util.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

namespace {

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
    const struct {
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
    auto sizes = [](const QStringList &pieces) {
        std::vector<qsizetype> s;
        for (const auto &p : pieces)
            s.push_back(p.size());
        return s;
    };
    EXPECT_EQ(sizes(MineLogUtil::segmentationPieces(QString(1700, 'a'))), (std::vector<qsizetype>{801, 800, 99}));
    EXPECT_EQ(sizes(MineLogUtil::segmentationPieces(QString(1601, 'a'))), (std::vector<qsizetype>{801, 800, 0}));
    EXPECT_EQ(sizes(MineLogUtil::segmentationPieces(QString(800, 'a'))), (std::vector<qsizetype>{800}));

    EXPECT_EQ(MineLogUtil::consoleLines(QString(799, 'a')).size(), 1);
    const QStringList lines = MineLogUtil::consoleLines(QString(800, 'a'));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("长打印开始")));
    EXPECT_EQ(lines[3].size(), 800);
    EXPECT_TRUE(lines[5].contains(QStringLiteral("长打印结束")));
}

TEST(MineLogConsole, MarksAndValuesAndMasking)
{
    QStringList printed;
    MineLogUtil::setConsoleSink([&](const QString &line) { printed << line; });
    const bool wasOn = MineLogUtil::consoleEnabled();
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::log(QStringLiteral("msg"), QStringLiteral("##"));
    MineLogUtil::log(42);
    MineLogUtil::log(Json{{"a", 1}});
    MineLogUtil::log("token=abc123");
    MineLogUtil::setConsoleEnabled(wasOn);
    MineLogUtil::setConsoleSink({});
    EXPECT_EQ(printed, (QStringList{"## msg ##", " 42 ", " {a: 1} ", " token=*** "}));
}

TEST(MineLogConsole, JsonDumpIsIndentedWhole)
{
    QString printed;
    MineLogUtil::setConsoleSink([&](const QString &line) { printed += line; });
    const bool wasOn = MineLogUtil::consoleEnabled();
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::logToJson(QStringLiteral("购物车"), Json{{"a", 1}, {"b", Json::array({2, "x"})}});
    EXPECT_EQ(printed, QStringLiteral(" 购物车 : {\t\"a\":1,\n\t\"b\":[2,\n\"x\"\n\t]\n} "));
    // A big value is neither compacted nor cut.
    printed.clear();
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

TEST(MineLogCategories, EachLayerAndFeatureHasItsOwn)
{
    const struct {
        const char *file, *category;
    } cases[] = {
        {"/home/a/orvane/src/api_center/net/http.cpp", "orvane.net"},
        {"/home/a/orvane/src/api_center/model/sale.h", "orvane.model"},
        {"/home/a/orvane/src/storage/storage.cpp", "orvane.storage"},
        {"/home/a/orvane/src/common/utils/check.cpp", "orvane.common"},
        {"/home/a/orvane/src/router/navigator.cpp", "orvane.router"},
        {"/home/a/orvane/src/app/main_app.cpp", "orvane.app"},
        {"/home/a/orvane/src/main.cpp", "orvane.app"},
        {"/home/a/orvane/src/ui/component/button/i_custom_button.cpp", "orvane.ui.component"},
        {"/home/a/orvane/src/ui/mainstay/common_tab_page.cpp", "orvane.ui.mainstay"},
        {"/home/a/orvane/src/ui/pages/cashier/hd/hd_tab_cashier_page.cpp", "orvane.ui.cashier"},
        {"/home/a/orvane/src/ui/pages/user_center/user/login.cpp", "orvane.ui.user_center"},
        // A unity file includes its sources relative to the build folder.
        {"../../../src/ui/pages/report/x.cpp", "orvane.ui.report"},
        {"src/platform/device/x.cpp", "orvane.platform"},
        {"C:\\b\\src\\bridge\\channel\\x.cpp", "orvane.bridge"},
        // A source clone under a folder called src keeps its own layer.
        {"/home/a/src/orvane/src/storage/x.cpp", "orvane.storage"},
        {"/home/a/orvane/webview/engine/page.cpp", "orvane.engine"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MineLogUtil::categoryNameFor(QString::fromUtf8(c.file)), QString::fromUtf8(c.category)) << c.file;
    // One category per name, whichever file asks.
    EXPECT_EQ(&MineLogUtil::categoryFor("/x/src/storage/a.cpp"), &MineLogUtil::categoryFor("/y/src/storage/b.cpp"));
}

// QT_LOGGING_RULES (here its rules set by hand) quiets a layer's console lines; the file records stay.
TEST(MineLogConsole, LoggingRulesQuietACategoryOnly)
{
    QStringList printed, recorded;
    MineLogUtil::setConsoleSink([&](const QString &line) { printed << line; });
    MineLogUtil::setRecordSink([&](const QDateTime &, qint64, const QString &m) { recorded << m; });
    const bool wasOn = MineLogUtil::consoleEnabled();
    MineLogUtil::setConsoleEnabled(true);
    const QString mine = QString::fromLatin1(MineLogUtil::categoryFor(__FILE__).categoryName());
    QLoggingCategory::setFilterRules(QStringLiteral("orvane.net.debug=false"));
    MineLogUtil::log(QStringLiteral("another layer quiet"));
    QLoggingCategory::setFilterRules(mine + QStringLiteral(".debug=false"));
    MineLogUtil::log(QStringLiteral("quiet line"));
    MineLogUtil::log(Json{{"quiet", 1}});
    MineLogUtil::logToJson(QStringLiteral("quiet dump"), Json{{"a", 1}});
    MineLogUtil::log(QStringLiteral("quiet but recorded"), QString(), true);
    QLoggingCategory::setFilterRules(QString());
    MineLogUtil::log(QStringLiteral("loud again"));
    MineLogUtil::setConsoleEnabled(wasOn);
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setRecordSink({});
    EXPECT_EQ(printed, (QStringList{" another layer quiet ", " loud again "}));
    EXPECT_EQ(recorded, (QStringList{"quiet but recorded"}));
}

} // namespace
