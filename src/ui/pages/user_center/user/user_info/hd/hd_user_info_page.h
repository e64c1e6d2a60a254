#pragma once
// "/hd_user_info": the signed-in person's account (avatar, nickname, phone, password, WeChat)
// and the entries that change it, each opening its dialog; deletion at the bottom.
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

class HDUserInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit HDUserInfoPage(QWidget *parent = nullptr);

    UserInfoLogic *logic() const { return _logic; }
    void rebuild();

    QString nicknameText() const;
    QString phoneText() const;
    QString weiXinText() const;
    QPushButton *weiXinButton() const { return _wxButton; }
    QPushButton *destroyButton() const { return _destroy; }

    // The entries (also what the page's buttons run).
    void _toModifyNickname();
    void _toModifyPhone();
    void _toModifyPassword();
    void _toHandleWeiXin();
    void _destroyUserAccount();

protected:
    void showEvent(QShowEvent *) override;

private:
    QPointer<UserInfoLogic> _logic;
    QWidget *_avatarBox;
    QWidget *_avatar = nullptr;
    QLabel *_nickname, *_phone, *_weiXin;
    QPushButton *_wxButton, *_destroy;
    bool _shown = false;
};
