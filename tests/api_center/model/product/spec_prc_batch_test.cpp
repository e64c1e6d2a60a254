/*
 * Pins down how the price, spec, price level and batch records pass between JSON and C++ fields.
 * Cases parse a literal with j, read it with fromJson and look at the fields, then check the
 * output of toJson by value, by key order through keysOf, or against reread. They also separate
 * input that is tolerated, such as numbers sent as text or a missing list, from input that stops
 * the read with RecordReadError.
 */
#include "api_center/model/product/spec_prc_batch.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

TEST(PrcItem, AbsentPricesAreNullUntilRead)
{
    // Only code and unit_index are set. The optional prices are then written as null, while
    // custom_prc1, a plain number, is written as 0.0.
    const PrcItem built{.code = QStringLiteral("c1"), .unit_index = 1};
    const Json out = built.toJson();
    EXPECT_TRUE(out["pur_prc"].is_null());
    EXPECT_TRUE(out["custom_prc2"].is_null());
    EXPECT_EQ(out["custom_prc1"], 0.0);
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(out["custom_prc2"]), 0.0); // the price of level 2
    EXPECT_EQ(keysOf(out).size(), 21u);
    EXPECT_EQ(keysOf(out).front(), "code");
    EXPECT_EQ(keysOf(out).back(), "last_prc");

    const PrcItem read = PrcItem::fromJson(out);
    // Reading turns the written nulls into present zeros, so an unset price does not stay unset
    // over a round trip.
    ASSERT_TRUE(read.pur_prc.has_value());
    EXPECT_DOUBLE_EQ(*read.pur_prc, 0.0);
    ASSERT_TRUE(read.custom_prc2.has_value());
    const PrcItem texts = PrcItem::fromJson(j(R"({"custom_prc2":"8.8","spec_detail5th_id":"4"})"));
    EXPECT_DOUBLE_EQ(*texts.custom_prc2, 8.8);
    EXPECT_EQ(texts.spec_detail5th_id, 4);
    EXPECT_EQ(reread(texts), texts.toJson());
}

TEST(SpecItem, DetailsOnlyFromAListOfObjects)
{
    // A missing key, null, a text and an empty list all read as no details, and are written back
    // as [] and not as null.
    for (const char *json : {R"({"name":"颜色"})", R"({"spec_details":null})", R"({"spec_details":"red"})",
                             R"({"spec_details":[]})"}) {
        const SpecItem s = SpecItem::fromJson(j(json));
        EXPECT_TRUE(s.spec_details.isEmpty()) << json;
        EXPECT_EQ(s.toJson()["spec_details"], Json::array()) << json;
    }
    const SpecItem s = SpecItem::fromJson(j(R"({"id":2,"spec_details":[{"id":"5","name":"红","picture":"p"}]})"));
    ASSERT_EQ(s.spec_details.size(), 1);
    EXPECT_EQ(s.spec_details[0].id, 5);
    EXPECT_EQ(keysOf(s.toJson()),
              (std::vector<std::string>{"bind_bundle", "has_bill", "id", "name", "spec_details", "show_picture"}));
    EXPECT_EQ(keysOf(s.spec_details[0].toJson(WhatJson::request)),
              (std::vector<std::string>{"id", "name", "bind_bundle", "has_bill", "picture"}));
    EXPECT_EQ(reread(s), s.toJson());
    // One bad element is enough: the valid object before the 7 does not save the read.
    EXPECT_THROW(SpecItem::fromJson(j(R"({"spec_details":[{"id":1},7]})")), RecordReadError);
}

TEST(SpecListItem, NestedDetailsRoundTrip)
{
    const SpecListItem s = SpecListItem::fromJson(
        j(R"({"id":1,"name":"尺码","pinyin":"chi ma","details":[{"id":2,"name":"L","details":[]}]})"));
    ASSERT_EQ(s.details.size(), 1);
    EXPECT_EQ(s.details[0].name, "L");
    EXPECT_EQ(reread(s), s.toJson());
    EXPECT_THROW(SpecListItem::fromJson(j(R"({"details":[null]})")), RecordReadError);
}

TEST(SpecRequest, SendsANullFilter)
{
    // The unset filter is written as null, not left out, and comparing the whole dump fixes the
    // key order as well.
    EXPECT_EQ(SpecRequest{}.toJson().dump(), R"({"page_num":1,"page_size":100,"fuzzy_name":null})");
    EXPECT_EQ(SpecRequest{.fuzzy_name = QStringLiteral("红")}.toJson()["fuzzy_name"], "红");
}

TEST(Prc, LastPricesAreNoneOrANumber)
{
    const struct {
        const char *json;
        bool has;
        double value;
    } cases[] = {{"{}", false, 0}, {R"({"last_prc":null})", false, 0}, {R"({"last_prc":12})", true, 12.0},
                 {R"({"last_prc":1.25})", true, 1.25}};
    for (const auto &c : cases) {
        const Prc p = Prc::fromJson(j(c.json));
        EXPECT_EQ(p.last_prc.has_value(), c.has) << c.json;
        if (c.has)
            EXPECT_DOUBLE_EQ(*p.last_prc, c.value);
        else
            EXPECT_TRUE(p.toJson()["last_prc"].is_null());
        // An unset last price stays unset here, unlike the optional prices of PrcItem.
        EXPECT_EQ(reread(p), p.toJson()) << c.json;
    }
    // The last prices refuse a number sent as text, while cost_prc converts it: "3.5" becomes 3.5.
    EXPECT_THROW(Prc::fromJson(j(R"({"last_oprc":"12"})")), RecordReadError);
    EXPECT_DOUBLE_EQ(Prc::fromJson(j(R"({"cost_prc":"3.5"})")).cost_prc, 3.5);
}

TEST(PriceLevelAndBatch, ReadThroughCheck)
{
    EXPECT_EQ(PriceLevel::fromJson(j(R"({"prc_field":"3"})")).prc_field, 3);
    const PriceLevel none = PriceLevel::fromJson(j("{}"));
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(none.name, "");
    EXPECT_EQ(keysOf(none.toJson()).size(), 10u);

    // The flag takes the number 1 as well as true, and a missing key is false.
    EXPECT_TRUE(BatchItem::fromJson(j(R"({"isCreate":1})")).isCreate);
    EXPECT_TRUE(BatchItem::fromJson(j(R"({"isCreate":true})")).isCreate);
    EXPECT_FALSE(BatchItem::fromJson(j("{}")).isCreate);
    const BatchItem b = BatchItem::fromJson(j(R"({"batch_id":"4","qty":"2.5","isCreate":true,"expired_date":"2027-01-01"})"));
    EXPECT_EQ(keysOf(b.toJson()), (std::vector<std::string>{"batch_id", "batch_name", "expired_date", "production_date",
                                                            "qty", "cur_stock", "isCreate"}));
    EXPECT_EQ(reread(b), b.toJson());
}
