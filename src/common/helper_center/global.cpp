/*
 * Holds the state shared across the process: package information, network state, cached lists and
 * the post-login loader. The single instance is built on first use and registers its own reset
 * with ProcessState. Platform readers sit behind replaceable functions or objects, with defaults
 * used when none is set. Several methods take an optional completion callback, which may run
 * before the method returns, so callers must not rely on it coming later.
 */
#include "common/helper_center/global.h"

#include "common/config_center/app_settings.h"
#include "common/helper_center/process_state.h"
#include "common/helper_center/system_network_state.h"
#include "common/helper_center/windows_cfg_helper.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/mine_log_util.h"

#include <QOperatingSystemVersion>
#include <QSysInfo>
#include <QTimer>

#ifndef ORVANE_BUILD_NUMBER
#define ORVANE_BUILD_NUMBER "1"
#endif

namespace {

const QString kAppName = QStringLiteral("VelmoraAI零售");

std::optional<PackageInfo> readOwnPackage()
{
    PackageInfo info;
    info.appName = kAppName;
    info.packageName = AppSettings::text("bundle_id");
    info.version = QStringLiteral(ORVANE_VERSION);
    info.buildNumber = QStringLiteral(ORVANE_BUILD_NUMBER);
    return info;
}

// A function-local static is built on first use, so the reader can be set before the Global
// instance exists. An empty function means that the program's own package is read.
Global::PackageInfoReader &packageReader()
{
    static Global::PackageInfoReader r;
    return r;
}

std::function<std::shared_ptr<CommonTabHelper>()> &tabHelperFactory()
{
    static std::function<std::shared_ptr<CommonTabHelper>()> f;
    return f;
}

// The system's reachability where a backend of QNetworkInformation loads; without one the
// network counts as present, so the cloud decides. It asks the state the system keeps telling,
// not the system: once per change of the network, not per request.
class SystemNetworkProbe final : public NetworkProbe {
public:
    void checkConnectivity(const Answer &answer) override { answer(QList<ConnectivityResult>{current()}, QString()); }

    ConnectivityResult current()
    {
        // Disconnected is tested first, because it must win over whatever medium is reported. An
        // unknown reachability goes on to the medium and so counts as present.
        if (_state.reachability() == QNetworkInformation::Reachability::Disconnected)
            return ConnectivityResult::none;
        switch (_state.transportMedium()) {
        case QNetworkInformation::TransportMedium::Ethernet: return ConnectivityResult::ethernet;
        case QNetworkInformation::TransportMedium::WiFi: return ConnectivityResult::wifi;
        case QNetworkInformation::TransportMedium::Cellular: return ConnectivityResult::mobile;
        case QNetworkInformation::TransportMedium::Bluetooth: return ConnectivityResult::bluetooth;
        default: break;
        }
        // Reached for a medium not listed above. Without a loaded backend instance() is null and
        // the answer is ethernet; with one the network is there but of unknown kind, hence other.
        return QNetworkInformation::instance() ? ConnectivityResult::other : ConnectivityResult::ethernet;
    }

private:
    SystemNetworkState _state;
};

} // namespace

Global &Global::instance()
{
    static Global g;
    return g;
}

Global::Global()
{
    MineLogUtil::log(QStringLiteral("Global._internal Global._internal"));
    reset();
    // The cached lists belong to one signed-in session; nothing of one case may answer the next.
    ProcessState::addReset("Global caches", [this] {
        // Emptied here and not in reset(), so a plain reset() keeps the cached lists. Assigning a
        // fresh object is needed because cacheBasicJson ignores empty lists and cannot clear an
        // entry that way.
        basicJsonCache = Json::object();
        reset();
    });
}

void Global::reset()
{
    pendingPopArguments.reset();
    _lastTapDebounce = {std::nullopt, QString()};
}

void Global::setPackageInfoReader(PackageInfoReader reader) { packageReader() = std::move(reader); }

void Global::initOther(const std::function<void()> &done)
{
    // If a reader that was set returns nothing, _packageInfo stays empty and packageInfo() answers
    // with its fallback values.
    _packageInfo = packageReader() ? packageReader()() : readOwnPackage();
    MineLogUtil::log(QStringLiteral("包名/bundleId: ") + (_packageInfo ? _packageInfo->packageName : QString())
                     + QStringLiteral(", version: ") + (_packageInfo ? _packageInfo->version : QString()));
    if (done)
        done();
}

