// The sales report controller against the sandbox: its three requests, the sort cycle, a range
// change, a late answer for an old range, the export query and the AI hand-off.
#include "report_fixture.h"

#include "ui/pages/report/sale_analysis/sale_analysis_logic.h"

using namespace reporttest;

namespace {

// Runs the sales report controller against the fixture's cloud and checks both what it sends and
// what it shows afterwards. Most tests start with makeSale, which registers the controller,
// optionally sets its range and lets the first load finish, then change one thing and look at the
// recorded requests. Expected figures mostly come from asking the sandbox's own `demo` the same
// question, so they follow its data and today's date. Request counts add up within a test, so
// those that count afresh call clearRequests after the first load.
class SaleReport : public ReportFixture {
protected:
    SaleAnalysisLogic *sale = nullptr;

    // Registered as the report tab does it; the range is set before its first load.
    SaleAnalysisLogic *makeSale(std::optional<TimeItem> range = std::nullopt)
    {
        sale = DI::put(new SaleAnalysisLogic(ports));
        if (range)
            sale->timeItem = *range;
        // EXPECT and not ASSERT: a gtest ASSERT returns without a value, which a function with a
        // result cannot do.
        EXPECT_TRUE(waitCount(kSaleOrders, 1));
        settle();
        return sale;
    }
};

TEST_F(SaleReport, FirstLoadAsksTheThreePartsWithTheirBodies)
{
    // Starting ten days back gives the overview another start date than the trend's day(-6), so
    // the two statistics requests can be told apart below.
    makeSale(customRange(-10, 0)); // the demo's bills of the last days
    ASSERT_EQ(cloud.requestCount(kSaleOrders), 1u);
    ASSERT_EQ(cloud.requestCount(kSaleStats), 2u); // the overview and the trend
    EXPECT_EQ(lastBody(kSaleOrders), Json::parse(R"({"page_num":1,"start_date":")" + day(-10).toStdString() +
                                                 R"(","end_date":")" + day(0).toStdString() +
                                                 R"(","shop_id":null,"company_id":null,"company_type_id":null,"operator_id":null,"page_size":10,"order_by":1,"strcmp":"","desc":true})"));
    // The overview asks the range, the trend the last 7 days (their order on the wire is free).
    std::vector<Json> stats = bodies(kSaleStats);
    // ISO dates sort as text in date order, so descending puts the trend (day -6) at index 0 and
    // the overview (day -10) at index 1.
    std::sort(stats.begin(), stats.end(), [](const Json &a, const Json &b) { return a["start_date"] > b["start_date"]; });
    EXPECT_EQ(stats[0], (Json{{"start_date", toStd(day(-6))}, {"end_date", toStd(day(0))}, {"group_type", 1}, {"need_item", true}}));
    EXPECT_EQ(stats[1], (Json{{"start_date", toStd(day(-10))}, {"end_date", toStd(day(0))}, {"group_type", 1}, {"need_item", true}}));

    // The demo's own bills of today: the overview is what the sandbox computes from them.
    const Json expected = demo.answer(kSaleStats, stats[1])["data"];
    EXPECT_DOUBLE_EQ(sale->salesAmt(), expected["sales_amt"].get<double>());
    EXPECT_DOUBLE_EQ(sale->salesNum(), expected["sales_num"].get<double>());
    // Without this the two comparisons above would also hold for a sandbox with no sales, as 0
    // equals 0.
    EXPECT_GT(sale->salesAmt(), 0.0);
    // One point a day from day(-6) to day(0), both ends included, makes 7.
    EXPECT_EQ(sale->trendData().spots.size(), 7);
    EXPECT_EQ(sale->trendData().xLabels.last(), day(0));
    EXPECT_FALSE(sale->items().isEmpty());
}

