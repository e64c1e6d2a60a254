/*
 * Ties callbacks to the life of an owner through a QPointer, which turns null when its object is
 * destroyed. A context guards the owner's CallScope child if there is one, otherwise the owner
 * itself. Closing deletes that scope and leaves a closed one behind, so contexts made afterwards
 * start dead.
 */
#include "common/helper_center/call_context.h"

#include <QCoreApplication>

CallScope::CallScope(QObject *owner, bool closed) : QObject(owner), _closed(closed)
{
    setObjectName(QStringLiteral("callScope"));
}

CallScope *CallScope::of(const QObject *owner)
{
    return owner ? owner->findChild<CallScope *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void CallScope::close(QObject *owner)
{
    if (!owner)
        return;
    CallScope *old = of(owner);
    // Closing twice is harmless: the closed scope already in place is kept.
    if (old && old->isClosed())
        return;
    // Deleting the old scope stops the timers and connections that use it as their context.
    delete old;
    new CallScope(owner, true);
}

CallContext::CallContext(QObject *owner) : _owned(true)
{
    Q_ASSERT_X(owner, "CallContext", "an owner is required; use CallContext::none()");
    CallScope *scope = CallScope::of(owner);
    if (scope && scope->isClosed())
        return; // a closed controller: born dead
    _guard = scope ? static_cast<QObject *>(scope) : owner;
}

bool CallContext::isAlive() const { return !_owned || !_guard.isNull(); }

QObject *CallContext::receiver() const { return _owned ? _guard.data() : QCoreApplication::instance(); }
