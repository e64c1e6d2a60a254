/*
 * Checks the product detail and the records nested in it: base, custom attributes, stock rows and
 * product type. The main concern is the gap between the local form, which keeps plain values such
 * as 0 and empty text, and the request form, which turns unset ones into null or empty text and
 * leaves some keys out. ProductDetail hands the chosen form down to its base, so the rules checked
 * on Base hold inside a whole detail too.
 */
#include "api_center/model/product/product_detail.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

TEST(ProductDetail, MissingBaseAndStockWarnReadAsMissingValues)
{
    // A base that is a text is treated like a missing one. The resulting product_type_name is
    // empty, unlike the preset name of a Base made in code.
    for (const char *json : {"{}", R"({"stock_warn":null,"base":"x"})"}) {
        const ProductDetail d = ProductDetail::fromJson(j(json));
        EXPECT_EQ(d.base.product_type_name, "") << json;
        EXPECT_EQ(d.base.status, 0) << json;
        EXPECT_FALSE(d.stock_warn.open_stock_warn);
        EXPECT_FALSE(d.stock_warn.same_warn_for_all_spec);
        EXPECT_TRUE(d.stock_warn.stock_warn_items.isEmpty());
        EXPECT_FALSE(d.product_type);
    }
    EXPECT_EQ(Base{}.product_type_name, "未分类");
    // Leniency ends inside the parts: a number is no valid flag for open_stock_warn, and a bare
    // number is no valid stock row.
    EXPECT_FALSE(readRecord<ProductDetail>(j(R"({"stock_warn":{"open_stock_warn":1}})")));
    EXPECT_FALSE(readRecord<ProductDetail>(j(R"({"stock_list":[5]})")));
}

TEST(Base, RequestAndLocalForms)
{
    // Only shelf_life_warn is set. The request form reports use_shelf_life_warn as true because of
    // it, while the local form writes the stored flag, which is still false.
    const Base fresh{.shelf_life_warn = 3};
    const Json req = fresh.toJson(WhatJson::request);
    EXPECT_EQ(req.at("id"), "");
    EXPECT_TRUE(req.at("brand_id").is_null());
    EXPECT_TRUE(req.at("bar_code").is_null());
    EXPECT_TRUE(req.at("supplier_ids").is_null());
    EXPECT_TRUE(req.at("sku_number").is_null());
    EXPECT_EQ(req.at("use_shelf_life_warn"), true);
    EXPECT_FALSE(req.contains("supplier_names"));
    EXPECT_FALSE(req.contains("qty"));
    // The request has two keys fewer than the 35 of the local form: supplier_names and qty.
    EXPECT_EQ(keysOf(req).size(), 33u);

    const Json local = fresh.toJson();
    EXPECT_EQ(local.at("id"), 0);
    EXPECT_EQ(local.at("brand_id"), 0);
    EXPECT_EQ(local.at("bar_code"), "");
    EXPECT_EQ(local.at("supplier_ids"), Json::array());
    EXPECT_EQ(local.at("use_shelf_life_warn"), false);
    EXPECT_EQ(keysOf(local).size(), 35u);

    // Goods 1 and brand 1 are real ids: the save must update them, not create a new goods.
    const struct {
        int64_t id, brand;
        Json wid, wbrand;
    } ids[] = {{1, 1, 1, 1}, {0, 0, "", nullptr}, {-3, -1, "", nullptr}, {27, 4, 27, 4}};
    // Zero and negative ids both count as unsaved: id becomes an empty text and brand_id null. Any
    // check stricter than "above zero" would break the rows with 1.
    for (const auto &c : ids) {
        const Json out = Base{.id = c.id, .brand_id = c.brand}.toJson(WhatJson::request);
        EXPECT_EQ(out.at("id"), c.wid) << c.id;
        EXPECT_EQ(out.at("brand_id"), c.wbrand) << c.brand;
    }
}

