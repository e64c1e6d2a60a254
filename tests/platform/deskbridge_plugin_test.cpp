// The program's channel reaching the built plug-in library, as at start-up.
#include "bridge/channel/method_channel.h"
#include "bridge/channel/native_plugin.h"
#include "platform/deskbridge_client.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

QString builtDeskbridgePlugin()
{
    // Tests run from build/tests, the program and its plug-in from build/bin.
    return QDir(QCoreApplication::applicationDirPath() + "/../bin").filePath("libdeskbridge.so");
}

// Sends one call and waits for its result. Silence for two seconds becomes a failure with a format
// error, which the tests expecting missingImplementation can tell from a real refusal.
MethodResult deskbridgeCall(const QString &method, const EncodableValue &arguments = {})
{
    std::optional<MethodResult> result;
    MethodChannel(Deskbridge::channelName).invokeMethod(method, arguments, [&](const MethodResult &r) { result = r; });
    testkit::waitUntil([&] { return result.has_value(); }, 2000);
    return result.value_or(MethodResult::failure(ChannelError::format("no answer")));
}

// Loads the built library before each test and unloads it afterwards, so the loading tests further
// down, which expect no handler at the start, do not depend on the order of running. TearDown runs
// even when the load in SetUp fails.
class DeskbridgePluginChannel : public testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Deskbridge::loadPlugin(builtDeskbridgePlugin(), &error)) << error.toStdString();
    }
    void TearDown() override { Deskbridge::unloadPlugin(); }
};

TEST_F(DeskbridgePluginChannel, EveryMethodAnswersAsADesktopWithoutTouch)
{
    const std::pair<const char *, EncodableValue> rows[] = {
        {"getPlatformVersion", EncodableValue("Windows ")},
        {"showMainWindow", int32_t(1)},
        {"hideMainWindow", int32_t(1)},
        {"showFullMainWindow", int32_t(1)},
        {"restoreShowMainWindow", int32_t(1)},
        {"disableKeyboard", int32_t(1)},
        {"restoreKeyboard", int32_t(1)},
        {"hideKeyboard", int32_t(1)},
        {"getInputMode", int32_t(0)},
        {"closeApp", int32_t(1)},
        {"isTouchScreenSupported", false},
        {"changeInputMode", int32_t(1)},
    };
    for (const auto &[method, expected] : rows) {
        const MethodResult r = deskbridgeCall(method);
        // Stops at the first method that fails, before its value is read.
        ASSERT_TRUE(r.ok()) << method << ": " << r.error->toString().toStdString();
        // The exact wire kind: a 32-bit integer, a truth value or a text.
        EXPECT_EQ(r.value, expected) << method;
    }
    // Arguments are ignored.
    EXPECT_EQ(deskbridgeCall("getInputMode", EncodableValue::fromJson(Json{{"a", {1, 2.5, "x"}}})).value,
              EncodableValue(int32_t(0)));
}

TEST_F(DeskbridgePluginChannel, UnknownMethodsAndBadBytesAreNotImplemented)
{
    // Names are matched by exact case: "HideKeyboard" differs from a known method only in its
    // first letter.
    for (const char *method : {"HideKeyboard", "getinputmode", "unknown"}) {
        const MethodResult r = deskbridgeCall(method);
        ASSERT_FALSE(r.ok()) << method;
        EXPECT_EQ(r.error->kind, ChannelError::Kind::missingImplementation) << method;
    }
    // The lengths are given because some of these arrays contain zero bytes; without the 6, the
    // third would end after two bytes.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("\x07\x05hi", 4), QByteArray("\x03\x01\0\0\0\0", 6),
                                    QByteArray("\x07\x01x\x00\x00", 5)}) {
        // The outer optional says whether a reply came, the inner one whether it carried bytes. A
        // single optional could not tell an empty reply from none at all.
        std::optional<std::optional<QByteArray>> reply;
        // Goes below MethodChannel, which would encode a proper call; here the bytes reach the
        // plug-in as they are.
        ChannelHost::instance().programSide().send(Deskbridge::channelName, bytes,
                                                   [&](const std::optional<QByteArray> &r) { reply = r; });
        ASSERT_TRUE(testkit::waitUntil([&] { return reply.has_value(); }, 2000));
        EXPECT_FALSE(reply->has_value()) << bytes.toHex().toStdString(); // no error reply, as an unknown name
    }
}

