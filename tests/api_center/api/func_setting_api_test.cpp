/*
 * Checks that the setting calls send the right bodies and keep the locally stored setting groups
 * in step with the cloud. A change to one key sends the whole stored group with that key replaced
 * or added, and the result is stored once the cloud has accepted it. The batch query goes the
 * other way and replaces the local groups with the cloud's answer. The tests therefore compare
 * three things: the recorded request, the stored group, and what the store held when the callback
 * ran. The last two tests delete the asking page first and expect the requests and the storing to
 * go on without it.
 */
#include "api_center/api/func_setting_api.h"
#include "answers.h"
#include "endpoint_rows.h"

#include "storage/setting_storage.h"
#include "storage/storage.h"

using namespace apitest;

namespace {

// Reads a group straight from Storage under its own key, so the checks do not depend on the
// getters of SettingStorage.
Json stored(SettingCfgKey key) { return Storage::getMap(storeKey(key).bound()); }

const std::string kBatch = "/v1/system/setting/batch/query";

} // namespace

class FuncSettingApiTest : public EndpointTest {
protected:
    // Seeds the product, bill and common groups before each test. The expected bodies further down
    // contain these values, so a change here must be repeated there. The company and prc groups
    // are not seeded.
    void SetUp() override
    {
        EndpointTest::SetUp();
        SettingStorage::saveProductSetting(Json{{"enable_product_stock", 1}, {"hide_no_stock_product", 0}});
        SettingStorage::saveBillSetting(Json{{"payment_way", 2}, {"bill_discount_values", Json::array({0.9})},
                                             {"bill_preferential_values", Json::array({5})}});
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"cashier_hide_sidebar", 0}});
    }
};

TEST_F(FuncSettingApiTest, PathsAndBodies)
{
    // Each row holds a label, the call, the path it must reach and the body it must send. The
    // single-key calls send their seeded neighbours too, so hide_no_stock_product going from 0 to
    // 1 still carries enable_product_stock.
    expectRows({
        {"modifyProductSettings: the whole group, the key changed in place",
         [](Outcome &o) { FuncSettingApi::modifyProductSettings(ApiContext::none(), o.onError(), "hide_no_stock_product", o.onSuccess(), 1); },
         "/v1/system/setting/product/update", R"({"enable_product_stock":1,"hide_no_stock_product":1})"},
        {"modifyBillSettings: an absent key is added",
         [](Outcome &o) { FuncSettingApi::modifyBillSettings(ApiContext::none(), o.onError(), "receipt_voice", o.onSuccess(), 0); },
         "/v1/system/setting/bill/update",
         R"({"payment_way":2,"bill_discount_values":[0.9],"bill_preferential_values":[5],"receipt_voice":0})"},
        {"modifyCommonSettings",
         [](Outcome &o) { FuncSettingApi::modifyCommonSettings(ApiContext::none(), o.onError(), "cashier_hide_sidebar", o.onSuccess(), 1); },
         "/v1/system/setting/common/update", R"({"price_float_num":2,"cashier_hide_sidebar":1})"},
        {"modifyPreferentialSettings",
         [](Outcome &o) {
             // A brace list of plain numbers becomes a JSON array, so Json{1, 10} is [1,10]. This
             // call sends the two lists alone, without payment_way or the rest of the bill group.
             FuncSettingApi::modifyPreferentialSettings(ApiContext::none(), Json{0.95, 0.8}, Json{1, 10}, o.onError(), o.onSuccess());
         },
         "/v1/system/setting/bill/preferential/update",
         R"({"bill_discount_values":[0.95,0.8],"bill_preferential_values":[1,10]})"},
        // Last: its answer replaces the stored groups the rows above send.
        {"queryAllSettings", [](Outcome &o) { FuncSettingApi::queryAllSettings(ApiContext::none(), o.onError(), o.onSuccess()); }, kBatch,
         "{}"},
    });
}

