#include "ui/base/di.h"
#include "ui/base/di_internal.h"
#include "ui/base/route_hooks_setup.h"
#include "common/helper_center/process_state.h"
#include "router/route_hooks.h"

#include "ui/base/base_controller.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <cstdlib>
#include <cxxabi.h>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <utility>
#include <map>
#include <vector>

namespace {

struct Entry {
    DI::Factory factory;
    QPointer<QObject> instance;
    bool permanent = false;
    quint64 route = 0; // 0: not owned by a route
    quint64 order = 0;
};

std::map<QString, Entry> &entries()
{
    static std::map<QString, Entry> map;
    static const bool registered = (ProcessState::addReset("DI", [] { DI::reset(); }), true);
    Q_UNUSED(registered)
    return map;
}

// Instances taken out of the registry that are still alive with their holders.
std::vector<Entry> &setAsideEntries()
{
    static std::vector<Entry> list;
    return list;
}

void forgetGoneAside()
{
    auto &list = setAsideEntries();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry &e) { return e.instance.isNull(); }), list.end());
}

std::vector<quint64> &scopes()
{
    static std::vector<quint64> stack;
    return stack;
}

quint64 currentRoute() { return scopes().empty() ? 0 : scopes().back(); }

quint64 nextOrder()
{
    static quint64 n = 0;
    return ++n;
}

// The class name the meta-object gives, against the object's own C++ class: a controller class
// without Q_OBJECT reports its base's name, so refresh marks by class name would never find it.
bool hasOwnMetaObject(QObject *instance, QString *cppName)
{
    int status = 0;
    const char *mangled = typeid(*instance).name();
    char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString full = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    *cppName = full;
    auto lastPart = [](QString name) {
        const int lt = name.indexOf(QLatin1Char('<'));
        if (lt >= 0)
            name.truncate(lt);
        const int sep = name.lastIndexOf(QStringLiteral("::"));
        return sep >= 0 ? name.mid(sep + 2) : name;
    };
    return lastPart(full) == lastPart(QString::fromLatin1(instance->metaObject()->className()));
}

// Refuses a controller without its own meta-object (loud in development builds and tests).
bool acceptable(QObject *instance)
{
    if (!qobject_cast<BaseController *>(instance))
        return true;
    QString cppName;
    if (hasOwnMetaObject(instance, &cppName))
        return true;
    ProcessState::fault(QStringLiteral("DI: controller ") + cppName + QStringLiteral(" lacks Q_OBJECT (its meta-object says ") +
                        QString::fromLatin1(instance->metaObject()->className()) + QStringLiteral("); not registered"));
    return false;
}

// The ready events wait for the program's next frame: one turn of the event loop after a window
// is next shown (its expose) or repainted (its update request), so the page is on screen before
// viewWillAppear asks for anything. A widget drawn into a picture is no frame. Where nothing is
// drawn (a controller without a window) they come 100 ms after the loop's next turn following the
// latest controller made, so a slow page build does not let them run ahead of its first paint.
class ReadyAfterFrame : public QObject {
public:
    static ReadyAfterFrame *instance()
    {
        static QPointer<ReadyAfterFrame> one;
        if (!one && QCoreApplication::instance())
            one = new ReadyAfterFrame(QCoreApplication::instance());
        return one;
    }

