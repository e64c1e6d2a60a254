#include "ui/pages/member/common/member_hooks.h"

#include "ui/base/feature_ports.h"

namespace {

FeaturePorts<MemberHooks> &memberInstalled()
{
    static FeaturePorts<MemberHooks> ports("MemberRegistrar");
    return ports;
}

} // namespace

void MemberRegistrar::install(MemberHooks ports) { memberInstalled().install(std::move(ports)); }

const MemberHooks &MemberRegistrar::ports() { return memberInstalled().ports(); }
