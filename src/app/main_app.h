#pragma once
// The entry of both windows: the start-up road, the window options and the root view.
#include "common/utils/json_types.h"
#include "ui/base/base_controller.h"
#include "ui/pages/func_module/second_screen/second_screen_page.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class Navigator;
class Route;
struct RouteSettings;
struct StartupPorts;

// The entry of both windows; gives the process's exit code.
int orvaneMain(int argc, char **argv);
// The exit code of a start refused because another running program holds the data folder.
inline constexpr int kAlreadyRunningExitCode = 3;

// What the arguments ask for. The second screen is asked for only by "multi_window" as the
// first argument; it mounts its page only with a window id and a JSON text after it.
struct StartArguments {
    bool isSecondScreen = false;
    bool mountsSecondScreen = false;
    int windowId = 0;
    Json data = Json::object();
    static StartArguments parse(const QStringList &args);
};

// The root view of the main window: the main navigator, with the white page "/" beneath the
// first route. A press that no control takes hides the keyboard.
class MyApp : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(QWidget *parent = nullptr);
    // Builds the navigator and opens the first route (once).
    void build();
    Navigator *navigator() const { return _navigator; }
    static QString _firstRouterName();
    // The main navigator's route factory: "/second_screen" directly, the rest from the table.
    static Route *_onGenerateRoute(const RouteSettings &settings, QString *error);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Navigator *_navigator = nullptr;
    std::optional<QPoint> _tapFrom; // where a press no control took went down
};

// The program's UI binding: the standard one, with the platform messenger that keeps the system
// keyboard shut for fields that use the program's own keypad. Created first on the main road.
class CustomAppBinding {
public:
    static void ensureInitialized();
};

class GlobalController : public BaseController {
    Q_OBJECT
};

class GlobalBinding {
public:
    static void dependencies();
};

// Window options: size, centred on the main display, minimum size, no title bar. The window is
// maximised (when the display is 1366 wide or less), shown and focused one event-loop turn later.
void _setWindowsSizeAndStyle(QWidget *window, const std::function<void()> &shown = {});

// The main window's road after the early initialisation; done receives the root view.
void _runWindows(const QStringList &args, const std::function<void(MyApp *)> &done = {});
// The root view in the main window as that road opens it: sized and styled (shown one turn
// later, then shown runs), the keyboard shut, the navigator and first route built.
MyApp *_openRootView(const std::function<void()> &shown = {});

// Everything the main window's start-up installs, in one place: the program's sources of the
// hooks and readers, then the route table with its pages. Tests build through it too; adjust
// (tests only) changes what the features are handed before they are made.
void installStartup(const std::function<void(StartupPorts &)> &adjust = {});
// The program's name, display name, version (the build's) and desktop entry, on the application.
void nameApplication();
// The windows' icon, on the application; elsewhere than Windows decoded on a worker and taken when
// the event loop next turns.
void setWindowIconAhead();
// Every feature through its one registration, in the order they are made, each with its ports
// (app/startup_ports.h) and what it needs of the features made before it.
void registerStartupPages(const std::function<void(StartupPorts &)> &adjust = {});
// The program's own sources of the lower layers' hooks, readers and the HTTP client's context.
void installProgramSources();
// Whether both a user and a merchant are signed in.
bool isLoginStored();
