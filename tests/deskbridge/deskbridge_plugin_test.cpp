// The plug-in through its exported registration, on bytes, over a system whose answers the
// test sets.
#include "deskbridge.h"
#include "deskbridge_plugin.h"
#include "message_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace deskbridge;

namespace {

// Drives the plug-in and the classes behind it over a fake system, which answers from plain fields
// and records what it is told to do. The fixture's tests send encoded bytes through BridgeTestHost
// to the handler the plug-in registered, and decode the reply it hands back. The other tests
// mostly build a Deskbridge straight on a fresh fake, set its fields first and read the recorded
// actions, process ids and console lines afterwards. The fake must be made current before channel
// calls, and the host must outlive the plug-in objects it owns.
struct FakeSystem : System {
    void *window = reinterpret_cast<void *>(0x1234);
    int digitizer = NID_INTEGRATED_TOUCH;
    int slateMode = 0;
    std::optional<uint32_t> autoInvoke = 1u;
    bool layout = true;
    std::optional<uint32_t> conversion = 0u;
    std::optional<std::vector<ProcessEntry>> running = std::vector<ProcessEntry>();
    std::vector<uint32_t> cannotOpen;
    int versionMajor = 10, versionMinor = 0;

    std::vector<std::string> actions;
    std::vector<uint32_t> terminated;
    std::vector<std::wstring> started;
    std::vector<std::wstring> consoleLines;

    void *findMainWindow() override { return window; }
    void showWindow(void *w, WindowCommand c) override
    {
        // Indexed by the numeric value of WindowCommand, so the names have to stay in the order of
        // that enumeration.
        static const char *names[] = {"show", "minimize", "showMaximized", "restore"};
        if (w)
            actions.push_back(names[int(c)]);
    }
    // Unlike showWindow, a null window is recorded here, so a close posted without a main window
    // shows up in NoMainWindowChangesNothing.
    void postClose(void *w) override { actions.push_back(w ? "close" : "close(null)"); }
    void sendKey(uint16_t vk, bool up) override { actions.push_back(std::to_string(vk) + (up ? " up" : " down")); }
    int digitizerMetric() override { return digitizer; }
    int convertibleSlateModeMetric() override { return slateMode; }
    // An empty autoInvoke plays a failed registry read; the error is written in that case alone,
    // and its 2 comes back in the console line the keyboard test expects.
    std::optional<uint32_t> desktopModeAutoInvoke(long *error) override
    {
        if (!autoInvoke)
            *error = 2;
        return autoInvoke;
    }
    bool hasKeyboardLayout() override { return layout; }
    std::optional<uint32_t> conversionMode(void *) override { return conversion; }
    std::optional<std::vector<ProcessEntry>> processes() override { return running; }
    // An id listed in cannotOpen fails and leaves no record, so terminated holds just the
    // processes that were really ended.
    bool terminate(uint32_t id) override
    {
        if (std::find(cannotOpen.begin(), cannotOpen.end(), id) != cannotOpen.end())
            return false;
        terminated.push_back(id);
        return true;
    }
    void startHidden(const std::wstring &program) override { started.push_back(program); }
    // The service pack is ignored. A higher major version is enough whatever the minor: 10.0 is at
    // least 6.2, 6.3 is too, but 6.1 is not.
    bool versionAtLeast(int major, int minor, int sp) override
    {
        return versionMajor > major || (versionMajor == major && versionMinor >= minor);
    }
    void console(const std::wstring &line) override { consoleLines.push_back(line); }
};

// A host registrar on the C interface, as a host other than ours would give it.
struct BridgeTestHost {
    // Three outcomes can be told apart: no answer at all, an answer without bytes (not
    // implemented), and an answer with an encoded envelope.
    struct Reply {
        bool answered = false;
        std::optional<codec::Bytes> bytes;
    };

    BridgeTestHost()
    {
        registrar.struct_size = sizeof(registrar);
        registrar.api_version = ORVANE_PLUGIN_API_VERSION;
        // The callbacks get this address back as their host, so the object must stay where it was
        // built while a plug-in is registered.
        registrar.host = this;
        // The lambdas capture nothing, as they must to become plain C function pointers; a null
        // handler takes the channel out again.
        registrar.set_message_handler = [](void *host, const char *channel, OrvaneMessageHandler h, void *data) {
            auto *self = static_cast<BridgeTestHost *>(host);
            if (h)
                self->handlers[channel] = {h, data};
            else
                self->handlers.erase(channel);
        };
        // The opaque reply is really the Reply on the stack of sendBytes, so an answer has to
        // arrive before the handler returns. The bytes are copied, since the message belongs to
        // the caller.
        registrar.send_reply = [](OrvanePluginReply *reply, const uint8_t *message, size_t size) {
            auto *r = reinterpret_cast<Reply *>(reply);
            r->answered = true;
            if (message)
                r->bytes = codec::Bytes(message, message + size);
        };
        registrar.add_plugin = [](void *host, void *object, void (*destroy)(void *)) {
            static_cast<BridgeTestHost *>(host)->objects.push_back({object, destroy});
        };
    }
    ~BridgeTestHost() { close(); }

