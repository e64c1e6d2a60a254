/*
 * Turns each bridge call into calls on a System, whose main window handle is fetched once in the
 * constructor and reused for the life of the object. Window commands and key strokes pass straight
 * through. Ending or starting a touch-keyboard process first has to pass
 * IsDesktopModeAutoInvokeEnabled, which is asked anew on each call.
 */
#include "deskbridge.h"

using namespace deskbridge;

namespace {

const wchar_t touchKeyboardProgram[] = L"C:\\Program Files\\Common Files\\microsoft shared\\ink\\TabTip.exe";

// Executable names compare without regard to case, as the system's own file names do.
bool sameName(const std::wstring &a, const std::wstring &b)
{
    // Equal lengths are what make b[i] valid in the loop below.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, so 'T' meets 't' and "TABTIP.EXE" equals "TabTip.exe", while letters
        // outside that range must match exactly.
        const auto fold = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

} // namespace

Deskbridge::Deskbridge() : Deskbridge(System::current()) {}

Deskbridge::Deskbridge(System &system) : _system(&system), _mainWindow(system.findMainWindow()) {}

Deskbridge::~Deskbridge() = default;

void Deskbridge::ChangeInputMode()
{
    // Control goes down first and comes up last, so that Space is pressed and released while it is
    // held. Without the last call Control would stay down for whatever is typed next.
    _system->sendKey(VK_CONTROL, false);
    _system->sendKey(VK_SPACE, false);
    _system->sendKey(VK_SPACE, true);
    _system->sendKey(VK_CONTROL, true);
}

void Deskbridge::CloseApp()
{
    if (_mainWindow)
        _system->postClose(_mainWindow);
}

void Deskbridge::DisableKeyboard() { closeKeyboardProcess(L"TabTip.exe"); }

int32_t Deskbridge::GetInputMode()
{
    // A result of 0 has three sources: no keyboard layout, no input-method context, or a mode with
    // neither bit set. Only the first two leave a line on the console.
    if (!_system->hasKeyboardLayout()) {
        _system->console(L"error: no  hkl");
        return 0;
    }
    const auto mode = _system->conversionMode(_mainWindow);
    if (!mode) {
        _system->console(L"error: no IME context");
        return 0;
    }
    // Full width is tested before native because both bits may be set: mode 0x0009 gives 2, 0x0001
    // gives 1.
    if (*mode & IME_CMODE_FULLSHAPE)
        return 2;
    if (*mode & IME_CMODE_NATIVE)
        return 1;
    return 0;
}

void Deskbridge::HideKeyboard() { closeKeyboardProcess(L"TextInputHost.exe"); }

void Deskbridge::HideMainWindow() { _system->showWindow(_mainWindow, WindowCommand::minimize); }

bool Deskbridge::IsTouchScreenSupported() { return (_system->digitizerMetric() & NID_INTEGRATED_TOUCH) != 0; }

void Deskbridge::RestoreKeyboard()
{
    if (!IsDesktopModeAutoInvokeEnabled(*_system) || !_system->processes())
        return;
    _system->startHidden(touchKeyboardProgram);
}

void Deskbridge::RestoreShowMainWindow()
{
    _fullScreen = false;
    _system->showWindow(_mainWindow, WindowCommand::restore);
}

void Deskbridge::ShowFullMainWindow()
{
    _fullScreen = true;
    _system->showWindow(_mainWindow, WindowCommand::showMaximized);
}

void Deskbridge::ShowMainWindow() { _system->showWindow(_mainWindow, WindowCommand::show); }

void Deskbridge::closeKeyboardProcess(const std::wstring &exeName)
{
    if (!IsDesktopModeAutoInvokeEnabled(*_system))
        return;
    const auto running = _system->processes();
    if (!running)
        return;
    // Only the first process of that name is ended, whether or not it can be opened.
    for (const ProcessEntry &p : *running) {
        if (sameName(p.exeName, exeName)) {
            _system->terminate(p.id);
            return;
        }
    }
}

bool deskbridge::IsDesktopModeAutoInvokeEnabled(System &system)
{
    long error = 0;
    const auto value = system.desktopModeAutoInvoke(&error);
    if (!value) {
        system.console(L"Failed to open registry key: " + std::to_wstring(error));
        return false;
    }
    // Only the exact value 1 counts as on, and a slate metric of 0 is the slate posture.
    return *value == 1 && (system.digitizerMetric() & NID_INTEGRATED_TOUCH) != 0
        && system.convertibleSlateModeMetric() == 0;
}

std::string deskbridge::PlatformVersion(System &system)
{
    std::string text = "Windows ";
    // Each test is a lower bound, so the newest version must come first: 10.0 would pass the 6.2
    // test too. Version 6.3 gives "8", and 6.0 leaves "Windows " alone.
    if (system.versionAtLeast(10, 0, 0))
        text += "10+";
    else if (system.versionAtLeast(6, 2, 0))
        text += "8";
    else if (system.versionAtLeast(6, 1, 0))
        text += "7";
    return text;
}
