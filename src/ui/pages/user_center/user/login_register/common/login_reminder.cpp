/*
 * Raises the one-button alerts that end a login and carries out the log-out itself. The public
 * reminders supply text and flags to remind(), which holds _reminding from the moment an alert
 * goes up until its button is tapped or it closes. A tap that has to log out runs logout(), which
 * tells the server, resets the sign-in state, and leaves clearing the stored login and opening the
 * sign-in route to a delayed call.
 */
#include "ui/pages/user_center/user/login_register/common/login_reminder.h"
#include "bridge/work/bluetooth_printer_work.h"
#include "ui/pages/other/app_popup/app_popup_center.h"

#include "api_center/api/login_api.h"
#include "common/helper_center/helper.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/bill_storage.h"
#include "storage/user_storage.h"
#include "ui/component/dialog/i_common_alert.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/func_module/second_screen/second_screen_helper.h"


void LoginReminder::remind(const QString &title, const QString &message, const QString &button, bool logoutOnTap,
                           bool needLogin)
{
    // A reminder that arrives while another is up is dropped, not queued, so its text is not shown
    // later.
    if ((needLogin && !UserStorage::isLogin()) || _reminding)
        return;
    _reminding = true;
    LoadingManager::dismiss();
    ICommonAlertViewArgs a;
    a.title = title;
    a.message = message;
    a.alertStyle = AlertStyle::onlyRightButton;
    a.rightButtonText = button;
    // Both handlers hold a raw this, so the reminder has to outlive the alert.
    a.rightOnTap = [this, logoutOnTap] {
        if (logoutOnTap)
            logout();
        _reminding = false;
    };
    a.onClosed = [this] { _reminding = false; };
    // With no alert on screen neither handler will run, so the flag falls here; left set, it would
    // make the check at the top drop each later reminder.
    if (!ICommonAlert::show(a))
        _reminding = false;
}

void LoginReminder::remoteLoginReminder()
{
    remind(QStringLiteral("异地登录提醒"), QStringLiteral("当前账号已在其他设备登录，请退出登录"), QStringLiteral("确定"), true);
}

void LoginReminder::logoutReminder(const QString &message)
{
    remind(QStringLiteral("退出登录提醒"), message, QStringLiteral("知道了"), true);
}

void LoginReminder::businessServiceReminder(bool mustLogout, const QString &message)
{
    // With mustLogout false the tap only ends the reminder and the user stays signed in.
    remind(QStringLiteral("业务功能升级提醒"),
           message.isEmpty() ? QStringLiteral("请前往应用市场更新，若有问题，请联系客服。") : message,
           QStringLiteral("知道了"), mustLogout);
}

void LoginReminder::reLoginReminderWhenSetOrModifyPassword()
{
    // Only a logged-in user changes a password; the alert must still show once the login is gone.
    const bool wasLoggedIn = UserStorage::isLogin();
    UserStorage::clearLoginInfo();
    if (!wasLoggedIn)
        return;
    remind(QStringLiteral("退出登录提醒"), QStringLiteral("修改密码成功，请重新登录。"), QStringLiteral("知道了"), true, false);
}

void LoginReminder::logout()
{
    MineLogUtil::log("LoginReminder --- logout");
    try {
        // Comes before the delayed call, which clears the login. After a password change the login
        // is already cleared, and the server call is skipped.
        if (UserStorage::isLogin())
            LoginApi::apiLoginOut();
        SecondScreenHelper::instance().closeSecondScreen();
        if (resetLogin)
            resetLogin();
        // Belongs to no page: the pages go with the stack it replaces.
        Helper::delayed(
            CallContext::none(),
            [] {
                // The suspended sales are the signed-in merchant and user's: removed while the
                // sign-in still names them.
                BillStorage::clearWaitFinishSale();
                UserStorage::clearLoginInfo();
                IRouter::pushNamedAndRemoveUntil(SendArguments(QStringLiteral("/login_register"), ITransition::present));
            },
            0.1);
        IBluetoothPrinterWork().autoDisConnect();
        IGuideHelper().clearTasks();
    } catch (const std::exception &e) {
        MineLogUtil::log(QStringLiteral("LoginReminder --- error ") + QString::fromUtf8(e.what()));
    }
}
