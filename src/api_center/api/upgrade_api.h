#pragma once
#include "api_center/api/api_call.h"

class UpgradeApi {
public:
    // The newest version for this package's channel; the upgrade pop-up reads the result.
    // errorCallBack may be null.
    static void fetchUpgradeInfo(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
};
