#include "ui/pages/bill/sale/common/sale_bill_hooks.h"

#include "ui/base/feature_ports.h"

namespace {

FeaturePorts<SaleBillHooks> &installed()
{
    static FeaturePorts<SaleBillHooks> ports("SaleBillRegistrar");
    return ports;
}

} // namespace

void SaleBillRegistrar::install(SaleBillHooks ports) { installed().install(std::move(ports)); }

const SaleBillHooks &SaleBillRegistrar::ports() { return installed().ports(); }

SaleBillHooks &SaleBillRegistrar::portsForTest() { return installed().portsForTest(); }
