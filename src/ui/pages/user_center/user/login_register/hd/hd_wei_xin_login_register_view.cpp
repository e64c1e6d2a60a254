/*
 * Shows a WeChat QR code for signing in or up and offers a button to the phone sign-up view. The
 * key and its status live in the LoginRegisterLogic, while a WxLoginFlow does the fetching and
 * polling behind the thin forwarding methods here. Data flows one way: a change of key or status
 * in the logic triggers refresh(), which hands both to the panel. The constructor connects these
 * signals before it starts the flow, and the destructor stops the flow first.
 */
#include "ui/pages/user_center/user/login_register/hd/hd_wei_xin_login_register_view.h"

#include "common/utils/mine_log_util.h"
#include "common/helper_center/call_context.h"
#include "router/i_router.h"
#include "ui/pages/user_center/user/login_register/common/login_register_logic.h"
#include "ui/pages/user_center/user/login_register/common/view/login_widgets.h"
#include "ui/pages/user_center/user/login_register/common/view/wei_xin_auth_qr_code.h"
#include "ui/pages/user_center/user/login_register/common/wx_login_flow.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QVBoxLayout>

// The origin is narrowed to two values: registerView stays, and whatever else the caller passes
// becomes loginView, so titleText() needs just two cases.
HDWeiXinLoginRegisterView::HDWeiXinLoginRegisterView(const SendArguments &arguments, QWidget *parent)
    : QWidget(parent), _origin(arguments.where == FromWhere::registerView ? FromWhere::registerView : FromWhere::loginView)
{
    setObjectName(QStringLiteral("HDWeiXinLoginRegisterView"));
    IWidgetUtil::fillBackground(this, Qt::white);
    _logic = LoginRegisterLogic::obtain();
    // The route key in this list tells other code that the view is open; _toRegister() looks up
    // "/hd_register" in the same list, and the destructor takes this entry out again.
    _logic->navRouterKeys << QStringLiteral("/hd_wx_login_register");
    _flow = new WxLoginFlow(_logic, this);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(loginui::backBar());
    auto *mid = new QVBoxLayout;
    mid->setContentsMargins(LoginRegisterLogic::marginLR, 20, LoginRegisterLogic::marginLR, 0);
    mid->addWidget(loginui::title(QStringLiteral("欢迎老板！"), 17));
    _title = loginui::title(titleText(), 20);
    _title->setObjectName(QStringLiteral("wxTitle"));
    mid->addWidget(_title);
    mid->addSpacing(30);
    // The panel starts with the state the logic holds now; later states arrive through refresh().
    // Its callback asks for a new key.
    _panel = new WeiXinAuthQRCode(WhereWxAuth::scanQrCodeLoginRegister, _logic->qrCodeKey(), _logic->qrCodeStatus(), [this] {
        MineLogUtil::log("点击刷新");
        _fetchWeiXinLoginQrCodeKey();
    });
    mid->addWidget(_panel, 0, Qt::AlignHCenter);
    mid->addSpacing(30);
    auto *phone = loginui::iconButton(QStringLiteral("手机号注册"), QStringLiteral("phoneRegister"), QStringLiteral("icon_phone"), 160);
    connect(phone, &QPushButton::clicked, this, &HDWeiXinLoginRegisterView::_toRegister);
    mid->addWidget(phone, 0, Qt::AlignHCenter);
    col->addLayout(mid);
    col->addStretch();

    connect(&_logic->qrCodeKey, &RxBase::changed, this, &HDWeiXinLoginRegisterView::refresh);
    connect(&_logic->qrCodeStatus, &RxBase::changed, this, &HDWeiXinLoginRegisterView::refresh);
    _setStreamMonitor();
    loadDataFromNetwork();
}

void HDWeiXinLoginRegisterView::_setStreamMonitor() { _flow->_setStreamMonitor(); }

void HDWeiXinLoginRegisterView::loadDataFromNetwork() { _fetchWeiXinLoginQrCodeKey(); }

void HDWeiXinLoginRegisterView::_fetchWeiXinLoginQrCodeKey() { _flow->_fetchWeiXinLoginQrCodeKey(); }

void HDWeiXinLoginRegisterView::_checkWeiXinUnionId(const QString &key, const WeiXinLogin &answer)
{
    _flow->_checkWeiXinUnionId(key, answer);
}

HDWeiXinLoginRegisterView::~HDWeiXinLoginRegisterView()
{
    // The flow is stopped here in the destructor body, before QWidget's own destructor deletes the
    // child objects.
    _flow->stop();
    if (_logic)
        _logic->navRouterKeys.removeAll(QStringLiteral("/hd_wx_login_register"));
}

QString HDWeiXinLoginRegisterView::titleText() const
{
    return _origin == FromWhere::registerView ? QStringLiteral("微信扫码注册") : QStringLiteral("微信扫码登录");
}

void HDWeiXinLoginRegisterView::refresh()
{
    if (!_logic)
        return;
    MineLogUtil::log(QStringLiteral("WeiXinAuthQRCode: ") + _logic->qrCodeKey());
    _panel->setState(_logic->qrCodeKey(), _logic->qrCodeStatus());
}

void HDWeiXinLoginRegisterView::_toRegister()
{
    // If the register view is already on the stack, the code goes back to it instead of pushing a
    // second one.
    if (_logic && _logic->navRouterKeys.contains(QStringLiteral("/hd_register"))) {
        PopArguments back;
        back.routerKey = QStringLiteral("/hd_wx_login_register");
        back.removeToRouterKey = QStringLiteral("/hd_register");
        IRouter::popUntil(back, NestNavID::loginRegister);
        return;
    }
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_register")), NestNavID::loginRegister,
                            CallContext::guard(this, [this](const PopArguments &r) {
                                // An empty result leaves the title alone. Any other result turns
                                // this view into the sign-up variant, so the title changes from
                                // "微信扫码登录" to "微信扫码注册".
                                if (r.isEmpty)
                                    return;
                                _origin = FromWhere::registerView;
                                _title->setText(titleText());
                            }));
}
