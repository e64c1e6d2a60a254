#pragma once
// Shared content behind a scanned share code.
#include "api_center/api/api_call.h"

class ShareApi {
public:
    // The result's "share_content" is a text holding a JSON object.
    static void fetchShareContent(const ApiContext &context, const QString &shareTaskId, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack);
};
