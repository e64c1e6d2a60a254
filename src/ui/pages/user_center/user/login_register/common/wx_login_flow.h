#pragma once
// The WeChat QR sign-in of the login area: fetch a key, poll it every two seconds (one check
// out at a time), and hand a confirmed scan to the login centre. Owned by its view; stopping
// it (or deleting it) starts no further poll.
#include "api_center/model/user/user.h"
#include "ui/component/polling/i_polling_monitor.h"

#include <QObject>
#include <QPointer>

class LoginRegisterLogic;

class WxLoginFlow : public QObject {
    Q_OBJECT
public:
    // periodMs: time between polls (tests shorten it).
    explicit WxLoginFlow(LoginRegisterLogic *logic, QObject *parent = nullptr, int periodMs = 2000);
    ~WxLoginFlow() override;

    void loadDataFromNetwork() { _fetchWeiXinLoginQrCodeKey(); }
    void _fetchWeiXinLoginQrCodeKey();
    void stop();

    IPollingMonitor &poller() { return _poller; }
    const WeiXinLogin &lastAnswer() const { return _last; }

private:
    void _poll(int count);
    void _checkWeiXinUnionId(const QString &key, const WeiXinLogin &answer);

    QPointer<LoginRegisterLogic> _logic;
    IPollingMonitor _poller;
    WeiXinLogin _last;
};
