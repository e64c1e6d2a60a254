/*
 * Lets callers name an event by its enumerator while the text that goes out is looked up by
 * growingIOKey in a single table, so spellings are not scattered over the callers.
 */
#pragma once
// The usage events the program reports, each with the key text the usage-log service takes as
// "funcNumber".
#include <QString>

// The numbers behind the enumerators play no part in the lookup. A new event also needs a row in
// the key table, otherwise its key comes out as "none".
enum class GrowingIOEvent {
    cashDeskView, cashDeskCheckoutSuccess, orderView, orderRefundSuccess, itemView, addItemSuccess, memberView,
    addMemberSuccess, memberTopUp, memberTopUpRecordView, marketingView, marketingCreateXSZKSuccess,
    marketingCreateMJSuccess, saleAnalysisView, itemAnalysisView, invAnalysisView, acctAnalysisView,
    padNewUserTutorialView, padAiTutorialClick, padAiTutorialViewPlan, padSalesOrderTutorialClick,
    padSalesOrderTutorialScan, padSalesOrderTutorialcomplete, padCreateItemTutorialClick, padCreateItemTutorialScan,
    padCreateItemTutorialNoscan, padCreateItemTutorialComplete, padCloseTutorialClick, appNewUserTutorialView,
    appAiTutorialClick, appSalesOrderTutorialClick, appSalesOrderTutorialScan, appSalesOrderTutorialNoScan,
    appCreateItemTutorialComplete, appCloseTutorialClick, aiDataClick, aiPromptClick, aiQuestionSubmit,
    aiHistoryClick, aiMarketingPlanClick, aiPosterClick, aiPromotionClick, aiWarehousingClick, aiAnalysisClick,
    aiDiscountClick, aiPlanWechatLastClick, aiPlanMomentsLastClick, aiPlanRedBookLastClick, none
};

// The key text sent as "funcNumber".
QString growingIOKey(GrowingIOEvent event);
