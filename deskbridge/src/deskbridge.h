#pragma once
// The services of the desktop bridge. Every call makes its own Deskbridge, so the main window
// is looked up afresh each time; the object holds nothing else that lasts.
#include "deskbridge_export.h"
#include "deskbridge_system.h"

#include <cstdint>
#include <string>

class DESKBRIDGE_EXPORT Deskbridge {
public:
    Deskbridge();
    explicit Deskbridge(deskbridge::System &system);
    ~Deskbridge();
    Deskbridge(const Deskbridge &other) = default;
    Deskbridge &operator=(const Deskbridge &other) = default;

    // Ctrl+Space, the input method's switch between its native and its English mode.
    void ChangeInputMode();
    void CloseApp();
    void DisableKeyboard();
    // 0 English, 1 native (Chinese), 2 full width.
    int32_t GetInputMode();
    void HideKeyboard();
    void HideMainWindow();
    bool IsTouchScreenSupported();
    void RestoreKeyboard();
    void RestoreShowMainWindow();
    void ShowFullMainWindow();
    void ShowMainWindow();

    void *mainWindow() const { return _mainWindow; }

private:
    void closeKeyboardProcess(const std::wstring &exeName);

    deskbridge::System *_system;
    void *_mainWindow;
    bool _fullScreen = false;
};

namespace deskbridge {

// The touch keyboard may be driven only when its desktop-mode auto-invoke is on, the screen is
// an integrated touch digitiser and the machine is in slate posture.
DESKBRIDGE_EXPORT bool IsDesktopModeAutoInvokeEnabled(System &system);
// "Windows " and "10+", "8", "7" or nothing, as UTF-8.
DESKBRIDGE_EXPORT std::string PlatformVersion(System &system);

constexpr int NID_INTEGRATED_TOUCH = 0x01;
constexpr uint32_t IME_CMODE_NATIVE = 0x0001;
constexpr uint32_t IME_CMODE_FULLSHAPE = 0x0008;
constexpr uint16_t VK_CONTROL = 0x11;
constexpr uint16_t VK_SPACE = 0x20;

} // namespace deskbridge
