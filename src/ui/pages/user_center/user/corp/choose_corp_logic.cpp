/*
 * Loads the merchants an account can enter, splits them into own and joined ones, and takes a
 * tapped entry through its checks to the login. The page watches corporations and asks for the two
 * groups when it changes. Anything that needs the screen, a notice or the industry chooser, goes
 * out through the ports, so this code names no widget of the page.
 */
#include "ui/pages/user_center/user/corp/choose_corp_logic.h"

#include "api_center/api/user_corp_api.h"
#include "common/config_center/i_environment.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/base/ports.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/login_register/common/login_loads.h"

#include <QPointer>

// Compares through toJson, so a field that toJson leaves out does not count as a difference.
bool operator==(const ChoiceCorporation &a, const ChoiceCorporation &b) { return a.toJson() == b.toJson(); }

ChooseCorpLogic::ChooseCorpLogic(ChooseCorpPorts ports) : _ports(std::move(ports))
{
    // Both ports are called further down without a test for empty, so they are demanded here at
    // construction.
    Ports::require("ChooseCorpLogic", {ORVANE_PORT(_ports, showAlert), ORVANE_PORT(_ports, chooseIndustry)});
}

void ChooseCorpLogic::initConstant()
{
    MineLogUtil::log("ChooseCorpLogic ChooseCorpLogic");
    curCorp = UserStorage::getBaseCorp<BaseCorporation>();
}

void ChooseCorpLogic::loadCorporationList()
{
    IToast::showLoading();
    corporations = QList<ChoiceCorporation>{};
    ChooseCorpLogic *self = this;
    const auto onError = [](BackCode, const QString &msg) { IToast::showToast(msg); };
    const auto onSuccess = [self](BackCode, const QString &, const Json &r) {
        LoadingManager::dismiss();
        QList<ChoiceCorporation> list;
        const Json rows = Check::checkListValue(r.is_object() && r.contains("list") ? r["list"] : Json());
        for (const Json &row : rows)
            list << ChoiceCorporation::fromJson(row);
        // Set before the list, because the page rebuilds on corporations alone and reads loaded
        // while it does so. The refresh below tells the listeners even when the answer is as empty
        // as the list already was.
        self->loaded = true;
        self->corporations = list;
        self->corporations.refresh();
    };
    if (IEnvironment::isKeFuLogin())
        UserCorpApi::fetchKeFuCorporationList(this, LoginCenter::instance().keFuSend.userAcct, onError, onSuccess);
    else
        UserCorpApi::fetchCorporationList(this, onError, onSuccess);
}

QList<ChoiceCorporation> ChooseCorpLogic::findMineCorporations() const
{
    QList<ChoiceCorporation> out;
    for (const auto &c : corporations())
        if (c.is_owner == 1)
            out << c;
    return out;
}

// Status 4 is left out, but other stopped accounts stay listed: an entry with is_owner 0 and
// user_status 2 is shown, and a tap on it brings the notice about the account.
QList<ChoiceCorporation> ChooseCorpLogic::findJoinCorporations() const
{
    QList<ChoiceCorporation> out;
    for (const auto &c : corporations())
        if (c.is_owner != 1 && c.user_status != 4)
            out << c;
    return out;
}

// The first check that fails ends the tap, so an entry with no usable shop and user_status 2
// brings only the shop notice. The check for the current merchant applies only when coming from
// the settings.
void ChooseCorpLogic::clickToChangeCorporation(const ChoiceCorporation &corp)
{
    MineLogUtil::log(QStringLiteral("ele ele ele: ") + QString::fromStdString(corp.toJson().dump()));
    if (where == FromWhere::settingSwitchCorporation && corp.corp_id == curCorp.corp_id) {
        IToast::showToast(iTr(QStringLiteral("当前商户已登录")));
        return;
    }
    if (corp.can_use_shop_num <= 0) {
        _ports.showAlert(QStringLiteral("所在门店已被停用/删除，请联系管理员"));
        return;
    }
    if (corp.user_status != 1) {
        _ports.showAlert(QStringLiteral("您的账号已停用，请联系管理员启用或删除"));
        return;
    }
    IToastLoadingArgs a;
    a.enable = false;
    a.message = iTr(QStringLiteral("正在登录商户"));
    IToast::showLoading(a);
    LoginCenter::instance().loginVerifyCorporation(this, corp.corp_id, corp.uid, true);
}

void ChooseCorpLogic::toCreateCorporation()
{
    LoginLoads::loadIndustryInfo(this, [this](bool, const QList<Industry> &list) {
        // An empty list still opens the chooser, only without a first industry.
        _ports.chooseIndustry(list.isEmpty() ? std::nullopt : std::optional<Industry>(list.first()));
    });
}
