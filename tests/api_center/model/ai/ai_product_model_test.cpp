/*
 * Checks the recognised product line: how its defaults differ from a record read from JSON, how
 * loosely typed values are converted, and which keys are written in which order.
 */
#include "api_center/model/ai/ai_product_model.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

// Copying by way of JSON is not exact. An unset user_text is written as null and read back as an
// empty UserText, so the copy has a value where the original had none.
TEST(AIProductModel, CopyGetsAnEmptyUserText)
{
    const AIProductModel line;
    EXPECT_EQ(line.product_type, 1);
    EXPECT_FALSE(line.user_text.has_value());
    EXPECT_TRUE(line.toJson()["user_text"].is_null());
    const AIProductModel copy = AIProductModel::fromJson(line.toJson());
    ASSERT_TRUE(copy.user_text.has_value());
    EXPECT_EQ(copy.user_text->toJson(), UserText{}.toJson());
    // A missing product_type reads as 0, while a newly built line starts with 1.
    EXPECT_EQ(AIProductModel::fromJson(j("{}")).product_type, 0);
}

TEST(AIProductModel, ReadsEveryKeyThroughCheck)
{
    // Mixed input on purpose: 1 reads as true, null as false, and the texts "7", "1.5" and "3.2"
    // as numbers, while the number 2 in user_text becomes the text "2".
    const AIProductModel m = AIProductModel::fromJson(j(R"({"has_product":true,"multiple_spec":1,"use_batch":null,
        "product_id":"7","qty":"1.5","unit_list":[{"id":1,"name":"斤"}],
        "user_text":{"qty":2,"product_name":"西红柿","unit_name":"斤"},"picture3":"p3","oprc":"3.2"})"));
    EXPECT_TRUE(m.has_product);
    EXPECT_TRUE(m.multiple_spec);
    EXPECT_FALSE(m.use_batch);
    EXPECT_EQ(m.product_id, 7);
    EXPECT_DOUBLE_EQ(m.qty, 1.5);
    ASSERT_EQ(m.unit_list.size(), 1);
    EXPECT_EQ(m.user_text->qty, "2");
    EXPECT_EQ(m.picture3, "p3");
    EXPECT_DOUBLE_EQ(m.oprc, 3.2);
    EXPECT_EQ(reread(m), m.toJson());
    // Compared as a vector, so a key that moves fails just like one that is missing.
    EXPECT_EQ(keysOf(m.toJson(WhatJson::request)),
              (std::vector<std::string>{"code", "has_product", "multiple_product", "multiple_spec", "name", "product_id",
                                        "product_sku_id", "product_type", "qty", "sku_number", "spec_detail_names",
                                        "unit_id", "unit_index", "unit_list", "unit_name", "use_batch", "use_shelf_life",
                                        "user_text", "picture1", "picture2", "picture3", "picture4", "picture5", "amt",
                                        "oprc"}));
    EXPECT_EQ(keysOf(m.user_text->toJson()),
              (std::vector<std::string>{"code", "unit_name", "sku_number", "qty", "product_name", "spec_name"}));
    // A text where a unit object belongs is an error and is not skipped.
    EXPECT_THROW(AIProductModel::fromJson(j(R"({"unit_list":["斤"]})")), RecordReadError);
}
