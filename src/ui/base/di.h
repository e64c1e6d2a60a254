#pragma once
// The dependency container of controllers, by type and an optional tag.
// Entries registered while a route is being built (inside a RouteScope) belong to that route and
// are removed with it; permanent entries survive every route removal.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <typeinfo>

class DI {
public:
    using Factory = std::function<QObject *()>;

    // Registers an instance now (initialising it at once) and gives it back. Putting a key that is
    // already registered is a fault of the caller: the existing entry stays and is given back, the
    // new instance is left to the caller (not deleted). A controller class without Q_OBJECT is
    // refused (nullptr): refresh marks find controllers by their meta-object's class name.
    template <typename T>
    static T *put(T *instance, const QString &tag = QString(), bool permanent = false)
    {
        return static_cast<T *>(_put(key<T>(tag), instance, permanent));
    }
    template <typename T>
    static T *put(const QString &tag = QString(), bool permanent = false)
    {
        if (QObject *existing = _find(key<T>(tag), false))
            return static_cast<T *>(existing);
        T *made = new T();
        T *got = DI::put<T>(made, tag, permanent);
        if (!got)
            delete made;
        return got;
    }

    // Registers a factory; the controller is made at its first find().
    template <typename T>
    static void lazyPut(std::function<T *()> factory, const QString &tag = QString(), bool permanent = false)
    {
        _lazyPut(key<T>(tag), [f = std::move(factory)]() -> QObject * { return f(); }, permanent);
    }
    template <typename T>
    static void lazyPut(const QString &tag = QString(), bool permanent = false)
    {
        lazyPut<T>([] { return new T(); }, tag, permanent);
    }

    // The registered instance (made now for a lazy entry), nullptr when nothing is registered.
    template <typename T>
    static T *find(const QString &tag = QString())
    {
        return static_cast<T *>(_find(key<T>(tag), true));
    }

    template <typename T>
    static bool isRegistered(const QString &tag = QString())
    {
        return _isRegistered(key<T>(tag));
    }

    // Removes an entry; a permanent one only with force.
    template <typename T>
    static bool remove(const QString &tag = QString(), bool force = false)
    {
        return _remove(key<T>(tag), force);
    }

    // Every made instance whose class (its meta-object's class name) is the one named; lazy
    // entries not made yet are not counted.
    static QList<QObject *> instancesOfClass(const QString &className);

    // Removes every non-permanent entry that the route registered.
    static void removeRoute(quint64 routeId);
    static int routeEntryCount(quint64 routeId);
    static int count();
    // Removes everything, permanent entries included (tests and shutdown).
    static void reset();

    // While alive, registrations belong to routeId. Scopes nest.
    class RouteScope {
    public:
        explicit RouteScope(quint64 routeId);
        ~RouteScope();
        RouteScope(const RouteScope &) = delete;
        RouteScope &operator=(const RouteScope &) = delete;
    };

    template <typename T>
    static QString key(const QString &tag)
    {
        return QString::fromLatin1(typeid(T).name()) + QLatin1Char('#') + tag;
    }

private:
    static QObject *_put(const QString &key, QObject *instance, bool permanent);
    static void _lazyPut(const QString &key, Factory factory, bool permanent);
    static QObject *_find(const QString &key, bool create);
    static bool _isRegistered(const QString &key);
    static bool _remove(const QString &key, bool force);
};
