/*
 * Checks the paged marketing query and its answer, the body of a stock adjustment and a product
 * search hit. Requests are built from designated initialisers and compared as whole JSON, so the
 * defaults of fields not named are checked as well. Answers run the other way, from loose JSON to
 * typed fields.
 */
#include "api_center/model/marketing/marketing_list.h"
#include "api_center/model/product/adjust_stock.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

TEST(MarketingList, QueryAndPage)
{
    // Only page_num and status are set; page_size comes out as 10 and the unset type as null, not
    // as a missing key.
    const Json query = MarketingListRequest{.page_num = 2, .status = 1}.toJson();
    EXPECT_EQ(query, j(R"({"fuzzy_name":"","page_num":2,"page_size":10,"status":1,"type":null})"));
    const MarketingList empty = MarketingList::fromJson(j("{}"));
    EXPECT_TRUE(empty.list.isEmpty());
    EXPECT_EQ(empty.on_going_num, 0);
    const MarketingList page = MarketingList::fromJson(j(R"({"total":"1","list":[{}],"on_going_num":"3"})"));
    EXPECT_EQ(page.list.size(), 1);
    EXPECT_EQ(page.on_going_num, 3);
    EXPECT_EQ(keysOf(page.toJson()), (std::vector<std::string>{"total", "list", "not_started_num", "on_going_num", "ended_num"}));
    // An empty object is a valid list element, but a bare number makes the whole page unreadable.
    EXPECT_FALSE(readRecord<MarketingList>(j(R"({"list":[2]})")));
}

TEST(AdjustStock, BodyKeysInOrder)
{
    const AdjustStock adj{.base = {.actual_qty = 5, .current_qty = 3, .diff_qty = 2, .house_id = 1, .operator_id = 9},
                          .items = {AdjustStockItem{.actual_qty = 5, .current_qty = 3, .diff_qty = 2, .product_id = 4,
                                                    .product_sku_id = 6}}};
    EXPECT_EQ(adj.toJson(), j(R"({"base":{"actual_qty":5.0,"current_qty":3.0,"diff_qty":2.0,"house_id":1,"operator_id":9,"remark":""},
        "items":[{"actual_qty":5.0,"current_qty":3.0,"diff_qty":2.0,"product_id":4,"product_sku_id":6,"remark":"","unit_index":0}]})"));
}

TEST(ProductSearch, NumbersBecomeTexts)
{
    // The price is kept as text, so the number 12.5 becomes "12.5".
    const ProductSearch hit = ProductSearch::fromJson(j(R"({"price":12.5})"));
    EXPECT_EQ(hit.price, "12.5");
    EXPECT_EQ(hit.name, "");
    EXPECT_EQ(keysOf(hit.toJson()),
              (std::vector<std::string>{"name", "code", "picture", "spec", "unit", "cate1", "cate2", "price"}));
}
