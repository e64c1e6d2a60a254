// Runs under wine (or Windows): loads deskbridge.dll as the host does, registers its channel on
// a registrar of the C interface before any window exists and calls every method, the window
// methods on the main window made afterwards; then checks the Win32 services the library is
// built on, the touch-keyboard termination rule included.
#include "deskbridge.h"
#include "deskbridge_system.h"
#include "wine_host.h"

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace deskbridge;
using deskbridge::wine::loadBridge;
using deskbridge::wine::WineHost;

namespace {

int failures = 0;

#define CHECK(cond)                                                                                                    \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            ++failures;                                                                                                \
            std::printf("FAILED %s:%d: %s\n", __FILE__, __LINE__, #cond);                                              \
        }                                                                                                              \
    } while (0)

// --- windows of this process ---

int closeMessages = 0;

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_CLOSE) {
        ++closeMessages;
        DestroyWindow(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, message, w, l);
}

// A top-level window of a class of this test's own, as any toolkit names its classes.
HWND makeWindow(const wchar_t *title, HWND owner, DWORD exStyle, bool visible)
{
    static const wchar_t className[] = L"deskbridge test window";
    static const ATOM registered = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = windowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = className;
        return RegisterClassW(&wc);
    }();
    if (!registered)
        return nullptr;
    HWND window = CreateWindowExW(exStyle, className, title, WS_OVERLAPPEDWINDOW, 10, 10, 400, 300, owner, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window && visible)
        ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

// Started with this argument the program stands in for the customer screen: a window of the
// same kind in another process of the program.
const wchar_t otherProcessArgument[] = L"--other-window";

HANDLE startOtherProcess()
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(exe) + L"\" " + otherProcessArgument;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