TEST_F(SaleReport, TheTrendIsGroupedAsTheRangeIsWhateverItsSpan)
{
    struct Case {
        const char *name;
        TimeItem range;
        TimeType type;
        bool thirty;
        int group;
    };
    const FilterDateDispatcher dates;
    // The expected group follows the range's timeType (month gives 2, day gives 1), also for the
    // trend, although that spans just 7 or 30 days.
    const std::vector<Case> cases{
        {"this month by month, 30 days", dates.installThisMonthItem(), TimeType::month, true, 2},
        {"last month by month, 7 days", dates.installLastMonthItem(), TimeType::month, false, 2},
        {"last month by day, 30 days", dates.installLastMonthItem(), TimeType::day, true, 1},
        {"custom days, 7 days", customRange(-10, -2), TimeType::day, false, 1},
    };
    makeSale();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing in each round keeps the counts below per case: two statistics requests and one
        // list request.
        cloud.clearRequests();
        TimeItem range = c.range;
        range.timeType = c.type;
        // Set before changeTime, as the trend request sent by that call takes its start from this
        // flag.
        sale->isThirtyDays = c.thirty;
        sale->changeTime(range);
        ASSERT_TRUE(waitCount(kSaleStats, 2));
        settle();
        // The trend is the request that ends today and starts 6 or 29 days before.
        std::vector<Json> stats = bodies(kSaleStats);
        ASSERT_EQ(stats.size(), 2u);
        const std::string trendStart = toStd(day(c.thirty ? -29 : -6));
        const auto isTrend = [&](const Json &b) { return b["start_date"] == trendStart && b["end_date"] == toStd(day(0)); };
        const auto trend = std::find_if(stats.begin(), stats.end(), isTrend);
        ASSERT_NE(trend, stats.end());
        // Exactly two requests were asserted, so whichever is not the trend is the overview; their
        // order is not fixed.
        const Json &overview = trend == stats.begin() ? stats[1] : stats[0];
        // The range holds its days as yyyyMMdd but the request carries dashes: "20240501" goes out
        // as "2024-05-01".
        EXPECT_EQ(overview["start_date"], toStd(QDate::fromString(range.begin, QStringLiteral("yyyyMMdd")).toString(QStringLiteral("yyyy-MM-dd"))));
        EXPECT_EQ(overview["group_type"], c.group);
        EXPECT_EQ((*trend)["group_type"], c.group);
        // The chart shows the points the cloud grouped that way.
        const Json answer = demo.answer(kSaleStats, *trend)["data"];
        // The count is taken from the answer because it can depend on the day of the run: 30 days
        // grouped by month may touch one, two or three months.
        EXPECT_EQ(sale->trendData().spots.size(), int(answer["items"].size()));
        EXPECT_EQ(sale->trendData().xLabels.last().toStdString(), answer["items"].back()["date"].get<std::string>());
        EXPECT_EQ(cloud.requestCount(kSaleOrders), 1u); // a range change reloads every part
    }
    EXPECT_GE(loadingShown, 1);
}

TEST_F(SaleReport, SortCyclesReloadOnlyTheList)
{
    makeSale();
    cloud.clearRequests();
    struct Step {
        SortType type;
        int64_t orderBy;
        bool desc;
    };
    // The amount column sends order_by 2 in both directions; the normal state goes back to what
    // the first load sent, order_by 1 descending.
    const Step steps[] = {{SortType::asc, 2, false}, {SortType::desc, 2, true}, {SortType::normal, 1, true}};
    size_t n = 0;
    for (const Step &s : steps) {
        sale->changeSort(ListSortType{s.type, s.type == SortType::normal ? SortTypeName::none : SortTypeName::reportSaleAmt});
        // Stops here if the request is missing, since lastBody would otherwise still show the step
        // before.
        ASSERT_TRUE(waitCount(kSaleOrders, ++n));
        EXPECT_EQ(lastBody(kSaleOrders)["order_by"], s.orderBy);
        EXPECT_EQ(lastBody(kSaleOrders)["desc"], s.desc);
        // The export takes the dates and the order but no paging; the dates are today's because
        // makeSale was given no range.
        EXPECT_EQ(sale->exportQuery(), (Json{{"start_date", toStd(day(0))}, {"end_date", toStd(day(0))}, {"desc", s.desc},
                                              {"order_by", s.orderBy}}));
    }
    settle();
    // The order of the rows does not affect the totals or the trend, so a sort must leave the
    // statistics alone.
    EXPECT_EQ(cloud.requestCount(kSaleStats), 0u);
    // Amount descending: the sandbox orders the rows by their amount.
    sale->changeSort(ListSortType{SortType::desc, SortTypeName::reportSaleAmt});
    settle();
    const QList<CustomerSaleCensusItem> rows = sale->items();
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows[i - 1].total_amt, rows[i].total_amt);
}

TEST_F(SaleReport, LateAnswerForTheOldRangeIsDropped)
{
    makeSale();
    // Yesterday's overview and orders answer slowly; today's (asked next) come first.
    const std::string yesterday = toStd(day(-1));
    // Both dates are compared so that just yesterday's overview is held back; the trend request
    // ends today and is answered at normal speed.
    answerLateWhen(kSaleStats, [yesterday](const Json &b) { return b.value("start_date", "") == yesterday && b.value("end_date", "") == yesterday; }, 600);
    answerLateWhen(kSaleOrders, [yesterday](const Json &b) { return b.value("start_date", "") == yesterday; }, 600);
    sale->changeTime(FilterDateDispatcher().installYesterdayItem());
    // Lets yesterday's requests leave before the range changes again; otherwise there might be no
    // old answer to drop.
    testkit::spin(50);
    sale->changeTime(FilterDateDispatcher().installTodayItem());
    // Longer than the 600 ms delay, so the late answers have arrived by the time the state is
    // checked.
    testkit::spin(900);
    settle();
    const Json today = demo.answer(kSaleStats, Json{{"start_date", toStd(day(0))}, {"end_date", toStd(day(0))}, {"group_type", 1}})["data"];
    EXPECT_DOUBLE_EQ(sale->salesAmt(), today["sales_amt"].get<double>());
    const Json todayRows = demo.answer(kSaleOrders, sale->getRequest().toJson())["data"];
    // Comparing the row count with the total works while today's bills fit the first page of 10.
    EXPECT_EQ(sale->items().size(), int(todayRows["total"].get<int64_t>()));
    for (const CustomerSaleCensusItem &r : sale->items())
        EXPECT_TRUE(r.bill_date.startsWith(day(0))) << r.bill_date.toStdString();
}

