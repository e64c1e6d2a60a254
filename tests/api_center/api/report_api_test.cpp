/*
 * Calls the ReportApi queries with fixed dates and compares the path and exact JSON text of each
 * request, then checks that missing dates stop a query before it is sent. The first test builds
 * its request objects up front and hands them to the rows by reference. The second walks a table
 * of calls with empty dates and reads the fixture's toasts and request count to tell a silent
 * refusal from one with a message.
 */
#include "api_center/api/report_api.h"
#include "endpoint_rows.h"

using namespace apitest;

namespace {
const QString kFrom = QStringLiteral("2026-12-01");
const QString kTo = QStringLiteral("2026-12-15");
} // namespace

class ReportApiTest : public EndpointTest {};

TEST_F(ReportApiTest, PathsAndBodies)
{
    // The fields left unset here matter as well: the expected body carries shop, company, company
    // type and operator as null, and a page size of 10.
    SaleCensusRequest census;
    census.page_num = 2;
    census.start_date = kFrom;
    census.end_date = kTo;
    census.order_by = 1;
    census.desc = false;
    // No dates are set, and the row expects the request to go out with both as empty strings. The
    // stock list has no date guard, unlike the queries in the next test.
    StockStatisticRequest stock;
    stock.page_num = 3;
    stock.strcmp = QStringLiteral("水");
    stock.product_type_id = 11;
    stock.order_by = QStringLiteral("CUR_AMT");
    stock.hide_no_stock = true;
    // The acct_ids filter stays unset in this request, so its key must be missing from the list
    // body, while the empty project_ids is still sent as [].
    FundFlowRequest flow;
    flow.start_date = kFrom;
    flow.end_date = kTo;
    flow.trade_types = {0};
    // Copied before the page and filters change, so flow itself keeps page 1 and no account. The
    // two rows then show the acct_ids key absent in one and sent as [11] in the other.
    FundFlowRequest flowOfAccount = flow;
    flowOfAccount.page_num = 2;
    flowOfAccount.acct_ids = QList<int64_t>{11};
    flowOfAccount.trade_types = {3};
    // Built as plain Json instead of a request struct, with a null shop_id on purpose. The row
    // expects exactly this text back, so stripping nulls in this call would fail it.
    const Json qtyQuery = {{"product_id", 3001}, {"product_sku_id", 0}, {"start_date", "2026-12-01"},
                           {"shop_id", nullptr}, {"page_num", 1}};
    // Several bodies hold values the caller never passes, such as need_item in the sales trend or
    // the page size of 10 in the hot sale list. The cost adjustment takes two doubles in a row:
    // the first, 1.35, must arrive as cost_prc and the second, 1.2, as sys_cost_prc. Swapping them
    // would still compile, and this row is what catches it.
    expectRows({
        {"sales trend", [](Outcome &o) { ReportApi::querySalesTrend(ApiContext::none(), kFrom, kTo, 2, o.onError(), o.onSuccess()); },
         "/v1/report/sale/retail/query/statistics",
         R"({"start_date":"2026-12-01","end_date":"2026-12-15","group_type":2,"need_item":true})"},
        {"category chart", [](Outcome &o) { ReportApi::queryProductTypeChart(ApiContext::none(), kFrom, kTo, o.onError(), o.onSuccess()); },
         "/v1/report/sale/product/type/chart", R"({"start_date":"2026-12-01","end_date":"2026-12-15"})"},
        {"hot sale", [](Outcome &o) { ReportApi::queryProductHotSaleList(ApiContext::none(), kFrom, kTo, o.onError(), o.onSuccess()); },
         "/v1/report/homepage/query/hotsale/index",
         R"({"shop_id":null,"start_date":"2026-12-01","end_date":"2026-12-15","page_num":1,"page_size":10,"is_desc":1})"},
        {"goods statistic of one category",
         [](Outcome &o) {
             // Category 11 is passed on as product_type_id 11, and the search text lands in
             // strcmp. Page 2 comes from the argument, while the page size of 10 is filled in by
             // the call.
             ReportApi::queryProductSaleStatistic(ApiContext::none(), kFrom, kTo, 2, "TOTAL_AMT", false, 11, "雪饼", o.onError(),
                                                  o.onSuccess());
         },
         "/v1/report/sale/query/statistics/list/by/product",
         R"({"start_date":"2026-12-01","end_date":"2026-12-15","page_num":2,"page_size":10,"order_by":"TOTAL_AMT",)"
         R"("desc":false,"strcmp":"雪饼","product_type_id":11})"},
        {"goods statistic of every category",
         [](Outcome &o) {
             // A category of 0 means no category filter and must be sent as null, not as 0. The
             // empty search text is still sent as an empty string.
             ReportApi::queryProductSaleStatistic(ApiContext::none(), kFrom, kTo, 1, "SALE", true, 0, "", o.onError(), o.onSuccess());
         },
         "/v1/report/sale/query/statistics/list/by/product",
         R"({"start_date":"2026-12-01","end_date":"2026-12-15","page_num":1,"page_size":10,"order_by":"SALE",)"
         R"("desc":true,"strcmp":"","product_type_id":null})"},
        {"sale orders", [&](Outcome &o) { ReportApi::queryProductCensusDetail(ApiContext::none(), census, o.onError(), o.onSuccess()); },
         "/v1/bill/sale/retail/statistics/list",
         R"({"page_num":2,"start_date":"2026-12-01","end_date":"2026-12-15","shop_id":null,"company_id":null,)"
         R"("company_type_id":null,"operator_id":null,"page_size":10,"order_by":1,"strcmp":"","desc":false})"},
        {"stock", [&](Outcome &o) { ReportApi::queryStockStatistics(ApiContext::none(), stock, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/product/query/stocklist",
         R"({"start_date":"","end_date":"","page_num":3,"page_size":10,"strcmp":"水","product_type_id":11,)"
         R"("order_by":"CUR_AMT","desc":true,"hide_no_stock":true,"hide_stop":false,"supplier_id":0})"},
        {"stock flow: the page's body unchanged, nulls included",
         [&](Outcome &o) { ReportApi::queryStockStatisticQtyList(ApiContext::none(), qtyQuery, o.onError(), o.onSuccess()); },
         "/v1/report/stock/statistic/qty/list", qtyQuery.dump()},
        {"fund overview",
         [](Outcome &o) { ReportApi::queryAccountFundOverview(ApiContext::none(), kFrom, kTo, o.onError(), o.onSuccess()); },
         "/v1/bill/fund/retail/overview", R"({"start_date":"2026-12-01","end_date":"2026-12-15"})"},
        {"accounts", [](Outcome &o) { ReportApi::queryAccountAnalysis(ApiContext::none(), kFrom, kTo, o.onError(), o.onSuccess()); },
         "/v1/bill/fund/retail/account/analysis", R"({"start_date":"2026-12-01","end_date":"2026-12-15"})"},
        {"account changes of every account: unset filters absent",
         [&](Outcome &o) { ReportApi::queryAccountChangeList(ApiContext::none(), flow, o.onError(), o.onSuccess()); },
         "/v1/report/fund/retail/flow/query/list",
         R"({"page_num":1,"page_size":10,"start_date":"2026-12-01","end_date":"2026-12-15","is_desc":1,)"
         R"("project_ids":[],"trade_types":[0]})"},
        {"account changes of one account",
         [&](Outcome &o) { ReportApi::queryAccountChangeList(ApiContext::none(), flowOfAccount, o.onError(), o.onSuccess()); },
         "/v1/report/fund/retail/flow/query/list",
         R"({"page_num":2,"page_size":10,"start_date":"2026-12-01","end_date":"2026-12-15","is_desc":1,)"
         R"("project_ids":[],"acct_ids":[11],"trade_types":[3]})"},
        {"cost adjustment",
         [](Outcome &o) { ReportApi::createCostAdjust(ApiContext::none(), 3001, 0, 1.35, 1.2, o.onError(), o.onSuccess()); },
         "/v1/bill/cost/adjust/create",
         R"({"base":{"remark":""},"items":[{"product_id":3001,"product_sku_id":0,"cost_prc":1.35,)"
         R"("sys_cost_prc":1.2,"remark":""}]})"},
    });
    // The export sends the same query with its nulls; only the list query drops them.
    EXPECT_EQ(flow.toJson().dump(),
              R"({"page_num":1,"page_size":10,"amt_type":null,"start_date":"2026-12-01","end_date":"2026-12-15",)"
              R"("fuzzy_code":null,"fuzzy_link_code":null,"fuzzy_remark":null,"is_desc":1,"project_ids":[],)"
              R"("acct_ids":null,"trade_types":[0]})");
}

// No guard calls back: two refuse silently, two show the toast of the first empty date.
TEST_F(ReportApiTest, EmptyDatesSendNothing)
{
    // The translations wrap each text in brackets, so a toast that skipped the translation table
    // would show the bare text and fail the comparison.
    I18nText::registerTable(QStringLiteral("zh_CN"), {{QStringLiteral("开始时间不能为空"), QStringLiteral("[开始时间不能为空]")},
                                                      {QStringLiteral("结束时间不能为空"), QStringLiteral("[结束时间不能为空]")}});
    // These three requests differ only in which dates are set, so the dates alone decide which
    // toast appears.
    FundFlowRequest noStart;
    noStart.end_date = kTo;
    FundFlowRequest noEnd;
    noEnd.start_date = kFrom;
    FundFlowRequest neither;
    struct Case {
        const char *name;
        std::function<void(Outcome &)> call;
        QString text; // the toast; "" for the silent guards
    };
    // With both dates empty the start is checked first: hot sale and account changes then show the
    // start's text and stay quiet about the end.
    const std::vector<Case> cases = {
        {"trend without an end", [](Outcome &o) { ReportApi::querySalesTrend(ApiContext::none(), kFrom, "", 1, o.onError(), o.onSuccess()); },
         ""},
        {"trend without a start", [](Outcome &o) { ReportApi::querySalesTrend(ApiContext::none(), "", kTo, 1, o.onError(), o.onSuccess()); },
         ""},
        {"chart without dates", [](Outcome &o) { ReportApi::queryProductTypeChart(ApiContext::none(), "", "", o.onError(), o.onSuccess()); },
         ""},
        {"chart without an end",
         [](Outcome &o) { ReportApi::queryProductTypeChart(ApiContext::none(), kFrom, "", o.onError(), o.onSuccess()); }, ""},
        {"hot sale without dates: only the start's text",
         [](Outcome &o) { ReportApi::queryProductHotSaleList(ApiContext::none(), "", "", o.onError(), o.onSuccess()); },
         "[开始时间不能为空]"},
        {"hot sale without an end",
         [](Outcome &o) { ReportApi::queryProductHotSaleList(ApiContext::none(), kFrom, "", o.onError(), o.onSuccess()); },
         "[结束时间不能为空]"},
        {"changes without a start",
         [&](Outcome &o) { ReportApi::queryAccountChangeList(ApiContext::none(), noStart, o.onError(), o.onSuccess()); },
         "[开始时间不能为空]"},
        {"changes without an end",
         [&](Outcome &o) { ReportApi::queryAccountChangeList(ApiContext::none(), noEnd, o.onError(), o.onSuccess()); },
         "[结束时间不能为空]"},
        {"changes without dates",
         [&](Outcome &o) { ReportApi::queryAccountChangeList(ApiContext::none(), neither, o.onError(), o.onSuccess()); },
         "[开始时间不能为空]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The whole toast list is compared for each case, so toasts of the case before must be
        // gone.
        toasts.clear();
        Outcome o;
        c.call(o);
        // Checked straight after the call without waiting, since these guards decide before
        // anything is sent.
        EXPECT_TRUE(o.errors.empty());
        EXPECT_TRUE(o.successes.empty());
        // An empty text has to become an empty list, because a list holding one empty string would
        // expect a blank toast. Comparing whole lists also catches a second toast.
        EXPECT_EQ(toasts, c.text.isEmpty() ? QStringList() : QStringList{c.text});
    }
    // The request count is read once for all nine cases, after the event loop has had time to send
    // anything still queued. A failure here therefore does not say which case sent the request.
    testkit::spin(20);
    EXPECT_EQ(cloud.requestCount(), 0u);
}
