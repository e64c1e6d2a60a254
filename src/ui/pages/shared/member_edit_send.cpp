/*
 * Writes the member editor's argument as JSON and supplies a shared one for adding.
 */
#include "ui/pages/shared/member_edit_send.h"

Json MemberEditSendPop::toJson() const
{
    return Json{{"companyType", enumText(companyType).toStdString()},
                {"operation", enumText(operation).toStdString()},
                {"id", id},
                {"companyDetail", nullptr}};
}

std::shared_ptr<const MemberEditSendPop> MemberEditSendPop::addNew()
{
    // Built on the first call; later calls share the same read-only object.
    static const auto add = std::make_shared<const MemberEditSendPop>(CompanyType::customer, Operation::add, 0);
    return add;
}
