/*
 * Turns the filters of the report pages into JSON bodies and posts each to its own endpoint
 * through ApiCall::post, which receives the caller's two callbacks. No state is kept between
 * calls. The methods differ in how they treat an empty date: the sales trend and the type chart
 * return silently, the hot-sale list and the fund flow show the text from emptyDateText, and the
 * others check no date.
 */
#include "api_center/api/report_api.h"

#include "api_center/api/api_hooks.h"
#include "common/i18n/i18n_text.h"

namespace {

// The toast of the first empty date, or an empty text when both are given.
QString emptyDateText(const QString &startDate, const QString &endDate)
{
    // An empty return is the go-ahead for the callers, so neither text may ever translate to
    // nothing.
    if (startDate.isEmpty())
        return iTr(QStringLiteral("开始时间不能为空"));
    if (endDate.isEmpty())
        return iTr(QStringLiteral("结束时间不能为空"));
    return QString();
}

} // namespace

void ReportApi::querySalesTrend(const ApiContext &context, const QString &startDate, const QString &endDate, int64_t groupType,
                                ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    if (startDate.isEmpty() || endDate.isEmpty())
        return;
    // groupType is passed on unchecked; nothing here ties it to the length of the date range.
    const Json body = {
        {"start_date", toStd(startDate)},
        {"end_date", toStd(endDate)},
        {"group_type", groupType},
        {"need_item", true},
    };
    ApiCall::post(context, QStringLiteral("/v1/report/sale/retail/query/statistics"), body, std::move(errorCallBack),
                  std::move(successCallBack));
}

void ReportApi::queryProductTypeChart(const ApiContext &context, const QString &startDate, const QString &endDate,
                                      ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // The same silent return as in querySalesTrend, so a page that loads both with an empty date
    // gets no toast from either.
    if (startDate.isEmpty() || endDate.isEmpty())
        return;
    const Json body = {{"start_date", toStd(startDate)}, {"end_date", toStd(endDate)}};
    ApiCall::post(context, QStringLiteral("/v1/report/sale/product/type/chart"), body, std::move(errorCallBack),
                  std::move(successCallBack));
}

void ReportApi::queryProductHotSaleList(const ApiContext &context, const QString &startDate, const QString &endDate,
                                        ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // The text doubles as the test: with only the end date given it is the start's toast and the
    // method ends here, with both given it is empty and the request goes out.
    if (const QString text = emptyDateText(startDate, endDate); !text.isEmpty())
        return ApiHooks::toast(text);
    // shop_id goes out as an explicit null instead of being left out. The page is fixed at 1 with
    // ten rows, so a caller cannot page on as with queryProductSaleStatistic.
    const Json body = {
        {"shop_id", nullptr},
        {"start_date", toStd(startDate)},
        {"end_date", toStd(endDate)},
        {"page_num", 1},
        {"page_size", 10},
        {"is_desc", 1},
    };
    ApiCall::post(context, QStringLiteral("/v1/report/homepage/query/hotsale/index"), body, std::move(errorCallBack),
                  std::move(successCallBack));
}

// Fetches one page of ten rows per call; the caller counts the pages. The dates, pageNum and
// orderBy go out as given, an empty date included.
void ReportApi::queryProductSaleStatistic(const ApiContext &context, const QString &startDate, const QString &endDate, int64_t pageNum,
                                          const QString &orderBy, bool desc, int64_t productTypeId,
                                          const QString &strcmp, ApiErrorCallBack errorCallBack,
                                          ApiSuccessCallBack successCallBack)
{
    // A productTypeId of 7 is sent as 7, while 0 or -1 is sent as null: a default-built Json is
    // null, and the key itself stays in the body. Both branches are wrapped in Json because the
    // conditional needs one common type.
    const Json body = {
        {"start_date", toStd(startDate)},
        {"end_date", toStd(endDate)},
        {"page_num", pageNum},
        {"page_size", 10},
        {"order_by", toStd(orderBy)},
        {"desc", desc},
        {"strcmp", toStd(strcmp)},
        {"product_type_id", productTypeId > 0 ? Json(productTypeId) : Json()},
    };
    ApiCall::post(context, QStringLiteral("/v1/report/sale/query/statistics/list/by/product"), body, std::move(errorCallBack),
                  std::move(successCallBack));
}

