/*
 * Translates usage events into their key texts by searching a constant table of event and text
 * pairs. Each row names its event explicitly, so the lookup depends neither on the order of the
 * rows nor on the numeric values of the enumeration. An event without a row falls back to the same
 * text as the row for none, so the caller gets a non-empty key in either case.
 */
#include "common/enum/growing_io_event.h"

namespace {

// One pair of the table. The key points to a string literal, which lives as long as the program,
// so nothing has to be copied or freed.
struct GrowingIOKeyRow {
    GrowingIOEvent event;
    const char *key;
};

// The texts cannot be derived from the enumerator names: invAnalysisView becomes
// "Retail_inventoryanalysis_view", and aiPlanWechatLastClick becomes
// "Retail_plan_wechat_last_click" without any "AI" in it. Letter case varies as well, so a key has
// to be written out in full here. Keep the texts to Latin-1 characters, because the lookup decodes
// them as such.
const GrowingIOKeyRow kGrowingIOKeys[] = {
    {GrowingIOEvent::cashDeskView, "Retail_cashdesk_view"},
    {GrowingIOEvent::cashDeskCheckoutSuccess, "Retail_cashdesk_checkout_successfully"},
    {GrowingIOEvent::orderView, "Retail_order_view"},
    {GrowingIOEvent::orderRefundSuccess, "Retail_order_refund_successfully"},
    {GrowingIOEvent::itemView, "Retail_item_view"},
    {GrowingIOEvent::addItemSuccess, "Retail_additem_successfully"},
    {GrowingIOEvent::memberView, "Retail_member_view"},
    {GrowingIOEvent::addMemberSuccess, "Retail_addmember_successfully"},
    {GrowingIOEvent::memberTopUp, "Retail_member_topup"},
    {GrowingIOEvent::memberTopUpRecordView, "Retail_member_topup_record_view"},
    {GrowingIOEvent::marketingView, "Retail_marketing_view"},
    {GrowingIOEvent::marketingCreateXSZKSuccess, "Retail_marketing_createxszk_successfully"},
    {GrowingIOEvent::marketingCreateMJSuccess, "Retail_marketing_createmj_successfully"},
    {GrowingIOEvent::saleAnalysisView, "Retail_saleanalysis_view"},
    {GrowingIOEvent::itemAnalysisView, "Retail_itemanalysis_view"},
    {GrowingIOEvent::invAnalysisView, "Retail_inventoryanalysis_view"},
    {GrowingIOEvent::acctAnalysisView, "Retail_discountanalysis_view"},
    {GrowingIOEvent::padNewUserTutorialView, "Retail_pad_new_user_tutorial_view"},
    {GrowingIOEvent::padAiTutorialClick, "Retail_pad_AI_tutorial_click"},
    {GrowingIOEvent::padAiTutorialViewPlan, "Retail_pad_AI_tutorial_view_plan"},
    {GrowingIOEvent::padSalesOrderTutorialClick, "Retail_pad_sales_order_tutorial_click"},
    {GrowingIOEvent::padSalesOrderTutorialScan, "Retail_pad_sales_order_tutorial_scan"},
    {GrowingIOEvent::padSalesOrderTutorialcomplete, "Retail_pad_sales_order_tutorial_complete"},
    {GrowingIOEvent::padCreateItemTutorialClick, "Retail_pad_create_item_tutorial_click"},
    {GrowingIOEvent::padCreateItemTutorialScan, "Retail_pad_create_item_tutorial_scan"},
    {GrowingIOEvent::padCreateItemTutorialNoscan, "Retail_pad_create_item_tutorial_noscan"},
    {GrowingIOEvent::padCreateItemTutorialComplete, "Retail_pad_create_item_tutorial_complete"},
    {GrowingIOEvent::padCloseTutorialClick, "Retail_pad_close_tutorial_click"},
    {GrowingIOEvent::appNewUserTutorialView, "Retail_app_new_user_tutorial_view"},
    {GrowingIOEvent::appAiTutorialClick, "Retail_app_AI_tutorial_click"},
    {GrowingIOEvent::appSalesOrderTutorialClick, "Retail_app_sales_order_tutorial_click"},
    {GrowingIOEvent::appSalesOrderTutorialScan, "Retail_app_sales_order_tutorial_scan"},
    {GrowingIOEvent::appSalesOrderTutorialNoScan, "Retail_app_sales_order_tutorial_noscan"},
    {GrowingIOEvent::appCreateItemTutorialComplete, "Retail_app_sales_order_tutorial_complete"},
    {GrowingIOEvent::appCloseTutorialClick, "Retail_app_close_tutorial_click"},
    {GrowingIOEvent::aiDataClick, "Retail_AI_data_click"},
    {GrowingIOEvent::aiPromptClick, "Retail_AI_prompt_click"},
    {GrowingIOEvent::aiQuestionSubmit, "Retail_AI_question_submit"},
    {GrowingIOEvent::aiHistoryClick, "Retail_AI_History_click"},
    {GrowingIOEvent::aiMarketingPlanClick, "Retail_AI_marketingplan_click"},
    {GrowingIOEvent::aiPosterClick, "Retail_AI_poster_click"},
    {GrowingIOEvent::aiPromotionClick, "Retail_AI_promotion_click"},
    {GrowingIOEvent::aiWarehousingClick, "Retail_AI_warehousing_click"},
    {GrowingIOEvent::aiAnalysisClick, "Retail_AI_analysis_click"},
    {GrowingIOEvent::aiDiscountClick, "Retail_AI_discount_click"},
    {GrowingIOEvent::aiPlanWechatLastClick, "Retail_plan_wechat_last_click"},
    {GrowingIOEvent::aiPlanMomentsLastClick, "Retail_plan_moments_last_click"},
    {GrowingIOEvent::aiPlanRedBookLastClick, "Retail_plan_redbook_last_click"},
    {GrowingIOEvent::none, "none"},
};

} // namespace

// Walks the table from the top and returns the text of the first matching row, so if an event
// stood in two rows the later one would have no effect. orderView, for example, matches the third
// row and gives "Retail_order_view".
QString growingIOKey(GrowingIOEvent event)
{
    for (const GrowingIOKeyRow &row : kGrowingIOKeys)
        if (row.event == event)
            return QString::fromLatin1(row.key);
    // Reached when the value has no row, as after adding an enumerator without extending the
    // table; the compiler does not report that omission.
    return QStringLiteral("none");
}
