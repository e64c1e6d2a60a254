/*
 * Turns the buttons of the login, registration and password reset pages into checked requests.
 * What is typed lives in LoginCenter's records; this controller holds the chosen way, the calling
 * code, the two consents and the countdown, and passes a valid login on to LoginCenter.
 * Registration and reset first have the code verified and send the real request from that answer.
 * One countdown serves all three kinds of code, so sending one holds back the others until the
 * value is 60 again.
 */
#include "ui/pages/user_center/user/login_register/common/login_register_logic.h"

#include "api_center/api/register_api.h"
#include "api_center/api/user_api.h"
#include "api_center/api/v_code_api.h"
#include "api_center/model/user/login_helper.h"
#include "common/config_center/i_environment.h"
#include "common/helper_center/call_context.h"
#include "common/helper_center/helper.h"
#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/component/dialog/i_text_field_alert.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/login_register/common/login_loads.h"

#include <QTimer>

namespace {

// Translated at each use and not here: the constant is set once at program start, so a later
// change of language would not reach it.
const QString kAgreeFirst = QStringLiteral("请先认真阅读并勾选同意用户协议、隐私协议");

// Passes the verdict on, so checks can be chained with ||. The chain stops at the first failure,
// and the user sees one toast and not several.
bool toastUnless(const CheckResult &r)
{
    if (!r.first)
        IToast::showToast(r.second);
    return r.first;
}

} // namespace

LoginRegisterLogic::LoginRegisterLogic() : ccode(UserStorage::getCCode()) {}

LoginRegisterLogic *LoginRegisterLogic::obtain() { return DI::put<LoginRegisterLogic>(); }

// Starts the page with the way and account of the last login. The phone goes into vCodeLoginSend
// because toLogin uses that record for password logins too.
void LoginRegisterLogic::initConstant()
{
    MineLogUtil::log("LoginRegisterLogic initConstant");
    const auto [way, acct] = LoginCenter::instance().lastLoginInfo();
    enterWay = way;
    LoginCenter::instance().vCodeLoginSend.userAcct.phone = acct;
}

// No callback is needed: this only fills the shared list early, so that creating a merchant later
// can take its industry from memory.
void LoginRegisterLogic::viewWillAppear() { LoginLoads::loadIndustryInfo(this, {}); }

void LoginRegisterLogic::updateUserEnterWay(UserEnterWay way)
{
    MineLogUtil::log(QStringLiteral("enterWay enterWay: ") + enumText(way));
    enterWay = way;
}

void LoginRegisterLogic::updateAgreeRegister(bool agree)
{
    MineLogUtil::log(QStringLiteral("agree agree: ") + (agree ? "true" : "false"));
    agreeRegister = agree;
}

void LoginRegisterLogic::updateAgreeVCodeLogin(bool agree)
{
    MineLogUtil::log(QStringLiteral("agree agree: ") + (agree ? "true" : "false"));
    agreeVCodeLogin = agree;
}

// All three records change together, because login, registration and reset each send their own.
// keFuSend is left out; KeFuLoginLogic looks after it.
void LoginRegisterLogic::updateCCode(const QString &code)
{
    MineLogUtil::log(QStringLiteral("ccode ccode: ") + code);
    ccode = code;
    LoginCenter &c = LoginCenter::instance();
    c.vCodeLoginSend.userAcct.ccode = code;
    c.registerSend.userAcct.ccode = code;
    c.forgetPwdSend.userAcct.ccode = code;
}

void LoginRegisterLogic::toChangeEnvironment()
{
    if (configGate.toChangeEnvironment())
        _showTextFieldAlertView();
}

void LoginRegisterLogic::_showTextFieldAlertView()
{
    // The dialog's callbacks may run after this controller is gone. A QPointer turns null when its
    // object is deleted, which they test before use.
    QPointer<LoginRegisterLogic> self(this);
    ITextFieldAlertArgs args;
    args.maxLength = 20;
    TextSetArgs inMainColour;
    inMainColour.color = IColors::c_main_default();
    args.subtitleSet = TextSet::normal(IEnvironment::findCurrentEnvironment(), inMainColour);
    // The box stays open after a wrong password, so the user can try again. The success branch
    // therefore has to close it itself.
    args.rightTapAutoDismiss = false;
    args.leftOnTap = [self] {
        if (self)
            self->configGate.cancel();
    };
    ITextFieldAlert::show(
        iTr(QStringLiteral("请输入密码验证")),
        [self](const QString &text) {
            if (!self || !self->configGate.verify(text.trimmed())) {
                IToast::showToast(iTr(QStringLiteral("密码验证失败")));
                return;
            }
            IKeyboard::hide();
            // The box is popped before the next page is pushed; the other way round, the pop would
            // take the new page.
            IRouter::pop();
            self->_toChangeEnvironmentOrSetProxyIP();
        },
        QStringLiteral("当前环境"), args);
}

