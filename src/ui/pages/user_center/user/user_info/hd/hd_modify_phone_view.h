#pragma once
// The desktop phone change: the new number with its country code and the SMS code sent to it.
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"

#include <QPointer>
#include <QWidget>

class LoginTextField;
class QPushButton;
class Route;

class HDModifyPhoneView : public QWidget {
    Q_OBJECT
public:
    explicit HDModifyPhoneView(QWidget *parent = nullptr);
    // Shows the view as a dialog (a tap outside or a back action does not close it).
    static Route *show();

    UserInfoLogic *logic() const { return _logic; }
    LoginTextField *phoneField() const { return _phone; }
    LoginTextField *codeField() const { return _code; }
    QPushButton *sendButton() const;

    void _toSendVCode();
    void _onTapSure();
    void _chooseCCode();

private:
    LoginTextField *_layoutPhone();
    LoginTextField *_layoutVCode();
    QPushButton *_vCodeSuffix();

    QPointer<UserInfoLogic> _logic;
    LoginTextField *_phone;
    LoginTextField *_code;
};
