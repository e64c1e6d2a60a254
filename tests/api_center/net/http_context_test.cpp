/*
 * Checks that the accessors of HttpContext work out their answers from the present settings, hosts
 * and environment on each call. The fixture first brings this process-wide state to a known start
 * and afterwards puts the environment variable back. One test pins the shipped values; the other
 * runs a table of changes, reading the lists before each change and checking the same context
 * after it. An accessor that kept its first answer would fail there.
 */
#include "api_center/net/http_context.h"
#include "common/config_center/app_settings.h"
#include "common/config_center/i_environment.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The program's own host lists, as every request reads them: a change of the settings, of the
// hosts file or of the sandbox redirection (with the hosts' reload) shows in the next request even
// after the lists were read.
class HttpContextHosts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable is saved and removed before reloadHosts, because a redirection takes effect
        // when the hosts are loaded.
        _sandbox = qgetenv("ORVANE_SANDBOX_URL");
        qunsetenv("ORVANE_SANDBOX_URL");
        AppSettings::overrideForTest(std::nullopt);
        IEnvironment::reloadHosts();
        HttpContext::restoreDefaults();
    }
    void TearDown() override
    {
        // qgetenv gives an empty array for an unset variable, so an empty saved value is restored
        // by unsetting it.
        if (_sandbox.isEmpty())
            qunsetenv("ORVANE_SANDBOX_URL");
        else
            qputenv("ORVANE_SANDBOX_URL", _sandbox);
        AppSettings::overrideForTest(std::nullopt);
        IEnvironment::reloadHosts();
        HttpContext::restoreDefaults();
    }
    QByteArray _sandbox;
};

TEST_F(HttpContextHosts, ShippedLists)
{
    const HttpContext &c = HttpContext::current();
    EXPECT_EQ(c.developmentBase(), QStringLiteral("http://127.0.0.1:18765"));
    EXPECT_EQ(c.cloudDomains(), (QStringList{QStringLiteral("retail.example"), QStringLiteral("orvane.example")}));
    EXPECT_TRUE(c.logServiceBases().contains(QStringLiteral("https://log.example")));
    EXPECT_TRUE(c.logServiceBases().contains(QStringLiteral("https://log.mock.example")));
}

TEST_F(HttpContextHosts, ChangesShowAfterTheListsWereRead)
{
    // As a local, this scope ends with the test body, before TearDown reloads the hosts.
    testkit::ExeDirScope exe;
    // The inner lambda keeps its own copy of s, since the parameter is gone by the time a row runs
    // its change.
    const auto settings = [](Json s) { return [s] { AppSettings::overrideForTest(s); }; };
    struct Row {
        const char *what;
        std::function<void()> change;
        std::function<bool(const HttpContext &)> seen;
    };
    // The rows run in order on state the earlier ones left, so the sandbox row also shows the
    // redirection winning over the V1 host from the file. In the cloud domains row the empty
    // suffix is dropped, leaving only shop.test.
    const std::vector<Row> rows = {
        {"hosts file reloaded",
         [&exe] {
             exe.write("hosts.json", R"({"hosts": {"V1": "10.1.2.3:8080", "D4": "log.shop.test"}})");
             IEnvironment::reloadHosts();
         },
         [](const HttpContext &c) {
             return c.developmentBase() == "http://10.1.2.3:8080" && c.logServiceBases().contains("https://log.shop.test");
         }},
        {"sandbox redirected",
         [] {
             // The trailing slash must be gone when the base is read back, as paths starting with
             // a slash are appended to it.
             qputenv("ORVANE_SANDBOX_URL", "http://sandbox.shop.test:40123/");
             IEnvironment::reloadHosts();
         },
         [](const HttpContext &c) { return c.developmentBase() == "http://sandbox.shop.test:40123"; }},
        {"cloud domains set", settings(Json::object({{"cloud_domain_suffixes", Json::array({"shop.test", ""})}})),
         [](const HttpContext &c) { return c.cloudDomains() == QStringList{"shop.test"}; }},
        {"log bases set", settings(Json::object({{"log_service_base_urls", Json::array({"https://logs.shop.test"})}})),
         [](const HttpContext &c) {
             // The configured base comes first and the shipped ones stay in the list behind it.
             return c.logServiceBases().value(0) == "https://logs.shop.test" && c.logServiceBases().contains("https://log.mock.example");
         }},
        {"release prefix set", settings(Json::object({{"release_files_prefix", "https://files.shop.test/r/"}})),
         [](const HttpContext &c) { return c.releaseFilesPrefix() == "https://files.shop.test/r/"; }},
        {"settings back to the files", [] { AppSettings::overrideForTest(std::nullopt); },
         [](const HttpContext &c) { return c.releaseFilesPrefix() == AppSettings::text("release_files_prefix"); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // The reference is taken before the change and used after it, so the new value must show
        // without fetching the context again.
        const HttpContext &c = HttpContext::current();
        // Read every list once first, as a request would.
        (void)c.developmentBase();
        (void)c.cloudDomains();
        (void)c.logServiceBases();
        (void)c.releaseFilesPrefix();
        row.change();
        EXPECT_TRUE(row.seen(c));
    }
}

} // namespace
