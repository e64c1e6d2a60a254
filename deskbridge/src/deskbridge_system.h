#pragma once
// The operating-system services the bridge uses, one call each, so the rules around them are
// the same code on every platform: Win32 on Windows, our own desktop answers elsewhere.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace deskbridge {

enum class WindowCommand { show, minimize, showMaximized, restore };

struct ProcessEntry {
    uint32_t id = 0;
    std::wstring exeName; // base name, e.g. "TabTip.exe"
};

class System {
public:
    virtual ~System() = default;

    // The host's main window, looked up now (it may come after the library); null when there is none.
    virtual void *findMainWindow() = 0;
    // Both do nothing on a null window.
    virtual void showWindow(void *window, WindowCommand command) = 0;
    virtual void postClose(void *window) = 0;
    virtual void sendKey(uint16_t virtualKey, bool keyUp) = 0;

    virtual int digitizerMetric() = 0;
    virtual int convertibleSlateModeMetric() = 0;
    // The touch keyboard's "EnableDesktopModeAutoInvoke"; a value that cannot be read is 0.
    // No value when its key cannot be opened (the reason in *errorCode).
    virtual std::optional<uint32_t> desktopModeAutoInvoke(long *errorCode) = 0;

    virtual bool hasKeyboardLayout() = 0;
    // The conversion mode of the window's input-method context; none without a context.
    virtual std::optional<uint32_t> conversionMode(void *window) = 0;

    // In the order the system lists them; none when the snapshot cannot be taken.
    virtual std::optional<std::vector<ProcessEntry>> processes() = 0;
    // Opens the process for ending and ends it with exit code 0; false when it cannot be opened.
    virtual bool terminate(uint32_t processId) = 0;
    virtual void startHidden(const std::wstring &program) = 0;

    virtual bool versionAtLeast(int major, int minor, int servicePackMajor) = 0;
    // One line of the wide console output.
    virtual void console(const std::wstring &line) = 0;

    // The platform's services; tests may put their own in place (null restores).
    static System &current();
    static void setCurrent(System *system);
};

} // namespace deskbridge