TEST(Base, LocalRoundTripAndSupplierLists)
{
    Base b{.id = 8, .bar_code = QStringLiteral("69"), .name = QStringLiteral("梨"), .supplier_ids = {3, 4},
           .supplier_names = {QStringLiteral("甲"), QStringLiteral("乙")}, .use_spec = true,
           .weight = QStringLiteral("1.5"), .qty = 2.5};
    EXPECT_EQ(reread(b), b.toJson());
    // supplier_ids given as text yields an empty list instead of being split at the comma, whereas
    // a number inside supplier_names stops the read.
    EXPECT_TRUE(Base::fromJson(j(R"({"supplier_ids":"3,4"})")).supplier_ids.isEmpty());
    EXPECT_EQ(Base::fromJson(j(R"({"weight":2})")).weight, "2");
    EXPECT_FALSE(readRecord<Base>(j(R"({"supplier_names":[1]})")));
}

TEST(CustomAttributeItem, TypedValueOnlyForInput)
{
    // For INPUT the detail name doubles as the typed value; for SELECT the same key is written as
    // null. The details are passed through as raw JSON.
    const auto input = CustomAttributeItem::fromJson(j(R"({"type":"INPUT","custom_attribute_detail_name":"产地A"})"));
    EXPECT_EQ(input.input_custom_attribute_name, "产地A");
    EXPECT_EQ(input.toJson().at("input_custom_attribute_name"), "产地A");
    const auto select = CustomAttributeItem::fromJson(j(R"({"type":"SELECT","custom_attribute_detail_name":"B","details":[{"a":1}]})"));
    EXPECT_TRUE(select.toJson().at("input_custom_attribute_name").is_null());
    EXPECT_EQ(select.toJson().at("details"), j(R"([{"a":1}])"));
}

TEST(StockListItem, UnsetIdsAndPriceAreNull)
{
    const StockListItem row{.cur_stock = 4, .unit_stocks = {UnitStockItem{.unit_index = 1, .cur_stock = 0.5}}};
    const Json out = row.toJson();
    EXPECT_TRUE(out.at("batch_id").is_null());
    EXPECT_TRUE(out.at("product_sku_id").is_null());
    EXPECT_TRUE(out.at("init_prc").is_null());
    EXPECT_EQ(out.at("unit_stocks"), j(R"([{"unit_index":1,"cur_stock":0.5}])"));
    // An unset price is written as null but read back as a present 0.0, so after a round trip
    // unset and free of charge can no longer be told apart.
    const StockListItem back = StockListItem::fromJson(out);
    ASSERT_TRUE(back.init_prc);
    EXPECT_DOUBLE_EQ(*back.init_prc, 0.0);
    EXPECT_DOUBLE_EQ(back.unit_stocks.at(0).cur_stock, 0.5);
}

TEST(ProductDetail, WritesStockDatesTypeAndActivity)
{
    ProductDetail d{};
    // The first row has no production date and its key is left out; the second has one and writes
    // it.
    d.stock_list = {StockListItem{.batch_id = 2}, StockListItem{.production_date = QStringLiteral("2026-01-02")}};
    Json out = d.toJson(WhatJson::request);
    EXPECT_EQ(out.at("base").at("id"), "");
    EXPECT_FALSE(out.at("stock_list").at(0).contains("production_date"));
    EXPECT_EQ(out.at("stock_list").at(1).at("production_date"), "2026-01-02");
    // The two optional parts behave differently when unset: product_type loses its key, activity
    // stays as null in last place.
    EXPECT_FALSE(out.contains("product_type"));
    EXPECT_TRUE(out.at("activity").is_null());
    EXPECT_EQ(keysOf(out).back(), "activity");

    d.product_type = ProductType{.id = 3, .name = QStringLiteral("水果")};
    out = d.toJson();
    EXPECT_EQ(out.at("product_type").at("name"), "水果");
    const ProductDetail back = ProductDetail::fromJson(out);
    ASSERT_TRUE(back.product_type);
    EXPECT_EQ(back.product_type->id, 3);
    EXPECT_EQ(back.stock_list.size(), 2);
}
