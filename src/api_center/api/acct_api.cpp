#include "api_center/api/acct_api.h"

#include "api_center/api/api_hooks.h"

void AcctApi::queryPayeeAccts(int64_t shopId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/baseinfo/accountshop/payee/list"), Json{{"shop_id", shopId}, {"need_online", true}},
                  std::move(errorCallBack), std::move(successCallBack));
}

void AcctApi::queryOnlineAccts(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    ApiCall::post(QStringLiteral("/v1/baseinfo/accountonline/list"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void AcctApi::queryApplyPayMerchantUrl(ApiSuccessCallBack successCallBack, ApiErrorCallBack errorCallBack)
{
    ApiCall::post(QStringLiteral("/v1/pay/merchant/apply"), Json::object(), std::move(errorCallBack),
                  std::move(successCallBack));
}

void AcctApi::queryOnlineAcctDetailInfo(ApiErrorCallBack errorCallBack, int64_t id, ApiSuccessCallBack successCallBack)
{
    if (id == 0) {
        const QString text = ApiHooks::tr(QStringLiteral("账户id不正确"));
        ApiHooks::toast(text);
        // The caller is told too, so nobody waits on an answer that never comes.
        if (errorCallBack)
            errorCallBack(BackCode::fail, text);
        return;
    }
    ApiCall::post(QStringLiteral("/v1/baseinfo/accountonline/detail"), Json{{"id", id}}, std::move(errorCallBack),
                  std::move(successCallBack));
}
