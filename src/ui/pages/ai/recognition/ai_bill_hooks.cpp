/*
 * Delays a step through schedule, dropping it when its owner has gone.
 */
#include "ui/pages/ai/recognition/ai_bill_hooks.h"

#include "common/helper_center/call_context.h"

void AIBillHooks::delayed(QObject *owner, double seconds, std::function<void()> step) const
{
    schedule(seconds, CallContext::guard(CallContext(owner), std::move(step)));
}