TEST_F(DeskbridgePluginChannel, ClientOperationsOverThePlugin)
{
    std::optional<bool> touch;
    Deskbridge::isTouchScreenSupported([&](bool b) { touch = b; });
    // All six requests are started before the one wait below, so the answers may arrive in any
    // order. The callbacks write to these locals, which therefore have to outlive the wait.
    std::optional<MethodResult> mode, afterDisable, hidden, changed, restored;
    Deskbridge::getInputMode([&](const MethodResult &r) { mode = r; });
    Deskbridge::disableKeyboard([&](const MethodResult &r) { afterDisable = r; });
    Deskbridge::hideKeyboard([&](const MethodResult &r) { hidden = r; });
    Deskbridge::changeInputMode([&](const MethodResult &r) { changed = r; });
    Deskbridge::restoreKeyboard([&](const MethodResult &r) { restored = r; });
    ASSERT_TRUE(testkit::waitUntil([&] { return touch && mode && afterDisable && hidden && changed && restored; }, 2000));
    EXPECT_EQ(touch, false);
    // Taking the addresses of the contained values is valid only because the assertion above
    // proved that each one is set.
    for (const auto *r : {&*mode, &*afterDisable, &*hidden, &*changed, &*restored})
        EXPECT_TRUE(r->ok());
    EXPECT_EQ(mode->value, EncodableValue(int32_t(0)));
    // The mode read after the keyboard was handled, not the "handled" reply of disableKeyboard.
    EXPECT_EQ(afterDisable->value, EncodableValue(int32_t(0)));
}

// A failed load has to report an error and leave neither a loaded plug-in nor a handler behind.
TEST(DeskbridgePluginLoading, WithoutTheLibraryTheStandInStays)
{
    QString error;
    EXPECT_FALSE(Deskbridge::loadPlugin(QDir::temp().filePath("no-such-deskbridge.so"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(Deskbridge::isPluginLoaded());
    EXPECT_FALSE(ChannelHost::instance().hasNativeHandler(Deskbridge::channelName));
    const MethodResult r = deskbridgeCall("getInputMode");
    ASSERT_FALSE(r.ok());
    // The same kind as a loaded plug-in gives for an unknown method, so this alone would not show
    // that nothing is loaded; the two checks before the call do.
    EXPECT_EQ(r.error->kind, ChannelError::Kind::missingImplementation);

    // A library without the registration function is refused too.
    EXPECT_EQ(NativePlugin::load(builtDeskbridgePlugin(), "NoSuchRegistration", &error), nullptr);
    // The variable still held the text of the first failed load, so looking for the function's
    // name shows that this load wrote its own message.
    EXPECT_TRUE(error.contains("NoSuchRegistration"));
}

TEST(DeskbridgePluginLoading, UnloadRemovesTheChannel)
{
    ASSERT_TRUE(Deskbridge::loadPlugin(builtDeskbridgePlugin()));
    EXPECT_TRUE(ChannelHost::instance().hasNativeHandler(Deskbridge::channelName));
    // Loading again replaces the first, it does not stack.
    ASSERT_TRUE(Deskbridge::loadPlugin(builtDeskbridgePlugin()));
    // One unload after two loads must be enough. If the second load had stacked on the first, a
    // handler would remain and the next check would fail.
    Deskbridge::unloadPlugin();
    EXPECT_FALSE(ChannelHost::instance().hasNativeHandler(Deskbridge::channelName));
    EXPECT_EQ(deskbridgeCall("closeApp").error->kind, ChannelError::Kind::missingImplementation);
}

} // namespace
