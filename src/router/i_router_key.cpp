/*
 * Maps each page constant to the route name text that navigation works with, through one switch
 * without state.
 */
#include "router/i_router_key.h"

// The texts can't be derived from the constants: hdProductPage gives /hd_tab_product, while
// hdPddPage gives /hd_pdd. Change a text only together with whatever compares or registers that
// route name.
QString IRouterKeys::text(IRouterKey key)
{
    switch (key) {
    case IRouterKey::hdTabAIHomePage: return QStringLiteral("/hd_tab_ai_home");
    case IRouterKey::mobileTabAIHomePage: return QStringLiteral("/mobile_tab_ai_home");
    case IRouterKey::hdTabCashierPage: return QStringLiteral("/hd_tab_cashier");
    case IRouterKey::mobileCashierPage: return QStringLiteral("/mobile_cashier");
    case IRouterKey::tabSalePage: return QStringLiteral("/tab_sale");
    case IRouterKey::hdProductPage: return QStringLiteral("/hd_tab_product");
    case IRouterKey::mobileProductListPage: return QStringLiteral("/mobile_product_list");
    case IRouterKey::hdTabMemberPage: return QStringLiteral("/hd_tab_member");
    case IRouterKey::hdTabMarkingPage: return QStringLiteral("/hd_tab_marking");
    case IRouterKey::tabReportPage: return QStringLiteral("/tab_report");
    case IRouterKey::saleAnalysisPage: return QStringLiteral("/sale_analysis");
    case IRouterKey::mobileHomePage: return QStringLiteral("/mobile_home");
    case IRouterKey::mobileMinePage: return QStringLiteral("/mobile_mine");
    case IRouterKey::hdHomeSettingPage: return QStringLiteral("/hd_home_setting");
    case IRouterKey::hdPddPage: return QStringLiteral("/hd_pdd");
    case IRouterKey::hdPurPage: return QStringLiteral("/hd_pur");
    case IRouterKey::supplierListPage: return QStringLiteral("/supplier_list");
    case IRouterKey::mobileMemberListPage: return QStringLiteral("/mobile_member_list");
    case IRouterKey::mobileMarketingListPage: return QStringLiteral("/mobile_marketing_list");
    case IRouterKey::testHomePage: return QStringLiteral("/test_home");
    // Not an empty string, so a test with isEmpty() takes it for a real key.
    case IRouterKey::none: return QStringLiteral("none");
    }
    // Reached only by a value outside the cases. Without a default label, compilers that check
    // enum switches can warn when a new constant has no case.
    return QStringLiteral("none");
}
