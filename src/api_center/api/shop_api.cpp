/*
 * Fetches the merchant's shop lists and keeps them in Global's basic-data cache. Both methods
 * store through caching, each under its own kind, so neither list overwrites the other. Only
 * fetchShopList also reads the cache; fetchBillShopList asks the cloud each time.
 */
#include "api_center/api/shop_api.h"

#include "api_center/api/api_hooks.h"
#include "common/helper_center/global.h"
#include "common/utils/check.h"
#include "common/i18n/i18n_text.h"

using namespace accountapi;

namespace {

// A result without "list" counts as an empty array, so the caller needs no test of its own.
Json listOf(const Json &result)
{
    const auto it = result.find("list");
    return it == result.end() ? Json::array() : Check::checkListValue(*it);
}

// Caches the answer's list under kind whoever asked (an empty list is not cached).
ResponseCallback caching(WhatJson kind)
{
    return [kind](const ResponseData &r) {
        // A failed answer leaves the earlier cached list in place.
        if (r.code == BackCode::success)
            Global::instance().cacheBasicJson(kind, listOf(r.result));
    };
}

} // namespace

void ShopApi::fetchShopList(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack, bool reload)
{
    if (!reload) {
        const Json cached = Global::instance().getBasicJson(WhatJson::shop);
        if (!cached.empty()) {
            // Wrapped under "list" again, because the cache holds the bare array. This callback
            // runs before fetchShopList returns, unlike an answer from the cloud.
            if (successCallBack)
                successCallBack(BackCode::success, iTr(QStringLiteral("成功")), Json{{"list", cached}});
            return;
        }
    }
    ApiCall::postStoring(context, QStringLiteral("/v1/corporation/shop/list"), Json{{"page_num", 1}, {"page_size", 100}},
                         caching(WhatJson::shop), ApiCall::handedOn(std::move(errorCallBack), std::move(successCallBack)));
}

void ShopApi::fetchBillShopList(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    const int64_t uid = storedUid();
    // A stored uid of 0 means there is no operator to ask for, so the request is refused before it
    // is sent.
    if (uid == 0) {
        refuse(errorCallBack, QStringLiteral("营业员不能为空"), false);
        return;
    }
    ApiCall::postStoring(context, QStringLiteral("/v1/corporation/shop/list/bill"),
                         Json{{"page_num", 1}, {"page_size", 100}, {"operator_id", uid}}, caching(WhatJson::makeBillShopHouse),
                         ApiCall::handedOn(std::move(errorCallBack), std::move(successCallBack)));
}
