/*
 * Checks the rows and pages of the sale list. Rows convert text to numbers, ignore keys they do
 * not know and leave the discount as sent. A page carries its total and sums apart from its rows,
 * and must come out the same after being written and read again.
 */
#include "api_center/model/bill/sale_trans.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

// A row built in code starts with settlement status 1, but a row read without that key has 0, so
// the two are not interchangeable.
TEST(SaleTrans, PlaceholderRowAndReadRowDifferInSettlement)
{
    EXPECT_EQ(SaleTransItem{.id = 5}.settlement_status, 1);
    EXPECT_EQ(SaleTransItem::fromJson(j(R"({"id":5})")).settlement_status, 0);
    const SaleTransItem row = SaleTransItem::fromJson(j(R"({"id":"5","disc":"95","total_amt":"12.5","type":"RETURN",
        "refund_status":3,"currency_symbol":"￥","extra":1})"));
    EXPECT_EQ(row.id, 5);
    EXPECT_DOUBLE_EQ(row.disc, 95.0); // no scaling on the list
    EXPECT_DOUBLE_EQ(row.total_amt, 12.5);
    const std::vector<std::string> keys = keysOf(row.toJson());
    EXPECT_EQ(keys.size(), 32u);
    EXPECT_EQ(keys.front(), "id");
    EXPECT_EQ(keys.back(), "settlement_status");
    EXPECT_FALSE(row.toJson().contains("extra"));
}

TEST(SaleTrans, RoundTripAndRowShape)
{
    const SaleTrans page = SaleTrans::fromJson(j(R"({"total":"42","sum_total_amt":"100.5","sum_prepaid_amt":3,
        "list":[{"id":1,"code":"A"},{"id":2,"code":"B","settlement_status":2}]})"));
    // The total is 42 with two rows in the list: it is read from its own key and not counted.
    EXPECT_EQ(page.total, 42);
    EXPECT_DOUBLE_EQ(page.sum_total_amt, 100.5);
    ASSERT_EQ(page.list.size(), 2);
    EXPECT_EQ(page.list[1].settlement_status, 2);
    EXPECT_EQ(reread(page), page.toJson());
    EXPECT_EQ(keysOf(page.toJson()),
              (std::vector<std::string>{"total", "list", "sum_total_amt", "sum_pay_amt", "sum_owe_amt",
                                        "sum_deduction_amt", "sum_small_change_amt", "sum_prepaid_amt"}));
    EXPECT_TRUE(SaleTrans::fromJson(j(R"({"list":null})")).list.isEmpty());
    // A null list is simply empty, but one text among the rows throws, even after a valid first
    // row.
    EXPECT_THROW(SaleTrans::fromJson(j(R"({"list":[{"id":1},"row"]})")), RecordReadError);
}
