#pragma once
// The controller every view of the login area shares: country code, login way, password
// visibility, agreement ticks, the SMS resend countdown and the WeChat QR key and status.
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
    CustomConfigGate configGate;
    // One countdown step; tests shorten it.
    int countDownTickMs = 1000;

    LoginRegisterLogic();
    // The registered instance, registered now when there is none.
    static LoginRegisterLogic *obtain();

    void initConstant() override;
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
    // Reads 59 at once, so the send button is locked from the moment a code went out.
    void startCountDownTimer();
    bool isCountDownRunning() const { return _timer != nullptr; }

private:
    void _userRegister();
    QPointer<QTimer> _timer;
};
