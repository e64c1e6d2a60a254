#pragma once
// The desktop account deletion dialog: step 1 proves the account's phone by SMS and asks the
// cloud to delete the account; step 2 says it was accepted and offers only to quit.
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class LoginTextField;
class Navigator;
class QLabel;
class QPushButton;
class Route;

class HDLogOffView : public QWidget {
    Q_OBJECT
public:
    explicit HDLogOffView(QWidget *parent = nullptr);
    Navigator *navigator() const { return _nav; }

private:
    Navigator *_nav;
};

class HDLogOffFirstView : public QWidget {
    Q_OBJECT
public:
    explicit HDLogOffFirstView(QWidget *parent = nullptr);
    // Shows HDLogOffView as a dialog (a tap outside or a back action does not close it).
    static Route *show();

    UserInfoLogic *logic() const { return _logic; }
    QString phoneText() const;
    LoginTextField *codeField() const { return _code; }
    QPushButton *sendButton() const;
    QPushButton *logOffButton() const { return _logOff; }

    void _toSendVCode();
    void _toLogOffAccount();

private:
    LoginTextField *_layoutVCode();
    QPushButton *_vCodeSuffix();
    void _checkAccountPhoneExist(std::function<void()> registered);
    void _todoCancelAccount();
    // The account is gone: the stored login goes too and step 2 opens. Runs also when the dialog
    // has closed meanwhile.
    static void _logOffSuccess();

    QPointer<UserInfoLogic> _logic;
    QLabel *_phone;
    LoginTextField *_code;
    QPushButton *_logOff;
};

class HDLogOffSecondView : public QWidget {
    Q_OBJECT
public:
    explicit HDLogOffSecondView(QWidget *parent = nullptr);
    QPushButton *exitButton() const { return _exit; }

private:
    QPushButton *_exit;
};
