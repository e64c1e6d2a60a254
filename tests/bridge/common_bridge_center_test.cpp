/*
 * Exercises the process-wide bridge centre through its real channels, with the test playing the
 * native side. Calls sent from that side must reach the listeners and be answered with null. Calls
 * going out must carry a language that follows the stored edition flag. The centre, the storage
 * and the flag reader are shared by the whole process, so the tests register listeners once and
 * put the rest back.
 */
#include "bridge/common_bridge_center.h"

#include "common/style/i_set.h"
#include "storage/other_storage.h"
#include "storage/storage.h"
#include "work/native_stub.h"

#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CommonBridgeCenter, IncomingChannelsAreAnsweredAndForwarded)
{
    auto &center = CommonBridgeCenter::instance();
    // The centre lives for the process and its listeners with it: they are added once.
    static std::vector<QString> received;
    // The static initialiser runs once even if the test is repeated, so a call is not recorded
    // twice. The listeners outlive the test body, which is why received is static as well.
    static const bool listening = [&center] {
        center.aiFreshWork.listen([](const MethodCall &call) { received.push_back(call.method); });
        center.androidSerialPortWork.listen([](const MethodCall &call) { received.push_back(call.method); });
        return true;
    }();
    Q_UNUSED(listening)
    received.clear();

    std::vector<MethodResult> answers;
    // Invoking through nativeSide() makes these calls arrive as if the platform had sent them.
    for (const QString &channel : {AiFreshWork::channelName, AndroidSerialPortWork::channelName})
        MethodChannel(channel, &ChannelHost::instance().nativeSide())
            .invokeMethod("onData", EncodableMap{{"w", 1.5}}, [&](const MethodResult &r) { answers.push_back(r); });
    ASSERT_TRUE(testkit::waitUntil([&] { return answers.size() == 2; }, 2000));
    for (const auto &answer : answers) {
        EXPECT_TRUE(answer.ok());
        EXPECT_TRUE(answer.value.isNull());
    }
    EXPECT_EQ(received, (std::vector<QString>{"onData", "onData"}));
}

TEST(CommonBridgeCenter, AccessorsAndDeviceInfo)
{
    EXPECT_EQ(&IOtherWork(), &CommonBridgeCenter::instance().otherWork);
    EXPECT_EQ(&ISpeechWork(), &CommonBridgeCenter::instance().speechRecognizeWork);
    EXPECT_EQ(&IImagePickerWork(), &CommonBridgeCenter::instance().imagePickerWork);
    bool stored = false;
    IOtherWork().storeCurrentDeviceInfo([&] { stored = true; });
    // There is no wait before this check: the callback must have run before storeCurrentDeviceInfo
    // returns.
    EXPECT_TRUE(stored);
}

// The centre's picker follows the stored edition flag: the domestic edition always asks in
// Chinese, the international one in the interface's language (English).
TEST(CommonBridgeCenter, PickerLanguageFollowsTheStoredEdition)
{
    QTemporaryDir dir;
    Storage::resetForTest();
    Storage::setFolderForTest(dir.path());
    Storage::init();
    // As start-up does: the interface language follows the same stored flag.
    ISet::setInternationalFlagReader([] { return OtherStorage::getIsInternational(); });
    NativeStub native(ImagePickerWork::channelName);
    // Going back to false shows that the flag is read for each call and not remembered from an
    // earlier one.
    for (const bool intl : {false, true, false}) {
        SCOPED_TRACE(intl);
        Storage::setBool(storeKey(OtherCfgKey::isIntl).bound(), intl);
        // Emptied on each pass, so that calls[0] below belongs to the current edition.
        native.calls.clear();
        bool done = false;
        IImagePickerWork().pickMultiImage([&](const QList<QFileInfo> &) { done = true; });
        ASSERT_TRUE(testkit::waitUntil([&] { return done; }, 2000));
        ASSERT_EQ(native.calls.size(), 1u);
        EXPECT_TRUE(native.calls[0].arguments["languageId"] == EncodableValue(int32_t(intl ? 2 : 0)));
    }
    // The reader and the storage folder are global; left in place, they would point later tests at
    // a deleted directory.
    ISet::setInternationalFlagReader({});
    Storage::resetForTest();
    Storage::setFolderForTest(QString());
}

} // namespace
