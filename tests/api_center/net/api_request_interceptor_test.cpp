#include "api_center/net/api_request_interceptor.h"
#include "common/config_center/i_environment.h"
#include "net_fixture.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

using namespace nettest;

class Interceptor : public NetFixture {};

TEST_F(Interceptor, TokenClassByPath)
{
    struct Row {
        QString url;
        std::string authorization;
    };
    const std::vector<Row> rows = {
        {base + "/v1/user/auth/login", ""},
        {base + "/v1/corporation/industry/list", ""},
        {base + "/v1/corporation/list", "Bearer " + kUserToken.toStdString()},
        {base + "/v1/user/info/get", "Bearer " + kUserToken.toStdString()},
        {base + "/v1/bill/sale/create", "Bearer " + kMerchantToken.toStdString()},
        // A query string keeps a URL out of every list.
        {base + "/v1/user/auth/login?x=1", "Bearer " + kMerchantToken.toStdString()},
        {base + "/v1/info/recognition/by/pic?pictype=1", "Bearer " + kMerchantToken.toStdString()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.url.toStdString());
        cloud.clearRequests();
        const auto got = post(row.url);
        ASSERT_EQ(got.size(), 1u);
        const auto req = cloud.lastRequest();
        ASSERT_TRUE(req);
        EXPECT_EQ(req->header("Authorization"), row.authorization);
        EXPECT_EQ(req->hasHeader("Authorization"), !row.authorization.empty());
        EXPECT_EQ(req->header("User-Agent"), "TestAgent/1.0 Product/retail Device/tablet");
        EXPECT_EQ(req->header("X-Device-Code"), "tablet:0f9e8d7c6b5a49382716a5b4c3d2e1f0");
        EXPECT_FALSE(req->hasHeader("X-KF-Environment"));
        EXPECT_TRUE(req->header("Content-Type").starts_with("application/json"));
    }
}

TEST_F(Interceptor, CustomerServiceAndInternationalHeaders)
{
    kefu = true;
    international = true;
    post(base + "/v1/bill/sale/create");
    auto req = cloud.lastRequest();
    ASSERT_TRUE(req);
    EXPECT_EQ(req->header("X-KF-Environment"), "1");
    EXPECT_FALSE(req->hasHeader("X-Device-Code"));
    EXPECT_EQ(req->header("Accept-Language"), "en-US");

    kefu = false;
    international = false;
    HttpContext::current().multiDeviceLoginSwitch = [] { return true; };
    post(base + "/v1/bill/sale/create");
    req = cloud.lastRequest();
    ASSERT_TRUE(req);
    EXPECT_FALSE(req->hasHeader("X-KF-Environment"));
    EXPECT_FALSE(req->hasHeader("X-Device-Code"));
    // Ours (the app language) is not sent. Qt's transport adds an Accept-Language of its own (the
    // system locale) to every request that has none, and cannot be told not to.
    EXPECT_NE(req->header("Accept-Language"), "zh-CN");
}

// The device code goes outside customer-service login and with multi-device login off, whatever
// the build.
TEST_F(Interceptor, DeviceCodeOnlyWhereOneDeviceIsAllowed)
{
    struct Row {
        bool kefu, multiDevice, device;
    };
    const std::vector<Row> rows = {
        {false, false, true},
        {true, false, false},
        {false, true, false},
    };
    HttpContext &c = HttpContext::current();
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "kefu " << row.kefu << " multi " << row.multiDevice);
        c.multiDeviceLoginSwitch = [on = row.multiDevice] { return on; };
        kefu = row.kefu;
        EXPECT_EQ(Http().httpConfigure().canMultiDeviceLogin(), !row.device);
        cloud.clearRequests();
        ASSERT_EQ(post(base + "/v1/bill/sale/create").size(), 1u);
        const auto req = cloud.lastRequest();
        ASSERT_TRUE(req);
        EXPECT_EQ(req->hasHeader("X-Device-Code"), row.device);
        EXPECT_EQ(req->header("Authorization"), "Bearer " + kMerchantToken.toStdString());
    }
}

