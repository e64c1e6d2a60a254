// The sale chooser finds the walk-in customer in the sandbox cloud; a failed load says nothing,
// calls nothing and leaves the placeholder customer.
#include "../../../../mainstay/frame_fixture.h"

#include "ui/pages/choose/product/common/choose_product_logic.h"

namespace {

const std::string kWalkInMembers = "/v1/baseinfo/customer/query/list";
const std::string kGoodsList = "/v1/baseinfo/product/query/list";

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

TEST_F(WalkInCustomer, FailureCallsNothingAndKeepsThePlaceholderUntilALaterLoad)
{
    bool failing = true;
    cloud.setHandler(kWalkInMembers, [&](const sandbox::RecordedRequest &req) {
        if (failing)
            return Json{{"code", "A0500"}, {"msg", "客户服务繁忙"}, {"data", nullptr}};
        return demo.answer(kWalkInMembers, Json::parse(req.body, nullptr, false));
    });
    // The chooser's first appearance asks for the walk-in customer; the failed answer lands.
    ChooseProductLogic *c = ChooseProductHelper::putChooseProductLogic(BillType::sale);
    bool toasted = false;
    QObject::connect(LoadingManager::instance(), &LoadingManager::toastShown, c, [&] { toasted = true; });
    ASSERT_TRUE(waitCount(kWalkInMembers, 1));
    // The placeholder is no walk-in customer: the sale prices as for a member meanwhile, and the
    // first goods page waits for the next refresh.
    EXPECT_EQ(c->company().id, 0);
    EXPECT_EQ(c->company().is_sys, 0);
    EXPECT_TRUE(c->isShowCustomPrc());
    EXPECT_EQ(count(kGoodsList), 0u);
    EXPECT_FALSE(toasted);
    EXPECT_EQ(walkInToast(), QString());

    // A later load finds the walk-in customer and goes on.
    failing = false;
    int thens = 0;
    c->_loadCompanies([&] { ++thens; });
    ASSERT_TRUE(testkit::waitUntil([&] { return thens == 1; }, 8000));
    EXPECT_EQ(c->company().sys_name, QStringLiteral("零售客户"));
    EXPECT_EQ(c->company().is_sys, 1);
    EXPECT_FALSE(c->isShowCustomPrc());
    const Json body = Json::parse(cloud.requestsTo(kWalkInMembers).back().body, nullptr, false);
    EXPECT_EQ(body["page_size"], 10);
    EXPECT_EQ(body["hide_sys"], 0);
}

} // namespace
