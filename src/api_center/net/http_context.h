#pragma once
// What the net layer reads from the rest of the program (stores, environment, connectivity,
// the login centre). Each member is set to the real source once that exists; tests set their own.
#include <QString>
#include <QStringList>
#include <functional>

// The debug proxy of the hidden configuration page.
struct HttpProxySetting {
    int open = 0;
    QString ip;
    QString port;
};

// The login centre's reminders. The implementation shows at most one at a time and only while a
// user is logged in; the HTTP client only raises them.
class ILoginReminder {
public:
    virtual ~ILoginReminder() = default;
    virtual void logoutReminder(const QString &message) = 0;
    virtual void remoteLoginReminder() = 0;
    virtual void businessServiceReminder(bool mustLogout, const QString &message) = 0;
};

struct HttpContext {
    // Answers false only when the probe saw no network at all.
    std::function<void(std::function<void(bool available)>)> checkNetwork;
    std::function<QString()> domain;          // retail base address of the current environment
    std::function<QString()> merchantToken;
    std::function<QString()> userToken;
    std::function<bool()> isLogin;
    std::function<bool()> isKeFuLogin;
    std::function<bool()> multiDeviceLoginSwitch;
    std::function<bool()> isInternational;
    std::function<QString()> languageCode; // "zh_CN"
    std::function<QString()> userAgent;
    std::function<QString()> deviceCode;
    std::function<HttpProxySetting()> proxySetting;
    std::function<ILoginReminder *()> loginReminder; // may give nullptr

    // Hosts of the cloud (settings).
    std::function<QStringList()> cloudDomains;    // "example.com": that host and its sub-hosts
    std::function<QString()> developmentBase;     // the development environment's retail base address
    std::function<QStringList()> logServiceBases; // base addresses of the usage-log service
    std::function<QString()> releaseFilesPrefix;

    static HttpContext &current();
    // Back to the program's own sources.
    static void restoreDefaults();
};
