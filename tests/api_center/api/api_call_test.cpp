#include "api_fixture.h"

using namespace apitest;

class ApiCallTest : public ApiFixture {};

TEST_F(ApiCallTest, SuccessThenFollowUpFailureOnlyError)
{
    cloud.setData("/v1/demo/ok", Json{{"id", 7}});
    Outcome o;
    QStringList order;
    ApiCall::post(ApiContext::none(), QStringLiteral("/v1/demo/ok"), Json{{"b", 1}, {"a", 2}}, o.onError(),
                  [&](BackCode c, const QString &m, const Json &r) {
                      order << QStringLiteral("success");
                      o.onSuccess()(c, m, r);
                  },
                  [&] { order << QStringLiteral("after"); });
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    EXPECT_EQ(o.successes[0]["id"], 7);
    EXPECT_EQ(order, (QStringList{"success", "after"}));
    EXPECT_EQ(lastBody("/v1/demo/ok").dump(), R"({"b":1,"a":2})");

    cloud.setEnvelope("/v1/demo/bad", Json{{"code", "a0100"}, {"msg", "参数错误"}, {"data", nullptr}});
    Outcome bad;
    bool after = false;
    ApiCall::post(ApiContext::none(), QStringLiteral("/v1/demo/bad"), Json::object(), bad.onError(), bad.onSuccess(),
                  [&] { after = true; });
    wait(bad);
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(bad.errors[0].second, QStringLiteral("参数错误"));
    EXPECT_FALSE(after);
}

TEST(ApiCallNulls, DropsOnlyTopLevelNulls)
{
    const Json in = Json::parse(R"({"a":null,"b":{"c":null},"d":0})");
    EXPECT_EQ(ApiCall::withoutNulls(in).dump(), R"({"b":{"c":null},"d":0})");
}
