/*
 * Finds out whether a newer program version is offered, reminds the user and installs it.
 * loadUpgradeInfo fetches the cloud's answer or reuses the cached one, and checkUpgrade compares
 * versions and decides by the calling route whether a dialog shows. Accepting it downloads the
 * installer, asks once more, checks the signature and then opens the file. The requests hang on
 * _calls, and the dialog buttons watch it, so replacing it makes them do nothing after a reset.
 */
#include "ui/pages/other/app_popup/app_upgrade_helper.h"

#include "api_center/api/file_api.h"
#include "api_center/api/upgrade_api.h"
#include "api_center/model/user/user.h"
#include "common/config_center/app_settings.h"
#include "common/helper_center/helper.h"
#include "common/helper_center/process_state.h"
#include "common/helper_center/windows_cfg_helper.h"
#include "common/utils/check.h"
#include "common/utils/i_app_info.h"
#include "common/utils/i_date_time.h"
#include "common/utils/mine_log_util.h"
#include "platform/code_signature/installer_signature.h"
#include "storage/other_storage.h"
#include "storage/user_storage.h"
#include "ui/base/time_interval_cfg.h"
#include "ui/component/dialog/i_common_alert.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/other/app_popup/app_popup_ports.h"

#include <QDesktopServices>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QString kLatestText = QStringLiteral("当前已经是最新版本");

// An empty opener means the system's own handler; the reset returns to that.
AppUpgradeHelper::FileOpener &upgradeOpener()
{
    static AppUpgradeHelper::FileOpener opener;
    ProcessState::addReset("AppUpgradeHelper.opener", [] { opener = {}; });
    return opener;
}

