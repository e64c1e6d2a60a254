#include "ui/pages/home_ai/ai_home_registrar.h"

#include "common/helper_center/process_state.h"
#include "ui/base/di.h"
#include "ui/pages/home_ai/ai_common_logic.h"

namespace {

struct Installed {
    AiHomeHooks ports;
    bool done = false;
};

Installed &installed()
{
    static Installed i;
    static const bool registered = (ProcessState::addReset("AiHomeRegistrar", [] { i = Installed(); }), true);
    Q_UNUSED(registered)
    return i;
}

} // namespace

void AiHomeRegistrar::install(AiHomeHooks ports)
{
    Installed &i = installed();
    if (i.done)
        ProcessState::fault(QStringLiteral("AiHomeRegistrar: the AI home ports are installed twice"));
    i.ports = std::move(ports);
    i.done = true;
}

const AiHomeHooks &AiHomeRegistrar::ports() { return installed().ports; }

AiCommonLogic *AiHomeRegistrar::aiCommon()
{
    if (auto *ai = DI::find<AiCommonLogic>())
        return ai;
    return DI::put(new AiCommonLogic(ports()));
}
