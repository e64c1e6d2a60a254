#pragma once
// The translation helper is part of the core (common/i18n), as every layer shows texts through it.
#include "common/i18n/i18n_text.h"
