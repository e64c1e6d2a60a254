#pragma once
// Watches the main navigator: logs route events, pauses a page's camera scanner while another
// route covers it and knows whether the purchase-bill editor is open.
#include "router/navigator.h"

#include <QPointer>
#include <map>

// What the observer needs from a camera scanner.
class ICameraScannerController {
public:
    virtual ~ICameraScannerController() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

class IRouterObserver : public QObject, public NavigatorObserver {
    Q_OBJECT
public:
    static constexpr int kCameraRestartMs = 300;

    void didPush(Route *route, Route *previousRoute) override;
    void didPop(Route *route, Route *previousRoute) override;
    void didReplace(Route *newRoute, Route *oldRoute) override;
    void didRemove(Route *route, Route *previousRoute) override;
    void didStartUserGesture(Route *route, Route *previousRoute) override;
    void didStopUserGesture() override;

    void setMobileScannerRouter(ICameraScannerController *controller);
    void removeMobileScannerRouter(Route *route);
    // Drops every registration of a controller that is going away.
    void forgetScanner(ICameraScannerController *controller);
    void _stopCamera(const QString &routeName);
    void _startCamera(const QString &routeName);
    ICameraScannerController *_getMobileScannerController(const QString &routeName) const;

    Route *currentRoute() const { return _currentRoute.data(); }
    Route *lastUncoveredRoute() const { return _lastUncoveredRoute.data(); }
    bool isPurEditOpen = false;
    const std::map<QString, ICameraScannerController *> &scannerControllers() const { return _scanners; }

    // Forgets everything (tests).
    void reset();

private:
    QPointer<Route> _currentRoute;
    QPointer<Route> _lastUncoveredRoute;
    std::map<QString, ICameraScannerController *> _scanners;
};

// The single observer, given to the main navigator only.
IRouterObserver &routerObserver();
