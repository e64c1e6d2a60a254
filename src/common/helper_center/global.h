#pragma once
#include "common/enum/shared_enums.h"
#include "common/utils/json_types.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Types of higher layers that Global only holds.
class QWidget;
class PopArguments;
class CommonTabHelper;

enum class ConnectivityResult { bluetooth, wifi, ethernet, mobile, none, vpn, other };
ORVANE_ENUM_NAMES(ConnectivityResult, "bluetooth", "wifi", "ethernet", "mobile", "none", "vpn", "other");

struct PackageInfo {
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;
    QString buildSignature;
};

struct WindowsDeviceInfo {
    QString productName;
    int majorVersion = 0;
    int minorVersion = 0;
    int buildNumber = 0;
};

// Answers the current connectivity kinds; an empty optional with a message when it cannot tell.
class NetworkProbe {
public:
    virtual ~NetworkProbe() = default;
    using Answer = std::function<void(const std::optional<QList<ConnectivityResult>> &kinds, const QString &error)>;
    virtual void checkConnectivity(const Answer &answer) = 0;
};

// The process-wide state of one window's instance of the program.
class Global {
public:
    static Global &instance();

    // The pending route result back to the empty one and the last tap back to its start.
    void reset();
    // Reads the package information.
    void initOther(const std::function<void()> &done = {});
    // Starts reading the system's information once the user has accepted the privacy terms.
    void laterInitWhenAgreePrivacyPolicyAfter();
    // Reads the distribution channel from the file beside the executable.
    void setWinPackageChannel(const std::function<void()> &done = {});
    // The stored package information, else the fallback values.
    PackageInfo packageInfo() const;
    // Asks the probe (created on the first call) and keeps its last kind; none given on failure,
    // and the last known state stays.
    void checkNetwork(std::function<void(std::optional<ConnectivityResult>)> done);
    // The cached list of the kind, an empty list when none.
    Json getBasicJson(WhatJson kind) const;
    // An empty list does not replace the cached one.
    void cacheBasicJson(WhatJson kind, const Json &list);
    // The post-login loader, made by the factory its own layer registers; null before that.
    CommonTabHelper *commonTabHelper();

    bool barrierDismissible = true; // an outside tap may close the half-screen panel
    // None stands for the empty result; the router fills and clears it.
    std::shared_ptr<PopArguments> pendingPopArguments;
    QString packageChannel;
    std::optional<WindowsDeviceInfo> windowsDeviceInfo;
    ConnectivityResult connectivityResult = ConnectivityResult::mobile;
    Json basicJsonCache = Json::object();
    QList<QPointer<QWidget>> overlayEntries;
    bool isSecondScreen = false;
    bool isTouchScreen = true;
    // Route keys of the pages the login road opened; it empties the list and puts "/common_tab" in.
    QStringList routeKeys;

    // Seams of the platform readers; tests and the higher layers set them.
    using PackageInfoReader = std::function<std::optional<PackageInfo>()>;
    // Test seam: the program reads its own package; tests give a fixed one.
    static void setPackageInfoReader(PackageInfoReader reader); // empty restores the real reader
    void setNetworkProbe(std::shared_ptr<NetworkProbe> probe);  // null: the system's probe on next use
    static void setCommonTabHelperFactory(std::function<std::shared_ptr<CommonTabHelper>()> factory);

private:
    friend class IDebounce;
    Global();

    std::optional<PackageInfo> _packageInfo;
    // The monotonic time (MonoClock) of the last debounced tap and its mark; none before the first.
    std::pair<std::optional<qint64>, QString> _lastTapDebounce;
    std::shared_ptr<NetworkProbe> _probe;
    std::shared_ptr<CommonTabHelper> _commonTabHelper;
};

// The process-wide accessor of the post-login loader.
CommonTabHelper *ICommonTabHelper();
