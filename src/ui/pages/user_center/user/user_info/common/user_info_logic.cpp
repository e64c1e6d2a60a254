/*
 * Holds the state of the account pages and runs their server requests: profile edits, WeChat
 * binding, phone and password changes and account deletion. A typical action validates the input,
 * sends the request and, on success, replaces curOperator, updates UserStorage where needed and
 * calls the page's callback; failures end in a toast or a failed result. Phone change and WeChat
 * binding share bindLoginSend and vCode, while deletion has its own pair, and code requests share
 * one countdown. Entry code resets the matching input before a page opens.
 */
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"

#include "api_center/api/m_operator_api.h"
#include "api_center/api/user_api.h"
#include "api_center/api/wei_xin_api.h"
#include "api_center/model/user/login_helper.h"
#include "common/config_center/i_environment.h"
#include "common/helper_center/global.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/check.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "common/utils/wx_util.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/pages/user_center/user/login_register/common/auth3rd_helper.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// Shows the check's message only on failure and returns the verdict, so callers can return early
// or chain checks with &&.
bool userInfoToastUnless(const CheckResult &check)
{
    if (!check.first)
        IToast::showToast(check.second);
    return check.first;
}

void userInfoBlockingLoading(const QString &text)
{
    IToastLoadingArgs a;
    a.enable = false;
    a.message = text;
    IToast::showLoading(a);
}

const char *userInfoBool(bool b) { return b ? "true" : "false"; }

// Records change by replacement, so every page observing the operator redraws.
Operator userInfoCopy(const Operator &op) { return Operator::fromJson(op.toJson()); }

} // namespace

// The operator comes from local storage, so pages have something to show before
// loadOperatorDetailInfo() brings the server's record. The two send records differ in their way:
// one for binding WeChat, one for deleting the account.
UserInfoLogic::UserInfoLogic()
    : bindLoginSend(UserLoginSend::make(UserEnterWay::bindWechat, UserStorage::getCCode())),
      ccode(UserStorage::getCCode()),
      curOperator(UserStorage::getOperator<Operator>()),
      logOffLoginSend(UserLoginSend::make(UserEnterWay::exLogoff, UserStorage::getCCode()))
{
}

UserInfoLogic *UserInfoLogic::obtain() { return DI::put<UserInfoLogic>(); }

void UserInfoLogic::viewWillAppear()
{
    MineLogUtil::log(QStringLiteral("UserInfoLogic viewWillAppear"));
    loadOperatorDetailInfo(true);
}

void UserInfoLogic::onResumed()
{
    BaseController::onResumed();
    MineLogUtil::log(QStringLiteral("UserInfoLogic =========onResumed"));
    // A key that is still set means a binding was started and its outcome is not known yet, so the
    // return to the app is the moment to ask. toNextBind() and refreshBindKey() set it; the
    // check's answer and markWeiXinBound() clear it.
    if (!qrCodeKey.isEmpty())
        _checkUserAuthWeiXinStatus();
}

void UserInfoLogic::loadOperatorDetailInfo(bool force)
{
    CommonTabHelper *helper = ICommonTabHelper();
    if (!helper)
        return;
    // The helper may answer after this controller has been destroyed, so the callback goes through
    // a QPointer.
    QPointer<UserInfoLogic> self(this);
    helper->loadOperatorDetailInfo(this, force, [self](const Operator &op) {
        if (self)
            self->curOperator.set(op);
    });
}

// Asks how the authorisation for the current key ended. Status 5 marks the operator as bound, 2
// reports a cancelled binding and 3 a WeChat account already bound elsewhere. The key is cleared
// only when an answer arrives: a failed request keeps it, so the next onResumed() asks again.
void UserInfoLogic::_checkUserAuthWeiXinStatus()
{
    IToast::showLoading();
    const QString key = qrCodeKey;
    WeiXinApi::userAuthWeiXinCheck(
        this, key, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &result) {
            const WeiXinLogin answer = WeiXinLogin::fromJson(result);
            if (answer.status == 5) {
                Operator op = userInfoCopy(curOperator());
                op.bind_weixin = true;
                curOperator.set(op);
                LoadingManager::dismiss();
            } else if (answer.status == 2) {
                IToast::showToast(QStringLiteral("您已取消此次绑定"));
            } else if (answer.status == 3) {
                IToast::showToast(QStringLiteral("该微信已绑定其他账号，请登录该账号解绑后重新绑定"));
            }
            // The cloud is asked about one key once; any other status leaves the overlay to its time-out.
            qrCodeKey.clear();
        });
}

