/*
 * Each method posts to one fixed path, and ApiCall::post routes the answer to the error or the
 * success callback. None of the paths has a segment containing "query", so ApiCall::isRead does
 * not count them as reads.
 */
#include "api_center/api/acct_api.h"

#include "api_center/api/api_hooks.h"
#include "common/i18n/i18n_text.h"

void AcctApi::queryPayeeAccts(const ApiContext &context, int64_t shopId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // Shop id 0 is sent as it is, and need_online is true whatever the shop.
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/accountshop/payee/list"), Json{{"shop_id", shopId}, {"need_online", true}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void AcctApi::queryOnlineAccts(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/accountonline/list"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void AcctApi::queryApplyPayMerchantUrl(const ApiContext &context, ApiSuccessCallBack successCallBack, ApiErrorCallBack errorCallBack)
{
    // This method takes the success callback first, post takes the error callback first; the order
    // changes here.
    ApiCall::post(context, QStringLiteral("/v1/pay/merchant/apply"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void AcctApi::queryOnlineAcctDetailInfo(const ApiContext &context, ApiErrorCallBack errorCallBack, int64_t id, ApiSuccessCallBack successCallBack)
{
    // Returns before post, so a save slot in the context is not taken either.
    if (id == 0)
        return ApiHooks::toast(iTr(QStringLiteral("账户id不正确")));
    ApiCall::post(context, QStringLiteral("/v1/baseinfo/accountonline/detail"), Json{{"id", id}}, std::move(errorCallBack),
                  std::move(successCallBack));
}
