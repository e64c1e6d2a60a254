/*
 * Posts export requests and queries of the file centre's tasks through ApiCall, each on its own
 * route. The export calls ask for a task; the two query calls read task rows back, either by page
 * for one kind or by id. No export call takes an ExportType, so a caller that later lists its task
 * by kind must pick the kind itself. Nothing is kept between calls.
 */
#include "api_center/api/export_api.h"

#include "api_center/model/bill/bill_list_request.h"

// model_type differs for each kind while content_type repeats: productTemplate and productReport
// both have 5 there, and only 33 against 5 in model_type tells them apart.
ExportTypeCodes exportTypeCodes(ExportType type)
{
    switch (type) {
    case ExportType::productTemplate: return {33, 5};
    case ExportType::productReport: return {5, 5};
    case ExportType::stockReport: return {9, 1};
    case ExportType::stockFlow: return {3, 3};
    case ExportType::saleReport: return {36, 1};
    case ExportType::sale: return {35, 1};
    case ExportType::fundReport: return {37, 1};
    case ExportType::none: return {0, 0};
    }
    // Reached only by a value outside the enumerators, such as a cast integer. With no default
    // label above, a compiler can still warn when a new kind has no case.
    return {0, 0};
}

void ExportApi::queryFileCenter(const ApiContext &context, ExportType type, ApiErrorCallBack errorCallBack, int64_t pageNum,
                                ApiSuccessCallBack successCallBack)
{
    const ExportTypeCodes codes = exportTypeCodes(type);
    Json body = Json::object();
    body["model_type"] = codes.model_type;
    body["content_type"] = codes.content_type;
    body["page_num"] = pageNum;
    // Fixed at ten rows, so a caller that works out pages from the total must divide by the same
    // ten: 23 rows make three pages.
    body["page_size"] = 10;
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/filecenter/query/list"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void ExportApi::queryFileCenterByIds(const ApiContext &context, const QList<int64_t> &ids, ApiErrorCallBack errorCallBack,
                                     ApiSuccessCallBack successCallBack)
{
    // Created as an array so that an empty ids still sends [] and not null; order and duplicates
    // go out as given.
    Json list = Json::array();
    for (int64_t id : ids)
        list.push_back(id);
    Json body = Json::object();
    body["ids"] = std::move(list);
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/filecenter/query/by/ids"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

void ExportApi::exportProductTemplate(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/export/product/import"), Json{{"type", 5}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void ExportApi::exportSaleList(const ApiContext &context, const CommonTransRequest &request, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack)
{
    // The filter's own JSON decides each value; an optional it leaves unset goes as null.
    const Json filter = request.toJson();
    Json body = Json::object();
    // All seven keys are in every body, null where the filter has no such entry; anything else the
    // filter holds is left out.
    for (const char *key : {"type", "start_date", "end_date", "operator_id", "status", "strcmp", "pay_status"}) {
        const auto it = filter.find(key);
        body[key] = it == filter.end() ? Json() : *it;
    }
    ApiCall::post(context, QStringLiteral("/v1/bill/export/retail/sale"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}

// This export and the four after it differ only in their route. They check and strip nothing, so
// paging or null entries in the query are posted too unless the caller removes them first.
void ExportApi::exportSaleReport(const ApiContext &context, const Json &query, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/bill/export/sale/retail/statistics/list"), query, std::move(errorCallBack),
                  std::move(successCallBack));
}

void ExportApi::exportProductReport(const ApiContext &context, const Json &query, ApiErrorCallBack errorCallBack,
                                    ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/report/export/sale/statistics/product"), query, std::move(errorCallBack),
                  std::move(successCallBack));
}

void ExportApi::exportStockReport(const ApiContext &context, const Json &query, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/export/product/stock"), query, std::move(errorCallBack),
                  std::move(successCallBack));
}

void ExportApi::exportStockFlow(const ApiContext &context, const Json &query, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/report/export/stock/statistic/qty"), query, std::move(errorCallBack),
                  std::move(successCallBack));
}

void ExportApi::exportFundReport(const ApiContext &context, const Json &query, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/report/export/fund/retail/flow"), query, std::move(errorCallBack),
                  std::move(successCallBack));
}
