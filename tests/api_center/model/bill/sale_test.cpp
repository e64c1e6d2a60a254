/*
 * Checks whole sale bills: the header, the lines, and the payment and refund records. A header has
 * three shapes: the default one for local copies, a response shape that divides the discount by
 * 100, and a request shape that multiplies it, rounds amounts and leaves out keys. Sale reads and
 * writes its parts through these shapes and adds init_finish to the local form alone. A bad
 * element inside a list ends the read, whereas a value that is no list counts as empty.
 */
#include "api_center/model/bill/sale.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

TEST(Sale, EmptyMapGivesConstructorDefaults)
{
    // Four ways of having no header, including a base that is a number, give the defaults of a new
    // bill.
    for (const char *json : {"{}", R"({"items":[]})", R"({"base":{},"items":[]})", R"({"base":7})"}) {
        const Sale s = Sale::fromJson(j(json));
        EXPECT_DOUBLE_EQ(s.base.disc, 1.0) << json;
        EXPECT_EQ(s.base.price_float_num, 2);
        EXPECT_EQ(s.base.qty_float_num, 2);
        EXPECT_EQ(s.base.refund_reason_type, -1);
        EXPECT_EQ(s.base.settlement_status, 1);
        EXPECT_EQ(s.base.delivery_message.delivery_method, 1);
        EXPECT_TRUE(s.items.isEmpty() && s.pay_records.isEmpty() && s.refund_records.isEmpty());
        EXPECT_DOUBLE_EQ(s.sum_qty, 0.0);
    }
    // One key in the base is enough to leave the defaults behind: the missing discount is now 0.0
    // instead of 1.0, and refund_reason_type is 0 instead of -1.
    const Sale onlyId = Sale::fromJson(j(R"({"base":{"id":3}})"));
    EXPECT_DOUBLE_EQ(onlyId.base.disc, 0.0);
    EXPECT_EQ(onlyId.base.price_float_num, 0);
    EXPECT_EQ(onlyId.base.settlement_status, 0);
    EXPECT_EQ(onlyId.base.refund_reason_type, 0);
    EXPECT_EQ(onlyId.base.delivery_message.delivery_method, 1); // no delivery object: the default one
    EXPECT_FALSE(Sale::fromJson(j(R"({"base":{"id":1},"init_finish":true})")).init_finish);
}

// The shape passed to the read decides the scale: 95 becomes 0.95 as a response and stays 95 by
// default. A caller that picks the wrong one is off by a factor of 100.
TEST(SaleBase, DiscountShapes)
{
    EXPECT_DOUBLE_EQ(SaleBase::fromJson(j(R"({"disc":95})"), WhatJson::response).disc, 0.95);
    EXPECT_DOUBLE_EQ(SaleBase::fromJson(j(R"({"disc":"95"})"), WhatJson::response).disc, 0.95);
    EXPECT_DOUBLE_EQ(SaleBase::fromJson(j(R"({"disc":95})")).disc, 95.0);
    SaleBase b;
    b.disc = 0.95;
    EXPECT_EQ(b.toJson(WhatJson::request)["disc"], 95.0);
    EXPECT_EQ(b.toJson()["disc"], 0.95);
    // The product 87.65432109876 is rounded to nine decimals, which gives 87.654321099.
    b.disc = 0.8765432109876;
    EXPECT_EQ(b.toJson(WhatJson::request)["disc"], 87.654321099);
}

TEST(SaleBase, RequestShapeRoundsAndLeavesOut)
{
    const struct {
        int64_t sorderId;
        double preferential;
        bool sorderSent;
        std::optional<double> preferentialSent;
    } cases[] = {{0, 0.0, false, std::nullopt}, {7, 5e-8, true, std::nullopt}, {-1, -3.456, false, -3.46},
                 {1, 2.005, true, 2.01}};
    for (const auto &c : cases) {
        SaleBase b;
        b.sorder_id = c.sorderId;
        b.sorder_code = QStringLiteral("SO");
        b.wd_sorder_id = c.sorderId;
        b.preferential_amt = c.preferential;
        const Json r = b.toJson(WhatJson::request);
        EXPECT_EQ(r.contains("sorder_id"), c.sorderSent) << c.sorderId;
        EXPECT_EQ(r.contains("sorder_code"), c.sorderSent) << c.sorderId;
        EXPECT_EQ(r.contains("wd_sorder_id"), c.sorderSent);
        // The code key follows the order id, not its own content: it is present for ids 7 and 1
        // although no wd_sorder_code was set.
        EXPECT_EQ(r.contains("wd_sorder_code"), c.sorderSent);
        EXPECT_EQ(r.contains("preferential_amt"), c.preferentialSent.has_value()) << c.preferential;
        if (c.preferentialSent) {
            EXPECT_EQ(r["preferential_amt"], *c.preferentialSent);
        }
        EXPECT_FALSE(r.contains("pay_amt"));
        EXPECT_FALSE(r.contains("origin_prepaid_amt"));
        // The local form keeps what the request drops, including an order id of 0, so a copy loses
        // none of these fields.
        const Json local = b.toJson();
        EXPECT_TRUE(local.contains("pay_amt") && local.contains("origin_prepaid_amt") && local.contains("sorder_id"));
    }

    SaleBase b;
    // Halves are rounded away from zero, so -1.005 gives -1.01. Both 1.005 and 2.675 are stored
    // slightly below their decimal value, so plain binary rounding would give 1.00 and 2.67.
    b.total_amt = 1.005;
    b.bill_amt = 2.675;
    b.owe_amt = -1.005;
    b.bonus = 1.23456; // as held
    b.pay_amt = 9;
    const Json r = b.toJson(WhatJson::request);
    EXPECT_EQ(r["total_amt"], 1.01);
    EXPECT_EQ(r["bill_amt"], 2.68);
    EXPECT_EQ(r["owe_amt"], -1.01);
    EXPECT_EQ(r["bonus"], 1.23456);
    EXPECT_TRUE(r["total_amt"].is_number_float());

    // Key order: the shared keys first, then the rounded ones.
    const std::vector<std::string> keys = keysOf(r);
    EXPECT_EQ(keys.front(), "type");
    // Indexes 0 to 50 are the keys both forms share. From 51 on they part: the request continues
    // with bill_amt, the local form with surplus_deposit_amt.
    EXPECT_EQ(keys[51], "bill_amt");
    EXPECT_EQ(keys[52], "disc");
    EXPECT_EQ(keys.back(), "deduction_amt");
    EXPECT_EQ(keysOf(b.toJson())[51], "surplus_deposit_amt");
    EXPECT_EQ(keysOf(b.toJson()).size(), 71u);
}

