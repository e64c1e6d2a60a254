/*
 * Stores the start-up's ports under one feature name and makes the AI controller from them on
 * first demand, so install must come before aiCommon has to create it.
 */
#include "ui/pages/home_ai/ai_home_registrar.h"

#include "ui/base/di.h"
#include "ui/base/feature_ports.h"
#include "ui/pages/home_ai/ai_common_logic.h"

void AiHomeRegistrar::install(AiHomeHooks ports)
{
    FeaturePorts<AiHomeHooks>::of("AiHomeRegistrar").install(std::move(ports));
}

const AiHomeHooks &AiHomeRegistrar::ports() { return FeaturePorts<AiHomeHooks>::of("AiHomeRegistrar").ports(); }

AiCommonLogic *AiHomeRegistrar::aiCommon()
{
    if (auto *ai = DI::find<AiCommonLogic>())
        return ai;
    return DI::put(new AiCommonLogic(ports()));
}
