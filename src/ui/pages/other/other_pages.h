#pragma once
// The start-up area's registration: the white root page "/", "/splash", the hidden environment
// page "/custom_config", and the pop-up centre with the beginner guides' ports and the sign-out
// that the agreement update asks for.
#include "ui/pages/other/app_popup/app_guide_helper.h"

#include <functional>

void registerOtherPages(AppGuidePorts guides, std::function<void()> signOut);
