// The client's own endpoint classes against the sandbox's demo shop: the road a clerk takes
// from signing in to the goods page and the sale list.
#include "api_fixture.h"
#include "api_center/api/func_setting_api.h"
#include "api_center/api/login_api.h"
#include "api_center/api/product_api.h"
#include "api_center/api/sale_api.h"
#include "api_center/api/user_corp_api.h"
#include "api_center/model/bill/bill_list_request.h"
#include "api_center/model/corporation/corporation.h"
#include "api_center/model/product/product_trans.h"
#include "api_center/model/user/user_acct.h"
#include "demo_data.h"
#include "storage/setting_storage.h"
#include "storage/user_storage.h"

using namespace apitest;

class DemoFlow : public ApiFixture {
protected:
    // A member rather than a local of SetUp, so the loaded data lasts for the whole case.
    sandbox::DemoData demo;

    void SetUp() override
    {
        // The base set-up has to be called by name, because this override replaces it, and it
        // comes first because the following lines use the fixture's cloud and overwrite its token
        // members.
        ApiFixture::SetUp();
        // A fatal failure here leaves SetUp before install and makes the test framework skip the
        // test body, so no case runs against a half-loaded shop.
        ASSERT_TRUE(demo.load(sandbox::DemoData::defaultDemoDir())) << demo.error();
        demo.install(cloud);
        // The tokens come from what the sign-in stored, as in the program.
        merchantToken.clear();
        userToken.clear();
    }
};

// One case on purpose runs the whole road in order, since each step relies on what the one before
// it stored: the user sign-in opens the merchant list, the list gives the id to enter, and
// entering gives the token that the shop's requests carry. ASSERT guards the results that later
// steps index or depend on.
TEST_F(DemoFlow, SignInPickTheMerchantAndReadTheShop)
{
    NCLogin nc;
    Outcome login;
    LoginApi::usernamePasswordLogin(ApiContext::none(), login.onError(), nc, login.onSuccess(),
                                    UserAcct{"13800000000", "", "Demo-123", "86"});
    // The answer comes through the callbacks and not as a return value, so the counts mean
    // something only after the wait.
    wait(login);
    // The message looks at errors[0] only when there is one; a sign-in that answered nobody prints
    // an empty text instead of reading past an empty list.
    ASSERT_EQ(login.successes.size(), 1u) << (login.errors.empty() ? "" : login.errors[0].second.toStdString());
    ASSERT_TRUE(UserStorage::isUserLogin());
    // This is the token of the user alone. Entering a merchant stores a second access_token, in
    // the base corp info, which is read further down.
    userToken = Check::checkStringValue(UserStorage::getUserInfo()["access_token"]);

    Outcome corps;
    UserCorpApi::fetchCorporationList(ApiContext::none(), corps.onError(), corps.onSuccess());
    wait(corps);
    ASSERT_EQ(corps.successes.size(), 1u);
    const Json list = Check::checkListValue(corps.successes[0]["list"]);
    // Stops here on an empty list, because the next step reads element 0.
    ASSERT_FALSE(list.empty());
    // The id is taken from the first merchant the cloud lists, so the case does not depend on a
    // particular id in the demo data.
    const int64_t corpId = ChoiceCorporation::fromJson(list[0]).corp_id;
    EXPECT_GT(corpId, 0);

    Outcome enter;
    UserCorpApi::loginCorporation(ApiContext::none(), corpId, 0, enter.onError(), enter.onSuccess());
    wait(enter);
    ASSERT_EQ(enter.successes.size(), 1u);
    // isUserLogin held after the password step; isLogin is checked only now, once a merchant has
    // been entered.
    EXPECT_TRUE(UserStorage::isLogin());
    merchantToken = Check::checkStringValue(UserStorage::getBaseCorpInfo()["access_token"]);
    // An empty token would let the header check at the end match a bare "Bearer ", so it is ruled
    // out here.
    EXPECT_FALSE(merchantToken.isEmpty());

    Outcome settings;
    FuncSettingApi::queryAllSettings(ApiContext::none(), settings.onError(), settings.onSuccess());
    wait(settings);
    ASSERT_EQ(settings.successes.size(), 1u);
    // Reads the storage and not the answer, which shows that the call saved the bill settings by
    // the time success was reported.
    EXPECT_FALSE(SettingStorage::getBillSetting().empty());

    ProductTransRequest goods;
    goods.page_size = 20;
    Outcome page;
    ProductApi::queryProductList(ApiContext::none(), goods, page.onError(), page.onSuccess());
    wait(page);
    ASSERT_EQ(page.successes.size(), 1u);
    const ProductTrans trans = ProductTrans::fromJson(page.successes[0]);
    // The page must be full while total counts beyond it: with 20 per page, a total of 50 already
    // means three pages (20, 20 and 10).
    EXPECT_EQ(trans.list.size(), 20);
    EXPECT_GE(trans.total, 50);

    Outcome sales;
    SaleApi::querySaleList(ApiContext::none(), CommonTransRequest{}, sales.onError(), sales.onSuccess());
    wait(sales);
    ASSERT_EQ(sales.successes.size(), 1u);
    EXPECT_FALSE(Check::checkListValue(sales.successes[0]["list"]).empty());
    // Every request after the sign-in carried the merchant's token.
    const auto last = cloud.lastRequest("/v1/bill/sale/query/list");
    // Without a recorded request there is nothing to dereference in the header check, so the case
    // ends here if the sale list path was never reached.
    ASSERT_TRUE(last);
    EXPECT_EQ(last->header("Authorization"), "Bearer " + merchantToken.toStdString());
}
