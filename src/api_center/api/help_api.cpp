/*
 * Fetches the help-centre entries as one global configuration value, looked up by key through
 * SystemGlobalApi instead of a route here.
 */
#include "api_center/api/help_api.h"

#include "api_center/api/system_global_api.h"

void HelpApi::fetchHelpInfo(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    SystemGlobalApi::queryGlobalConfigByKey(context, SysGlobalCropCfgKey::appHelpCenterInfo, std::move(errorCallBack),
                                            std::move(successCallBack));
}
