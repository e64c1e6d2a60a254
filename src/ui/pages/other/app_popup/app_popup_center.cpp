/*
 * Runs the start-up pop-ups as a chain driven by a status table. A start marks each entry of
 * kPopupOrder unImplement and arms a timer; when it fires, the first unfinished entry starts, and
 * its completion marks it implemented and arms the timer again. The chain ends when no entry is
 * left, or when a step finds a demo account or nobody logged in. The agreement check must report
 * its outcome through the completion, or the next pop-up does not start.
 */
#include "ui/pages/other/app_popup/app_popup_center.h"

#include "api_center/api/privacy_api.h"
#include "common/helper_center/helper.h"
#include "common/helper_center/process_state.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/base/ports.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/other/growing_io/growing_io_center.h"

#include <QPointer>

namespace {
// Both the run order and the list that gets reset. A further pop-up needs its own branch in
// _implementWhereOfPopup, whose else takes whatever is not the agreement.
const QList<WherePopup> kPopupOrder{WherePopup::agreement, WherePopup::upgrade};
}

// ---- AgreementUpdateHelper ----

void AgreementUpdateHelper::checkPrivacyAgreementUpdate(std::function<void()> completion)
{
    const auto done = [completion] {
        if (completion)
            completion();
    };
    if (UserStorage::isDemo()) {
        done();
        return;
    }
    if (!needCheck) {
        // A login in this process has just accepted the terms: record that on the cloud.
        done();
        PrivacyApi::agreePrivacyNotice();
        return;
    }
    // A failed request reports done as well, so being offline skips the notice but not the upgrade
    // check.
    PrivacyApi::fetchPrivacyUpdateNotice(
        _calls.get(), [done](BackCode, const QString &) { done(); },
        [this, done](BackCode, const QString &, const Json &result) {
            const Json &map = Check::checkMapValue(result);
            const auto it = map.find("need_notice");
            // A missing need_notice counts as 0, and anything but 1 goes on without a dialog.
            const int64_t need = it == map.end() ? 0 : Check::checkIntValue(*it);
            if (need != 1) {
                done();
                return;
            }
            popupViews.showAgreePrivacy(
                [this] {
                    IRouter::pop();
                    Ports::require("AgreementUpdateHelper", {ORVANE_PORT(*this, signOut)});
                    if (signOut)
                        signOut();
                },
                [done] {
                    // Agreeing reports here and again when the dialog pops, which arms two timers:
                    // the first starts the upgrade check, the second finds it implementing or
                    // implemented and starts nothing.
                    PrivacyApi::agreePrivacyNotice();
                    done();
                },
                // Every pop, done or refused, reports; a repeated completion starts nothing twice.
                [done](bool, const std::any &) { done(); });
        });
}

void AgreementUpdateHelper::_startOver()
{
    needCheck = true;
    _calls = std::make_unique<QObject>();
}

// ---- AppPopupCenter ----

AppPopupCenter &AppPopupCenter::instance()
{
    // Never deleted, so references to the centre and its helpers hold until the process ends; a
    // reset restarts them in place.
    static AppPopupCenter *center = new AppPopupCenter();
    ProcessState::addReset("AppPopupCenter", [] { center->_startOver(); });
    return *center;
}

AppPopupCenter::AppPopupCenter() { _reset(); }

void AppPopupCenter::_startOver()
{
    // Drops every pending step, request and timer of the helpers along with their state.
    _calls = std::make_unique<QObject>();
    _reset();
    upgradeHelper._startOver();
    agreementHelper._startOver();
    guideHelper._startOver();
    // What the start-up handed the helpers goes with the process state; a helper's own start-over
    // keeps it.
    installViews(AppPopupPorts());
    guideHelper.ports = AppGuidePorts();
}

void AppPopupCenter::implementPopupWhenAppStart()
{
    _resetExeStatus(kPopupOrder);
    _serialImplementNextPopup();
}

