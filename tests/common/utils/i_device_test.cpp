/*
 * Checks that the device code is 32 lowercase hex digits, made once and then read back from
 * Storage. The test walks one store through its life: closed, opened, reopened from the same
 * folder, and emptied.
 */
#include "common/utils/i_device.h"

#include "storage/storage.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool isCode(const QString &s) { return QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(s).hasMatch(); }

TEST(IDevice, DeviceCodeIsMadeOnceAndKept)
{
    QTemporaryDir dir;
    Storage::resetForTest();
    Storage::setFolderForTest(dir.path());

    // Before the store is open nothing can be kept.
    const QString early = IDevice::getDeviceCode();
    EXPECT_TRUE(isCode(early));
    // With nothing kept, a second call makes a different code.
    EXPECT_NE(IDevice::getDeviceCode(), early);

    Storage::init();
    // An empty stored text counts as no code, so the next call makes one.
    Storage::setString(QStringLiteral("deviceCode"), QString());
    const QString code = IDevice::getDeviceCode();
    EXPECT_TRUE(isCode(code)) << code.toStdString();
    EXPECT_EQ(Storage::getString(QStringLiteral("deviceCode")), code);
    EXPECT_EQ(IDevice::getDeviceCode(), code);

    // A later start reads the same code back from the file.
    Storage::resetForTest();
    Storage::init();
    EXPECT_EQ(IDevice::getDeviceCode(), code);

    Storage::removeAll();
    // Emptying the store gives the device a new identity.
    EXPECT_NE(IDevice::getDeviceCode(), code);

    Storage::resetForTest();
    Storage::setFolderForTest(QString());
}

} // namespace
