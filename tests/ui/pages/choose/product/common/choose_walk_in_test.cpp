// The sale chooser finds the walk-in customer in the sandbox cloud: until then, and while the
// load fails, it prices as for the walk-in customer; a failure says nothing and the load is retried.
#include "../../../../mainstay/frame_fixture.h"

#include "ui/pages/choose/product/common/choose_product_logic.h"

namespace {

const std::string kWalkInMembers = "/v1/baseinfo/customer/query/list";

class WalkInCustomer : public frametest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        signIn(true);
        ChooseProductHelper::resetForTest();
    }
    void TearDown() override
    {
        ChooseProductHelper::resetForTest();
        FrameFixture::TearDown();
    }
    static QString walkInToast()
    {
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QString();
    }
};

TEST_F(WalkInCustomer, FailureIsSilentKeepsWalkInPricesAndRetries)
{
    int failures = 2;
    cloud.setHandler(kWalkInMembers, [&](const sandbox::RecordedRequest &req) {
        if (failures-- > 0)
            return Json{{"code", "A0500"}, {"msg", "客户服务繁忙"}, {"data", nullptr}};
        return demo.answer(kWalkInMembers, Json::parse(req.body, nullptr, false));
    });
    ChooseProductLogic *c = ChooseProductHelper::putChooseProductLogic(BillType::sale);
    c->companyRetryMs = 100;
    int thens = 0;
    bool toasted = false;
    QObject::connect(LoadingManager::instance(), &LoadingManager::toastShown, c, [&] { toasted = true; });
    c->_loadCompanies([&] { ++thens; });
    ASSERT_TRUE(waitCount(kWalkInMembers, 1));
    testkit::spin(20);
    EXPECT_FALSE(c->isCompanyLoaded());
    EXPECT_FALSE(c->isShowCustomPrc()); // never member prices meanwhile
    EXPECT_EQ(thens, 0);

    // The third try finds the walk-in customer; no failure was ever shown.
    ASSERT_TRUE(testkit::waitUntil([&] { return c->isCompanyLoaded(); }, 8000));
    EXPECT_FALSE(toasted);
    EXPECT_EQ(count(kWalkInMembers), 3u);
    EXPECT_EQ(walkInToast(), QString());
    EXPECT_EQ(c->company().sys_name, QStringLiteral("零售客户"));
    EXPECT_EQ(c->company().is_sys, 1);
    EXPECT_EQ(thens, 1);
    const Json body = Json::parse(cloud.requestsTo(kWalkInMembers).back().body, nullptr, false);
    EXPECT_EQ(body["page_size"], 10);
    EXPECT_EQ(body["hide_sys"], 0);
}

} // namespace
