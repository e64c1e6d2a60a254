/*
 * Checks three small records: a beginner task, a shift change and a recognised picture row. Each
 * is read from partial JSON to show which value a missing key gets, then written again to show
 * that its keys are still there. They differ in how they treat flags, amounts and optional texts.
 */
#include "api_center/model/other/task_records.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

TEST(BeginnerTask, FinishedFlagAndType)
{
    // The flag does not follow the C rule for numbers: 0 reads as true just like 1, and a missing
    // key reads as false. The type is converted from text, so "1003" gives 1003.
    const struct {
        const char *json;
        bool finished;
        int64_t type;
    } cases[] = {{R"({"finish_status":1,"type":"1003"})", true, 1003}, {R"({"finish_status":true})", true, 0},
                 {R"({"finish_status":0})", true, 0}, {"{}", false, 0}}; // a number is not a boolean
    for (const auto &c : cases) {
        const BeginnerTask t = BeginnerTask::fromJson(j(c.json));
        EXPECT_EQ(t.finish_status, c.finished) << c.json;
        EXPECT_EQ(t.type, c.type) << c.json;
        // The key count is the same for each input, so absent values are written too.
        EXPECT_EQ(keysOf(t.toJson()).size(), 12u);
        EXPECT_EQ(reread(t), t.toJson());
    }
}

TEST(ChangeShifts, EmptyReadWritesAllNineKeys)
{
    EXPECT_EQ(ChangeShifts::fromJson(j("{}")).toJson(),
              j(R"({"id": 0, "cash_amt": 0.0, "end_time": "", "recharge_amt": 0.0, "refund_amt": 0.0, "remark": "",
                    "sale_amt": 0.0, "start_time": "", "operator_name": ""})"));
    // The dumped text also pins key order and number form: id prints as 0, the amounts as 0.0.
    EXPECT_EQ(ChangeShifts::fromJson(j("{}")).toJson().dump(),
              R"({"id":0,"cash_amt":0.0,"end_time":"","recharge_amt":0.0,"refund_amt":0.0,"remark":"","sale_amt":0.0,"start_time":"","operator_name":""})");
    const ChangeShifts s = ChangeShifts::fromJson(j(R"({"id":"3","cash_amt":"12.5","operator_name":"李四"})"));
    EXPECT_DOUBLE_EQ(s.cash_amt, 12.5);
    EXPECT_EQ(reread(s), s.toJson());
}

TEST(AIPictureModel, TextsStartEmptyAndUnsetOnesWriteNull)
{
    const AIPictureModel m = AIPictureModel::fromJson(j(R"({"qty":"2.5"})"));
    EXPECT_DOUBLE_EQ(m.qty, 2.5);
    EXPECT_EQ(m.code, QString());
    EXPECT_EQ(m.unit_name, QString());
    EXPECT_EQ(reread(m), m.toJson());
    EXPECT_EQ(m.toJson()["code"], "");
    const AIPictureModel made;
    EXPECT_EQ(made.toJson()["code"], "");
    EXPECT_EQ(made.toJson()["unit_name"], "");
    // Null is written only for a text explicitly set to nullopt; both a default record and one
    // read without the key hold an empty text.
    AIPictureModel unset;
    unset.code = std::nullopt;
    EXPECT_TRUE(unset.toJson()["code"].is_null());
    EXPECT_EQ(keysOf(unset.toJson()),
              (std::vector<std::string>{"code", "product_name", "qty", "sku_number", "spec_name", "unit_name"}));
    EXPECT_EQ(AIPictureModel::fromJson(j(R"({"product_name":12})")).product_name, "12");
}
