#pragma once
// Registrations that keep an instance someone still holds. An instance set aside is no longer
// found by its key, so a new one can be registered there; it is not closed either: it lives on
// with its holder until end(), its route's removal or DI::reset().
#include "ui/base/di.h"

class QObject;

class DIAside {
public:
    // Registers an instance in place of the one the key holds, which is set aside.
    template <typename T>
    static T *replace(T *instance, const QString &tag = QString(), bool permanent = false)
    {
        if (!instance)
            return nullptr;
        _clearKey(DI::key<T>(tag), instance);
        return DI::put<T>(instance, tag, permanent);
    }

    // Takes a registered instance out of the registry without closing it.
    static bool setAside(QObject *instance);
    // Closes an instance, registered or set aside, deletes it later and forgets its entry.
    static void end(QObject *instance);

private:
    // Sets aside the key's instance when it is another one; forgets a lazy entry not made yet.
    static void _clearKey(const QString &key, QObject *instance);
};