    void add(BaseController *c)
    {
        _waiting.emplace_back(c);
        if (!_watching) {
            _watching = true;
            QCoreApplication::instance()->installEventFilter(this);
        }
        const quint64 made = ++_made;
        QMetaObject::invokeMethod(
            this,
            [this, made] {
                if (made == _made && !_waiting.empty())
                    _noFrame.start();
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!_waiting.empty() && isFrame(watched, event)) {
            // Those made before this frame; one made after it waits for the next one.
            std::move(_waiting.begin(), _waiting.end(), std::back_inserter(_framed));
            _waiting.clear();
            _noFrame.stop();
            if (!_releaseQueued) {
                _releaseQueued = true;
                // After this event is handled: its paint comes first.
                QMetaObject::invokeMethod(
                    this, [this] { releaseFramed(); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    explicit ReadyAfterFrame(QObject *parent) : QObject(parent)
    {
        _noFrame.setSingleShot(true);
        _noFrame.setInterval(100);
        connect(&_noFrame, &QTimer::timeout, this, [this] { releaseAll(); });
    }

    static bool isFrame(QObject *watched, QEvent *event)
    {
        if (event->type() != QEvent::Expose && event->type() != QEvent::UpdateRequest)
            return false;
        if (watched->isWindowType())
            return static_cast<QWindow *>(watched)->isExposed();
        // The repaint manager asks a top-level widget for its update; it paints only on screen.
        if (event->type() == QEvent::UpdateRequest && watched->isWidgetType()) {
            const QWindowList windows = QGuiApplication::topLevelWindows();
            return std::any_of(windows.begin(), windows.end(), [](const QWindow *w) { return w->isExposed(); });
        }
        return false;
    }

    // A turn after a frame: those made before it.
    void releaseFramed()
    {
        _releaseQueued = false;
        readyNow(std::exchange(_framed, {}));
    }

    // No frame came: every one waiting.
    void releaseAll()
    {
        std::vector<QPointer<BaseController>> ready = std::exchange(_framed, {});
        std::move(_waiting.begin(), _waiting.end(), std::back_inserter(ready));
        _waiting.clear();
        readyNow(std::move(ready));
    }

    void readyNow(const std::vector<QPointer<BaseController>> &ready)
    {
        if (_waiting.empty() && _framed.empty()) {
            _noFrame.stop();
            if (_watching) {
                _watching = false;
                QCoreApplication::instance()->removeEventFilter(this);
            }
        }
        // In the order they were made; one made by a ready event waits for the next frame.
        for (const QPointer<BaseController> &c : ready)
            if (c)
                c->onReady();
    }

    std::vector<QPointer<BaseController>> _waiting; // made, no frame since
    std::vector<QPointer<BaseController>> _framed; // a frame came; ready at the next turn
    QTimer _noFrame;
    quint64 _made = 0;
    bool _watching = false;
    bool _releaseQueued = false;
};

void initialise(QObject *instance)
{
    if (auto *c = qobject_cast<BaseController *>(instance)) {
        c->onInit();
        if (ReadyAfterFrame *queue = ReadyAfterFrame::instance())
            queue->add(c);
    }
}

void dispose(QObject *instance)
{
    if (!instance)
        return;
    if (auto *c = qobject_cast<BaseController *>(instance))
        c->onClose();
    // Later, not now: the controller may be the caller of the navigation that removed it.
    instance->deleteLater();
}

} // namespace

QObject *DI::_put(const QString &key, QObject *instance, bool permanent)
{
    auto &map = entries();
    auto it = map.find(key);
    if (it != map.end() && it->second.instance) {
        // The caller still holds its instance: it is neither registered nor deleted here.
        if (instance != it->second.instance)
            ProcessState::fault(QStringLiteral("DI: ") + key + QStringLiteral(" is already registered; the new instance is not"));
        return it->second.instance;
    }
    if (!instance || !acceptable(instance))
        return nullptr;
    Entry e;
    e.instance = instance;
    e.permanent = permanent;
    e.route = currentRoute();
    e.order = nextOrder();
    map[key] = e;
    initialise(instance);
    return instance;
}

void di_internal::clearKey(const QString &key, QObject *instance)
{
    auto &map = entries();
    auto it = map.find(key);
    if (it == map.end() || it->second.instance == instance)
        return;
    if (it->second.instance) {
        forgetGoneAside();
        Entry aside = it->second;
        aside.factory = nullptr;
        setAsideEntries().push_back(aside);
    }
    map.erase(it);
}

bool di_internal::setAside(QObject *instance)
{
    if (!instance)
        return false;
    auto &map = entries();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->second.instance != instance)
            continue;
        forgetGoneAside();
        Entry aside = it->second;
        aside.factory = nullptr;
        setAsideEntries().push_back(aside);
        map.erase(it);
        return true;
    }
    return false;
}

void di_internal::end(QObject *instance)
{
    if (!instance)
        return;
    auto &map = entries();
    for (auto it = map.begin(); it != map.end();)
        it = it->second.instance == instance ? map.erase(it) : std::next(it);
    auto &list = setAsideEntries();
    list.erase(std::remove_if(list.begin(), list.end(), [instance](const Entry &e) { return e.instance.isNull() || e.instance == instance; }),
               list.end());
    dispose(instance);
}

void di_internal::setAsideRoute(quint64 routeId)
{
    if (routeId == 0)
        return;
    auto &map = entries();
    forgetGoneAside();
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.route != routeId || it->second.permanent) {
            ++it;
            continue;
        }
        // Made ones wait for their route's removal; a factory not used yet is simply forgotten.
        if (it->second.instance) {
            Entry aside = it->second;
            aside.factory = nullptr;
            setAsideEntries().push_back(aside);
        }
        it = map.erase(it);
    }
}

void DI::_lazyPut(const QString &key, Factory factory, bool permanent)
{
    auto &map = entries();
    if (map.count(key))
        return;
    Entry e;
    e.factory = std::move(factory);
    e.permanent = permanent;
    e.route = currentRoute();
    e.order = nextOrder();
    map[key] = std::move(e);
}

QObject *DI::_find(const QString &key, bool create)
{
    auto &map = entries();
    auto it = map.find(key);
    if (it == map.end())
        return nullptr;
    if (it->second.instance)
        return it->second.instance;
    if (!create || !it->second.factory)
        return nullptr;
    QObject *made = it->second.factory();
    if (!made)
        return nullptr;
    if (!acceptable(made)) {
        delete made;
        return nullptr;
    }
    it->second.instance = made;
    initialise(made);
    return made;
}

bool DI::_isRegistered(const QString &key)
{
    auto &map = entries();
    auto it = map.find(key);
    return it != map.end() && (it->second.instance || it->second.factory);
}

bool DI::_remove(const QString &key, bool force)
{
    auto &map = entries();
    auto it = map.find(key);
    if (it == map.end() || (it->second.permanent && !force))
        return false;
    QPointer<QObject> instance = it->second.instance;
    map.erase(it);
    dispose(instance);
    return true;
}

void DI::removeRoute(quint64 routeId)
{
    if (routeId == 0)
        return;
    auto &map = entries();
    std::vector<std::pair<quint64, QPointer<QObject>>> gone;
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.route == routeId && !it->second.permanent) {
            gone.emplace_back(it->second.order, it->second.instance);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
    auto &list = setAsideEntries();
    for (auto it = list.begin(); it != list.end();) {
        if (it->route == routeId && !it->permanent) {
            gone.emplace_back(it->order, it->instance);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    // Newest first, the reverse of creation.
    std::sort(gone.begin(), gone.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (auto &g : gone)
        dispose(g.second);
}

int DI::routeEntryCount(quint64 routeId)
{
    int n = 0;
    for (const auto &[k, e] : entries())
        if (e.route == routeId)
            ++n;
    for (const Entry &e : setAsideEntries())
        if (e.route == routeId && e.instance)
            ++n;
    return n;
}

int DI::count() { return int(entries().size()); }

void DI::reset()
{
    auto all = std::move(entries());
    entries().clear();
    auto aside = std::move(setAsideEntries());
    setAsideEntries().clear();
    for (auto &[k, e] : all)
        dispose(e.instance);
    for (auto &e : aside)
        dispose(e.instance);
}

DI::RouteScope::RouteScope(quint64 routeId) { scopes().push_back(routeId); }
DI::RouteScope::~RouteScope() { scopes().pop_back(); }

QList<QObject *> DI::instancesOfClass(const QString &className)
{
    QList<QObject *> found;
    const QByteArray name = className.toLatin1();
    for (const auto &[key, entry] : entries())
        if (entry.instance && name == entry.instance->metaObject()->className())
            found.append(entry.instance.data());
    // Still alive with their holders: a refresh mark reaches them too.
    for (const Entry &entry : setAsideEntries())
        if (entry.instance && name == entry.instance->metaObject()->className())
            found.append(entry.instance.data());
    return found;
}

void installContainerRouteHooks()
{
    RouteHooks &h = RouteHooks::instance();
    h.buildBegins = [](quint64 routeId) { scopes().push_back(routeId); };
    h.buildEnds = [] { scopes().pop_back(); };
    h.routeRemoved = [](quint64 routeId) { DI::removeRoute(routeId); };
    h.routeLeaving = [](quint64 routeId) { di_internal::setAsideRoute(routeId); };
}
