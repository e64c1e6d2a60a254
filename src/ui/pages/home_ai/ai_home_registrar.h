#pragma once
#include "ui/pages/home_ai/ai_home_hooks.h"

class AiCommonLogic;

// Where the AI home's controller is made: the registration installs the start-up's ports once;
// the AI controller and the AI pages' own steps use them.
namespace AiHomeRegistrar {
void install(AiHomeHooks ports);
const AiHomeHooks &ports();
// The registered AI controller; made with the ports and registered when there is none.
AiCommonLogic *aiCommon();
} // namespace AiHomeRegistrar
