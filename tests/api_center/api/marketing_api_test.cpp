/*
 * Checks the marketing activity calls and the share content call against the test cloud. One
 * sample activity feeds the create and update requests, whose JSON shapes differ in how they carry
 * the id. The list answer is read back through MarketingList, and a refusal is followed to the
 * error callback. Share content needs a second parse, since it arrives as JSON text inside the
 * JSON answer.
 */
#include "api_center/api/marketing_api.h"
#include "api_center/api/share_api.h"
#include "endpoint_rows.h"

using namespace apitest;

namespace {

// A discount on a single product. The disc of 88.0 is the 八八折 of the name, that is, 88 percent of
// the price.
Marketing yearEndDiscount()
{
    Marketing m;
    m.activity_base.id = 6601;
    m.activity_base.name = QStringLiteral("年末水果八八折");
    m.activity_base.type = 1;
    m.activity_base.disc = 88.0;
    m.activity_base.start_date = QStringLiteral("2026-12-01");
    m.activity_base.end_date = QStringLiteral("2026-12-31");
    ActivityProducts apple;
    apple.product_id = 880001;
    apple.product_sku_id = 990001;
    apple.prc = 5.98;
    m.activity_products = {apple};
    return m;
}

} // namespace

class MarketingApiTest : public EndpointTest {};

TEST_F(MarketingApiTest, PathsAndBodies)
{
    const Marketing m = yearEndDiscount();
    // The expected update body is the plain shape with the id added at the top. Both bodies are
    // built with toJson, so the rows check which shape a call picks and not the fields of the
    // shape itself.
    Json updated = m.toJson(WhatJson::none);
    updated["id"] = 6601;
    // Fields not set here show their defaults in the expected body: an empty name, 10 rows to a
    // page and a null type.
    MarketingListRequest query;
    query.page_num = 1;
    query.status = 2;
    // Product ids are sent in the order given, 880002 before 880001, along with a flag asking for
    // the answer in that order.
    expectRows({
        {"createMarketing", [&](Outcome &o) { MarketingApi::createMarketing(ApiContext::none(), m, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/activity/create", m.toJson(WhatJson::request).dump()},
        {"updateActivity", [&](Outcome &o) { MarketingApi::updateActivity(ApiContext::none(), m, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/activity/update", updated.dump()},
        {"finishActivity", [](Outcome &o) { MarketingApi::finishActivity(ApiContext::none(), 6601, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/activity/finish", R"({"id":6601})"},
        {"queryActivityDetail",
         [](Outcome &o) { MarketingApi::queryActivityDetail(ApiContext::none(), 6601, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/activity/query/detail", R"({"id":6601})"},
        {"queryProductDetailByIds",
         [](Outcome &o) { MarketingApi::queryProductDetailByIds(ApiContext::none(), {880002, 880001}, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/query/detail/by/ids", R"({"ids":[880002,880001],"order_by_ids":true})"},
        {"queryActivityList", [&](Outcome &o) { MarketingApi::queryActivityList(ApiContext::none(), query, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/activity/query/list",
         R"({"fuzzy_name":"","page_num":1,"page_size":10,"status":2,"type":null})"},
    });
    // The create shape leaves the id to the cloud; the update carries it twice.
    EXPECT_TRUE(m.toJson(WhatJson::request)["activity_base"]["id"].is_null());
    EXPECT_TRUE(marks.isEmpty());
}

TEST_F(MarketingApiTest, UpdateCarriesTheHeaderIdAtTheTop)
{
    Marketing m = yearEndDiscount();
    // The id is changed in the header alone, so finding 6602 in both places shows that the top one
    // is copied from there.
    m.activity_base.id = 6602;
    Outcome o;
    MarketingApi::updateActivity(ApiContext::none(), m, o.onError(), o.onSuccess());
    wait(o);
    const Json body = lastBody("/v1/baseinfo/activity/update");
    EXPECT_EQ(body["id"], 6602);
    EXPECT_EQ(body["activity_base"]["id"], 6602);
    EXPECT_EQ(body.size(), 4u); // the activity's three parts and "id"
}

TEST_F(MarketingApiTest, ListAnswerReadsAsAPageWithCounters)
{
    Outcome o;
    MarketingApi::queryActivityList(ApiContext::none(), {}, o.onError(), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    const MarketingList page = MarketingList::fromJson(o.successes[0]);
    EXPECT_EQ(page.total, 2);
    // Asserted before the second entry is read, since indexing past the end of a short list would
    // be undefined.
    ASSERT_EQ(page.list.size(), 2);
    EXPECT_EQ(page.list[1].activity_full_disc_rules.size(), 1);
    EXPECT_EQ(page.not_started_num, 1);
    EXPECT_EQ(page.on_going_num, 1);
    // The counters come from the answer and are not counted from the rows: 1 + 1 + 4 makes 6,
    // while this page has two entries.
    EXPECT_EQ(page.ended_num, 4);
}

TEST_F(MarketingApiTest, FailureReachesTheErrorCallBack)
{
    failPath("/v1/baseinfo/activity/finish", "A0400", "活动已结束");
    Outcome o;
    MarketingApi::finishActivity(ApiContext::none(), 6601, o.onError(), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.errors.size(), 1u);
    // A0400 is reported as the general BackCode::fail, and the cloud's message comes through
    // unchanged.
    EXPECT_EQ(o.errors[0], std::make_pair(BackCode::fail, QStringLiteral("活动已结束")));
    EXPECT_TRUE(o.successes.empty());
}

class ShareApiTest : public EndpointTest {};

TEST_F(ShareApiTest, ShareContentIsAJsonText)
{
    expectRows({
        {"fetchShareContent", [](Outcome &o) { ShareApi::fetchShareContent(ApiContext::none(), "SH8812", o.onError(), o.onSuccess()); },
         "/v1/chuangkit/content/share/query", R"({"share_task_id":"SH8812"})"},
    });
    // A second request, made apart from the table because here the answer matters and not the
    // request.
    Outcome o;
    ShareApi::fetchShareContent(ApiContext::none(), "SH8812", o.onError(), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    // share_content is a text field, so it has to be parsed on its own. The result may be empty
    // when the text is not JSON, hence the check before it is dereferenced.
    const auto content = parseJson(Check::checkStringValue(o.successes[0]["share_content"]));
    ASSERT_TRUE(content && content->is_object());
    EXPECT_EQ((*content)["type"], "poster");
}
