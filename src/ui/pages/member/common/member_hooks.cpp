#include "ui/pages/member/common/member_hooks.h"

#include "ui/base/feature_ports.h"

void MemberRegistrar::install(MemberHooks ports)
{
    FeaturePorts<MemberHooks>::of("MemberRegistrar").install(std::move(ports));
}

const MemberHooks &MemberRegistrar::ports() { return FeaturePorts<MemberHooks>::of("MemberRegistrar").ports(); }
