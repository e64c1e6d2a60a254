/*
 * Checks the prepaid and bonus history records and the two kinds of top-up rule. Records turn text
 * into numbers and numbers into text according to the field's type. The rules are compared with
 * the exact JSON they write, so their defaults and number types are fixed here too.
 */
#include "api_center/model/company/prepaid_bonus.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

TEST(PrepaidRecord, ReadsTextNumbersAndRoundTrips)
{
    const PrepaidRecord r = PrepaidRecord::fromJson(j(R"({"pay_code":"123456","type":"7","recharge_amt":-10,"gift_amt":"-2.5"})"));
    // The pay code is held as a double in this record, so the text "123456" is written back as a
    // floating-point number, not as text.
    EXPECT_DOUBLE_EQ(r.pay_code, 123456.0);
    EXPECT_EQ(r.type, 7);
    EXPECT_TRUE(r.toJson().at("pay_code").is_number_float());
    EXPECT_DOUBLE_EQ(r.recharge_amt + r.gift_amt, -12.5);
    EXPECT_EQ(keysOf(r.toJson()).size(), 20u);
    EXPECT_EQ(PrepaidRecord::fromJson(j("{}")).type, 0);
    EXPECT_EQ(reread(r), r.toJson());

    const BonusRecord b = BonusRecord::fromJson(j(R"({"origin":1,"bonus":"-5","bill_code":7})"));
    EXPECT_EQ(b.bonus, -5);
    EXPECT_EQ(b.bill_code, "7");
    EXPECT_EQ(keysOf(b.toJson()), (std::vector<std::string>{"id", "origin", "bill_code", "bonus", "create_at", "revise_at"}));
}

TEST(PreStoreRules, ReadAndWrite)
{
    const PreStoreBouns bonus = PreStoreBouns::fromJson(j(R"({"pay":"10","aware":1.9,"supply":"on"})"));
    // The two numbers differ in type: pay is a double, while aware is a whole number and cuts 1.9
    // to 1. The switch takes the text "on" as true.
    EXPECT_DOUBLE_EQ(bonus.pay, 10.0);
    EXPECT_EQ(bonus.aware, 1);
    EXPECT_TRUE(bonus.supply);
    EXPECT_EQ(PreStoreBouns::fromJson(j("{}")).toJson(), j(R"({"pay":0.0,"aware":0,"supply":false})"));

    // A null detail reads as an empty list and is written as [], so the null does not survive the
    // copy.
    const PreStoreGift none = PreStoreGift::fromJson(j(R"({"detail":null})"));
    EXPECT_TRUE(none.detail.isEmpty());
    EXPECT_EQ(none.toJson(), j(R"({"detail":[],"supply":false})"));

    // Items are filled by position; the third value is recharge_amt_warn, true in the second item
    // alone, which is why the copy is checked at index 1.
    const PreStoreGift gift{.detail = {PreStoreGiftItem{100, 10, false, false}, PreStoreGiftItem{100, 20, true, false}}, .supply = true};
    const PreStoreGift back = PreStoreGift::fromJson(gift.toJson());
    EXPECT_TRUE(back.detail.at(1).recharge_amt_warn);
    EXPECT_EQ(back.toJson(), gift.toJson());
    // An object in place of the list fails the read here, whereas a sale bill takes such a value
    // as an empty list.
    for (const char *json : {R"({"detail":{}})", R"({"detail":[1]})"})
        EXPECT_FALSE(readRecord<PreStoreGift>(j(json))) << json;
}
