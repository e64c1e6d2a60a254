/*
 * Checks the export calls from three sides: the pair of codes behind each ExportType, the path and
 * JSON body that each call posts, and the way a file centre answer comes back to the caller. The
 * body checks are rows handed to expectRows, which clears the recorded requests, runs one row,
 * waits for its answer and compares what the cloud received. The last case makes its calls
 * directly, reads a page as ExportTask objects, then turns the same path into a refusal and
 * expects the message in the error callback.
 */
#include "api_center/api/export_api.h"
#include "endpoint_rows.h"

#include "api_center/model/bill/bill_list_request.h"
#include "api_center/model/other/file_task.h"

using namespace apitest;

class ExportApiTest : public EndpointTest {};

// A plain TEST, because the codes are looked up without any request. It needs a suite name of its
// own, since the test framework does not allow TEST and TEST_F in one suite.
TEST(ExportTypeCodes, FileCentreCodesOfEveryKind)
{
    // Each tuple holds the kind, its model_type and its content_type, in that order. The two
    // numbers are easy to swap unnoticed where they are equal, as in productReport (5, 5).
    const std::vector<std::tuple<ExportType, int, int>> rows = {
        {ExportType::productTemplate, 33, 5}, {ExportType::productReport, 5, 5}, {ExportType::stockReport, 9, 1},
        {ExportType::stockFlow, 3, 3},        {ExportType::saleReport, 36, 1},   {ExportType::sale, 35, 1},
        {ExportType::fundReport, 37, 1},      {ExportType::none, 0, 0},
    };
    // Ties the table to the enum: with eight rows, a ninth enumerator fails here until it gets a
    // row. Only the number is compared, so a kind listed twice could hide a missing one.
    ASSERT_EQ(rows.size(), enumCount<ExportType>());
    for (const auto &[type, model, content] : rows) {
        SCOPED_TRACE(enumName(type).toStdString());
        EXPECT_EQ(exportTypeCodes(type).model_type, model);
        EXPECT_EQ(exportTypeCodes(type).content_type, content);
    }
}

