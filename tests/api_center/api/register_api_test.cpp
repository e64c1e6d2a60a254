/*
 * Registers an account against the scripted cloud, once accepted and once refused, and checks what
 * each leaves in user storage. The store is emptied before each half, so a value found there comes
 * from that half alone.
 */
#include "account_fixture.h"
#include "api_center/api/register_api.h"

using namespace apitest;

class RegisterApiTest : public AccountFixture {};

TEST_F(RegisterApiTest, RegistrationStoresTheNewUser)
{
    Storage::removeAll();
    runRows({
        {"userRegister", [&](Outcome &o) { RegisterApi::userRegister(ApiContext::none(), acct, kSmsCode, o.onError(), o.onSuccess()); },
         "/v1/user/account/register",
         R"({"ccode":"852","phone":"13812345678","password":"$PW","vcode":"802614","gender":"","nickname":"","pack_origin":"$PO","origin":"501","device_code":"$DC"})",
         Token::none},
    });
    // Registration with an SMS code is recorded as a phone and password login, so the enter way
    // and the last login read as if the user had logged in that way.
    EXPECT_EQ(UserStorage::getUser().uid, 10003);
    EXPECT_EQ(UserStorage::getCurUserEnterWay(), "loginOfPhonePassword");
    EXPECT_EQ(UserStorage::getLastLoginInfo(), (Json{{"way", "loginOfPhonePassword"}, {"acct", "13812345678"}}));
    EXPECT_TRUE(events.isEmpty());

    Storage::removeAll();
    cloud.setEnvelope("/v1/user/account/register", Json{{"code", "A0111"}, {"msg", "验证码错误"}});
    Outcome o;
    RegisterApi::userRegister(ApiContext::none(), acct, kSmsCode, o.onError(), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_EQ(o.errors[0].second, QStringLiteral("验证码错误"));
    EXPECT_TRUE(UserStorage::getUserInfo().empty());
    // Even after a refusal on an empty store the last login is not an empty object: it names the
    // password way and has an empty acct.
    EXPECT_EQ(UserStorage::getLastLoginInfo(), (Json{{"way", "loginOfPhonePassword"}, {"acct", ""}}));
}
