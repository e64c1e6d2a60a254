#include "api_center/net/http_context.h"
#include "common/helper_center/process_state.h"

#include "common/config_center/app_settings.h"
#include "common/config_center/i_environment.h"
#include "common/helper_center/global.h"
#include "common/style/i_set.h"
#include "common/utils/check.h"
#include "common/utils/i_device.h"


#include <memory>
#include <mutex>

namespace {

QStringList settingList(const char *key)
{
    QStringList out;
    for (const Json &v : Check::checkListValue(AppSettings::value(key)))
        if (const QString s = Check::checkStringValue(v); !s.isEmpty())
            out << s;
    return out;
}

// What the interceptor and the answer reader check every request against. It changes only when
// the settings or the hosts are reloaded (the sandbox redirection is one of the hosts), so it is
// built once per change instead of once per request (about 30 addresses built and parsed each time).
struct HostLists {
    quint64 settingsGeneration = 0;
    quint64 hostsGeneration = 0;
    QStringList cloudDomains;
    QString developmentBase;
    QStringList logServiceBases;
    QString releaseFilesPrefix;
};

HostLists buildHostLists()
{
    HostLists l;
    l.cloudDomains = settingList("cloud_domain_suffixes");
    l.developmentBase = IEnvironment::domain(DomainCfgKey::retail, EnvType::dev);
    l.logServiceBases = settingList("log_service_base_urls");
    for (size_t e = 0; e < enumCount<EnvType>(); ++e) {
        const QString base = IEnvironment::domain(DomainCfgKey::service, static_cast<EnvType>(e));
        if (!base.isEmpty() && !l.logServiceBases.contains(base))
            l.logServiceBases << base;
    }
    l.releaseFilesPrefix = AppSettings::text("release_files_prefix");
    return l;
}

// Each thread keeps the lists it last saw, so that a request's several reads cost two counter
// loads each, without a lock. The lists are shared and never changed once built.
const HostLists &hostLists()
{
    thread_local std::shared_ptr<const HostLists> kept;
    const quint64 settings = AppSettings::generation();
    const quint64 hosts = IEnvironment::hostsGeneration();
    if (!kept || kept->settingsGeneration != settings || kept->hostsGeneration != hosts) {
        static std::mutex building; // the settings and the hosts are read by one thread at a time
        const std::lock_guard lock(building);
        auto l = std::make_shared<HostLists>(buildHostLists());
        l->settingsGeneration = settings;
        l->hostsGeneration = hosts;
        kept = std::move(l);
    }
    return *kept;
}

HttpContext defaults()
{
    HttpContext c;
    c.checkNetwork = [](std::function<void(bool)> done) {
        Global::instance().checkNetwork([done = std::move(done)](std::optional<ConnectivityResult> kind) {
            // A probe that cannot tell leaves the last known state.
            done(kind.value_or(Global::instance().connectivityResult) != ConnectivityResult::none);
        });
    };
    c.domain = [] { return IEnvironment::domain(); };
    c.isKeFuLogin = [] { return IEnvironment::isKeFuLogin(); };
    c.deviceCode = [] { return IDevice::getDeviceCode(); };
    // Stand-ins until the area stores and the user agent plug in here.
    c.merchantToken = [] { return QString(); };
    c.userToken = [] { return QString(); };
    c.isLogin = [] { return false; };
    c.multiDeviceLoginSwitch = [] { return false; };
    c.isInternational = [] { return false; };
    c.languageCode = [] { return ISet::languageCode(); };
    c.userAgent = [] {
        return QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) Origin/ QTXOrvane/" ORVANE_VERSION
                              " BuildNumber/ Product/retail Device/tablet");
    };
    c.proxySetting = [] { return HttpProxySetting{}; };
    c.loginReminder = [] { return static_cast<ILoginReminder *>(nullptr); };
    c.cloudDomains = [] { return hostLists().cloudDomains; };
    c.developmentBase = [] { return hostLists().developmentBase; };
    c.logServiceBases = [] { return hostLists().logServiceBases; };
    c.releaseFilesPrefix = [] { return hostLists().releaseFilesPrefix; };
    return c;
}

} // namespace

HttpContext &HttpContext::current()
{
    static HttpContext c = defaults();
    static const bool registered = (ProcessState::addReset("HttpContext", [] { c = defaults(); }), true);
    Q_UNUSED(registered)
    return c;
}

void HttpContext::restoreDefaults() { current() = defaults(); }
