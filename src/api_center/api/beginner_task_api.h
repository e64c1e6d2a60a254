#pragma once
// The newbie tasks of this platform.
#include "api_center/api/api_call.h"

#include <QList>

class BeginnerTaskApi {
public:
    // The result's "quick_start_list" holds the tasks.
    static void queryBeginnerAllTask(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // An empty list is refused without a request: errorCallBack(fail, "types 不能为空").
    static void finishBeginnerTask(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                   const QList<int64_t> &types);
};
