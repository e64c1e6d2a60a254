#pragma once
#include "api_center/api/api_call.h"

class AIOtherApi {
public:
    // The result's "poster_type_list" holds the poster types.
    static void queryPosterImageType(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // The result holds "bill_count_match" and "product_count_match".
    static void checkActivityData(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
};
