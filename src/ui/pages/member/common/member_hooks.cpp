#include "ui/pages/member/common/member_hooks.h"

MemberHooks &MemberHooks::instance()
{
    static MemberHooks hooks;
    return hooks;
}
