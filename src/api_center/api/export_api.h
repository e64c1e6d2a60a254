#pragma once
// Export tasks of the cloud's file centre and their list.
#include "api_center/api/api_call.h"
#include "common/enum/enum_names.h"

#include <QList>

struct CommonTransRequest;

enum class ExportType { productTemplate, productReport, stockReport, stockFlow, saleReport, sale, fundReport, none };
ORVANE_ENUM_NAMES(ExportType, "productTemplate", "productReport", "stockReport", "stockFlow", "saleReport", "sale",
                  "fundReport", "none");

// The file-centre codes of a kind.
struct ExportTypeCodes {
    int model_type = 0;
    int content_type = 0;
};
ExportTypeCodes exportTypeCodes(ExportType type);

class ExportApi {
public:
    // A page of ExportTask rows: {list, total}.
    static void queryFileCenter(const ApiContext &context, ExportType type, ApiErrorCallBack errorCallBack, int64_t pageNum,
                                ApiSuccessCallBack successCallBack);
    static void queryFileCenterByIds(const ApiContext &context, const QList<int64_t> &ids, ApiErrorCallBack errorCallBack,
                                     ApiSuccessCallBack successCallBack);
    // The result's "id" is the file-centre task of the goods template.
    static void exportProductTemplate(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void exportSaleList(const ApiContext &context, const CommonTransRequest &request, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack);
    // The report exports post the caller's query as it stands.
    static void exportSaleReport(const ApiContext &context, const Json &query, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void exportProductReport(const ApiContext &context, const Json &query, ApiErrorCallBack errorCallBack,
                                    ApiSuccessCallBack successCallBack);
    static void exportStockReport(const ApiContext &context, const Json &query, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void exportStockFlow(const ApiContext &context, const Json &query, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void exportFundReport(const ApiContext &context, const Json &query, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
};
