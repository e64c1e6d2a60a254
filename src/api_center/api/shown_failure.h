#pragma once
// The failure callback of a call whose caller takes only the success (the success-only methods of
// the endpoint classes, or a failure callback left out): the failure's text goes to the user as a
// toast, so no call of a page fails unseen. A request whose owner has gone shows nothing, since
// its callbacks no longer run.
#include "api_center/api/api_call.h"

class ShownFailure {
public:
    static ApiErrorCallBack callback();
    // errorCallBack, or callback() when there is none.
    static ApiErrorCallBack orShown(ApiErrorCallBack errorCallBack);
};
