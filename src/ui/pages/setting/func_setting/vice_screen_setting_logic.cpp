/*
 * Keeps the second screen's switch, picture duration and custom pictures in step between the local
 * store, the cloud and the screen itself. The set starts from the local store, and a cloud reply
 * may then replace its pictures. Changes to the set end in updateData, which publishes, saves and
 * sends them to the screen. The switch takes its own path, because its final value depends on
 * whether the screen really opened.
 */
#include "ui/pages/setting/func_setting/vice_screen_setting_logic.h"

#include "api_center/api/system_global_api.h"
#include "common/helper_center/call_context.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "storage/setting_storage.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/func_module/second_screen/second_screen_helper.h"
#include "ui/pages/shared/auth_checks.h"

#include <QPointer>

ViceScreenSettingLogic::ViceScreenSettingLogic()
    : pictureSet(SettingStorage::getViceImageSet<ViceImageSet>()), viceOn(SettingStorage::getViceSwitch())
{
}

const QList<int> &ViceScreenSettingLogic::durations()
{
    static const QList<int> list{2, 5, 10, 15};
    return list;
}

void ViceScreenSettingLogic::initConstant() { _loadViceShowImages(); }

// A failed query shows its message and leaves pictureSet alone, so the pictures loaded at
// construction stay in use.
void ViceScreenSettingLogic::_loadViceShowImages()
{
    SystemGlobalApi::queryCorpCfgByKey(
        this, SysGlobalCropCfgKey::viceScreenImage, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &result) {
            const auto it = result.find("value");
            if (it == result.end() || !it->is_string())
                return; // nothing stored in the cloud: the local pictures stay
            const QString value = Check::checkStringValue(*it);
            if (value.isEmpty())
                return; // an empty value leaves this machine's pictures as they are
            pictureSet.update([&](ViceImageSet &s) { s.customize = value; });
            updateData();
            // Emitted after updateData, so the list sent to the grid comes from the normalised
            // set.
            emit reloadPictures(pictureSet().customizeList());
        });
}

void ViceScreenSettingLogic::updateData()
{
    // The same copy is published and saved, so what the page shows is what a later start would
    // load. Callers change pictureSet first and then call this.
    const ViceImageSet copy = ViceImageSet::fromJson(pictureSet().toJson());
    pictureSet.set(copy);
    // A write the disk refused: the duration (kept on this machine only) goes back to the stored
    // one; the pictures are the cloud's and stay.
    Storage::keepFileValueOnFailure(SettingStorage::saveViceSet(copy), CallContext::guard(this, [this] {
                                        const int kept = SettingStorage::getViceImageSet<ViceImageSet>().duration;
                                        pictureSet.update([kept](ViceImageSet &s) { s.duration = kept; });
                                    }));
    SecondScreenHelper::instance().sendDataToSecondScreen(SecondScreenType::none);
}

// The requested value is saved first, then the outcome. Asking for on when the screen does not
// open saves true, then false, and both viceOn and done get false.
void ViceScreenSettingLogic::updateSwitch(bool on, std::function<void(bool)> done)
{
    SettingStorage::saveViceSwitch(on);
    // The screen may answer after this controller is gone. The outcome is then still saved and
    // done still called; only viceOn is skipped.
    QPointer<ViceScreenSettingLogic> self(this);
    auto settle = [self, done](bool value) {
        // A write the disk refused: the switch and the screen follow the value the store kept,
        // which is what the next start reads.
        Storage::keepFileValueOnFailure(SettingStorage::saveViceSwitch(value), [self] {
            // The store is read again instead of assuming the opposite of value, since the kept
            // value may equal the one refused. The screen is corrected even without a controller.
            const bool kept = SettingStorage::getViceSwitch();
            if (kept)
                SecondScreenHelper::instance().showSecondScreen([](bool shown) {
                    if (shown)
                        SecondScreenHelper::instance().sendDataToSecondScreen(SecondScreenType::welcome);
                });
            else
                SecondScreenHelper::instance().closeSecondScreen();
            if (self)
                self->viceOn.set(kept);
        });
        if (self)
            self->viceOn.set(value);
        if (done)
            done(value);
    };
    if (!on) {
        SecondScreenHelper::instance().closeSecondScreen();
        settle(false);
        return;
    }
    SecondScreenHelper::instance().showSecondScreen([settle](bool shown) {
        SecondScreenHelper::instance().sendDataToSecondScreen(SecondScreenType::welcome);
        settle(shown);
    });
}

void ViceScreenSettingLogic::setDuration(int seconds)
{
    // The right is checked before anything changes, so a refusal leaves both the set and the store
    // untouched.
    if (!AuthSetting::viceSetModify()) {
        AuthOther::showNoPermissionToast();
        return;
    }
    pictureSet.update([&](ViceImageSet &s) { s.duration = seconds; });
    updateData();
}

// The local set changes only when the cloud has answered, so both callbacks carry their own copy
// of text. An ordinary failure shows the message and empties the custom pictures; a compliance
// error also calls rejected, before the emptied set is saved.
void ViceScreenSettingLogic::setViceShowImages(const QString &text, Rejected rejected)
{
    SystemGlobalApi::setCropCfgByKey(
        this, SysGlobalCropCfgKey::viceScreenImage,
        [this, text, rejected](BackCode code, const QString &msg) {
            IToast::showToast(msg);
            // The cloud keeps its last value and gives it back at the next opening.
            pictureSet.update([](ViceImageSet &s) { s.customize = QString(); });
            if (Http::isComplianceError(code) && rejected)
                rejected(text);
            updateData();
        },
        [this, text](BackCode, const QString &, const Json &) {
            pictureSet.update([&](ViceImageSet &s) { s.customize = text; });
            updateData();
        },
        text);
}
