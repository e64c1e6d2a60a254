#include "deskbridge.h"

using namespace deskbridge;

namespace {

const wchar_t touchKeyboardProgram[] = L"C:\\Program Files\\Common Files\\microsoft shared\\ink\\TabTip.exe";

std::wstring foldedPath(std::wstring path)
{
    for (wchar_t &c : path) {
        if (c == L'/')
            c = L'\\';
        else if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    }
    return path;
}

std::wstring withoutTrailingSeparator(std::wstring folder)
{
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

bool hasDotSegment(const std::wstring &path)
{
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos)
            end = path.size();
        const std::wstring segment = path.substr(start, end - start);
        if (segment == L"." || segment == L"..")
            return true;
        start = end + 1;
    }
    return false;
}

bool sameName(const std::wstring &a, const std::wstring &b)
{
    return foldedPath(a) == foldedPath(b);
}

} // namespace

Deskbridge::Deskbridge() : Deskbridge(System::current()) {}

Deskbridge::Deskbridge(System &system) : _system(&system), _mainWindow(system.findMainWindow()) {}

Deskbridge::~Deskbridge() = default;

void Deskbridge::ChangeInputMode()
{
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
    if (!_system->hasKeyboardLayout()) {
        _system->console(L"error: no  hkl");
        return 0;
    }
    const auto mode = _system->conversionMode(_mainWindow);
    if (!mode) {
        _system->console(L"error: no IME context");
        return 0;
    }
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
    // A process that only borrows the keyboard's name is passed over, so it can neither be ended
    // by us nor keep the real keyboard from being ended. At most one process ends.
    for (const ProcessEntry &p : *running) {
        if (!sameName(p.exeName, exeName))
            continue;
        const TerminateOutcome outcome = _system->terminateIf(p.id, [this, &exeName](const std::wstring &path) {
            return IsSystemKeyboardImage(*_system, exeName, path);
        });
        if (outcome == TerminateOutcome::terminated)
            return;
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
    return *value == 1 && (system.digitizerMetric() & NID_INTEGRATED_TOUCH) != 0
        && system.convertibleSlateModeMetric() == 0;
}

std::string deskbridge::PlatformVersion(System &system)
{
    std::string text = "Windows ";
    if (system.versionAtLeast(10, 0, 0))
        text += "10+";
    else if (system.versionAtLeast(6, 2, 0))
        text += "8";
    else if (system.versionAtLeast(6, 1, 0))
        text += "7";
    return text;
}

bool deskbridge::IsSystemKeyboardImage(System &system, const std::wstring &exeName, const std::wstring &imagePath)
{
    const std::wstring path = foldedPath(imagePath);
    if (path.empty() || hasDotSegment(path))
        return false;
    const size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || path.substr(slash + 1) != foldedPath(exeName))
        return false;
    const std::wstring folder = path.substr(0, slash);
    if (sameName(exeName, L"TabTip.exe")) {
        const std::wstring common = withoutTrailingSeparator(foldedPath(system.commonFilesFolder()));
        return !common.empty() && folder == common + L"\\microsoft shared\\ink";
    }
    if (sameName(exeName, L"TextInputHost.exe")) {
        const std::wstring apps = withoutTrailingSeparator(foldedPath(system.windowsFolder()));
        const std::wstring prefix = apps + L"\\systemapps\\";
        return !apps.empty() && folder.size() > prefix.size() - 1 && (folder + L"\\").compare(0, prefix.size(), prefix) == 0;
    }
    return false;
}
