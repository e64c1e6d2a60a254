#pragma once
// Step 2 of the desktop WeChat binding: poll the binding key every two seconds (one check out at
// a time) until the scan is confirmed; expired, refused, bound-elsewhere and failed keys stop the
// polling until a refresh brings a new key. Owned by its view; stopping it starts no further poll.
#include "api_center/model/user/user.h"
#include "ui/component/polling/i_polling_monitor.h"

#include <QObject>
#include <QPointer>
#include <functional>

class UserInfoLogic;

class WxBindFlow : public QObject {
    Q_OBJECT
public:
    // periodMs: time between polls; showDelayMs: from opening to the first poll (tests shorten both).
    WxBindFlow(UserInfoLogic *logic, std::function<void()> onBound, QObject *parent = nullptr, int periodMs = 2000,
               int showDelayMs = 500);
    ~WxBindFlow() override;

    // Opening: the key step 1 stored is shown half a second later and polled.
    void open();
    // The cover's refresh: a new key for the same code.
    void refresh();
    void stop();

    IPollingMonitor &poller() { return _poller; }
    const WeiXinLogin &lastAnswer() const { return _last; }

private:
    void _poll(int count);
    void _checkWeiXinUnionId(const QString &key, const WeiXinLogin &answer);

    QPointer<UserInfoLogic> _logic;
    std::function<void()> _onBound;
    IPollingMonitor _poller;
    WeiXinLogin _last;
    int _showDelayMs;
};