void LoginRegisterLogic::_toChangeEnvironmentOrSetProxyIP()
{
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/custom_config"), ITransition::present), NestNavID::appMain,
                            CallContext::guard(this, [this](const PopArguments &) { configGate.pageClosed(); }));
}

// The checks run in a fixed order: phone, then password or code, then consent. Any way other than
// loginOfPhonePassword counts as a code login.
void LoginRegisterLogic::toLogin()
{
    LoginCenter &c = LoginCenter::instance();
    const UserAcct &acct = c.vCodeLoginSend.userAcct;
    if (!toastUnless(LoginHelper::isValidPhone(acct.phone, acct.ccode)))
        return;
    if (enterWay() == UserEnterWay::loginOfPhonePassword) {
        if (!toastUnless(LoginHelper::isValidPassword(acct.password, CheckPwdFrom::login)))
            return;
        if (!agreeVCodeLogin()) {
            IToast::showToast(iTr(kAgreeFirst));
            return;
        }
        c.userNamePasswordLogin(this, c.vCodeLoginSend);
        return;
    }
    if (!toastUnless(LoginHelper::isValidVCode(c.loginVCode)))
        return;
    if (!agreeVCodeLogin()) {
        IToast::showToast(iTr(kAgreeFirst));
        return;
    }
    c.phoneOrEmailVCodeLogin(this, c.vCodeLoginSend, c.loginVCode);
}

// Nothing is sent until phone, code, password and consent have passed in this order. The code is
// verified on its own first, and _userRegister runs only from a successful answer, sending the
// same code along with the account.
void LoginRegisterLogic::toRegister()
{
    LoginCenter &c = LoginCenter::instance();
    const UserAcct &acct = c.registerSend.userAcct;
    if (!toastUnless(LoginHelper::isValidPhone(acct.phone, acct.ccode)) ||
        !toastUnless(LoginHelper::isValidVCode(c.registerVCode)) ||
        !toastUnless(LoginHelper::isValidPassword(acct.password, CheckPwdFrom::register_)))
        return;
    if (!agreeRegister()) {
        IToast::showToast(iTr(kAgreeFirst));
        return;
    }
    IToastLoadingArgs a;
    a.message = iTr(QStringLiteral("正在注册"));
    IToast::showLoading(a);
    VCodeApi::checkVerificationCode(
        this, acct, c.registerVCode, UserEnterWay::registerOfPhone,
        [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &, const Json &) { _userRegister(); });
}

void LoginRegisterLogic::_userRegister()
{
    LoginCenter &c = LoginCenter::instance();
    RegisterApi::userRegister(
        this, c.registerSend.userAcct, c.registerVCode, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this](BackCode, const QString &msg, const Json &) {
            IToast::showToast(msg);
            // A registration is no user login answer: the frame then loads the rights and settings itself.
            LoginCenter &center = LoginCenter::instance();
            center.needFirstChooseIndustry = false;
            // A new account has no merchant yet, so the merchant list is not fetched and the road
            // goes straight to creating one.
            center.normalNeedFirstChooseIndustry(this);
        });
}

// 60 is the resting value, so any other means a count is under way. The countdown starts in the
// success callback: an unfinished captcha or a failed send costs the user no waiting time.
void LoginRegisterLogic::sendVCode(const UserLoginSend &send)
{
    if (countDown() != 60)
        return;
    LoginCenter::instance().needSafeAuthAndSendVCode(
        this, [this](BackCode, const QString &, const Json &) { startCountDownTimer(); }, send);
}

void LoginRegisterLogic::sendRegisterVCode() { _sendIfAccount(LoginCenter::instance().registerSend, false); }

void LoginRegisterLogic::sendForgetPwdVCode()
{
    MineLogUtil::log("获取验证码获取验证码获取验证码");
    _sendIfAccount(LoginCenter::instance().forgetPwdSend, true);
}

