/*
 * Tests the sending of usage events to a log service that is kept apart from the merchant cloud.
 * Each BuryPoint is turned into JSON with user, device and app details, and a batch goes out as
 * one bare array. The service is recognised by its base address in HttpContext, and that match
 * keeps the login token and common headers off the request. The tests also cover missing user or
 * device data, the key text of events, customer service login and a failing service.
 */
#include "api_center/api/bury_point_api.h"
#include "endpoint_rows.h"

#include "common/helper_center/global.h"
#include "common/utils/i_app_info.h"
#include "common/utils/i_device.h"
#include "storage/user_storage.h"

using namespace apitest;
using nettest::kMerchantToken;

namespace {
const std::string kBuryPath = "/log/log/orvane/batchinsert";
}

class BuryPointApiTest : public EndpointTest {
protected:
    void SetUp() override
    {
        EndpointTest::SetUp();
        // The usage-log service on the sandbox: 127.0.0.1 is also a cloud host of the fixture, so
        // only the service rule keeps the token and the common headers away from it.
        BuryPointApi::serviceDomain = [this] { return base; };
        HttpContext::current().logServiceBases = [this] { return QStringList{base}; };
    }
    void TearDown() override
    {
        // The hook captures this fixture and the device information is global, so both are cleared
        // to keep them out of later tests.
        BuryPointApi::serviceDomain = nullptr;
        Global::instance().windowsDeviceInfo.reset();
        EndpointTest::TearDown();
    }
};

TEST_F(BuryPointApiTest, ArrayOfEventsWithoutTokenOrCommonHeaders)
{
    // The two ids differ so that the body shows which one is used: qmUid must be 77001, from
    // qm_uid.
    UserStorage::saveUserInfo(Json{{"qm_uid", 77001}, {"uid", 10001}});
    // With an empty product name the text starts with plain Windows, followed by major and minor
    // version: "Windows 10.0". The build number 22631 does not appear.
    Global::instance().windowsDeviceInfo = WindowsDeviceInfo{QString(), 10, 0, 22631};
    international = true; // a cloud request would carry Accept-Language now
    Outcome o;
    BuryPointApi::sendBuryPoint(ApiContext::none(), o.onError(),
                                {BuryPoint{GrowingIOEvent::itemView, std::nullopt},
                                 BuryPoint{GrowingIOEvent::aiPosterClick, Json{{"industry", "便利店"}}}},
                                o.onSuccess());
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    const auto req = cloud.lastRequest(kBuryPath);
    ASSERT_TRUE(req);
    // Device code, version and channel depend on the machine and the build, so they are taken from
    // the same helpers and not written out.
    const std::string tail = R"(","deviceId":")" + IDevice::getDeviceCode().toStdString() + R"(","softVersion":")"
                             + IAppInfo::version().toStdString() + R"(","channel":")"
                             + IAppInfo::packOrigin().toStdString() + R"(",)";
    // Comparing the raw text also fixes the key order, the array without a wrapper, and that an
    // event without extra data sends ext as null instead of leaving it out.
    EXPECT_EQ(req->body, R"([{"qmUid":77001,"productId":32,"funcNumber":"Retail_item_view","originId":1,)"
                         R"("osVersion":"Windows 10.0)" + tail + R"("ext":null},)"
                         R"({"qmUid":77001,"productId":32,"funcNumber":"Retail_AI_poster_click","originId":1,)"
                         R"("osVersion":"Windows 10.0)" + tail + R"("ext":{"industry":"便利店"}}])");
    EXPECT_FALSE(req->hasHeader("Authorization"));
    EXPECT_FALSE(req->hasHeader("X-Device-Code"));
    EXPECT_NE(req->header("Accept-Language"), "en-US"); // the client's own default may be there
    EXPECT_NE(req->header("User-Agent"), "TestAgent/1.0 Product/retail Device/tablet");
    EXPECT_TRUE(req->header("Content-Type").starts_with("application/json"));

    // Without the service rule the same request would carry them: the rule is what kept them off.
    HttpContext::current().logServiceBases = [] { return QStringList(); };
    Outcome control;
    BuryPointApi::sendBuryPoint(ApiContext::none(), control.onError(), {BuryPoint{GrowingIOEvent::itemView, std::nullopt}}, control.onSuccess());
    wait(control);
    const auto withRule = cloud.lastRequest(kBuryPath);
    // This is the latest request to the path, the one sent after the rule list was emptied.
    ASSERT_TRUE(withRule);
    EXPECT_EQ(withRule->header("Authorization"), "Bearer " + kMerchantToken.toStdString());
    EXPECT_EQ(withRule->header("Accept-Language"), "en-US");
}

