#pragma once
// The frame's ports for the cases that build the frame without the other areas: the cashier lets
// the frame leave at once, the start pop-ups, the upgrade check, the home's figures and the usage event do nothing.
// The frame's registration adds its own steps; a controller made here without its page gets
// stand-ins for those too.
#include "ui/mainstay/common_tab_logic.h"

namespace frametest {

inline CommonTabPorts otherAreasStandIn()
{
    CommonTabPorts h;
    h.cashierLeavePage = [](std::function<void()> proceed) { proceed(); };
    h.startPopupChain = [] {};
    h.usageLogin = [] {};
    h.loadUpgradeInfo = [] {};
    h.loadHomeSaleValue = [] {};
    return h;
}

inline CommonTabPorts framePortsStandIn()
{
    CommonTabPorts h = otherAreasStandIn();
    h.setKeyScope = [](MenuMark) {};
    h.hideKeyboard = [] {};
    h.hideWindowsKeyboard = [] {};
    h.resetLoginReminder = [] {};
    h.showChangeShifts = [] {};
    return h;
}

} // namespace frametest
