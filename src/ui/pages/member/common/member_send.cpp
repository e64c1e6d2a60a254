/*
 * Writes the page arguments as JSON, with the company type as text.
 */
#include "ui/pages/member/common/member_send.h"

Json CompanyPreStoreDetailSend::toJson() const
{
    return Json{{"companyType", enumText(companyType).toStdString()}, {"id", id}};
}

