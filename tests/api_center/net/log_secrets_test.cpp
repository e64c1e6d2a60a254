// Every log line of this test program, console and file, is searched for the secrets the tests send.
#include "common/utils/mine_log_util.h"
#include "net_fixture.h"

#include <QMutex>

using namespace nettest;

namespace {

bool secretsSent = false;

class LogCapture : public ::testing::Environment {
public:
    void SetUp() override
    {
        _console = MineLogUtil::consoleEnabled();
        MineLogUtil::setConsoleEnabled(true); // the debugging dumps must run too
        MineLogUtil::setConsoleSink([](const QString &line) { capturedLogs() << line; });
        MineLogUtil::setRecordSink([](const QDateTime &, qint64, const QString &m) { capturedLogs() << m; });
    }

    void TearDown() override
    {
        MineLogUtil::setConsoleSink({});
        MineLogUtil::setRecordSink({});
        MineLogUtil::setConsoleEnabled(_console);
        const QString all = capturedLogs().join(QLatin1Char('\n'));
        // The capture saw the traffic of the suite (bodies and header dumps went through the log).
        if (secretsSent && (!all.contains(QStringLiteral("网络请求耗时")) || !all.contains(QStringLiteral("Bearer ***"))))
            ADD_FAILURE() << "the log capture saw no requests";
        for (const QString &secret : {kMerchantToken, kUserToken, kPassword, kSmsCode, kPayCode})
            if (all.contains(secret))
                ADD_FAILURE() << "a secret reached the log: " << secret.toStdString();
    }

private:
    bool _console = false;
};

[[maybe_unused]] ::testing::Environment *const kCapture = ::testing::AddGlobalTestEnvironment(new LogCapture);

} // namespace

class LogSecrets : public NetFixture {
protected:
    // The log lines of one post whose answer carries these headers; the header dump is among them.
    QString logsOfAnAnswerWith(const std::vector<std::pair<std::string, std::string>> &headers)
    {
        sandbox::Behaviour b;
        b.envelope = sandbox::SandboxCloud::ok(Json{{"id", 1}});
        b.headers = headers;
        cloud.setBehaviour("/v1/user/info", b);
        secretsSent = true;
        const qsizetype from = capturedLogs().size();
        EXPECT_EQ(post(base + "/v1/user/info").size(), 1u);
        const QString logs = capturedLogs().mid(from).join(QLatin1Char('\n'));
        EXPECT_TRUE(logs.contains(QStringLiteral("响应头"))) << "the headers were dumped";
        return logs;
    }
};

// Sends the secrets in bodies and headers, so the closing search above has something to find.
TEST_F(LogSecrets, SecretsInBodiesAndHeadersAreMasked)
{
    cloud.setHandler("/v1/user/auth/login", [](const sandbox::RecordedRequest &r) {
        return sandbox::SandboxCloud::ok(Json{{"echo", r.json()}, {"access_token", kUserToken.toStdString()}});
    });
    secretsSent = true;
    const Json body = {{"phone", "13800000000"},
                       {"password", kPassword.toStdString()},
                       {"vcode", kSmsCode.toStdString()},
                       {"auth_code", kPayCode.toStdString()}};
    auto got = post(base + "/v1/user/auth/login", body);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].result["echo"]["password"], kPassword.toStdString()); // the server did get it
    got = post(base + "/v1/bill/sale/create", Json{{"pay_code", kPayCode.toStdString()}});
    ASSERT_EQ(got.size(), 1u);
    const auto req = cloud.lastRequest("/v1/bill/sale/create");
    ASSERT_TRUE(req);
    EXPECT_EQ(req->header("Authorization"), "Bearer " + kMerchantToken.toStdString());
}

// The dumps of a login answer (response data, before and after decoding, the final map) show
// no token of the account or of the linked maker account.
TEST_F(LogSecrets, LoginAnswerDumpsMaskEveryToken)
{
    const std::string qmToken = "qmtok-88D1E0-linked";
    cloud.setData("/v1/user/auth/login", Json{{"access_token", kUserToken.toStdString()},
                                              {"uid", 10001},
                                              {"qm_uid", 501},
                                              {"qm_token", qmToken}});
    secretsSent = true;
    const qsizetype from = capturedLogs().size();
    const auto got = post(base + "/v1/user/auth/login", Json{{"phone", "13800000000"}});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].result["qm_token"], qmToken);
    const QString logs = capturedLogs().mid(from).join(QLatin1Char('\n'));
    EXPECT_FALSE(logs.contains(QString::fromStdString(qmToken))) << logs.toStdString();
    EXPECT_GE(logs.count(QStringLiteral("\"qm_token\":\"***\"")) + logs.count(QStringLiteral("\"qm_token\": \"***\"")), 4)
        << logs.toStdString();
}

// Tokens in answer headers, whatever their spelling: the console dump of the headers masks them.
TEST_F(LogSecrets, HyphenatedTokenHeadersAreMasked)
{
    const std::vector<std::pair<std::string, std::string>> headers = {
        {"X-Access-Token", "hdr-access-77AB"}, {"X-Auth-Token", "hdr-auth-3C41"},
        {"x-refresh-token", "hdr-refresh-90FE"}, {"X-Csrf-Token", "hdr-csrf-12D9"}};
    const QString logs = logsOfAnAnswerWith(headers);
    for (const auto &[name, value] : headers) {
        EXPECT_FALSE(logs.contains(QString::fromStdString(value))) << name << ": " << logs.toStdString();
        EXPECT_TRUE(logs.contains(QString::fromStdString("\"" + name + "\":\"***\""))) << name;
    }
    // Plain "key: value" lines too.
    EXPECT_EQ(MineLogUtil::mask(QStringLiteral("X-Auth-Token: abc123 next")), QStringLiteral("X-Auth-Token: *** next"));
}

// Token values in quotes inside header values, as a cookie or a gateway's note sends them: neither
// the answer's header dump nor any other line shows them.
TEST_F(LogSecrets, QuotedTokensInHeaderValuesAreMasked)
{
    const std::vector<std::pair<std::string, std::string>> headers = {
        {"Set-Cookie", R"(access_token="ck-quoted-51F0"; Path=/; HttpOnly)"},
        {"X-Session-Info", R"(user=7, access_token="hv-quoted-0B7E", qm_token='hv-single-6C2A')"},
        {"X-Next", "/v1/x?access_token=hv-query-93D4&page=2"}};
    const QString logs = logsOfAnAnswerWith(headers);
    for (const char *secret : {"ck-quoted-51F0", "hv-quoted-0B7E", "hv-single-6C2A", "hv-query-93D4"})
        EXPECT_FALSE(logs.contains(QLatin1String(secret))) << secret << "\n" << logs.toStdString();
    EXPECT_TRUE(logs.contains(QStringLiteral(R"("Set-Cookie":"access_token=\"***\"; Path=/; HttpOnly")"))) << logs.toStdString();
}
