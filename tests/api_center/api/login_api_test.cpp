/*
 * Exercises the login calls, and one register call, against the test cloud: what they send, what
 * they store and when they call back. A successful login writes the user and the way of entering
 * to UserStorage, raises events, and only then hands the answer to the caller. Most tests are
 * tables of calls run through one loop, with cloud answers set per path. Storage, the event list
 * and the cloud's request log are shared by the rows, so the loops reset what they compare.
 */
#include "account_fixture.h"
#include "api_center/api/login_api.h"
#include "api_center/api/register_api.h"

using namespace apitest;

class LoginApiTest : public AccountFixture {
protected:
    // Starts without a captcha id, so the password login bodies expected below hold no captcha
    // fields. The login takes it by reference and may write its bind_key.
    NCLogin nc;
    // Text callbacks recorded into an Outcome as {"text": the text}.
    static ApiTextCallBack text(Outcome &o)
    {
        // Wrapping the text in JSON lets the text calls be waited for and counted like the others.
        // The Outcome is captured by reference and must outlive the request.
        return [&o](BackCode c, const QString &m, const QString &t) { o.onSuccess()(c, m, Json{{"text", toStd(t)}}); };
    }
};

TEST_F(LoginApiTest, PathsAndBodies)
{
    // The two phone logins differ in the calling code: the one by SMS code sends the account's own
    // 852, the one by password sends the stored 86. Logging out takes no callbacks, so its Outcome
    // stays empty and its row ends with a `false` that the other rows leave out.
    runRows({
        {"vCodeLogin", [&](Outcome &o) { LoginApi::vCodeLogin(ApiContext::none(), acct, kSmsCode, o.onError(), o.onSuccess()); },
         "/v1/user/auth/login/vcode",
         R"({"vcode":"802614","pack_origin":"$PO","origin":"501","device_code":"$DC","service_type":2,"ccode":"852","phone":"13812345678"})",
         Token::none},
        {"weiXinLogin",
         [&](Outcome &o) {
             LoginApi::weiXinLogin(ApiContext::none(), "a@b.cn", "wxkey-1", "13812345678", "union-9", o.onError(), o.onSuccess());
         },
         "/v1/user/auth/weixin/login",
         R"({"pack_origin":"$PO","device_code":"$DC","service_type":2,"origin":"501","union_id":"union-9","phone":"13812345678","email":"a@b.cn","key":"wxkey-1"})",
         Token::none},
        {"weiXinRegister",
         [&](Outcome &o) { LoginApi::weiXinRegister(ApiContext::none(), "wxkey-1", "13812345678", "union-9", o.onError(), o.onSuccess()); },
         "/v1/user/account/weixin/register",
         R"({"pack_origin":"$PO","device_code":"$DC","service_type":2,"origin":"501","union_id":"union-9","phone":"13812345678","key":"wxkey-1"})",
         Token::none},
        {"apiLoginOut", [](Outcome &) { LoginApi::apiLoginOut(); }, "/v1/user/auth/loginOut", "{}", Token::merchant,
         false},
        {"fetchAuthCode", [](Outcome &o) { LoginApi::fetchAuthCode(ApiContext::none(), o.onError(), text(o)); },
         "/v1/user/auth/auth_code/get", "{}"},
        {"usernamePasswordLogin",
         [&](Outcome &o) { LoginApi::usernamePasswordLogin(ApiContext::none(), o.onError(), nc, o.onSuccess(), acct); },
         "/v1/user/auth/login",
         R"({"pack_origin":"$PO","origin":"501","device_code":"$DC","service_type":2,"ccode":"86","phone":"13812345678","password":"$PW"})",
         Token::none},
        {"demoLogin", [](Outcome &o) { LoginApi::demoLogin(ApiContext::none(), o.onError(), "商超便利", o.onSuccess()); },
         "/v1/corporation/retail/demo", R"({"industry":"商超便利"})", Token::none},
    });
    EXPECT_FALSE(IEncrypt::encryptAesEncode(kPassword, acct.phone).isEmpty());
}

