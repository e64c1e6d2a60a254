/*
 * Connects the cashier's device hooks to the real printer, cash drawer, speech, scale and second
 * screen. One shared object holds the hooks, and installDevices() fills in those still empty, so a
 * hook set beforehand keeps its own function.
 */
#include "ui/pages/cashier/common/model/cashier_hooks.h"

#include "storage/print_storage.h"
#include "ui/pages/func_module/electronic_balance/i_electronic_balance.h"
#include "ui/pages/func_module/print/common/print_worker.h"
#include "ui/pages/func_module/second_screen/second_screen_data.h"
#include "ui/pages/func_module/second_screen/second_screen_helper.h"
#include "ui/pages/func_module/tts/tts_speak.h"

// Created on the first call and shared by all callers afterwards.
CashierHooks &CashierHooks::instance()
{
    static CashierHooks hooks;
    return hooks;
}

void CashierHooks::installDevices()
{
    CashierHooks &h = instance();
    // Testing each hook by itself lets a caller replace one device and still get the defaults for
    // the others. A repeated call changes nothing already set.
    if (!h.ticketPrint)
        h.ticketPrint = [](const Sale &sale) { PrintWorker::ticketPrint(BillType::sale, sale, true); };
    if (!h.cashDrawerCommand)
        h.cashDrawerCommand = [](bool showToast) { PrintWorker::cashDrawerCommand(showToast); };
    if (!h.isAutoPrint)
        h.isAutoPrint = [] { return PrintStorage::getAutoPrint(); };
    if (!h.updateCashierHomeData)
        h.updateCashierHomeData = [](const Sale &sale, const QStringList &tips, double freeAmt) {
            SendDataController::updateCashierHomeData(sale, tips, freeAmt);
        };
    if (!h.speak)
        h.speak = [](const QString &text) { TtsSpeak::speak(text); };
    if (!h.initScale)
        h.initScale = [] { IElectronicBalance::instance()->init(IElectronicBalanceInitArgs{{}, true}); };
    if (!h.sendDataToSecondScreen)
        h.sendDataToSecondScreen = [](bool welcome) {
            SecondScreenHelper::instance().sendDataToSecondScreen(welcome ? SecondScreenType::welcome : SecondScreenType::cashier);
        };
}
