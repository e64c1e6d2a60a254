#pragma once
#include "api_center/api/api_call.h"

class HelpApi {
public:
    // The help-centre entries: "config_value" of the result is a JSON text of the entry list.
    static void fetchHelpInfo(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
};
