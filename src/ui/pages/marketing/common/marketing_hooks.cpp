/*
 * Install, ports and portsForTest go to the FeaturePorts entry of one and the same key, so the
 * three must keep that name in step.
 */
#include "ui/pages/marketing/common/marketing_hooks.h"

#include "ui/base/feature_ports.h"

void MarketingRegistrar::install(MarketingHooks ports)
{
    FeaturePorts<MarketingHooks>::of("MarketingRegistrar").install(std::move(ports));
}

const MarketingHooks &MarketingRegistrar::ports()
{
    return FeaturePorts<MarketingHooks>::of("MarketingRegistrar").ports();
}

MarketingHooks &MarketingRegistrar::portsForTest()
{
    return FeaturePorts<MarketingHooks>::of("MarketingRegistrar").portsForTest();
}
