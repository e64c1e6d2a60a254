/*
 * Wraps a delayed step in an owner check before schedule gets it.
 */
#include "ui/pages/ai/recognition/ai_bill_ports.h"

#include "common/helper_center/call_context.h"

void AIBillPorts::delayed(QObject *owner, double seconds, std::function<void()> step) const
{
    schedule(seconds, CallContext::guard(CallContext(owner), std::move(step)));
}
