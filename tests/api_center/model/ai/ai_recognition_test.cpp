/*
 * Checks the records for recognised forms and for import and export tasks: conversion on reading,
 * keys left out or written as null, and key order.
 */
#include "api_center/model/ai/ai_recognition.h"
#include "api_center/model/other/file_task.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

TEST(AIProductFormModel, AbsentValuesAreNullNumbersBecomeTexts)
{
    // Covers three cases at once: the number 2 becomes the text "2", an explicit null stays null,
    // and the missing price and unit_name are also written as null.
    const AIProductFormModel row = AIProductFormModel::fromJson(j(R"({"product_name":"苹果","qty":2,"amount":null})"));
    EXPECT_EQ(row.qty, QStringLiteral("2"));
    EXPECT_FALSE(row.amount);
    EXPECT_EQ(row.toJson(), j(R"({"product_name":"苹果","qty":"2","unit_name":null,"price":null,"amount":null})"));
}

// company_id is written only when it is positive: 12 appears, while 0 and -1 drop the key.
TEST(AIProductCommon, CompanyIdZeroAndNullsAreLeftOut)
{
    const AIProductCommon none = AIProductCommon::fromJson(j(R"({"company_id":0,"body":[["a","b"]],"head":["名称"],
        "product_detail_list":[{"qty":1.5}],"has_qty_data":1})"));
    EXPECT_TRUE(none.has_qty_data);
    EXPECT_EQ(none.body.at(0).at(1), "b");
    const Json out = none.toJson();
    EXPECT_FALSE(out.contains("company_id"));
    EXPECT_EQ(out.at("product_detail_list").at(0).at("qty"), "1.5");
    EXPECT_EQ(keysOf(out).front(), "body");
    // Eleven keys remain with company_id left out.
    EXPECT_EQ(keysOf(out).size(), 11u);
    EXPECT_EQ(AIProductCommon{.company_id = 12}.toJson().at("company_id"), 12);
    EXPECT_FALSE(AIProductCommon{.company_id = -1}.toJson().contains("company_id")); // no member or supplier
    // One entry that is not an object spoils the whole record; readRecord reports this by a result
    // that tests false, not by throwing.
    EXPECT_FALSE(readRecord<AIProductCommon>(j(R"({"product_detail_list":[1]})")));
}

TEST(FileTasks, ReadAndWriteInOrder)
{
    // The text "3" is read as a number, and a file size with a decimal point is accepted.
    const ExportTask e = ExportTask::fromJson(j(R"({"processing_status":"3","processing_desc":"","file_size":1024.0})"));
    EXPECT_EQ(e.processing_status, 3);
    EXPECT_EQ(e.processing_desc, "");
    EXPECT_EQ(keysOf(e.toJson()).size(), 16u);
    EXPECT_EQ(keysOf(e.toJson()).back(), "file_desc");
    EXPECT_EQ(reread(e), e.toJson());

    const ImportTask i = ImportTask::fromJson(j(R"({"failed_count":"2","fail_file_path":"f.xlsx"})"));
    EXPECT_EQ(i.failed_count, 2);
    EXPECT_EQ(keysOf(i.toJson()).size(), 17u);
    EXPECT_EQ(reread(i), i.toJson());
}