TEST_F(LoginApiTest, CustomerServiceLoginPaths)
{
    kefu = true;
    // The configuration is reloaded after the flag has changed and before any call is made. The
    // bodies stay the same as for a merchant; only the paths move from /v1/user/auth to
    // /v1/user/kefu.
    Http().httpConfigure().reloadTokenUrlsWhenNeed();
    runRows({
        {"vCodeLogin", [&](Outcome &o) { LoginApi::vCodeLogin(ApiContext::none(), acct, kSmsCode, o.onError(), o.onSuccess()); },
         "/v1/user/kefu/login/vcode",
         R"({"vcode":"802614","pack_origin":"$PO","origin":"501","device_code":"$DC","service_type":2,"ccode":"852","phone":"13812345678"})",
         Token::none},
        {"usernamePasswordLogin",
         [&](Outcome &o) { LoginApi::usernamePasswordLogin(ApiContext::none(), o.onError(), nc, o.onSuccess(), acct); },
         "/v1/user/kefu/login",
         R"({"pack_origin":"$PO","origin":"501","device_code":"$DC","service_type":2,"ccode":"86","phone":"13812345678","password":"$PW"})",
         Token::none},
    });
    // A customer-service session is not the account's own: logging out asks nothing.
    cloud.clearRequests();
    LoginApi::apiLoginOut();
    // A request that must not happen cannot be waited for, so the event loop runs for a short
    // while to let a wrongly sent one arrive.
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(), 0u);
}

// The login sends the stored calling code; the captcha's bind key joins the account's own.
TEST_F(LoginApiTest, CaptchaPassJoinsWithTheAccountsCode)
{
    // The stored code 86 differs from the account's 852, so the checks below can tell which of the
    // two each field was built from.
    UserStorage::saveCCode("86");
    nc.captcha_id = "cap-77";
    Outcome o;
    LoginApi::usernamePasswordLogin(ApiContext::none(), o.onError(), nc, o.onSuccess(), acct);
    wait(o);
    const Json body = lastBody("/v1/user/auth/login");
    EXPECT_EQ(body["ccode"], "86");
    EXPECT_EQ(body["bind_key"], "852-13812345678");
    EXPECT_EQ(body["captcha_id"], "cap-77");
    // The joined key is also written back into the caller's object: "852", a dash, then the phone
    // number.
    EXPECT_EQ(nc.bind_key, "852-13812345678");

    // Without a captcha id the pass stays as it was and the body holds no pair.
    NCLogin none{QStringLiteral("kept"), QString()};
    Outcome p;
    LoginApi::usernamePasswordLogin(ApiContext::none(), p.onError(), none, p.onSuccess(), acct);
    wait(p);
    const Json plain = lastBody("/v1/user/auth/login");
    // The captcha id alone decides: a bind_key that is already set is not sent without it, and
    // both fields are left out of the body, not sent empty.
    EXPECT_FALSE(plain.contains("bind_key"));
    EXPECT_FALSE(plain.contains("captcha_id"));
    EXPECT_EQ(none.bind_key, "kept");
}