    // Handlers go first, so no message can reach an object being destroyed. Objects then go in
    // reverse order of registration, each taken off the list before its destroy function runs. A
    // second call, as from the destructor after a test has closed the host, finds nothing left to
    // do.
    void close()
    {
        handlers.clear();
        while (!objects.empty()) {
            auto [object, destroy] = objects.back();
            objects.pop_back();
            destroy(object);
        }
    }

    // Without a handler on the channel the reply stays unanswered, which the tests tell apart from
    // an answer without bytes.
    Reply sendBytes(const codec::Bytes &message)
    {
        Reply reply;
        auto h = handlers.find("deskbridge");
        if (h != handlers.end())
            h->second.first(h->second.second, message.data(), message.size(), reinterpret_cast<OrvanePluginReply *>(&reply));
        return reply;
    }

    Reply call(const std::string &method)
    {
        return sendBytes(codec::encodeMethodCall({method, codec::Value::null()}));
    }

    OrvanePluginRegistrar registrar{};
    std::map<std::string, std::pair<OrvaneMessageHandler, void *>> handlers;
    std::vector<std::pair<void *, void (*)(void *)>> objects;
};

class DeskbridgePluginTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before registration, so the fake is in place whenever the plug-in first asks for the
        // current system.
        System::setCurrent(&system);
        DeskbridgePluginExportRegisterWithRegistrar(&host.registrar);
    }
    void TearDown() override { System::setCurrent(nullptr); }

    // A missing or unreadable reply fails the test here and yields an envelope with success false,
    // so the caller can look at the result without checking for an empty optional.
    codec::Envelope envelope(const std::string &method)
    {
        const auto reply = host.call(method);
        EXPECT_TRUE(reply.answered) << method;
        EXPECT_TRUE(reply.bytes.has_value()) << method;
        std::string why;
        auto e = reply.bytes ? codec::decodeEnvelope(reply.bytes->data(), reply.bytes->size(), &why) : std::nullopt;
        EXPECT_TRUE(e.has_value()) << method << ": " << why;
        return e.value_or(codec::Envelope{false, {}, "none", ""});
    }

    FakeSystem system;
    // Declared after the system, so it is destroyed first and the plug-in objects it owns go while
    // the fake still exists.
    BridgeTestHost host;
};

TEST_F(DeskbridgePluginTest, EveryMethodAnswersWithItsKind)
{
    using K = codec::Value::Kind;
    struct Row {
        const char *method;
        K kind;
        // For a boolean row this holds the expected truth value, with 1 for true.
        int64_t integer;
        const char *action; // what the system saw, if anything
    };
    const Row rows[] = {
        {"showMainWindow", K::int32, 1, "show"},
        {"hideMainWindow", K::int32, 1, "minimize"},
        {"showFullMainWindow", K::int32, 1, "showMaximized"},
        {"restoreShowMainWindow", K::int32, 1, "restore"},
        {"disableKeyboard", K::int32, 1, nullptr},
        {"restoreKeyboard", K::int32, 1, nullptr},
        {"hideKeyboard", K::int32, 1, nullptr},
        {"getInputMode", K::int32, 0, nullptr},
        {"closeApp", K::int32, 1, "close"},
        {"isTouchScreenSupported", K::boolean, 1, nullptr},
        {"changeInputMode", K::int32, 1, "17 down"},
    };
    for (const Row &row : rows) {
        // Cleared for each row, so that the first action seen below belongs to this method and not
        // to an earlier one.
        system.actions.clear();
        const codec::Envelope e = envelope(row.method);
        ASSERT_TRUE(e.success) << row.method;
        EXPECT_EQ(e.result.kind, row.kind) << row.method;
        if (row.kind == K::boolean)
            EXPECT_EQ(e.result.boolean, row.integer != 0) << row.method;
        else
            EXPECT_EQ(e.result.integer, row.integer) << row.method;
        // Just the first action is compared: changeInputMode sends four key events, and the whole
        // sequence is checked in ToggleIsControlSpaceChord. A row without an action makes no claim
        // about what was recorded.
        if (row.action) {
            ASSERT_FALSE(system.actions.empty()) << row.method;
            EXPECT_EQ(system.actions.front(), row.action) << row.method;
        }
    }
    const codec::Envelope version = envelope("getPlatformVersion");
    EXPECT_EQ(version.result.kind, K::text);
    EXPECT_EQ(version.result.text, "Windows 10+");
}

