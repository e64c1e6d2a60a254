#pragma once
// Base of every page controller. The container drives the lifecycle: initialise (initConstant),
// ready one frame later (viewWillAppear) and close (viewWillDisappear). viewDidAppear
// is called by whoever shows the page again (the tab frame).
//
// Closing ends everything the controller started: requests made with `this` as their context
// (ApiCall, the endpoint classes), Helper::delayed(this, ...) and timers on callScope() are dropped,
// so no callback runs into a page that is gone. See api_center/api/api_call.h for the whole pattern.
#include <QMetaObject>
#include <QObject>
#include <functional>
#include <vector>

class BaseController : public QObject {
    Q_OBJECT
public:
    explicit BaseController(QObject *parent = nullptr);
    ~BaseController() override;

    bool isWillResetAndRefresh = false;
    bool isNeedRefresh = false;

    virtual void initConstant() {}
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}

    // Application lifecycle; each only logs.
    virtual void onDetached();
    virtual void onInactive();
    virtual void onPaused();
    virtual void onResumed();
    virtual void onHidden();

    // Container events (DI calls these; controllers override the four operations above). A
    // controller whose own close steps come before the base close overrides onClose and calls
    // BaseController::onClose last.
    void onInit();
    void onReady();
    virtual void onClose();

    bool isInitialised() const { return _initialised; }
    // The ready event came (viewWillAppear ran).
    bool isReady() const { return _ready; }
    // Runs f right after the ready event, or at once when it has come or the container does not
    // drive this controller; dropped when the controller closes first. What a shown page tells
    // its controller (viewDidAppear) so comes after viewWillAppear.
    void whenReady(std::function<void()> f);
    // viewDidAppear, after the ready event: what a shown page or a parent controller tells a
    // controller that may have been made this very turn.
    void viewDidAppearAfterReady();
    // The context object of timers and connections that must stop when the controller closes:
    // QTimer::singleShot(ms, callScope(), ...). A closed controller gives nullptr.
    QObject *callScope() const;
    bool isClosed() const { return _closed; }

signals:
    // Asks the page to rebuild what it shows from this controller.
    void rebuild();

private:
    QMetaObject::Connection _appState;
    bool _initialised = false;
    bool _ready = false;
    bool _closed = false;
    std::vector<std::function<void()>> _afterReady;
};
