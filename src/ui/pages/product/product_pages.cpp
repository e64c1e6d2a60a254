/*
 * Fills the router with the goods pages at startup of the product area: three mobile pages are
 * registered here by path, each with a factory that builds a new page from the arguments it is
 * sent, and the other pages through the registration functions of their own areas.
 */
#include "ui/pages/product/product_pages.h"

#include "router/i_build_page.h"
#include "ui/pages/product/bulk_operation/mobile_bulk_edit_product_page.h"
#include "ui/pages/product/bulk_operation/mobile_bulk_print_product_page.h"
#include "ui/pages/product/category/category_mange_view.h"
#include "ui/pages/product/detail/hd/hd_product_detail_view.h"
#include "ui/pages/product/edit/hd/hd_product_add_page.h"
#include "ui/pages/product/tab/hd/hd_tab_product_page.h"
#include "ui/pages/product/tab/hd/product_list_screens.h"
#include "ui/pages/product/tab/mobile/mobile_product_list_page.h"
#include "ui/pages/product/detail/mobile/mobile_product_detail_view.h"

void registerProductPages(StockBillPorts stockBills, const ProductEditPorts &editor)
{
    IBuildPage::registerPage(QStringLiteral("/category_manage"), [](const SendArguments &a) { return new MobileCategoryManagePage(a); });
    IBuildPage::registerPage(QStringLiteral("/mobile_bulk_edit_product"),
                             [](const SendArguments &a) { return new MobileBulkEditProductPage(a); });
    IBuildPage::registerPage(QStringLiteral("/mobile_bulk_print_product"),
                             [](const SendArguments &a) { return new MobileBulkPrintProductPage(a); });
    registerProductEditPages(editor);
    registerProductDetailPages();
    // The bills' ports came in by value and are moved on here, so nothing below this line may use
    // stockBills again.
    registerProductTabPages(std::move(stockBills));
    registerMobileProductListPages();
    registerMobileProductDetailPages();
    installProductListScreens();
}
