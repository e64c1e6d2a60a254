#include "ui/pages/member/common/member_hooks.h"

