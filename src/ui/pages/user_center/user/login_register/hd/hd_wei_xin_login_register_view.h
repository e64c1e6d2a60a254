#pragma once
// "/hd_wx_login_register": the WeChat QR sign-in (or sign-up) of the login area.
#include "common/enum/shared_enums.h"
#include "router/router_arguments.h"

#include <QPointer>
#include <QWidget>

class LoginRegisterLogic;
class QLabel;
class WeiXinAuthQRCode;
class WxLoginFlow;

class HDWeiXinLoginRegisterView : public QWidget {
    Q_OBJECT
public:
    explicit HDWeiXinLoginRegisterView(const SendArguments &arguments, QWidget *parent = nullptr);
    ~HDWeiXinLoginRegisterView() override;

    FromWhere origin() const { return _origin; }
    QString titleText() const;
    WeiXinAuthQRCode *panel() const { return _panel; }
    WxLoginFlow *flow() const { return _flow; }
    void _toRegister();

private:
    void refresh();
    FromWhere _origin;
    QPointer<LoginRegisterLogic> _logic;
    WxLoginFlow *_flow;
    QLabel *_title;
    WeiXinAuthQRCode *_panel;
};
