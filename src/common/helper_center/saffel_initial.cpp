/*
 * Runs the start-up steps in a fixed order, or, when the privacy policy must still be agreed to,
 * skips them and calls done at once.
 */
#include "common/helper_center/saffel_initial.h"

#include "common/helper_center/global.h"
#include "common/helper_center/log_output_helper.h"
#include "common/utils/mine_log_util.h"

#include <QCoreApplication>

void SaffelInitial::init(bool needAgreePrivacyPolicyAfter, const std::function<void()> &done, const Steps &steps)
{
    if (needAgreePrivacyPolicyAfter) {
        // The consent-dependent reading itself is Global::laterInitWhenAgreePrivacyPolicyAfter.
        MineLogUtil::log("SaffelInitial init needAgreePrivacyPolicyAfter: true");
        if (done)
            done();
        return;
    }
    LogOutputHelper::initLogOutput();
    // Touch and tablet input reach the widgets at most once per frame.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, true);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, true);
    if (steps.openStore)
        steps.openStore();
    // The closure copies what it needs, since done and steps are references that may be gone when
    // initOther calls back. Without storeDeviceInfo, done runs directly.
    Global::instance().initOther([done, store = steps.storeDeviceInfo] {
        if (store)
            store(done);
        else if (done)
            done();
    });
}