TEST_F(SaleReport, FailedOverviewKeepsTheTotalsAndToasts)
{
    makeSale();
    const double before = sale->salesAmt();
    // The code marks the reply as failed; its msg is the text expected in the toast.
    cloud.setEnvelope(kSaleStats, Json{{"code", "B0001"}, {"msg", "统计失败"}, {"data", nullptr}});
    sale->reloadSummaries();
    settle();
    EXPECT_DOUBLE_EQ(sale->salesAmt(), before);
    EXPECT_TRUE(toasts.contains(QStringLiteral("统计失败")));
}

TEST_F(SaleReport, TrendPointsFromTheReply)
{
    // The maximum and minimum are filled in on purpose: without items they must not produce a
    // point.
    const TrendData empty = SaleAnalysisLogic::installSaleTrendSpots(
        Json{{"items", Json::array()}, {"item_max_sales_amt", 99.0}, {"item_min_sales_amt", 1.0}});
    EXPECT_TRUE(empty.spots.isEmpty());
    const TrendData two = SaleAnalysisLogic::installSaleTrendSpots(Json{
        {"items", Json::array({{{"date", "2026-12-01"}, {"sales_amt", 12.5}}, {{"date", "2026-12-02"}, {"sales_amt", "30"}}})},
        {"item_max_sales_amt", 30},
        {"item_min_sales_amt", 12.5}});
    ASSERT_EQ(two.spots.size(), 2);
    // The x value counts from 1, so the second item sits at 2, and its amount is read as a number
    // although the reply has the string "30".
    EXPECT_EQ(two.spots[1], QPointF(2, 30));
    EXPECT_EQ(two.xLabels, (QStringList{"2026-12-01", "2026-12-02"}));
}

TEST_F(SaleReport, AiHandOffNamesThePresetOrTheCustomDays)
{
    makeSale();
    // Assigned directly, without a reload: the message is built from timeItem at the moment of the
    // call.
    sale->timeItem = FilterDateDispatcher().installThisMonthItem();
    sale->openWebViewAiChat();
    TimeItem may;
    may.begin = QStringLiteral("20240501");
    may.end = QStringLiteral("20240531");
    // The custom subtype makes the message spell out both days, where the preset above is named by
    // its word for this month.
    may.timeSubType = TimeSubType::custom;
    sale->timeItem = may;
    sale->openWebViewAiChat();
    ASSERT_EQ(webViews.size(), 2);
    EXPECT_EQ(webViews[0].first, WebEntrance::aiReportSaleAnalyse);
    EXPECT_EQ(webViews[0].second.defMessage, QStringLiteral("请帮我分析本月整体的销售数据及趋势情况，并给出经营建议。"));
    EXPECT_TRUE(webViews[0].second.showHalfScreen);
    EXPECT_TRUE(webViews[0].second.showLoading);
    EXPECT_EQ(webViews[1].second.defMessage,
              QStringLiteral("请帮我分析2024-05-01至2024-05-31整体的销售数据及趋势情况，并给出经营建议。"));
}

TEST_F(SaleReport, MarkedReportReloadsOnceWithTheOverlay)
{
    makeSale();
    cloud.clearRequests();
    sale->viewDidAppear();
    settle();
    // requestCount without a path covers all requests, so an unmarked report must stay entirely
    // silent when it appears.
    EXPECT_EQ(cloud.requestCount(), 0u);
    sale->isNeedRefresh = true;
    // loadingShown keeps counting through the test, so the overlay is proved by growth from this
    // value.
    const int shown = loadingShown;
    sale->viewDidAppear();
    ASSERT_TRUE(waitCount(kSaleOrders, 1));
    settle();
    EXPECT_EQ(cloud.requestCount(kSaleStats), 2u);
    EXPECT_GT(loadingShown, shown);
    // The reload clears the mark, which is why the next viewDidAppear leaves the count at 1.
    EXPECT_FALSE(sale->isNeedRefresh);
    sale->viewDidAppear();
    settle();
    EXPECT_EQ(cloud.requestCount(kSaleOrders), 1u);
}

} // namespace
