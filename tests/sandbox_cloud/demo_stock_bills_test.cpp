// The demo shop's purchase and stocktake bills, answered in-process: paging, filters, sums,
// modification and voiding, and the stock they move.
#include "api_center/model/bill/pdd.h"
#include "api_center/model/bill/pur.h"
#include "demo_data.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using sandbox::Json;

class DemoStockBills : public ::testing::Test {
protected:
    sandbox::DemoData demo;
    // googletest builds a new fixture object for each test, so each one works on its own DemoData,
    // loaded before its body runs. A failed ASSERT_TRUE here keeps that body from running at all.
    void SetUp() override { ASSERT_TRUE(demo.load(sandbox::DemoData::defaultDemoDir())) << demo.error(); }

    Json stockAsk(const std::string &path, const Json &body) { return demo.answer(path, body); }
    // Creates a bill and hands back its id for the later queries. The amounts in the base are
    // fixed at 10 whatever the items are, so tests may rely on the stock but not on the money. The
    // check is an EXPECT because ASSERT macros need a function that returns void.
    int64_t stockPur(const Json &items, const char *date = "2026-12-15", int64_t supplier = 201)
    {
        const Json out = stockAsk("/v1/bill/pur/create", Json{{"base", {{"company_id", supplier}, {"bill_date", date}, {"disc", 100},
                                                                       {"total_amt", 10}, {"bill_pay_amt", 10}}},
                                                              {"items", items}});
        EXPECT_EQ(out["code"], "00000") << out.dump();
        return out["data"]["id"].get<int64_t>();
    }
    // Takes the body by value because it adds the page size to it. With 100 rows a page the demo's
    // bills fit one page, which the comparison of the total with the number of rows relies on.
    PurTrans stockPurList(Json body)
    {
        body["page_size"] = 100;
        return PurTrans::fromJson(stockAsk("/v1/bill/pur/query/list", body)["data"]);
    }
};

// One line of product 3001 in its unit 0. The sign of the quantity decides the kind of bill: 24
// lists as a purchase, -4 as a return.
Json stockWater(double qty) { return Json::array({{{"product_id", 3001}, {"product_sku_id", 30010}, {"unit_index", 0}, {"qty", qty}}}); }

} // namespace

TEST_F(DemoStockBills, PurchasesMoveTheStockAndListByKindAndStatus)
{
    // Stock is compared with this starting value, so the test does not depend on what the demo
    // data holds: +24, then -4, gives before + 20.
    const double before = demo.goodsStock(3001);
    const int64_t bought = stockPur(stockWater(24));
    EXPECT_DOUBLE_EQ(demo.goodsStock(3001), before + 24);
    const int64_t returned = stockPur(stockWater(-4));
    EXPECT_DOUBLE_EQ(demo.goodsStock(3001), before + 20);

    const auto ids = [](const PurTrans &t) {
        std::set<int64_t> out;
        for (const PurTransItem &r : t.list)
            out.insert(r.id);
        return out;
    };
    EXPECT_TRUE(ids(stockPurList({{"item_type", "PUR"}})).count(bought));
    EXPECT_FALSE(ids(stockPurList({{"item_type", "PUR"}})).count(returned));
    EXPECT_TRUE(ids(stockPurList({{"item_type", "RETURN"}})).count(returned));
    EXPECT_TRUE(ids(stockPurList({{"product_code", "6952601815900"}})).count(bought));
    EXPECT_FALSE(ids(stockPurList({{"company_id", 202}})).count(bought));

    // Voided: out of the stock and hidden unless every status is asked for.
    EXPECT_EQ(stockAsk("/v1/bill/pur/invalid", {{"id", bought}, {"operate", 2}})["code"], "00000");
    // Voiding takes back the 24 of the first bill while the return's -4 stays: before + 20 - 24 =
    // before - 4.
    EXPECT_DOUBLE_EQ(demo.goodsStock(3001), before - 4);
    EXPECT_FALSE(ids(stockPurList({{"status", "NORMAL"}})).count(bought));
    EXPECT_TRUE(ids(stockPurList({{"status", "ALL"}})).count(bought));
    // A second voiding is refused by message, so the stock cannot be taken back twice.
    EXPECT_EQ(stockAsk("/v1/bill/pur/invalid", {{"id", bought}})["msg"], "单据已作废");

    // The sums add up the rows.
    const PurTrans all = stockPurList({{"status", "ALL"}});
    double pay = 0;
    for (const PurTransItem &r : all.list)
        pay += r.pay_amt;
    EXPECT_NEAR(all.sum_pay_amt, pay, 0.005);
    EXPECT_EQ(all.total, int64_t(all.list.size()));
}

TEST_F(DemoStockBills, AnUpdateReplacesTheBillAndItsStock)
{
    const double before = demo.goodsStock(3001);
    const int64_t id = stockPur(stockWater(10));
    // The detail's data goes back as the update's body with one quantity changed; it carries the
    // bill's own id in its base.
    Json body = stockAsk("/v1/bill/pur/query/detail", {{"id", id}})["data"];
    body["items"][0]["qty"] = "4.000000";
    EXPECT_EQ(stockAsk("/v1/bill/pur/update", body)["data"]["id"], id);
    // The old lines are undone before the new ones count: +10 - 10 + 4 leaves before + 4, not
    // before + 14.
    EXPECT_DOUBLE_EQ(demo.goodsStock(3001), before + 4);
    const Pur saved = Pur::fromJson(stockAsk("/v1/bill/pur/query/detail", {{"id", id}})["data"]);
    EXPECT_DOUBLE_EQ(saved.items[0].qty, 4);
    // The discount went out as 100 at creation and reads back through the model as the factor 1.0.
    EXPECT_DOUBLE_EQ(saved.base.disc, 1.0);
    EXPECT_EQ(stockAsk("/v1/bill/pur/update", Json{{"base", {{"id", 1}}}, {"items", stockWater(1)}})["msg"], "单据不存在");
}

TEST_F(DemoStockBills, StocktakesSetTheCountedStockAndUndoItWhenVoided)
{
    const double before = demo.goodsStock(3002);
    const Json items = Json::array({{{"product_id", 3002}, {"product_sku_id", 30020}, {"unit_index", 0}, {"current_qty", before},
                                     {"actual_qty", before - 3}, {"diff_qty", -3}}});
    const Json out = stockAsk("/v1/bill/inventory/create", {{"base", {{"bill_date", "2026-12-15"}, {"remark", "年终"}}}, {"items", items}});
    const int64_t id = out["data"]["id"].get<int64_t>();
    EXPECT_DOUBLE_EQ(demo.goodsStock(3002), before - 3);
    // The search text matches the remark given at creation, which singles out this bill.
    const PddTrans list = PddTrans::fromJson(stockAsk("/v1/bill/inventory/query/list", {{"strcmp", "年终"}})["data"]);
    ASSERT_EQ(list.list.size(), 1);
    EXPECT_EQ(list.list[0].id, id);
    EXPECT_DOUBLE_EQ(list.sum_diff_qty, -3);
    EXPECT_EQ(stockAsk("/v1/bill/inventory/invalid", {{"id", id}})["code"], "00000");
    EXPECT_DOUBLE_EQ(demo.goodsStock(3002), before);
    // A voided stocktake can still be read, and its voiding time marks it.
    EXPECT_FALSE(Pdd::fromJson(stockAsk("/v1/bill/inventory/query/detail", {{"id", id}})["data"]).base.invalid_at.isEmpty());
    EXPECT_EQ(stockAsk("/v1/bill/inventory/create", {{"base", Json::object()}, {"items", Json::array()}})["msg"], "请选择商品");
}
