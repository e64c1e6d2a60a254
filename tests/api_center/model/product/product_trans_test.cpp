/*
 * Checks the product list: the request that asks for a page, the page itself, its rows and the sku
 * entries nested in them. Rows are read with many conversions, written in a fixed key order and
 * read again. A last test fills a long list to show that rows keep their contents when the list
 * moves them in memory. Defaults in code and values read from an empty object differ, so the tests
 * keep the two apart.
 */
#include "api_center/model/product/product_trans.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

TEST(ProductTransItem, ReadsEveryKeyWithCoercions)
{
    // A missing printNum or product_type reads as 0, although a row made in code starts with 1 for
    // both.
    const ProductTransItem empty = ProductTransItem::fromJson(j("{}"));
    EXPECT_DOUBLE_EQ(empty.printNum, 0.0);
    EXPECT_EQ(empty.product_type, 0);
    EXPECT_FALSE(empty.activity);
    EXPECT_DOUBLE_EQ(ProductTransItem{}.printNum, 1.0);
    EXPECT_EQ(ProductTransItem{}.product_type, 1);

    // Only false, null and a missing key read as false. Everything else tried here counts as true,
    // including 0 and the text "false", so this flag must not be parsed like a number or a word.
    const struct {
        const char *json;
        bool use_batch;
    } flags[] = {{R"({"use_batch":1})", true},      {R"({"use_batch":"true"})", true}, {R"({"use_batch":0})", true},
                 {R"({"use_batch":"false"})", true}, {R"({"use_batch":false})", false}, {R"({"use_batch":null})", false},
                 {"{}", false}};
    for (const auto &c : flags)
        EXPECT_EQ(ProductTransItem::fromJson(j(c.json)).use_batch, c.use_batch) << c.json;

    // Each value has an unexpected type: text becomes a number, 2.9 is cut to 2, the number 15
    // becomes text, and the mixed list [7,"8"] becomes two integers. Text that is no number, such
    // as "x1" below, gives 0 instead of an error.
    const ProductTransItem odd = ProductTransItem::fromJson(
        j(R"({"id":"42","sum_stock":"3.25","status":2.9,"name":15,"product_sku_ids":[7,"8"],"spec_base_name_list":["颜色"],"activity":null})"));
    EXPECT_EQ(odd.id, 42);
    EXPECT_DOUBLE_EQ(odd.sum_stock, 3.25);
    EXPECT_EQ(odd.status, 2);
    EXPECT_EQ(odd.name, "15");
    EXPECT_EQ(odd.product_sku_ids, (QList<int64_t>{7, 8}));
    EXPECT_EQ(odd.spec_base_name_list, (QList<QString>{QStringLiteral("颜色")}));
    EXPECT_FALSE(odd.activity);
    EXPECT_EQ(ProductTransItem::fromJson(j(R"({"id":"x1"})")).id, 0);
}

TEST(ProductTransItem, WrongNestedElementsStopTheRead)
{
    for (const char *json : {R"({"unit_list":[1]})", R"({"spec_unit_sku_list":["a"]})", R"({"prc_list":[[]]})",
                             R"({"spec_base_name_list":[3]})"})
        EXPECT_FALSE(readRecord<ProductTransItem>(j(json))) << json;
    // A field that is no list at all does not stop the read; only a wrong element inside a real
    // list does.
    EXPECT_TRUE(readRecord<ProductTransItem>(j(R"({"unit_list":"none","prc_list":{}})")));
}

