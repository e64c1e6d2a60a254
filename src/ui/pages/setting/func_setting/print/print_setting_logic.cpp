/*
 * Holds the printer role for the print settings page and, once the role is taken from the route's
 * arguments, refreshes the label and receipt controllers.
 */
#include "ui/pages/setting/func_setting/print/print_setting_logic.h"

#include "ui/base/di.h"
#include "ui/pages/func_module/print/setting/label_setting_logic.h"
#include "ui/pages/func_module/print/setting/small_ticket_setting_logic.h"

void PrintSettingLogic::initConstant(const SendArguments &arguments)
{
    // Arguments of another type leave the role unchanged, which is none on a new controller.
    if (const auto *send = arguments.paramsAs<PrintSettingSend>())
        printType.set(send->printTtype);
    viewDidAppear();
}

void PrintSettingLogic::viewDidAppear()
{
    if (DI::isRegistered<LabelSettingLogic>())
        if (auto *label = DI::find<LabelSettingLogic>())
            label->viewDidAppearAfterReady();
    if (DI::isRegistered<SmallTicketSettingLogic>())
        if (auto *ticket = DI::find<SmallTicketSettingLogic>())
            ticket->_reloadPreViewData();
}

void PrintSettingBinding::dependencies() { DI::lazyPut<PrintSettingLogic>(); }
