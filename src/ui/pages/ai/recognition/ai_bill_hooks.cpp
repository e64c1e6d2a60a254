#include "ui/pages/ai/recognition/ai_bill_hooks.h"

#include "common/helper_center/call_context.h"
#include "ui/base/feature_ports.h"

void AIBillHooks::delayed(QObject *owner, double seconds, std::function<void()> step) const
{
    schedule(seconds, CallContext::guard(CallContext(owner), std::move(step)));
}

void AIBillRegistrar::install(AIBillHooks ports) { FeaturePorts<AIBillHooks>::of("AIBillRegistrar").install(std::move(ports)); }

const AIBillHooks &AIBillRegistrar::ports() { return FeaturePorts<AIBillHooks>::of("AIBillRegistrar").ports(); }

AIBillHooks &AIBillRegistrar::portsForTest() { return FeaturePorts<AIBillHooks>::of("AIBillRegistrar").portsForTest(); }
