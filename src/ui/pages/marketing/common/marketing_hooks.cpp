#include "ui/pages/marketing/common/marketing_hooks.h"

#include "ui/base/feature_ports.h"

namespace {

FeaturePorts<MarketingHooks> &installed()
{
    static FeaturePorts<MarketingHooks> ports("MarketingRegistrar");
    return ports;
}

} // namespace

void MarketingRegistrar::install(MarketingHooks ports) { installed().install(std::move(ports)); }

const MarketingHooks &MarketingRegistrar::ports() { return installed().ports(); }

MarketingHooks &MarketingRegistrar::portsForTest() { return installed().portsForTest(); }
