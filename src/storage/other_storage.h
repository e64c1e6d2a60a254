#pragma once
// Switches of the hidden environment page, download and reminder dates, first-time counters.
#include "common/utils/json_types.h"
#include "storage/storage.h"
#include "storage/store_keys.h"

#include <QString>

// The debug proxy of the hidden environment page and of the HTTP client.
struct ProxyIP {
    int64_t open = 0; // 1 on, 0 off
    QString ip{};
    QString port{};

    static ProxyIP fromJson(const Json &map);
    Json toJson() const;
};

class OtherStorage {
public:
    static ProxyIP getProxyIpPort();
    static StoreWrite saveProxyIpPort(const ProxyIP &proxy);
    static bool getMultiDeviceLogin();
    static StoreWrite saveMultiDeviceLogin(bool on);
    static bool getWebDebugLog();
    static StoreWrite saveWebDebugLog(bool on);
    static bool getSeeScreenData();
    static StoreWrite saveSeeScreenData(bool on);
    static bool hideTodaySaleEye();
    static void setTodaySaleEyeHide(bool hide);
    static bool getIsInternational();
    static QString getAreaApiDate();
    static void saveAreaApiDate(const QString &day);
    static QString getOverseasAreaApiDate();
    static void saveOverseasAreaApiDate(const QString &day);
    static QString getUpgradeTipDate();
    static void saveUpgradeTipDate(const QString &day);
    static int64_t getFirstWork(OtherCfgKey key);
    static void setFirstWork(OtherCfgKey key); // the counter plus one
    static bool isFirstWork();                 // the industry prompt not yet counted here
};
