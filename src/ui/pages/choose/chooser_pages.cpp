/*
 * Registers the choosers' routes, most of them as a path with a factory that makes a new page on
 * each call. Registration builds no page here; the factories run later.
 */
#include "ui/pages/choose/chooser_pages.h"

#include "router/i_build_page.h"
#include "ui/pages/basic_material/supplier/mobile_supplier_list_page.h"
#include "ui/pages/choose/member/mobile_choose_member_page.h"
#include "ui/pages/choose/operators/hd_choose_operator_view.h"
#include "ui/pages/choose/product/hd/hd_choose_product_page.h"
#include "ui/pages/choose/role/mobile_choose_role_page.h"
#include "ui/pages/choose/unit/choose_unit_view.h"

void registerChooserPages()
{
    // This chooser registers itself, so its path is set in its own class.
    ChooseUnitView::registerPage();
    IBuildPage::registerPage(QStringLiteral("/supplier_list"), [](const SendArguments &a) { return new MobileSupplierListPage(a); });
    // An unnamed SendArguments parameter means the page ignores whatever the caller sends; the
    // member and operator choosers work this way.
    IBuildPage::registerPage(QStringLiteral("/mobile_choose_member"), [](const SendArguments &) { return new MobileChooseMemberPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_choose_role"), [](const SendArguments &a) { return new MobileChooseRolePage(a); });
    IBuildPage::registerPage(QStringLiteral("/hd_choose_operator"), [](const SendArguments &) { return new HDChooseOperatorView(); });
    IBuildPage::registerPage(QStringLiteral("/hd_choose_product"), [](const SendArguments &a) { return new HDChooseProductPage(a); });
}
