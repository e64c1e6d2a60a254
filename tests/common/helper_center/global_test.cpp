/*
 * Exercises the process-wide Global object: its JSON cache, package details, release channel,
 * connection state, device details and defaults. Since every test works on the same instance, the
 * fixture's TearDown puts back what would leak into the next one. Connection tests go through
 * checkNetwork, which asks a NetworkProbe and stores a usable answer in connectivityResult; a fake
 * probe supplies fixed answers, and the system's probe is driven by emitting Qt's network signals
 * by hand. Most callbacks here run before the call returns, so results are checked at once; the
 * device details are the exception and are waited for.
 */
#include "common/helper_center/global.h"

#include "common/config_center/app_settings.h"
#include "common/utils/i_app_info.h"
#include "common/utils/system_permission.h"
#include "test_support.h"

#include "common/helper_center/system_network_state.h"

#include <QNetworkInformation>
#include <gtest/gtest.h>

namespace {

// Answers what the test tells it, or fails.
class FakeProbe final : public NetworkProbe {
public:
    // An empty optional stands for a failed check and comes with an error text; an empty list is a
    // check that succeeded but named no connection.
    std::optional<QList<ConnectivityResult>> kinds;
    int calls = 0;
    void checkConnectivity(const Answer &answer) override
    {
        ++calls;
        // Answers before returning, which lets the tests read the result straight after
        // checkNetwork without running an event loop.
        answer(kinds, kinds ? QString() : QStringLiteral("probe failed"));
    }
};

class GlobalTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Global &g = Global::instance();
        g.setNetworkProbe(nullptr);
        g.connectivityResult = ConnectivityResult::mobile;
        g.basicJsonCache = Json::object();
        g.packageChannel.clear();
        // The reader has to be cleared before initOther runs, because initOther is what reads the
        // package details again; the other way round, a test's reader would fill them once more.
        Global::setPackageInfoReader({});
        g.initOther();
    }
};

TEST_F(GlobalTest, BasicJsonCache)
{
    Global &g = Global::instance();
    EXPECT_EQ(g.getBasicJson(WhatJson::operator_), Json::array());
    const Json shops = Json::parse(R"([{"shop_id":1},{"shop_id":2}])");
    g.cacheBasicJson(WhatJson::shop, shops);
    // An empty list does not replace a filled one: the two shops cached just before are still
    // returned.
    g.cacheBasicJson(WhatJson::shop, Json::array());
    EXPECT_EQ(g.getBasicJson(WhatJson::shop), shops);
    EXPECT_TRUE(g.basicJsonCache.contains("shop"));
    g.cacheBasicJson(WhatJson::operator_, Json::parse(R"([{"id":7}])"));
    EXPECT_TRUE(g.basicJsonCache.contains("operator"));
    // Written straight into the cache to get past cacheBasicJson. A stored value that is not an
    // array is read as an empty array, so callers can loop over the result without checking its
    // type.
    g.basicJsonCache["makeBillShopHouse"] = "not a list";
    EXPECT_EQ(g.getBasicJson(WhatJson::makeBillShopHouse), Json::array());
}

