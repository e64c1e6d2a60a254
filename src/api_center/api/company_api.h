#pragma once
// Members and suppliers: one model, the CompanyType picking the path (never a body field).
#include "api_center/api/api_call.h"
#include "api_center/model/company/company.h"
#include "common/enum/shared_enums.h"

#include <QList>

class CompanyApi {
public:
    // Suppliers have no price level: their query never carries "price_level_id".
    static void getCompanyList(const ApiContext &context, CompanyType kind, const CompanyListRequest &request, ApiSuccessCallBack successCallBack,
                               ApiErrorCallBack errorCallBack = nullptr);
    static void getCompanyTypeList(const ApiContext &context, CompanyType kind, ApiSuccessCallBack successCallBack,
                                   ApiErrorCallBack errorCallBack = nullptr);
    // errorCallBack (may be empty) hears a failed load, so a caller waiting for the levels ends.
    static void getPriceLevelList(const ApiContext &context, ApiSuccessCallBack successCallBack,
                                  ApiErrorCallBack errorCallBack = nullptr);
    // Members only, whatever kind the caller holds.
    static void getCompanyDetail(const ApiContext &context, int64_t id, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // The request goes without its null entries; success reports "addMemberSuccess" for either
    // kind before the success callback.
    static void addCompany(const ApiContext &context, CompanyType kind, const CompanyEditRequest &request, ApiErrorCallBack errorCallBack,
                           ApiSuccessCallBack successCallBack);
    static void updateCompany(const ApiContext &context, CompanyType kind, const CompanyEditRequest &request, ApiErrorCallBack errorCallBack,
                              ApiSuccessCallBack successCallBack);
    static void deleteCompany(const ApiContext &context, int64_t id, CompanyType kind, ApiErrorCallBack errorCallBack,
                              ApiSuccessCallBack successCallBack);
    static void disableCompany(const ApiContext &context, const QList<int64_t> &ids, int64_t status, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack);
};