PackageInfo Global::packageInfo() const
{
    if (_packageInfo)
        return *_packageInfo;
    PackageInfo fallback;
    fallback.appName = kAppName;
    fallback.packageName = AppSettings::text("bundle_id");
    fallback.version = QStringLiteral("0.0.1");
    fallback.buildNumber = QStringLiteral("19700101");
    return fallback;
}

void Global::laterInitWhenAgreePrivacyPolicyAfter()
{
    MineLogUtil::log(QStringLiteral("初始化设备信息 初始化设备信息 初始化设备信息"));
    // A zero timer defers the reading to the event loop, so windowsDeviceInfo is still unset when
    // this method returns.
    QTimer::singleShot(0, [] {
        const QOperatingSystemVersion os = QOperatingSystemVersion::current();
        WindowsDeviceInfo info;
        info.productName = QSysInfo::prettyProductName();
        // QOperatingSystemVersion gives -1 for a part it does not know; the lower bound turns that
        // into 0.
        info.majorVersion = std::max(os.majorVersion(), 0);
        info.minorVersion = std::max(os.minorVersion(), 0);
        info.buildNumber = std::max(os.microVersion(), 0);
        Global::instance().windowsDeviceInfo = info;
    });
}

void Global::setWinPackageChannel(const std::function<void()> &done)
{
    packageChannel = WindowsCfgHelper::readChannel();
    if (done)
        done();
}

void Global::setNetworkProbe(std::shared_ptr<NetworkProbe> probe) { _probe = std::move(probe); }

void Global::checkNetwork(std::function<void(std::optional<ConnectivityResult>)> done)
{
    // Created on demand, so a probe set earlier is respected and setting null brings the system's
    // probe back at the next check.
    if (!_probe)
        _probe = std::make_shared<SystemNetworkProbe>();
    // The system's probe keeps the state itself: it answers at once, without a call of its own.
    if (auto *system = dynamic_cast<SystemNetworkProbe *>(_probe.get())) {
        connectivityResult = system->current();
        if (done)
            done(connectivityResult);
        return;
    }
    // Keep the probe alive for its answer even if a test swaps it meanwhile. The answer is moved
    // in: a request's whole call rides on it, before every request.
    std::shared_ptr<NetworkProbe> probe = _probe;
    // The lambda holds its own reference to the probe, so replacing _probe meanwhile does not
    // destroy the one still working. Capturing this is fine because the instance is a static that
    // lives until the program ends.
    probe->checkConnectivity([this, done = std::move(done), probe](const std::optional<QList<ConnectivityResult>> &kinds,
                                                 const QString &error) {
        // A missing list and an empty one both count as failure: the caller gets nullopt and
        // connectivityResult is left as it was.
        if (!kinds || kinds->isEmpty()) {
            MineLogUtil::log(QStringLiteral("网络检测失败：") + error);
            if (done)
                done(std::nullopt);
            return;
        }
        // The last kind wins when several are reported: a list of wifi and vpn stores vpn.
        connectivityResult = kinds->last();
        if (done)
            done(connectivityResult);
    });
}

Json Global::getBasicJson(WhatJson kind) const
{
    auto it = basicJsonCache.find(enumName(kind).toStdString());
    return it == basicJsonCache.end() ? Json::array() : Check::checkListValue(*it);
}

void Global::cacheBasicJson(WhatJson kind, const Json &list)
{
    // An empty array leaves the earlier list in place. The test covers arrays only; a value of
    // another JSON type is stored as it is.
    if (list.is_array() && list.empty())
        return;
    basicJsonCache[enumName(kind).toStdString()] = list;
}

void Global::setCommonTabHelperFactory(std::function<std::shared_ptr<CommonTabHelper>()> factory)
{
    tabHelperFactory() = std::move(factory);
}

CommonTabHelper *Global::commonTabHelper()
{
    // The factory runs until it delivers an object, which is then kept. If no factory is
    // registered yet, the result is null and a later call tries again.
    if (!_commonTabHelper && tabHelperFactory())
        _commonTabHelper = tabHelperFactory()();
    // The pointer is borrowed: Global keeps the ownership, so callers must not delete it.
    return _commonTabHelper.get();
}

CommonTabHelper *ICommonTabHelper() { return Global::instance().commonTabHelper(); }
