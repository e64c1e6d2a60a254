/*
 * Shows the two-step WeChat binding dialog: a host with a nested navigator, a page that asks for
 * the SMS code, and a page with the QR code. The pages share no pointers to each other; the first
 * has the controller store a key in qrCodeKey, and the second reads it from there. On the second
 * page a WxBindFlow polls that key and writes its findings to qrCodeStatus, whose changed signal
 * redraws the QR panel. A confirmed binding comes back through _bound, which updates the
 * controller and closes the dialog.
 */
#include "ui/pages/user_center/user/user_info/hd/hd_bind_wx_view.h"

#include "common/enum/shared_enums.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/login_register/common/view/wei_xin_auth_qr_code.h"
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"
#include "ui/pages/user_center/user/user_info/common/user_info_widgets.h"
#include "ui/pages/user_center/user/user_info/common/wx_bind_flow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The panel height both steps share, so the dialog does not jump between them.
constexpr int kBindPanelHeight = 580;

// The fixed caption width lines up the values of the rows under each other; the stretch gives the
// value the remaining width.
QHBoxLayout *bindWxRow(const QString &caption, QWidget *value)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    QLabel *c = ucui::caption(caption, 16);
    c->setFixedWidth(72);
    row->addWidget(c);
    row->addWidget(value, 1);
    return row;
}

} // namespace

// ---- host ----

HDBindWxView::HDBindWxView(QWidget *parent) : QWidget(parent)
{
    // Set before the navigator is built, because stepDialogNavigator logs a failed start under
    // this name.
    setObjectName(QStringLiteral("HDBindWxView"));
    _nav = ucui::stepDialogNavigator(this, NestNavID::bindWeiXin, QStringLiteral("bindWxNavigator"), QStringLiteral("/hd_bind_wx_1"), kBindPanelHeight);
}

// ---- step 1 ----

HDBindWxFirstView::HDBindWxFirstView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDBindWxFirstView"));
    // Has to come before the fields are built, since phoneLine and _layoutVCode dereference the
    // controller.
    _logic = UserInfoLogic::obtain();
    QWidget *card = ucui::panel(QStringLiteral("bindWxFirstCard"), this);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(card);

    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 28);
    col->setSpacing(16);
    col->addWidget(ucui::closeBar(QString(), [] {
        IKeyboard::hide();
        IRouter::pop();
    }));
    col->addWidget(ucui::title(QStringLiteral("绑定微信"), 20), 0, Qt::AlignHCenter);
    col->addWidget(new StepIndicator(1, FromWhere::bindWeiXin), 0, Qt::AlignHCenter);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(48, 8, 48, 0);
    body->setSpacing(18);
    // The caption is empty because the row supplies its own, so phoneText() returns the bare
    // showPhone() text.
    _phone = ucui::phoneLine(_logic, QString(), 16);
    body->addLayout(bindWxRow(QStringLiteral("手机号："), _phone));
    _code = _layoutVCode();
    body->addLayout(bindWxRow(QStringLiteral("验证码："), _code));
    col->addLayout(body);
    col->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(48, 0, 48, 0);
    buttons->addStretch();
    // The button's own debounce holds a second tap within the second.
    QPointer<HDBindWxFirstView> self(this);
    _next = new ICustomButton({.text = QStringLiteral("下一步"), .width = 120, .height = 40, .onTap = [self] {
                                   if (self)
                                       self->_toNext();
                               }});
    _next->setObjectName(QStringLiteral("next"));
    buttons->addWidget(_next);
    col->addLayout(buttons);
}

LoginTextField *HDBindWxFirstView::_layoutVCode()
{
    return ucui::vCodeField(_logic, &UserInfoLogic::vCode, _vCodeSuffix());
}

QPushButton *HDBindWxFirstView::_vCodeSuffix()
{
    return ucui::vCodeSuffix(_logic, [this] { _toSendVCode(); });
}