void pumpMessages()
{
    for (int round = 0; round < 20; ++round) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

void testChannelThroughTheLibrary()
{
    // Registered before the host has a window, as the program loads it before its first one.
    WineHost host;
    HMODULE library = loadBridge(host);
    CHECK(library != nullptr);
    if (!library)
        return;
    CHECK(host.handlers.count("deskbridge") == 1);
    CHECK(host.callInt("showFullMainWindow") == 1);
    CHECK(host.callInt("closeApp") == 1);

    auto version = host.call("getPlatformVersion");
    CHECK(version && version->success && version->result.kind == codec::Value::Kind::text);
    if (version) {
        std::printf("getPlatformVersion: %s\n", version->result.text.c_str());
        CHECK(version->result.text == "Windows 10+" || version->result.text == "Windows 8"
              || version->result.text == "Windows 7");
    }

    // The main window comes later, between a hidden window of the process and, above it, a
    // window it owns and a tool window: only the main window is acted on.
    HWND hidden = makeWindow(L"hidden", nullptr, 0, false);
    HWND window = makeWindow(L"main", nullptr, 0, true);
    HWND owned = makeWindow(L"owned", window, 0, true);
    HWND tool = makeWindow(L"tool", nullptr, WS_EX_TOOLWINDOW, true);
    CHECK(hidden && window && owned && tool);
    // Above them all, the same kind of window in another process of the program.
    HANDLE other = startOtherProcess();
    HWND otherWindow = nullptr;
    for (int i = 0; i < 200 && !(otherWindow = FindWindowW(L"deskbridge test window", L"other")); ++i)
        Sleep(50);
    CHECK(other && otherWindow);

    CHECK(host.callInt("hideMainWindow") == 1);
    CHECK(IsIconic(window));
    CHECK(!IsIconic(tool) && !IsWindowVisible(hidden));
    CHECK(host.callInt("showFullMainWindow") == 1);
    CHECK(IsZoomed(window));
    CHECK(!IsZoomed(tool) && !IsZoomed(owned) && !IsWindowVisible(hidden));
    CHECK(otherWindow && !IsZoomed(otherWindow));
    CHECK(host.callInt("restoreShowMainWindow") == 1);
    CHECK(!IsZoomed(window) && !IsIconic(window));
    CHECK(host.callInt("showMainWindow") == 1);
    CHECK(IsWindowVisible(window) && !IsWindowVisible(hidden));

    const int64_t mode = host.callInt("getInputMode");
    std::printf("getInputMode: %lld\n", static_cast<long long>(mode));
    CHECK(mode >= 0 && mode <= 2);
    auto touch = host.call("isTouchScreenSupported");
    CHECK(touch && touch->success && touch->result.kind == codec::Value::Kind::boolean);
    if (touch)
        CHECK(touch->result.boolean == ((GetSystemMetrics(SM_DIGITIZER) & NID_INTEGRATED_TOUCH) != 0));
    for (const char *method : {"disableKeyboard", "restoreKeyboard", "hideKeyboard", "changeInputMode"})
        CHECK(host.callInt(method) == 1);
    pumpMessages();

    // Unknown or mis-cased names: "not handled here".
    for (const char *method : {"HideKeyboard", "nothing"}) {
        const auto r = host.send(codec::encodeMethodCall({method, codec::Value::null()}));
        CHECK(r.answered && !r.bytes);
    }
    // Bytes that are no method call: answered as an unknown name, never with an error reply.
    {
        const auto r = host.send(codec::Bytes{7, 9, 'x'});
        CHECK(r.answered && !r.bytes);
    }

    CHECK(host.callInt("closeApp") == 1);
    pumpMessages();
    CHECK(closeMessages == 1);
    CHECK(!IsWindow(window));

    // No main window any more (the tool and the hidden window are none): still answered,
    // nothing posted, nothing shown.
    CHECK(host.callInt("showMainWindow") == 1);
    CHECK(host.callInt("closeApp") == 1);
    CHECK(host.callInt("getInputMode") == 0);
    pumpMessages();
    CHECK(closeMessages == 1);
    CHECK(IsWindow(tool) && !IsWindowVisible(hidden));
    CHECK(otherWindow && IsWindow(otherWindow) && IsWindowVisible(otherWindow));
    DestroyWindow(tool);
    DestroyWindow(hidden);
    if (other) {
        TerminateProcess(other, 0);
        WaitForSingleObject(other, 5000);
        CloseHandle(other);
    }

    host.close();
    CHECK(host.handlers.empty());
    FreeLibrary(library);
}

// --- the Win32 services themselves ---

// The real system, with touch, slate posture and auto-invoke said to be on.
struct TouchSlate : System {
    System &real = System::current();
    void *findMainWindow() override { return real.findMainWindow(); }
    void showWindow(void *w, WindowCommand c) override { real.showWindow(w, c); }
    void postClose(void *w) override { real.postClose(w); }
    void sendKey(uint16_t vk, bool up) override { real.sendKey(vk, up); }
    int digitizerMetric() override { return NID_INTEGRATED_TOUCH; }
    int convertibleSlateModeMetric() override { return 0; }
    std::optional<uint32_t> desktopModeAutoInvoke(long *) override { return 1u; }
    bool hasKeyboardLayout() override { return real.hasKeyboardLayout(); }
    std::optional<uint32_t> conversionMode(void *w) override { return real.conversionMode(w); }
    std::optional<std::vector<ProcessEntry>> processes() override { return real.processes(); }
    bool terminate(uint32_t id) override { return real.terminate(id); }
    void startHidden(const std::wstring &program) override { real.startHidden(program); }
    bool versionAtLeast(int a, int b, int c) override { return real.versionAtLeast(a, b, c); }
    void console(const std::wstring &line) override { real.console(line); }
};

std::wstring selfPath()
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    return exe;
}

void makeFolders(const std::wstring &folder)
{
    for (size_t at = folder.find(L'\\', 3); at != std::wstring::npos; at = folder.find(L'\\', at + 1))
        CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
}

