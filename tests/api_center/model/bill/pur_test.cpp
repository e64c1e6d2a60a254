/*
 * Checks the JSON forms of purchase bills and of their list pages. A bill has two written forms:
 * the plain one, used for local copies, and the request form, which scales the discount, rounds
 * amounts and leaves keys out. Reading has one rule for the discount, division by 100, so which
 * form was written decides whether a copy keeps its value. List rows follow a different rule and
 * leave the discount unscaled.
 */
#include "api_center/model/bill/pur.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

// Defaults belong to the empty map: "{}" gives discount 1.0 and house 1. As soon as a base with
// one key is present, its missing fields read as 0, so an id alone gives discount 0.0 and house 0.
TEST(Pur, ReadsDefaultsOnlyForAnEmptyBill)
{
    const Pur empty = Pur::fromJson(j("{}"));
    EXPECT_DOUBLE_EQ(empty.base.disc, 1.0);
    EXPECT_EQ(empty.base.house_id, 1);
    EXPECT_TRUE(empty.items.isEmpty());
    const Pur read = Pur::fromJson(j(R"({"base":{"id":5},"init_finish":true})"));
    EXPECT_DOUBLE_EQ(read.base.disc, 0.0);
    EXPECT_EQ(read.base.house_id, 0);
    EXPECT_FALSE(read.init_finish);
    EXPECT_FALSE(readRecord<Pur>(j(R"({"items":[1]})")));

    // The flag is true for a value that is present and is neither false nor null, so the text
    // "yes" counts as true.
    const struct {
        const char *json;
        bool sys;
    } flags[] = {{R"({"is_sys_company":1})", true}, {R"({"is_sys_company":"yes"})", true}, {R"({"is_sys_company":true})", true},
                 {R"({"is_sys_company":false})", false}, {R"({"is_sys_company":null})", false}, {"{}", false}};
    for (const auto &c : flags)
        EXPECT_EQ(PurBase::fromJson(j(c.json)).is_sys_company, c.sys) << c.json;
}

// Every read divides the discount: a plain copy comes back divided again (its page sets it
// afterwards), a request-form copy comes back as the same fraction.
TEST(Pur, EveryReadTakesTheDiscountAsAPercentage)
{
    const Pur cloud = Pur::fromJson(j(R"({"base":{"id":9,"disc":95}})"));
    EXPECT_DOUBLE_EQ(cloud.base.disc, 0.95);
    EXPECT_DOUBLE_EQ(cloud.toJson().at("base").at("disc").get<double>(), 0.95);
    // The request form multiplies back, 0.95 to 95, and must stay a floating-point number in the
    // JSON even when the result is whole.
    const Json sent = cloud.toJson(WhatJson::request).at("base").at("disc");
    EXPECT_TRUE(sent.is_number_float());
    EXPECT_DOUBLE_EQ(sent.get<double>(), 95.0);

    // The plain form holds 0.95, which the read divides once more to 0.0095. The request form
    // holds 95 and comes back as 0.95, up to floating-point error, hence the wider tolerance.
    EXPECT_DOUBLE_EQ(Pur::fromJson(cloud.toJson()).base.disc, 0.0095);
    EXPECT_NEAR(Pur::fromJson(cloud.toJson(WhatJson::request)).base.disc, 0.95, 1e-9);
}

// The order id decides what is sent. Without a linked order its id, code and deduction are left
// out; with id 7 they are present, and the deduction goes out as held, 10.005, while bill_amt with
// the same value is rounded to 10.01.
TEST(Pur, RequestFormWithAndWithoutALinkedOrder)
{
    PurBase b{{.type = QStringLiteral("PUR"), .bill_amt = 10.005, .surplus_deposit_amt = 3.333, .deduction_amt = 10.005,
               .pay_amt = 7, .bill_pay_amt = 12.345}};
    Json out = b.toJson(WhatJson::request);
    for (const char *key : {"porder_id", "porder_code", "deduction_amt", "preferential_amt", "pay_amt"})
        EXPECT_FALSE(out.contains(key)) << key;
    // An id below 1 names no order: the bill goes unlinked.
    PurBase negative = b;
    negative.porder_id = -1;
    negative.porder_code = QStringLiteral("PO?");
    for (const char *key : {"porder_id", "porder_code", "deduction_amt"})
        EXPECT_FALSE(negative.toJson(WhatJson::request).contains(key)) << key;
    EXPECT_DOUBLE_EQ(out.at("surplus_deposit_amt").get<double>(), 3.33);
    EXPECT_DOUBLE_EQ(out.at("bill_amt").get<double>(), 10.01);
    EXPECT_DOUBLE_EQ(out.at("bill_pay_amt").get<double>(), 12.35);
    const auto keys = keysOf(out);
    // The key must occur once and at a fixed place, so writing it a second time or moving it fails
    // the test.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "bill_pay_amt"), 1);
    EXPECT_EQ(keys[31], "bill_pay_amt");

    b.porder_id = 7;
    b.porder_code = QStringLiteral("PO7");
    b.preferential_amt = 2.5;
    out = Pur{.base = b, .items = {SaleItem{}}}.toJson(WhatJson::request);
    EXPECT_FALSE(out.contains("init_finish"));
    EXPECT_EQ(out.at("items").size(), 1u);
    const Json &base = out.at("base");
    EXPECT_EQ(base.at("porder_id"), 7);
    EXPECT_EQ(base.at("porder_code"), "PO7");
    EXPECT_DOUBLE_EQ(base.at("deduction_amt").get<double>(), 10.005);
    EXPECT_DOUBLE_EQ(base.at("preferential_amt").get<double>(), 2.5);
}

// A plain copy keeps every header field but the discount, which comes back divided by 100.
TEST(Pur, LocalFormKeepsEveryHeaderField)
{
    PurBase head{{.id = 3, .disc = 0.9, .remark = QStringLiteral("备注"), .deposit_amt = 1.234}};
    head.porder_id = 0;
    Pur p{.base = head};
    const Json out = p.toJson();
    EXPECT_EQ(out.at("init_finish"), false);
    // An amount that was not set stays visible in the plain form as null, whereas the request form
    // drops the key.
    EXPECT_TRUE(out.at("base").at("preferential_amt").is_null());
    EXPECT_EQ(keysOf(out.at("base")).size(), 51u);
    Json divided = out;
    // This is 0.9 / 100 as a double, last digit included. The JSON values are compared exactly, so
    // a tidy 0.009 would not match.
    divided["base"]["disc"] = 0.009000000000000001;
    EXPECT_EQ(reread(p), divided);
}

TEST(PurTrans, PageAndRows)
{
    // Reading converts loosely: text "2" becomes 2, id 4.7 is cut to 4 and the number 123 becomes
    // text. The row's discount stays 95, unlike a bill header's.
    const PurTrans page = PurTrans::fromJson(j(R"({"total":"2","list":[{"id":4.7,"code":123,"disc":"95"}]})"));
    EXPECT_EQ(page.total, 2);
    EXPECT_EQ(page.list.at(0).id, 4);
    EXPECT_EQ(page.list.at(0).code, "123");
    EXPECT_DOUBLE_EQ(page.list.at(0).disc, 95.0);
    EXPECT_EQ(keysOf(page.toJson()), (std::vector<std::string>{"total", "list", "sum_total_amt", "sum_pay_amt", "sum_owe_amt"}));
    EXPECT_EQ(keysOf(page.list.at(0).toJson()).front(), "id");
    EXPECT_EQ(reread(page), page.toJson());
}
