/*
 * Drives the merchant calls of UserCorpApi against the fixture's test cloud and checks three
 * things: the path and JSON body that go out, what the answer leaves in storage, and what the
 * callbacks hear. A test usually primes the answer for a path with cloud.setData or
 * cloud.setEnvelope, issues the call with an Outcome that collects the callbacks, waits, and then
 * reads UserStorage. Where the asking page must be gone, the call is bound to a QObject through
 * ApiContext, and that object is destroyed between the arrival of the request and its answer.
 * Several tests run in stages on one stored login, so the order of their steps matters.
 */
#include "account_fixture.h"
#include "answers.h"
#include "api_center/api/m_operator_api.h"
#include "api_center/api/m_permission_api.h"
#include "api_center/api/shop_api.h"
#include "api_center/api/user_corp_api.h"
#include "storage/bill_storage.h"
#include "storage/other_storage.h"
#include "storage/storage.h"
#include "storage/store_keys.h"

using namespace apitest;

// Adds one sample merchant to the account fixture, as a record to send and as the JSON text
// expected in a request body.
class UserCorpApiTest : public AccountFixture {
protected:
    // Builds a fresh value on each call, so no test can change the sample another step relies on.
    // Its industry differs from the ones the answers below carry, which lets a test tell a stored
    // answer from an echo of what was sent.
    Corporation corp()
    {
        Corporation c;
        c.name = QStringLiteral("我的店铺");
        c.mode = QStringLiteral("零售");
        c.industry = QStringLiteral("商超便利");
        c.phone = QStringLiteral("13800000000");
        return c;
    }
    // Serialises the same record the calls are given, so the body rows check that the record is
    // sent unchanged and do not check how its keys are spelled.
    std::string corpJson() { return corp().toJson().dump(); }
};

