#pragma once
// Promotion activities: create, update, finish, detail, the list page and the goods of one.
#include "api_center/api/api_call.h"
#include "api_center/model/marketing/marketing.h"
#include "api_center/model/marketing/marketing_list.h"

#include <QList>

class MarketingApi {
public:
    static void createMarketing(const ApiContext &context, const Marketing &marketing, ApiErrorCallBack errorCallBack,
                                ApiSuccessCallBack successCallBack);
    // The activity's plain JSON with its header's id also at the top level as "id".
    static void updateActivity(const ApiContext &context, const Marketing &marketing, ApiErrorCallBack errorCallBack,
                               ApiSuccessCallBack successCallBack);
    static void finishActivity(const ApiContext &context, int64_t id, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void queryActivityDetail(const ApiContext &context, int64_t id, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // The goods come back in the order of the ids.
    static void queryProductDetailByIds(const ApiContext &context, const QList<int64_t> &ids, ApiErrorCallBack errorCallBack,
                                        ApiSuccessCallBack successCallBack);
    // The result reads as a MarketingList.
    static void queryActivityList(const ApiContext &context, const MarketingListRequest &request, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack);
};