QString HDBindWxFirstView::phoneText() const { return _phone->text(); }

// The name sendCode is not set in this class but expected from the login page's button builder;
// findChild gives null when no child carries it.
QPushButton *HDBindWxFirstView::sendButton() const { return _code->findChild<QPushButton *>(QStringLiteral("sendCode")); }

void HDBindWxFirstView::_toSendVCode()
{
    if (_logic)
        _logic->sendBindVCode();
}

void HDBindWxFirstView::_toNext()
{
    if (!_logic)
        return;
    // The jump sits in the callback, so the second page opens only once a key is stored; otherwise
    // this page stays. The navigator id must be the one HDBindWxView registered, or the route
    // would not open inside this dialog.
    _logic->toNextBind([] {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_bind_wx_2"), ITransition::push, FromWhere::none),
                                NestNavID::bindWeiXin);
    });
}

// Opens the host rather than this page; the host's navigator starts on the first step's route.
Route *HDBindWxFirstView::show() { return iShowCommonAlert(new HDBindWxView); }

// ---- step 2 ----

int &HDBindWxSecondView::pollPeriodMs()
{
    // Handed out by reference so that it can be changed. The value is read when a second page is
    // constructed, so a later change does not affect a flow that already exists.
    static int ms = 2000;
    return ms;
}

int &HDBindWxSecondView::showDelayMs()
{
    static int ms = 500;
    return ms;
}

HDBindWxSecondView::HDBindWxSecondView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDBindWxSecondView"));
    _logic = UserInfoLogic::obtain();
    QWidget *card = ucui::panel(QStringLiteral("bindWxSecondCard"), this);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(card);

    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 20);
    col->setSpacing(10);
    QPointer<UserInfoLogic> logic = _logic;
    col->addWidget(ucui::closeBar(QString(), [logic] {
        // With the key empty, a poll that still fires before the page is gone returns without
        // sending a check.
        if (logic)
            logic->qrCodeKey.clear();
        IRouter::pop();
    }));
    col->addWidget(ucui::title(QStringLiteral("绑定微信"), 20), 0, Qt::AlignHCenter);
    col->addWidget(new StepIndicator(2, FromWhere::bindWeiXin), 0, Qt::AlignHCenter);
    // Created before the panel, whose refresh callback uses it. Nothing is polled until open() is
    // called at the end.
    _flow = new WxBindFlow(_logic, [this] { _bound(); }, this, pollPeriodMs(), showDelayMs());
    _panel = new WeiXinAuthQRCode(WhereWxAuth::scanQrCodeBind, _logic->qrCodeKey, _logic->qrCodeStatus(), [this] {
        MineLogUtil::log(QStringLiteral("点击刷新"));
        _flow->refresh();
    });
    col->addWidget(_panel, 0, Qt::AlignHCenter);
    col->addStretch();
    // The key is passed along with the status, so after a refresh the panel gets the new key as
    // well.
    connect(&_logic->qrCodeStatus, &RxBase::changed, this, [this] {
        if (_logic)
            _panel->setState(_logic->qrCodeKey, _logic->qrCodeStatus());
    });
    // Clears what an earlier opening may have left, such as expire. It comes after the connection
    // so that the panel sees the reset, and before open(), which sets success after the delay.
    _logic->qrCodeStatus = QRCodeStatus::none;
    _flow->open();
}

// The flow is a child and is destroyed only after this body, in the base destructor. Stopping it
// first keeps a poll from calling back into a half-destroyed page.
HDBindWxSecondView::~HDBindWxSecondView() { _flow->stop(); }

// Called by the flow after it has stopped its poller. The controller is updated before the pop, so
// the operator already reads bound when the dialog closes.
void HDBindWxSecondView::_bound()
{
    IToast::showToast(QStringLiteral("绑定成功"));
    if (_logic)
        _logic->markWeiXinBound();
    IRouter::pop();
}