void AppPopupCenter::_serialImplementNextPopup()
{
    Helper::delayed(_calls.get(), [this] { _implementPopupOfOrderSerial(); }, 0.5);
}

// Starts at most one pop-up per call: with agreement implemented and upgrade unImplement, the loop
// passes the first, starts the second and returns.
void AppPopupCenter::_implementPopupOfOrderSerial()
{
    if (UserStorage::isDemo()) {
        MineLogUtil::log("演示账号不弹出启动弹窗");
        return;
    }
    // Asked again at each step, so a user who has signed out by then gets no upgrade reminder.
    if (!UserStorage::isLogin())
        return;
    for (WherePopup where : kPopupOrder) {
        switch (_getExeStatus(where)) {
        case ExeStatus::unImplement:
            // Set before the start because a check may complete within the call, as the agreement
            // does when needCheck is false; the other order would overwrite implemented with
            // implementing and stop the chain.
            _setExeStatus(ExeStatus::implementing, where);
            _implementWhereOfPopup(where);
            return;
        case ExeStatus::implementing:
            return;
        case ExeStatus::implemented:
            break;
        }
    }
}

void AppPopupCenter::_implementWhereOfPopup(WherePopup where)
{
    if (where == WherePopup::agreement)
        _checkPrivacyAgreement();
    else
        _checkAppVersionUpgrade();
}

void AppPopupCenter::_checkPrivacyAgreement()
{
    agreementHelper.checkPrivacyAgreementUpdate([] {
        AppPopupCenter &c = AppPopupCenter::instance();
        c._setExeStatus(ExeStatus::implemented, WherePopup::agreement);
        c._serialImplementNextPopup();
    });
}

void AppPopupCenter::_checkAppVersionUpgrade()
{
    // The route picks the rule in checkUpgrade: from /common_tab an optional upgrade is held back
    // once today's date is saved, a forced one is not.
    upgradeHelper.checkUpgrade(QStringLiteral("/common_tab"), [] {
        // Shown and closed, or nothing to show: what waits for the frame to be free reads this.
        MineLogUtil::log(QStringLiteral("【upgradeInfo】启动的新版本检查已结束"));
        AppPopupCenter &c = AppPopupCenter::instance();
        c._setExeStatus(ExeStatus::implemented, WherePopup::upgrade);
        c._serialImplementNextPopup();
    });
}

ExeStatus AppPopupCenter::_getExeStatus(WherePopup where) const
{
    const QString text = _status.value(enumName(where));
    if (text == QLatin1String("implemented"))
        return ExeStatus::implemented;
    if (text == QLatin1String("implementing"))
        return ExeStatus::implementing;
    // A missing or unknown text counts as not started, so the texts compared above must match the
    // enum names _setExeStatus stores.
    return ExeStatus::unImplement;
}

void AppPopupCenter::_setExeStatus(ExeStatus status, WherePopup where) { _status[enumName(where)] = enumName(status); }

void AppPopupCenter::_resetExeStatus(const QList<WherePopup> &list)
{
    for (WherePopup where : list)
        _setExeStatus(ExeStatus::unImplement, where);
}

void AppPopupCenter::_reset() { _resetExeStatus(kPopupOrder); }

void AppPopupCenter::install(AppGuidePorts guide, std::function<void()> signOut)
{
    instance().agreementHelper.signOut = std::move(signOut);
    instance().guideHelper.ports = std::move(guide);
}

void AppPopupCenter::installViews(const AppPopupPorts &views)
{
    AppPopupCenter &c = instance();
    c.upgradeHelper.popupViews = views;
    c.agreementHelper.popupViews = views;
    c.guideHelper.popupViews = views;
}

AppUpgradeHelper &IUpgradeHelper() { return AppPopupCenter::instance().upgradeHelper; }
AgreementUpdateHelper &IAgreementHelper() { return AppPopupCenter::instance().agreementHelper; }
AppGuideHelper &IGuideHelper() { return AppPopupCenter::instance().guideHelper; }
