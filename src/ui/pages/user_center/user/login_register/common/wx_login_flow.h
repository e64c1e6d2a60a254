#pragma once
// The requests of the WeChat QR sign-in of the login area: fetch a key, poll it (one check out at
// a time), check a scan's union id and hand a confirmed scan to the login centre. Its view calls
// it; answers land in the shared controller, late ones too, and only a flow that still exists
// polls again. Stopping it (or deleting it) starts no further poll.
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

    // Gives the poller its poll, every periodMs.
    void _setStreamMonitor();
    void loadDataFromNetwork() { _fetchWeiXinLoginQrCodeKey(); }
    void _fetchWeiXinLoginQrCodeKey();
    // The union-id check of a scan that brought one; its answer is handled even after the flow
    // is gone, but only a living flow resumes its poller.
    void _checkWeiXinUnionId(const QString &key, const WeiXinLogin &answer);
    void stop();

    IPollingMonitor &poller() { return _poller; }
    const WeiXinLogin &lastAnswer() const { return _last; }

private:
    void _poll(int count);

    QPointer<LoginRegisterLogic> _logic;
    IPollingMonitor _poller;
    int _periodMs;
    WeiXinLogin _last;
};
