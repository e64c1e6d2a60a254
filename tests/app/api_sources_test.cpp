// What the endpoints hand up, as the program's start-up points it: usage events reach the usage
// centre and the logins' marks reach the login centre.
#include "frame_flow_fixture.h"

#include "api_center/api/company_api.h"
#include "api_center/api/prestore_api.h"
#include "api_center/api/product_api.h"
#include "api_center/api/user_corp_api.h"
#include "api_center/model/company/prestore_request.h"
#include "api_center/model/product/product_detail.h"
#include "answers.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"

using namespace frametest;

namespace {

// Each test calls an endpoint against the fixture's cloud, which replies with data set beforehand,
// and then checks a side effect outside the callback: the usage events recorded, or the mark on
// the login centre. The callback itself only notes that the reply came, so a test waits for that
// note before it checks anything.
class ApiSources : public FrameFlowFixture {
protected:
    std::vector<GrowingIOEvent> events;

    void SetUp() override
    {
        FrameFlowFixture::SetUp();
        // The listener captures this fixture, so it must not outlive it; TearDown replaces it.
        GrowingIOCenter::setListener([this](GrowingIOEvent e, const std::optional<Json> &) { events.push_back(e); });
    }
    void TearDown() override
    {
        // Emptied before the base tears down, so an event raised during that teardown no longer
        // reaches this fixture's list.
        GrowingIOCenter::setListener({});
        FrameFlowFixture::TearDown();
    }
};

TEST_F(ApiSources, UsageEventsOfSavedChangesReachTheUsageCentre)
{
    const struct {
        const char *label;
        std::string path;
        std::function<void(ApiSuccessCallBack)> call;
        GrowingIOEvent event;
    } rows[] = {
        {"goods created", "/v1/baseinfo/product/create",
         [](ApiSuccessCallBack ok) { ProductApi::createProduct(ApiContext::none(), ProductDetail{}, nullptr, std::move(ok)); },
         GrowingIOEvent::addItemSuccess},
        {"member recharged", "/v1/bill/prepaid/recharge",
         [](ApiSuccessCallBack ok) { PrestoreApi::addPreStore(ApiContext::none(), nullptr, PrestoreRechargeRequest{}, std::move(ok)); },
         GrowingIOEvent::memberTopUp},
        {"member added", "/v1/baseinfo/customer/insert",
         [](ApiSuccessCallBack ok) {
             CompanyApi::addCompany(ApiContext::none(), CompanyType::customer, CompanyEditRequest{}, nullptr, std::move(ok));
         },
         GrowingIOEvent::addMemberSuccess},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        // Rows share one list. Without this the second row would compare two events with its
        // single expected one and fail.
        events.clear();
        cloud.setData(row.path, Json{{"id", 5}});
        bool answered = false;
        row.call([&answered](BackCode, const QString &, const Json &) { answered = true; });
        ASSERT_TRUE(testkit::waitUntil([&] { return answered; }, 5000));
        // Comparing the whole list catches a missing, a repeated and a wrong event alike.
        EXPECT_EQ(events, std::vector<GrowingIOEvent>{row.event});
        // Each row has its own path, so the count needs no reset between rows.
        EXPECT_EQ(cloud.requestCount(row.path), 1u);
    }
}

TEST_F(ApiSources, MerchantLoginSetsTheLoginCentresMark)
{
    LoginCenter &center = LoginCenter::instance();
    // The login centre is a single shared instance that may still carry a mark from earlier;
    // cleared here, a true value at the end must have been set after this point.
    center.justLoggedInCorp = false;
    const std::string path = "/v1/corporation/login";
    cloud.setData(path, Json{{"token", "t"}});
    bool answered = false;
    UserCorpApi::loginCorporation(ApiContext::none(), 7, 9, nullptr,
                                  [&answered](BackCode, const QString &, const Json &) { answered = true; });
    ASSERT_TRUE(testkit::waitUntil([&] { return answered; }, 5000));
    EXPECT_TRUE(center.justLoggedInCorp);
}

} // namespace