TEST_F(DeskbridgePluginTest, UnknownOrMiscasedNamesAreNotImplemented)
{
    // Names must match exactly, in case and in length; the last one differs from a real method by
    // a trailing space.
    for (const char *method : {"HideKeyboard", "hidekeyboard", "", "getInputMode "}) {
        const auto reply = host.call(method);
        EXPECT_TRUE(reply.answered) << method;
        EXPECT_FALSE(reply.bytes.has_value()) << method;
    }
    EXPECT_TRUE(system.actions.empty());
}

TEST_F(DeskbridgePluginTest, MalformedMessagesAreAnsweredAsNotImplemented)
{
    codec::Bytes nested;
    // Each pair opens a list of one element, so the lists nest 100000 deep and the bytes run out
    // before an innermost value. A decoder that recursed without a limit could exhaust the stack
    // here.
    for (int i = 0; i < 100000; ++i)
        nested.insert(nested.end(), {12, 1});
    // Each case breaks one rule of the encoding. The second, for instance, announces a name of
    // five bytes and supplies two.
    const codec::Bytes cases[] = {
        {},
        {7, 5, 'h', 'i'},                          // name cut short
        {3, 1, 0, 0, 0, 0},                        // name is an integer
        {7, 1, 'x'},                               // no arguments
        {7, 1, 'x', 0, 0},                         // bytes after the arguments
        {7, 2, 0xC3, 0x28, 0},                     // name is not UTF-8
        {7, 1, 'x', 13, 255, 255, 255, 255, 127},  // map claiming four billion entries
        {7, 1, 'x', 99},                           // unknown type
        {7, 1, 'x', 5, 0},                         // the retired big-integer type
    };
    // One round more than there are cases: the last one puts the nested lists behind a valid
    // one-letter name.
    for (size_t i = 0; i < std::size(cases) + 1; ++i) {
        codec::Bytes message = i < std::size(cases) ? cases[i] : codec::Bytes{7, 1, 'x'};
        if (i == std::size(cases))
            message.insert(message.end(), nested.begin(), nested.end());
        const auto reply = host.sendBytes(message);
        EXPECT_TRUE(reply.answered) << "case " << i;
        EXPECT_FALSE(reply.bytes.has_value()) << "case " << i;
    }
    EXPECT_TRUE(system.actions.empty());
}

TEST_F(DeskbridgePluginTest, ArgumentsOfAnyKindAreIgnored)
{
    // "getInputMode" with a map of a list and a real as arguments.
    codec::Bytes message = codec::encodeMethodCall({"getInputMode", codec::Value::null()});
    // Takes off the single byte of the null argument, so that other arguments can follow the name.
    message.pop_back();
    message.insert(message.end(), {13, 1, 7, 1, 'k', 12, 1, 6});
    // A real is aligned to eight bytes from the start of the message. The name takes 14 bytes and
    // the arguments so far 8, so 22 is padded to 24 and the eight bytes of the number end the
    // message at 32.
    while (message.size() % 8)
        message.push_back(0);
    for (int i = 0; i < 8; ++i)
        message.push_back(0);
    // Makes the expected answer 1, which differs from the fake's default of 0 and so shows that
    // the conversion status was really asked for.
    system.conversion = IME_CMODE_NATIVE;
    const auto reply = host.sendBytes(message);
    ASSERT_TRUE(reply.bytes);
    const auto e = codec::decodeEnvelope(reply.bytes->data(), reply.bytes->size());
    ASSERT_TRUE(e && e->success);
    EXPECT_EQ(e->result.integer, 1);
}

TEST_F(DeskbridgePluginTest, RegistrarOwnsThePluginAndRemovesItsChannel)
{
    EXPECT_EQ(host.handlers.count("deskbridge"), 1u);
    EXPECT_EQ(host.objects.size(), 2u); // the registrar object and the plug-in
    // Destroying the objects by hand inside the test leaves nothing for the fixture's host to
    // destroy later.
    host.close();
    EXPECT_TRUE(host.handlers.empty());
    // A second registration on a fresh registrar works as the first.
    BridgeTestHost again;
    // The first plug-in is gone by now, so this also shows that its removal left nothing behind
    // that blocks a new one.
    DeskbridgePluginExportRegisterWithRegistrar(&again.registrar);
    EXPECT_TRUE(again.call("closeApp").bytes.has_value());
}

