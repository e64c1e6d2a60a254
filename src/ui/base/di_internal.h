#pragma once
// The container's registry as the set-aside operations reach it (defined beside the registry).
#include <QString>
#include <QtGlobal>

class QObject;

namespace di_internal {

// Sets aside the key's instance when it is another one; forgets a lazy entry not made yet.
void clearKey(const QString &key, QObject *instance);
bool setAside(QObject *instance);
void end(QObject *instance);
// Sets aside every non-permanent entry the route registered: no longer found, still ended with it.
void setAsideRoute(quint64 routeId);

} // namespace di_internal
