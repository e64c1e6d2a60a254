// Merchant information against the sandbox's demo shop: the load, a change sent field by field
// (trimmed), a failed change that restores the old value, and no change before a load succeeded
// or without the modify right.
#include "../role_auth/role_tree_fixture.h"

#include "ui/pages/setting/corp/corp_info_logic.h"

namespace {

using namespace roletest;

// Runs the merchant information controller against the sandbox cloud and compares the update
// request, the controller's record and the stored corporation after a change. Each test goes
// through open(), which registers the controller and waits for its first load. Anything that load
// depends on, such as a failing answer or a clerk's rights, is set up before that call.
const std::string kCorpGet = "/v1/corporation/get";
const std::string kCorpUpdate = "/v1/corporation/update";

class CorpInfo : public RoleFixture {
protected:
    // Counting the request only shows that it went out; settle() lets the answer arrive. A refused
    // load passes here too, so callers check the outcome themselves.
    CorpInfoLogic *open()
    {
        auto *l = DI::put<CorpInfoLogic>();
        EXPECT_TRUE(waitCount(kCorpGet, 1));
        settle();
        return l;
    }
    static Json failEnvelope(const char *msg) { return Json{{"code", "A0500"}, {"msg", msg}, {"data", nullptr}}; }
};

TEST_F(CorpInfo, LoadsAndSendsATrimmedName)
{
    auto *l = open();
    EXPECT_TRUE(l->isLoaded());
    EXPECT_EQ(l->corpDetail().name, QStringLiteral("VelmoraAI演示店"));
    EXPECT_EQ(l->corpDetail().id, 2001);
    // The parts are joined without a separator, and province and city are both "上海市" here, so the
    // name rightly appears twice.
    EXPECT_EQ(CorpInfoLogic::installProvinceCityRegion(l->corpDetail()), QStringLiteral("上海市上海市浦东新区"));
    EXPECT_TRUE(l->canEdit());
    bool finished = false;
    l->changeName(QStringLiteral("  新店名  "), [&finished] { finished = true; });
    // Read before any waiting: the progress text must stand as soon as the call returns.
    EXPECT_EQ(toast(), QStringLiteral("正在更新"));
    ASSERT_TRUE(waitCount(kCorpUpdate, 1));
    settle();
    const Json body = lastBody(kCorpUpdate);
    EXPECT_EQ(body["name"], "新店名");
    // The name was the only change, yet the body carries the record's other fields too.
    EXPECT_EQ(body["province"], "上海市");
    EXPECT_TRUE(body.contains("detail_address"));
    EXPECT_TRUE(finished);
    EXPECT_EQ(UserStorage::getFullCorp().name, QStringLiteral("新店名"));
    EXPECT_EQ(l->corpDetail().name, QStringLiteral("新店名"));
}

TEST_F(CorpInfo, AFailedChangeRestoresTheOldValue)
{
    auto *l = open();
    cloud.setEnvelope(kCorpUpdate, failEnvelope("商户名称已存在"));
    bool finished = false;
    l->changeName(QStringLiteral("重名店"), [&finished] { finished = true; });
    ASSERT_TRUE(waitCount(kCorpUpdate, 1));
    settle();
    EXPECT_EQ(toast(), QStringLiteral("商户名称已存在"));
    // The callback stands for success only, so a caller can close its editor in it and keep it
    // open on a failure.
    EXPECT_FALSE(finished);
    EXPECT_EQ(l->corpDetail().name, QStringLiteral("VelmoraAI演示店"));
    EXPECT_EQ(UserStorage::getFullCorp().name, QStringLiteral("VelmoraAI演示店"));
}

TEST_F(CorpInfo, AreaSendsNamesAndCodes)
{
    auto *l = open();
    // Names and codes run in parallel, province, city, region: index 1 gives "杭州市" and the
    // city_code "330100".
    l->changeArea({QStringLiteral("浙江省"), QStringLiteral("杭州市"), QStringLiteral("西湖区")},
                  {QStringLiteral("330000"), QStringLiteral("330100"), QStringLiteral("330106")});
    ASSERT_TRUE(waitCount(kCorpUpdate, 1));
    const Json body = lastBody(kCorpUpdate);
    EXPECT_EQ(body["province"], "浙江省");
    EXPECT_EQ(body["city_code"], "330100");
    EXPECT_EQ(body["region"], "西湖区");
    EXPECT_EQ(l->areaNames, (QStringList{QStringLiteral("浙江省"), QStringLiteral("杭州市"), QStringLiteral("西湖区")}));
}

TEST_F(CorpInfo, NothingIsSentBeforeALoadSucceeded)
{
    cloud.setEnvelope(kCorpGet, failEnvelope("网络繁忙"));
    auto *l = open();
    EXPECT_EQ(toast(), QStringLiteral("网络繁忙"));
    EXPECT_TRUE(l->isNeedRefresh);
    EXPECT_FALSE(l->canEdit());
    l->changeName(QStringLiteral("空白店"));
    settle();
    EXPECT_EQ(count(kCorpUpdate), 0u);
    // The hub's next click loads again; then the editors open.
    cloud.clearBehaviours();
    demo.install(cloud);
    l->viewDidAppear();
    // The total is two: the refused load and this one, which isNeedRefresh asked for.
    ASSERT_TRUE(waitCount(kCorpGet, 2));
    settle();
    EXPECT_FALSE(l->isNeedRefresh);
    EXPECT_TRUE(l->canEdit());
    l->viewDidAppear(); // loaded: no new request
    settle();
    EXPECT_EQ(count(kCorpGet), 2u);
}

TEST_F(CorpInfo, WithoutTheModifyRightNoEditorIsOffered)
{
    // The right is the pages' matter: the controller tells them that no editor may open.
    clerk({AuthNumber::settingCorpInfoSee});
    auto *l = open();
    EXPECT_FALSE(l->canEdit());
    EXPECT_EQ(l->corpDetail().phone, QStringLiteral("13800000000"));
}

} // namespace