TEST_F(BuryPointApiTest, EventRecordWithoutUserOrDeviceInformation)
{
    const Json j = BuryPoint{GrowingIOEvent::memberView, std::nullopt}.toJson();
    // With no saved user the id falls back to 0. The system text is a name and a version joined by
    // a space, so with neither known only the space is left.
    EXPECT_EQ(j["qmUid"], 0);
    EXPECT_EQ(j["osVersion"], " ");
    EXPECT_TRUE(j["ext"].is_null());
    Global::instance().windowsDeviceInfo = WindowsDeviceInfo{QStringLiteral("Windows 11 Pro"), 10, 0, 22631};
    const BuryPoint point{GrowingIOEvent::memberView, std::nullopt};
    // A known product name is used as it stands, with 10.0 added after it.
    EXPECT_EQ(point.toJson()["osVersion"], "Windows 11 Pro 10.0");
}

// The record keeps the event; its key text is written when the JSON is made.
TEST_F(BuryPointApiTest, FuncNumberIsTheEventsKeyText)
{
    struct Row {
        GrowingIOEvent event;
        const char *key;
    };
    // The texts cannot all be derived from the enumerator names: aiPlanRedBookLastClick, for one,
    // has no AI in its key. Each is therefore written out.
    const Row rows[] = {
        {GrowingIOEvent::memberView, "Retail_member_view"},
        {GrowingIOEvent::padSalesOrderTutorialcomplete, "Retail_pad_sales_order_tutorial_complete"},
        {GrowingIOEvent::appCreateItemTutorialComplete, "Retail_app_sales_order_tutorial_complete"},
        {GrowingIOEvent::aiPlanRedBookLastClick, "Retail_plan_redbook_last_click"},
        {GrowingIOEvent::none, "none"},
    };
    for (const Row &r : rows)
        EXPECT_EQ((BuryPoint{r.event, std::nullopt}.toJson()["funcNumber"]), r.key) << r.key;
    EXPECT_EQ((BuryPoint{}.toJson()["funcNumber"]), "none");
}

TEST_F(BuryPointApiTest, NothingSentUnderCustomerServiceLogin)
{
    kefu = true;
    Outcome o;
    BuryPointApi::sendBuryPoint(ApiContext::none(), o.onError(), {BuryPoint{GrowingIOEvent::itemView, std::nullopt}}, o.onSuccess());
    // A caller gets no callback at all in this mode; the pause then shows that no request follows
    // later.
    EXPECT_EQ(o.calls(), 0);
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(), 0u);
}

TEST_F(BuryPointApiTest, ServiceFailureReachesTheErrorCallback)
{
    // The body is plain text and not an envelope, so the HTTP failure alone must lead to
    // BackCode::fail.
    cloud.setHttpStatus(kBuryPath, 500, "internal error");
    Outcome o;
    BuryPointApi::sendBuryPoint(ApiContext::none(), o.onError(), {BuryPoint{GrowingIOEvent::itemView, std::nullopt}}, o.onSuccess());
    wait(o);
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_EQ(o.errors[0].first, BackCode::fail);
    EXPECT_TRUE(o.successes.empty());
}
