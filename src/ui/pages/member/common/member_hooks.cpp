#include "ui/pages/member/common/member_hooks.h"

#include "ui/base/feature_ports.h"

namespace {

FeaturePorts<MemberHooks> &installed()
{
    static FeaturePorts<MemberHooks> ports("MemberRegistrar");
    return ports;
}

} // namespace

void MemberRegistrar::install(MemberHooks ports) { installed().install(std::move(ports)); }

const MemberHooks &MemberRegistrar::ports() { return installed().ports(); }
