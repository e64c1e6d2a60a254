/*
 * Serves suppliers and customers with one set of methods: where a method takes a kind, pathOf
 * chooses between two paths, and only the list request also changes its body by kind. The methods
 * without a kind use one fixed path. Answers go to the caller's callbacks through ApiCall::post,
 * apart from addCompany, whose own handlers also send a usage event.
 */
#include "api_center/api/company_api.h"

#include "api_center/api/api_hooks.h"
#include "api_center/api/json_ids.h"

namespace {

// Any kind other than supplier gets the customer path, so a new kind would need a case here.
QString pathOf(CompanyType kind, const char *supplierPath, const char *customerPath)
{
    return QString::fromLatin1(kind == CompanyType::supplier ? supplierPath : customerPath);
}

} // namespace

void CompanyApi::getCompanyList(const ApiContext &context, CompanyType kind, const CompanyListRequest &request, ApiSuccessCallBack successCallBack,
                                ApiErrorCallBack errorCallBack)
{
    Json body = request.toJson();
    // A supplier request goes out without a price level; erasing an absent key does nothing, so
    // this holds whether or not toJson wrote it.
    if (kind == CompanyType::supplier)
        body.erase("price_level_id");
    ApiCall::post(context, pathOf(kind, "/v1/baseinfo/supplier/query/list", "/v1/baseinfo/customer/query/list"),
                  std::move(body), std::move(errorCallBack), std::move(successCallBack));
}

void CompanyApi::getCompanyTypeList(const ApiContext &context, CompanyType kind, ApiSuccessCallBack successCallBack,
                                    ApiErrorCallBack errorCallBack)
{
    ApiCall::post(context, pathOf(kind, "/v1/baseinfo/suppliertype/query/list", "/v1/baseinfo/customertype/query/list"),
                  Json::object(), std::move(errorCallBack), std::move(successCallBack));
}

void CompanyApi::getPriceLevelList(const ApiContext &context, ApiSuccessCallBack successCallBack, ApiErrorCallBack errorCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/pricelevel/list"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void CompanyApi::getCompanyDetail(const ApiContext &context, int64_t id, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/customer/query/detail"), Json{{"id", id}, {"need_rec_info", false}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void CompanyApi::addCompany(const ApiContext &context, CompanyType kind, const CompanyEditRequest &request, ApiErrorCallBack errorCallBack,
                            ApiSuccessCallBack successCallBack)
{
    // Null top-level entries are dropped first: {"a":1,"b":null} goes out as {"a":1}. The two
    // handlers below never both run for one answer, so a success sends the event once.
    ApiCall::post(context, pathOf(kind, "/v1/baseinfo/supplier/insert", "/v1/baseinfo/customer/insert"),
                  ApiCall::withoutNulls(request.toJson()),
                  [errorCallBack = std::move(errorCallBack),
                   successCallBack = std::move(successCallBack)](const ResponseData &r) {
                      // Sent before routing, so the event does not depend on what the caller's
                      // callbacks do. A new supplier sends the same event name as a new customer.
                      if (r.code == BackCode::success)
                          ApiHooks::buryPoint(QStringLiteral("addMemberSuccess"));
                      // This overload of post does no routing by itself; without this call neither
                      // callback would hear the answer.
                      ApiCall::route(r, errorCallBack, successCallBack);
                  },
                  // The cloud made the member whoever asked: the event goes out all the same.
                  [](const ResponseData &r) {
                      if (r.code == BackCode::success)
                          ApiHooks::buryPoint(QStringLiteral("addMemberSuccess"));
                  });
}

void CompanyApi::updateCompany(const ApiContext &context, CompanyType kind, const CompanyEditRequest &request, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack)
{
    // A field left null is not sent at all, so an update cannot carry an explicit null at the top
    // level of its body.
    ApiCall::post(context, pathOf(kind, "/v1/baseinfo/supplier/update", "/v1/baseinfo/customer/update"),
                  ApiCall::withoutNulls(request.toJson()), std::move(errorCallBack), std::move(successCallBack));
}

void CompanyApi::deleteCompany(const ApiContext &context, int64_t id, CompanyType kind, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, pathOf(kind, "/v1/baseinfo/supplier/delete", "/v1/baseinfo/customer/delete"), Json{{"id", id}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void CompanyApi::disableCompany(const ApiContext &context, const QList<int64_t> &ids, int64_t status, ApiErrorCallBack errorCallBack,
                                ApiSuccessCallBack successCallBack)
{
    // All ids share one status, so a selection that needs different statuses takes one call for
    // each.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/customer/batch/update/status/selected"),
                  Json{{"ids", jsonIds(ids)}, {"status", status}}, std::move(errorCallBack),
                  std::move(successCallBack));
}