// Runs the resend countdown, where 60 means idle. The first tick gives 59 and the sixtieth gives
// 0; the sixty-first finds 0, drops the timer and sets 60 again, which lets takeVCodeTap() accept
// a tap. Nothing starts while a timer exists or when there is no call scope to own it.
void UserInfoLogic::startCountDownTimer()
{
    MineLogUtil::log(QStringLiteral("开始DownTime: ") + QString::number(downTime()));
    if (downTimer || !callScope())
        return;
    // The value stays 60 until the first tick; a running countdown is never restarted.
    downTimer = new QTimer(callScope()); // goes with the controller
    downTimer->setInterval(countDownTickMs);
    connect(downTimer, &QTimer::timeout, this, [this] {
        MineLogUtil::log(QStringLiteral("DownTime: ") + QString::number(downTime()));
        if (downTime() > 0) {
            downTime = downTime() - 1;
            return;
        }
        downTimer->stop();
        // The timer is inside its own timeout signal here, so it is deleted later rather than at
        // once. The pointer must be cleared as well, or the next countdown would be refused.
        downTimer->deleteLater();
        downTimer = nullptr;
        MineLogUtil::log(QStringLiteral("倒计时结束--------"));
        downTime = 60;
    });
    downTimer->start();
}

// Joins code and number for display: ccode "1" and phone "555" give "+1 555".
QString UserInfoLogic::showPhone() const
{
    return QStringLiteral("+") + curOperator().ccode + QLatin1Char(' ') + curOperator().phone;
}

void UserInfoLogic::updateShowPwdOld()
{
    showPwdOld = !showPwdOld();
    MineLogUtil::log(QStringLiteral("showPwdOld showPwdOld: ") + userInfoBool(showPwdOld()));
}

void UserInfoLogic::updateShowPwdNew()
{
    showPwdNew = !showPwdNew();
    MineLogUtil::log(QStringLiteral("showPwdNew showPwdNew: ") + userInfoBool(showPwdNew()));
}

void UserInfoLogic::updateShowPwdSure()
{
    showPwdSure = !showPwdSure();
    MineLogUtil::log(QStringLiteral("showPwdSure showPwdSure: ") + userInfoBool(showPwdSure()));
}

// Changes just the displayed code. The phone change also needs it in bindLoginSend, which
// chooseModifyPhoneCCode() takes care of.
void UserInfoLogic::updateCCode(const QString &code)
{
    ccode = code;
    MineLogUtil::log(QStringLiteral("ccode ccode: ") + code);
}

void UserInfoLogic::sendOpenWeiXinAppOnTap(const QString &key)
{
    if (openWeiXinAppOnTap)
        openWeiXinAppOnTap(key);
}

void UserInfoLogic::installOpenWeiXinAppOnTap()
{
    // The handler captures nothing of the controller, and its delayed part is tied to the
    // application object, so the mini program still opens if the controller goes away within the
    // 500 ms. The path is built before the wait, from the key as it was at the tap.
    openWeiXinAppOnTap = [](const QString &key) {
        MineLogUtil::log(QStringLiteral("openWeiXinAppOnTap"));
        if (key.isEmpty())
            return;
        const QString path = Auth3rdHelper::weiXinAuthUrlOrPath(key, WhereWxAuth::openAppBind);
        QTimer::singleShot(500, QCoreApplication::instance(), [path] {
            WxApi::openMiniProgram(bindMiniProgramId(), path, [](const WxAnswer &answer) {
                if (answer.failed())
                    MineLogUtil::log(QStringLiteral("openMiniProgram: ") + answer.error);
            });
        });
    };
}

QString UserInfoLogic::bindMiniProgramId()
{
    // A non-empty environment variable overrides both built-in ids. When it is unset or empty, the
    // distribution flag picks between the live and the test id.
    const QString own = qEnvironmentVariable("ORVANE_WX_BIND_PROGRAM");
    if (!own.isEmpty())
        return own;
    return IEnvironment::isDistribution() ? QStringLiteral("gh_velmora_retail_bind") : QStringLiteral("gh_velmora_retail_bind_test");
}

