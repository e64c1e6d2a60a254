/*
 * Checks how the current environment is chosen from storage and which host each kind of request
 * then gets. Hosts come from a shipped table, which a hosts file beside the executable can
 * override and an environment variable can redirect for development. Storage, the loaded hosts and
 * that variable are global, so the fixture isolates them before each test and restores them
 * afterwards. The order matters: storage is opened in a temporary folder first, then the hosts are
 * loaded again.
 */
#include "common/config_center/i_environment.h"

#include "storage/storage.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        // The variable is saved and cleared because a value set on the developer's machine would
        // redirect the development hosts and break the table check.
        _sandbox = qgetenv("ORVANE_SANDBOX_URL");
        qunsetenv("ORVANE_SANDBOX_URL");
        Storage::resetForTest();
        Storage::setFolderForTest(_dir.path());
        Storage::init();
        IEnvironment::reloadHosts();
    }
    void TearDown() override
    {
        // An empty saved value is treated as not set, so the variable is removed instead of being
        // put back empty.
        if (_sandbox.isEmpty())
            qunsetenv("ORVANE_SANDBOX_URL");
        else
            qputenv("ORVANE_SANDBOX_URL", _sandbox);
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
        // Drops hosts that a test loaded from its own file, so the next user starts from a fresh
        // table.
        IEnvironment::reloadHosts();
    }
    QTemporaryDir _dir;
    QByteArray _sandbox;
};

TEST_F(EnvironmentTest, ShippedHostTable)
{
    // Columns: retail, orvane, www, service, manage.
    const char *const table[6][5] = {
        {"https://retail.example", "https://orvane.example", "https://www.example", "https://log.example", "https://manage.example"},
        {"https://mock.retail.example", "https://mock.orvane.example", "https://www.mock.example", "https://log.mock.example", "https://manage.mock.example"},
        {"https://outer.retail.example", "https://outer.orvane.example", "https://www.outer.example", "https://log.mock.example", "https://manage.outer.example"},
        {"http://127.0.0.1:18765", "http://127.0.0.1:18765", "https://www.mock.example", "https://log.mock.example", "https://manage.mock.example"},
        {"https://kf.retail.example", "https://kf.retail.example", "https://www.example", "https://log.example", "https://manage.example"},
        {"https://kf.mock.retail.example", "https://kf.mock.retail.example", "https://www.mock.example", "https://log.mock.example", "https://manage.mock.example"},
    };
    // Row and column numbers are cast straight to the enums, so the table must follow their
    // declaration order. For example row 3, column 0 is the retail host of dev. A new value in
    // either enum needs a new row or column here, or the loop reads past the table.
    for (size_t e = 0; e < enumCount<EnvType>(); ++e)
        for (size_t k = 0; k < enumCount<DomainCfgKey>(); ++k)
            EXPECT_EQ(IEnvironment::domain(static_cast<DomainCfgKey>(k), static_cast<EnvType>(e)), table[e][k])
                << enumName(static_cast<EnvType>(e)).toStdString() << " " << enumName(static_cast<DomainCfgKey>(k)).toStdString();
}

TEST_F(EnvironmentTest, StoredTextPicksTheEnvironment)
{
    // Nothing has been stored yet, so this is the default.
    EXPECT_EQ(IEnvironment::getCurrentEnvironment(), EnvType::distribution);
    EXPECT_EQ(IEnvironment::domain(), "https://retail.example");
    EXPECT_EQ(IEnvironment::getWebEnvParam(), "web");

    // The web parameter is checked twice for each stored text: web without the international flag
    // and webIntl with it.
    struct Row {
        const char *stored;
        EnvType env;
        bool keFu, distribution;
        const char *web, *webIntl;
    };
    // The text must match exactly, including case: "Mock" and the empty text both fall back to
    // distribution. The web parameter does not simply follow the distribution flag, since kfMock
    // is not a distribution environment and still gives "web".
    const Row rows[] = {
        {"distribution", EnvType::distribution, false, true, "web", "global"},
        {"mock", EnvType::mock, false, false, "mweb", "mglobal"},
        {"outer", EnvType::outer, false, false, "omweb", "omglobal"},
        {"dev", EnvType::dev, false, false, "mweb", "mglobal"},
        {"kfDistribution", EnvType::kfDistribution, true, true, "web", "global"},
        {"kfMock", EnvType::kfMock, true, false, "web", "global"},
        {"Mock", EnvType::distribution, false, true, "web", "global"},
        {"", EnvType::distribution, false, true, "web", "global"},
    };
    for (const Row &r : rows) {
        Storage::setString("cur_env", r.stored);
        // The previous pass left the flag set to true, which would turn "web" into "global" in the
        // first check.
        Storage::remove("intl");
        EXPECT_EQ(IEnvironment::getCurrentEnvironment(), r.env) << r.stored;
        EXPECT_EQ(IEnvironment::isKeFuLogin(), r.keFu) << r.stored;
        EXPECT_EQ(IEnvironment::isDistribution(), r.distribution) << r.stored;
        EXPECT_EQ(IEnvironment::getWebEnvParam(), r.web) << r.stored;
        Storage::setBool("intl", true);
        EXPECT_EQ(IEnvironment::getWebEnvParam(), r.webIntl) << r.stored;
    }
    Storage::setString("cur_env", "kfMock");
    EXPECT_EQ(IEnvironment::domain(DomainCfgKey::www), "https://www.mock.example");
    // An explicit environment wins over the current one.
    EXPECT_EQ(IEnvironment::domain(DomainCfgKey::retail, EnvType::dev), "http://127.0.0.1:18765");
}

