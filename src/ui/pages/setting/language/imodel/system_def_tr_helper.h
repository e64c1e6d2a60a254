#pragma once
// Part of the core's translation helper (common/i18n).
#include "common/i18n/system_def_tr_helper.h"
