#pragma once
// The desktop WeChat binding dialog: a nested navigator whose step 1 proves the account's phone
// by SMS and asks for a binding key, and whose step 2 shows the key as a QR code until WeChat
// confirms the scan.
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"

#include <QPointer>
#include <QWidget>

class ICustomButton;
class LoginTextField;
class Navigator;
class QLabel;
class QPushButton;
class Route;
class WeiXinAuthQRCode;
class WxBindFlow;

class HDBindWxView : public QWidget {
    Q_OBJECT
public:
    explicit HDBindWxView(QWidget *parent = nullptr);
    Navigator *navigator() const { return _nav; }

private:
    Navigator *_nav;
};

class HDBindWxFirstView : public QWidget {
    Q_OBJECT
public:
    explicit HDBindWxFirstView(QWidget *parent = nullptr);
    // Shows HDBindWxView as a dialog (only its own controls close it).
    static Route *show();

    UserInfoLogic *logic() const { return _logic; }
    QString phoneText() const;
    LoginTextField *codeField() const { return _code; }
    QPushButton *sendButton() const;
    ICustomButton *nextButton() const { return _next; }

private:
    LoginTextField *_layoutVCode();
    QPushButton *_vCodeSuffix();
    void _toSendVCode();
    void _toNext();

    QPointer<UserInfoLogic> _logic;
    QLabel *_phone;
    LoginTextField *_code;
    ICustomButton *_next;
};

class HDBindWxSecondView : public QWidget {
    Q_OBJECT
public:
    explicit HDBindWxSecondView(QWidget *parent = nullptr);
    ~HDBindWxSecondView() override;

    // Poll period and the delay before the first poll (tests shorten them).
    static int &pollPeriodMs();
    static int &showDelayMs();

    UserInfoLogic *logic() const { return _logic; }
    WeiXinAuthQRCode *panel() const { return _panel; }
    WxBindFlow *flow() const { return _flow; }

private:
    void _bound();
    QPointer<UserInfoLogic> _logic;
    WeiXinAuthQRCode *_panel;
    WxBindFlow *_flow;
};
