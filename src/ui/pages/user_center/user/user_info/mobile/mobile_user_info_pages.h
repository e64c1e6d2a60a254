#pragma once
// The phone layout of the user centre: the account page and the pages it pushes (password,
// phone, WeChat binding, deletion) with the deletion's result dialog, over the one controller.
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"

#include <QPointer>
#include <functional>
#include <QWidget>

class CircleAvatarCell;
class ICustomButton;
class IArrowChooseCell;
class LoginTextField;
class QLabel;
class QPushButton;
class Route;

class MobileUserInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileUserInfoPage(QWidget *parent = nullptr);
    UserInfoLogic *logic() const { return _logic; }
    void rebuild();
    // The content text of a row ("昵称", "手机号", "微信", ...), or its hint when it has none.
    QString rowText(const QString &caption) const;
    IArrowChooseCell *row(const QString &caption) const;
    // The 40-unit round picture of the "头像" row.
    CircleAvatarCell *avatar() const;

protected:
    void showEvent(QShowEvent *) override;

private:
    QPointer<UserInfoLogic> _logic;
    bool _shown = false;
};

class MobileModifyPasswordPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileModifyPasswordPage(QWidget *parent = nullptr);
    LoginTextField *field(const QString &which) const;
    void _onTapSure();

private:
    QWidget *_layoutTitle();
    QWidget *_layoutBody();
    LoginTextField *_layoutOldPassword();
    LoginTextField *_layoutNewPassword();
    LoginTextField *_layoutSurePassword();
    QPushButton *_passwordSuffix(const QString &which);
    QPushButton *_layoutButton();

    QPointer<UserInfoLogic> _logic;
};

class MobileModifyPhonePage : public QWidget {
    Q_OBJECT
public:
    explicit MobileModifyPhonePage(QWidget *parent = nullptr);
    LoginTextField *phoneField() const { return _phone; }
    LoginTextField *codeField() const { return _code; }
    ICustomButton *sureButton() const { return _sure; }
    void _onTapSure();

private:
    LoginTextField *_layoutPhone();
    LoginTextField *_layoutVCode();
    QPushButton *_vCodeSuffix();
    void _toSendVCode();

    QPointer<UserInfoLogic> _logic;
    LoginTextField *_phone;
    LoginTextField *_code;
    ICustomButton *_sure;
};

class MobileBindWxPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileBindWxPage(QWidget *parent = nullptr);
    LoginTextField *codeField() const { return _code; }
    ICustomButton *bindButton() const { return _bind; }

private:
    LoginTextField *_layoutVCode();
    QPushButton *_vCodeSuffix();
    void _toSendVCode();
    void _toNextBind();
    void _toOpenWeiXinAuth();

    QPointer<UserInfoLogic> _logic;
    LoginTextField *_code;
    ICustomButton *_bind;
};

class MobileLogOffPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileLogOffPage(QWidget *parent = nullptr);
    LoginTextField *codeField() const { return _code; }
    ICustomButton *logOffButton() const { return _logOff; }
    void _toLogOffAccount();

private:
    LoginTextField *_layoutVCode();
    QPushButton *_vCodeSuffix();
    // The code request: the registration check first, the code only for a registered phone.
    void _toSendVCode();
    void _checkAccountPhoneExist(std::function<void()> registered);
    void _todoCancelAccount();
    // The account is gone: the stored login goes too, and only quitting is offered. Runs also
    // when the page has closed meanwhile.
    static void _logOffSuccess();

    QPointer<UserInfoLogic> _logic;
    LoginTextField *_code;
    ICustomButton *_logOff;
};

class MobileLogOffSuccessView : public QWidget {
    Q_OBJECT
public:
    explicit MobileLogOffSuccessView(QWidget *parent = nullptr);
    // Shown over everything; only "退出软件" leaves it.
    static Route *show();
};

void registerMobileUserInfoPages();
