#pragma once
// A navigator: a stack of routes shown inside one widget. Page routes fill the navigator; dialog and
// bottom-sheet routes are overlays over the page below them, and so are light pop-up routes. Results reach the pusher through the
// route's completion callback when the route leaves the stack (popped, replaced or removed).
// This header is the stack (RouteStack) and its routes; the widget that shows them, Navigator, is
// ui/view/router/navigator_view.h. Nothing here needs a widget header: a page is a handle.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <any>
#include <functional>
#include <vector>

class Navigator;
class NavigatorKey;
class QWidget;
class RouteStack;

enum class RouteKind { page, dialog, bottomSheet, popup };
enum class RouteSlide { fromRight, fromBottom, none };

struct RouteSettings {
    QString name;     // "" with hasName false: an unnamed route (dialogs, sheets)
    bool hasName = false;
    std::any arguments; // empty: the route was pushed without arguments
    static RouteSettings named(QString name, std::any arguments = {})
    {
        return RouteSettings{std::move(name), true, std::move(arguments)};
    }
};

class Route : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const std::any &result)>;
    using Builder = std::function<QWidget *()>;

    Route(RouteKind kind, RouteSettings settings, Builder builder);
    ~Route() override;

    quint64 id() const { return _id; }
    RouteKind kind() const { return _kind; }
    const RouteSettings &settings() const { return _settings; }
    QString name() const { return _settings.name; }
    bool hasName() const { return _settings.hasName; }
    bool isDialogOrSheet() const { return _kind == RouteKind::dialog || _kind == RouteKind::bottomSheet; }
    // Shown over the page below: a dialog, a bottom sheet or a light pop-up.
    bool isOverlay() const { return _kind != RouteKind::page; }
    // "PageRoute(/name)" or "DialogRoute(null)": the text form in route logs.
    QString text() const;

    // Registers controllers before the page is built (runs inside the route's container scope).
    std::function<void()> binding;
    RouteSlide slide = RouteSlide::fromRight;
    int transitionMs = 200;
    bool fullscreenDialog = false;
    bool barrierDismissible = true;
    // Asked by maybePop (a back request, a dismissal key); false keeps the route. Explicit pops never ask.
    std::function<bool()> onPopRequest;

    // The page while it exists.
    QWidget *widget() const { return _widgetObject ? _widget : nullptr; }
    // The navigator showing the route while it is on one.
    Navigator *navigator() const;
    RouteStack *stack() const { return _stack; }
    bool isFirst() const;
    bool isCurrent() const;

    // Local history: a pop removes the newest entry (calling its onRemove) instead of the route.
    void addLocalHistoryEntry(std::function<void()> onRemove);
    int localHistoryCount() const { return int(_localHistory.size()); }
    bool willHandlePopInternally() const { return !_localHistory.empty(); }

    // The route whose widget holds w (nullptr when none); w is a widget, its parents are widgets,
    // or a route itself.
    static Route *of(const QObject *w);

protected:
    // For route kinds that make their page from their own state.
    void setBuilder(Builder builder) { _builder = std::move(builder); }

signals:
    // The route left its navigator (popped, replaced or removed); its widget still exists.
    void leftNavigator();

private:
    friend class RouteStack;
    friend class Navigator;
    // The navigator gives the page it built: the page and the same object as a QObject, so that
    // this header needs no widget header to follow the page's life.
    void setPage(QWidget *page, QObject *sameObject);

    quint64 _id;
    RouteKind _kind;
    RouteSettings _settings;
    Builder _builder;
    QPointer<QObject> _widgetObject;
    QWidget *_widget = nullptr;
    RouteStack *_stack = nullptr;
    Completion _completion;
    // The route below this one when it was pushed: the completion is its code, so it runs only
    // while that route is still on a navigator.
    QPointer<Route> _below;
    bool _hasBelow = false;
    bool _completed = false;
    std::vector<std::function<void()>> _localHistory;
};

// Told about route changes of one navigator.
class NavigatorObserver {
public:
    virtual ~NavigatorObserver() = default;
    virtual void didPush(Route *route, Route *previousRoute) { Q_UNUSED(route) Q_UNUSED(previousRoute) }
    virtual void didPop(Route *route, Route *previousRoute) { Q_UNUSED(route) Q_UNUSED(previousRoute) }
    virtual void didReplace(Route *newRoute, Route *oldRoute) { Q_UNUSED(newRoute) Q_UNUSED(oldRoute) }
    virtual void didRemove(Route *route, Route *previousRoute) { Q_UNUSED(route) Q_UNUSED(previousRoute) }
    virtual void didStartUserGesture(Route *route, Route *previousRoute) { Q_UNUSED(route) Q_UNUSED(previousRoute) }
    virtual void didStopUserGesture() {}
};