// Runs each login from empty storage and compares the user, the way of entering, the last login
// and the events. The two phone logins also write the last login; the WeChat and demo logins leave
// it alone.
TEST_F(LoginApiTest, LoginsStoreTheUserBeforeCallingBack)
{
    using Call = std::function<void(ApiErrorCallBack, ApiSuccessCallBack)>;
    struct Row {
        const char *name;
        Call call;
        std::string path;
        QString way;
        Json lastLogin; // null: the last login is not written
        // Names in the order they were raised; the demo login raises only the first of the two.
        QStringList events;
    };
    // What getLastLoginInfo returns when nothing has been written since the storage was emptied.
    const Json untouched = Json{{"way", "loginOfPhonePassword"}, {"acct", ""}};
    const std::vector<Row> rows = {
        {"vCodeLogin", [&](ApiErrorCallBack e, ApiSuccessCallBack s) { LoginApi::vCodeLogin(ApiContext::none(), acct, kSmsCode, e, s); },
         "/v1/user/auth/login/vcode", "loginRegisterOfPhoneVCode",
         Json{{"way", "loginRegisterOfPhoneVCode"}, {"acct", "13812345678"}}, {"freshUserLogin", "setUserLogin"}},
        {"usernamePasswordLogin",
         [&](ApiErrorCallBack e, ApiSuccessCallBack s) { LoginApi::usernamePasswordLogin(ApiContext::none(), e, nc, s, acct); },
         "/v1/user/auth/login", "loginOfPhonePassword",
         Json{{"way", "loginOfPhonePassword"}, {"acct", "13812345678"}}, {"freshUserLogin", "setUserLogin"}},
        {"weiXinLogin",
         [](ApiErrorCallBack e, ApiSuccessCallBack s) { LoginApi::weiXinLogin(ApiContext::none(), "", "k", "13812345678", "u", e, s); },
         "/v1/user/auth/weixin/login", "loginWechat", Json(), {"freshUserLogin", "setUserLogin"}},
        {"weiXinRegister",
         [](ApiErrorCallBack e, ApiSuccessCallBack s) { LoginApi::weiXinRegister(ApiContext::none(), "k", "13812345678", "u", e, s); },
         "/v1/user/account/weixin/register", "loginWechat", Json(), {"freshUserLogin", "setUserLogin"}},
        {"demoLogin", [](ApiErrorCallBack e, ApiSuccessCallBack s) { LoginApi::demoLogin(ApiContext::none(), e, "服装鞋帽", s); },
         "/v1/corporation/retail/demo", "loginOfDemo", Json(), {"freshUserLogin"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Storage and events outlast a row. Without emptying both, a login that stored nothing
        // could pass on what the previous row left behind.
        Storage::removeAll();
        events.clear();
        const Json answer = Json{{"access_token", "fresh-user"}, {"uid", 777}, {"phone", "13812345678"}};
        cloud.setData(row.path, answer);
        Outcome o;
        Json storedAtCallback;
        QString wayAtCallback;
        // Storage is read inside the callback because the order is the point: a read after the
        // wait would also pass if the login were saved after calling back. The answer is then
        // passed on to the Outcome, which the wait below depends on.
        row.call(o.onError(), [&](BackCode c, const QString &m, const Json &r) {
            storedAtCallback = UserStorage::getUserInfo();
            wayAtCallback = UserStorage::getCurUserEnterWay();
            o.onSuccess()(c, m, r);
        });
        wait(o);
        ASSERT_EQ(o.successes.size(), 1u);
        EXPECT_EQ(o.successes[0], answer);
        EXPECT_EQ(storedAtCallback, answer);
        EXPECT_EQ(wayAtCallback, row.way);
        // A null lastLogin picks the untouched value. For weiXinLogin that means way
        // "loginOfPhonePassword" with an empty acct, although the way of entering is
        // "loginWechat".
        EXPECT_EQ(UserStorage::getLastLoginInfo(), row.lastLogin.is_null() ? untouched : row.lastLogin);
        EXPECT_EQ(events, row.events);
    }
}

// The sign-in page has gone before the answer: the cloud signed the user in, so the login is
// stored all the same; the page's callbacks are not called.
TEST_F(LoginApiTest, LoginsAreStoredAfterTheirPageHasGone)
{
    using Call = std::function<void(const ApiContext &, ApiErrorCallBack, ApiSuccessCallBack)>;
    struct Row {
        const char *name;
        Call call;
        std::string path;
        QString way;
    };
    // Registering also signs the user in, so userRegister is held to the same rule; its way of
    // entering is the one of the password login.
    const std::vector<Row> rows = {
        {"usernamePasswordLogin",
         [&](const ApiContext &c, ApiErrorCallBack e, ApiSuccessCallBack s) { LoginApi::usernamePasswordLogin(c, e, nc, s, acct); },
         "/v1/user/auth/login", "loginOfPhonePassword"},
        {"demoLogin", [](const ApiContext &c, ApiErrorCallBack e, ApiSuccessCallBack s) { LoginApi::demoLogin(c, e, "服装鞋帽", s); },
         "/v1/corporation/retail/demo", "loginOfDemo"},
        {"vCodeLogin", [&](const ApiContext &c, ApiErrorCallBack e, ApiSuccessCallBack s) { LoginApi::vCodeLogin(c, acct, kSmsCode, e, s); },
         "/v1/user/auth/login/vcode", "loginRegisterOfPhoneVCode"},
        {"weiXinLogin",
         [](const ApiContext &c, ApiErrorCallBack e, ApiSuccessCallBack s) { LoginApi::weiXinLogin(c, "", "k", "p", "u", e, s); },
         "/v1/user/auth/weixin/login", "loginWechat"},
        {"weiXinRegister", [](const ApiContext &c, ApiErrorCallBack e, ApiSuccessCallBack s) { LoginApi::weiXinRegister(c, "k", "p", "u", e, s); },
         "/v1/user/account/weixin/register", "loginWechat"},
        {"userRegister", [&](const ApiContext &c, ApiErrorCallBack e, ApiSuccessCallBack s) { RegisterApi::userRegister(c, acct, kSmsCode, e, s); },
         "/v1/user/account/register", "loginOfPhonePassword"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Storage::removeAll();
        const Json answer = Json{{"access_token", "fresh-user"}, {"uid", 777}, {"phone", "13812345678"}};
        cloud.setData(row.path, answer);
        // The delay holds the answer back long enough for the page to be destroyed while the
        // request is still under way.
        cloud.setDelay(row.path, 200);
        // A plain QObject plays the page: the ApiContext is built on it, and its destruction is
        // what stops the callbacks.
        auto page = std::make_unique<QObject>();
        Outcome o;
        row.call(ApiContext(page.get()), o.onError(), o.onSuccess());
        // The page may go only after the cloud has the request. Destroyed earlier, it would test a
        // call whose page was gone before sending, not one whose answer comes late.
        ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(row.path) == 1u; }));
        page.reset();
        // No callback will come, so the stored user is the only sign that the answer was handled,
        // and it is polled for. Once it is there, the checks below can look for callbacks that
        // should not have run.
        ASSERT_TRUE(testkit::waitUntil([&] { return UserStorage::getUserInfo() == answer; }));
        EXPECT_EQ(UserStorage::getCurUserEnterWay(), row.way);
        EXPECT_TRUE(o.errors.empty() && o.successes.empty());
        cloud.clearRequests();
    }
}

