/*
 * Runs the WeChat QR sign-in as a chain of asynchronous requests. A fetched key is stored in the
 * controller and starts the poller; each poll then asks for the state of the scan, and its answer
 * sets a final status, goes on to the union id check or the login centre, or resumes polling.
 * _setStreamMonitor has to run before the first fetch, because it gives the poller its work. The
 * request callbacks hold guarded pointers to controller and flow and test each before use, since
 * either may be gone when an answer comes.
 */
#include "ui/pages/user_center/user/login_register/common/wx_login_flow.h"

#include "api_center/api/wei_xin_api.h"
#include "common/utils/mine_log_util.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/login_register/common/login_register_logic.h"

namespace {

// The check runs on the shared controller's context: a flow gone meanwhile only leaves its poller
// where it is.
void checkUnionId(QPointer<LoginRegisterLogic> logic, QPointer<WxLoginFlow> flow, const QString &key,
                  const WeiXinLogin &answer)
{
    if (!logic)
        return;
    WeiXinApi::checkWeiXinUnionId(
        logic.data(),
        [flow, logic, key, answer](BackCode code, const QString &) {
            // This code arrives on the failure path but is no failure: the scan's ids are sent for
            // the key and polling goes on. Other codes end the round with a status and leave the
            // poller paused.
            if (code == BackCode::a02501) {
                WeiXinApi::updateWeiXinKey(QStringLiteral("register"), key, answer.uid, answer.union_id);
                if (flow)
                    flow->poller().resume();
            } else if (logic) {
                logic->qrCodeStatus = code == BackCode::a02500 ? QRCodeStatus::expire : QRCodeStatus::error;
            }
        },
        key,
        [flow](BackCode, const QString &, const Json &) {
            if (flow)
                flow->poller().resume();
        },
        answer.union_id);
}

} // namespace

WxLoginFlow::WxLoginFlow(LoginRegisterLogic *logic, QObject *parent, int periodMs)
    : QObject(parent), _logic(logic), _periodMs(periodMs)
{
}

void WxLoginFlow::_setStreamMonitor()
{
    _poller.setStreamMonitor([this](int count, std::function<void()> done) {
        // The tick is reported done before the request goes out, so it does not wait for the
        // answer; the pause in _poll is what holds back the next check.
        done();
        _poll(count);
    }, _periodMs);
}

WxLoginFlow::~WxLoginFlow() { _poller.stop(); }

void WxLoginFlow::stop() { _poller.stop(); }

void WxLoginFlow::_fetchWeiXinLoginQrCodeKey()
{
    // Stopping first keeps the old key from being polled while a new one is on its way; only a
    // successful fetch starts the poller again.
    _poller.stop();
    if (!_logic)
        return;
    QPointer<WxLoginFlow> self(this);
    QPointer<LoginRegisterLogic> logic = _logic;
    // Answers land in the shared controller (late ones too); only this flow restarts its poller.
    WeiXinApi::createWeiXinLoginQrCode(
        logic.data(),
        [logic](BackCode, const QString &) {
            if (logic)
                logic->qrCodeStatus = QRCodeStatus::error;
        },
        std::nullopt,
        [self, logic](BackCode, const QString &, const QString &key) {
            if (!logic)
                return;
            if (key.isEmpty()) {
                MineLogUtil::log("qrCodeKey qrCodeKey为空");
                logic->qrCodeStatus = QRCodeStatus::error;
                return;
            }
            // The key is stored before the poller starts, because _poll reads it from the
            // controller and skips its turn while it is empty.
            logic->qrCodeKey = key;
            logic->qrCodeStatus = QRCodeStatus::success;
            if (self)
                self->_poller.start();
        });
}

void WxLoginFlow::_poll(int count)
{
    MineLogUtil::log(QStringLiteral("正在轮询第几次: ") + QString::number(count));
    if (!_logic || _logic->qrCodeKey().isEmpty())
        return;
    // The copy ties the answer to the key it was asked for, even if the controller gets a new key
    // in the meantime.
    const QString key = _logic->qrCodeKey();
    // From here only a branch that needs another check resumes the poller, so expire, error,
    // refuse and didBindOther stay final until the next fetch.
    _poller.pause();
    QPointer<WxLoginFlow> self(this);
    QPointer<LoginRegisterLogic> logic = _logic;
    WeiXinApi::userAuthWeiXinCheck(
        logic.data(), key,
        [logic](BackCode code, const QString &) {
            if (logic)
                logic->qrCodeStatus = code == BackCode::a02500 ? QRCodeStatus::expire : QRCodeStatus::error;
        },
        [self, logic, key](BackCode, const QString &, const Json &result) {
            if (!logic)
                return;
            const WeiXinLogin answer = WeiXinLogin::fromJson(result);
            if (self)
                self->_last = answer;
            // The order of the tests matters: a status 1 answer with a union id goes to the check
            // even when it also carries a phone. Status 1 without a union id matches no branch
            // before the last and is polled again.
            if (answer.status == 1 && !answer.union_id.isEmpty()) {
                logic->qrCodeStatus = QRCodeStatus::didScan;
                checkUnionId(logic, self, key, answer);
            } else if (!answer.union_id.isEmpty() && (!answer.phone.isEmpty() || !answer.email.isEmpty())) {
                LoginCenter::instance().weiXinAuthLoginRegister(logic.data(), key, answer, [logic](BackCode, const QString &) {
                    if (logic)
                        logic->qrCodeStatus = QRCodeStatus::error;
                });
            } else if (answer.status == 2) {
                logic->qrCodeStatus = QRCodeStatus::refuse;
            } else if (answer.status == 3) {
                logic->qrCodeStatus = QRCodeStatus::didBindOther;
            } else if (self) {
                self->_poller.resume();
            }
        });
}

void WxLoginFlow::_checkWeiXinUnionId(const QString &key, const WeiXinLogin &answer) { checkUnionId(_logic, this, key, answer); }