TEST_F(ExportApiTest, PathsAndBodies)
{
    CommonTransRequest filter;
    filter.type = QStringLiteral("ALL");
    filter.start_date = QStringLiteral("2026-12-01");
    filter.end_date = QStringLiteral("2026-12-15");
    filter.operator_id = 10001;
    filter.strcmp = QStringLiteral("苹果");
    filter.pay_status = QStringLiteral("ALL");
    filter.maker_id = 9; // not part of the export
    // Like maker_id, this is set so that the exact body comparison fails if the export ever starts
    // to send it.
    filter.company_id = 5;
    CommonTransRequest bare; // optionals unset stay out
    // Five of the exports take this object as it is, and their rows expect it back unchanged.
    const Json query = {{"start_date", "2026-12-01"}, {"end_date", "2026-12-15"}, {"shop_id", 1}};
    // Dumping the same object gives the expected text its key order, which matters because bodies
    // are compared as strings.
    const std::string q = query.dump();
    // The lambdas capture filter, bare and query by reference, which holds because expectRows runs
    // and awaits the rows before it returns. The callers give only a page number, so page_size 10
    // comes from the call itself: stockFlow with page 2 posts codes 3 and 3, page_num 2, page_size
    // 10. In the row for bare, type, operator_id and pay_status are sent as null, the dates and
    // strcmp as empty strings, and status is NORMAL although neither request sets it.
    expectRows({
        {"queryFileCenter stockFlow",
         [](Outcome &o) { ExportApi::queryFileCenter(ApiContext::none(), ExportType::stockFlow, o.onError(), 2, o.onSuccess()); },
         "/v1/baseinfo/filecenter/query/list", R"({"model_type":3,"content_type":3,"page_num":2,"page_size":10})"},
        {"queryFileCenter none",
         [](Outcome &o) { ExportApi::queryFileCenter(ApiContext::none(), ExportType::none, o.onError(), 1, o.onSuccess()); },
         "/v1/baseinfo/filecenter/query/list", R"({"model_type":0,"content_type":0,"page_num":1,"page_size":10})"},
        {"queryFileCenterByIds",
         [](Outcome &o) { ExportApi::queryFileCenterByIds(ApiContext::none(), {90012, 90013}, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/filecenter/query/by/ids", R"({"ids":[90012,90013]})"},
        {"exportProductTemplate", [](Outcome &o) { ExportApi::exportProductTemplate(ApiContext::none(), o.onError(), o.onSuccess()); },
         "/v1/baseinfo/export/product/import", R"({"type":5})"},
        {"exportSaleList", [&](Outcome &o) { ExportApi::exportSaleList(ApiContext::none(), filter, o.onError(), o.onSuccess()); },
         "/v1/bill/export/retail/sale",
         R"({"type":"ALL","start_date":"2026-12-01","end_date":"2026-12-15","operator_id":10001,"status":"NORMAL",)"
         R"("strcmp":"苹果","pay_status":"ALL"})"},
        {"exportSaleList, unset optionals", [&](Outcome &o) { ExportApi::exportSaleList(ApiContext::none(), bare, o.onError(), o.onSuccess()); },
         "/v1/bill/export/retail/sale", R"({"type":null,"start_date":"","end_date":"","operator_id":null,"status":"NORMAL","strcmp":"","pay_status":null})"},
        {"exportSaleReport", [&](Outcome &o) { ExportApi::exportSaleReport(ApiContext::none(), query, o.onError(), o.onSuccess()); },
         "/v1/bill/export/sale/retail/statistics/list", q},
        {"exportProductReport", [&](Outcome &o) { ExportApi::exportProductReport(ApiContext::none(), query, o.onError(), o.onSuccess()); },
         "/v1/report/export/sale/statistics/product", q},
        {"exportStockReport", [&](Outcome &o) { ExportApi::exportStockReport(ApiContext::none(), query, o.onError(), o.onSuccess()); },
         "/v1/baseinfo/export/product/stock", q},
        {"exportStockFlow", [&](Outcome &o) { ExportApi::exportStockFlow(ApiContext::none(), query, o.onError(), o.onSuccess()); },
         "/v1/report/export/stock/statistic/qty", q},
        {"exportFundReport", [&](Outcome &o) { ExportApi::exportFundReport(ApiContext::none(), query, o.onError(), o.onSuccess()); },
         "/v1/report/export/fund/retail/flow", q},
    });
}

TEST_F(ExportApiTest, FileCentrePageReadsAsTasks)
{
    Outcome o;
    ExportApi::queryFileCenter(ApiContext::none(), ExportType::sale, o.onError(), 1, o.onSuccess());
    wait(o);
    ASSERT_EQ(o.successes.size(), 1u);
    // A reference into the outcome's own list, valid as long as o is alive and its successes are
    // not changed.
    const Json &page = o.successes[0];
    EXPECT_EQ(page["total"], 2);
    const ExportTask ready = ExportTask::fromJson(page["list"][0]);
    // 35 is the model_type that the code table above gives for ExportType::sale, the kind asked
    // for here.
    EXPECT_EQ(ready.model_type, 35);
    EXPECT_FALSE(ready.file_path.isEmpty());
    // The second task has no file, and this must read as an empty path so that a caller can tell
    // it from a finished one.
    EXPECT_TRUE(ExportTask::fromJson(page["list"][1]).file_path.isEmpty());

    // Set only after the first answer has been handled, because it replaces the answer of the path
    // that the first half relies on.
    refuse("/v1/baseinfo/filecenter/query/list", "查询失败");
    Outcome bad;
    ExportApi::queryFileCenter(ApiContext::none(), ExportType::sale, bad.onError(), 1, bad.onSuccess());
    wait(bad);
    ASSERT_EQ(bad.errors.size(), 1u);
    // The cloud's own msg must arrive unchanged as the second part of the error pair; the first
    // part is left unchecked.
    EXPECT_EQ(bad.errors[0].second, QStringLiteral("查询失败"));
}
