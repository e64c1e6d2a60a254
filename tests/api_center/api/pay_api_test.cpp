/*
 * Runs the scan payment calls against a simulated cloud and compares the request path and JSON
 * body with fixed texts. In the first test a row pairs a call, which reports into its Outcome,
 * with the path and body it must produce, and expectRows works through the table. The second test
 * prepares the cloud's answer before calling, then waits, because the result comes through
 * callbacks. Together they fix the amount format and the way an unfinished payment is reported.
 */
#include "api_center/api/pay_api.h"
#include "endpoint_rows.h"

using namespace apitest;
using nettest::kPayCode;

class PayApiTest : public EndpointTest {};

TEST_F(PayApiTest, PathsAndBodies)
{
    // The expected bodies are joined from std::string pieces, so the Qt text of the code is
    // converted once here.
    const std::string code = toStd(kPayCode);
    expectRows({
        {"merchant account", [](Outcome &o) { PayApi::queryHasMerchant(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/pay/merchant/get", "{}"},
        {"merchant application page", [](Outcome &o) { PayApi::queryMerchantUrl(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/pay/merchant/apply", "{}"},
        {"scan pay of a sale",
         [](Outcome &o) {
             PayApi::requestBarcodePay(ApiContext::none(), QStringLiteral("10.50"), kPayCode, QStringLiteral("P202612151021360001"),
                                       PayApi::kSaleBusiness, o.onError(), o.onSuccess());
         },
         "/v1/pay/barcodepay",
         R"({"amount":"10.50","authorize_code":")" + code +
             R"(","bill_code":"P202612151021360001","business_type":""})"},
        {"scan pay of a member top-up, amount written with two decimals",
         [](Outcome &o) {
             PayApi::requestBarcodePay(ApiContext::none(), QStringLiteral("200"), kPayCode, QStringLiteral("R202612150001"),
                                       PayApi::kMemberTopUpBusiness, o.onError(), o.onSuccess());
         },
         "/v1/pay/barcodepay",
         R"({"amount":"200.00","authorize_code":")" + code + R"(","bill_code":"R202612150001","business_type":"0003"})"},
        {"an amount with one decimal",
         [](Outcome &o) {
             // One decimal is padded to two: "12.5" goes out as "12.50", still as JSON text and
             // not as a number.
             PayApi::requestBarcodePay(ApiContext::none(), QStringLiteral("12.5"), kPayCode, QStringLiteral("P1"), QString(), o.onError(),
                                       o.onSuccess());
         },
         "/v1/pay/barcodepay",
         R"({"amount":"12.50","authorize_code":")" + code + R"(","bill_code":"P1","business_type":""})"},
        {"a large amount has no thousands separator",
         [](Outcome &o) {
             PayApi::requestBarcodePay(ApiContext::none(), QStringLiteral("1234.5"), kPayCode, QStringLiteral("P1"), QString(), o.onError(),
                                       o.onSuccess());
         },
         "/v1/pay/barcodepay",
         R"({"amount":"1234.50","authorize_code":")" + code + R"(","bill_code":"P1","business_type":""})"},
        {"an amount that is no number is not turned into 0.00",
         [](Outcome &o) {
             PayApi::requestBarcodePay(ApiContext::none(), QStringLiteral("abc"), kPayCode, QStringLiteral("P1"), QString(), o.onError(),
                                       o.onSuccess());
         },
         "/v1/pay/barcodepay",
         R"({"amount":"abc","authorize_code":")" + code + R"(","bill_code":"P1","business_type":""})"},
        {"result of a sale",
         [](Outcome &o) {
             // The caller gives no trans_type; the API adds the 1 itself.
             PayApi::queryPayResult(ApiContext::none(), QStringLiteral("P202612151021360001"), PayApi::kSaleBusiness, o.onError(),
                                    o.onSuccess());
         },
         "/v1/pay/tradequery", R"({"bill_code":"P202612151021360001","trans_type":1,"business_type":""})"},
        {"result of a member top-up",
         [](Outcome &o) {
             // The top-up constant must give "0003" here just as in the payment request above.
             PayApi::queryPayResult(ApiContext::none(), QStringLiteral("R202612150001"), PayApi::kMemberTopUpBusiness, o.onError(),
                                    o.onSuccess());
         },
         "/v1/pay/tradequery", R"({"bill_code":"R202612150001","trans_type":1,"business_type":"0003"})"},
    });
}

TEST_F(PayApiTest, PendingPaymentReachesTheCallerAsItsOwnCode)
{
    // Declaring path as std::string makes the == below compare characters; with const char * it
    // would compare addresses.
    for (const std::string path : {"/v1/pay/barcodepay", "/v1/pay/tradequery"}) {
        SCOPED_TRACE(path);
        // Set before the call, since the answer must be in place when the request arrives.
        cloud.setEnvelope(path, Json{{"code", "A0625"}, {"msg", "等待用户输入密码"}, {"data", nullptr}});
        Outcome o;
        if (path == "/v1/pay/barcodepay")
            PayApi::requestBarcodePay(ApiContext::none(), QStringLiteral("1.00"), kPayCode, QStringLiteral("P1"), QString(), o.onError(),
                                      o.onSuccess());
        else
            PayApi::queryPayResult(ApiContext::none(), QStringLiteral("P1"), QString(), o.onError(), o.onSuccess());
        wait(o);
        // A pending payment comes through the error callback, so a caller has to tell it from a
        // real failure by its code.
        ASSERT_EQ(o.errors.size(), 1u);
        // Both the code and the cloud's own message must survive, as the text is what a cashier
        // can act on.
        EXPECT_EQ(o.errors[0], std::make_pair(BackCode::a0625, QStringLiteral("等待用户输入密码")));
        EXPECT_TRUE(o.successes.empty());
    }
}
