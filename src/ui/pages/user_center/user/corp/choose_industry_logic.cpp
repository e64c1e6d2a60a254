/*
 * Keeps the industry choice behind both chooser layouts and turns it into requests. The list comes
 * in through LoginLoads, a tap writes chosenIndustry, and confirming leads to createCorporation or
 * updateIndustry. Both read the choice at the moment of the call, so the pages refuse an id of 0
 * or less before calling them.
 */
#include "ui/pages/user_center/user/corp/choose_industry_logic.h"

#include "api_center/api/user_corp_api.h"
#include "storage/user_storage.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/login_register/common/login_loads.h"

#include <QPointer>

Json ChooseIndustrySendPop::toJson() const
{
    Json out = Json::object();
    out["industry"] = industry.toJson();
    out["corporation"] = corporation ? corporation->toJson() : Json();
    return out;
}

void ChooseIndustryLogic::initConstant()
{
    if (!_routeArguments)
        return;
    if (const auto *sent = _routeArguments->paramsAs<ChooseIndustrySendPop>())
        chosenIndustry = sent->industry;
}

void ChooseIndustryLogic::_loadIndustryInfo()
{
    LoginLoads::loadIndustryInfo(this, [this](bool, const QList<Industry> &list) { industries = list; });
}

bool ChooseIndustryLogic::isChosen(const Industry &cell) const
{
    // Either match is enough: two cells with ids 3 and 7 but the same name are both chosen.
    return cell.id == chosenIndustry().id || cell.name == chosenIndustry().name;
}

Corporation ChooseIndustryLogic::requestRecord() const
{
    Corporation c = UserStorage::getFullCorp<Corporation>();
    // The request carries corp_id as its id, whatever id the stored record had.
    c.id = c.corp_id;
    c.industry_id = chosenIndustry().id;
    c.industry = chosenIndustry().name;
    return c;
}

void ChooseIndustryLogic::createCorporation()
{
    LoginCenter::instance().willCreateCorporation(this, chosenIndustry());
}

void ChooseIndustryLogic::updateIndustry(std::function<void(const Corporation &record)> done)
{
    // Taken once before sending, so done gets exactly what was sent even if another cell is tapped
    // meanwhile.
    const Corporation record = requestRecord();
    UserCorpApi::updateCorporationInfo(
        this, record, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [record, done](BackCode, const QString &msg, const Json &) {
            IToast::showToast(msg);
            // The full record is stored again whoever is still there to hear of it.
            UserCorpApi::fetchCorporationFullInfo(ApiContext::none(), nullptr, [](BackCode, const QString &, const Json &) {});
            if (done)
                done(record);
        });
}
