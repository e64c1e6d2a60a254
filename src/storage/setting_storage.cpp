/*
 * Reads and writes groups of settings as whole JSON maps, and a few switches as booleans, in
 * Storage. Nothing is cached here, so a getter sees a saved value at once, before it reaches the
 * disk. Storage::init must run first: until then reads find nothing and writes are dropped.
 */
#include "storage/setting_storage.h"

#include "common/helper_center/global.h"
#include "storage/storage.h"

namespace {
// An absent or unparsable value comes back as an empty object, not null.
Json getMapOf(SettingCfgKey key) { return Storage::getMap(storeKey(key).bound()); }
// Replaces the whole map, so entries missing from it are lost; the write's result is dropped.
void setMapOf(SettingCfgKey key, const Json &map) { Storage::setMap(storeKey(key).bound(), map); }
} // namespace

Json SettingStorage::getProductSetting() { return getMapOf(SettingCfgKey::product); }
Json SettingStorage::getBillSetting() { return getMapOf(SettingCfgKey::bill); }
Json SettingStorage::getCommonSetting() { return getMapOf(SettingCfgKey::common); }
void SettingStorage::saveProductSetting(const Json &map) { setMapOf(SettingCfgKey::product, map); }
void SettingStorage::saveCompanySetting(const Json &map) { setMapOf(SettingCfgKey::company, map); }
void SettingStorage::saveBillSetting(const Json &map) { setMapOf(SettingCfgKey::bill, map); }
void SettingStorage::savePrcSetting(const Json &map) { setMapOf(SettingCfgKey::prc, map); }
void SettingStorage::saveCommonSetting(const Json &map) { setMapOf(SettingCfgKey::common, map); }

Json SettingStorage::getViceSetInfo() { return getMapOf(SettingCfgKey::viceSet); }
// Bypasses setMapOf to hand the caller the StoreWrite.
StoreWrite SettingStorage::saveViceSetInfo(const Json &map) { return Storage::setMap(storeKey(SettingCfgKey::viceSet).bound(), map); }

bool SettingStorage::getViceSwitch()
{
    // A stored false wins even on a touch screen.
    return Storage::getBool(storeKey(SettingCfgKey::viceSwitch).bound()).value_or(Global::instance().isTouchScreen);
}
StoreWrite SettingStorage::saveViceSwitch(bool on) { return Storage::setBool(storeKey(SettingCfgKey::viceSwitch).bound(), on); }
bool SettingStorage::getOpenAiFresh() { return Storage::getBool(storeKey(SettingCfgKey::openAiFresh).bound()).value_or(false); }
bool SettingStorage::getAiFreshUnitIsKg()
{
    // A stored non-boolean also reads as false.
    return Storage::getBool(storeKey(SettingCfgKey::aiFreshUnitIsKg).bound()).value_or(false);
}
StoreWrite SettingStorage::saveAiFreshUnitKG(bool kg) { return Storage::setBool(storeKey(SettingCfgKey::aiFreshUnitIsKg).bound(), kg); }
