#include "ui/pages/user_center/user/login_register/common/login_register_logic.h"

#include "api_center/api/register_api.h"
#include "api_center/api/v_code_api.h"
#include "api_center/model/user/login_helper.h"
#include "common/utils/mine_log_util.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/setting/language/imodel/i18n_text.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/login_register/common/login_loads.h"

#include <QTimer>

namespace {

const QString kAgreeFirst = QStringLiteral("请先认真阅读并勾选同意用户协议、隐私协议");

bool toastUnless(const CheckResult &r)
{
    if (!r.first)
        IToast::showToast(r.second);
    return r.first;
}

} // namespace

LoginRegisterLogic::LoginRegisterLogic() : ccode(UserStorage::getCCode()) {}

LoginRegisterLogic *LoginRegisterLogic::obtain() { return DI::put<LoginRegisterLogic>(); }

void LoginRegisterLogic::initConstant()
{
    MineLogUtil::log("LoginRegisterLogic initConstant");
    const auto [way, acct] = LoginCenter::instance().lastLoginInfo();
    enterWay = way;
    LoginCenter::instance().vCodeLoginSend.userAcct.phone = acct;
}

void LoginRegisterLogic::viewWillAppear() { LoginLoads::loadIndustryInfo({}); }

void LoginRegisterLogic::updateUserEnterWay(UserEnterWay way)
{
    MineLogUtil::log(QStringLiteral("enterWay enterWay: ") + enumName(way));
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

void LoginRegisterLogic::updateCCode(const QString &code)
{
    MineLogUtil::log(QStringLiteral("ccode ccode: ") + code);
    ccode = code;
    LoginCenter &c = LoginCenter::instance();
    c.vCodeLoginSend.userAcct.ccode = code;
    c.registerSend.userAcct.ccode = code;
    c.forgetPwdSend.userAcct.ccode = code;
}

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
        c.userNamePasswordLogin(c.vCodeLoginSend);
        return;
    }
    if (!toastUnless(LoginHelper::isValidVCode(c.loginVCode)))
        return;
    if (!agreeVCodeLogin()) {
        IToast::showToast(iTr(kAgreeFirst));
        return;
    }
    c.phoneOrEmailVCodeLogin(c.vCodeLoginSend, c.loginVCode);
}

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
    a.enable = false;
    a.message = iTr(QStringLiteral("正在注册"));
    IToast::showLoading(a);
    QPointer<LoginRegisterLogic> self(this);
    VCodeApi::checkVerificationCode(
        acct, c.registerVCode, UserEnterWay::registerOfPhone, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [self](BackCode, const QString &, const Json &) {
            if (self)
                self->_userRegister();
        });
}

void LoginRegisterLogic::_userRegister()
{
    LoginCenter &c = LoginCenter::instance();
    RegisterApi::userRegister(
        c.registerSend.userAcct, c.registerVCode, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [](BackCode, const QString &msg, const Json &) {
            IToast::showToast(msg);
            LoginCenter &center = LoginCenter::instance();
            center.justLoggedInUser = true;
            center.needFirstChooseIndustry = false;
            center.normalNeedFirstChooseIndustry();
        });
}

void LoginRegisterLogic::startCountDownTimer()
{
    MineLogUtil::log(QStringLiteral("开始DownTime: ") + QString::number(countDown()));
    if (_timer)
        return;
    countDown = 59;
    _timer = new QTimer(this);
    _timer->setInterval(countDownTickMs);
    connect(_timer, &QTimer::timeout, this, [this] {
        MineLogUtil::log(QStringLiteral("DownTime: ") + QString::number(countDown()));
        if (countDown() >= 1) {
            countDown = countDown() - 1;
            return;
        }
        _timer->stop();
        _timer->deleteLater();
        _timer = nullptr;
        MineLogUtil::log("倒计时结束--------");
        countDown = 60;
    });
    _timer->start();
}
