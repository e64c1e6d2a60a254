#pragma once
// Usage events to the cloud's usage-log service, which is not the retail host: the requests carry
// no token and none of the common headers (the interceptor leaves that host alone).
#include "api_center/api/api_call.h"
#include "api_center/model/other/bury_point.h"

#include <QList>

class BuryPointApi {
public:
    // Under a customer-service login nothing is sent and neither callback is called (only a log line).
    static void sendBuryPoint(const ApiContext &context, ApiErrorCallBack errorCallBack, const QList<BuryPoint> &points,
                              ApiSuccessCallBack successCallBack);

    // The base address of the usage-log service; unset: the current environment's service domain.
    static std::function<QString()> serviceDomain;
    static QString url();
};
