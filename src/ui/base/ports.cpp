/*
 * Goes through the pairs in the order given and raises a separate fault for each unset port.
 */
#include "ui/base/ports.h"

#include "common/helper_center/process_state.h"

void Ports::require(const char *controller, std::initializer_list<std::pair<const char *, bool>> ports)
{
    for (const auto &[name, set] : ports)
        if (!set)
            ProcessState::fault(QString::fromLatin1(controller) + QStringLiteral(" made without its port ") + QString::fromLatin1(name));
}
