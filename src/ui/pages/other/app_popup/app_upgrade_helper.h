#pragma once
// Whether a newer version of the program exists, the reminder dialog with its release notes, and
// the installer's download, check and hand-off to the system.
#include "api_center/net/back_code.h"
#include "common/utils/json_types.h"
#include "ui/pages/other/app_popup/app_popup_ports.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// Sizes the about page's rows and the frame's menu tail share.
struct MenuSet {
    static constexpr double gap = 6;
    static constexpr double leadTailWidth = 0.38; // of the screen width
};

// The cloud's answer about the newest version.
struct UpgradeInfo {
    QString versionCode{};
    QString versionName{};
    QString url{};
    int64_t isForce = 0;
    QString comment{};

    static UpgradeInfo fromJson(const Json &map);
};

class AppUpgradeHelper : public QObject {
    Q_OBJECT
public:
    using SuccessCallBack = std::function<void(const Json &map)>;
    using ErrorCallBack = std::function<void(BackCode code, const QString &msg)>;

    UpgradeInfo upgradeInfo;
    Json upgradeInfoJson = Json::object();

    void loadUpgradeInfo(SuccessCallBack successCallBack = {}, ErrorCallBack errorCallBack = {});
    // from: "/common_tab", "/about" or ""; dismiss runs once the check is over for the caller.
    void checkUpgrade(const QString &from, std::function<void()> dismiss = {});
    bool hasUpgrade() const;
    // Numeric, part by part (missing parts 0); equal names compare the build codes as numbers.
    static bool checkVersionCode(const QString &onlineCode, const QString &onlineName);
    static bool checkVersionCode(const QString &onlineCode, const QString &onlineName, const QString &currentName,
                                 const QString &currentCode);
    void toAppStoreUpgrade();
    void _downloadExe(const QString &url);
    void gotoInstall(const QString &path);
    static void _dismissAlertView(const std::function<void()> &dismiss);

    // Where the installer is written: the executable's folder + "/upgrade/setup.exe".
    static QString installerPath();
    // Hands a file (or, failing that, a folder) to the system; tests put a recorder here.
    using FileOpener = std::function<bool(const QString &path)>;
    static void setFileOpener(FileOpener opener); // empty: the system's opener
    bool isDownloading() const { return _downloads > 0; }

    void _startOver();

    // The pop-ups' openers (the upgrade reminder), handed by installAppPopupViews.
    AppPopupPorts popupViews;

private:
    void _openVerified(const QString &path);

    int _downloads = 0; // running; a stalled one leaves the user free to start again
    std::unique_ptr<QObject> _calls = std::make_unique<QObject>();
};
