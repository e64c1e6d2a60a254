/*
 * Decides whether an account action may start, prepares the UserInfoLogic for it and then opens
 * the screen. Most entries share one order: refusals with a toast first, then a reset of the
 * controller's input, then either a phone route or a desktop dialog depending on phoneLayout. The
 * reset comes before the screen so that it opens without leftovers from an earlier visit.
 * Callbacks that run later hold the controller through a QPointer and do nothing once it is gone.
 */
#include "ui/pages/user_center/user/user_info/common/user_info_entries.h"

#include "common/config_center/i_environment.h"
#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "router/i_router.h"
#include "router/navigator.h"
#include "storage/user_storage.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"
#include "ui/pages/user_center/user/user_info/hd/hd_bind_wx_view.h"
#include "ui/pages/user_center/user/user_info/hd/hd_log_off_view.h"
#include "ui/pages/user_center/user/user_info/hd/hd_modify_password_view.h"
#include "ui/pages/user_center/user/user_info/hd/hd_modify_phone_view.h"

#include <QPointer>

namespace userinfoentry {

namespace {

void pushPhonePage(const char *key)
{
    IRouter::jumpToNextPage(SendArguments(QString::fromLatin1(key), ITransition::push, FromWhere::none));
}

} // namespace

void toModifyNickname(UserInfoLogic *logic)
{
    if (!logic)
        return;
    QPointer<UserInfoLogic> guarded(logic);
    ITextFieldAlertArgs args;
    args.text = logic->curOperator().operator_name;
    args.maxLength = 20;
    // The alert stays open after the confirm tap. It is closed by the pop in changeNickname's
    // callback, which runs only when the server has accepted the name, so a failed request leaves
    // the typed text in place.
    args.rightTapAutoDismiss = false;
    // The hint is also what the alert says to an empty entry.
    ITextFieldAlertView::show(
        QStringLiteral("请输入昵称"),
        [guarded](const QString &text) {
            if (guarded)
                guarded->changeNickname(text, [] { IRouter::pop(); });
        },
        QStringLiteral("昵称"), args);
}

void toModifyPhone(UserInfoLogic *logic, bool phoneLayout)
{
    if (UserStorage::isDemo()) {
        IToast::showToast(QStringLiteral("体验账号不支持修改手机号"));
        return;
    }
    if (!logic)
        return;
    // The phone change and the WeChat binding use the same vCode, so a code typed for one must not
    // show up in the other.
    logic->vCode.clear();
    if (phoneLayout)
        pushPhonePage("/mobile_modify_phone");
    else
        HDModifyPhoneView::show();
}

void toModifyPassword(UserInfoLogic *logic, bool phoneLayout)
{
    if (UserStorage::isDemo()) {
        IToast::showToast(QStringLiteral("体验账号不支持修改密码"));
        return;
    }
    if (!logic)
        return;
    // This clears the three password texts and also hides them again, whatever the eye buttons
    // were set to last time.
    logic->resetNullPassword();
    if (phoneLayout)
        pushPhonePage("/mobile_modify_password");
    else
        HdModifyPasswordView::show();
}

void toHandleWeiXin(UserInfoLogic *logic, bool phoneLayout)
{
    if (!logic)
        return;
    // The binding state is read before the demo check because the refusal names the action: a
    // bound demo account is told that "解绑" is not supported, an unbound one "绑定".
    const bool bound = logic->curOperator().bind_weixin;
    if (UserStorage::isDemo()) {
        IToast::showToast(QStringLiteral("体验账号不支持") + (bound ? QStringLiteral("解绑") : QStringLiteral("绑定")) +
                          QStringLiteral("微信"));
        return;
    }
    QPointer<UserInfoLogic> guarded(logic);
    if (bound) {
        ICommonAlertViewArgs a;
        a.title = iTr(QStringLiteral("确认解绑微信吗?"));
        a.message = iTr(QStringLiteral("解绑后将无法使用此微信登录该帐号"));
        a.rightOnTap = [guarded] {
            if (guarded)
                guarded->unbindWeiXin();
        };
        ICommonAlertView::show(a);
        return;
    }
    const BaseUser user = UserStorage::getUser<BaseUser>();
    // The bind request is made for the stored phone number, so an account without one is stopped
    // before the debounce.
    if (user.phone.isEmpty()) {
        IToast::showToast(QStringLiteral("手机号不能为空"));
        return;
    }
    IDebounce::debounce(
        [guarded, user, phoneLayout] {
            if (!guarded)
                return;
            // The account and the empty code must be in the controller before the bind screen
            // opens.
            guarded->setUserAcctBeforeBindWeiXin(user);
            if (phoneLayout)
                pushPhonePage("/mobile_bind_wx");
            else
                HDBindWxFirstView::show();
            // From here on sendOpenWeiXinAppOnTap() has a handler to call; before an install it
            // does nothing.
            guarded->installOpenWeiXinAppOnTap();
        },
        QStringLiteral("userInfoBindWeiXin"));
}

void destroyUserAccount(UserInfoLogic *logic, bool phoneLayout)
{
    if (UserStorage::isDemo()) {
        IToast::showToast(iTr(QStringLiteral("体验账号不支持注销")));
        return;
    }
    if (IEnvironment::isKeFuLogin()) {
        IToast::showToast(QStringLiteral("客服环境不可操作"));
        return;
    }
    // A null controller is not refused up front: the alert still appears, and confirming it then
    // has no effect.
    QPointer<UserInfoLogic> guarded(logic);
    ICommonAlertViewArgs a;
    a.title = iTr(QStringLiteral("注销账号"));
    a.messageSets = {TextSet::normal(UserInfoLogic::getDescription()),
                     TextSet::medium(UserInfoLogic::getNote(), {.color = IColors::c_text_red()})};
    a.textAlign = Qt::AlignLeft;
    a.rightButtonText = iTr(QStringLiteral("确定注销"));
    a.rightOnTap = [guarded, phoneLayout] {
        if (!guarded)
            return;
        // The log-off record is filled on confirmation, not when the alert opens, so a cancelled
        // alert leaves the controller as it was.
        guarded->setUserAcctBeforeLogOff();
        if (phoneLayout)
            pushPhonePage("/mobile_logOff");
        else
            HDLogOffFirstView::show();
    };
    ICommonAlertView::show(a);
}

} // namespace userinfoentry
