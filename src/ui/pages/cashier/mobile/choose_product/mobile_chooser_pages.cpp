/*
 * Maps the two phone chooser routes to builders that make a new page from the arguments of each
 * call.
 */
#include "ui/pages/cashier/mobile/choose_product/mobile_chooser_pages.h"

#include "router/i_build_page.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_page.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_new_product_page.h"

void registerMobileChooserPages(const CashierPorts &cashierPorts)
{
    // Captured by value, so the builder keeps its own ports after the reference passed in has
    // ended.
    IBuildPage::registerPage(QStringLiteral("/mobile_choose_product"),
                             [cashierPorts](const SendArguments &a) { return new MobileChooseProductPage(a, cashierPorts); });
    IBuildPage::registerPage(QStringLiteral("/mobile_new_product_add"),
                             [](const SendArguments &a) { return new MobileNewProductPage(a); });
}
