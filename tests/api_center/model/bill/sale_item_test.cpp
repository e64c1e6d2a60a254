/*
 * Checks how one sale line is read, written for local use and written as a request. Reading fills
 * neutral values, converts loose types and corrects the flag from the sign of the quantity. The
 * request form turns quantity, amount and discount into text and leaves out local fields, while
 * the local form holds them as they are. The last test watches the console log that writing a line
 * or a bill header produces.
 */
#include "api_center/model/bill/sale_item.h"
#include "api_center/model/bill/sale.h"
#include "common/utils/mine_log_util.h"
#include "../model_test_util.h"

#include <gtest/gtest.h>

using namespace modeltest;

// A line read from an empty map differs from a newly built one: its product_status is empty text,
// while SaleItem{} starts as "NORMAL".
TEST(SaleItem, EmptyMapReadsNeutralValues)
{
    const SaleItem s = SaleItem::fromJson(j("{}"));
    EXPECT_EQ(s.product_type, 1);
    EXPECT_EQ(s.flag, "z");
    EXPECT_EQ(s.product_status, "");
    EXPECT_DOUBLE_EQ(s.qty, 0.0);
    EXPECT_TRUE(s.units.isEmpty() && s.prcs.isEmpty() && s.spec_list.isEmpty() && s.batches_items.isEmpty());
    EXPECT_FALSE(s.activity_detail || s.prc_detail || s.activity);
    EXPECT_EQ(SaleItem{}.product_status, "NORMAL");

    const SaleItem texts = SaleItem::fromJson(
        j(R"({"qty":"2.5","product_id":"31","product_type":0,"is_new":1,"use_batch":null,"prc":null,"unit_name":3})"));
    EXPECT_DOUBLE_EQ(texts.qty, 2.5);
    EXPECT_EQ(texts.product_id, 31);
    // A product_type of 0 is read as 1, the same value a missing key gives.
    EXPECT_EQ(texts.product_type, 1);
    EXPECT_TRUE(texts.is_new);
    EXPECT_FALSE(texts.use_batch);
    EXPECT_EQ(texts.unit_name, "3");
}

// A negative quantity forces "f" even over a given "z". Otherwise a given "f" is kept, also with
// quantity 3, and an empty, null or missing flag becomes "z". Tiny negatives count as zero:
// -0.0000001 still gives "z", while -0.0000002 gives "f".
TEST(SaleItem, FlagFollowsTheSignOfTheQuantity)
{
    const struct {
        const char *json;
        const char *flag;
    } cases[] = {
        {R"({"qty":-2,"flag":"z"})", "f"},       {R"({"qty":-5e-8,"flag":""})", "z"},
        {R"({"qty":3,"flag":"f"})", "f"},        {R"({"qty":"-0.5"})", "f"},
        {R"({"qty":-0.0000002})", "f"},          {R"({"qty":-0.0000001,"flag":null})", "z"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SaleItem::fromJson(j(c.json)).flag, QString::fromLatin1(c.flag)) << c.json;
}

TEST(SaleItem, RequestShapeSendsTextsAndTheComputedDiscount)
{
    // The held discount 0.5 disagrees with the prices on purpose. The request computes prc / oprc
    // * 100 = 8.5 / 10 * 100 = 85 and ignores the 0.5.
    SaleItem s{.oprc = 10, .disc = 0.5, .prc = 8.5, .qty = 1.5, .amt = 12.3};
    s.flag = QStringLiteral("f");
    s.cur_stock = 4;
    const Json request = s.toJson(WhatJson::request);
    // Each text has its own number of decimals: six for the quantity, two for the amount and nine
    // for the discount.
    EXPECT_EQ(request["qty"], "1.500000");
    EXPECT_EQ(request["amt"], "12.30");
    EXPECT_EQ(request["disc"], "85.000000000");
    for (const char *absent : {"flag", "cur_stock", "spec_detail1st_id", "spec_detail2nd_id", "spec_detail3rd_id",
                               "use_batch", "last_stock_prc", "tax_rate", "subtotal_amt"})
        EXPECT_FALSE(request.contains(absent)) << absent;
    const std::vector<std::string> keys = keysOf(request);
    EXPECT_EQ(keys.front(), "id");
    // The three converted values come last, after the units, so the order of the request's keys is
    // fixed as well.
    EXPECT_EQ((std::vector<std::string>(keys.end() - 4, keys.end())),
              (std::vector<std::string>{"units", "qty", "amt", "disc"}));

    // An original price this close to zero counts as zero, so there is no division. The discount
    // is then 100, sent as a number and not as text.
    s.oprc = 0.00000005;
    EXPECT_EQ(s.toJson(WhatJson::request)["disc"], 100.0);
    s.qty = -2.0000004;
    // The double nearest 1.005 lies slightly below it, so rounding the bare binary value would
    // give "1.00". The expected "1.01" needs rounding that allows for this.
    s.amt = 1.005;
    EXPECT_EQ(s.toJson(WhatJson::request)["qty"], "-2.000000");
    EXPECT_EQ(s.toJson(WhatJson::request)["amt"], "1.01");

    // The local form keeps the values as numbers, unrounded, and the held discount 0.5. The tax
    // rate is missing from this form too.
    const Json local = s.toJson();
    EXPECT_EQ(local["disc"], 0.5);
    EXPECT_EQ(local["qty"], -2.0000004);
    EXPECT_EQ(local["flag"], "f");
    EXPECT_FALSE(local.contains("tax_rate"));
    EXPECT_EQ(keysOf(local).back(), "spec_detail3rd_id");
}

// A custom column with empty data stays in the local form but is dropped from the request, so two
// columns become one and the remaining one has header id 1.
TEST(SaleItem, RequestLeavesOutEmptyCustomColumns)
{
    SaleItem s;
    s.custom_header_data_list = {CustomHeaderItem{.custom_data = QStringLiteral("A1"), .custom_form_header_id = 1},
                                 CustomHeaderItem{.custom_data = QString(), .custom_form_header_id = 2}};
    EXPECT_EQ(s.toJson()["custom_header_data_list"].size(), 2u);
    const Json request = s.toJson(WhatJson::request)["custom_header_data_list"];
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0]["custom_form_header_id"], 1);
    // A column read without is_show is shown.
    EXPECT_TRUE(CustomHeaderItem::fromJson(j(R"({"custom_data":"x"})")).is_show);
    EXPECT_FALSE(CustomHeaderItem::fromJson(j(R"({"is_show":false})")).is_show);
}

