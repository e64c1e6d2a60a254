/*
 * Runs a test against its own temporary storage folder, then clears the global storage, DI and
 * loading box so nothing leaks into the next test.
 */
#pragma once
// A private store holding the common settings group, so the price decimals read as set.
#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "ui/base/di.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace billtest {

class BillSettingsFixture : public ::testing::Test {
protected:
    QTemporaryDir storeDir;

    void SetUp() override
    {
        // The folder is switched before init so that storage opens there; the decimals are saved
        // last, through the storage just opened.
        Storage::setFolderForTest(storeDir.path());
        Storage::resetForTest();
        Storage::init();
        DI::reset();
        setPriceDigits(2);
    }
    void TearDown() override
    {
        LoadingManager::dismiss();
        DI::reset();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    static void setPriceDigits(int digits)
    {
        SettingStorage::saveCommonSetting(Json{{"price_float_num", digits}, {"qty_float_num", 2}});
    }
    static QString toastText()
    {
        // No box and a box with empty text both give an empty string.
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QString();
    }
};

inline Unit billUnit(int64_t index, const char *name, double ratio, const char *dir = "FORWARD")
{
    Unit u;
    // Ids follow the index: index 2 gives id 102.
    u.id = 100 + index;
    u.name = QString::fromUtf8(name);
    u.unit_index = index;
    u.ratio_forward = ratio;
    u.ratio_direction = QString::fromUtf8(dir);
    return u;
}

} // namespace billtest
