#pragma once
// The one controller of the user centre: the operator the account pages show, what is typed on
// the password, binding, deletion and phone pages, the shared SMS resend countdown and a pending
// WeChat binding. Every page and dialog of the centre takes the registered instance.
#include "api_center/api/api_call.h"
#include "api_center/model/user/user.h"
#include "api_center/model/user/user_acct.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class QTimer;

class UserInfoLogic : public BaseController {
    Q_OBJECT
public:
    UserInfoLogic();
    // The registered instance, registered now when there is none.
    static UserInfoLogic *obtain();

    UserLoginSend bindLoginSend;
    QString vCode;
    Rx<QString> ccode;
    QString oldPassword;
    QString newPassword;
    QString surePassword;
    Rx<bool> showPwdOld{false};
    Rx<bool> showPwdNew{false};
    Rx<bool> showPwdSure{false};
    QString qrCodeKey;
    std::function<void(const QString &key)> openWeiXinAppOnTap;
    Rx<QRCodeStatus> qrCodeStatus{QRCodeStatus::none};
    Rx<int> downTime{60};
    QPointer<QTimer> downTimer; // the running countdown, or none
    Rx<Operator> curOperator;
    UserLoginSend logOffLoginSend;
    QString logOffVCode;
    // One countdown step; tests shorten it.
    int countDownTickMs = 1000;
    // The system's file chooser for the avatar (installed by the pages); gives the chosen paths.
    std::function<QStringList()> chooseAvatarFiles;

    void viewWillAppear() override;
    void onResumed() override;

    void loadOperatorDetailInfo(bool force);
    void _checkUserAuthWeiXinStatus();
    // Reads 60 until its first tick, then counts down; one countdown at a time.
    void startCountDownTimer();
    bool isCountDownRunning() const { return downTimer != nullptr; }
    QString showPhone() const;
    void updateShowPwdOld();
    void updateShowPwdNew();
    void updateShowPwdSure();
    void updateCCode(const QString &code);
    void sendOpenWeiXinAppOnTap(const QString &key);
    // The user-info pages' open-WeChat handler: half a second later the binding mini program
    // opens for the key (an empty key does nothing).
    void installOpenWeiXinAppOnTap();
    // The binding mini program's identity in WeChat: one for the distribution, one for the rest;
    // ORVANE_WX_BIND_PROGRAM overrides both.
    static QString bindMiniProgramId();

    void resetNullPassword();
    void setUserAcctBeforeBindWeiXin(const BaseUser &user);
    void setUserAcctBeforeLogOff();
    void updateOperatorDetailInfo(const Operator &op, std::function<void()> done);
    void toModifyAvatar();
    void _requestModifyUserAvatar(const QString &file);
    static QString getNote();
    static QString getDescription();

    // The nickname alert's confirmation: done runs once the cloud took the (trimmed) name.
    void changeNickname(const QString &text, std::function<void()> done);
    // The WeChat unbinding; the operator reads unbound once the cloud agreed.
    void unbindWeiXin();

    // Binding step 1: the code to the account's phone with the record's way, then the key for the
    // checked code; onKey runs with a non-empty key stored in qrCodeKey.
    void sendBindVCode();
    void toNextBind(std::function<void()> onKey);
    // Step 2's refresh: a new key for the same code; the result is told through qrCodeStatus.
    void refreshBindKey(std::function<void(bool ok)> done);
    // A binding the cloud confirmed: the key goes and the operator reads bound.
    void markWeiXinBound();

    // A tap on a resend control: taken only while the countdown reads 60 (logged, the keyboard
    // hidden); false when it does nothing.
    bool takeVCodeTap();

    // Deletion, step by step: the registration check of the deletion phone (registered runs only
    // for a registered one), the code to it, the checks of phone and code (toasting the first that
    // fails), and the deletion (onSuccess runs after the cloud's message is shown).
    void checkAccountPhoneExist(std::function<void()> registered);
    void sendLogOffVCode();
    bool checkLogOffInput();
    void cancelUserAccount(std::function<void()> onSuccess);

    // Phone change: the code to the new phone, then the change; done runs once it is stored.
    void chooseModifyPhoneCCode(const QString &code);
    void sendModifyPhoneVCode();
    void toModifyPhone(std::function<void()> done);

    // Password change: done runs (the form closes) before the sign-in-again alert.
    void toModifyPassword(std::function<void()> done);

private:
    void _sendVCode(const UserLoginSend &send);
    void _requestVCode(const UserLoginSend &send);
};