TEST(SaleItem, NestedRecordsReadAsThePartSays)
{
    // Null means no nested record, but a value of another kind, here 5, still creates one filled
    // with defaults. Code that tests has_value() sees the difference.
    const SaleItem number = SaleItem::fromJson(j(R"({"activity":5,"prc_detail":null})"));
    ASSERT_TRUE(number.activity.has_value());
    EXPECT_EQ(number.activity->product_id, 0);
    EXPECT_FALSE(number.prc_detail.has_value());

    const SaleItem nested = SaleItem::fromJson(j(R"({
        "units":[{"id":1,"name":"个"},{"id":2,"name":"箱","unit_index":1,"ratio_forward":12}],
        "prcs":[{"custom_prc1":"5"}], "spec_list":[{"id":1,"spec_details":[{"id":2}]}],
        "batches_items":[{"batch_id":3,"qty":1}], "bundle_detail":[1,"a",{"b":2}],
        "prc_detail":{"custom_prc10":"9"}, "activity_detail":{"activity_id":4,"activity_disc":80}})"));
    ASSERT_EQ(nested.units.size(), 2);
    EXPECT_DOUBLE_EQ(nested.units[1].ratio_forward, 12.0);
    EXPECT_DOUBLE_EQ(nested.prcs[0].custom_prc1, 5.0);
    EXPECT_EQ(nested.spec_list[0].spec_details[0].id, 2);
    // Bundle details are kept as raw elements, so a number, a text and an object can stand side by
    // side; the typed lists below refuse such elements.
    EXPECT_EQ(nested.bundle_detail.size(), 3);
    EXPECT_DOUBLE_EQ(nested.prc_detail->custom_prc10, 9.0);
    EXPECT_EQ(nested.activity_detail->activity_id, 4);
    EXPECT_EQ(reread(nested), nested.toJson());

    // One element that is not an object makes the whole line throw, whether it is a number, text,
    // list, null or boolean.
    for (const char *json : {R"({"units":[1]})", R"({"prcs":["x"]})", R"({"spec_list":[[]]})",
                             R"({"batches_items":[null]})", R"({"custom_header_data_list":[true]})"})
        EXPECT_THROW(SaleItem::fromJson(j(json)), RecordReadError) << json;
}

// The weighing mark is written but not read back, and the tax rate is not written at all, so a
// copy has false and 0. The product type changes from 0 to 1 on the same trip.
TEST(SaleItem, CopyDropsTheWeighingMarkAndTaxRate)
{
    SaleItem s{.product_type = 0, .tax_rate = 0.13};
    s.is_modify_weight = true;
    const Json local = s.toJson();
    EXPECT_EQ(local["is_modify_weight"], true);
    const SaleItem copy = SaleItem::fromJson(local);
    EXPECT_FALSE(copy.is_modify_weight);
    EXPECT_DOUBLE_EQ(copy.tax_rate, 0.0);
    EXPECT_EQ(copy.product_type, 1);
    // Everything else survives the copy.
    SaleItem rich = SaleItem::fromJson(j(R"({"id":1,"product_name":"苹果","qty":2,"amt":7,"spec_detail2nd_id":5,
        "is_show_stock_tip":true,"custom_prc2":3.3,"origin_qty":1,"flag":"z"})"));
    EXPECT_EQ(reread(rich), rich.toJson());
}

// Writing a line or a header logs the finished map, console only.
TEST(SaleItem, WritingLogsTheFinishedMaps)
{
    QStringList lines;
    // The sink holds a reference to the local list, so it has to be removed before this test ends.
    // The console switch is global as well; its old value is saved and put back.
    MineLogUtil::setConsoleSink([&lines](const QString &line) { lines.append(line); });
    const bool wasOn = MineLogUtil::consoleEnabled();
    MineLogUtil::setConsoleEnabled(true);
    SaleItem l;
    l.id = 71;
    l.product_sku_id = 30010;
    l.product_name = QStringLiteral("秘制卤鸭");
    l.qty = 2;
    l.amt = 39.8;
    const Json line = l.toJson(WhatJson::request);
    SaleBase b;
    b.id = 9001;
    b.remark = QStringLiteral("送货到家");
    b.bill_amt = 39.8;
    const Json head = b.toJson(WhatJson::request);
    // Removed before the first check, so a failing expectation cannot leave the sink installed or
    // the console switched on.
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(wasOn);
    // A long line reaches the console in pieces.
    const QString all = lines.join(QString()).remove(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("activity1111 activity111 activity222 null"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("json json json json: ") + jsonText(line)));
    EXPECT_TRUE(all.contains(QStringLiteral("sale sale json: ") + jsonText(head)));
    // Chinese text must appear in the log as it is, not as escape sequences.
    EXPECT_TRUE(jsonText(head).contains(QStringLiteral("送货到家")));
}
