#include "common/helper_center/global.h"

#include "common/config_center/app_settings.h"
#include "common/utils/i_app_info.h"
#include "common/utils/system_permission.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Answers what the test tells it, or fails.
class FakeProbe final : public NetworkProbe {
public:
    std::optional<QList<ConnectivityResult>> kinds;
    int calls = 0;
    void checkConnectivity(const Answer &answer) override
    {
        ++calls;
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
    g.cacheBasicJson(WhatJson::shop, Json::array());
    EXPECT_EQ(g.getBasicJson(WhatJson::shop), shops);
    EXPECT_TRUE(g.basicJsonCache.contains("shop"));
    g.cacheBasicJson(WhatJson::operator_, Json::parse(R"([{"id":7}])"));
    EXPECT_TRUE(g.basicJsonCache.contains("operator"));
    g.basicJsonCache["makeBillShopHouse"] = "not a list";
    EXPECT_EQ(g.getBasicJson(WhatJson::makeBillShopHouse), Json::array());
}

TEST_F(GlobalTest, PackageInformation)
{
    Global &g = Global::instance();
    Global::setPackageInfoReader([] { return std::optional<PackageInfo>(); });
    g.initOther();
    EXPECT_EQ(IAppInfo::version(), "0.0.1");
    EXPECT_EQ(IAppInfo::buildNumber(), "19700101");
    EXPECT_EQ(g.packageInfo().appName, QStringLiteral("VelmoraAI零售"));
    EXPECT_EQ(IAppInfo::packageName(), AppSettings::text("bundle_id"));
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
    EXPECT_EQ(probe->calls, 4);
}

TEST_F(GlobalTest, SystemProbeAnswers)
{
    std::optional<ConnectivityResult> result;
    Global::instance().checkNetwork([&](std::optional<ConnectivityResult> r) { result = r; });
    EXPECT_TRUE(result.has_value());
}

TEST_F(GlobalTest, DeviceInformationArrivesLater)
{
    Global &g = Global::instance();
    g.windowsDeviceInfo.reset();
    g.laterInitWhenAgreePrivacyPolicyAfter();
    EXPECT_FALSE(g.windowsDeviceInfo);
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
    std::optional<bool> granted;
    SystemPermission::requestPermission([&](bool ok) { granted = ok; });
    EXPECT_EQ(granted, true);
}

} // namespace