TEST_F(LoginApiTest, FailedLoginsStoreNothing)
{
    // Clearing first lets the checks after the loop compare with the values that are read when no
    // login is stored.
    UserStorage::clearLoginInfo();
    const std::vector<std::pair<std::string, std::function<void(Outcome &)>>> calls = {
        {"/v1/user/auth/login/vcode", [&](Outcome &o) { LoginApi::vCodeLogin(ApiContext::none(), acct, kSmsCode, o.onError(), o.onSuccess()); }},
        {"/v1/user/auth/login", [&](Outcome &o) { LoginApi::usernamePasswordLogin(ApiContext::none(), o.onError(), nc, o.onSuccess(), acct); }},
        {"/v1/user/auth/weixin/login", [](Outcome &o) { LoginApi::weiXinLogin(ApiContext::none(), "", "k", "p", "u", o.onError(), o.onSuccess()); }},
        {"/v1/user/account/weixin/register", [](Outcome &o) { LoginApi::weiXinRegister(ApiContext::none(), "k", "p", "u", o.onError(), o.onSuccess()); }},
        {"/v1/corporation/retail/demo", [](Outcome &o) { LoginApi::demoLogin(ApiContext::none(), o.onError(), "x", o.onSuccess()); }},
    };
    for (const auto &[path, call] : calls) {
        SCOPED_TRACE(path);
        // The envelope carries a code other than success. It should reach the error callback as
        // BackCode::a0130 with the cloud's message unchanged.
        cloud.setEnvelope(path, Json{{"code", "A0130"}, {"msg", "需要安全验证"}});
        Outcome o;
        call(o);
        wait(o);
        ASSERT_EQ(o.errors.size(), 1u);
        EXPECT_EQ(o.errors[0], std::make_pair(BackCode::a0130, QStringLiteral("需要安全验证")));
        EXPECT_TRUE(o.successes.empty());
    }
    // Checked once after the loop, so a write by any of the five failed logins would have to
    // survive to here. The two defaults differ: the way of entering reads as the SMS code login,
    // the last login as the password login.
    EXPECT_TRUE(UserStorage::getUserInfo().empty());
    EXPECT_EQ(UserStorage::getCurUserEnterWay(), "loginRegisterOfPhoneVCode");
    EXPECT_EQ(UserStorage::getLastLoginInfo(), (Json{{"way", "loginOfPhonePassword"}, {"acct", ""}}));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(LoginApiTest, AuthCodeIsHandedOnAsText)
{
    Outcome o;
    LoginApi::fetchAuthCode(ApiContext::none(), o.onError(), text(o));
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    EXPECT_EQ(o.successes[0], (Json{{"text", "ac-5d1f0e9b7c"}}));

    // A numeric code is turned into text as well: 90210 arrives as "90210".
    cloud.setData("/v1/user/auth/auth_code/get", Json{{"auth_code", 90210}});
    Outcome n;
    LoginApi::fetchAuthCode(ApiContext::none(), n.onError(), text(n));
    wait(n);
    ASSERT_EQ(n.successes.size(), 1u);
    EXPECT_EQ(n.successes[0], (Json{{"text", "90210"}}));
}
