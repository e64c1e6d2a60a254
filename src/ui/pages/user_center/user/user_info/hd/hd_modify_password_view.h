#pragma once
// The desktop password change: old password and the new one twice; the cloud judges the old one.
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"

#include <QPointer>
#include <QWidget>

class LoginTextField;
class QPushButton;
class Route;

class HdModifyPasswordView : public QWidget {
    Q_OBJECT
public:
    explicit HdModifyPasswordView(QWidget *parent = nullptr);
    static Route *show();

    UserInfoLogic *logic() const { return _logic; }
    LoginTextField *oldField() const { return _old; }
    LoginTextField *newField() const { return _new; }
    LoginTextField *sureField() const { return _sure; }
    // The eye of a field: "old", "new" or "sure".
    QPushButton *eye(const QString &which) const;

    void _clickSure();

private:
    LoginTextField *_layoutOldPassword();
    LoginTextField *_layoutNewPassword();
    LoginTextField *_layoutSurePassword();
    QPushButton *_passwordSuffix(const QString &which);
    QPointer<UserInfoLogic> _logic;
    LoginTextField *_old, *_new, *_sure;
};