bool openWithSystem(const QString &path)
{
    if (const auto &o = upgradeOpener())
        return o(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString textOf(const Json &map, const char *key)
{
    const auto it = map.find(key);
    return it == map.end() ? QString() : Check::checkStringValue(*it);
}

// The parts of a dotted version as numbers; a part that is not a number counts as 0.
QList<qint64> versionParts(const QString &name)
{
    // For example 1.2.150 gives 1, 2, 150 and 1.x.3 gives 1, 0, 3. Negative parts and numbers too
    // large for 64 bits also become 0, and an empty name gives a single 0.
    QList<qint64> parts;
    for (const QString &p : name.split(QLatin1Char('.'))) {
        bool ok = false;
        const qint64 n = p.trimmed().toLongLong(&ok);
        parts << (ok && n > 0 ? n : 0);
    }
    return parts;
}

qint64 codeNumber(const QString &code)
{
    bool ok = false;
    const qint64 n = code.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString today() { return IDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd")); }

QStringList neverRemindPhones()
{
    QStringList phones;
    for (const Json &p : Check::checkListValue(AppSettings::value("upgrade_never_remind_phones")))
        phones << Check::checkStringValue(p);
    return phones;
}

} // namespace

// An absent is_force reads as 0, an optional upgrade; absent texts read as empty.
UpgradeInfo UpgradeInfo::fromJson(const Json &json)
{
    const Json &map = Check::checkMapValue(json);
    UpgradeInfo u;
    u.versionCode = textOf(map, "version_code");
    u.versionName = textOf(map, "version_name");
    u.url = textOf(map, "url");
    const auto force = map.find("is_force");
    u.isForce = force == map.end() ? 0 : Check::checkIntValue(*force);
    u.comment = textOf(map, "comment");
    return u;
}

void AppUpgradeHelper::setFileOpener(FileOpener opener) { upgradeOpener() = std::move(opener); }

void AppUpgradeHelper::_startOver()
{
    // Clearing the cached answer makes the next loadUpgradeInfo ask the cloud again.
    upgradeInfo = UpgradeInfo();
    upgradeInfoJson = Json::object();
    _downloads = 0;
    _calls = std::make_unique<QObject>();
}

void AppUpgradeHelper::loadUpgradeInfo(SuccessCallBack successCallBack, ErrorCallBack errorCallBack)
{
    // A cached answer within its time limit is reported before this function returns, so callers
    // must cope with a callback that runs inside the call.
    if (!upgradeInfoJson.empty() && !IDateTime::isOverLimitTime(TimeIntervalCfgs::upgradeInfo())) {
        if (successCallBack)
            successCallBack(upgradeInfoJson);
        return;
    }
    UpgradeApi::fetchUpgradeInfo(
        _calls.get(),
        [errorCallBack](BackCode code, const QString &msg) {
            if (errorCallBack)
                errorCallBack(code, msg);
        },
        [this, successCallBack](BackCode, const QString &, const Json &result) {
            upgradeInfoJson = Check::checkMapValue(result);
            // Keeps the cache non-empty even when the cloud answers with an empty map. Otherwise
            // each later call would send a request again; such an answer has no version and so
            // offers no upgrade.
            upgradeInfoJson["v"] = 1;
            if (successCallBack)
                successCallBack(upgradeInfoJson);
        });
}

// Judges just what was loaded before and sends no request, so it is false until an answer has
// arrived.
bool AppUpgradeHelper::hasUpgrade() const
{
    if (upgradeInfoJson.empty())
        return false;
    const UpgradeInfo info = UpgradeInfo::fromJson(upgradeInfoJson);
    return checkVersionCode(info.versionCode, info.versionName);
}

bool AppUpgradeHelper::checkVersionCode(const QString &onlineCode, const QString &onlineName)
{
    return checkVersionCode(onlineCode, onlineName, IAppInfo::version(), IAppInfo::buildNumber());
}

bool AppUpgradeHelper::checkVersionCode(const QString &onlineCode, const QString &onlineName, const QString &currentName,
                                        const QString &currentCode)
{
    if (onlineName.isEmpty() && onlineCode.isEmpty())
        return false;
    // As numbers, part by part: adding weighted parts let a large part spill into the one before
    // it (1.2.150 over 1.3.0), and build codes as texts put "9" over "10"; either offers an
    // older installer.
    if (onlineName == currentName)
        return codeNumber(onlineCode) > codeNumber(currentCode);
    QList<qint64> online = versionParts(onlineName);
    QList<qint64> current = versionParts(currentName);
    const qsizetype n = std::max(online.size(), current.size());
    // Padding makes 1.2 and 1.2.0 equal; without it the longer list would count as the newer
    // version.
    while (online.size() < n)
        online << 0;
    while (current.size() < n)
        current << 0;
    // With 1.2.150 online and 1.3.0 installed, 1 equals 1 and then 2 is below 3, so nothing is
    // offered, whatever the 150 says.
    return online > current; // the first part that differs decides
}

void AppUpgradeHelper::_dismissAlertView(const std::function<void()> &dismiss)
{
    if (dismiss)
        dismiss();
}

// The start-up chain waits for dismiss, so each early return below calls it. When the dialog
// shows, its pop does so instead.
void AppUpgradeHelper::checkUpgrade(const QString &from, std::function<void()> dismiss)
{
    const QString phone = UserStorage::getUser<BaseUser>().phone;
    // Comes before any request and holds for every route: a listed phone gets neither dialog nor
    // toast.
    if (neverRemindPhones().contains(phone)) {
        _dismissAlertView(dismiss);
        return;
    }
    const bool fromAbout = from == QLatin1String("/about");
    loadUpgradeInfo(
        [this, from, dismiss](const Json &map) {
            upgradeInfo = UpgradeInfo::fromJson(map);
            if (!checkVersionCode(upgradeInfo.versionCode, upgradeInfo.versionName)) {
                if (from == QLatin1String("/about") || from.isEmpty())
                    IToast::showToast(kLatestText);
                _dismissAlertView(dismiss);
                return;
            }
            // Taken once, so a dialog left open past midnight saves the day it was shown, not the
            // day of the tap.
            const QString day = today();
            bool show = false;
            // At start an optional upgrade shows unless today's date is already saved, and a
            // forced one shows regardless. An is_force other than 0 or 1 shows nothing here, while
            // /about and an empty route show any newer version.
            if (from == QLatin1String("/common_tab"))
                show = (upgradeInfo.isForce == 0 && OtherStorage::getUpgradeTipDate() != day) || upgradeInfo.isForce == 1;
            else if (from == QLatin1String("/about") || from.isEmpty())
                show = true;
            if (!show) {
                _dismissAlertView(dismiss);
                return;
            }
            const bool forced = upgradeInfo.isForce == 1;
            // The dialog can outlive a reset, which replaces _calls; the guard then keeps its
            // button from starting a download.
            QPointer<QObject> alive(_calls.get());
            popupViews.showUpgradeAlert(
                forced, [day] { OtherStorage::saveUpgradeTipDate(day); }, upgradeInfo.comment,
                [dismiss](bool) { _dismissAlertView(dismiss); },
                [this, alive, day] {
                    OtherStorage::saveUpgradeTipDate(day);
                    if (alive)
                        toAppStoreUpgrade();
                });
            MineLogUtil::log(QStringLiteral("【upgradeInfo】新版本提示已显示"));
        },
        [fromAbout, dismiss](BackCode code, const QString &msg) {
            // Errors are told to the user on the about page alone. Code 00024 or a message
            // containing 无记录 is shown as being up to date instead of as a failure.
            if (fromAbout)
                IToast::showToast(code == back_code::fromServerCode(QStringLiteral("00024")) || msg.contains(QStringLiteral("无记录")) ? kLatestText
                                                                                                                  : msg);
            _dismissAlertView(dismiss);
        });
}

// Uses the url that checkUpgrade stored; loadUpgradeInfo by itself fills just the cached JSON, and
// an empty url ends in a toast.
void AppUpgradeHelper::toAppStoreUpgrade() { _downloadExe(upgradeInfo.url); }

// One fixed file name, so each download goes to the same path. _openVerified opens this folder as
// its fallback, so change both together.
QString AppUpgradeHelper::installerPath() { return WindowsCfgHelper::getExeDirectory() + QStringLiteral("/upgrade/setup.exe"); }

void AppUpgradeHelper::_downloadExe(const QString &url)
{
    if (url.isEmpty()) {
        IToast::showToast(QStringLiteral("下载链接为空"));
        return;
    }
    ++_downloads;
    const QString path = installerPath();
    IToast::showLoading({.message = QStringLiteral("正在下载升级包，请稍候..."), .seconds = 60});
    QPointer<QObject> alive(_calls.get());
    FileApi::downloadFile(
        _calls.get(), url, path,
        [this, alive, path](qint64 received, qint64 total) {
            // Without a known total there is no percentage to work out, and the division below
            // needs a total above 0.
            if (total <= 0)
                return;
            const int percent = int(std::lround(double(received) * 100.0 / double(total)));
            IToast::showLoading({.message = QStringLiteral("已下载 ") + QString::number(percent) + QStringLiteral("%"), .seconds = 20});
            // Compares bytes, not the percentage: 999 of 1000 already rounds to 100% but is not
            // the whole file.
            if (received == total && alive) {
                gotoInstall(path);
                LoadingManager::dismiss();
            }
        },
        [this, url](BackCode, const QString &msg) {
            --_downloads;
            LoadingManager::dismiss();
            MineLogUtil::log(QStringLiteral("升级包下载失败：") + msg);
            // The user fetches the installer in the browser; the launcher keeps file and script links out.
            Helper::launchUrlCommon(url);
        },
        [this](const QString &) { --_downloads; });
}

void AppUpgradeHelper::gotoInstall(const QString &path)
{
    ICommonAlertViewArgs a;
    a.title = QStringLiteral("Saffel提醒");
    a.message = QStringLiteral("升级包已经下载完成，可以立即安装");
    a.leftButtonText = QStringLiteral("取消");
    a.rightButtonText = QStringLiteral("安装");
    QPointer<QObject> alive(_calls.get());
    a.rightOnTap = [this, alive, path] {
        if (alive)
            _openVerified(path);
    };
    ICommonAlert::show(a);
}

void AppUpgradeHelper::_openVerified(const QString &path)
{
    // Downloaded code runs only when it carries the configured publisher's signature.
    const QString publisher = AppSettings::text("upgrade_publisher");
    // Runs after the tap on install rather than after the download, so it checks the file as it is
    // shortly before opening.
    InstallerSignature::verify(_calls.get(), path, publisher, AppSettings::text("upgrade_ca_file"),
                               [path, publisher](const SignatureCheck &c) {
                                   // A failed check ends here: the reason, the signer and the
                                   // expected publisher go to the log, the user gets a toast, and
                                   // neither the file nor its folder is opened.
                                   if (!c.ok) {
                                       MineLogUtil::log(QStringLiteral("升级包签名校验失败，拒绝安装：") + c.reason +
                                                            QStringLiteral(" signer=") + c.signer +
                                                            QStringLiteral(" publisher=") + publisher,
                                                        QString(), true);
                                       IToast::showToast(QStringLiteral("升级包签名校验失败，已停止安装"));
                                       return;
                                   }
                                   if (openWithSystem(path))
                                       return;
                                   // When the system cannot start the installer, the folder opens
                                   // so that the user can run it by hand.
                                   openWithSystem(WindowsCfgHelper::getExeDirectory() + QStringLiteral("/upgrade/"));
                               });
}
