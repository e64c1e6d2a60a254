#pragma once
// Statistics of the sales, goods, stock and fund reports and the home page's sales figure, and
// the stock report's cost adjustment.
#include "api_center/api/api_call.h"
#include "api_center/model/report/fund_flow_request.h"
#include "api_center/model/report/sale_census_request.h"
#include "api_center/model/report/stock_statistic_request.h"

class ReportApi {
public:
    // groupType: 2 for a month view, 1 otherwise. An empty date sends nothing and calls neither
    // callback.
    static void querySalesTrend(const ApiContext &context, const QString &startDate, const QString &endDate, int64_t groupType,
                                ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // An empty date: as querySalesTrend.
    static void queryProductTypeChart(const ApiContext &context, const QString &startDate, const QString &endDate,
                                      ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // An empty date shows its toast (the start's first) and sends nothing; neither callback runs.
    static void queryProductHotSaleList(const ApiContext &context, const QString &startDate, const QString &endDate,
                                        ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // orderBy: "SALE", "TOTAL_AMT" or "PROFIT_AMT"; a productTypeId of 0 or less means every category.
    static void queryProductSaleStatistic(const ApiContext &context, const QString &startDate, const QString &endDate, int64_t pageNum,
                                          const QString &orderBy, bool desc, int64_t productTypeId,
                                          const QString &strcmp, ApiErrorCallBack errorCallBack,
                                          ApiSuccessCallBack successCallBack);
    static void queryProductCensusDetail(const ApiContext &context, const SaleCensusRequest &request, ApiErrorCallBack errorCallBack,
                                         ApiSuccessCallBack successCallBack);
    static void queryStockStatistics(const ApiContext &context, const StockStatisticRequest &request, ApiErrorCallBack errorCallBack,
                                     ApiSuccessCallBack successCallBack);
    // The stock-flow page builds the body; it goes out unchanged.
    static void queryStockStatisticQtyList(const ApiContext &context, const Json &body, ApiErrorCallBack errorCallBack,
                                           ApiSuccessCallBack successCallBack);
    static void queryAccountFundOverview(const ApiContext &context, const QString &startDate, const QString &endDate,
                                         ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void queryAccountAnalysis(const ApiContext &context, const QString &startDate, const QString &endDate, ApiErrorCallBack errorCallBack,
                                     ApiSuccessCallBack successCallBack);
    // The request without its unset (null) entries. An empty date shows its toast (the start's
    // first) and sends nothing; neither callback runs.
    static void queryAccountChangeList(const ApiContext &context, const FundFlowRequest &request, ApiErrorCallBack errorCallBack,
                                       ApiSuccessCallBack successCallBack);
    static void createCostAdjust(const ApiContext &context, int64_t productId, int64_t productSkuId, double costPrc, double sysCostPrc,
                                 ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
};
