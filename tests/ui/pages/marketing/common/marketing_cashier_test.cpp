// The cashier road of an activity: a time-limited discount saved through the editor is sold at the
// activity price, and once finished the next sale is at full price again, on the sales the
// sandbox records. The sandbox runs on the machine's own clock, so the activity's dates and week
// days are taken from it.
#include "../marketing_fixture.h"

#include <QDate>

namespace {

using namespace marketingtest;

constexpr int64_t kRoadOrange = 3006; // 橙汁饮料, 8.50
constexpr int64_t kRoadTea = 3003;    // 绿茶饮料, 3.50

class MarketingCashierRoad : public MarketingFixture {
protected:
    // The goods row of the sale chooser's current page.
    std::optional<ProductTransItem> roadRow(int64_t goodsId) const
    {
        for (const ProductTransItem &r : logic->saleChooser()->products())
            if (r.id == goodsId)
                return r;
        return std::nullopt;
    }

    static SaleItem roadLine(int64_t goodsId, const char *name, double prc)
    {
        SaleItem l;
        l.id = l.product_id = goodsId;
        l.product_sku_id = goodsId * 10;
        l.product_name = QString::fromUtf8(name);
        l.unit_name = QStringLiteral("瓶");
        l.prc = prc;
        return l;
    }

    // A discount of 80 on both goods, from yesterday for a month, on today's week day and the next.
    int64_t createRoadDiscount()
    {
        makeTab();
        auto *edit = DI::put(new MarketingEditLogic(ports));
        edit->initMarketingData(1);
        edit->operation = Operation::add;
        const QDate today = now.date(); // the program's and the demo shop's fake day
        edit->toChangeName(QStringLiteral("饮料周中8折"));
        edit->toChangeDisc(80.0);
        edit->toChooseDate(today.addDays(30).toString(QStringLiteral("yyyy-MM-dd")),
                           today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
        edit->toChangeRepeatType(2);
        edit->toChangeWeekDays(QStringLiteral("%1,%2").arg(today.dayOfWeek()).arg(today.dayOfWeek() % 7 + 1));
        edit->chooser()->selectedProducts.set(
            {roadLine(kRoadOrange, "橙汁饮料", 8.5), roadLine(kRoadTea, "绿茶饮料", 3.5)});
        edit->chooser()->onSure(); // the goods come through the chooser's "确定"
        const size_t before = cloud.requestCount(kActCreate);
        edit->toSave();
        EXPECT_TRUE(waitCount(kActCreate, before + 1));
        const Json running = demo.answer(kActList, Json{{"status", 2}, {"page_num", 1}, {"page_size", 10}});
        for (const Json &row : running["data"]["list"])
            if (row["activity_base"]["name"] == "饮料周中8折")
                return row["activity_base"]["id"];
        return 0;
    }

    // The cashier shows its tab again: a marked chooser reloads its goods.
    void showCashierAgain()
    {
        const size_t lists = cloud.requestCount("/v1/baseinfo/product/query/list");
        logic->viewDidAppear();
        ASSERT_TRUE(waitCount("/v1/baseinfo/product/query/list", lists + 1));
        ASSERT_TRUE(testkit::waitUntil([this] { return !logic->saleChooser()->isLoadingProducts(); }));
    }

    // One orange tapped on its tile and paid in cash; the sale as the sandbox recorded it.
    Json sellOneOrange()
    {
        const std::optional<ProductTransItem> row = roadRow(kRoadOrange);
        EXPECT_TRUE(row.has_value());
        if (!row)
            return Json();
        logic->saleChooser()->handleSelectProduct(row->id, *row);
        EXPECT_TRUE(testkit::waitUntil([this] { return logic->sale().items.size() == 1; }));
        const int64_t lastBill = logic->collectMoneyLogic->billId;
        logic->gotoCollectMoney();
        logic->collectMoneyLogic->doCashPay();
        EXPECT_TRUE(testkit::waitUntil([this, lastBill] { return logic->collectMoneyLogic->billId != lastBill; }));
        const Json bill = demo.answer(paypaths::kSaleDetail, Json{{"id", logic->collectMoneyLogic->billId}})["data"];
        // The next sale starts with an empty cart.
        EXPECT_TRUE(testkit::waitUntil([this] { return logic->sale().items.isEmpty(); }, 3000));
        return bill;
    }
};

TEST_F(MarketingCashierRoad, DiscountedUntilFinishedThenFullPrice)
{
    makeCashier();
    ASSERT_TRUE(testkit::waitUntil([this] { return roadRow(kRoadOrange).has_value(); }));
    EXPECT_FALSE(roadRow(kRoadOrange)->activity.has_value());

    const int64_t id = createRoadDiscount();
    ASSERT_GT(id, 0);
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->saleChooser()->isNeedRefresh; }));
    showCashierAgain();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(logic->saleChooser()->isNeedRefresh);
    ASSERT_TRUE(roadRow(kRoadOrange)->activity.has_value());
    EXPECT_TRUE(roadRow(kRoadOrange)->activity->in_activity);

    const Json discounted = sellOneOrange();
    ASSERT_EQ(discounted["items"].size(), 1u) << discounted.dump();
    const Json &line = discounted["items"][0];
    EXPECT_EQ(line["product_id"], kRoadOrange);
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(line["disc"]), 80.0);
    EXPECT_NEAR(Check::checkDoubleValue(line["amt"]), 6.80, 1e-9);
    EXPECT_NEAR(Check::checkDoubleValue(discounted["base"]["total_amt"]), 6.80, 1e-9);

    // "结束" from the list: the chooser is marked, and the next sale is at the full 8.50.
    Marketing finished;
    finished.activity_base.id = id;
    tab->toFinishActivity(finished);
    ASSERT_TRUE(waitCount(kActFinish, 1));
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->saleChooser()->isNeedRefresh; }));
    showCashierAgain();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(roadRow(kRoadOrange)->activity.has_value());

    const Json full = sellOneOrange();
    ASSERT_EQ(full["items"].size(), 1u) << full.dump();
    EXPECT_DOUBLE_EQ(Check::checkDoubleValue(full["items"][0]["disc"]), 100.0);
    EXPECT_NEAR(Check::checkDoubleValue(full["items"][0]["amt"]), 8.50, 1e-9);
    EXPECT_NEAR(Check::checkDoubleValue(full["base"]["total_amt"]), 8.50, 1e-9);
}

TEST_F(MarketingCashierRoad, AnUnmarkedChooserKeepsItsGoods)
{
    makeCashier();
    ASSERT_TRUE(testkit::waitUntil([this] { return roadRow(kRoadOrange).has_value(); }));
    testkit::spin(100);
    const size_t lists = cloud.requestCount("/v1/baseinfo/product/query/list");
    logic->viewDidAppear();
    testkit::spin(200);
    EXPECT_EQ(cloud.requestCount("/v1/baseinfo/product/query/list"), lists);
}

} // namespace
