#pragma once
// The controller every view of the login area shares: country code, login way, password
// visibility, agreement ticks, the SMS resend countdown and the WeChat QR key and status.
#include "api_center/api/api_call.h"
#include "api_center/model/user/user_acct.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/pages/other/custom_config/custom_config_logic.h"

#include <QPointer>
#include <QStringList>

class QTimer;

class LoginRegisterLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr int marginLR = 120;

    Rx<QString> ccode;
    Rx<UserEnterWay> enterWay{UserEnterWay::loginOfPhonePassword};
    Rx<bool> showPwdLogin{false};
    Rx<bool> showPwdForget{false};
    Rx<bool> showPwdRegister{false};
    Rx<bool> agreeRegister{false};
    Rx<bool> agreeVCodeLogin{false};
    Rx<int> countDown{60};
    Rx<QRCodeStatus> qrCodeStatus{QRCodeStatus::none};
    Rx<QString> qrCodeKey;
    QStringList navRouterKeys;
    // Taps on the login view's top area, the way into the hidden configuration page.
    int configTapCount = 0;
    CustomConfigGate configGate{&configTapCount};
    // One tap on the top area: from the tenth on, each asks for the access code.
    void toChangeEnvironment();
    // The access-code dialog: "取消" counts from 0 again; the right code opens the hidden page, a
    // wrong one leaves the dialog open.
    void _showTextFieldAlertView();
    // The hidden configuration page on the main navigator; its return counts from 0 again.
    void _toChangeEnvironmentOrSetProxyIP();
    // One countdown step; tests shorten it.
    int countDownTickMs = 1000;

    LoginRegisterLogic();
    // The registered instance, registered now when there is none.
    static LoginRegisterLogic *obtain();

    void initConstant() override;
    // Preloads the industry list.
    void viewWillAppear() override;

    void updateUserEnterWay(UserEnterWay way);
    void updateShowPwdForget() { showPwdForget = !showPwdForget(); }
    void updateShowPwdLogin() { showPwdLogin = !showPwdLogin(); }
    void updateShowPwdRegister() { showPwdRegister = !showPwdRegister(); }
    void updateAgreeRegister(bool agree);
    void updateAgreeVCodeLogin(bool agree);
    void updateCCode(const QString &code);

    void toLogin();
    void toRegister();
    // Sends the SMS code of send behind the captcha and starts the countdown once it went out;
    // none while the countdown runs.
    void sendVCode(const UserLoginSend &send);
    // The sign-up code: refused for a phone that has an account already.
    void sendRegisterVCode();
    // The forgotten-password code: refused for a phone without an account.
    void sendForgetPwdVCode();
    // Sets the new password with the code; done runs once it is set (the page goes back).
    void toResetPassword(std::function<void()> done);
    // Stays 60 for the first second, then 59 down to 0, then 60 again; a running one goes on.
    void startCountDownTimer();
    bool isCountDownRunning() const { return countDownTimer != nullptr; }
    // The running countdown, none while idle.
    QPointer<QTimer> countDownTimer;

private:
    void _userRegister();
    void _retrievePassword(std::function<void()> done);
    void _sendIfAccount(const UserLoginSend &send, bool mustExist);
};
