/*
 * Checks the payment, delivery and refund records of a bill: lenient reading, fixed keys on
 * writing, and round trips through JSON.
 */
#include "api_center/model/bill/pay_record.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

// Values of an unusable type do not make the read fail. An amount of true and an account id of [1]
// both become 0, and a null payment code becomes an empty text.
TEST(PayRecord, ReadsCoercedValuesAndWritesAllSixKeys)
{
    const struct {
        const char *json;
        double amt;
        int64_t acctId;
        const char *payCode;
    } cases[] = {
        {"{}", 0.0, 0, ""},
        {R"({"amt":"12.5","acct_id":"7","pay_code":null})", 12.5, 7, ""},
        {R"({"amt":true,"acct_id":[1],"pay_code":"281234567890123456789012"})", 0.0, 0, "281234567890123456789012"},
        // A payment code sent as a JSON integer keeps every digit as text.
        {R"({"pay_code":134567890123456789})", 0.0, 0, "134567890123456789"},
    };
    for (const auto &c : cases) {
        const PayRecord p = PayRecord::fromJson(j(c.json));
        EXPECT_DOUBLE_EQ(p.amt, c.amt) << c.json;
        EXPECT_EQ(p.acct_id, c.acctId) << c.json;
        EXPECT_EQ(p.pay_code, QString::fromLatin1(c.payCode)) << c.json;
        const Json out = p.toJson();
        // All six keys are written even for an empty input, in this order.
        EXPECT_EQ(keysOf(out), (std::vector<std::string>{"amt", "acct_id", "acct_name", "online_pay", "pay_status", "pay_code"}));
        // The code has to stay text: its 24-digit example is longer than a 64-bit integer can
        // hold.
        EXPECT_TRUE(out["pay_code"].is_string()) << c.json;
        EXPECT_TRUE(out["amt"].is_number_float());
    }
}

// Sets every field to something other than its empty value, so a field lost on the way would show
// up as a difference.
TEST(PayRecord, RoundTripKeepsEveryField)
{
    const PayRecord p{.amt = 3.3, .acct_id = 5, .acct_name = QStringLiteral("预存款"), .online_pay = 1, .pay_status = 5,
                      .pay_code = QStringLiteral("2812345678901234")};
    EXPECT_EQ(reread(p), p.toJson());
    EXPECT_EQ(p.toJson()["acct_name"], "预存款");
}

// A delivery built in code starts with method 1, but one read from JSON without the key gets 0, so
// reading does not fall back on the field's default.
TEST(Delivery, MissingMethodReadsZeroWhileTheDefaultIsOne)
{
    EXPECT_EQ(Delivery::fromJson(j(R"({"phone":"138"})")).delivery_method, 0);
    EXPECT_EQ(Delivery::fromJson(j(R"({"phone":"138"})")).phone, "138");
    EXPECT_EQ(Delivery{}.delivery_method, 1);
    EXPECT_EQ(keysOf(Delivery{}.toJson()),
              (std::vector<std::string>{"area_name", "ccode", "city_code", "delivery_method", "detail_address", "express_com",
                                        "express_num", "link_man", "phone", "province_code", "region_code"}));
    const Delivery d{.area_name = QStringLiteral("a"), .delivery_method = 2, .link_man = QStringLiteral("l")};
    EXPECT_EQ(reread(d), d.toJson());
}

// Also accepts a sale_id sent as text, so "9" reads as 9.
TEST(RefundRecord, RoundTrip)
{
    const RefundRecord r{.sale_id = 9, .code = QStringLiteral("XS-1")};
    EXPECT_EQ(r.toJson(), j(R"({"sale_id":9,"code":"XS-1"})"));
    EXPECT_EQ(reread(r), r.toJson());
    EXPECT_EQ(RefundRecord::fromJson(j(R"({"sale_id":"9"})")).sale_id, 9);
}
