/*
 * Reads and writes switches, dates, counters and the debug proxy, each under the bound form of its
 * OtherCfgKey. The small helpers at the top fix what an absent entry means: false for a switch, an
 * empty text for a date. Savers that return a StoreWrite pass on what Storage answered; the void
 * ones drop it.
 */
#include "storage/other_storage.h"

#include "common/utils/check.h"
#include "storage/storage.h"

namespace {
bool boolOf(OtherCfgKey key) { return Storage::getBool(storeKey(key).bound()).value_or(false); }
StoreWrite setBoolOf(OtherCfgKey key, bool on) { return Storage::setBool(storeKey(key).bound(), on); }
QString textOf(OtherCfgKey key) { return Storage::getString(storeKey(key).bound()).value_or(QString()); }
void setTextOf(OtherCfgKey key, const QString &text) { Storage::setString(storeKey(key).bound(), text); }
// Gives a reference to a lasting null when map is no object or lacks the key, because the const
// operator[] must not be used on an absent key. Otherwise the reference points into map, so it may
// be used only while map lives.
const Json &at(const Json &map, const char *key)
{
    static const Json null;
    return map.is_object() && map.contains(key) ? map[key] : null;
}
} // namespace

ProxyIP ProxyIP::fromJson(const Json &map)
{
    // Filled by position: the order must stay that of the fields in ProxyIP.
    return ProxyIP{Check::checkIntValue(at(map, "open")), Check::checkStringValue(at(map, "ip")),
                   Check::checkStringValue(at(map, "port"))};
}

Json ProxyIP::toJson() const
{
    return Json{{"open", open}, {"ip", ip.toStdString()}, {"port", port.toStdString()}};
}

ProxyIP OtherStorage::getProxyIpPort() { return ProxyIP::fromJson(Storage::getMap(storeKey(OtherCfgKey::proxyIpPort).bound())); }
StoreWrite OtherStorage::saveProxyIpPort(const ProxyIP &proxy)
{
    return Storage::setMap(storeKey(OtherCfgKey::proxyIpPort).bound(), proxy.toJson());
}
bool OtherStorage::getMultiDeviceLogin() { return boolOf(OtherCfgKey::multiDeviceLogin); }
StoreWrite OtherStorage::saveMultiDeviceLogin(bool on) { return setBoolOf(OtherCfgKey::multiDeviceLogin, on); }
bool OtherStorage::getWebDebugLog() { return boolOf(OtherCfgKey::webDebugLog); }
StoreWrite OtherStorage::saveWebDebugLog(bool on) { return setBoolOf(OtherCfgKey::webDebugLog, on); }
bool OtherStorage::getSeeScreenData() { return boolOf(OtherCfgKey::screenData); }
StoreWrite OtherStorage::saveSeeScreenData(bool on) { return setBoolOf(OtherCfgKey::screenData, on); }
bool OtherStorage::hideTodaySaleEye() { return boolOf(OtherCfgKey::todaySaleEye); }
void OtherStorage::setTodaySaleEyeHide(bool hide) { setBoolOf(OtherCfgKey::todaySaleEye, hide); }
bool OtherStorage::getIsInternational() { return boolOf(OtherCfgKey::isIntl); }
QString OtherStorage::getAreaApiDate() { return textOf(OtherCfgKey::areaApi); }
void OtherStorage::saveAreaApiDate(const QString &day) { setTextOf(OtherCfgKey::areaApi, day); }
QString OtherStorage::getOverseasAreaApiDate() { return textOf(OtherCfgKey::overseasAreaApi); }
void OtherStorage::saveOverseasAreaApiDate(const QString &day) { setTextOf(OtherCfgKey::overseasAreaApi, day); }
QString OtherStorage::getUpgradeTipDate() { return textOf(OtherCfgKey::upgradeTipDate); }
void OtherStorage::saveUpgradeTipDate(const QString &day) { setTextOf(OtherCfgKey::upgradeTipDate, day); }

int64_t OtherStorage::getFirstWork(OtherCfgKey key) { return Storage::getInt(storeKey(key).bound()).value_or(0); }
// Reads, adds one and writes back: an absent counter becomes 1, then 2. Nothing here sets it back
// to zero.
void OtherStorage::setFirstWork(OtherCfgKey key) { Storage::setInt(storeKey(key).bound(), getFirstWork(key) + 1); }
// True until setFirstWork has been called with firstAlertIndustry; counting under another key does
// not affect it.
bool OtherStorage::isFirstWork() { return getFirstWork(OtherCfgKey::firstAlertIndustry) == 0; }
