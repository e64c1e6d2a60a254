// Usage events reach the usage-log path of the sandbox only from a real login in the
// distribution environment.
#include "../popup_fixture.h"

#include "api_center/api/bury_point_api.h"
#include "common/config_center/i_environment.h"
#include "ui/pages/other/growing_io/growing_io_center.h"

using namespace popuptest;

namespace {

// The sandbox's request counts are asked for under this path, so it has to match the path the
// events are posted to.
const std::string kUsagePath = "/log/log/orvane/batchinsert";

// Points the usage-log service at the sandbox for the length of a test.
class UsageEvents : public PopupFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the sandbox's address is read from it; the address
        // is then captured by value.
        PopupFixture::SetUp();
        const QString base = QString::fromStdString(cloud.baseUrl());
        BuryPointApi::serviceDomain = [base] { return base; };
    }
    void TearDown() override
    {
        // Cleared before the base teardown, so no event is aimed at a sandbox that is going away.
        BuryPointApi::serviceDomain = {};
        PopupFixture::TearDown();
    }
};

TEST_F(UsageEvents, SentOnlyWhenTheyShouldBe)
{
    // Each refused row differs from the first, sent row in one respect only, so a failure names
    // the condition that broke.
    struct Row {
        const char *name;
        EnvType env;
        bool demoAccount;
        bool keFu;
        GrowingIOEvent event;
        bool sent;
    };
    const Row rows[] = {
        {"distribution, real login", EnvType::distribution, false, false, GrowingIOEvent::cashDeskView, true},
        {"demo account", EnvType::distribution, true, false, GrowingIOEvent::cashDeskView, false},
        {"test environment", EnvType::dev, false, false, GrowingIOEvent::cashDeskView, false},
        {"none is never sent", EnvType::distribution, false, false, GrowingIOEvent::none, false},
        {"customer-service login", EnvType::distribution, false, true, GrowingIOEvent::cashDeskView, false},
    };
    // Login, environment and customer-service flag are set again for every row, so no row depends
    // on the one before.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        signIn(true, r.demoAccount);
        IEnvironment::setCurrentEnvironment(r.env);
        HttpContext::current().isKeFuLogin = [k = r.keFu] { return k; };
        cloud.clearRequests();
        GrowingIOCenter::sendBuryPoint(r.event, Json{{"log_source", "x"}});
        if (r.sent) {
            ASSERT_TRUE(waitCount(kUsagePath, 1));
        } else {
            // That nothing arrives can only be seen by waiting; the requests were cleared above,
            // so the count must still be 0.
            testkit::spin(300);
            EXPECT_EQ(count(kUsagePath), 0u);
        }
    }
}

TEST_F(UsageEvents, OneEventPerBatchWithItsKeyAndExtras)
{
    IEnvironment::setCurrentEnvironment(EnvType::distribution);
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::aiPlanMomentsLastClick, Json{{"log_source", "promotion"}});
    ASSERT_TRUE(waitCount(kUsagePath, 1));
    const Json body = cloud.lastRequest(kUsagePath)->json();
    ASSERT_TRUE(body.is_array());
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0]["funcNumber"], "Retail_plan_moments_last_click");
    EXPECT_EQ(body[0]["ext"], (Json{{"log_source", "promotion"}}));
    EXPECT_EQ(body[0]["qmUid"], 0) << "no qm_uid stored";

    // Without this the first event would already satisfy the wait for one request.
    cloud.clearRequests();
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::appCreateItemTutorialComplete);
    ASSERT_TRUE(waitCount(kUsagePath, 1));
    const Json second = cloud.lastRequest(kUsagePath)->json();
    // An event sent without extras carries null here, not an empty object.
    EXPECT_TRUE(second[0]["ext"].is_null());
    EXPECT_EQ(second[0]["funcNumber"], "Retail_app_sales_order_tutorial_complete");
}

} // namespace
