/*
 * Checks the sku detail with its nested records, the two requests that fetch skus, and the
 * batch-edit items. Skus is read from sparse, odd and full JSON to show which faults are tolerated
 * and which stop the read. The requests contrast two ways of writing unset values, and a batch
 * item is followed from its JSON to the short option built from it.
 */
#include "api_center/model/product/skus.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

TEST(Skus, EmptyBundleAndActivity)
{
    // Numbers in custom_attribute_list are tolerated and leave the list empty, and a null activity
    // counts as absent, so its key is not written.
    for (const char *json : {"{}", R"({"activity":null,"custom_attribute_list":[1,2]})"}) {
        const Skus s = Skus::fromJson(j(json));
        EXPECT_EQ(s.base.id, 0);
        EXPECT_TRUE(s.stock_list.isEmpty());
        EXPECT_TRUE(s.custom_attribute_list.isEmpty());
        EXPECT_FALSE(s.activity);
        const Json out = s.toJson();
        EXPECT_EQ(out.at("custom_attribute_list"), Json::array());
        EXPECT_FALSE(out.contains("activity"));
        EXPECT_EQ(keysOf(out), (std::vector<std::string>{"base", "unit_list", "spec_unit_sku_list", "prc_list", "stock_list",
                                                         "custom_attribute_list", "product_bundle_stock_detail_list"}));
    }
    // These faults are not tolerated: a number as a stock row, a number as the activity, and a
    // number among the specification names of the base.
    for (const char *json : {R"({"stock_list":[3]})", R"({"activity":5})", R"({"base":{"spec_base_name_list":[1]}})"})
        EXPECT_FALSE(readRecord<Skus>(j(json))) << json;
}

TEST(Skus, ReadsNestedRecordsAndWritesThemBack)
{
    // The activity is an empty object, which counts as present, unlike null. The base weight is a
    // number here, converted from the text "0.5".
    const Skus s = Skus::fromJson(j(R"({"base":{"id":"3","use_batch":1,"weight":"0.5","spec_base_name_list":["色"]},
        "stock_list":[{"product_sku_id":9,"cur_stock":"2.5","unit_stocks":[{"unit_index":1,"cur_stock":0.25}]}],
        "product_bundle_stock_detail_list":[{"house_id":1,"stock":"4","house_name":"总仓"}],"activity":{}})"));
    EXPECT_EQ(s.base.id, 3);
    EXPECT_TRUE(s.base.use_batch);
    EXPECT_DOUBLE_EQ(s.base.weight, 0.5);
    EXPECT_DOUBLE_EQ(s.stock_list.at(0).cur_stock, 2.5);
    EXPECT_DOUBLE_EQ(s.stock_list.at(0).unit_stocks.at(0).cur_stock, 0.25);
    EXPECT_DOUBLE_EQ(s.product_bundle_stock_detail_list.at(0).stock, 4.0);
    EXPECT_TRUE(s.activity);
    EXPECT_EQ(s.toJson().at("product_bundle_stock_detail_list"), j(R"([{"house_id":1,"stock":4.0,"house_name":"总仓"}])"));
    EXPECT_EQ(reread(s), s.toJson());
}

TEST(SkuRequests, ByIdsLeavesOutAbsentValuesPagedKeepsNulls)
{
    // SkuItemRequest is filled by position, product_id first and product_sku_id second; swapping
    // them would still compile.
    const SkuListByIdsRequest byIds{.sku_list = {SkuItemRequest{5, 9}}, .company_id = 12, .shop_id = 3, .need_stock_prc = true};
    EXPECT_EQ(byIds.toJson(), j(R"({"sku_list":[{"product_id":5,"product_sku_id":9}],"company_id":12,"shop_id":3,"need_stock_prc":true})"));
    EXPECT_EQ(SkuListByIdsRequest{}.toJson(), j(R"({"sku_list":[]})"));

    // Unlike the request by ids, which drops unset values, the paged one writes its 16 keys even
    // when little is set, with shop_id as null.
    const Json paged = ProductSkuRequest{.page_num = 2, .page_size = 20, .strcmp = QStringLiteral("x")}.toJson();
    EXPECT_EQ(keysOf(paged).size(), 16u);
    EXPECT_TRUE(paged.at("shop_id").is_null());
    EXPECT_EQ(paged.at("custom_attribute_list"), Json::array());
    EXPECT_EQ(paged.at("strcmp"), "x");
    EXPECT_EQ(keysOf(paged).back(), "need_spec_unit_sku_detail");

    const ProductBatchItem item = ProductBatchItem::fromJson(j(R"({"id":"4","product_sku_id":7,"name":3})"));
    EXPECT_EQ(item.name, "3");
    // The id of the item becomes product_id in the option, while product_sku_id keeps its name.
    EXPECT_EQ(ProductBatchOpt::of(item).toJson(), j(R"({"product_id":4,"product_sku_id":7})"));
    EXPECT_EQ(reread(item), item.toJson());
}

// A bulk-edit row whose specification names are not all texts still reads (the page keeps it);
// the names fail only where they are used, and the row writes them back as they came.
TEST(ProductBatchItem, NamesThatAreNoTextFailOnlyWhenUsed)
{
    const ProductBatchItem good = ProductBatchItem::fromJson(j(R"({"id":4,"spec_base_name_list":["颜色","尺码"]})"));
    EXPECT_EQ(good.specBaseNames(), (QList<QString>{QStringLiteral("颜色"), QStringLiteral("尺码")}));
    // A plain text in place of the list gives no names at all and does not throw; only a wrong
    // element inside a list does.
    EXPECT_TRUE(ProductBatchItem::fromJson(j(R"({"spec_base_name_list":"颜色"})")).specBaseNames().isEmpty());

    // Held in an optional so that the record can be assigned inside the no-throw check and still
    // be used after it.
    std::optional<ProductBatchItem> bad;
    ASSERT_NO_THROW(bad = ProductBatchItem::fromJson(j(R"({"id":5,"name":"可乐","spec_base_name_list":["颜色",1]})")));
    EXPECT_EQ(bad->id, 5);
    EXPECT_EQ(bad->name, QStringLiteral("可乐"));
    EXPECT_THROW(bad->specBaseNames(), RecordReadError);
    // The raw list, with its 1, is written back unchanged, so a row that is only passed through
    // loses nothing.
    EXPECT_EQ(bad->toJson().at("spec_base_name_list"), j(R"(["颜色",1])"));
}

TEST(SpecUnitSku, ReadsAndWritesInTableOrder)
{
    // The keys come out in the order of the record, not in that of the input, and codes given as
    // numbers become text.
    const SpecUnitSku s = SpecUnitSku::fromJson(j(R"({"status":"2","code":690,"recent_batches":"B1"})"));
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.code, "690");
    EXPECT_EQ(keysOf(s.toJson()), (std::vector<std::string>{"product_sku_id", "spec_detail_names", "unit_index", "code",
                                                           "recent_batches", "sku_number", "status"}));
}
