/*
 * Fills the industry list from the shared load, tells which cell is chosen, and turns the choice
 * into a full merchant record.
 */
#include "ui/pages/setting/corp/choose_industry_logic.h"

#include "storage/user_storage.h"
#include "ui/pages/user_center/user/login_register/common/login_loads.h"

#include <QPointer>

Json ChooseIndustrySendPop::toJson() const
{
    Json out = Json::object();
    out["industry"] = industry.toJson();
    // Without a corporation the key is still written, with a default Json as its value.
    out["corporation"] = corporation ? corporation->toJson() : Json();
    return out;
}

void ChooseIndustryLogic::_loadIndustryInfo()
{
    // The list may arrive after this controller has gone.
    QPointer<ChooseIndustryLogic> self(this);
    LoginLoads::loadIndustryInfo([self](bool, const QList<Industry> &list) {
        if (self)
            self->industries = list;
    });
}

bool ChooseIndustryLogic::isChosen(const Industry &cell) const
{
    return cell.id == chosenIndustry().id || cell.name == chosenIndustry().name;
}

Corporation ChooseIndustryLogic::requestRecord() const
{
    Corporation c = UserStorage::getFullCorp<Corporation>();
    // Only id and the two industry fields differ from the stored record; the result is not saved
    // here.
    c.id = c.corp_id;
    c.industry_id = chosenIndustry().id;
    c.industry = chosenIndustry().name;
    return c;
}