// Registration passes mustExist as false and is stopped by is_exist 1; a reset passes true and is
// stopped by 0. Any other value, 2 for example, lets both go on to sendVCode.
void LoginRegisterLogic::_sendIfAccount(const UserLoginSend &send, bool mustExist)
{
    // Tested here to save the account request, and again in sendVCode, since a count may have
    // started while the answer was on its way.
    if (countDown() != 60)
        return;
    if (!toastUnless(LoginHelper::isValidPhone(send.userAcct.phone, send.userAcct.ccode)))
        return;
    UserApi::checkAccountExist(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this, send, mustExist](BackCode, const QString &, const Json &r) {
            LoadingManager::dismiss();
            const int isExist = Check::checkIntValue(r.contains("is_exist") ? r["is_exist"] : Json());
            if (!mustExist && isExist == 1) {
                IToast::showToast(iTr(QStringLiteral("账号已存在，请直接登录")));
                return;
            }
            if (mustExist && isExist == 0) {
                IToast::showToast(iTr(QStringLiteral("账号未注册")));
                return;
            }
            sendVCode(send);
        },
        send.userAcct);
}

// done travels through both requests and runs only when the second succeeds; a failed check or
// request ends in a toast. It may be empty.
void LoginRegisterLogic::toResetPassword(std::function<void()> done)
{
    LoginCenter &c = LoginCenter::instance();
    const UserAcct &acct = c.forgetPwdSend.userAcct;
    if (!toastUnless(LoginHelper::isValidPhone(acct.phone, acct.ccode)) || !toastUnless(LoginHelper::isValidVCode(c.forgetPwdVCode)) ||
        !toastUnless(LoginHelper::isValidPassword(acct.password, CheckPwdFrom::forget)))
        return;
    IToastLoadingArgs a;
    a.message = iTr(QStringLiteral("正在重置密码"));
    IToast::showLoading(a);
    VCodeApi::checkVerificationCode(
        this, acct, c.forgetPwdVCode, UserEnterWay::exForgetPassword,
        [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this, done](BackCode, const QString &, const Json &) { _retrievePassword(done); });
}

void LoginRegisterLogic::_retrievePassword(std::function<void()> done)
{
    LoginCenter &c = LoginCenter::instance();
    UserApi::verificationCodeRetrievePassword(
        this, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [this, done](BackCode, const QString &msg, const Json &) {
            IToast::showToast(msg);
            // Clears the used code and the old login password, so neither remains for the next
            // login.
            LoginCenter::instance().reset();
            updateUserEnterWay(UserEnterWay::loginRegisterOfPhoneVCode);
            // The way passes briefly through the code login, so this last step is a real change of
            // value even when the password login was already chosen.
            Helper::delayed(this, [this] { updateUserEnterWay(UserEnterWay::loginOfPhonePassword); }, 0.2);
            if (done)
                done();
        },
        c.forgetPwdSend.userAcct, c.forgetPwdVCode);
}

void LoginRegisterLogic::startCountDownTimer()
{
    MineLogUtil::log(QStringLiteral("开始DownTime: ") + QString::number(countDown()));
    // A second timer would make the count run twice as fast.
    if (countDownTimer)
        return;
    // The value stays 60 until the first tick: the views offer "获取验证码" for that second.
    countDownTimer = new QTimer(this); // runs to its end, whichever view started it
    countDownTimer->setInterval(countDownTickMs);
    connect(countDownTimer, &QTimer::timeout, this, [this] {
        MineLogUtil::log(QStringLiteral("DownTime: ") + QString::number(countDown()));
        // Tick 1 turns 60 into 59 and tick 60 turns 1 into 0. Tick 61 finds 0, ends the timer and
        // restores 60, which allows sending again.
        if (countDown() >= 1) {
            countDown = countDown() - 1;
            return;
        }
        countDownTimer->stop();
        // This runs inside the timer's own signal, so the timer is deleted later and not on the
        // spot. The pointer is cleared before the value returns to 60, so a new count can start as
        // soon as sending is allowed.
        countDownTimer->deleteLater();
        countDownTimer = nullptr;
        MineLogUtil::log("倒计时结束--------");
        countDown = 60;
    });
    countDownTimer->start();
}