// Each request goes out with what the program holds at that moment, whatever the one before it
// carried: the token, the agent, the device code and the host lists are read for every request.
TEST_F(Interceptor, EachRequestCarriesWhatHoldsNow)
{
    QString agent = QStringLiteral("Agent/1");
    QString device = QStringLiteral("d1");
    QString development = base;
    HttpContext &c = HttpContext::current();
    c.userAgent = [&agent] { return agent; };
    c.deviceCode = [&device] { return device; };
    c.developmentBase = [&development] { return development; };
    merchantToken = QStringLiteral("m1");
    struct Row {
        const char *name;
        std::function<void()> change;
        std::string authorization, agent, device; // empty: not sent
    };
    const std::vector<Row> rows = {
        {"as set up", [] {}, "Bearer m1", "Agent/1", "tablet:d1"},
        {"the same again", [] {}, "Bearer m1", "Agent/1", "tablet:d1"},
        {"another token", [&] { merchantToken = QStringLiteral("m2"); }, "Bearer m2", "Agent/1", "tablet:d1"},
        {"another agent", [&] { agent = QStringLiteral("Agent/2"); }, "Bearer m2", "Agent/2", "tablet:d1"},
        {"another device code", [&] { device = QStringLiteral("d2"); }, "Bearer m2", "Agent/2", "tablet:d2"},
        {"the sandbox no longer the development host", [&] { development = QStringLiteral("http://10.0.0.5:8080"); }, "", "",
         ""},
        {"the development host again", [&] { development = base; }, "Bearer m2", "Agent/2", "tablet:d2"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        cloud.clearRequests();
        ASSERT_EQ(post(base + "/v1/bill/sale/create").size(), 1u);
        const auto req = cloud.lastRequest();
        ASSERT_TRUE(req);
        EXPECT_EQ(req->header("Authorization"), row.authorization);
        EXPECT_EQ(req->hasHeader("Authorization"), !row.authorization.empty());
        EXPECT_EQ(req->header("X-Device-Code"), row.device);
        EXPECT_EQ(req->hasHeader("X-Device-Code"), !row.device.empty());
        if (row.agent.empty())
            EXPECT_FALSE(req->header("User-Agent").starts_with("Agent/")); // the transport's own
        else
            EXPECT_EQ(req->header("User-Agent"), row.agent);
    }
}

TEST_F(Interceptor, ForeignHostsAreLeftAlone)
{
    // Same server, but "localhost" is not a cloud host.
    const QString foreign = QStringLiteral("http://localhost:%1/v1/bill/sale/create").arg(cloud.port());
    const auto got = post(foreign);
    ASSERT_EQ(got.size(), 1u);
    const auto req = cloud.lastRequest();
    ASSERT_TRUE(req);
    EXPECT_FALSE(req->hasHeader("Authorization"));
    EXPECT_FALSE(req->hasHeader("X-Device-Code"));
    EXPECT_NE(req->header("User-Agent"), "TestAgent/1.0 Product/retail Device/tablet");
}

TEST_F(Interceptor, CloudHostRule)
{
    const std::vector<std::pair<QString, bool>> rows = {
        {"https://shop.retail.example/v1/a", true},
        {"https://retail.example/v1/a", true},
        {"https://SHOP.Retail.Example/v1/a", true},
        {"http://retail.example/v1/a", false},              // plain http to the internet
        {"https://evilretail.example/v1/a", false},         // look-alike
        {"https://retail.example.evil.net/v1/a", false},    // cloud domain inside another host
        {"https://evil.net/?u=retail.example", false},      // named in a query
        {"https://evil.net/retail.example/v1/a", false},    // named in a path
        {"https://service.retail.example/log/log/orvane/batchinsert", false}, // usage-log service
        {base + "/v1/a", true},                             // the development host, plain http
        {base, true},
        {base + "?x=1", true},
        {base.toUpper() + "/v1/a", true},
        {base + "0/v1/a", false},                           // another port that begins alike
        {base + "@evil.net/v1/a", false},                   // the base as user and password
        {QString(base).replace("http://", "https://") + "/v1/a", false},
        {QStringLiteral("http://localhost:%1/v1/a").arg(cloud.port()), false},
        {"not a url", false},
    };
    for (const auto &[url, cloudUrl] : rows)
        EXPECT_EQ(ApiRequestInterceptor::_isCloudUrl(url), cloudUrl) << url.toStdString();
}

// Domains as a setting may spell them, in capitals: they match as lower case, and still only
// whole labels.
TEST_F(Interceptor, CloudHostRuleListsInCapitals)
{
    HttpContext &c = HttpContext::current();
    c.cloudDomains = [] { return QStringList{QStringLiteral(""), QStringLiteral("Retail.EXAMPLE")}; };
    const std::vector<std::pair<QString, bool>> rows = {
        {"https://retail.example/v1/a", true},
        {"https://shop.RETAIL.example/v1/a", true},
        {"http://shop.retail.example/v1/a", false},
        {"https://evilretail.example/v1/a", false},
        {"https://com/v1/a", false},
        {"https://x.retail.example.evil.net/v1/a", false},
    };
    for (const auto &[url, cloudUrl] : rows)
        EXPECT_EQ(ApiRequestInterceptor::_isCloudUrl(url), cloudUrl) << url.toStdString();
}

// After a logout every page's request fails unsent and without a text: the page shows nothing.
TEST_F(Interceptor, MissingTokenFailsAtOnceWithoutSending)
{
    merchantToken.clear();
    auto got = post(base + "/v1/bill/sale/create");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, BackCode::fail);
    EXPECT_EQ(got[0].msg, "");
    EXPECT_EQ(got[0].result, Json::object());
    userToken.clear();
    got = post(base + "/v1/corporation/list");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, BackCode::fail);
    EXPECT_EQ(got[0].msg, "");
    // A form upload to a cloud host is refused the same way.
    QTemporaryDir dir;
    QFile file(dir.filePath("a.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    got.clear();
    Http().uploadFile(base + "/v1/user/info/avatar/update", {file.fileName()}, [&](const ResponseData &r) { got.push_back(r); });
    ASSERT_TRUE(testkit::waitUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got[0].code, BackCode::fail);
    EXPECT_EQ(got[0].msg, "");
    // A no-token path still goes out.
    got = post(base + "/v1/user/auth/login");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, BackCode::success);
    EXPECT_EQ(cloud.requestCount(), 1u);
}

