#pragma once
// "/hd_wx_login_register": the WeChat QR sign-in (or sign-up) of the login area.
#include "common/enum/shared_enums.h"
#include "router/router_arguments.h"

#include <QPointer>
#include <QWidget>

class LoginRegisterLogic;
class QLabel;
class WeiXinAuthQRCode;
struct WeiXinLogin;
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
    // The poller's poll, every two seconds.
    void _setStreamMonitor();
    // Fetches the key (at creation).
    void loadDataFromNetwork();
    // A new key: the poller stops until it has come (at creation and on every refresh).
    void _fetchWeiXinLoginQrCodeKey();
    void _checkWeiXinUnionId(const QString &key, const WeiXinLogin &answer);

private:
    void refresh();
    FromWhere _origin;
    QPointer<LoginRegisterLogic> _logic;
    WxLoginFlow *_flow;
    QLabel *_title;
    WeiXinAuthQRCode *_panel;
};
