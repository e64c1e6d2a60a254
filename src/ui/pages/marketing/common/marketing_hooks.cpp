#include "ui/pages/marketing/common/marketing_hooks.h"

#include "common/helper_center/process_state.h"

namespace {

struct Installed {
    MarketingHooks ports;
    bool done = false;
};

Installed &installed()
{
    static Installed i;
    static const bool registered = (ProcessState::addReset("MarketingRegistrar", [] { i = Installed(); }), true);
    Q_UNUSED(registered)
    return i;
}

} // namespace

void MarketingRegistrar::install(MarketingHooks ports)
{
    Installed &i = installed();
    if (i.done)
        ProcessState::fault(QStringLiteral("MarketingRegistrar: the marketing ports are installed twice"));
    i.ports = std::move(ports);
    i.done = true;
}

const MarketingHooks &MarketingRegistrar::ports() { return installed().ports; }

MarketingHooks &MarketingRegistrar::portsForTest() { return installed().ports; }