TEST_F(GlobalTest, PackageInformation)
{
    Global &g = Global::instance();
    // A reader that returns nullopt stands for package details that cannot be read; initOther then
    // falls back to fixed defaults and takes the package name from the settings.
    Global::setPackageInfoReader([] { return std::optional<PackageInfo>(); });
    g.initOther();
    EXPECT_EQ(IAppInfo::version(), "0.0.1");
    EXPECT_EQ(IAppInfo::buildNumber(), "19700101");
    EXPECT_EQ(g.packageInfo().appName, QStringLiteral("VelmoraAI零售"));
    EXPECT_EQ(IAppInfo::packageName(), AppSettings::text("bundle_id"));
    // Needed beside the comparison above, which would also hold if both the setting and the
    // package name were empty.
    EXPECT_FALSE(IAppInfo::packageName().isEmpty());

    Global::setPackageInfoReader({});
    bool done = false;
    g.initOther([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(IAppInfo::version(), QStringLiteral(ORVANE_VERSION));
    EXPECT_FALSE(IAppInfo::isHasTestFlight());
}

TEST_F(GlobalTest, ChannelFromTheFileBesideTheExecutable)
{
    testkit::ExeDirScope dir;
    // The file ends in a line break, yet the expected channel has none: the text is trimmed before
    // it is stored.
    dir.write(QStringLiteral("data/channel.txt"), "retail.app.win.shop42\n");
    bool done = false;
    Global::instance().setWinPackageChannel([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(IAppInfo::packageChannel(), "retail.app.win.shop42");
    EXPECT_EQ(IAppInfo::packOrigin(), "retail.app.win.shop42");
}

TEST_F(GlobalTest, NetworkProbe)
{
    Global &g = Global::instance();
    auto probe = std::make_shared<FakeProbe>();
    g.setNetworkProbe(probe);

    // The rows build on each other, since connectivityResult carries over from one to the next.
    // Row one stores none, because wifi followed by none counts as no connection; the failure and
    // the empty list then both give nullopt and leave that none in place; only the ethernet row
    // changes it.
    const struct {
        std::optional<QList<ConnectivityResult>> answer;
        std::optional<ConnectivityResult> result;
        ConnectivityResult stored;
    } cases[] = {
        {QList<ConnectivityResult>{ConnectivityResult::wifi, ConnectivityResult::none}, ConnectivityResult::none,
         ConnectivityResult::none},
        {std::nullopt, std::nullopt, ConnectivityResult::none}, // a failure keeps the last state
        {QList<ConnectivityResult>{}, std::nullopt, ConnectivityResult::none},
        {QList<ConnectivityResult>{ConnectivityResult::ethernet}, ConnectivityResult::ethernet,
         ConnectivityResult::ethernet},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        probe->kinds = cases[i].answer;
        // Tells a callback that delivered nullopt from one that never ran, as result is nullopt in
        // both cases.
        bool called = false;
        std::optional<ConnectivityResult> result;
        g.checkNetwork([&](std::optional<ConnectivityResult> r) {
            called = true;
            result = r;
        });
        EXPECT_TRUE(called) << i;
        EXPECT_EQ(result, cases[i].result) << i;
        EXPECT_EQ(g.connectivityResult, cases[i].stored) << i;
    }
    // Four rows, four probe calls: a failed or empty answer is not retried within the same
    // request.
    EXPECT_EQ(probe->calls, 4);
}

TEST_F(GlobalTest, SystemProbeAnswers)
{
    std::optional<ConnectivityResult> result;
    Global::instance().checkNetwork([&](std::optional<ConnectivityResult> r) { result = r; });
    EXPECT_TRUE(result.has_value());
}

// The system's probe reads the network's state when it is made and then once for each change the
// system tells (each carries the new value), not for each of the requests that ask in between.
TEST_F(GlobalTest, SystemProbeReadsOncePerChangeOfTheNetwork)
{
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    // The system's facility as a machine without a network manager has it (notes: only the glib
    // backend loads here); the probe finds it loaded.
    if (!QNetworkInformation::instance()) {
        ASSERT_TRUE(QNetworkInformation::loadBackendByName(u"glib"));
    }
    Global &g = Global::instance();
    g.setNetworkProbe(nullptr); // the system's, made anew at the next ask
    // The counter is shared by the whole process and earlier tests may have raised it, so the
    // checks compare against this starting value.
    const int before = SystemNetworkState::reads();
    std::optional<ConnectivityResult> result;
    const auto askMany = [&] {
        for (int i = 0; i < 50; ++i)
            g.checkNetwork([&](std::optional<ConnectivityResult> r) { result = r; });
    };
    askMany();
    QNetworkInformation *info = QNetworkInformation::instance();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(SystemNetworkState::reads(), before + 1);
    const R realReachability = info->reachability();
    const M realMedium = info->transportMedium();
    // Each row changes only the fields it gives and keeps the rest from the rows before. Wi-Fi
    // arrives while reachability is still Disconnected, so row two still tells none; once row
    // three says Online, the remembered medium makes it wifi. Local reachability is enough to
    // count as connected in the last row.
    const struct {
        const char *change;
        std::optional<R> reachability;
        std::optional<M> medium;
        ConnectivityResult told;
    } changes[] = {
        {"the cable out", R::Disconnected, std::nullopt, ConnectivityResult::none},
        {"Wi-Fi found, not yet up", std::nullopt, M::WiFi, ConnectivityResult::none},
        {"Wi-Fi up", R::Online, std::nullopt, ConnectivityResult::wifi},
        {"the cable back", std::nullopt, M::Ethernet, ConnectivityResult::ethernet},
        {"a phone's hotspot, local only", R::Local, M::Cellular, ConnectivityResult::mobile},
    };
    int reads = before + 1;
    for (const auto &c : changes) {
        SCOPED_TRACE(c.change);
        if (c.reachability) {
            // Emitting the signal by hand does not change what info itself reports, so the
            // expected state can only come from the value the signal carries.
            emit info->reachabilityChanged(*c.reachability);
            ++reads;
        }
        if (c.medium) {
            emit info->transportMediumChanged(*c.medium);
            ++reads;
        }
        askMany();
        EXPECT_EQ(result, c.told);
        EXPECT_EQ(g.connectivityResult, c.told);
        // The last row emits two signals and so adds two reads. Over the table the count goes from
        // before + 1 to before + 7, however many requests are made in between.
        EXPECT_EQ(SystemNetworkState::reads(), reads);
    }
    // The system's own state again, for every later case.
    emit info->reachabilityChanged(realReachability);
    emit info->transportMediumChanged(realMedium);
}

TEST_F(GlobalTest, DeviceInformationArrivesLater)
{
    Global &g = Global::instance();
    // Cleared first because the shared instance may already hold the details, and then the wait
    // below would prove nothing.
    g.windowsDeviceInfo.reset();
    g.laterInitWhenAgreePrivacyPolicyAfter();
    EXPECT_FALSE(g.windowsDeviceInfo);
    // An ASSERT rather than an EXPECT, since the next line dereferences the optional.
    ASSERT_TRUE(testkit::waitUntil([&] { return g.windowsDeviceInfo.has_value(); }, 2000));
    EXPECT_FALSE(g.windowsDeviceInfo->productName.isEmpty());
}

TEST_F(GlobalTest, DefaultsAndPermission)
{
    Global &g = Global::instance();
    g.reset();
    EXPECT_FALSE(g.pendingPopArguments);
    EXPECT_TRUE(g.barrierDismissible);
    EXPECT_TRUE(g.isTouchScreen);
    EXPECT_FALSE(g.isSecondScreen);
    EXPECT_EQ(ICommonTabHelper(), nullptr); // no loader before its layer registers one
    // Starts empty so that a callback that never runs is told apart from a refusal.
    std::optional<bool> granted;
    SystemPermission::requestPermission([&](bool ok) { granted = ok; });
    EXPECT_EQ(granted, true);
}

} // namespace
