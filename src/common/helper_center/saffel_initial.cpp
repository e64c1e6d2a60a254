#include "common/helper_center/saffel_initial.h"

#include "bridge/common_bridge_center.h"
#include "common/helper_center/global.h"
#include "common/helper_center/log_output_helper.h"
#include "common/utils/mine_log_util.h"
#include "storage/storage.h"

void SaffelInitial::init(bool needAgreePrivacyPolicyAfter, const std::function<void()> &done)
{
    if (needAgreePrivacyPolicyAfter) {
        // The consent-dependent reading itself is Global::laterInitWhenAgreePrivacyPolicyAfter.
        MineLogUtil::log("SaffelInitial init needAgreePrivacyPolicyAfter: true");
        if (done)
            done();
        return;
    }
    LogOutputHelper::initLogOutput();
    Storage::init();
    Global::instance().initOther([done] { IOtherWork().storeCurrentDeviceInfo(done); });
}
