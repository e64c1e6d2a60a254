/*
 * Checks the shop and warehouse queries and how their answers are cached in Global. A plain shop
 * list query fills the cache and later ones are answered from it, unless a reload is asked for or
 * the stored list is empty. The list for bill makers has its own cache entry. The tests count
 * requests at the scripted cloud to tell a cached answer from a fetched one.
 */
#include "account_fixture.h"
#include "api_center/api/shop_api.h"
#include "api_center/api/shop_house_api.h"
#include "api_center/api/ware_house_api.h"

using namespace apitest;

class ShopApiTest : public AccountFixture {};

TEST_F(ShopApiTest, PathsAndBodies)
{
    CorporationListRequest all;
    all.page_num = 1;
    all.page_size = 100;
    // The operator_id of the bill shop list is not an argument: it comes from the logged-in user,
    // and without one the call is refused, as a later test shows. The corporation list takes no
    // error callback.
    runRows({
        {"fetchShopList", [](Outcome &o) { ShopApi::fetchShopList(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/corporation/shop/list", R"({"page_num":1,"page_size":100})"},
        {"fetchShopList (reload)", [](Outcome &o) { ShopApi::fetchShopList(ApiContext::none(), o.onError(), o.onSuccess(), true); },
         "/v1/corporation/shop/list", R"({"page_num":1,"page_size":100})"},
        {"fetchBillShopList", [](Outcome &o) { ShopApi::fetchBillShopList(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/corporation/shop/list/bill", R"({"page_num":1,"page_size":100,"operator_id":10001})"},
        {"queryCorporationList", [&](Outcome &o) { ShopHouseApi::queryCorporationList(ApiContext::none(), all, o.onSuccess()); },
         "/v1/corporation/warehouse/list/all", R"({"page_num":1,"page_size":100})"},
        {"fetchWarehouseList",
         [](Outcome &o) { WareHouseApi::fetchWarehouseList(ApiContext::none(), o.onError(), {3001, 3002}, o.onSuccess()); },
         "/v1/corporation/warehouse/list2",
         R"({"page_num":1,"page_size":100,"shop_ids":[3001,3002],"need_shop_own_house":true})"},
    });
}

TEST_F(ShopApiTest, ShopListIsAnsweredFromTheCache)
{
    Outcome first;
    ShopApi::fetchShopList(ApiContext::none(), first.onError(), first.onSuccess());
    wait(first);
    ASSERT_EQ(first.successes.size(), 1u);
    const Json shops = first.successes[0]["list"];
    ASSERT_EQ(shops.size(), 2u);
    // The cache holds the bare array, not the whole answer object around it.
    EXPECT_EQ(Global::instance().getBasicJson(WhatJson::shop), shops);
    EXPECT_EQ(Shop::fromJson(shops[1]).name, QStringLiteral("滨江分店"));

    // Next time no request: the cached list at once.
    cloud.clearRequests();
    Outcome cached;
    ShopApi::fetchShopList(ApiContext::none(), nullptr, cached.onSuccess());
    // There is no wait before this check: a cached answer reaches the callback before
    // fetchShopList returns, and delivering it later would fail here.
    ASSERT_EQ(cached.successes.size(), 1u);
    EXPECT_EQ(cached.messages[0], QStringLiteral("成功"));
    // The cached array is wrapped in an object with a "list" key again, so callers read it just
    // like a fetched answer.
    EXPECT_EQ(cached.successes[0], (Json{{"list", shops}}));
    testkit::spin(30);
    EXPECT_EQ(cloud.requestCount(), 0u);

    // reload always asks.
    Outcome reloaded;
    ShopApi::fetchShopList(ApiContext::none(), nullptr, reloaded.onSuccess(), true);
    wait(reloaded);
    // The requests were cleared before the cached call and that call sent none, so the single
    // request counted here is the reload.
    EXPECT_EQ(cloud.requestCount("/v1/corporation/shop/list"), 1u);
}

TEST_F(ShopApiTest, AnEmptyAnswerIsNotCached)
{
    cloud.setData("/v1/corporation/shop/list", Json{{"list", Json::array()}});
    // Both rounds must reach the server, giving two requests. An empty list counts as nothing
    // cached, so shops added later are not hidden by an earlier empty answer.
    for (int round = 0; round < 2; ++round) {
        Outcome o;
        ShopApi::fetchShopList(ApiContext::none(), o.onError(), o.onSuccess());
        wait(o);
        ASSERT_EQ(o.successes.size(), 1u);
    }
    EXPECT_EQ(cloud.requestCount("/v1/corporation/shop/list"), 2u);
    EXPECT_TRUE(Global::instance().getBasicJson(WhatJson::shop).empty());

    cloud.setEnvelope("/v1/corporation/shop/list", Json{{"code", "A0500"}, {"msg", "系统繁忙"}});
    Outcome bad;
    ShopApi::fetchShopList(ApiContext::none(), bad.onError(), bad.onSuccess());
    wait(bad);
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_TRUE(Global::instance().getBasicJson(WhatJson::shop).empty());
}

TEST_F(ShopApiTest, BillShopsAreCachedForTheBillMakers)
{
    Outcome o;
    ShopApi::fetchBillShopList(ApiContext::none(), o.onError(), o.onSuccess());
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    EXPECT_EQ(Global::instance().getBasicJson(WhatJson::makeBillShopHouse), o.successes[0]["list"]);
    // The two lists are kept apart: fetching the bill makers' shops must not make the general shop
    // list look loaded.
    EXPECT_TRUE(Global::instance().getBasicJson(WhatJson::shop).empty());

    UserStorage::clearUserInfo();
    expectRefused([](Outcome &r) { ShopApi::fetchBillShopList(ApiContext::none(), r.onError(), r.onSuccess()); },
                  QStringLiteral("营业员不能为空"), false);
}

TEST_F(ShopApiTest, WarehousesFailSilentlyOnlyWhereAsked)
{
    cloud.setEnvelope("/v1/corporation/warehouse/list/all", Json{{"code", "A0500"}, {"msg", "系统繁忙"}});
    Outcome o;
    ShopHouseApi::queryCorporationList(ApiContext::none(), CorporationListRequest{1, 100}, o.onSuccess());
    // No callback is expected here, so there is no outcome to wait for. The test waits for the
    // request to arrive instead, then gives the failed answer time to be handled.
    testkit::waitUntil([&] { return cloud.requestCount("/v1/corporation/warehouse/list/all") > 0; });
    testkit::spin(50);
    EXPECT_EQ(o.calls(), 0);

    cloud.setEnvelope("/v1/corporation/warehouse/list2", Json{{"code", "A0500"}, {"msg", "系统繁忙"}});
    Outcome w;
    WareHouseApi::fetchWarehouseList(ApiContext::none(), w.onError(), {}, w.onSuccess());
    wait(w);
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_EQ(w.errors[0].second, QStringLiteral("系统繁忙"));
    // An empty set of shops is sent as an empty array rather than left out or sent as null.
    EXPECT_EQ(lastBody("/v1/corporation/warehouse/list2")["shop_ids"], Json::array());
}
