#include "ui/pages/home_ai/ai_home_registrar.h"

#include "ui/base/di.h"
#include "ui/base/feature_ports.h"
#include "ui/pages/home_ai/ai_common_logic.h"

namespace {

FeaturePorts<AiHomeHooks> &aiHomeInstalled()
{
    static FeaturePorts<AiHomeHooks> ports("AiHomeRegistrar");
    return ports;
}

} // namespace

void AiHomeRegistrar::install(AiHomeHooks ports) { aiHomeInstalled().install(std::move(ports)); }

const AiHomeHooks &AiHomeRegistrar::ports() { return aiHomeInstalled().ports(); }

AiCommonLogic *AiHomeRegistrar::aiCommon()
{
    if (auto *ai = DI::find<AiCommonLogic>())
        return ai;
    return DI::put(new AiCommonLogic(ports()));
}
