#include "ui/pages/bill/sale/common/sale_bill_hooks.h"

#include "ui/base/feature_ports.h"

void SaleBillRegistrar::install(SaleBillHooks ports)
{
    FeaturePorts<SaleBillHooks>::of("SaleBillRegistrar").install(std::move(ports));
}

const SaleBillHooks &SaleBillRegistrar::ports() { return FeaturePorts<SaleBillHooks>::of("SaleBillRegistrar").ports(); }

SaleBillHooks &SaleBillRegistrar::portsForTest()
{
    return FeaturePorts<SaleBillHooks>::of("SaleBillRegistrar").portsForTest();
}