TEST(DeskbridgeRegistration, UnusableRegistrarIsIgnored)
{
    DeskbridgePluginExportRegisterWithRegistrar(nullptr);
    BridgeTestHost host;
    // The rest of the registrar is usable, so the version alone has to make the registration stop
    // before it adds a handler or an object.
    host.registrar.api_version = 0;
    DeskbridgePluginExportRegisterWithRegistrar(&host.registrar);
    EXPECT_TRUE(host.handlers.empty());
    EXPECT_TRUE(host.objects.empty());
}

TEST(DeskbridgeInputMode, ModeFromTheConversionStatus)
{
    struct Row {
        bool layout;
        std::optional<uint32_t> conversion;
        int32_t mode;
        const wchar_t *console;
    };
    // Full shape wins over native when both bits are set, and other bits count for nothing.
    // Without a keyboard layout the native bit is not heeded: the mode is 0 and the console gets
    // one line, as it does without a conversion status.
    const Row rows[] = {
        {true, 0u, 0, nullptr},
        {true, IME_CMODE_NATIVE, 1, nullptr},
        {true, IME_CMODE_FULLSHAPE, 2, nullptr},
        {true, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE, 2, nullptr},
        {true, 0x10u, 0, nullptr},
        {false, IME_CMODE_NATIVE, 0, L"error: no  hkl"},
        {true, std::nullopt, 0, L"error: no IME context"},
    };
    for (const Row &row : rows) {
        FakeSystem system;
        system.layout = row.layout;
        system.conversion = row.conversion;
        EXPECT_EQ(Deskbridge(system).GetInputMode(), row.mode);
        if (row.console)
            EXPECT_EQ(system.consoleLines, std::vector<std::wstring>{row.console});
        else
            EXPECT_TRUE(system.consoleLines.empty());
    }
}

TEST(DeskbridgeInputMode, ToggleIsControlSpaceChord)
{
    FakeSystem system;
    Deskbridge(system).ChangeInputMode();
    // 17 is Control and 32 is Space. Space goes down and up while Control is held, and Control is
    // released last; otherwise the system would see a plain space or a key left down.
    EXPECT_EQ(system.actions, (std::vector<std::string>{"17 down", "32 down", "32 up", "17 up"}));
}

TEST(DeskbridgeWindow, NoMainWindowChangesNothing)
{
    FakeSystem system;
    // With no window to act on, the calls must return without recording a command, a close or a
    // key.
    system.window = nullptr;
    Deskbridge bridge(system);
    bridge.ShowMainWindow();
    bridge.HideMainWindow();
    bridge.ShowFullMainWindow();
    bridge.RestoreShowMainWindow();
    bridge.CloseApp();
    EXPECT_TRUE(system.actions.empty());
    EXPECT_EQ(bridge.GetInputMode(), 0);
}

TEST(DeskbridgeKeyboard, OnlyWhenAutoInvokeTouchAndSlate)
{
    struct Row {
        std::optional<uint32_t> value;
        int digitizer;
        int slate;
        bool acts;
    };
    // All three conditions must hold: a value of exactly 1 (2 is refused), the integrated-touch
    // bit among whatever other digitizer bits are set, and a slate metric of 0, which Windows
    // reports for the tablet posture.
    const Row rows[] = {
        {1u, NID_INTEGRATED_TOUCH, 0, true},
        {1u, NID_INTEGRATED_TOUCH | 0x40, 0, true},
        {1u, NID_INTEGRATED_TOUCH, 1, false}, // laptop posture
        {0u, NID_INTEGRATED_TOUCH, 0, false},
        {2u, NID_INTEGRATED_TOUCH, 0, false},
        {1u, 0x02, 0, false}, // external touch only
        {std::nullopt, NID_INTEGRATED_TOUCH, 0, false},
    };
    for (const Row &row : rows) {
        FakeSystem system;
        system.autoInvoke = row.value;
        system.digitizer = row.digitizer;
        system.slateMode = row.slate;
        // HideKeyboard looks for this name, so the list needs one such process for its effect to
        // show in terminated. RestoreKeyboard starts its program with this same list.
        system.running = std::vector<ProcessEntry>{{7, L"TextInputHost.exe"}};
        Deskbridge bridge(system);
        bridge.HideKeyboard();
        bridge.RestoreKeyboard();
        EXPECT_EQ(system.terminated.size(), row.acts ? 1u : 0u);
        EXPECT_EQ(system.started.size(), row.acts ? 1u : 0u);
        if (!row.value) {
            ASSERT_FALSE(system.consoleLines.empty());
            // The first line is enough, since hiding and restoring can each report the failed
            // read.
            EXPECT_EQ(system.consoleLines.front(), L"Failed to open registry key: 2");
        }
    }
}

