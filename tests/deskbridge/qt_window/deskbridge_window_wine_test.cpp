// Under wine beside the client's DLLs: deskbridge.dll, registered before the program has a
// window, acts on a Qt window made the way the program makes its main window (a frameless
// top-level widget, sized, centred, given its minimum size and shown on the next turn of the
// event loop), and not on a tip or a parentless popup standing above it. scripts/test-windows
// runs it from a copy of the client's folder.
#include "wine_host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <functional>

using deskbridge::wine::WineHost;

namespace {

int failures = 0;

void check(bool ok, const char *what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    failures += ok ? 0 : 1;
}

// Runs the event loop until the condition holds (the window's state follows the system's
// messages), for at most five seconds.
bool waitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class MainWindow : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        QWidget::closeEvent(event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    WineHost host;
    HMODULE library = deskbridge::wine::loadBridge(host);
    check(library != nullptr && host.handlers.count("deskbridge") == 1, "deskbridge.dll registers its channel");
    if (!library)
        return 1;
    check(host.callInt("showFullMainWindow") == 1 && host.callInt("closeApp") == 1,
          "before the program has a window the calls are answered");

    MainWindow window;
    window.setObjectName(QStringLiteral("MyApp"));
    window.setWindowTitle(QStringLiteral("VelmoraAI零售"));
    window.setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("VelmoraAI零售"), &window), 0, Qt::AlignCenter);
    const QSize size(1024, 640);
    window.setWindowFlag(Qt::FramelessWindowHint, true);
    window.resize(size);
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    window.move(frame.topLeft());
    window.setMinimumSize(size);
    QTimer::singleShot(0, &window, [&window] {
        window.show();
        window.raise();
        window.activateWindow();
    });
    check(waitFor([&] { return window.isVisible(); }), "the main window is shown");
    const HWND main = reinterpret_cast<HWND>(window.winId());

    // A tip and a parentless popup of the program, both above the main window.
    QLabel tip(QStringLiteral("tip"), nullptr, Qt::ToolTip);
    tip.move(frame.topLeft() + QPoint(20, 20));
    tip.show();
    QWidget popup(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    popup.setGeometry(QRect(frame.topLeft() + QPoint(40, 60), QSize(200, 120)));
    popup.show();
    check(waitFor([&] { return tip.isVisible() && popup.isVisible(); }), "a tip and a popup stand above it");
    const HWND tipWindow = reinterpret_cast<HWND>(tip.winId());
    const HWND popupWindow = reinterpret_cast<HWND>(popup.winId());

    check(host.callInt("showFullMainWindow") == 1, "showFullMainWindow answers 1");
    check(waitFor([&] { return window.isMaximized(); }) && IsZoomed(main), "showFullMainWindow maximises the main window");
    check(!IsZoomed(tipWindow) && !IsZoomed(popupWindow), "the tip and the popup are left as they were");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    check(waitFor([&] { return window.geometry() == screen; }), "the main window covers the screen");
    popup.close();
    tip.close();

    // Restored from full screen and from minimised (a window minimised from full screen would
    // come back full screen).
    const auto restored = [&] {
        return waitFor([&] { return !window.isMinimized() && !window.isMaximized(); }) && !IsIconic(main)
            && !IsZoomed(main);
    };
    check(host.callInt("restoreShowMainWindow") == 1 && restored(), "restoreShowMainWindow ends the full screen");
    check(host.callInt("hideMainWindow") == 1, "hideMainWindow answers 1");
    check(waitFor([&] { return window.isMinimized(); }) && IsIconic(main), "hideMainWindow minimises the main window");
    check(host.callInt("restoreShowMainWindow") == 1 && restored(), "restoreShowMainWindow gives it back its own size");
    check(host.callInt("showMainWindow") == 1 && window.isVisible(), "showMainWindow leaves it shown");

    const int64_t mode = host.callInt("getInputMode");
    std::printf("getInputMode: %lld\n", static_cast<long long>(mode));
    check(mode >= 0 && mode <= 2, "getInputMode answers a mode");

    check(host.callInt("closeApp") == 1, "closeApp answers 1");
    check(window.closes == 0, "the close is posted, not sent");
    check(waitFor([&] { return window.closes == 1; }) && !window.isVisible(), "closeApp closes the main window");

    host.close();
    FreeLibrary(library);
    std::printf(failures ? "deskbridge window wine test: %d FAILED\n" : "deskbridge window wine test: all passed\n",
                failures);
    return failures ? 1 : 0;
}
