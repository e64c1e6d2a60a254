#include "api_center/net/http_context.h"

#include "common/config_center/app_settings.h"
#include "common/utils/check.h"

#include <QUrl>
#include <QUuid>

namespace {

QStringList settingList(const char *key)
{
    QStringList out;
    const Json value = AppSettings::value(key); // kept: checkListValue hands back a reference into it
    for (const Json &v : Check::checkListValue(value))
        if (const QString s = Check::checkStringValue(v); !s.isEmpty())
            out << s;
    return out;
}

HttpContext defaults()
{
    HttpContext c;
    // Stand-ins until the program state, stores and environment table plug in here.
    c.isNetworkAvailable = [] { return true; };
    c.domain = [] { return AppSettings::text("retail_base_url"); };
    c.merchantToken = [] { return QString(); };
    c.userToken = [] { return QString(); };
    c.isLogin = [] { return false; };
    c.isKeFuLogin = [] { return false; };
    c.multiDeviceLoginSwitch = [] { return false; };
    c.isInternational = [] { return false; };
    c.languageCode = [] { return QStringLiteral("zh_CN"); };
    c.userAgent = [] {
        return QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) Origin/ QTXOrvane/" ORVANE_VERSION
                              " BuildNumber/ Product/retail Device/tablet");
    };
    c.deviceCode = [] {
        static const QString code = QUuid::createUuid().toString(QUuid::Id128);
        return code;
    };
    c.proxySetting = [] { return HttpProxySetting{}; };
    c.loginReminder = [] { return static_cast<ILoginReminder *>(nullptr); };
    c.cloudDomains = [] { return settingList("cloud_domain_suffixes"); };
    c.cloudHosts = [] {
        const QString host = QUrl(AppSettings::text("dev_retail_base_url")).host();
        return host.isEmpty() ? QStringList() : QStringList{host};
    };
    c.logServiceBases = [] { return settingList("log_service_base_urls"); };
    c.releaseFilesPrefix = [] { return AppSettings::text("release_files_prefix"); };
    return c;
}

} // namespace

HttpContext &HttpContext::current()
{
    static HttpContext c = defaults();
    return c;
}

void HttpContext::restoreDefaults() { current() = defaults(); }
