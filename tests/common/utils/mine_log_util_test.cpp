#include "common/utils/mine_log_util.h"

#include <gtest/gtest.h>

namespace {

TEST(MineLogMask, HidesSecrets)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"Authorization: Bearer eyJhbGciOi.abc-def", "Authorization: Bearer ***"},
        {R"({"phone":"13800000000","password":"s3cret!","vcode":"123456"})",
         R"({"phone":"138****0000","password":"***","vcode":"***"})"},
        // Phones: by key (any calling code), in the captcha's bind key and as bare mainland numbers.
        {R"({"ccode":"852","phone":"61234567"})", R"({"ccode":"852","phone":"612****4567"})"},
        {"bindKey bindKey: 86-13912345678", "bindKey bindKey: 86-****5678"},
        {"captcha.html?locale=zh-CN&bindKey=86-13912345678", "captcha.html?locale=zh-CN&bindKey=86-****5678"},
        {R"({"way":"loginOfPhonePassword","acct":"13912345678"})", R"({"way":"loginOfPhonePassword","acct":"139****5678"})"},
        {"手机 13912345678 登录", "手机 139****5678 登录"},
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

} // namespace
