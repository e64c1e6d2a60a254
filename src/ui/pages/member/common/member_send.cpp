#include "ui/pages/member/common/member_send.h"

Json CompanyPreStoreDetailSend::toJson() const
{
    return Json{{"companyType", enumText(companyType).toStdString()}, {"id", id}};
}

Json MemberEditSendPop::toJson() const
{
    return Json{{"companyType", enumText(companyType).toStdString()},
                {"operation", enumText(operation).toStdString()},
                {"id", id},
                {"companyDetail", nullptr}};
}

std::shared_ptr<const MemberEditSendPop> MemberEditSendPop::addNew()
{
    static const auto add = std::make_shared<const MemberEditSendPop>(CompanyType::customer, Operation::add, 0);
    return add;
}