TEST_F(FuncSettingApiTest, QueryAllSettingsStoresTheFiveGroupsBeforeTheCaller)
{
    const Json answer = {
        {"product_setting", {{"enable_product_stock", 0}}},
        {"company_setting", {{"industry", "便利店"}}},
        {"bill_setting", {{"payment_way", 1}}},
        {"common_setting", {{"price_float_num", 3}}},
        {"prc_setting", Json::array({1, 2})}, // not a map: stored as an empty one
        {"other_setting", {{"x", 1}}},
    };
    cloud.setData(kBatch, answer);
    Outcome o;
    // Filled inside the callback. Reading the store after the wait could not tell whether the
    // groups were written before or after the caller was told.
    Json billWhenCalled;
    FuncSettingApi::queryAllSettings(ApiContext::none(), o.onError(), [&](BackCode c, const QString &m, const Json &r) {
        billWhenCalled = SettingStorage::getBillSetting();
        o.onSuccess()(c, m, r);
    });
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    // The caller gets the answer untouched, including other_setting, which has no stored group
    // here, and prc_setting still as an array.
    EXPECT_EQ(o.successes[0], answer);
    // The seeded discount lists are gone: a group from the answer replaces the stored one and is
    // not merged into it.
    EXPECT_EQ(billWhenCalled, Json({{"payment_way", 1}}));
    EXPECT_EQ(stored(SettingCfgKey::product), Json({{"enable_product_stock", 0}}));
    EXPECT_EQ(stored(SettingCfgKey::company), Json({{"industry", "便利店"}}));
    EXPECT_EQ(stored(SettingCfgKey::bill), Json({{"payment_way", 1}}));
    EXPECT_EQ(stored(SettingCfgKey::common), Json({{"price_float_num", 3}}));
    EXPECT_EQ(stored(SettingCfgKey::prc), Json::object());

    // A missing group empties its copy: the answer is the server's whole state.
    cloud.setData(kBatch, Json{{"bill_setting", {{"payment_way", 3}}}});
    Outcome again;
    // A null error callback is accepted when the caller wants to hear of success alone.
    FuncSettingApi::queryAllSettings(ApiContext::none(), nullptr, again.onSuccess());
    wait(again);
    EXPECT_EQ(stored(SettingCfgKey::bill), Json({{"payment_way", 3}}));
    // The first answer had left price_float_num 3 here, so an empty map shows that the group was
    // cleared and not just skipped.
    EXPECT_EQ(stored(SettingCfgKey::common), Json::object());
}

