/*
 * Loads the recognition switch and weight unit from the stored settings, and asks for the system
 * permission in two chained requests.
 */
#include "ui/pages/func_module/ai_fresh/ai_fresh_logic.h"

#include "common/utils/system_permission.h"
#include "storage/setting_storage.h"

AiFreshLogic::AiFreshLogic()
    : isOpenAiFresh(SettingStorage::getOpenAiFresh()), isAiFreshUnitIsKg(SettingStorage::getAiFreshUnitIsKg()),
      requestPermission([](std::function<void(bool)> done) { SystemPermission::requestPermission(done); })
{
}

void AiFreshLogic::checkPermission(std::function<void(bool granted)> done)
{
    if (!done)
        return;
    // The copy is carried into the callback, so the second request needs neither this object nor
    // its current requestPermission.
    const PermissionRequest request = requestPermission;
    request([request, done](bool first) {
        if (!first)
            return done(false);
        request([done](bool second) { done(second); });
    });
}