void UserInfoLogic::resetNullPassword()
{
    oldPassword.clear();
    newPassword.clear();
    surePassword.clear();
    showPwdOld = false;
    showPwdNew = false;
    showPwdSure = false;
}

// Prepares the bind pages from the given user. Only the account fields and the code are reset; the
// record's way is left untouched.
void UserInfoLogic::setUserAcctBeforeBindWeiXin(const BaseUser &user)
{
    vCode.clear();
    bindLoginSend.userAcct.phone = user.phone;
    bindLoginSend.userAcct.ccode = user.ccode;
    bindLoginSend.userAcct.email = user.email;
}

void UserInfoLogic::setUserAcctBeforeLogOff()
{
    const BaseUser user = UserStorage::getUser<BaseUser>();
    // Deletion keeps its code apart from vCode, so a code typed for binding or a phone change is
    // not sent with it.
    logOffVCode.clear();
    logOffLoginSend.userAcct.phone = user.phone;
    logOffLoginSend.userAcct.ccode = user.ccode;
    logOffLoginSend.userAcct.email = user.email;
}

// The observed operator changes only once the server has accepted the new record, and before done
// runs, so done already sees the new value. On failure done is not called and curOperator stays as
// it was.
void UserInfoLogic::updateOperatorDetailInfo(const Operator &op, std::function<void()> done)
{
    MOperatorApi::updateOperatorBaseInfo(
        this, op, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this, op, done](BackCode, const QString &, const Json &) {
            curOperator.set(op);
            if (done)
                done();
        });
}

void UserInfoLogic::changeNickname(const QString &text, std::function<void()> done)
{
    // The edit is made on a copy, so pages keep showing the old name until the request succeeds.
    // The text is trimmed first: " Ann " is sent and stored as "Ann".
    Operator op = userInfoCopy(curOperator());
    op.operator_name = text.trimmed();
    updateOperatorDetailInfo(op, [this, op, done] {
        // The name is kept in two stored records, as operator_name in the operator and as nickname
        // in the user, so both are written.
        UserStorage::saveOperatorInfo(op.toJson());
        Json user = UserStorage::getUserInfo();
        // The keyed write below needs an object, so a stored value of another kind is replaced by
        // an empty one. The avatar update does the same.
        if (!user.is_object())
            user = Json::object();
        user["nickname"] = op.operator_name.toStdString();
        UserStorage::saveUserInfo(user);
        if (done)
            done();
        // The reload comes after done, so the page can close without waiting for the list.
        if (CommonTabHelper *helper = ICommonTabHelper())
            helper->loadAllOperators(this, true);
    });
}

void UserInfoLogic::toModifyAvatar()
{
    if (!chooseAvatarFiles)
        return;
    // Takes the first non-empty path and ignores the rest: for {"", "a.png", "b.png"} just a.png
    // is uploaded. Without a chooser or a usable path nothing happens.
    for (const QString &path : chooseAvatarFiles()) {
        if (path.isEmpty())
            continue;
        _requestModifyUserAvatar(path);
        return;
    }
}

void UserInfoLogic::_requestModifyUserAvatar(const QString &file)
{
    IToast::showLoading();
    UserApi::modifyUserAvatar(
        this, file, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            // The iterator equals end() both when the answer is not an object and when it has no
            // "avatar"; either way the avatar becomes an empty string.
            const auto it = result.is_object() ? result.find("avatar") : result.end();
            const QString avatar = it == result.end() ? QString() : Check::checkStringValue(*it);
            Operator op = userInfoCopy(curOperator());
            op.avatar = avatar;
            curOperator.set(op);
            Json user = UserStorage::getUserInfo();
            if (!user.is_object())
                user = Json::object();
            user["avatar"] = avatar.toStdString();
            UserStorage::saveUserInfo(user);
            UserStorage::saveOperatorInfo(op.toJson());
        });
}

QString UserInfoLogic::getNote()
{
    return QStringLiteral("注：Velmora下所有产品共用一套账号体系，注销后相关数据会一并清空。");
}