HANDLE startCopy(const std::wstring &path)
{
    CopyFileW(selfPath().c_str(), path.c_str(), FALSE);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    std::wstring command = L"\"" + path + L"\"";
    if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

bool running(HANDLE process) { return process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

int countNamed(System &system, const wchar_t *name)
{
    int n = 0;
    if (auto list = system.processes())
        for (const ProcessEntry &p : *list)
            n += _wcsicmp(p.exeName.c_str(), name) == 0;
    return n;
}

void testWin32Services()
{
    System &real = System::current();
    CHECK(real.hasKeyboardLayout());
    CHECK(real.versionAtLeast(6, 1, 0));
    CHECK(!real.versionAtLeast(99, 0, 0));

    const auto list = real.processes();
    CHECK(list.has_value());
    bool self = false;
    if (list)
        for (const ProcessEntry &p : *list)
            self = self || p.id == GetCurrentProcessId();
    CHECK(self);

    // The registry value: read when it is there, 0 when the read fails.
    const wchar_t key[] = L"Software\\Microsoft\\TabletTip\\1.7";
    RegDeleteKeyW(HKEY_CURRENT_USER, key);
    long error = 0;
    CHECK(!real.desktopModeAutoInvoke(&error).has_value() && error != 0);
    CHECK(!IsDesktopModeAutoInvokeEnabled(real));
    DWORD one = 1;
    RegSetKeyValueW(HKEY_CURRENT_USER, key, L"EnableDesktopModeAutoInvoke", REG_DWORD, &one, sizeof(one));
    CHECK(real.desktopModeAutoInvoke(&error) == std::optional<uint32_t>(1));
    RegSetKeyValueW(HKEY_CURRENT_USER, key, L"EnableDesktopModeAutoInvoke", REG_SZ, L"longer than four bytes", 46);
    CHECK(real.desktopModeAutoInvoke(&error) == std::optional<uint32_t>(0));
    RegDeleteKeyW(HKEY_CURRENT_USER, key);

    // Two touch keyboard processes: one call ends one of them, the next the other.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring first = std::wstring(temp) + L"deskbridge-first";
    const std::wstring second = std::wstring(temp) + L"deskbridge-second";
    makeFolders(first);
    makeFolders(second);
    HANDLE a = startCopy(first + L"\\TabTip.exe");
    CHECK(running(a));
    Sleep(300);
    HANDLE b = startCopy(second + L"\\TabTip.exe");
    CHECK(running(b));
    Sleep(300);
    CHECK(countNamed(real, L"TabTip.exe") == 2);

    TouchSlate touch;
    Deskbridge(touch).DisableKeyboard();
    for (int i = 0; i < 50 && countNamed(real, L"TabTip.exe") > 1; ++i)
        Sleep(100);
    CHECK(countNamed(real, L"TabTip.exe") == 1);
    CHECK(running(a) != running(b));
    Deskbridge(touch).DisableKeyboard();
    for (int i = 0; i < 50 && countNamed(real, L"TabTip.exe") > 0; ++i)
        Sleep(100);
    CHECK(countNamed(real, L"TabTip.exe") == 0);
    // Nor on a desktop (the real metrics: no touch digitiser under wine).
    Deskbridge(real).DisableKeyboard();

    // The keyboard program starts again from the system's folder, and ends as the others did.
    const std::wstring ink = L"C:\\Program Files\\Common Files\\microsoft shared\\ink";
    makeFolders(ink);
    CopyFileW(selfPath().c_str(), (ink + L"\\TabTip.exe").c_str(), FALSE);
    Deskbridge(touch).RestoreKeyboard();
    for (int i = 0; i < 50 && countNamed(real, L"TabTip.exe") < 1; ++i)
        Sleep(100);
    CHECK(countNamed(real, L"TabTip.exe") == 1);
    Deskbridge(touch).DisableKeyboard();
    for (int i = 0; i < 50 && countNamed(real, L"TabTip.exe") > 0; ++i)
        Sleep(100);
    CHECK(countNamed(real, L"TabTip.exe") == 0);

    for (HANDLE h : {a, b})
        if (h) {
            TerminateProcess(h, 0);
            WaitForSingleObject(h, 5000);
            CloseHandle(h);
        }
    Sleep(200);
    DeleteFileW((first + L"\\TabTip.exe").c_str());
    DeleteFileW((second + L"\\TabTip.exe").c_str());
    DeleteFileW((ink + L"\\TabTip.exe").c_str());
    RemoveDirectoryW(first.c_str());
    RemoveDirectoryW(second.c_str());
}

} // namespace

int main()
{
    // Started under the touch keyboard's name: stand in for it until ended.
    const std::wstring self = selfPath();
    if (_wcsicmp(self.substr(self.rfind(L'\\') + 1).c_str(), L"TabTip.exe") == 0) {
        Sleep(60000);
        return 0;
    }
    if (wcsstr(GetCommandLineW(), otherProcessArgument)) {
        makeWindow(L"other", nullptr, 0, true);
        for (int i = 0; i < 600; ++i)
            pumpMessages();
        return 0;
    }
    testChannelThroughTheLibrary();
    testWin32Services();
    std::printf(failures ? "deskbridge wine test: %d FAILED\n" : "deskbridge wine test: all passed\n", failures);
    return failures ? 1 : 0;
}
