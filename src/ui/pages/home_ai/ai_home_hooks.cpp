/*
 * Provides one shared AiHomeHooks object, created on the first call.
 */
#include "ui/pages/home_ai/ai_home_hooks.h"

AiHomeHooks &AiHomeHooks::instance()
{
    static AiHomeHooks hooks;
    return hooks;
}