TEST_F(EnvironmentTest, SwitchGivesTheNewHosts)
{
    // Starts empty so that the wait can tell "not answered yet" from an answer of false.
    std::optional<bool> persisted;
    IEnvironment::setCurrentEnvironment(EnvType::mock, [&](bool ok) { persisted = ok; });
    // The next request already goes to the new hosts.
    EXPECT_EQ(IEnvironment::domain(), "https://mock.retail.example");
    EXPECT_EQ(IEnvironment::domain(DomainCfgKey::service), "https://log.mock.example");
    // Saving finishes later than the switch itself, so the result is waited for while the hosts
    // above are checked at once.
    ASSERT_TRUE(testkit::waitUntil([&] { return persisted.has_value(); }));
    EXPECT_TRUE(*persisted);
    EXPECT_EQ(Storage::getString("cur_env"), QString("mock"));

    const QList<EnvSet> rows = IEnvironment::getEnvironments();
    ASSERT_EQ(rows.size(), 6);
    // Exactly one row may be marked as chosen, and it has to be the one just switched to.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const EnvSet &r) { return r.isChoose; }), 1);
    EXPECT_TRUE(rows[1].isChoose);
    EXPECT_EQ(rows[1].url, "https://mock.retail.example");
    EXPECT_EQ(rows[4].envZhName, "客服(正式)");
    EXPECT_EQ(IEnvironment::findCurrentEnvironment(), "模拟");
    // The JSON form writes the type as "EnvType.mock", while storage holds the bare "mock".
    EXPECT_EQ(rows[1].toJson(),
              Json({{"envZhName", "模拟"}, {"url", "https://mock.retail.example"}, {"isChoose", true}, {"envType", "EnvType.mock"}}));

    IEnvironment::setCurrentEnvironment(EnvType::dev);
    EXPECT_EQ(IEnvironment::domain(), "http://127.0.0.1:18765");
    // The variable takes effect on the next lookup without reloading the hosts, and its trailing
    // slash is removed so that paths can be appended.
    qputenv("ORVANE_SANDBOX_URL", "http://127.0.0.1:40123/");
    EXPECT_EQ(IEnvironment::domain(), "http://127.0.0.1:40123");
    EXPECT_EQ(IEnvironment::domain(DomainCfgKey::orvane), "http://127.0.0.1:40123");
    // Only the development network's host is redirected.
    EXPECT_EQ(IEnvironment::domain(DomainCfgKey::www), "https://www.mock.example");
    // Names its environment, so the redirect for the current dev environment does not touch it.
    EXPECT_EQ(IEnvironment::domain(DomainCfgKey::retail, EnvType::distribution), "https://retail.example");

    // A store that is not open keeps nothing and says so.
    Storage::resetForTest();
    std::optional<bool> closed;
    IEnvironment::setCurrentEnvironment(EnvType::outer, [&](bool ok) { closed = ok; });
    // Checked without waiting: with storage closed, the callback must answer false before the call
    // returns.
    EXPECT_EQ(closed, false);
    // Neither outer nor the earlier dev remains, because the choice lives in storage and a closed
    // store yields the default.
    EXPECT_EQ(IEnvironment::getCurrentEnvironment(), EnvType::distribution);
}

TEST_F(EnvironmentTest, HostsFileBesideTheExecutableWins)
{
    testkit::ExeDirScope exe;
    exe.write("hosts.json", R"({"hosts": {"D1": "api.shop.test", "M3": "site.shop.test"}})");
    // The file is written after the fixture loaded the hosts, so they have to be loaded again for
    // it to count.
    IEnvironment::reloadHosts();
    EXPECT_EQ(IEnvironment::domain(), "https://api.shop.test");
    // The M3 entry is seen here through dev, so a single name in the file can supply the host of
    // an environment chosen explicitly.
    EXPECT_EQ(IEnvironment::domain(DomainCfgKey::www, EnvType::dev), "https://site.shop.test");
    // Hosts the file does not name keep their shipped values.
    EXPECT_EQ(IEnvironment::domain(DomainCfgKey::orvane), "https://orvane.example");

    // A file that cannot be parsed brings back the shipped hosts. The api.shop.test loaded a
    // moment ago must not linger, so the reload has to start from the shipped table and not from
    // the last good one.
    exe.write("hosts.json", "{broken");
    IEnvironment::reloadHosts();
    EXPECT_EQ(IEnvironment::domain(), "https://retail.example");
}

} // namespace
