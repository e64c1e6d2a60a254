#include "ui/pages/member/common/member_ports.h"

