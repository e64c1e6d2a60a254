#include "ui/pages/bill/sale/common/sale_bill_hooks.h"

#include "ui/base/feature_ports.h"

namespace {

FeaturePorts<SaleBillHooks> &saleBillInstalled()
{
    static FeaturePorts<SaleBillHooks> ports("SaleBillRegistrar");
    return ports;
}

} // namespace

void SaleBillRegistrar::install(SaleBillHooks ports) { saleBillInstalled().install(std::move(ports)); }

const SaleBillHooks &SaleBillRegistrar::ports() { return saleBillInstalled().ports(); }

SaleBillHooks &SaleBillRegistrar::portsForTest() { return saleBillInstalled().portsForTest(); }