// Presence counts, not truth: 0 and the text "false" read as true, while false, null and a missing
// key read as false.
TEST(SaleBase, FlagsFollowCheck)
{
    const struct {
        const char *json;
        bool linkFund;
    } cases[] = {{R"({"link_fund":true})", true}, {R"({"link_fund":1})", true}, {R"({"link_fund":"true"})", true},
                 {R"({"link_fund":null})", false}, {"{\"id\":1}", false}, {R"({"link_fund":false})", false},
                 {R"({"link_fund":0})", true}, {R"({"link_fund":"false"})", true}};
    for (const auto &c : cases)
        EXPECT_EQ(SaleBase::fromJson(j(c.json)).link_fund, c.linkFund) << c.json;
}

TEST(Sale, RequestShapeHasNoInitFinish)
{
    Sale s;
    s.items.append(SaleItem{.oprc = 10, .prc = 9, .qty = 2, .amt = 18});
    // The pay code has 21 digits, more than a 64-bit integer can hold, so it must travel as text
    // to keep every digit.
    s.pay_records.append(PayRecord{.amt = 18, .online_pay = 1, .pay_code = QStringLiteral("281234567890123456789")});
    s.sum_qty = 2;
    const Json r = s.toJson(WhatJson::request);
    EXPECT_EQ(keysOf(r), (std::vector<std::string>{"base", "items", "pay_records", "refund_records", "sum_qty"}));
    EXPECT_EQ(r["items"][0]["qty"], "2.000000");
    // Line discounts are computed from the prices, 9 / 10 * 100 = 90, and sent as text with nine
    // decimals.
    EXPECT_EQ(r["items"][0]["disc"], "90.000000000");
    EXPECT_EQ(r["pay_records"][0]["pay_code"], "281234567890123456789");
    // The local form has one key more than the request: init_finish, placed just before sum_qty.
    EXPECT_EQ(keysOf(s.toJson()),
              (std::vector<std::string>{"base", "items", "pay_records", "refund_records", "init_finish", "sum_qty"}));
}

// With the default shape the discount is scaled neither on reading nor on writing, so 0.9 survives
// the copy. A purchase bill's plain copy would divide it by 100.
TEST(Sale, LocalRoundTripKeepsTheBill)
{
    Sale s = Sale::fromJson(j(R"({
        "base":{"id":8,"code":"XS001","disc":0.9,"company_name":"张三","link_fund":true,"is_do_small_change":true,
                "delivery_message":{"phone":"138","delivery_method":2},"refund_reason_type":-1,"settlement_status":2,
                "sorder_id":0,"preferential_amt":1.5},
        "items":[{"product_name":"苹果","qty":-1,"units":[{"name":"个"}]},{"product_name":"梨","qty":2}],
        "pay_records":[{"amt":1,"acct_name":"现金"}],
        "refund_records":[{"sale_id":11,"code":"TH1"}],
        "sum_qty":1})"));
    EXPECT_EQ(s.base.delivery_message.delivery_method, 2);
    EXPECT_EQ(s.items[0].flag, "f");
    // The refund record is indexed further down, here and in the copy, so the test stops if it was
    // not read.
    ASSERT_EQ(s.refund_records.size(), 1);
    const Json local = s.toJson();
    const Sale copy = Sale::fromJson(local);
    EXPECT_EQ(copy.toJson(), local);
    EXPECT_EQ(copy.refund_records[0].code, "TH1");
    EXPECT_EQ(copy.base.toJson(), s.base.toJson());
}

// A good first element does not save the bill: with {"qty":1} followed by 2 the read gives
// nothing, not a bill with one line.
TEST(Sale, NonObjectElementsStopTheRead)
{
    for (const char *json : {R"({"items":[{"qty":1},2]})", R"({"pay_records":["x"]})", R"({"refund_records":[null]})"})
        EXPECT_FALSE(readRecord<Sale>(j(json)).has_value()) << json;
    // Lists that are not lists at all read as empty.
    EXPECT_TRUE(Sale::fromJson(j(R"({"items":"x","pay_records":{}})")).items.isEmpty());
}