void ReportApi::queryProductCensusDetail(const ApiContext &context, const SaleCensusRequest &request, ApiErrorCallBack errorCallBack,
                                         ApiSuccessCallBack successCallBack)
{
    // Null entries that toJson may yield stay in this body; only queryAccountChangeList strips
    // them.
    ApiCall::post(context, QStringLiteral("/v1/bill/sale/retail/statistics/list"), request.toJson(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void ReportApi::queryStockStatistics(const ApiContext &context, const StockStatisticRequest &request, ApiErrorCallBack errorCallBack,
                                     ApiSuccessCallBack successCallBack)
{
    // The request type alone decides the body, so a new filter belongs in its toJson.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/product/query/stocklist"), request.toJson(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void ReportApi::queryStockStatisticQtyList(const ApiContext &context, const Json &body, ApiErrorCallBack errorCallBack,
                                           ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/report/stock/statistic/qty/list"), body, std::move(errorCallBack),
                  std::move(successCallBack));
}

void ReportApi::queryAccountFundOverview(const ApiContext &context, const QString &startDate, const QString &endDate,
                                         ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // Empty dates are not stopped here as they are in queryAccountChangeList; a check, where
    // wanted, is up to the caller.
    const Json body = {{"start_date", toStd(startDate)}, {"end_date", toStd(endDate)}};
    ApiCall::post(context, QStringLiteral("/v1/bill/fund/retail/overview"), body, std::move(errorCallBack),
                  std::move(successCallBack));
}

void ReportApi::queryAccountAnalysis(const ApiContext &context, const QString &startDate, const QString &endDate, ApiErrorCallBack errorCallBack,
                                     ApiSuccessCallBack successCallBack)
{
    // Builds the same body as queryAccountFundOverview, so a change to how dates are sent has to
    // be made in both.
    const Json body = {{"start_date", toStd(startDate)}, {"end_date", toStd(endDate)}};
    ApiCall::post(context, QStringLiteral("/v1/bill/fund/retail/account/analysis"), body, std::move(errorCallBack),
                  std::move(successCallBack));
}

void ReportApi::queryAccountChangeList(const ApiContext &context, const FundFlowRequest &request, ApiErrorCallBack errorCallBack,
                                       ApiSuccessCallBack successCallBack)
{
    // Tested on the request's own fields, before any JSON is built.
    if (const QString text = emptyDateText(request.start_date, request.end_date); !text.isEmpty()) {
        ApiHooks::toast(text);
        return;
    }
    // Without its null entries an unset filter is absent from the body, whereas the hot-sale list
    // sends its shop_id as null.
    ApiCall::post(context, QStringLiteral("/v1/report/fund/retail/flow/query/list"), ApiCall::withoutNulls(request.toJson()),
                  std::move(errorCallBack), std::move(successCallBack));
}

// Posts a cost adjustment with a single item. The two ids and the two prices are neighbours of the
// same type, so swapped arguments would still compile.
void ReportApi::createCostAdjust(const ApiContext &context, int64_t productId, int64_t productSkuId, double costPrc, double sysCostPrc,
                                 ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // For example, costPrc 12.5 and sysCostPrc 10 go out as cost_prc 12.5 beside sys_cost_prc 10.
    const Json item = {
        {"product_id", productId},
        {"product_sku_id", productSkuId},
        {"cost_prc", costPrc},
        {"sys_cost_prc", sysCostPrc},
        {"remark", ""},
    };
    // The double braces make base an object holding remark; a single pair would make it an array
    // of two strings. Json::array keeps items a list even with its one entry.
    const Json body = {{"base", {{"remark", ""}}}, {"items", Json::array({item})}};
    ApiCall::post(context, QStringLiteral("/v1/bill/cost/adjust/create"), body, std::move(errorCallBack),
                  std::move(successCallBack));
}
