#pragma once
// "/mobile_register": the phone-layout sign-up page on the main navigator; the same fields as the
// desktop sign-up view, without the other ways, hot keys or the open entry routes.
#include "ui/pages/user_center/user/login_register/common/login_register_logic.h"

#include <QPointer>
#include <QWidget>

class LoginTextField;

class MobileRegisterPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileRegisterPage(QWidget *parent = nullptr);

    void toRegister();
    LoginRegisterLogic *logic() const { return _logic; }
    LoginTextField *phoneField() const { return _phone; }
    LoginTextField *codeField() const { return _code; }
    LoginTextField *passwordField() const { return _password; }

private:
    QPointer<LoginRegisterLogic> _logic;
    LoginTextField *_phone;
    LoginTextField *_code;
    LoginTextField *_password;
};
