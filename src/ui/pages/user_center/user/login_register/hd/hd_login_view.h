#pragma once
// "/hd_login": sign in by phone and password or SMS code, with the way switch, the agreement
// tick, the WeChat and demo entries and the hidden configuration entry on the top area.
#include <QPointer>
#include <QWidget>

class LoginRegisterLogic;
class LoginTextField;
class QPushButton;

class HDLoginView : public QWidget {
    Q_OBJECT
public:
    explicit HDLoginView(QWidget *parent = nullptr);
    ~HDLoginView() override;

    void changeFocus();
    void _toSendVCode();
    void tapTopArea();
    void signIn(); // the debounced "登录"

    LoginTextField *phoneField() const { return _phone; }
    LoginTextField *passwordField() const { return _password; }
    LoginTextField *codeField() const { return _code; }
    LoginRegisterLogic *logic() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshWay();
    QPointer<LoginRegisterLogic> _logic;
    LoginTextField *_phone;
    LoginTextField *_password;
    LoginTextField *_code;
    QPushButton *_wayPassword;
    QPushButton *_wayCode;
    QPushButton *_forget;
    int _tabIndex = 0;
};
