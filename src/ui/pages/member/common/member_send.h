#pragma once
// Page arguments of the member pages.
#include "api_center/model/company/company.h"
#include "common/enum/shared_enums.h"
#include "router/router_arguments.h"
#include "ui/pages/shared/member_edit_send.h"

#include <optional>

// The member whose points or balance records a page lists.
class CompanyPreStoreDetailSend : public IParams {
public:
    CompanyPreStoreDetailSend(CompanyType companyType = CompanyType::customer, int64_t id = 0) : companyType(companyType), id(id) {}
    CompanyType companyType = CompanyType::customer;
    int64_t id = 0;
    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("CompanyPreStoreDetailSend"); }
};

// The amount the scan page collects.
class HDMemberStoreScanCodeSend : public IParams {
public:
    explicit HDMemberStoreScanCodeSend(double price = 0) : price(price) {}
    double price = 0;
    Json toJson() const override { return Json{{"price", price}}; }
    QString typeName() const override { return QStringLiteral("HDMemberStoreScanCodeSend"); }
};
