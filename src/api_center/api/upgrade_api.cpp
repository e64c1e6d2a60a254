/*
 * Asks the cloud for an upgrade, describing this package by its channel and TestFlight flag;
 * nothing is compared here, the answer goes to the callbacks as it comes.
 */
#include "api_center/api/upgrade_api.h"

#include "common/utils/i_app_info.h"

void UpgradeApi::fetchUpgradeInfo(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    Json body = Json::object();
    body["channel_name"] = toStd(IAppInfo::packageChannel());
    body["client_type"] = 1;
    body["has_test_flight"] = IAppInfo::isHasTestFlight();
    ApiCall::post(context, QStringLiteral("/v1/system/version/upgrade"), std::move(body), std::move(errorCallBack),
                  std::move(successCallBack));
}
