/*
 * Checks the two SMS code calls, sending and checking, by the bodies they post, and the table that
 * turns a way of entering into the SMS type. The type in those bodies agrees with
 * LoginHelper::fetchType: 2 for exForgetPassword and 1 for registerOfPhone.
 */
#include "account_fixture.h"
#include "api_center/api/v_code_api.h"
#include "api_center/model/user/login_helper.h"

using namespace apitest;

class VCodeApiTest : public AccountFixture {
protected:
    // Both an input and an output of sendVerificationCode, which reads captcha_id from it and
    // writes bind_key to it.
    NCLogin nc;
};

TEST_F(VCodeApiTest, PathsAndBodies)
{
    UserStorage::saveCCode("886"); // the check sends the stored code, the others the form's
    nc.captcha_id = "cap-1";
    runRows({
        {"checkVerificationCode",
         [&](Outcome &o) {
             VCodeApi::checkVerificationCode(ApiContext::none(), acct, kSmsCode, UserEnterWay::exForgetPassword, o.onError(), o.onSuccess());
         },
         "/v1/user/sms/vcode/check", R"({"ccode":"886","phone":"13812345678","type":2,"vcode":"802614"})", Token::none},
        {"sendVerificationCode",
         [&](Outcome &o) {
             VCodeApi::sendVerificationCode(ApiContext::none(), o.onError(), nc, o.onSuccess(), acct, UserEnterWay::registerOfPhone);
         },
         "/v1/user/sms/vcode/send",
         R"({"ccode":"852","phone":"13812345678","type":1,"bind_key":"852-13812345678","captcha_id":"cap-1"})",
         Token::none},
    });
    // The send call built the key from the form's code and phone, 852 and 13812345678 joined by a
    // hyphen, and left it here for the caller.
    EXPECT_EQ(nc.bind_key, "852-13812345678");
}

// Ways that map to 0 have no SMS type of their own.
TEST(LoginHelperTest, SmsTypeOfEachWay)
{
    const std::vector<std::pair<UserEnterWay, int>> rows = {
        {UserEnterWay::none, 0},           {UserEnterWay::loginRegisterOfPhoneVCode, 4},
        {UserEnterWay::loginOfPhonePassword, 0}, {UserEnterWay::registerOfPhone, 1},
        {UserEnterWay::loginOfDemo, 0},    {UserEnterWay::loginWechat, 0},
        {UserEnterWay::bindWechat, 0},     {UserEnterWay::exModifyPhone, 3},
        {UserEnterWay::exForgetPassword, 2}, {UserEnterWay::exLogoff, 5},
    };
    for (const auto &[way, type] : rows)
        EXPECT_EQ(LoginHelper::fetchType(way), type) << enumName(way).toStdString();
    // The names must match the enumerators exactly, since enumFromName finds a value by the same
    // spelling.
    EXPECT_EQ(enumName(UserEnterWay::loginOfDemo), "loginOfDemo");
    EXPECT_EQ(enumName(UserEnterWay::exLogoff), "exLogoff");
    EXPECT_EQ(enumFromName<UserEnterWay>(u"bindWechat"), UserEnterWay::bindWechat);
}
