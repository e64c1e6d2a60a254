// The stock report, the stock flow and the cost adjustment against the sandbox.
#include "report_fixture.h"

#include "answers.h"

#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/report/stock_analysis/stock_adjust/stock_cost_adjust_logic.h"
#include "ui/pages/report/stock_analysis/stock_home/stock_analysis_logic.h"
#include "ui/pages/report/stock_analysis/stock_home/stock_statistic_list_logic.h"

using namespace reporttest;

namespace {

// Tests three controllers of the stock pages: the report with its filters and sums, the flow of
// one goods, and the cost adjustment panel. A report row is the input of the other two: makeFlow
// wraps it in route arguments, and the panel receives it through setUp. Helpers wait until the
// first request is out and answered before a test reads state. Replies come from the sandbox's
// demo data or, where exact counts or failures matter, from a handler, data or envelope set on
// `cloud`. A second fixture further down records how often the panel closes and what its callback
// receives.
class StockReport : public ReportFixture {
protected:
    StockAnalysisLogic *stock = nullptr;

    StockAnalysisLogic *makeStock()
    {
        stock = DI::put(new StockAnalysisLogic(ports));
        EXPECT_TRUE(waitCount(kStockList, 1));
        EXPECT_TRUE(testkit::waitAnswered(5000, kStockList));
        settle();
        return stock;
    }
    StockStatisticListLogic *makeFlow(const StockStatistic &row)
    {
        // The row travels inside SendArguments, from which the flow controller takes the goods id
        // it asks for.
        SendArguments args(QStringLiteral("/hd_stock_statistics_list"), ITransition::push, FromWhere::none, QString(), QString(),
                           std::make_shared<HDStockStatisticListSend>(row));
        auto *flow = DI::put(new StockStatisticListLogic(ports, args));
        EXPECT_TRUE(waitCount(kStockFlow, 1));
        EXPECT_TRUE(testkit::waitAnswered(5000, kStockFlow));
        settle();
        return flow;
    }
    // A flow reply of `count` lines paged as asked, opening stock 7.
    void serveFlowLines(int count)
    {
        // `count` is captured by value because the handler is called after this function has
        // returned.
        cloud.setHandler(kStockFlow, [count](const sandbox::RecordedRequest &r) {
            const Json b = r.json();
            const int64_t page = b.value("page_num", 1), size = b.value("page_size", 10);
            Json list = Json::array();
            // With 101 lines and pages of 100, page 1 gives i = 0 to 99, page 2 gives i = 100
            // alone, and page 3 starts at 200 and gives an empty list.
            for (int64_t i = (page - 1) * size; i < count && i < page * size; ++i)
                list.push_back({{"bill_date", "2026-12-01"}, {"code", "XSD" + std::to_string(i)}, {"bill_type_name", "销售单"},
                                {"in_qty", 0}, {"out_qty", 1}, {"last_qty", 100 - i}, {"bill_id", i + 1}, {"bill_type", 60},
                                {"has_shop_and_house_auth", true}});
            return sandbox::SandboxCloud::ok(Json{{"total", count}, {"list", list}, {"extra", {{"last_qty", 7}}}});
        });
    }
};

TEST_F(StockReport, QueryFiltersAndSortsAsTheReportAsks)
{
    makeStock();
    // Both sides are compared as parsed JSON, so the order of the keys does not matter but a
    // missing or additional key fails.
    EXPECT_EQ(lastBody(kStockList), Json::parse(R"({"start_date":"","end_date":"","page_num":1,"page_size":10,"strcmp":"",
        "product_type_id":0,"order_by":"CUR_STOCK","desc":true,"hide_no_stock":false,"hide_stop":false,"supplier_id":0})"));
    // The demo's goods: the sums are the sandbox's and the rows come by stock, largest first.
    const Json expected = demo.answer(kStockList, lastBody(kStockList))["data"];
    EXPECT_DOUBLE_EQ(stock->sumLastQty(), expected["extra"]["sum_last_qty"].get<double>());
    ASSERT_GE(stock->items().size(), 2);
    EXPECT_GE(stock->items()[0].cur_stock, stock->items()[1].cur_stock);

    struct Row {
        ListSortType sort;
        const char *key;
        bool desc;
    };
    // The last row checks that leaving the sort returns to CUR_STOCK descending, the order of the
    // first load.
    const Row rows[] = {{{SortType::asc, SortTypeName::reportStockTotalPrice}, "CUR_AMT", false},
                        {{SortType::desc, SortTypeName::reportStockQty}, "CUR_STOCK", true},
                        {{SortType::normal, SortTypeName::none}, "CUR_STOCK", true}};
    for (const Row &r : rows) {
        stock->changeSort(r.sort);
        settle();
        EXPECT_EQ(lastBody(kStockList)["order_by"], r.key);
        EXPECT_EQ(lastBody(kStockList)["desc"], r.desc);
    }
    // One at a time: answers of overlapping requests may reach the sandbox in any order.
    stock->setHideNoStock(true);
    settle();
    stock->setHideStop(true);
    settle();
    stock->toChangeCategory(ICategory::create(1001, QStringLiteral("饮料")));
    settle();
    stock->changeSearch(QStringLiteral("水"));
    settle();
    // The filters add up: this one body must carry both switches, the category and the search text
    // set one after another above.
    const Json last = lastBody(kStockList);
    EXPECT_EQ(last["hide_no_stock"], true);
    EXPECT_EQ(last["hide_stop"], true);
    EXPECT_EQ(last["product_type_id"], 1001);
    EXPECT_EQ(last["strcmp"], "水");
    Json exported = stock->getRequest().toJson(); // the export sends the same query (of the next page)
    exported["page_num"] = 1;
    EXPECT_EQ(exported, last);
}

// Two stock reports open at once share one filter state: a new report takes over the one the
// open report holds (its stop switch set off again) and it stays registered until the last goes.
TEST_F(StockReport, ReportsOpenTogetherShareOneFilterState)
{
    const QString tag = QStringLiteral("stockAnalysisFilter");
    makeStock();
    // A QPointer turns null when its object is destroyed, so it shows whether the shared state
    // itself survived and not just that some state is registered.
    QPointer<CommonFilterLogic> shared(DI::find<CommonFilterLogic>(tag));
    ASSERT_FALSE(shared.isNull());
    EXPECT_EQ(stock->filterLogic, shared.data());
    EXPECT_FALSE(shared->hideStopProduct());
    // Switched on by hand so that the reset done by the second report can be seen.
    shared->hideStopProduct = true;

    // The tag of its own lets the second report be registered beside the first, which has none.
    auto *second = DI::put(new StockAnalysisLogic(ports), QStringLiteral("secondReport"));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(waitCount(kStockList, 2));
    EXPECT_TRUE(testkit::waitAnswered(5000, kStockList));
    ASSERT_FALSE(shared.isNull()) << "the open report's filter state was dropped";
    EXPECT_EQ(DI::find<CommonFilterLogic>(tag), shared.data());
    EXPECT_EQ(second->filterLogic, shared.data());
    EXPECT_FALSE(shared->hideStopProduct());

    DI::remove<StockAnalysisLogic>();
    // An object released with deleteLater lives until its DeferredDelete event is delivered.
    // Sending those events here makes the report really gone before the lookup below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DI::find<CommonFilterLogic>(tag), shared.data()); // the second report still holds it
    DI::remove<StockAnalysisLogic>(QStringLiteral("secondReport"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DI::find<CommonFilterLogic>(tag), nullptr);
}

TEST_F(StockReport, SummaryFiguresFollowTheReply)
{
    makeStock();
    cloud.setData(kStockList, Json{{"total", 1}, {"list", Json::array({Json{{"id", 1}}})}, {"extra", {{"sum_last_qty", 12.5}, {"sum_last_amt", 30}}}});
    stock->onRefresh(true);
    ASSERT_TRUE(testkit::waitAnswered(5000, kStockList));
    settle();
    EXPECT_DOUBLE_EQ(stock->sumLastQty(), 12.5);
    cloud.setData(kStockList, Json{{"total", 1}, {"list", Json::array({Json{{"id", 1}}})}});
    stock->onRefresh(true);
    ASSERT_TRUE(testkit::waitAnswered(5000, kStockList));
    settle();
    EXPECT_DOUBLE_EQ(stock->sumLastQty(), 12.5); // no "extra": kept
    // An empty result sets the sums to 0 even though this reply carries 5 for both.
    cloud.setData(kStockList, Json{{"total", 0}, {"list", Json::array()}, {"extra", {{"sum_last_qty", 5}, {"sum_last_amt", 5}}}});
    stock->onRefresh(true);
    ASSERT_TRUE(testkit::waitAnswered(5000, kStockList));
    settle();
    EXPECT_DOUBLE_EQ(stock->sumLastQty(), 0.0);
    EXPECT_DOUBLE_EQ(stock->sumLastAmt(), 0.0);
}

TEST_F(StockReport, FlowOfADemoGoodsShowsItsSalesAndTheOpeningLine)
{
    makeStock();
    StockStatistic water;
    for (const StockStatistic &r : stock->items())
        if (r.id == 3001)
            water = r;
    // If the demo had no goods 3001, `water` would still be a default row; stop before opening a
    // flow for it.
    ASSERT_EQ(water.id, 3001);
    StockStatisticListLogic *flow = makeFlow(water);
    const Json body = lastBody(kStockFlow);
    // The flow covers a fixed span, from 2018 to 30 days ahead, in pages of 100.
    EXPECT_EQ(body, (Json{{"start_date", "2018-01-01"}, {"end_date", toStd(day(30))}, {"page_num", 1}, {"page_size", 100},
                          {"product_id", 3001}, {"product_sku_id", 0}, {"sort_type", 1}}));
    // Needed before first() and last() below, which must not be called on an empty list.
    ASSERT_FALSE(flow->items().isEmpty());
    const qsizetype served = flow->items().size();
    flow->placeOpeningLine(); // as the table does each time it is drawn
    ASSERT_EQ(flow->items().size(), served + 1);
    const StockFlowItem opening = flow->items().last();
    EXPECT_EQ(opening.bill_type_name, QStringLiteral("期初库存"));
    // The newest line's balance is today's stock; the opening stock is what came before all lines.
    EXPECT_DOUBLE_EQ(flow->items().first().last_qty, water.cur_stock);
    // Net movement of the served lines, with mid() leaving out the opening line just added. For
    // example, 3 out and 10 in give 7, so a stock of 40 now means an opening stock of 33. This
    // holds while all lines fit the first page.
    double moved = 0;
    for (const StockFlowItem &l : flow->items().mid(0, served))
        moved += l.in_qty - l.out_qty;
    // A tolerance, because summing doubles line by line can leave a small rounding difference.
    EXPECT_NEAR(opening.last_qty, water.cur_stock - moved, 1e-6);
}

TEST_F(StockReport, FlowOf101LinesLoadsEveryLineThenTheOpeningLine)
{
    // One line more than a page, so the second page holds a single line.
    serveFlowLines(101);
    StockStatistic row;
    row.id = 3001;
    StockStatisticListLogic *flow = makeFlow(row);
    EXPECT_EQ(flow->items().size(), 100);
    flow->placeOpeningLine();
    // 100 lines plus the opening line happen to equal the server's total of 101, so counting the
    // opening line would look like the end of the list.
    ASSERT_EQ(flow->items().size(), 101);
    // The opening line held is not counted: the server's 101st line is still asked for.
    flow->loadMore();
    ASSERT_TRUE(waitCount(kStockFlow, 2));
    ASSERT_TRUE(testkit::waitAnswered(5000, kStockFlow));
    settle();
    EXPECT_EQ(lastBody(kStockFlow)["page_num"], 2);
    flow->placeOpeningLine();
    // 101 lines from the server plus one opening line.
    ASSERT_EQ(flow->items().size(), 102);
    // Index 100 must be the line of page 2: the opening line placed earlier may not stay in the
    // middle of the list.
    EXPECT_FALSE(flow->items().at(100).isOpeningLine());
    EXPECT_EQ(flow->items().at(101).bill_type_name, QStringLiteral("期初库存"));
    // The value comes from extra.last_qty in the reply, not from the balance of the last line.
    EXPECT_DOUBLE_EQ(flow->items().at(101).last_qty, 7.0);
    // The next page brings nothing: the end is reached, the opening line stays last.
    flow->loadMore();
    settle();
    EXPECT_EQ(cloud.requestCount(kStockFlow), 3u);
    flow->placeOpeningLine();
    // Placing it again must not add a second opening line.
    EXPECT_EQ(flow->items().size(), 102);
    EXPECT_EQ(flow->items().last().bill_type_name, QStringLiteral("期初库存"));
}

TEST_F(StockReport, FlowWithoutItsArgumentAsksForNoGoods)
{
    auto *flow = DI::put(new StockStatisticListLogic(ports));
    ASSERT_TRUE(waitCount(kStockFlow, 1));
    EXPECT_EQ(lastBody(kStockFlow)["product_id"], 0);
    EXPECT_EQ(lastBody(kStockFlow)["product_sku_id"], 0);
    settle();
    flow->placeOpeningLine();
    // value(0) gives a default item on an empty list, so a missing opening line fails the
    // comparison instead of crashing. Being at index 0 also shows that no goods lines came before
    // it.
    EXPECT_EQ(flow->items().value(0).bill_type_name, QStringLiteral("期初库存"));
}

TEST_F(StockReport, FlowLinesOpenTheirBillsUnderTheirRights)
{
    StockStatisticListLogic flow{ports};
    // Passing nullopt leaves the key out of the JSON altogether, which is different from sending
    // false.
    auto line = [](int64_t type, std::optional<bool> auth, int64_t id = 5) {
        Json j{{"bill_type", type}, {"bill_id", id}};
        if (auth)
            j["has_shop_and_house_auth"] = *auth;
        return StockFlowItem::fromJson(j);
    };
    flow.nextToBillDetailPage(line(40, true));
    flow.nextToBillDetailPage(line(60, true, 6));
    flow.nextToBillDetailPage(line(30, true, 7));
    flow.nextToBillDetailPage(line(50, true, 8));
    flow.nextToBillDetailPage(line(70, true));
    // Types 40 and 60 both open the sale page, 30 and 50 have their own, and type 70 opens
    // nothing, so five calls leave four entries.
    EXPECT_EQ(opened, (QList<ReportOpened>{{"sale", 5}, {"sale", 6}, {"pur", 7}, {"pdd", 8}}));
    // A line that says nothing about the right is treated as refused.
    flow.nextToBillDetailPage(line(60, std::nullopt));
    EXPECT_EQ(toasts.last(), QStringLiteral("当前用户无查看该单据的权限"));
    // The flag may also arrive as the number 1 and must be read as true.
    EXPECT_TRUE(StockFlowItem::fromJson(Json{{"has_shop_and_house_auth", 1}}).has_shop_and_house_auth);

    // From here the line's own flag is true, so the refusals below come from the clerk's rights.
    // Both records are emptied to compare them whole.
    asClerk({12});
    opened.clear();
    toasts.clear();
    flow.nextToBillDetailPage(line(40, true));
    flow.nextToBillDetailPage(line(60, true));
    flow.nextToBillDetailPage(line(50, true));
    flow.nextToBillDetailPage(line(30, true));
    // One message for each refused bill, in the order of the calls; the purchase bill is the one
    // still allowed.
    EXPECT_EQ(toasts, (QStringList{"当前用户无查看销售退货单权限", "当前用户无查看销售单权限", "当前用户无查看盘点单权限"}));
    EXPECT_EQ(opened, (QList<ReportOpened>{{"pur", 5}}));
}

TEST_F(StockReport, FlowChangeTexts)
{
    // Fixes the decimals at 2, so the texts below also show that trailing zeros are dropped: "+5"
    // and not "+5.00".
    SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
    StockStatisticListLogic flow{ports};
    auto flowLine = [](double in, double out) { return StockFlowItem::fromJson(Json{{"in_qty", in}, {"out_qty", out}}); };
    EXPECT_EQ(flow.changeText(flowLine(5, 0)), QStringLiteral("+5"));
    EXPECT_TRUE(flow.changeIsIncrease(flowLine(5, 0)));
    EXPECT_EQ(flow.changeText(flowLine(0, 2.5)), QStringLiteral("-2.5"));
    EXPECT_FALSE(flow.changeIsIncrease(flowLine(0, 2.5)));
    // 3 in and 3 out cancel to 0, which carries no sign and does not count as an increase.
    EXPECT_EQ(flow.changeText(flowLine(3, 3)), QStringLiteral("0"));
    EXPECT_FALSE(flow.changeIsIncrease(flowLine(3, 3)));
    // The opening line has a balance but no movement, so its change text is empty.
    EXPECT_EQ(flow.changeText(StockFlowItem::openingLine(4)), QString());
}

// ---- cost adjustment ----

class CostAdjust : public ReportFixture {
protected:
    StockCostAdjustLogic *adjust = nullptr;
    int closed = 0;
    // The results handed to the callback; an empty list means that it was not called.
    QList<bool> callbacks;

    // The id is that of a goods in the demo, so an adjustment can be found again in the stock
    // list.
    StockStatistic costRow(double cost)
    {
        StockStatistic r;
        r.id = 3001;
        r.cost_prc = cost;
        return r;
    }
    // Registers a new controller each time, so a test that opens twice removes the previous one
    // first.
    void open(double cost)
    {
        adjust = DI::put(new StockCostAdjustLogic());
        adjust->close = [this] { ++closed; };
        adjust->setUp(costRow(cost), [this](bool ok) { callbacks.append(ok); });
    }
};

// The field reports the clerk's typing and, on losing the focus, its refilled text: a typed value
// is compared with the old cost exactly, a refill of the old cost shown at the price decimals is
// no change (a focus and leave on 1.2345 must not post 1.23).
TEST_F(CostAdjust, SavesOnlyWhatDiffersFromTheOldCost)
{
    struct Row {
        double cost;
        const char *typed;   // the clerk's last edit; nullptr: none
        const char *refill;  // the text reported on losing the focus; nullptr: untouched
        bool sends;
    };
    // Two rows end with the refill "1.23" on a cost of 1.2345 and no typed digits, and send
    // nothing. The row that typed "1.23" has the same final text but sends, so the text alone
    // cannot decide.
    const Row rows[] = {
        {12.5, nullptr, nullptr, false},  {12.5, "12.50", "12.50", false}, {12.5, "12.5", "12.50", false},
        {1.2345, nullptr, "1.23", false}, {1.2345, nullptr, nullptr, false}, // focus and leave
        {1.2345, "", "1.23", false},      // emptied: refilled with the old text
        {1.2345, "1.23", "1.23", true},   // typed deliberately: 1.23 is not 1.2345
        {12.5, "15", "15.00", true},
    };
    // A running total: the requests are not cleared between rows, so rows that send nothing must
    // leave it as it was.
    size_t sent = 0;
    for (const Row &r : rows) {
        const std::string name = std::to_string(r.cost) + " " + (r.typed ? r.typed : "-") + " " + (r.refill ? r.refill : "-");
        closed = 0;
        open(r.cost);
        // An edit by the clerk reports through typed and then inputChanged; the refill below uses
        // inputChanged alone, and that is how the two are told apart.
        if (r.typed) {
            adjust->typed(QString::fromLatin1(r.typed));
            adjust->inputChanged(QString::fromLatin1(r.typed));
        }
        if (r.refill)
            adjust->inputChanged(QString::fromLatin1(r.refill));
        adjust->onSure();
        if (r.sends) {
            ASSERT_TRUE(waitCount(kCostAdjust, ++sent)) << name;
            EXPECT_DOUBLE_EQ(lastBody(kCostAdjust)["items"][0]["cost_prc"].get<double>(), adjust->actualCostPrc()) << name;
        }
        settle();
        // The panel closes in both cases: at once when nothing changed, or after the successful
        // request.
        EXPECT_EQ(closed, 1) << name;
        EXPECT_EQ(cloud.requestCount(kCostAdjust), sent) << name;
        DI::remove<StockCostAdjustLogic>();
    }
}

TEST_F(CostAdjust, ChangedValueIsSentThenReloadsClosesAndToasts)
{
    open(12.5);
    adjust->inputChanged(QStringLiteral("15"));
    adjust->onSure();
    ASSERT_TRUE(waitCount(kCostAdjust, 1));
    settle();
    EXPECT_EQ(cloud.requestCount(kCostAdjust), 1u);
    // sys_cost_prc carries the old cost next to the new one, here 12.5 and 15.
    EXPECT_EQ(lastBody(kCostAdjust), (Json{{"base", {{"remark", ""}}},
                                           {"items", Json::array({{{"product_id", 3001}, {"product_sku_id", 0}, {"cost_prc", 15.0},
                                                                   {"sys_cost_prc", 12.5}, {"remark", ""}}})}}));
    EXPECT_EQ(callbacks, QList<bool>{true});
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(toasts.last(), QStringLiteral("成功"));
    // The sandbox applied it: the stock report shows the new cost.
    double adjusted = -1;
    // A page of 100 instead of the usual 10, so that goods 3001 is among the rows. If it is not,
    // `adjusted` keeps -1 and the comparison fails.
    const Json stockAnswer = demo.answer(kStockList, Json{{"page_size", 100}});
    for (const Json &r : stockAnswer["data"]["list"])
        if (r["id"] == 3001)
            adjusted = r["cost_prc"].get<double>();
    EXPECT_DOUBLE_EQ(adjusted, 15.0);

    // A cost with more decimals than the price decimals, really changed, is sent as typed.
    DI::remove<StockCostAdjustLogic>();
    open(1.2345);
    // 1.24 differs from 1.2345 and also from its displayed form 1.23, so it counts as a change
    // even without a call to typed.
    adjust->inputChanged(QStringLiteral("1.24"));
    adjust->onSure();
    ASSERT_TRUE(waitCount(kCostAdjust, 2));
    EXPECT_EQ(lastBody(kCostAdjust)["items"][0]["cost_prc"], 1.24);
}

TEST_F(CostAdjust, FailureKeepsThePanelAndARetrySendsAgain)
{
    open(12.5);
    // The envelope stays in place, so the retry is refused as well; the test asks just that it is
    // sent.
    cloud.setEnvelope(kCostAdjust, Json{{"code", "B0001"}, {"msg", "调整失败"}, {"data", nullptr}});
    adjust->inputChanged(QStringLiteral("9"));
    adjust->onSure();
    ASSERT_TRUE(waitCount(kCostAdjust, 1));
    settle();
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(callbacks.isEmpty());
    EXPECT_EQ(toasts.last(), QStringLiteral("调整失败"));
    EXPECT_DOUBLE_EQ(adjust->actualCostPrc(), 9.0);
    // No new input comes before this, so the failure must have left 9 as a changed value that can
    // be sent again.
    adjust->onSure();
    ASSERT_TRUE(waitCount(kCostAdjust, 2));
}

TEST_F(CostAdjust, EachBuildTakesTheRowItsCostAndCallback)
{
    open(12.5);
    // Leaves an unsaved edit behind, which the next setUp has to discard.
    adjust->typed(QStringLiteral("20"));
    adjust->inputChanged(QStringLiteral("20"));
    StockStatistic other = costRow(8);
    other.id = 3002;
    QList<bool> second;
    adjust->setUp(other, [&second](bool ok) { second.append(ok); }); // the panel built again for another row
    EXPECT_EQ(adjust->stock.id, 3002);
    EXPECT_DOUBLE_EQ(adjust->actualCostPrc(), 8.0);
    EXPECT_DOUBLE_EQ(adjust->lastCostPrc(), 8.0);
    adjust->onSure(); // nothing typed since: unchanged
    settle();
    EXPECT_EQ(closed, 1);
    // Had the 20 survived, it would differ from the new cost of 8 and a request would have gone
    // out.
    EXPECT_EQ(cloud.requestCount(kCostAdjust), 0u);
    // An emptied field counts as 0, not as the old cost.
    adjust->inputChanged(QString());
    EXPECT_DOUBLE_EQ(adjust->actualCostPrc(), 0.0);
    adjust->typed(QStringLiteral("9"));
    adjust->inputChanged(QStringLiteral("9"));
    adjust->onSure();
    ASSERT_TRUE(waitCount(kCostAdjust, 1));
    settle();
    EXPECT_EQ(lastBody(kCostAdjust)["items"][0]["product_id"], 3002);
    EXPECT_EQ(second, QList<bool>{true});
    // The result goes to the callback of the latest setUp; the one from open() must not hear of
    // it.
    EXPECT_TRUE(callbacks.isEmpty());
}

} // namespace