// The stack of routes of one navigator and every operation on it. The widget that shows it
// (Navigator) builds, places and takes down the pages through the functions it overrides.
class RouteStack {
public:
    // Makes the route for a name; on failure gives nullptr and the reason in *error.
    using RouteFactory = std::function<Route *(const RouteSettings &settings, QString *error)>;

    // view: the navigator widget that is this stack.
    RouteStack(NavigatorKey *key, RouteFactory factory, Navigator *view);
    virtual ~RouteStack();
    RouteStack(const RouteStack &) = delete;
    RouteStack &operator=(const RouteStack &) = delete;

    // Pushes the initial route without arguments. Gives false (and the error) when it cannot be built.
    bool start(const QString &initialRoute, QString *error = nullptr);
    // Puts a further route of the initial stack on top: built without arguments and in place at
    // once, with no slide (the window's first frame shows it where it stands).
    bool pushInitial(const QString &name, QString *error = nullptr);

    void addObserver(NavigatorObserver *observer);
    void removeObserver(NavigatorObserver *observer);

    // Every operation first builds what it pushes; when that fails nothing on the stack changes.
    bool pushNamed(const QString &name, std::any arguments, Route::Completion onComplete, QString *error = nullptr);
    void push(Route *route, Route::Completion onComplete);
    bool canPop() const;
    bool pop(const std::any &result = {});
    // Pops from the top until predicate accepts a route; never pops the first route.
    void popUntil(const std::function<bool(Route *)> &predicate);
    // Pushes, then removes every route below the new one that predicate does not accept.
    bool pushNamedAndRemoveUntil(const QString &name, std::any arguments, const std::function<bool(Route *)> &predicate,
                                 Route::Completion onComplete, QString *error = nullptr);
    bool pushReplacementNamed(const QString &name, std::any arguments, Route::Completion onComplete,
                              const std::any &result = {}, QString *error = nullptr);
    bool popAndPushNamed(const QString &name, std::any arguments, Route::Completion onComplete,
                         const std::any &result = {}, QString *error = nullptr);

    // Pops the top route as the system back gesture or Esc does: without a value, and only when
    // the route's onPopRequest (if any) agrees.
    bool maybePop();

    const std::vector<Route *> &routes() const { return _routes; }
    Route *topRoute() const { return _routes.empty() ? nullptr : _routes.back(); }
    int depth() const { return int(_routes.size()); }
    QStringList routeNames() const;
    NavigatorKey *key() const { return _key; }
    // The widget that shows this stack.
    Navigator *view() const { return _view; }

protected:
    // Builds the route's page (inside the route's build scope) and gives it to the route.
    virtual void buildPage(Route *route) = 0;
    // Shows the page of a route just put on top, sliding it in when animate.
    virtual void showPage(Route *route, bool animate) = 0;
    // Hides the page of a route that left (it is deleted on a later turn).
    virtual void hidePage(Route *route) = 0;
    // Shows everything from the topmost page up, hides the rest.
    virtual void updateVisibility() = 0;
    virtual void notifyStackChanged() = 0;

    void install(Route *route, Route::Completion onComplete, bool animate);
    // Deletes every route still on the stack, newest first (the navigator is going).
    void removeAllRoutes();

private:
    Route *build(const QString &name, std::any arguments, QString *error);
    void finish(Route *route, const std::any &result);

    NavigatorKey *_key;
    RouteFactory _factory;
    Navigator *_view;
    std::vector<Route *> _routes;
    std::vector<NavigatorObserver *> _observers;
};

// The handle by which a navigator is found (nest_navigator.h hands them out, one per number);
// the navigator built with a key attaches itself to it.
class NavigatorKey {
public:
    explicit NavigatorKey(int number) : _number(number) {}
    int number() const { return _number; }
    // The navigator built with this key, while it exists.
    Navigator *navigator() const { return _stack ? _stack->view() : nullptr; }
    RouteStack *stack() const { return _stack; }
    // The stack attaches itself as it is made and takes itself out as it goes.
    void attach(RouteStack *stack) { _stack = stack; }

private:
    int _number;
    RouteStack *_stack = nullptr;
};
