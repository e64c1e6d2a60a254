/*
 * Checks how stock-count bills, their lines, their list pages and the list requests turn into JSON
 * and back. Most tests parse a small literal, read a record from it and look at single fields, or
 * write a record and compare keys and values. The expectations cover loose input such as numbers
 * sent as text, defaults for missing keys, elements that make a read fail, and keys left out of a
 * request.
 */
#include "api_center/model/bill/bill_list_request.h"
#include "api_center/model/bill/pdd.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

// The flag is dropped in both directions: a bill holding true writes false, and a JSON true reads
// back as false.
TEST(Pdd, AlwaysWrittenWithInitFinishFalse)
{
    Pdd p{.init_finish = true};
    EXPECT_EQ(p.toJson().at("init_finish"), false);
    EXPECT_EQ(keysOf(p.toJson()), (std::vector<std::string>{"base", "items", "init_finish"}));
    // A missing base, an empty one and a base that is a number each give a header with id 0
    // instead of a failed read.
    for (const char *json : {"{}", R"({"base":{}})", R"({"base":7,"init_finish":true})"}) {
        const Pdd read = Pdd::fromJson(j(json));
        EXPECT_EQ(read.base.id, 0) << json;
        EXPECT_FALSE(read.init_finish);
    }
    EXPECT_EQ(Pdd::fromJson(j(R"({"base":{},"items":[{"id":3}]})")).items.at(0).id, 3);
}

// A unit rate of 0 goes out as 1, and the line's own unit holds 1 after the write too, so writing
// has an effect on the line itself. The difference goes out as held, here -2.
TEST(PddItem, WritesHeldDifferenceAndRepairsUnitRate)
{
    PddItem line{.id = 4, .actual_qty = 8, .current_qty = 10, .diff_qty = -2, .units = {Unit{.ratio_forward = 0}}};
    const Json out = line.toJson();
    EXPECT_DOUBLE_EQ(out.at("actual_qty").get<double>(), 8.0);
    EXPECT_DOUBLE_EQ(out.at("diff_qty").get<double>(), -2.0);
    EXPECT_DOUBLE_EQ(out.at("units").at(0).at("ratio_forward").get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(line.units.at(0).ratio_forward, 1.0);
    // Pins the number of keys and the last one, so a field added to or removed from the written
    // line shows up here.
    EXPECT_EQ(keysOf(out).size(), 33u);
    EXPECT_EQ(keysOf(out).back(), "is_new");
}

// Flags accept 1 and the text "true", and a missing flag reads as false. Quantities given as text
// are converted, so a batch's "2" becomes 2.0.
TEST(PddItem, ReadsFlagsAndUnitStocksFromTheCloud)
{
    const PddItem line = PddItem::fromJson(j(R"({"is_new":1,"isCreate":"true","unit_stocks":[{"unit_index":1,"cur_stock":5.0}],
        "batches_items":[{"batch_name":"B1","actual_qty":"2","unit_stocks":[{"unit_index":0,"cur_stock":2}]}]})"));
    EXPECT_TRUE(line.is_new);
    EXPECT_TRUE(line.isCreate);
    EXPECT_FALSE(line.use_batch);
    ASSERT_EQ(line.unit_stocks.size(), 1);
    EXPECT_DOUBLE_EQ(line.unit_stocks.at(0).cur_stock, 5.0);
    EXPECT_DOUBLE_EQ(line.batches_items.at(0).actual_qty, 2.0);
    EXPECT_DOUBLE_EQ(line.batches_items.at(0).unit_stocks.at(0).cur_stock, 2.0);
    // A list element of the wrong kind fails the whole line; it is not skipped. The same holds for
    // batches, units and unit stocks.
    for (const char *json : {R"({"batches_items":[1]})", R"({"units":["a"]})", R"({"unit_stocks":[3]})"})
        EXPECT_FALSE(readRecord<PddItem>(j(json))) << json;
}

// Copying goes by way of JSON, so the copy has its own batch list: appending to it leaves one
// batch in the source.
TEST(PddItem, CopyThroughItsOwnObjectIsIndependent)
{
    const PddItem line{.id = 4, .actual_qty = 3, .batches_items = {PddBatchItem{.batch_name = QStringLiteral("B")}},
                       .unit_stocks = {UnitStockItem{.unit_index = 1, .cur_stock = 6}}, .is_new = true};
    PddItem copy = PddItem::fromJson(line.toJson());
    EXPECT_EQ(copy.toJson(), line.toJson());
    copy.batches_items.append(PddBatchItem{});
    EXPECT_EQ(line.batches_items.size(), 1);
}

TEST(PddTrans, PageRowsAndQuery)
{
    const PddTrans page = PddTrans::fromJson(j(R"({"list":[{"id":2,"diff_qty":"-1.5","status":"INVALID"}],"sum_diff_qty":3})"));
    // The total comes from its own key, not from the rows: without that key it is 0 although one
    // row was read.
    EXPECT_EQ(page.total, 0);
    EXPECT_DOUBLE_EQ(page.list.at(0).diff_qty, -1.5);
    EXPECT_EQ(reread(page), page.toJson());
    EXPECT_EQ(keysOf(page.list.at(0).toJson()).size(), 10u);

    // An unset house_id is sent as empty text, while operator_id and maker_id go out as 0. Once
    // set, house_id is sent as a number, as the check with 4 shows.
    const Json q = PddTransRequest{.page_num = 1}.toJson();
    EXPECT_EQ(q, j(R"({"desc":true,"end_date":"","hide_no_diff":false,"house_id":"","operator_id":0,"maker_id":0,
        "page_num":1,"page_size":10,"start_date":"","status":"NORMAL","strcmp":"","order_by":"BILL_DATE","product_code":""})"));
    EXPECT_EQ(PddTransRequest{.house_id = 4}.toJson().at("house_id"), 4);
}

// Two kinds of unset field differ here: company_id, page_size and fuzzy_code go out with defaults,
// while maker_id and shop_id have no key at all until they are set.
TEST(CommonTransRequest, UnsetOptionalsAreNotSent)
{
    const Json q = CommonTransRequest{.page_num = 2}.toJson();
    EXPECT_EQ(q.at("company_id"), 0);
    EXPECT_EQ(q.at("page_size"), 10);
    EXPECT_EQ(q.at("fuzzy_code"), "");
    EXPECT_FALSE(q.contains("maker_id"));
    EXPECT_FALSE(q.contains("shop_id"));
    // Vectors are compared, so this fixes the order of the keys as well as their names.
    EXPECT_EQ(keysOf(q), (std::vector<std::string>{"company_id", "start_date", "end_date", "fuzzy_code", "fuzzy_express_num",
                                                  "fuzzy_remark", "order_by", "page_num", "page_size", "product_code",
                                                  "product_id", "status", "desc", "strcmp"}));
    const Json pur = CommonTransRequest{.maker_id = 3, .type = QStringLiteral("ALL"), .item_type = QStringLiteral("PUR")}.toJson();
    EXPECT_EQ(pur.at("maker_id"), 3);
    EXPECT_EQ(keysOf(pur).back(), "item_type");
}
