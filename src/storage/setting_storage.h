#pragma once
// Local copies of the server's setting groups and the device's own second-screen and
// fresh-produce settings. ViceImageSet lives in the model layer: its getters are templates.
#include "common/utils/json_types.h"
#include "storage/storage.h"
#include "storage/store_keys.h"

struct ViceImageSet;

class SettingStorage {
public:
    static Json getProductSetting();
    static Json getBillSetting();
    static Json getCommonSetting();
    static void saveProductSetting(const Json &map);
    static void saveCompanySetting(const Json &map);
    static void saveBillSetting(const Json &map);
    static void savePrcSetting(const Json &map);
    static void saveCommonSetting(const Json &map);

    static Json getViceSetInfo();
    template <typename R = ViceImageSet>
    static R getViceImageSet() { return R::fromJson(getViceSetInfo()); }
    static StoreWrite saveViceSetInfo(const Json &map);
    template <typename R>
    static StoreWrite saveViceSet(const R &set) { return saveViceSetInfo(set.toJson()); }

    // Nothing stored: the touch-screen flag found at start-up decides.
    static bool getViceSwitch();
    static StoreWrite saveViceSwitch(bool on);
    static bool getOpenAiFresh();
    static bool getAiFreshUnitIsKg();
    static StoreWrite saveAiFreshUnitKG(bool kg);
};