TEST(DeskbridgeKeyboard, EndsOnlyTheFirstProcessOfThatName)
{
    struct Row {
        std::vector<ProcessEntry> running;
        std::vector<uint32_t> cannotOpen;
        std::vector<uint32_t> terminated;
    };
    // Names are compared whole and without regard to case: tabtip.EXE matches, TabTip.exe.bak does
    // not. The search stops at the first match even if that process cannot be ended, so ids 6 and
    // 5 with 6 locked leave the list empty.
    const Row rows[] = {
        {{{1, L"explorer.exe"}, {2, L"TabTip.exe"}, {3, L"TabTip.exe"}}, {}, {2}},
        {{{2, L"tabtip.EXE"}}, {}, {2}},
        {{{7, L"TextInputHost.exe"}, {4, L"TabTip.exe"}}, {}, {4}},
        // The first cannot be opened: nothing ends, the second is left alone.
        {{{6, L"TabTip.exe"}, {5, L"TabTip.exe"}}, {6}, {}},
        {{{1, L"TabTip.exe.bak"}, {2, L"Tab.exe"}}, {}, {}},
        {{}, {}, {}},
    };
    for (const Row &row : rows) {
        FakeSystem system;
        system.running = row.running;
        system.cannotOpen = row.cannotOpen;
        Deskbridge(system).DisableKeyboard();
        EXPECT_EQ(system.terminated, row.terminated);
    }
    // HideKeyboard goes for the other program: 8 is ended, while 3 has the wrong name and 9 is a
    // second match.
    FakeSystem hosts;
    hosts.running = std::vector<ProcessEntry>{{3, L"TabTip.exe"}, {8, L"TextInputHost.exe"}, {9, L"textinputhost.exe"}};
    Deskbridge(hosts).HideKeyboard();
    EXPECT_EQ(hosts.terminated, std::vector<uint32_t>{8});

    // An unreadable process list is not taken for an empty one: nothing is ended, and nothing is
    // started either.
    FakeSystem noSnapshot;
    noSnapshot.running = std::nullopt;
    Deskbridge(noSnapshot).DisableKeyboard();
    Deskbridge(noSnapshot).RestoreKeyboard();
    EXPECT_TRUE(noSnapshot.terminated.empty());
    EXPECT_TRUE(noSnapshot.started.empty());
}

TEST(DeskbridgeVersion, TextByVersion)
{
    // The thresholds are 10.0, 6.2 and 6.1, tried from the top, so 6.3 counts as Windows 8.
    // Anything lower keeps the bare prefix with its trailing space.
    const std::pair<std::pair<int, int>, const char *> rows[] = {
        {{11, 0}, "Windows 10+"}, {{10, 0}, "Windows 10+"}, {{6, 3}, "Windows 8"},
        {{6, 2}, "Windows 8"},    {{6, 1}, "Windows 7"},    {{6, 0}, "Windows "},
    };
    for (const auto &[version, text] : rows) {
        FakeSystem system;
        system.versionMajor = version.first;
        system.versionMinor = version.second;
        EXPECT_EQ(PlatformVersion(system), text);
    }
}

TEST(DeskbridgeCodec, AnswersReadBackAsWritten)
{
    // Covers a negative number, both truth values, text beyond ASCII and null. The fields a kind
    // does not use are compared too, so they must come back with their defaults.
    for (const codec::Value &v : {codec::Value::int32(-7), codec::Value::of(true), codec::Value::of(false),
                                  codec::Value::string("Windows 中文"), codec::Value::null()}) {
        const codec::Bytes bytes = codec::encodeSuccessEnvelope(v);
        const auto e = codec::decodeEnvelope(bytes.data(), bytes.size());
        ASSERT_TRUE(e && e->success);
        EXPECT_EQ(e->result.kind, v.kind);
        EXPECT_EQ(e->result.integer, v.integer);
        EXPECT_EQ(e->result.boolean, v.boolean);
        EXPECT_EQ(e->result.text, v.text);
    }
    // The lengths are chosen to outgrow the short forms: 300 does not fit in one byte, and 70000
    // does not fit in two (65535 at most).
    const std::string longName(70000, 'a');
    const codec::Bytes call = codec::encodeMethodCall({longName, codec::Value::string(std::string(300, 'b'))});
    const auto decoded = codec::decodeMethodCall(call.data(), call.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->method, longName);
    EXPECT_EQ(decoded->arguments.text.size(), 300u);
}

} // namespace
