/*
 * Checks the marketing activity records from the inside out: the base, the full activity with its
 * rules and products, the flat detail, and the activity attached to a product. Two things run
 * through the tests: toJson has a local and a request shape that differ in the activity id, and
 * the records differ in how they treat missing, null and misshapen parts. A value left unset in
 * code may therefore come back from a read as zero or as an empty list.
 */
#include "api_center/model/marketing/marketing.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

TEST(ActivityBase, RequestShapeLeavesTheIdToTheCloud)
{
    // The id is set to 42 on purpose: the request shape still writes the key, but as null, while
    // the local shape keeps 42.
    const ActivityBase b{.customer_scope_type = 1, .disc = 85.5, .id = 42, .name = QStringLiteral("周末"), .type = 1};
    const Json request = b.toJson(WhatJson::request);
    EXPECT_TRUE(request["id"].is_null());
    EXPECT_EQ(request.size(), 13u);
    EXPECT_EQ(b.toJson()["id"], 42);
    EXPECT_EQ(keysOf(request),
              (std::vector<std::string>{"customer_scope_type", "disc", "end_date", "end_time", "id", "name",
                                        "product_scope_type", "repeat_type", "repeat_week_days", "start_date",
                                        "start_time", "status", "type"}));
    EXPECT_TRUE(ActivityBase{}.toJson()["disc"].is_null());
    EXPECT_EQ(ActivityBase{}.toJson()["product_scope_type"], 2);

    // Reading an empty object is not the same as ActivityBase{}: disc becomes a present 0.0
    // instead of unset, and product_scope_type becomes 0 instead of 2.
    const ActivityBase read = ActivityBase::fromJson(j("{}"));
    ASSERT_TRUE(read.disc.has_value());
    EXPECT_DOUBLE_EQ(*read.disc, 0.0);
    EXPECT_EQ(read.product_scope_type, 0);
    EXPECT_EQ(read.repeat_type, 0);
    EXPECT_EQ(reread(b), b.toJson());
}

TEST(Marketing, EmptyPartsAreEmptyListsAndWrongShapesStop)
{
    const Marketing m = Marketing::fromJson(j("{}"));
    EXPECT_EQ(m.activity_base.repeat_type, 0);
    EXPECT_EQ(m.toJson()["activity_full_disc_rules"], Json::array());
    EXPECT_EQ(m.toJson()["activity_products"], Json::array());
    EXPECT_NO_THROW(Marketing::fromJson(j(R"({"activity_base":null,"activity_products":null})")));

    // Missing or null parts are fine, but a part of the wrong kind stops the read. One bad element
    // is enough: the 2 after a valid product rejects the whole record.
    for (const char *json : {R"({"activity_base":[]})", R"({"activity_full_disc_rules":{}})",
                             R"({"activity_products":"x"})", R"({"activity_products":[{"product_id":1},2]})"})
        EXPECT_FALSE(readRecord<Marketing>(j(json)).has_value()) << json;

    const Marketing full = Marketing::fromJson(j(R"({"activity_base":{"id":"3","type":2,"disc":null},
        "activity_full_disc_rules":[{"full_amt":"100","reduce_amt":10,"seq":1}],
        "activity_products":[{"product_id":7,"prc":"9.9","unit_name":"个"}]})"));
    EXPECT_EQ(full.activity_base.id, 3);
    ASSERT_EQ(full.activity_full_disc_rules.size(), 1);
    EXPECT_DOUBLE_EQ(full.activity_full_disc_rules[0].full_amt, 100.0);
    EXPECT_EQ(keysOf(full.activity_full_disc_rules[0].toJson()), (std::vector<std::string>{"full_amt", "reduce_amt", "seq"}));
    EXPECT_DOUBLE_EQ(full.activity_products[0].prc, 9.9);
    // The request shape is handed down to the nested base, so the id 3 read above is written as
    // null here.
    EXPECT_TRUE(full.toJson(WhatJson::request)["activity_base"]["id"].is_null());
    EXPECT_EQ(reread(full), full.toJson());
}

TEST(ActivityDetail, UnsetPartsAreLeftOutUntilRead)
{
    // With disc and rules unset only four keys are written. Reading those back fills in 0.0 and an
    // empty list, so the second write has six keys; a freshly built record does not round-trip
    // unchanged.
    const ActivityDetail built{.activity_id = 5, .activity_type = 2};
    EXPECT_EQ(keysOf(built.toJson()),
              (std::vector<std::string>{"activity_full_amt", "activity_reduce_amt", "activity_id", "activity_type"}));
    const ActivityDetail back = ActivityDetail::fromJson(built.toJson());
    ASSERT_TRUE(back.activity_disc.has_value());
    EXPECT_DOUBLE_EQ(*back.activity_disc, 0.0);
    ASSERT_TRUE(back.activity_full_disc_rules.has_value());
    EXPECT_TRUE(back.activity_full_disc_rules->isEmpty());
    EXPECT_EQ(back.toJson().size(), 6u);

    // This read is more lenient than that of activity_products in Marketing: the 5 is not refused
    // but becomes a rule of zeros and keeps its place, so the real rule stays at index 1. Only a
    // value that is no list at all throws.
    const ActivityDetail rules =
        ActivityDetail::fromJson(j(R"({"activity_full_disc_rules":[5,{"full_amt":"100","reduce_amt":10}]})"));
    ASSERT_EQ(rules.activity_full_disc_rules->size(), 2);
    EXPECT_DOUBLE_EQ((*rules.activity_full_disc_rules)[0].full_amt, 0.0);
    EXPECT_DOUBLE_EQ((*rules.activity_full_disc_rules)[1].full_amt, 100.0);
    EXPECT_DOUBLE_EQ((*rules.activity_full_disc_rules)[1].reduce_amt, 10.0);
    EXPECT_EQ((*rules.activity_full_disc_rules)[1].seq, 0);
    EXPECT_THROW(ActivityDetail::fromJson(j(R"({"activity_full_disc_rules":"x"})")), RecordReadError);
    EXPECT_EQ(reread(rules), rules.toJson());
}

TEST(MarketingProductDetail, NullActivityIsNone)
{
    // The number 1 is accepted as a true flag, and both absent parts are written as null rather
    // than left out.
    const MarketingProductDetail d = MarketingProductDetail::fromJson(j(R"({"in_activity":1,"activity_id":null})"));
    EXPECT_TRUE(d.in_activity);
    EXPECT_FALSE(d.activity_id.has_value());
    EXPECT_FALSE(d.activity_info.has_value());
    EXPECT_TRUE(d.toJson()["activity_id"].is_null());
    EXPECT_TRUE(d.toJson()["activity_info"].is_null());

    const MarketingProductDetail with = MarketingProductDetail::fromJson(
        j(R"({"product_id":"4","activity_id":"9","activity_info":{"activity_base":{"id":9}}})"));
    EXPECT_EQ(with.activity_id, 9);
    ASSERT_TRUE(with.activity_info.has_value());
    // The nested activity is written in the local shape, so its id survives.
    EXPECT_EQ(with.toJson(WhatJson::request)["activity_info"]["activity_base"]["id"], 9);
    EXPECT_EQ(reread(with), with.toJson());
}
