#include "router/navigator.h"

#include "common/utils/mine_log_util.h"
#include "router/route_hooks.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {

quint64 nextRouteId()
{
    static quint64 n = 0;
    return ++n;
}

const char *kRouteProperty = "_orvaneRoute";

// The dimmed layer under a dialog or sheet; a tap on it outside the content closes the route.
class Barrier : public QWidget {
public:
    Barrier(QWidget *content, RouteKind kind) : _content(content)
    {
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background: rgba(0,0,0,0.4);"));
        auto *lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        if (kind == RouteKind::bottomSheet) {
            lay->addStretch(1);
            lay->addWidget(content);
        } else {
            lay->addStretch(1);
            lay->addWidget(content, 0, Qt::AlignHCenter);
            lay->addStretch(1);
        }
        content->setStyleSheet(content->styleSheet().isEmpty() ? QStringLiteral("background: white;")
                                                               : content->styleSheet());
    }
    std::function<void()> onBarrierTap;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (_content && !_content->geometry().contains(e->position().toPoint()) && onBarrierTap)
            onBarrierTap();
    }

private:
    QPointer<QWidget> _content;
};

} // namespace

Route::Route(RouteKind kind, RouteSettings settings, Builder builder)
    : _id(nextRouteId()), _kind(kind), _settings(std::move(settings)), _builder(std::move(builder))
{
}

Route::~Route()
{
    if (_widget)
        delete _widget.data();
}

QString Route::text() const
{
    const QString kind = _kind == RouteKind::page     ? QStringLiteral("PageRoute")
                         : _kind == RouteKind::dialog ? QStringLiteral("DialogRoute")
                         : _kind == RouteKind::popup  ? QStringLiteral("PopupRoute")
                                                      : QStringLiteral("BottomSheetRoute");
    return kind + QLatin1Char('(') + (_settings.hasName ? _settings.name : QStringLiteral("null")) + QLatin1Char(')');
}

bool Route::isFirst() const { return _navigator && !_navigator->routes().empty() && _navigator->routes().front() == this; }

bool Route::isCurrent() const { return _navigator && _navigator->topRoute() == this; }

void Route::addLocalHistoryEntry(std::function<void()> onRemove) { _localHistory.push_back(std::move(onRemove)); }

Route *Route::of(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        const QVariant v = p->property(kRouteProperty);
        if (v.isValid())
            return qobject_cast<Route *>(v.value<QObject *>());
    }
    return nullptr;
}

Navigator::Navigator(NavigatorKey *key, RouteFactory factory, QWidget *parent)
    : QWidget(parent), _key(key), _factory(std::move(factory))
{
    if (_key)
        _key->attach(this);
    setFocusPolicy(Qt::StrongFocus);
}

Navigator::~Navigator()
{
    // Routes still on the stack go with the navigator; their controllers with them.
    auto routes = std::move(_routes);
    _routes.clear();
    for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
        RouteHooks::callRouteRemoved((*it)->id());
        delete *it;
    }
}

bool Navigator::start(const QString &initialRoute, QString *error)
{
    Route *route = nullptr;
    {
        RouteSettings s;
        s.name = initialRoute;
        s.hasName = true;
        QString err;
        route = _factory ? _factory(s, &err) : nullptr;
        if (!route) {
            if (error)
                *error = err;
            return false;
        }
    }
    install(route, {}, false);
    return true;
}

void Navigator::addObserver(NavigatorObserver *observer) { _observers.push_back(observer); }

void Navigator::removeObserver(NavigatorObserver *observer)
{
    _observers.erase(std::remove(_observers.begin(), _observers.end(), observer), _observers.end());
}

Route *Navigator::build(const QString &name, std::any arguments, QString *error)
{
    QString err;
    Route *route = _factory ? _factory(RouteSettings::named(name, std::move(arguments)), &err) : nullptr;
    if (!route && error)
        *error = err.isEmpty() ? name + QStringLiteral(" has not been implemented.") : err;
    return route;
}

