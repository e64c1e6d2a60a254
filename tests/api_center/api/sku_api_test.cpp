/*
 * Checks that a query for two SKUs goes out with the right path and body, keeping the order of the
 * list. A product_sku_id of 0 is sent as 0 and not dropped, as the first item shows.
 */
#include "api_center/api/sku_api.h"
#include "endpoint_rows.h"

using namespace apitest;

class SkuApiTest : public EndpointTest {};

TEST_F(SkuApiTest, PathAndBody)
{
    SkuListByIdsRequest request;
    request.sku_list = {SkuItemRequest{.product_id = 3001, .product_sku_id = 0},
                        SkuItemRequest{.product_id = 3002, .product_sku_id = 77}};
    request.company_id = 501;
    request.shop_id = 1;
    request.need_stock_prc = true;
    expectRows({
        {"skus by ids", [&](Outcome &o) { SkuApi::querySkuListByIds(ApiContext::none(), request, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/query/skulist/by/ids",
         R"({"sku_list":[{"product_id":3001,"product_sku_id":0},{"product_id":3002,"product_sku_id":77}],)"
         R"("company_id":501,"shop_id":1,"need_stock_prc":true})"},
    });
}
