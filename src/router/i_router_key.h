/*
 * Lets code name a page by a checked constant and get its route text from one lookup.
 */
#pragma once
// The route keys that code selects by value.
#include <QString>

// A new constant needs its own case in IRouterKeys::text, or it comes out as "none".
enum class IRouterKey {
    hdTabAIHomePage,
    mobileTabAIHomePage,
    hdTabCashierPage,
    mobileCashierPage,
    tabSalePage,
    hdProductPage,
    mobileProductListPage,
    hdTabMemberPage,
    hdTabMarkingPage,
    tabReportPage,
    saleAnalysisPage,
    mobileHomePage,
    mobileMinePage,
    hdHomeSettingPage,
    hdPddPage,
    hdPurPage,
    supplierListPage,
    mobileMemberListPage,
    mobileMarketingListPage,
    testHomePage,
    none
};

class IRouterKeys {
public:
    static QString text(IRouterKey key);
};
