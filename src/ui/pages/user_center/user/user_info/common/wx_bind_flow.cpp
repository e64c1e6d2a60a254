/*
 * Drives the polling that finds out whether a WeChat scan has been confirmed. Each check that is
 * sent pauses the monitor first; its answer then resumes the polling, ends it through onBound, or
 * leaves it paused with an outcome in the controller's qrCodeStatus. A fresh scan goes through the
 * union id check before polling continues. Answers can outlive the flow or the controller, so the
 * callbacks hold both in QPointers.
 */
#include "ui/pages/user_center/user/user_info/common/wx_bind_flow.h"

#include "api_center/api/wei_xin_api.h"
#include "common/utils/mine_log_util.h"
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"

#include <QTimer>

WxBindFlow::WxBindFlow(UserInfoLogic *logic, std::function<void()> onBound, QObject *parent, int periodMs, int showDelayMs)
    : QObject(parent), _logic(logic), _onBound(std::move(onBound)), _showDelayMs(showDelayMs)
{
    // done runs before the check is sent, so it does not wait for the answer; the pause in _poll
    // does that.
    _poller.setStreamMonitor([this](int count, std::function<void()> done) {
        done();
        _poll(count);
    }, periodMs, 2000000);
}

WxBindFlow::~WxBindFlow() { _poller.stop(); }

void WxBindFlow::stop() { _poller.stop(); }

void WxBindFlow::open()
{
    _poller.stop();
    // With this as context the shot is dropped if the flow is destroyed during the delay.
    QTimer::singleShot(_showDelayMs, this, [this] {
        if (!_logic)
            return;
        _logic->qrCodeStatus = QRCodeStatus::success;
        _poller.start();
    });
}

void WxBindFlow::refresh()
{
    _poller.stop();
    if (!_logic)
        return;
    QPointer<WxBindFlow> self(this);
    // Without a new key the poller stays stopped, and another refresh is needed.
    _logic->refreshBindKey([self](bool ok) {
        if (ok && self)
            self->_poller.start();
    });
}

void WxBindFlow::_poll(int count)
{
    MineLogUtil::log(QStringLiteral("绑定微信轮询第几次: ") + QString::number(count));
    // Returning before the pause leaves the monitor running, so a later tick can try again.
    if (!_logic || _logic->qrCodeKey.isEmpty())
        return;
    const QString key = _logic->qrCodeKey;
    _poller.pause();
    QPointer<WxBindFlow> self(this);
    QPointer<UserInfoLogic> logic = _logic;
    WeiXinApi::userAuthWeiXinCheck(
        this, key,
        [logic](BackCode code, const QString &) {
            // Neither outcome resumes the monitor; it stays paused until refresh() stops and
            // restarts it.
            if (logic)
                logic->qrCodeStatus = code == BackCode::a02500 ? QRCodeStatus::expire : QRCodeStatus::error;
        },
        [self, logic, key](BackCode, const QString &, const Json &result) {
            if (!self || !logic)
                return;
            const WeiXinLogin w = WeiXinLogin::fromJson(result);
            self->_last = w;
            // Status 5 counts as bound only with a union id, a positive uid and a phone or email.
            // With uid 0 it falls to the last branch and is polled again, as is status 1 without a
            // union id.
            if (w.status == 1 && !w.union_id.isEmpty()) {
                logic->qrCodeStatus = QRCodeStatus::didScan;
                self->_checkWeiXinUnionId(key, w);
            } else if (!w.union_id.isEmpty() && w.uid > 0 && w.status == 5 && (!w.phone.isEmpty() || !w.email.isEmpty())) {
                self->_poller.stop();
                if (self->_onBound)
                    self->_onBound();
            } else if (w.status == 2) {
                logic->qrCodeStatus = QRCodeStatus::refuse;
            } else if (w.status == 3) {
                logic->qrCodeStatus = QRCodeStatus::didBindOther;
            } else {
                self->_poller.resume();
            }
        });
}

void WxBindFlow::_checkWeiXinUnionId(const QString &key, const WeiXinLogin &answer)
{
    QPointer<WxBindFlow> self(this);
    QPointer<UserInfoLogic> logic = _logic;
    WeiXinApi::checkWeiXinUnionId(
        this,
        [self, logic, key, answer](BackCode code, const QString &) {
            // For this code the key is updated with the scanned identity and polling goes on; the
            // binding itself is reported by a later poll.
            if (code == BackCode::a02501) {
                WeiXinApi::updateWeiXinKey(QStringLiteral("bind"), key, answer.uid, answer.union_id);
                if (self)
                    self->_poller.resume();
            } else if (logic) {
                logic->qrCodeStatus = code == BackCode::a02500 ? QRCodeStatus::expire : QRCodeStatus::error;
            }
        },
        key,
        [self](BackCode, const QString &, const Json &) {
            if (self)
                self->_poller.resume();
        },
        answer.union_id);
}
