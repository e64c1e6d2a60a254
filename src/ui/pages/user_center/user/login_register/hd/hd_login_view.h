#pragma once
// "/hd_login": sign in by phone and password or SMS code, with the way switch, the agreement
// tick, the WeChat and demo entries and the hidden configuration entry on the top area.
#include "common/utils/i_hotkey.h"

#include <QPointer>
#include <QWidget>

class IKeyEventHandler;
class LoginRegisterLogic;
class LoginTextField;
class QPushButton;

class HDLoginView : public QWidget {
    Q_OBJECT
public:
    explicit HDLoginView(QWidget *parent = nullptr);
    ~HDLoginView() override;

    // The hot keys of the view's key scope: Enter signs in, Tab moves the focus; others do nothing.
    void hotkeyCallBack(Hotkey hotkey);
    void changeFocus();
    void _toSendVCode();
    void _toForgetPassword();
    // The developer entry: hides the keyboard and counts the tap in the controller.
    void tapTopArea();
    void signIn(); // the debounced "登录"

    LoginTextField *phoneField() const { return _phone; }
    LoginTextField *passwordField() const { return _password; }
    LoginTextField *codeField() const { return _code; }
    LoginRegisterLogic *logic() const;
    IKeyEventHandler *keyScope() const { return _keys; }

private:
    void refreshWay();
    QPointer<LoginRegisterLogic> _logic;
    LoginTextField *_phone;
    LoginTextField *_password;
    LoginTextField *_code;
    QPushButton *_wayPassword;
    QPushButton *_wayCode;
    QPushButton *_forget;
    IKeyEventHandler *_keys = nullptr;
    int _tabIndex = 0;
};
