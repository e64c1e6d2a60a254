#pragma once
// The privacy-terms notice: whether a changed agreement must be shown, and the consent to it.
#include "api_center/api/api_call.h"

class PrivacyApi {
public:
    static void fetchPrivacyUpdateNotice(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // The outcome is not reported.
    static void agreePrivacyNotice();
};