QString UserInfoLogic::getDescription()
{
    return QStringLiteral("\n注销账号将清空该账号下的所有资产和记录，且无法恢复，请谨慎操作！\n\n包括：\n"
                          "1、Velmora系列所有产品使用权限\n"
                          "2、账号相关的所有历史单据、报表、客户、供应商、门店、仓库等数据\n\n");
}

void UserInfoLogic::unbindWeiXin()
{
    WeiXinApi::wechatUnBind(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &) {
            Operator op = userInfoCopy(curOperator());
            op.bind_weixin = false;
            curOperator.set(op);
        });
}

// Accepts a tap on the code button only while the countdown is idle at 60; at 59 down to 0 it
// returns false and leaves the keyboard alone.
bool UserInfoLogic::takeVCodeTap()
{
    if (downTime() != 60)
        return false;
    MineLogUtil::log(QStringLiteral("点击获取验证码"));
    IKeyboard::hide();
    return true;
}

void UserInfoLogic::_sendVCode(const UserLoginSend &send)
{
    if (takeVCodeTap())
        _requestVCode(send);
}

// The countdown starts in the callback and not at the tap, so a request that never gets that far
// leaves the button usable.
void UserInfoLogic::_requestVCode(const UserLoginSend &send)
{
    LoginCenter::instance().needSafeAuthAndSendVCode(
        this, [this](BackCode, const QString &, const Json &) { startCountDownTimer(); }, send);
}

void UserInfoLogic::sendBindVCode()
{
    // The record's way as the pages left it: after a phone change on this controller, exModifyPhone.
    _sendVCode(bindLoginSend);
}

void UserInfoLogic::toNextBind(std::function<void()> onKey)
{
    IKeyboard::hide();
    if (!userInfoToastUnless(LoginHelper::isValidPhone(bindLoginSend.userAcct.phone, bindLoginSend.userAcct.ccode)))
        return;
    if (!userInfoToastUnless(LoginHelper::isValidVCode(vCode)))
        return;
    // The old key is dropped before the request. If the request fails or returns an empty key,
    // onResumed() then has no outdated key to ask about.
    qrCodeKey.clear();
    const BaseUser user = UserStorage::getUser<BaseUser>();
    const WxQrCodeCreate create{user.phone, vCode, user.uid, user.ccode};
    WeiXinApi::createWeiXinLoginQrCode(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); }, create,
        [this, onKey](BackCode, const QString &, const QString &key) {
            if (key.isEmpty())
                return;
            qrCodeKey = key;
            if (onKey)
                onKey();
        });
}

// Fetches another key for a bind page that is already open, reusing the vCode entered for
// toNextBind(), so that code must not be cleared in between. Unlike toNextBind() it keeps the old
// key until a new one arrives. An empty key counts as an error, and done is told the outcome in
// both callbacks.
void UserInfoLogic::refreshBindKey(std::function<void(bool ok)> done)
{
    const BaseUser user = UserStorage::getUser<BaseUser>();
    const WxQrCodeCreate create{user.phone, vCode, user.uid, user.ccode};
    WeiXinApi::createWeiXinLoginQrCode(
        this,
        [this, done](BackCode, const QString &) {
            qrCodeStatus = QRCodeStatus::error;
            if (done)
                done(false);
        },
        create,
        [this, done](BackCode, const QString &, const QString &key) {
            if (key.isEmpty()) {
                qrCodeStatus = QRCodeStatus::error;
                if (done)
                    done(false);
                return;
            }
            // The key is stored before the status and before done, so code reacting to success
            // finds the new key.
            qrCodeKey = key;
            qrCodeStatus = QRCodeStatus::success;
            if (done)
                done(true);
        });
}

void UserInfoLogic::markWeiXinBound()
{
    // With the key cleared, a later onResumed() does not ask again about a binding that is already
    // complete.
    qrCodeKey.clear();
    Operator op = userInfoCopy(curOperator());
    op.bind_weixin = true;
    curOperator.set(op);
}

void UserInfoLogic::checkAccountPhoneExist(std::function<void()> registered)
{
    // Works on the log-off account, not on the bind record. The registered callback runs only for
    // a non-zero is_exist; a missing field, a 0 or an answer that is not an object all lead to the
    // "账号未注册" toast.
    const UserAcct acct = logOffLoginSend.userAcct;
    if (!userInfoToastUnless(LoginHelper::isValidPhone(acct.phone, acct.ccode)))
        return;
    userInfoBlockingLoading(iTr(QStringLiteral("处理中")));
    UserApi::checkAccountExist(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [registered](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            const auto it = result.is_object() ? result.find("is_exist") : result.end();
            if (it == result.end() || Check::checkIntValue(*it) == 0) {
                IToast::showToast(iTr(QStringLiteral("账号未注册")));
                return;
            }
            if (registered)
                registered();
        },
        acct);
}

