/*
 * Declares two form pages of the login area, which keep their input in LoginCenter and leave the
 * work to a logic object they do not own.
 */
#pragma once
// "/hd_forget_pwd": a new password set with an SMS code.
#include <QPointer>
#include <QWidget>

class KeFuLoginLogic;
class LoginRegisterLogic;
class LoginTextField;

class ForgetPwdPage : public QWidget {
    Q_OBJECT
public:
    explicit ForgetPwdPage(QWidget *parent = nullptr);
    ~ForgetPwdPage() override;
    void _sendCode();
    void _toClickSure();
    LoginTextField *phoneField() const { return _phone; }
    LoginTextField *codeField() const { return _code; }
    LoginTextField *passwordField() const { return _password; }

private:
    // Weak, so it turns null when the logic is destroyed; the button handlers check it.
    QPointer<LoginRegisterLogic> _logic;
    LoginTextField *_phone;
    LoginTextField *_code;
    LoginTextField *_password;
};

// "/hd_kf_login": the customer-service agent types the customer's phone.
class KFEnterUserAcctPage : public QWidget {
    Q_OBJECT
public:
    explicit KFEnterUserAcctPage(QWidget *parent = nullptr);
    ~KFEnterUserAcctPage() override;
    void _nextToFetchCropList();
    // Null once the logic is gone. Defined in the .cpp because QPointer needs the complete type
    // for its cast.
    KeFuLoginLogic *logic() const;
    LoginTextField *phoneField() const { return _phone; }

private:
    QPointer<KeFuLoginLogic> _logic;
    LoginTextField *_phone;
};
