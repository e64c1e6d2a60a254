// The bridge's services on Windows: plain Win32 calls.
#ifdef _WIN32

#include "deskbridge_system.h"

#include <windows.h>
#include <imm.h>
#include <shellapi.h>
#include <tlhelp32.h>

#ifdef DESKBRIDGE_CONSOLE
#include <iostream>
#endif

namespace deskbridge {
namespace {

// The host's main window is its own top-level Qt window. Qt names its window classes itself and
// every top-level window shares them, the customer screen's (another process of the program)
// too, so no class tells the main window: it is the first visible window of this process, in
// the system's order (topmost first), that no other window owns and that is no tool window
// (popups and tips are).
struct WindowSearch {
    DWORD process = 0;
    HWND found = nullptr;
};

BOOL CALLBACK takeMainWindow(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<WindowSearch *>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || !IsWindowVisible(window) || GetWindow(window, GW_OWNER)
        || (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
        return TRUE;
    search->found = window;
    return FALSE;
}

class Win32System : public System {
public:
    void *findMainWindow() override
    {
        WindowSearch search;
        search.process = GetCurrentProcessId();
        EnumWindows(&takeMainWindow, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    void showWindow(void *window, WindowCommand command) override
    {
        if (!window)
            return;
        int show = SW_SHOW;
        switch (command) {
        case WindowCommand::show:
            show = SW_SHOW;
            break;
        case WindowCommand::minimize:
            show = SW_MINIMIZE;
            break;
        case WindowCommand::showMaximized:
            show = SW_SHOWMAXIMIZED;
            break;
        case WindowCommand::restore:
            show = SW_RESTORE;
            break;
        }
        ShowWindow(static_cast<HWND>(window), show);
    }

    void postClose(void *window) override
    {
        if (window)
            PostMessageW(static_cast<HWND>(window), WM_CLOSE, 0, 0);
    }

    void sendKey(uint16_t virtualKey, bool keyUp) override
    {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.dwFlags = keyUp ? KEYEVENTF_KEYUP : 0;
        SendInput(1, &input, sizeof(INPUT));
    }

    int digitizerMetric() override { return GetSystemMetrics(SM_DIGITIZER); }
    int convertibleSlateModeMetric() override { return GetSystemMetrics(SM_CONVERTIBLESLATEMODE); }

    std::optional<uint32_t> desktopModeAutoInvoke(long *errorCode) override
    {
        HKEY key = nullptr;
        const LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\TabletTip\\1.7", 0, KEY_READ, &key);
        if (opened != ERROR_SUCCESS) {
            if (errorCode)
                *errorCode = opened;
            return std::nullopt;
        }
        DWORD value = 0;
        DWORD size = sizeof(value);
        if (RegQueryValueExW(key, L"EnableDesktopModeAutoInvoke", nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size)
            != ERROR_SUCCESS)
            value = 0;
        RegCloseKey(key);
        return value;
    }

    bool hasKeyboardLayout() override { return GetKeyboardLayout(0) != nullptr; }

    std::optional<uint32_t> conversionMode(void *window) override
    {
        const HWND hwnd = static_cast<HWND>(window);
        HIMC context = ImmGetContext(hwnd);
        if (!context)
            return std::nullopt;
        DWORD conversion = 0;
        DWORD sentence = 0;
        ImmGetConversionStatus(context, &conversion, &sentence);
        ImmReleaseContext(hwnd, context);
        return conversion;
    }

    std::optional<std::vector<ProcessEntry>> processes() override
    {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot == INVALID_HANDLE_VALUE)
            return std::nullopt;
        std::vector<ProcessEntry> list;
        PROCESSENTRY32W entry = {};
        entry.dwSize = sizeof(entry);
        for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
            list.push_back({entry.th32ProcessID, entry.szExeFile});
        CloseHandle(snapshot);
        return list;
    }

    bool terminate(uint32_t processId) override
    {
        HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processId);
        if (!process)
            return false;
        TerminateProcess(process, 0);
        CloseHandle(process);
        return true;
    }

    void startHidden(const std::wstring &program) override
    {
        ShellExecuteW(nullptr, L"open", program.c_str(), nullptr, nullptr, SW_HIDE);
    }

    bool versionAtLeast(int major, int minor, int servicePackMajor) override
    {
        OSVERSIONINFOEXW info = {};
        info.dwOSVersionInfoSize = sizeof(info);
        info.dwMajorVersion = DWORD(major);
        info.dwMinorVersion = DWORD(minor);
        info.wServicePackMajor = WORD(servicePackMajor);
        DWORDLONG mask = 0;
        mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
        mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
        mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
        return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask) != FALSE;
    }

    // A debugger's line; the console's only in a build that prints console lines (the shipped
    // program has no console, and its host's output is not the plug-in's to write).
    void console(const std::wstring &line) override
    {
        OutputDebugStringW((line + L"\n").c_str());
#ifdef DESKBRIDGE_CONSOLE
        std::wcerr << line << std::endl;
#endif
    }
};

} // namespace

System &platformSystem()
{
    static Win32System system;
    return system;
}

} // namespace deskbridge

#endif