// Skips takeVCodeTap(), so neither the countdown check nor the hiding of the keyboard happens
// here; the caller has to see to both.
void UserInfoLogic::sendLogOffVCode() { _requestVCode(logOffLoginSend); }

bool UserInfoLogic::checkLogOffInput()
{
    IKeyboard::hide();
    const UserAcct acct = logOffLoginSend.userAcct;
    // The && stops at the first failure, so a wrong phone and a wrong code together produce one
    // toast, about the phone.
    return userInfoToastUnless(LoginHelper::isValidPhone(acct.phone, acct.ccode)) &&
           userInfoToastUnless(LoginHelper::isValidVCode(logOffVCode));
}

void UserInfoLogic::cancelUserAccount(std::function<void()> onSuccess)
{
    userInfoBlockingLoading(iTr(QStringLiteral("处理中")));
    UserApi::cancelUserAccount(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [onSuccess](BackCode, const QString &msg, const Json &) {
            IToast::showToast(msg);
            if (onSuccess)
                onSuccess();
        },
        logOffVCode);
}

void UserInfoLogic::chooseModifyPhoneCCode(const QString &code)
{
    // An empty code changes nothing. Otherwise the code goes to two places: the observed value for
    // display and the record that validation and the request read.
    if (code.isEmpty())
        return;
    updateCCode(code);
    bindLoginSend.userAcct.ccode = code;
}

void UserInfoLogic::sendModifyPhoneVCode()
{
    if (!takeVCodeTap())
        return;
    // The way is set only after the tap is accepted. It stays on the shared record afterwards, so
    // a later sendBindVCode() uses it too.
    bindLoginSend.way = UserEnterWay::exModifyPhone;
    _requestVCode(bindLoginSend);
}

void UserInfoLogic::toModifyPhone(std::function<void()> done)
{
    // A copy of the account is validated, sent and later saved, so edits made in the fields during
    // the request do not end up in storage.
    const UserAcct acct = bindLoginSend.userAcct;
    if (!userInfoToastUnless(LoginHelper::isValidPhone(acct.phone, acct.ccode)))
        return;
    if (!userInfoToastUnless(LoginHelper::isValidVCode(vCode)))
        return;
    UserApi::modifyUserPhone(
        this, acct.ccode, acct.phone, vCode, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this, acct, done](BackCode, const QString &msg, const Json &) {
            IToast::showToast(msg);
            loadOperatorDetailInfo(true);
            // The stored user is read again and only the two phone fields are replaced, which
            // keeps its other data. The operator shown on the pages comes from the forced reload
            // above.
            BaseUser user = UserStorage::getUser<BaseUser>();
            user.ccode = acct.ccode;
            user.phone = acct.phone;
            UserStorage::saveUserInfo(user.toJson());
            if (done)
                done();
        });
}

void UserInfoLogic::toModifyPassword(std::function<void()> done)
{
    // The two new entries are compared before the password rules are checked, so a mismatch is
    // reported first. The old password is not checked here but goes to the server as typed.
    if (newPassword != surePassword) {
        IToast::showToast(QStringLiteral("新密码前后设置不一致"));
        return;
    }
    if (!userInfoToastUnless(LoginHelper::isValidPassword(newPassword, CheckPwdFrom::modify)))
        return;
    IToastLoadingArgs loading;
    loading.message = QStringLiteral("正在修改密码");
    IToast::showLoading(loading);
    UserApi::modifyUserPassword(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); }, oldPassword, newPassword,
        [done](BackCode, const QString &, const Json &) {
            LoadingManager::dismiss();
            if (done)
                done();
            // Not tied to this controller: the frame it lives in may close before the alert.
            QTimer::singleShot(200, QCoreApplication::instance(),
                               [] { LoginCenter::instance().loginReminder.reLoginReminderWhenSetOrModifyPassword(); });
        });
}
