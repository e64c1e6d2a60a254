/*
 * Checks how account records are read from loosely typed JSON and written back, and which display
 * names OnlineAcct gives its numeric codes.
 */
#include "api_center/model/acct/acct.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

// Numbers sent as text, "12" and "3.5", are written as 12 and 3.5, and keys missing from the input
// come out with 0 or an empty text.
TEST(Acct, TextNumbersAreWrittenAsNumbers)
{
    const Acct a = Acct::fromJson(j(R"({"account_id":"12","amt":"3.5","account_name":"现金"})"));
    EXPECT_EQ(a.toJson(), j(R"({"account_id":12,"account_name":"现金","account_type":0,"amt":3.5,"remark":"","id":0})"));
}

TEST(OnlineAcct, EmptyReadAndStateNames)
{
    const OnlineAcct empty = OnlineAcct::fromJson(j("{}"));
    EXPECT_EQ(empty.bank_name, "");
    EXPECT_TRUE(empty.pay_list.isEmpty());
    EXPECT_TRUE(empty.scan_rate_list.isEmpty());
    EXPECT_EQ(empty.applyStatusName(), "未知");

    // Code 9 has no name and falls back to 未知, as does a record read from an empty object.
    const struct {
        int64_t code;
        const char *name;
    } states[] = {{1, "正常"}, {5, "审核中"}, {8, "需要微信验证"}, {9, "未知"}};
    for (const auto &c : states)
        EXPECT_EQ(OnlineAcct{.apply_status = c.code}.applyStatusName(), QString::fromUtf8(c.name)) << c.code;
    EXPECT_EQ(OnlineAcct{.income_type = 4}.incomeTypeName(), "个体工商户");
    // Unlike the state, an income type without a name gives an empty text.
    EXPECT_EQ(OnlineAcct{.income_type = 5}.incomeTypeName(), "");

    const OnlineAcct a = OnlineAcct::fromJson(j(R"({"pay_list":["微信","支付宝"],"scan_rate_list":["0.38%","0.38%"],"merchant_id":"88"})"));
    EXPECT_EQ(a.pay_list.size(), 2);
    EXPECT_EQ(a.merchant_id, 88);
    // List entries are not converted: a number among the texts makes the whole read fail.
    EXPECT_THROW(OnlineAcct::fromJson(j(R"({"pay_list":[1]})")), RecordReadError);
}
