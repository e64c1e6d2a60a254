#include "api_center/api/help_api.h"

#include "api_center/api/system_global_api.h"

void HelpApi::fetchHelpInfo(ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    SystemGlobalApi::queryGlobalConfigByKey(SysGlobalCropCfgKey::appHelpCenterInfo, std::move(errorCallBack),
                                            std::move(successCallBack));
}