// The rows share the stored login and run against it in turn: loginCorporation stores merchant
// 2002, and the later full information row expects that id in its body. Moving or dropping the
// login row therefore changes what the later row must expect.
TEST_F(UserCorpApiTest, PathsAndBodies)
{
    std::string created = corpJson();
    // Removes the closing brace so that the create row can append one more key: {"a":1} becomes
    // {"a":1 and then {"a":1,"need_set_area":true}. This works only because the record writes at
    // least one key before the brace; an empty object would give a leading comma.
    created.pop_back();
    runRows({
        {"fetchCorporationList", [](Outcome &o) { UserCorpApi::fetchCorporationList(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/corporation/list", R"({"service_type":2,"type":2})", Token::user},
        {"fetchKeFuCorporationList",
         [&](Outcome &o) { UserCorpApi::fetchKeFuCorporationList(ApiContext::none(), acct, o.onError(), o.onSuccess()); },
         "/v1/user/kefu/corporation/list",
         R"({"shop_status":1,"service_type":2,"type":2,"ccode":"852","phone":"13812345678"})", Token::user},
        {"getIndustryList", [](Outcome &o) { UserCorpApi::getIndustryList(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/corporation/industry/list", "{}", Token::none},
        {"createCorporation", [&](Outcome &o) { UserCorpApi::createCorporation(ApiContext::none(), corp(), o.onError(), o.onSuccess()); },
         "/v1/corporation/create", created + R"(,"need_set_area":true})", Token::user},
        {"loginCorporation", [](Outcome &o) { UserCorpApi::loginCorporation(ApiContext::none(), 2002, 10001, o.onError(), o.onSuccess()); },
         "/v1/corporation/login", R"({"device_code":"$DC","id":2002,"service_type":2})", Token::user},
        {"verifyLoginStatus", [](Outcome &o) { UserCorpApi::verifyLoginStatus(ApiContext::none(), 2001, true, o.onError(), o.onSuccess()); },
         "/v1/user/auth/verify/login/status", R"({"corp_id":2001,"need_set_kick_out":true})"},
        {"fetchCorporationFullInfo",
         [](Outcome &o) { UserCorpApi::fetchCorporationFullInfo(ApiContext::none(), o.onError(), o.onSuccess()); }, "/v1/corporation/get",
         R"({"corp_id":2002,"device_code":"$DC"})"}, // the merchant entered two rows up
        {"refreshCorporationLoginInfo", [](Outcome &o) { UserCorpApi::refreshCorporationLoginInfo(ApiContext::none(), o.onSuccess()); },
         "/v1/corporation/login/refresh", R"({"device_code":"$DC","service_type":2})"},
        {"updateCorporationInfo",
         [&](Outcome &o) { UserCorpApi::updateCorporationInfo(ApiContext::none(), corp(), o.onError(), o.onSuccess()); },
         "/v1/corporation/update", corpJson()},
    });
}

// The counterpart of the create row in PathsAndBodies: the same merchant is sent, but the stored
// international flag turns need_set_area from true to false.
TEST_F(UserCorpApiTest, InternationalMerchantsSetNoArea)
{
    Storage::setBool(storeKey(OtherCfgKey::isIntl).bound(), true);
    // Confirms that the getter sees the key just written. Without it, a flag stored under the
    // wrong key would look like a fault in createCorporation.
    ASSERT_TRUE(OtherStorage::getIsInternational());
    Outcome o;
    UserCorpApi::createCorporation(ApiContext::none(), corp(), o.onError(), o.onSuccess());
    wait(o);
    EXPECT_EQ(lastBody("/v1/corporation/create")["need_set_area"], false);
}

// The stored merchant takes its id from the request and everything else from the answer, and it is
// in storage before the success callback runs.
TEST_F(UserCorpApiTest, MerchantLoginStoresTheIdAskedFor)
{
    // Starts without a merchant, so whatever is stored later must come from this login.
    UserStorage::clearBaseCorpInfo();
    // The answer names 9999 while the call asks for 2002, so the two sources of the id can be told
    // apart.
    cloud.setData("/v1/corporation/login", Json{{"access_token", "corp-new"}, {"corp_id", 9999}, {"is_owner", 0}});
    Outcome o;
    Json storedAtCallback;
    // Takes a copy of the storage inside the callback and then passes the call on to the Outcome.
    // Reading storage only after wait would not show whether it was written before or after the
    // callback.
    UserCorpApi::loginCorporation(ApiContext::none(), 2002, 10001, o.onError(), [&](BackCode c, const QString &m, const Json &r) {
        storedAtCallback = UserStorage::getBaseCorpInfo();
        o.onSuccess()(c, m, r);
    });
    wait(o);
    // Token and is_owner are the answer's, corp_id is the requested 2002. The callback receives
    // this corrected JSON too, not the raw answer with 9999.
    const Json expected = Json{{"access_token", "corp-new"}, {"corp_id", 2002}, {"is_owner", 0}};
    ASSERT_EQ(o.successes.size(), 1u);
    EXPECT_EQ(o.successes[0], expected);
    EXPECT_EQ(storedAtCallback, expected);
    EXPECT_EQ(events, QStringList{"freshCorpLogin"});

    // A refused merchant login keeps the merchant that was stored.
    cloud.setEnvelope("/v1/corporation/login", Json{{"code", "A0400"}, {"msg", "商户已停用"}});
    // A separate Outcome keeps the refusal apart from the success counted above.
    Outcome bad;
    UserCorpApi::loginCorporation(ApiContext::none(), 2003, 10001, bad.onError(), bad.onSuccess());
    wait(bad);
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(bad.errors[0].second, QStringLiteral("商户已停用"));
    EXPECT_EQ(UserStorage::getBaseCorpInfo(), expected);
    // The list still holds the single entry of the first login, so a refusal announces nothing.
    EXPECT_EQ(events, QStringList{"freshCorpLogin"});
}

// An id of 0 is turned down with a message of the client's own, which reaches the user through the
// translation table.
TEST_F(UserCorpApiTest, MerchantIdZeroIsRefused)
{
    // Maps the message to a bracketed form of itself. The expected text has the brackets, so the
    // test passes only if the message was really looked up and not handed on as written.
    I18nText::registerTable(QStringLiteral("zh_CN"), {{QStringLiteral("商户id不能为0"), QStringLiteral("[商户id不能为0]")}});
    expectDropped([](Outcome &o) { UserCorpApi::loginCorporation(ApiContext::none(), 0, 10001, o.onError(), o.onSuccess()); },
                  QStringLiteral("[商户id不能为0]"));
}

// For customer service the same loginCorporation call goes to another path and its body gains the
// uid, here 10009, which the ordinary merchant login leaves out.
TEST_F(UserCorpApiTest, CustomerServiceMerchantLogin)
{
    kefu = true;
    // Comes after the flag is switched, so that the token URLs are read again with customer
    // service in force; the row below expects the user token on the customer service path.
    Http().httpConfigure().reloadTokenUrlsWhenNeed();
    runRows({
        {"loginCorporation", [](Outcome &o) { UserCorpApi::loginCorporation(ApiContext::none(), 2002, 10009, o.onError(), o.onSuccess()); },
         "/v1/user/kefu/corporation/login", R"({"device_code":"$DC","id":2002,"service_type":2,"uid":10009})",
         Token::user},
    });
    // The id is stored on this path as well, so later calls find merchant 2002.
    EXPECT_EQ(UserStorage::getBaseCorp().corp_id, 2002);
}

// Either condition alone, the multi-device switch or customer service, makes verifyLoginStatus
// report has_login_account false by itself without a request.
TEST_F(UserCorpApiTest, MultiDeviceLoginAnswersWithoutAsking)
{
    struct Row {
        const char *name;
        bool kefu;
        bool multiDevice;
    };
    // Each row turns on exactly one of the two conditions, so neither can hide a failure of the
    // other.
    for (const Row &row : {Row{"switch on", false, true}, Row{"customer service", true, false}}) {
        SCOPED_TRACE(row.name);
        kefu = row.kefu;
        // The value is copied into the lambda, because the function stays in the context after
        // this row has gone out of scope.
        HttpContext::current().multiDeviceLoginSwitch = [on = row.multiDevice] { return on; };
        // The count at the end of the round must cover this round alone.
        cloud.clearRequests();
        Outcome o;
        UserCorpApi::verifyLoginStatus(ApiContext::none(), 2001, false, o.onError(), o.onSuccess());
        ASSERT_EQ(o.successes.size(), 1u); // at once, before any event loop turn
        EXPECT_EQ(o.messages[0], QStringLiteral("加载成功"));
        EXPECT_EQ(o.successes[0], (Json{{"has_login_account", false}}));
        // Gives a request that was merely queued the chance to show up before the count is taken.
        testkit::spin(30);
        EXPECT_EQ(cloud.requestCount(), 0u);
    }
}

// Follows the industry in the stored merchant through a chain of answers: copied from the full
// information, replaced by an update, emptied by an answer without data, and not stored at all
// when no merchant is signed in. Each stage starts from what the one before it left.
TEST_F(UserCorpApiTest, FullInfoCopiesTheIndustry)
{
    Outcome o;
    cloud.setData("/v1/corporation/get", Json{{"name", "我的店铺"}, {"industry", "农资农药"}, {"id", 2001}});
    // The null error callback is accepted here because the answer is a success.
    UserCorpApi::fetchCorporationFullInfo(ApiContext::none(), nullptr, o.onSuccess());
    wait(o);
    EXPECT_EQ(UserStorage::getBaseCorp().industry, QStringLiteral("农资农药"));
    // The industry is merged into the stored merchant; replacing the record with the answer would
    // lose the token, which this answer does not carry.
    EXPECT_EQ(UserStorage::getBaseCorp().access_token, merchantToken);
    // The full information is kept separately and whole, exactly as answered.
    EXPECT_EQ(UserStorage::getFullCorpInfo(), (Json{{"name", "我的店铺"}, {"industry", "农资农药"}, {"id", 2001}}));

    // An update replaces it with the answer's, "" when the answer names none.
    cloud.setData("/v1/corporation/update", Json{{"industry", "烟酒茶叶"}});
    Outcome v;
    UserCorpApi::updateCorporationInfo(ApiContext::none(), corp(), v.onError(), v.onSuccess());
    wait(v);
    // The request carried 商超便利 from corp(), so the stored value can only be the answer's.
    EXPECT_EQ(UserStorage::getBaseCorp().industry, QStringLiteral("烟酒茶叶"));
    Outcome u;
    // A success whose data is null: the callback still fires once, and the industry is read as
    // empty.
    cloud.setData("/v1/corporation/update", nullptr);
    UserCorpApi::updateCorporationInfo(ApiContext::none(), corp(), u.onError(), u.onSuccess());
    wait(u);
    ASSERT_EQ(u.successes.size(), 1u);
    EXPECT_EQ(UserStorage::getBaseCorp().industry, QString());

    // The full information answered without an industry clears it, as it clears it there.
    cloud.setData("/v1/corporation/get", Json{{"name", "我的店铺"}, {"id", 2001}});
    Outcome w;
    UserCorpApi::fetchCorporationFullInfo(ApiContext::none(), nullptr, w.onSuccess());
    wait(w);
    EXPECT_EQ(UserStorage::getBaseCorp().industry, QString());

    // Signed out of the merchant while the update was out: the answer's industry alone would be a
    // stored merchant, which counts as a merchant login without a token.
    UserStorage::clearBaseCorpInfo();
    // Makes sure the starting point is a state without a merchant, since the check after the
    // update would otherwise prove nothing.
    ASSERT_FALSE(UserStorage::isCorpLogin());
    cloud.setData("/v1/corporation/update", Json{{"industry", "烟酒茶叶"}});
    Outcome x;
    UserCorpApi::updateCorporationInfo(ApiContext::none(), corp(), x.onError(), x.onSuccess());
    wait(x);
    ASSERT_EQ(x.successes.size(), 1u);
    EXPECT_FALSE(UserStorage::isCorpLogin());
    // Not even a partial record with the industry alone may be left behind.
    EXPECT_TRUE(UserStorage::getBaseCorpInfo().empty());
}

// The industry page has closed before the answer: the cloud changed the merchant, so its
// industry is stored all the same (the goods search sends it); the page hears nothing.
TEST_F(UserCorpApiTest, UpdateStoresTheIndustryAfterItsPageHasGone)
{
    const QString before = UserStorage::getBaseCorp().industry;
    // The wait further down polls for this value, so it must not be there from the start.
    ASSERT_NE(before, QStringLiteral("烟酒茶叶"));
    cloud.setData("/v1/corporation/update", Json{{"industry", "烟酒茶叶"}});
    // Holds the answer back long enough to destroy the page while the request is still under way.
    cloud.setDelay("/v1/corporation/update", 200);
    auto page = std::make_unique<QObject>();
    Outcome o;
    UserCorpApi::updateCorporationInfo(ApiContext(page.get()), corp(), o.onError(), o.onSuccess());
    // The page may go only once the cloud has the request; destroying it earlier would test a call
    // that perhaps was never sent.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/corporation/update") == 1u; }));
    page.reset();
    ASSERT_TRUE(testkit::waitAnswered(5000, "/v1/corporation/update"));
    // Polled, because the client may handle the answer a little after the cloud has given it.
    ASSERT_TRUE(testkit::waitUntil([] { return UserStorage::getBaseCorp().industry == QStringLiteral("烟酒茶叶"); }));
    EXPECT_EQ(UserStorage::getBaseCorp().access_token, merchantToken);
    // The callbacks were bound to the page through its ApiContext and stay silent although the
    // answer was stored.
    EXPECT_TRUE(o.errors.empty() && o.successes.empty());

    // A refusal that comes after the page has gone leaves it as it was.
    cloud.setEnvelope("/v1/corporation/update", Json{{"code", "A0400"}, {"msg", "行业不存在"}});
    cloud.setDelay("/v1/corporation/update", 200);
    page = std::make_unique<QObject>();
    UserCorpApi::updateCorporationInfo(ApiContext(page.get()), corp(), o.onError(), o.onSuccess());
    // Two, since the first update is still counted; the requests are not cleared in between.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/corporation/update") == 2u; }));
    page.reset();
    ASSERT_TRUE(testkit::waitAnswered(5000, "/v1/corporation/update"));
    // There is no event to wait for when nothing should happen, so the loop runs briefly to let a
    // wrong write appear.
    testkit::spin(20);
    EXPECT_EQ(UserStorage::getBaseCorp().industry, QStringLiteral("烟酒茶叶"));
    // The Outcome served both updates, so this covers the refusal and the earlier success
    // together.
    EXPECT_TRUE(o.errors.empty() && o.successes.empty());
}

// The answer's need_bind_phone is taken over in both rows, but an empty token neither replaces the
// stored one nor reaches the callback.
TEST_F(UserCorpApiTest, RefreshKeepsTheOldTokenWhenNoNewOneCame)
{
    struct Row {
        const char *name;
        Json answer;
        QString token;  // the stored merchant token afterwards
        int callbacks;
    };
    const std::vector<Row> rows = {
        {"new token", Json{{"access_token", "mtok-renewed"}, {"need_bind_phone", 0}}, "mtok-renewed", 1},
        {"empty token", Json{{"access_token", ""}, {"need_bind_phone", 0}}, kMerchantToken, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Resets token and need_bind_phone for each row; otherwise the second row would start with
        // mtok-renewed and a 0 that is already there.
        storeLogin(10001, 2001, 0); // need_bind_phone 1
        cloud.setData("/v1/corporation/login/refresh", row.answer);
        Outcome o;
        UserCorpApi::refreshCorporationLoginInfo(ApiContext::none(), o.onSuccess());
        // Watches the cloud and not the Outcome, because the empty token row never calls back and
        // a wait for a callback would not end properly.
        ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/corporation/login/refresh") > 0; }));
        ASSERT_TRUE(testkit::waitAnswered(5000, "/v1/corporation/login/refresh"));
        EXPECT_EQ(o.calls(), row.callbacks);
        EXPECT_EQ(UserStorage::getBaseCorp().access_token, row.token);
        EXPECT_EQ(UserStorage::getBaseCorp().corp_id, 2001);
        EXPECT_EQ(UserStorage::getUser().need_bind_phone, 0);
        EXPECT_EQ(UserStorage::getUser().uid, 10001);
        // The wait above is satisfied by any count over 0, so a request left from this row would
        // end the next row's wait too early.
        cloud.clearRequests();
    }

    // Failures are dropped and change nothing.
    storeLogin(10001, 2001, 0);
    cloud.setEnvelope("/v1/corporation/login/refresh", Json{{"code", "A0500"}, {"msg", "刷新失败"}});
    Outcome f;
    UserCorpApi::refreshCorporationLoginInfo(ApiContext::none(), f.onSuccess());
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/corporation/login/refresh") > 0; }));
    ASSERT_TRUE(testkit::waitAnswered(5000, "/v1/corporation/login/refresh"));
    // The call takes no error callback, so a failure has nowhere to be reported and the Outcome
    // stays empty.
    EXPECT_EQ(f.calls(), 0);
    // Still the 1 set by storeLogin, where both successful rows ended with 0.
    EXPECT_EQ(UserStorage::getUser().need_bind_phone, 1);
}

// A late refresh answer must not write user or merchant records again once the logout has removed
// them, because a stored record could count as a login.
TEST_F(UserCorpApiTest, RefreshAfterLogoutBringsNoLoginBack)
{
    Outcome o;
    UserCorpApi::refreshCorporationLoginInfo(ApiContext::none(), o.onSuccess());
    UserStorage::clearLoginInfo(); // logged out while the answer is on its way
    wait(o);
    EXPECT_TRUE(UserStorage::getUserInfo().empty());
    EXPECT_TRUE(UserStorage::getBaseCorpInfo().empty());
    EXPECT_FALSE(UserStorage::isLogin());
}

// What these calls keep of a success lands when the page that asked has gone before the answer:
// the cloud did it (a merchant signed in, a token renewed), and the callbacks stay silent.
TEST_F(UserCorpApiTest, AnswersKeptAfterTheAskerHasGone)
{
    using Call = std::function<void(const ApiContext &, Outcome &)>;
    // One call whose answer leaves something in storage: the path to prime, the answer, the call
    // itself, and a check that the result was kept.
    struct Row {
        const char *name;
        std::string path;
        Json answer;
        Call call;
        // Run twice per row: it must be false before the call and become true after the page has
        // gone.
        std::function<bool()> kept;
    };
    // Some answers are reshaped when kept. The login row asks for 3003 and keeps that id although
    // the answer says 9, and the permission row turns a list holding permission_id 42 into {"42":
    // 42}. The two shop rows keep just the list, without the object around it.
    const std::vector<Row> rows = {
        {"loginCorporation", "/v1/corporation/login", Json{{"access_token", "mtok-other"}, {"corp_id", 9}},
         [](const ApiContext &c, Outcome &o) { UserCorpApi::loginCorporation(c, 3003, 0, o.onError(), o.onSuccess()); },
         [] { return UserStorage::getBaseCorp().corp_id == 3003 && UserStorage::getBaseCorp().access_token == QStringLiteral("mtok-other"); }},
        {"fetchCorporationFullInfo", "/v1/corporation/get", Json{{"corp_id", 2001}, {"industry", "烟酒茶叶"}, {"name", "二店"}},
         [](const ApiContext &c, Outcome &o) { UserCorpApi::fetchCorporationFullInfo(c, o.onError(), o.onSuccess()); },
         [] { return UserStorage::getBaseCorp().industry == QStringLiteral("烟酒茶叶") && UserStorage::getFullCorpInfo().value("name", "") == "二店"; }},
        {"refreshCorporationLoginInfo", "/v1/corporation/login/refresh", Json{{"access_token", "mtok-renewed"}, {"need_bind_phone", 0}},
         [](const ApiContext &c, Outcome &o) { UserCorpApi::refreshCorporationLoginInfo(c, o.onSuccess()); },
         [] { return UserStorage::getBaseCorp().access_token == QStringLiteral("mtok-renewed") && UserStorage::getUser().need_bind_phone == 0; }},
        {"fetchOperatorDetail", "/v1/corporation/operator/get", Json{{"operator_id", 10001}, {"operator_name", "店长甲"}},
         [](const ApiContext &c, Outcome &o) { MOperatorApi::fetchOperatorDetail(c, o.onError(), o.onSuccess()); },
         [] { return UserStorage::getOperatorInfo().value("operator_name", "") == "店长甲"; }},
        {"queryOneUserPermission", "/v1/corporation/role/permission/get", Json{{"list", Json::array({Json{{"permission_id", 42}}})}},
         [](const ApiContext &c, Outcome &o) { MPermissionApi::queryOneUserPermission(c, o.onError(), o.onSuccess()); },
         [] { return AuthStorage::getPermissionInfo() == Json{{"42", 42}}; }},
        {"fetchShopList", "/v1/corporation/shop/list", Json{{"list", Json::array({Json{{"id", 7}, {"name", "七店"}}})}},
         [](const ApiContext &c, Outcome &o) { ShopApi::fetchShopList(c, o.onError(), o.onSuccess(), true); },
         [] { return Global::instance().getBasicJson(WhatJson::shop) == Json::array({Json{{"id", 7}, {"name", "七店"}}}); }},
        {"fetchBillShopList", "/v1/corporation/shop/list/bill", Json{{"list", Json::array({Json{{"id", 8}}})}},
         [](const ApiContext &c, Outcome &o) { ShopApi::fetchBillShopList(c, o.onError(), o.onSuccess()); },
         [] { return Global::instance().getBasicJson(WhatJson::makeBillShopHouse) == Json::array({Json{{"id", 8}}}); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Puts merchant 2001 and its token back, since the login row leaves 3003 stored and the
        // refresh row changes the token.
        storeLogin(10001, 2001, 0);
        // Without this a value left by an earlier row could pass for one kept by this call.
        ASSERT_FALSE(row.kept());
        cloud.setData(row.path, row.answer);
        cloud.setDelay(row.path, 200);
        auto page = std::make_unique<QObject>();
        Outcome o;
        row.call(ApiContext(page.get()), o);
        ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(row.path) == 1u; }));
        page.reset();
        ASSERT_TRUE(testkit::waitAnswered(5000, row.path));
        EXPECT_TRUE(testkit::waitUntil(row.kept));
        EXPECT_EQ(o.calls(), 0);
        // The wait for exactly one request on a path relies on each row starting from zero.
        cloud.clearRequests();
    }
}
