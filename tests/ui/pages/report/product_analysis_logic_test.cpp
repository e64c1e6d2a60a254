// The goods report controller against the sandbox: the ranking's rows, the list and export
// queries, the sort keys, search and category, and a late answer of an old range.
#include "report_fixture.h"

#include "ui/pages/report/product_analysis/product_analysis_logic.h"

using namespace reporttest;

namespace {

// Runs the goods report controller without a page. makeGoods() registers a ProductAnalysisLogic on
// the recording ports and returns it once the first load has gone quiet. From there the tests
// drive the controller and compare the last recorded request bodies with exportQuery(), or swap
// the sandbox's ranking answer and read hotSaleList() back. The records test at the end needs no
// sandbox and checks only the JSON parsing.
class GoodsReport : public ReportFixture {
protected:
    ProductAnalysisLogic *goods = nullptr;

    ProductAnalysisLogic *makeGoods(std::optional<TimeItem> range = std::nullopt)
    {
        goods = DI::put(new ProductAnalysisLogic(ports));
        // Set before any waiting, so the first load already asks for this range.
        if (range)
            goods->timeItem = *range;
        // EXPECT rather than ASSERT, because gtest's fatal macros return void and cannot be used
        // in a function that returns a value.
        EXPECT_TRUE(waitCount(kProductStats, 1));
        // The wait above covers only the product list; the ranking and the pie may still be
        // unanswered.
        settle();
        return goods;
    }
};

// Builds a ranking answer. Names are numbered by position, zero quantities included, so a test can
// tell from the names which rows were dropped.
Json goodsRankRows(std::initializer_list<double> quantities)
{
    Json list = Json::array();
    int i = 0;
    for (double q : quantities)
        list.push_back({{"product_name", "商品" + std::to_string(++i)}, {"unit_name", "个"}, {"spec_name", ""}, {"mqty", q}, {"product_spec", ""}});
    return Json{{"total", list.size()}, {"list", list}};
}

TEST_F(GoodsReport, FirstLoadAsksRankingPieAndListOfTheRange)
{
    makeGoods(customRange(-10, 0)); // the demo's bills of the last days
    const std::string from = toStd(day(-10)), today = toStd(day(0));
    EXPECT_EQ(lastBody(kHotSale), (Json{{"shop_id", nullptr}, {"start_date", from}, {"end_date", today}, {"page_num", 1},
                                        {"page_size", 10}, {"is_desc", 1}}));
    EXPECT_EQ(lastBody(kTypeChart), (Json{{"start_date", from}, {"end_date", today}}));
    EXPECT_EQ(lastBody(kProductStats), (Json{{"start_date", from}, {"end_date", today}, {"page_num", 1}, {"page_size", 10},
                                             {"order_by", "SALE"}, {"desc", true}, {"strcmp", ""}, {"product_type_id", nullptr}}));
    // With no category chosen the export sends product_type_id 0, while the list query above sends
    // null.
    EXPECT_EQ(goods->exportQuery(), (Json{{"start_date", from}, {"end_date", today}, {"product_type_id", 0}, {"strcmp", ""},
                                          {"order_by", "SALE"}, {"desc", true}}));
    // The demo bills: the ranking, the pie and the sums come from them.
    EXPECT_FALSE(goods->hotSaleList().isEmpty());
    EXPECT_FALSE(goods->chartDetails().isEmpty());
    EXPECT_GT(goods->sumTotalAmt(), 0.0);
    EXPECT_GE(loadingShown, 1); // viewWillAppear loads with the overlay
}

TEST_F(GoodsReport, RankingKeepsTheFirstFiveWithAQuantity)
{
    // The third row has quantity 0, so 商品3 drops out and 商品6 moves up. Cutting to five before
    // filtering would leave only four names.
    cloud.setData(kHotSale, goodsRankRows({9, 8, 0, 7, 6, 5, 4, 3, 2, 1}));
    makeGoods();
    QStringList names;
    for (const HomeProductHotSale &r : goods->hotSaleList())
        names << r.product_name;
    EXPECT_EQ(names, (QStringList{"商品1", "商品2", "商品4", "商品5", "商品6"}));
    // A negative quantity counts as none too, and the reload must clear the five rows shown
    // before.
    cloud.setData(kHotSale, goodsRankRows({0, -1, 0}));
    goods->loadProductHotSaleData();
    settle();
    EXPECT_TRUE(goods->hotSaleList().isEmpty());
}

TEST_F(GoodsReport, SortKeysCategoryAndSearch)
{
    makeGoods();
    struct Row {
        ListSortType sort;
        const char *key;
        bool desc;
    };
    // Quantity and no sort both use the key SALE, so only the direction separates them; no sort
    // matches the first load's order.
    const Row rows[] = {
        {{SortType::asc, SortTypeName::reportProductProfitAmt}, "PROFIT_AMT", false},
        {{SortType::desc, SortTypeName::reportProductAmt}, "TOTAL_AMT", true},
        {{SortType::asc, SortTypeName::reportProductQty}, "SALE", false},
        {{SortType::normal, SortTypeName::none}, "SALE", true},
    };
    const size_t hot = cloud.requestCount(kHotSale);
    for (const Row &r : rows) {
        // Counted before the change, so the wait ends on this sort's own request and not on an
        // earlier one.
        const size_t n = cloud.requestCount(kProductStats);
        goods->changeSort(r.sort);
        ASSERT_TRUE(waitCount(kProductStats, n + 1));
        EXPECT_EQ(lastBody(kProductStats)["order_by"], r.key);
        EXPECT_EQ(lastBody(kProductStats)["desc"], r.desc);
        EXPECT_EQ(goods->exportQuery()["order_by"], r.key);
    }
    // Lets any stray ranking request show up before the count is compared.
    settle();
    EXPECT_EQ(cloud.requestCount(kHotSale), hot); // sorting reloads only the list

    goods->toChangeCategory(ICategory::create(1001, QStringLiteral("饮料")));
    settle();
    EXPECT_EQ(lastBody(kProductStats)["product_type_id"], 1001);
    EXPECT_EQ(goods->exportQuery()["product_type_id"], 1001);
    EXPECT_EQ(goods->categoryName(), QStringLiteral("饮料"));
    EXPECT_EQ(cloud.requestCount(kHotSale), hot); // nor does the category

    goods->changeSearch(QStringLiteral("矿泉水"));
    settle();
    EXPECT_EQ(lastBody(kProductStats)["strcmp"], "矿泉水");
    EXPECT_EQ(cloud.requestCount(kHotSale), hot + 1); // a search reloads the ranking and the pie too
    for (const ReportProductStatistic &r : goods->items())
        EXPECT_TRUE(r.product_name.contains(QStringLiteral("矿泉水")));
}

TEST_F(GoodsReport, ScanPutsTheCodeIntoTheFieldAndSearches)
{
    makeGoods();
    QString field;
    goods->setSearchFieldText = [&field](const QString &t) { field = t; };
    goods->scanned(QStringLiteral("6952601815900"));
    settle();
    EXPECT_EQ(field, QStringLiteral("6952601815900"));
    EXPECT_EQ(lastBody(kProductStats)["strcmp"], "6952601815900");
}

TEST_F(GoodsReport, LateRankingOfTheOldRangeIsDropped)
{
    makeGoods();
    const std::string yesterday = toStd(day(-1));
    // Yesterday's ranking answers 500 ms late with 99, any other range at once with 5, so the
    // quantity tells which answer was kept.
    cloud.setHandler(kHotSale, [yesterday](const sandbox::RecordedRequest &r) {
        const bool old = r.json().value("start_date", "") == yesterday;
        if (old)
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return sandbox::SandboxCloud::ok(goodsRankRows({old ? 99.0 : 5.0}));
    });
    goods->changeTime(FilterDateDispatcher().installYesterdayItem());
    // Lets yesterday's request go out before the range changes.
    testkit::spin(50);
    goods->changeTime(FilterDateDispatcher().installTodayItem());
    // Needed before settle(), which watches only for new requests and could return after 150 ms,
    // before the late answer arrives.
    testkit::spin(800);
    settle();
    ASSERT_EQ(goods->hotSaleList().size(), 1);
    EXPECT_EQ(goods->hotSaleList().first().mqty, 5.0);
}

TEST(GoodsReportRecords, RowsReadThroughCheck)
{
    const ReportProductStatistic r = ReportProductStatistic::fromJson(
        Json{{"product_name", "可乐"}, {"tax_amt", 3.9}, {"pics", Json::array({"a.png"})}, {"profit_rate", "0.25"}});
    // The fraction is cut, not rounded: 3.9 reads as 3.
    EXPECT_EQ(r.tax_amt, 3);
    EXPECT_EQ(r.pics, QList<QString>{"a.png"});
    EXPECT_DOUBLE_EQ(r.profit_rate, 0.25);
    const ChartDetail c = ChartDetail::fromJson(Json{{"percentage", "12.5%"}, {"product_type_name", "饮料"}, {"sale_num", 3}});
    EXPECT_EQ(c.toJson(), (Json{{"sale_num", 3.0}, {"product_type_name", "饮料"}, {"percentage", "12.5%"}, {"product_type_id", 0}}));
    // An element that is not an object still yields a row, while a value that is not an array
    // yields none.
    EXPECT_EQ(reportRowsOf<HomeProductHotSale>(Json::array({1, Json{{"mqty", 2}}})).size(), 2);
    EXPECT_TRUE(reportRowsOf<HomeProductHotSale>(Json("x")).isEmpty());
}

} // namespace