TEST_F(Interceptor, ListsFollowAnEnvironmentSwitch)
{
    sandbox::SandboxCloud other;
    ASSERT_TRUE(other.start());
    const QString oldHost = base;
    const QString newHost = QString::fromStdString(other.baseUrl());
    HttpConfigure &cfg = Http().httpConfigure();
    EXPECT_EQ(cfg.noNeedCropTokenUrls.size(), 28);
    EXPECT_EQ(cfg.noNeedTokenUrls.first(), oldHost + "/v1/user/kefu/login/vcode");

    domain = newHost;
    // Until the lists are rebuilt they still name the old host.
    EXPECT_EQ(cfg.whatToken(newHost + "/v1/user/auth/login"), WhatToken::crop);
    cfg.reloadTokenUrlsWhenNeed();
    EXPECT_EQ(cfg.whatToken(newHost + "/v1/corporation/list"), WhatToken::user);
    EXPECT_EQ(cfg.whatToken(newHost + "/v1/user/auth/login"), WhatToken::none);
    EXPECT_EQ(cfg.whatToken(oldHost + "/v1/corporation/list"), WhatToken::crop);
    EXPECT_EQ(cfg.whatToken(oldHost + "/v1/user/auth/login"), WhatToken::crop);
    EXPECT_EQ(cfg.noNeedCropTokenUrls.size(), 28);
    EXPECT_EQ(cfg.onlyNeedUserTokenUrls.last(), newHost + "/v1/user/info/update");

    const auto got = post(newHost + "/v1/corporation/list");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].result["list"].size(), 2u);
    const auto req = other.lastRequest("/v1/corporation/list");
    ASSERT_TRUE(req);
    EXPECT_EQ(req->header("Authorization"), "Bearer " + kUserToken.toStdString());
    domain = oldHost;
    cfg.reloadTokenUrlsWhenNeed();
    Http().manager()->clearConnectionCache();
}

TEST(InterceptorSettings, ShippedCloudHostsAndLogService)
{
    HttpContext::restoreDefaults();
    // The retail host of every environment lies under a cloud domain or is the development host,
    // the customer-service ones included; the web pages' host does not.
    for (size_t e = 0; e < enumCount<EnvType>(); ++e) {
        const auto env = static_cast<EnvType>(e);
        EXPECT_TRUE(ApiRequestInterceptor::_isCloudUrl(IEnvironment::domain(DomainCfgKey::retail, env) + "/v1/bill/sale/create"))
            << enumName(env).toStdString();
        EXPECT_FALSE(ApiRequestInterceptor::_isCloudUrl(IEnvironment::domain(DomainCfgKey::www, env) + "/license/a.html"))
            << enumName(env).toStdString();
        EXPECT_FALSE(ApiRequestInterceptor::_isCloudUrl(IEnvironment::domain(DomainCfgKey::service, env) + "/log/log/orvane/batchinsert"))
            << enumName(env).toStdString();
    }
    EXPECT_FALSE(ApiRequestInterceptor::_isCloudUrl(HttpContext::current().releaseFilesPrefix() + "latest.yml"));
}

// The debugging dump shows an answer whole, however long, and an error's response text whole.
TEST_F(Interceptor, DumpsShowTheWholeAnswer)
{
    const std::string longText = std::string(100 * 1024, 'x') + "END-OF-ANSWER";
    cloud.setData("/v1/test/long", Json{{"rows", longText}});
    const qsizetype from = capturedLogs().size();
    ASSERT_EQ(post(base + "/v1/test/long").size(), 1u);
    QString dump = capturedLogs().mid(from).join(QString());
    EXPECT_TRUE(dump.contains(QStringLiteral("响应数据")));
    EXPECT_TRUE(dump.contains(QStringLiteral("END-OF-ANSWER")));

    const qsizetype errorFrom = capturedLogs().size();
    const QByteArray responseText = QByteArray(8192, 'y') + "END-OF-ERROR";
    ApiRequestInterceptor(Http().httpConfigure()).onError(QStringLiteral("badResponse"), QStringLiteral("500"), &responseText);
    dump = capturedLogs().mid(errorFrom).join(QString());
    EXPECT_TRUE(dump.contains(QStringLiteral("END-OF-ERROR")));
}
