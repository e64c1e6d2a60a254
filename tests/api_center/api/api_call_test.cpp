/*
 * Drives ApiCall::post against the sandbox cloud to pin down which callbacks run, how often and in
 * what order. A good answer runs the success callback and then the follow-up, while a refused one
 * runs the error callback alone. A success callback that throws must not cause a second outcome
 * unless the exception is a reading failure. The last test checks the null filter without any
 * server.
 */
#include "api_fixture.h"
#include "api_center/model/record_fields.h"

#include <stdexcept>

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
    // The keys come back as b, a and not sorted, so the body keeps the order in which the caller
    // wrote it.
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

// A success callback that throws is never followed by a second outcome, except a record that
// does not read: that throws before the page acted, and the page hears of it as a failure.
TEST_F(ApiCallTest, ThrowingSuccessCallbackIsHeardOnce)
{
    cloud.setData("/v1/demo/rows", Json{{"list", Json::array({1})}});
    const struct {
        const char *name;
        std::function<void()> raise;
        // Whether the error callback must still run after the success callback threw.
        bool failureTold;
    } cases[] = {
        {"a record that does not read", [] { throw RecordReadError("list entry is not an object"); }, true},
        {"a value of another type", [] { (void)Json(1).get<std::string>(); }, true},
        {"anything else, after the page acted", [] { throw std::runtime_error("after the toast"); }, false},
        {"not an exception", [] { throw 7; }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int successes = 0;
        Outcome o;
        ApiCall::post(ApiContext::none(), QStringLiteral("/v1/demo/rows"), Json::object(), o.onError(),
                      [&](BackCode, const QString &, const Json &) {
                          ++successes;
                          c.raise();
                      });
        // The lambda never fills o on success, so the wait is on its own counter; the extra 50 ms
        // leave time for a wrong second call to show.
        ASSERT_TRUE(testkit::waitUntil([&] { return successes > 0; }));
        testkit::spin(50);
        EXPECT_EQ(successes, 1);
        ASSERT_EQ(o.errors.size(), c.failureTold ? 1u : 0u);
        if (c.failureTold) {
            // The error text is empty, so the exception's own message does not reach the page.
            EXPECT_EQ(o.errors[0], std::make_pair(BackCode::fail, QString()));
        }
    }
}

TEST(ApiCallNulls, DropsOnlyTopLevelNulls)
{
    // The top-level a goes, the null inside b stays, and d shows that 0 is not taken for null.
    const Json in = Json::parse(R"({"a":null,"b":{"c":null},"d":0})");
    EXPECT_EQ(ApiCall::withoutNulls(in).dump(), R"({"b":{"c":null},"d":0})");
}
