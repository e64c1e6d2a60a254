/*
 * Checks the WeChat calls: the bodies they post, the QR key passed on as plain text, and the codes
 * that polling reports. The calls go through the same row runner and Outcome as the account tests,
 * with a small adapter for the one callback that delivers text where the others deliver JSON.
 */
#include "account_fixture.h"
#include "api_center/api/wei_xin_api.h"

using namespace apitest;

class WeiXinApiTest : public AccountFixture {
protected:
    // Wraps the text as {"text": ...} so that an Outcome, which records JSON, can hold it. The
    // callback keeps a reference to the Outcome, which must therefore outlive the call. Being
    // static, it can be used in lambdas that capture nothing.
    static ApiTextCallBack text(Outcome &o)
    {
        return [&o](BackCode c, const QString &m, const QString &t) { o.onSuccess()(c, m, Json{{"text", toStd(t)}}); };
    }
};

// Both QR rows use one path and differ in the body alone: without binding details it is {}, with
// them it carries phone, code, uid and country code. updateWeiXinKey takes no callbacks, so its
// lambda ignores the Outcome and its row ends in an extra false.
TEST_F(WeiXinApiTest, PathsAndBodies)
{
    // Filled by position, so the order of the values must follow the order of the fields in
    // WxQrCodeCreate.
    const WxQrCodeCreate bind{QStringLiteral("13812345678"), kSmsCode, 10001, QStringLiteral("852")};
    runRows({
        {"userAuthWeiXinCheck",
         [](Outcome &o) { WeiXinApi::userAuthWeiXinCheck(ApiContext::none(), "wxkey-1", o.onError(), o.onSuccess()); },
         "/v1/user/auth/weixin/check/query/key", R"({"key":"wxkey-1"})", Token::none},
        {"createWeiXinLoginQrCode (login)",
         [](Outcome &o) { WeiXinApi::createWeiXinLoginQrCode(ApiContext::none(), o.onError(), std::nullopt, text(o)); },
         "/v1/weixin/create/code/key", "{}", Token::none},
        {"createWeiXinLoginQrCode (binding)",
         [&](Outcome &o) { WeiXinApi::createWeiXinLoginQrCode(ApiContext::none(), o.onError(), bind, text(o)); },
         "/v1/weixin/create/code/key", R"({"phone":"13812345678","vcode":"802614","uid":10001,"ccode":"852"})",
         Token::none},
        {"checkWeiXinUnionId",
         [](Outcome &o) { WeiXinApi::checkWeiXinUnionId(ApiContext::none(), o.onError(), "wxkey-1", o.onSuccess(), "union-9"); },
         "/v1/user/auth/weixin/check/unionid", R"({"key":"wxkey-1","union_id":"union-9"})", Token::none},
        {"updateWeiXinKey", [](Outcome &) { WeiXinApi::updateWeiXinKey("bind", "wxkey-1", 10001, "union-9"); },
         "/v1/user/auth/weixin/check/update/key",
         R"({"key":"wxkey-1","union_id":"union-9","uid":10001,"biz_process":"bind"})", Token::none, false},
        {"wechatUnBind", [](Outcome &o) { WeiXinApi::wechatUnBind(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/user/info/unbind/wx", "{}"},
    });
}

TEST_F(WeiXinApiTest, QrKeyIsHandedOnAsText)
{
    Outcome o;
    WeiXinApi::createWeiXinLoginQrCode(ApiContext::none(), o.onError(), std::nullopt, text(o));
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    EXPECT_EQ(o.successes[0], (Json{{"text", "wxkey-sandbox-7c2e"}}));

    // An answer without a key still counts as a success and hands on an empty text, so a caller
    // has to check for that itself.
    cloud.setData("/v1/weixin/create/code/key", Json::object());
    Outcome none;
    WeiXinApi::createWeiXinLoginQrCode(ApiContext::none(), none.onError(), std::nullopt, text(none));
    wait(none);
    ASSERT_EQ(none.successes.size(), 1u);
    EXPECT_EQ(none.successes[0], (Json{{"text", ""}}));
}

// Answers with the codes A02500 and A02501 arrive through the error callback as their own BackCode
// values, which lets a polling caller tell the two states apart.
TEST_F(WeiXinApiTest, PollingCarriesTheQrStates)
{
    const std::vector<std::pair<std::string, BackCode>> rows = {{"A02500", BackCode::a02500},
                                                                {"A02501", BackCode::a02501}};
    for (const auto &[code, expected] : rows) {
        SCOPED_TRACE(code);
        cloud.setEnvelope("/v1/user/auth/weixin/check/query/key", Json{{"code", code}, {"msg", "二维码状态"}});
        // A new Outcome per code, so the single expected error belongs to this answer.
        Outcome o;
        WeiXinApi::userAuthWeiXinCheck(ApiContext::none(), "wxkey-1", o.onError(), o.onSuccess());
        wait(o);
        ASSERT_EQ(o.errors.size(), 1u);
        EXPECT_EQ(o.errors[0].first, expected);
    }
}
