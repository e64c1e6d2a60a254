#pragma once
// "/hd_register": sign up with phone, SMS code and password.
#include <QPointer>
#include <QWidget>

class LoginRegisterLogic;
class LoginTextField;

class HDRegisterView : public QWidget {
    Q_OBJECT
public:
    explicit HDRegisterView(QWidget *parent = nullptr);
    ~HDRegisterView() override;

    void _checkAccountExist();
    void _toSendVCode();
    void changeFocus();
    void toRegister();
    void toWeiXin();
    void toLogin();

    LoginTextField *phoneField() const { return _phone; }
    LoginTextField *codeField() const { return _code; }
    LoginTextField *passwordField() const { return _password; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<LoginRegisterLogic> _logic;
    LoginTextField *_phone;
    LoginTextField *_code;
    LoginTextField *_password;
    int _tabIndex = 0;
};
