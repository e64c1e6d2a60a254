/*
 * Keeps the customer's calling code the same in the page's value and in LoginCenter's keFuSend
 * record, and starts the merchant fetch from that record. The code begins as the stored one.
 */
#include "ui/pages/user_center/user/login_register/common/ke_fu_login_logic.h"

#include "api_center/model/user/login_helper.h"
#include "common/utils/mine_log_util.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"

KeFuLoginLogic::KeFuLoginLogic() : ccode(UserStorage::getCCode()) {}

KeFuLoginLogic *KeFuLoginLogic::obtain() { return DI::put<KeFuLoginLogic>(); }

void KeFuLoginLogic::initConstant()
{
    MineLogUtil::log("KeFuLoginLogic initConstant");
    // The send takes the code the page shows, not one chosen when the page was last open.
    LoginCenter::instance().keFuSend.userAcct.ccode = ccode();
}

void KeFuLoginLogic::updateCCode(const QString &code)
{
    MineLogUtil::log(QStringLiteral("ccode ccode: ") + code);
    ccode = code;
    LoginCenter::instance().keFuSend.userAcct.ccode = code;
}

// Phone and calling code are checked as a pair, and a failure ends here with its toast, so no
// request goes out. Passing this as the context ties the fetch to the controller.
void KeFuLoginLogic::_nextToFetchCropList()
{
    LoginCenter &c = LoginCenter::instance();
    const CheckResult phone = LoginHelper::isValidPhone(c.keFuSend.userAcct.phone, c.keFuSend.userAcct.ccode);
    if (!phone.first) {
        IToast::showToast(phone.second);
        return;
    }
    c.keFuFetchCorporationList(this, c.keFuSend);
}