TEST_F(FuncSettingApiTest, QueryAllSettingsFailureStoresNothing)
{
    // The seeded groups are copied before the failing call, so the checks below compare against
    // what was really stored and not against repeated literals.
    const Json product = stored(SettingCfgKey::product);
    const Json bill = stored(SettingCfgKey::bill);
    const Json common = stored(SettingCfgKey::common);
    refuse(kBatch, "系统繁忙");
    Outcome o;
    FuncSettingApi::queryAllSettings(ApiContext::none(), o.onError(), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_EQ(o.errors[0].second, QStringLiteral("系统繁忙"));
    EXPECT_TRUE(o.successes.empty());
    EXPECT_EQ(stored(SettingCfgKey::product), product);
    EXPECT_EQ(stored(SettingCfgKey::bill), bill);
    EXPECT_EQ(stored(SettingCfgKey::common), common);

    // Without callbacks a failure is dropped quietly.
    FuncSettingApi::queryAllSettings(ApiContext::none());
    // The count is 2 because the refused call above is already in the records.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kBatch) == 2; }));
    // A request is counted when it arrives, before its refusal has been handled here, so the loop
    // must run on before the store is checked.
    testkit::spin(50);
    EXPECT_EQ(stored(SettingCfgKey::bill), bill);
}

TEST_F(FuncSettingApiTest, ModifiedGroupStoredOnlyOnSuccess)
{
    using Call = std::function<void(ApiErrorCallBack, ApiSuccessCallBack)>;
    // One single-key call. The value in sent serves twice, as the body the cloud must receive and
    // as the group that must be stored afterwards.
    struct Row {
        std::string label;
        std::string path;
        SettingCfgKey group;
        Call call;
        Json sent;
    };
    // The product row adds a key the seed does not have, while the bill and common rows change
    // existing ones, payment_way from 2 to 3 and price_float_num from 2 to 4.
    const std::vector<Row> rows = {
        {"product", "/v1/system/setting/product/update", SettingCfgKey::product,
         [](ApiErrorCallBack e, ApiSuccessCallBack s) {
             FuncSettingApi::modifyProductSettings(ApiContext::none(), e, "enable_intelligent_search", s, 1);
         },
         Json{{"enable_product_stock", 1}, {"hide_no_stock_product", 0}, {"enable_intelligent_search", 1}}},
        {"bill", "/v1/system/setting/bill/update", SettingCfgKey::bill,
         [](ApiErrorCallBack e, ApiSuccessCallBack s) { FuncSettingApi::modifyBillSettings(ApiContext::none(), e, "payment_way", s, 3); },
         Json{{"payment_way", 3}, {"bill_discount_values", Json::array({0.9})}, {"bill_preferential_values", Json::array({5})}}},
        {"common", "/v1/system/setting/common/update", SettingCfgKey::common,
         [](ApiErrorCallBack e, ApiSuccessCallBack s) { FuncSettingApi::modifyCommonSettings(ApiContext::none(), e, "price_float_num", s, 4); },
         Json{{"price_float_num", 4}, {"cashier_hide_sidebar", 0}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        const Json before = stored(row.group);

        // The refusal comes first because it must leave the group as it was. After a success the
        // store would already hold the new value, and an unwanted write could no longer be seen.
        refuse(row.path, "无权限修改");
        Outcome bad;
        row.call(bad.onError(), bad.onSuccess());
        wait(bad);
        ASSERT_EQ(bad.errors.size(), 1u);
        EXPECT_EQ(bad.errors[0].second, QStringLiteral("无权限修改"));
        EXPECT_EQ(stored(row.group), before);

        // The refusal set above stays in force until it is cleared, and the second call has to
        // succeed.
        cloud.clearBehaviours();
        Outcome ok;
        // Stays null unless the success callback runs, so the comparison with row.sent also fails
        // when the callback is missed.
        Json whenCalled;
        const SettingCfgKey group = row.group;
        row.call(ok.onError(), [&](BackCode c, const QString &m, const Json &r) {
            whenCalled = stored(group); // the store is written before the caller hears of it
            ok.onSuccess()(c, m, r);
        });
        wait(ok);
        ASSERT_EQ(ok.successes.size(), 1u);
        // The sent body is the full group: the bill row changes payment_way alone but must still
        // carry both preset lists, or the update would lose them.
        EXPECT_EQ(lastBody(row.path), row.sent);
        EXPECT_EQ(whenCalled, row.sent);
        EXPECT_EQ(stored(row.group), row.sent);
    }
}

TEST_F(FuncSettingApiTest, PreferentialListsReplaceTheirTwoEntriesOnly)
{
    const std::string path = "/v1/system/setting/bill/preferential/update";
    // Kept to show at the end that saving the preset lists leaves the other group alone.
    const Json product = stored(SettingCfgKey::product);

    refuse(path);
    Outcome bad;
    FuncSettingApi::modifyPreferentialSettings(ApiContext::none(), Json::array({0.7}), Json::array({2}), bad.onError(), bad.onSuccess());
    wait(bad);
    ASSERT_EQ(bad.errors.size(), 1u);
    // The refused call asked for [0.7], and the seeded [0.9] must still be there.
    EXPECT_EQ(stored(SettingCfgKey::bill)["bill_discount_values"], Json::array({0.9}));

    cloud.clearBehaviours();
    Outcome o;
    // An empty list is a real value and not "no change": the seeded [5] must become [].
    FuncSettingApi::modifyPreferentialSettings(ApiContext::none(), Json{0.95, 0.8}, Json::array(), o.onError(), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    // payment_way keeps its seeded 2, so the two lists are written into the stored group and do
    // not replace it.
    EXPECT_EQ(stored(SettingCfgKey::bill),
              Json({{"payment_way", 2}, {"bill_discount_values", Json::array({0.95, 0.8})}, {"bill_preferential_values", Json::array()}}));
    EXPECT_EQ(stored(SettingCfgKey::product), product);
}

// Two quick changes from a page that closes at once: both reach the cloud, the second with the
// first in its group, and the store keeps both.
TEST_F(FuncSettingApiTest, QueuedChangeIsSentAfterItsPageHasGone)
{
    const std::string path = "/v1/system/setting/product/update";
    auto *page = new QObject;
    Outcome first, second;
    FuncSettingApi::modifyProductSettings(page, first.onError(), "enable_intelligent_search", first.onSuccess(), 1);
    // Made before the event loop has run, so the first change is neither answered nor stored yet.
    // A body built at this moment would still lack enable_intelligent_search.
    FuncSettingApi::modifyProductSettings(page, second.onError(), "hide_no_stock_product", second.onSuccess(), 1);
    delete page;
    ASSERT_TRUE(testkit::waitRequests(cloud, path, 2, 3000, 20));
    // The arrival of the second request does not mean its answer has been handled, and the store
    // is written on the answer.
    ASSERT_TRUE(testkit::waitAnswered());
    const Json both = {{"enable_product_stock", 1}, {"hide_no_stock_product", 1}, {"enable_intelligent_search", 1}};
    // Index 1 is the second request. It holds the first change, enable_intelligent_search 1, next
    // to its own hide_no_stock_product 1, so it was built from the group as the first answer left
    // it.
    EXPECT_EQ(cloud.requestsTo(path)[1].json(), both);
    EXPECT_EQ(stored(SettingCfgKey::product), both);
    EXPECT_EQ(first.calls() + second.calls(), 0); // nobody is left to hear of it
    // The wait above is for two requests, so this separate check is what catches a third.
    EXPECT_EQ(cloud.requestCount(path), 2u);
}

// Answers that come after their page has gone still land: the batch stores its groups, the preset
// lists their entries, and a saved group runs its after-success step (the pages' refresh marks).
TEST_F(FuncSettingApiTest, AnswersAfterTheAskerHasGoneStillStoreAndMark)
{
    // The bill group comes without preset lists and the product group is missing, so what the
    // later calls add can be told apart from the seed.
    cloud.setData(kBatch, Json{{"bill_setting", {{"payment_way", 4}}}, {"common_setting", {{"price_float_num", 1}}}});
    const std::string preferential = "/v1/system/setting/bill/preferential/update";
    const std::string product = "/v1/system/setting/product/update";
    Outcome batch, lists, group;
    int landed = 0;
    auto *page = new QObject;
    FuncSettingApi::queryAllSettings(page, batch.onError(), batch.onSuccess());
    // Deleted before the event loop gets a turn, so the answer is certain to find no page.
    delete page;
    ASSERT_TRUE(testkit::waitRequests(cloud, kBatch, 1, 3000, 20));
    ASSERT_TRUE(testkit::waitAnswered());
    EXPECT_EQ(stored(SettingCfgKey::bill), Json({{"payment_way", 4}}));
    page = new QObject;
    FuncSettingApi::modifyPreferentialSettings(page, Json::array({0.85}), Json::array({5}), lists.onError(), lists.onSuccess());
    // The last argument is the after-success step. Unlike the two callbacks it must run without
    // the page. It refers to the local counter, so the answers have to be in before the test
    // returns.
    FuncSettingApi::modifyProductSettings(page, group.onError(), "hide_no_stock_product", group.onSuccess(), 1, [&] { ++landed; });
    delete page;
    ASSERT_TRUE(testkit::waitRequests(cloud, product, 1, 3000, 20));
    // The two changes go to different paths, and each has to be seen on its own before the answers
    // are waited for.
    ASSERT_TRUE(testkit::waitRequests(cloud, preferential, 1, 3000, 20));
    ASSERT_TRUE(testkit::waitAnswered());
    EXPECT_EQ(stored(SettingCfgKey::common), Json({{"price_float_num", 1}}));
    // Two answers meet in one group: payment_way 4 came from the batch and the two lists from the
    // preset call, which had to build on the stored batch result.
    EXPECT_EQ(stored(SettingCfgKey::bill), Json({{"payment_way", 4}, {"bill_discount_values", Json::array({0.85})},
                                                 {"bill_preferential_values", Json::array({5})}}));
    // The batch had emptied this group, as it named no product_setting, so the value 1 can only
    // come from the change sent after it.
    EXPECT_EQ(stored(SettingCfgKey::product)["hide_no_stock_product"], 1);
    // The step must run once for its one accepted change; a second run would show here as 2.
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(batch.calls() + lists.calls() + group.calls(), 0); // nobody is left to hear of it
}

