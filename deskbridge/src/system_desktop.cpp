// The bridge's services where there is no Win32: a desktop without a touch screen whose input
// mode stays English. The window calls act on the host's main window through Qt.
#ifndef _WIN32

#include "deskbridge_system.h"

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdio>

namespace deskbridge {
namespace {

// The Qt class of the host's main window.
const char mainWindowClass[] = "MyApp";

class DesktopSystem : public System {
public:
    void *findMainWindow() override
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits(mainWindowClass))
                return w;
        return nullptr;
    }

    void showWindow(void *window, WindowCommand command) override
    {
        auto *w = static_cast<QWidget *>(window);
        if (!w)
            return;
        switch (command) {
        case WindowCommand::show:
            w->show();
            break;
        case WindowCommand::minimize:
            w->showMinimized();
            break;
        case WindowCommand::showMaximized:
            w->showMaximized();
            break;
        case WindowCommand::restore:
            w->showNormal();
            break;
        }
    }

    void postClose(void *window) override
    {
        // Posted, not sent: the window closes after the answer has gone, as a posted close would.
        if (auto *w = static_cast<QWidget *>(window))
            QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection); // by name: nothing of ours waits in the queue
    }

    void sendKey(uint16_t, bool) override {}
    int digitizerMetric() override { return 0; }
    int convertibleSlateModeMetric() override { return 1; }
    std::optional<uint32_t> desktopModeAutoInvoke(long *) override { return 0u; }
    bool hasKeyboardLayout() override { return true; }
    std::optional<uint32_t> conversionMode(void *) override { return 0u; }
    std::optional<std::vector<ProcessEntry>> processes() override { return std::vector<ProcessEntry>(); }
    bool terminate(uint32_t) override { return false; }
    void startHidden(const std::wstring &) override {}
    bool versionAtLeast(int, int, int) override { return false; }

    void console(const std::wstring &line) override
    {
        std::fprintf(stderr, "%s\n", QString::fromStdWString(line).toUtf8().constData());
    }
};

} // namespace

System &platformSystem()
{
    static DesktopSystem system;
    return system;
}

} // namespace deskbridge

#endif
