#include "ui/pages/marketing/common/marketing_hooks.h"

#include "ui/base/feature_ports.h"

namespace {

FeaturePorts<MarketingHooks> &marketingInstalled()
{
    static FeaturePorts<MarketingHooks> ports("MarketingRegistrar");
    return ports;
}

} // namespace

void MarketingRegistrar::install(MarketingHooks ports) { marketingInstalled().install(std::move(ports)); }

const MarketingHooks &MarketingRegistrar::ports() { return marketingInstalled().ports(); }

MarketingHooks &MarketingRegistrar::portsForTest() { return marketingInstalled().portsForTest(); }