TEST(ProductTransItem, WritesInOrderWithActivityOnlyWhenPresent)
{
    ProductTransItem row{.id = 5, .name = QStringLiteral("苹果"), .status = 1};
    row.spec_unit_sku_list = {SpecUnitSkuItem{.code = QStringLiteral("690"), .product_sku_id = 9, .unit_id = 2}};
    row.unit_list = {Unit{.id = 2, .name = QStringLiteral("个")}};
    const Json out = row.toJson();
    const auto keys = keysOf(out);
    // The count and the sampled positions guard the key order: inserting or moving a key before
    // min_pur_prc shifts index 36.
    EXPECT_EQ(keys.size(), 52u);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "activity"), 0);
    EXPECT_EQ(keys[0], "id");
    EXPECT_EQ(keys[36], "min_pur_prc");
    EXPECT_EQ(keys.back(), "prc_list");
    EXPECT_EQ(reread(row), out);

    // An activity with nothing but default values still counts as present, so its key appears,
    // between wd_sale_status and unit_list.
    row.activity = MarketingProductDetail{};
    const auto withActivity = keysOf(row.toJson());
    const auto at = std::find(withActivity.begin(), withActivity.end(), "activity");
    // This has to stop the test when the key is absent, because the lines below step to the
    // neighbours of the iterator.
    ASSERT_NE(at, withActivity.end());
    EXPECT_EQ(*(at - 1), "wd_sale_status");
    EXPECT_EQ(*(at + 1), "unit_list");
}

TEST(SpecUnitSkuItem, UnsavedIdsAndEmptyNumberAreWrittenNull)
{
    // No ids are set, so they hold 0 and are written as null, as is the empty sku_number.
    const SpecUnitSkuItem sku{.code = QStringLiteral("1"), .spec_detail1st_name = QStringLiteral("红")};
    const Json out = sku.toJson();
    EXPECT_TRUE(out.at("product_sku_id").is_null());
    EXPECT_TRUE(out.at("unit_id").is_null());
    EXPECT_TRUE(out.at("sku_number").is_null());
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{
                               "code", "product_sku_id", "spec_detail1st_id", "spec_detail1st_name", "spec_detail2nd_id",
                               "spec_detail2nd_name", "spec_detail3rd_id", "spec_detail3rd_name", "spec_detail4th_id",
                               "spec_detail4th_name", "spec_detail5th_id", "spec_detail5th_name", "unit_index", "unit_id",
                               "status", "sku_number", "picture", "spec_detail_names", "spec1st_name", "spec2nd_name"}));
    // Reading turns the nulls back into 0 and empty text, so nothing is lost by writing them that
    // way.
    const SpecUnitSkuItem back = SpecUnitSkuItem::fromJson(out);
    EXPECT_EQ(back.product_sku_id, 0);
    EXPECT_EQ(back.unit_id, 0);
    EXPECT_EQ(back.sku_number, "");
    EXPECT_EQ(back.spec_detail1st_name, "红");
}

TEST(SpecUnitSkuItem, SpecDetailNameBySpecName)
{
    // The given name is compared with spec1st_name and spec2nd_name, and the detail of the
    // matching one is returned; a name matching neither gives an empty text.
    const SpecUnitSkuItem sku{.spec_detail1st_name = QStringLiteral("红"), .spec_detail2nd_name = QStringLiteral("L"),
                              .spec1st_name = QStringLiteral("颜色"), .spec2nd_name = QStringLiteral("尺码")};
    EXPECT_EQ(sku.getSpecDetailName(QStringLiteral("颜色")), "红");
    EXPECT_EQ(sku.getSpecDetailName(QStringLiteral("尺码")), "L");
    EXPECT_EQ(sku.getSpecDetailName(QStringLiteral("重量")), "");
    // With both spec names empty, an empty name fits both, and the second detail wins. Reversing
    // the precedence would return "a".
    const SpecUnitSkuItem unnamed{.spec_detail1st_name = QStringLiteral("a"), .spec_detail2nd_name = QStringLiteral("b")};
    EXPECT_EQ(unnamed.getSpecDetailName(QString()), "b");
}

