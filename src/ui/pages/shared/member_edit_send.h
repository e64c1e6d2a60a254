#pragma once
// The member editor's argument; the member chooser opens the editor with it too.
#include "api_center/model/company/company.h"
#include "common/enum/shared_enums.h"
#include "router/router_arguments.h"

#include <memory>
#include <optional>

// What the member editor opens with.
class MemberEditSendPop : public IParams {
public:
    MemberEditSendPop(CompanyType companyType = CompanyType::customer, Operation operation = Operation::add, int64_t id = 0)
        : companyType(companyType), operation(operation), id(id)
    {
    }
    CompanyType companyType = CompanyType::customer;
    Operation operation = Operation::add;
    int64_t id = 0;
    std::optional<CompanyDetail> companyDetail{}; // no sender sets it
    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("MemberEditSendPop"); }

    // The argument of adding a member.
    static std::shared_ptr<const MemberEditSendPop> addNew();
};