void Navigator::install(Route *route, Route::Completion onComplete, bool animate)
{
    Route *previous = topRoute();
    route->_navigator = this;
    route->_completion = std::move(onComplete);
    route->_below = previous;
    route->_hasBelow = previous != nullptr;
    route->setParent(this);
    {
        // Controllers registered by the binding or the page belong to this route.
        RouteHooks::BuildScope scope(route->id());
        if (route->binding)
            route->binding();
        QWidget *page = route->_builder ? route->_builder() : new QWidget;
        if (!page)
            page = new QWidget;
        page->setParent(this);
        page->setProperty(kRouteProperty, QVariant::fromValue<QObject *>(route));
        route->_widget = page;
    }
    _routes.push_back(route);
    layoutRoute(route);
    route->_widget->show();
    route->_widget->raise();
    updateVisibility();
    if (animate && route->_kind == RouteKind::page && route->slide != RouteSlide::none && route->transitionMs > 0 &&
        width() > 0 && height() > 0) {
        auto *anim = new QPropertyAnimation(route->_widget, "pos", route->_widget);
        anim->setDuration(route->transitionMs);
        anim->setStartValue(route->slide == RouteSlide::fromBottom ? QPoint(0, height()) : QPoint(width(), 0));
        anim->setEndValue(QPoint(0, 0));
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }
    for (auto *o : std::vector<NavigatorObserver *>(_observers))
        o->didPush(route, previous);
    emit stackChanged();
}

void Navigator::push(Route *route, Route::Completion onComplete) { install(route, std::move(onComplete), true); }

bool Navigator::pushNamed(const QString &name, std::any arguments, Route::Completion onComplete, QString *error)
{
    Route *route = build(name, std::move(arguments), error);
    if (!route)
        return false;
    push(route, std::move(onComplete));
    return true;
}

bool Navigator::canPop() const
{
    if (_routes.empty())
        return false;
    return _routes.size() > 1 || _routes.back()->willHandlePopInternally();
}

void Navigator::finish(Route *route, const std::any &result)
{
    route->_navigator = nullptr;
    emit route->leftNavigator();
    // The page is taken down before the controllers it was built from (both on a later turn, in
    // the order asked): whatever it does on its way out still finds them.
    if (route->_widget)
        route->_widget->deleteLater();
    RouteHooks::callRouteRemoved(route->id());
    if (route->_widget)
        route->_widget->hide();
    // Completion comes after the route is gone, on a later turn of the event loop, in pop order.
    if (!route->_completed) {
        route->_completed = true;
        if (auto done = std::move(route->_completion)) {
            // The completion is the code of the page below; if that page left first, nobody waits.
            // (popUntil removes from the top, so each removed route still hands its result down.)
            if (route->_hasBelow && (!route->_below || !route->_below->navigator()))
                MineLogUtil::log(QStringLiteral("route completion dropped: the page that asked is gone"));
            else
                // Tied to the page below: if it goes before that turn (its navigator closed in the
                // same turn), the completion goes with it rather than reaching a gone caller.
                QTimer::singleShot(0, route->_hasBelow ? static_cast<QObject *>(route->_below.data()) : QCoreApplication::instance(),
                                   [done, result] { done(result); });
        }
    }
    route->setParent(nullptr);
    route->deleteLater();
}

bool Navigator::pop(const std::any &result)
{
    if (!canPop())
        return false;
    Route *top = _routes.back();
    if (top->willHandlePopInternally()) {
        auto onRemove = std::move(top->_localHistory.back());
        top->_localHistory.pop_back();
        if (onRemove)
            onRemove();
        return true;
    }
    _routes.pop_back();
    Route *previous = topRoute();
    updateVisibility();
    for (auto *o : std::vector<NavigatorObserver *>(_observers))
        o->didPop(top, previous);
    finish(top, result);
    emit stackChanged();
    return true;
}

bool Navigator::maybePop()
{
    Route *top = topRoute();
    if (top && top->onPopRequest && !top->onPopRequest())
        return false;
    return pop(std::any());
}

void Navigator::popUntil(const std::function<bool(Route *)> &predicate)
{
    while (Route *top = topRoute()) {
        if (predicate(top))
            return;
        // The first route stays: a navigator is never left without a route.
        if (_routes.size() == 1 && !top->willHandlePopInternally())
            return;
        if (!pop())
            return;
    }
}

