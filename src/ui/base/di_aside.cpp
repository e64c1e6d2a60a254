/*
 * Forwards each call unchanged to di_internal, which works directly on the registry that DI itself
 * uses.
 */
#include "ui/base/di_aside.h"

#include "ui/base/di_internal.h"

void DIAside::_clearKey(const QString &key, QObject *instance) { di_internal::clearKey(key, instance); }

bool DIAside::setAside(QObject *instance) { return di_internal::setAside(instance); }

void DIAside::end(QObject *instance) { di_internal::end(instance); }
