/*
 * Passes the same ports to the phone chooser and the tab pages; the chooser call comes first
 * because std::move gives ports away.
 */
#include "ui/pages/cashier/cashier_pages.h"

#include "ui/pages/cashier/hd/hd_cashier_dialogs.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_chooser_pages.h"

std::function<CollectMoneyLogic *()> registerCashierPages(CashierPorts ports)
{
    registerMobileChooserPages(ports);
    HDCashierDialogs::install();
    return HDTabCashierPage::registerPages(std::move(ports));
}