TEST(ProductTransRequest, RequiredValuesOnlyWriteExactlyTheseKeys)
{
    // Unset optional values fall into two groups: company_id and sorting_type are left out
    // entirely, while only_weight_unit and plu_codes are written as null.
    const ProductTransRequest req{.need_prc = true, .need_product_bundle = false, .need_stock = true, .page_num = 2,
                                  .product_type_id = 0, .strcmp = QStringLiteral("果")};
    EXPECT_EQ(req.toJson(), j(R"({"custom_attribute_list":[],"hide_no_stock":false,"hide_stop":true,"need_prc":true,
        "need_product_bundle":false,"need_stock":true,"page_num":2,"page_size":10,"product_type_id":0,"strcmp":"果",
        "sum_stock_house_id":[],"need_activity":true,"need_spec_unit_sku_detail":false,"only_weight_unit":null,
        "plu_codes":null})"));
    EXPECT_EQ(keysOf(req.toJson()).front(), "custom_attribute_list");

    ProductTransRequest scale = req;
    // Being set is what counts, not the value: a company_id of 0 is still written, and as the
    // first key.
    scale.company_id = 0;
    scale.sorting_type = 4;
    scale.only_weight_unit = true;
    scale.plu_codes = QList<QString>{QStringLiteral("001")};
    const Json out = scale.toJson();
    EXPECT_EQ(keysOf(out).front(), "company_id");
    EXPECT_EQ(out.at("sorting_type"), 4);
    EXPECT_EQ(out.at("plu_codes"), j(R"(["001"])"));
    EXPECT_EQ(keysOf(out).back(), "plu_codes");
}

TEST(ProductTrans, PageWithoutListIsEmpty)
{
    const ProductTrans page = ProductTrans::fromJson(j(R"({"total":"31"})"));
    EXPECT_EQ(page.total, 31);
    EXPECT_TRUE(page.list.isEmpty());
    EXPECT_EQ(page.toJson(), j(R"({"total":31,"list":[]})"));
}

// Rows are declared relocatable: a list that grows far past its capacity moves them by their bytes,
// and every row, with its texts, nested lists and activity, must read back as it was put in.
TEST(ProductTransItem, RowsSurviveAGrowingList)
{
    // The row carries long texts, nested lists and an activity, so that it owns plenty of
    // separately stored data that a faulty move could damage.
    ProductTransItem row = ProductTransItem::fromJson(j(R"({"id":7,"name":"农夫山泉饮用天然水550ml整箱装","bar_code":"6921168509256",
        "unit_list":[{"name":"瓶","unit_index":0},{"name":"箱","unit_index":1,"ratio_forward":24}],
        "prc_list":[{"unit_index":1,"custom_prc1":48}],"spec_unit_sku_list":[{"code":"6921168509256","unit_index":0}],
        "spec_base_name_list":["颜色"],"product_sku_ids":[70,71]})"));
    MarketingProductDetail activity;
    activity.activity_name = QStringLiteral("限时折扣");
    activity.activity_info = Marketing{};
    activity.activity_info->activity_base.name = QStringLiteral("周末特价");
    activity.activity_info->activity_products = {ActivityProducts{}};
    row.activity = activity;
    // Taken before the loop, as the reference that the stored rows are compared with.
    const Json expected = row.toJson();

    // No space is reserved, so the list has to reallocate repeatedly while it grows to 3000 rows.
    QList<ProductTransItem> list;
    for (int i = 0; i < 3000; ++i) {
        // Each pass appends a fresh copy, so moving it into the list leaves the template row
        // intact.
        ProductTransItem r = row;
        r.id = i;
        r.remark = QString::number(i); // a text of each row's own, not shared with the others
        list.append(std::move(r));
    }
    // Steps of 257 sample twelve rows, from index 0 to 2827, instead of writing all 3000 as JSON.
    for (int i = 0; i < list.size(); i += 257) {
        Json got = list[i].toJson();
        EXPECT_EQ(got["id"], i);
        EXPECT_EQ(got["remark"], std::to_string(i));
        // Only id and remark differ between rows. Once checked, they are replaced by the reference
        // values so that the rest can be compared as a whole.
        got["id"] = expected["id"];
        got["remark"] = expected["remark"];
        EXPECT_EQ(got, expected) << i;
    }
}
