#pragma once
// The cashier's ports for a benchmark without screens: every screen a clerk's road opens goes
// nowhere, so the controllers can be made (they refuse to be made without them). A benchmark sets
// the ones it counts or needs after this.
#include "ui/pages/cashier/common/model/cashier_ports.h"

namespace benchports {

inline CashierPorts screenless()
{
    CashierPorts ports;
    ports.showAlert = [](const CashierAlert &) {};
    ports.openCollectView = [](CollectMoneyLogic *, std::function<void()>) {};
    ports.closeTopPage = [] {};
    ports.inputAmount = [](BillInputType, double, std::function<void(double)>) {};
    ports.showSuccessView = [](const QString &) {};
    ports.chooseMember = [](const Company &, std::function<void(const Company &)>) {};
    ports.openRecharge = [](const Company &, std::function<void(const Company &)>) {};
    ports.editLine = [](const Company &, const ProductDetail &, const SaleItem &, std::function<void(const SaleItem &)>) {};
    ports.inputRemark = [](const QString &, std::function<void(const QString &)>) {};
    ports.openDiscountView = [] {};
    ports.openWaitFinishSaleList = [] {};
    ports.showHotkeyHelp = [] {};
    ports.showScanPayWaitPopup = [](CollectMoneyLogic *) {};
    ports.openWebPage = [](const SendArguments &, std::function<void()>) {};
    return ports;
}

} // namespace benchports
