#pragma once
// "/hd_register": sign up with phone, SMS code and password.
#include "common/utils/i_hotkey.h"

#include <QPointer>
#include <QWidget>

class IKeyEventHandler;
class LoginRegisterLogic;
class LoginTextField;

class HDRegisterView : public QWidget {
    Q_OBJECT
public:
    explicit HDRegisterView(QWidget *parent = nullptr);
    ~HDRegisterView() override;

    void _checkAccountExist();
    void _toSendVCode();
    // The hot keys of the view's key scope: Enter registers, Esc goes back, Tab moves the focus.
    void hotkeyCallBack(Hotkey hotkey);
    void changeFocus();
    void toRegister();
    void toWeiXin();
    void toLogin();

    LoginTextField *phoneField() const { return _phone; }
    LoginTextField *codeField() const { return _code; }
    LoginTextField *passwordField() const { return _password; }
    IKeyEventHandler *keyScope() const { return _keys; }

private:
    QPointer<LoginRegisterLogic> _logic;
    LoginTextField *_phone;
    LoginTextField *_code;
    LoginTextField *_password;
    IKeyEventHandler *_keys = nullptr;
    int _tabIndex = 0;
};