bool Navigator::pushNamedAndRemoveUntil(const QString &name, std::any arguments,
                                        const std::function<bool(Route *)> &predicate, Route::Completion onComplete,
                                        QString *error)
{
    Route *route = build(name, std::move(arguments), error);
    if (!route)
        return false;
    push(route, std::move(onComplete));
    // Remove from just below the new route downwards until a route is accepted.
    while (_routes.size() > 1) {
        Route *below = _routes[_routes.size() - 2];
        if (predicate && predicate(below))
            break;
        _routes.erase(_routes.end() - 2);
        Route *previous = _routes.size() > 1 ? _routes[_routes.size() - 2] : nullptr;
        for (auto *o : std::vector<NavigatorObserver *>(_observers))
            o->didRemove(below, previous);
        finish(below, std::any());
    }
    // What is left below the new route is the page its completion returns to.
    route->_below = _routes.size() > 1 ? _routes[_routes.size() - 2] : nullptr;
    route->_hasBelow = _routes.size() > 1;
    updateVisibility();
    emit stackChanged();
    return true;
}

bool Navigator::pushReplacementNamed(const QString &name, std::any arguments, Route::Completion onComplete,
                                     const std::any &result, QString *error)
{
    Route *route = build(name, std::move(arguments), error);
    if (!route)
        return false;
    Route *old = topRoute();
    if (!old) {
        push(route, std::move(onComplete));
        return true;
    }
    _routes.pop_back();
    // Observers hear of a replace, not of a push and a pop.
    auto observers = std::move(_observers);
    _observers.clear();
    install(route, std::move(onComplete), true);
    _observers = std::move(observers);
    for (auto *o : std::vector<NavigatorObserver *>(_observers))
        o->didReplace(route, old);
    finish(old, result);
    updateVisibility();
    emit stackChanged();
    return true;
}

bool Navigator::popAndPushNamed(const QString &name, std::any arguments, Route::Completion onComplete,
                                const std::any &result, QString *error)
{
    Route *route = build(name, std::move(arguments), error);
    if (!route)
        return false;
    if (canPop()) {
        pop(result);
    } else if (Route *only = topRoute()) {
        // The new route follows at once, so the only route may go.
        _routes.pop_back();
        for (auto *o : std::vector<NavigatorObserver *>(_observers))
            o->didPop(only, nullptr);
        finish(only, result);
    }
    push(route, std::move(onComplete));
    return true;
}

Route *Navigator::showDialog(QWidget *content, Route::Completion onComplete, bool barrierDismissible)
{
    return showOverRoute(RouteKind::dialog, RouteSlide::none, content, std::move(onComplete), barrierDismissible);
}

Route *Navigator::showBottomSheet(QWidget *content, Route::Completion onComplete, bool barrierDismissible)
{
    return showOverRoute(RouteKind::bottomSheet, RouteSlide::fromBottom, content, std::move(onComplete),
                         barrierDismissible);
}

Route *Navigator::showOverRoute(RouteKind kind, RouteSlide slide, QWidget *content, Route::Completion onComplete,
                                bool barrierDismissible)
{
    auto *route = new Route(kind, RouteSettings{}, nullptr);
    route->barrierDismissible = barrierDismissible;
    route->slide = slide;
    QPointer<Route> guard(route);
    route->_builder = [this, content, guard, kind]() -> QWidget * {
        auto *barrier = new Barrier(content, kind);
        barrier->onBarrierTap = [this, guard] {
            if (guard && guard->barrierDismissible && topRoute() == guard)
                pop();
        };
        return barrier;
    };
    install(route, std::move(onComplete), false);
    return route;
}

QStringList Navigator::routeNames() const
{
    QStringList names;
    for (Route *r : _routes)
        names << (r->hasName() ? r->name() : QStringLiteral("<") + r->text() + QStringLiteral(">"));
    return names;
}

void Navigator::layoutRoute(Route *route)
{
    if (route->_widget)
        route->_widget->setGeometry(rect());
}

void Navigator::updateVisibility()
{
    // Everything from the topmost page up stays visible (overlays show the page below them).
    int firstShown = 0;
    for (int i = int(_routes.size()) - 1; i >= 0; --i) {
        if (_routes[size_t(i)]->_kind == RouteKind::page) {
            firstShown = i;
            break;
        }
    }
    for (int i = 0; i < int(_routes.size()); ++i) {
        QWidget *w = _routes[size_t(i)]->_widget;
        if (!w)
            continue;
        w->setVisible(i >= firstShown);
        if (i >= firstShown)
            w->raise();
    }
}

void Navigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (Route *r : _routes)
        layoutRoute(r);
}

