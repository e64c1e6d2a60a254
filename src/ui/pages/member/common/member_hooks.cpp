#include "ui/pages/member/common/member_hooks.h"

#include "ui/base/feature_ports.h"

namespace {

FeaturePorts<MemberHooks> &memberPorts()
{
    static FeaturePorts<MemberHooks> ports("MemberRegistrar");
    return ports;
}

} // namespace

void MemberRegistrar::install(MemberHooks ports) { memberPorts().install(std::move(ports)); }

const MemberHooks &MemberRegistrar::ports() { return memberPorts().ports(); }

MemberHooks &MemberRegistrar::portsForTest() { return memberPorts().portsForTest(); }
