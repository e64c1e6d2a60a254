/*
 * Builds the sign-up page and links it to the shared controller and LoginCenter. Fields store each
 * edit, trimmed, in the register part of LoginCenter, and the controller's signals bring changes
 * of the dialling code and password visibility back to the widgets. The register button, a field's
 * submit and Enter all go through toRegister, debounced under one name. The links to sign-in and
 * WeChat consult navRouterKeys, the shared list of open pages, to go back to a page that is
 * already open rather than push it again.
 */
#include "ui/pages/user_center/user/login_register/hd/hd_register_view.h"

#include "api_center/api/user_api.h"
#include "common/helper_center/call_context.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_logic.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_page.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/login_register/common/login_register_logic.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/login_register/common/view/login_widgets.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QVBoxLayout>

namespace {
const QString kAgreeFirstRegister = QStringLiteral("请先认真阅读并勾选同意用户协议、隐私协议");
}

HDRegisterView::HDRegisterView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDRegisterView"));
    IWidgetUtil::fillBackground(this, Qt::white);
    _logic = LoginRegisterLogic::obtain();
    MineLogUtil::log(QStringLiteral("navRouterKeys navRouterKeys: ") + _logic->navRouterKeys.join(QLatin1Char(',')));
    // Added while the view lives and removed in the destructor; toLogin and toWeiXin rely on such
    // entries to know which pages they can pop back to.
    _logic->navRouterKeys << QStringLiteral("/hd_register");
    LoginCenter &center = LoginCenter::instance();
    // The number typed on the sign-in page is carried over, and this runs before the phone field
    // reads its initial text.
    center.registerSend.userAcct.phone = center.vCodeLoginSend.userAcct.phone;
    // The password field below starts empty, so the stored one is cleared to match; otherwise an
    // old password could be sent that the user does not see.
    center.registerSend.userAcct.password.clear();

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(loginui::backBar());
    auto *mid = new QVBoxLayout;
    mid->setContentsMargins(LoginRegisterLogic::marginLR, 20, LoginRegisterLogic::marginLR, 0);
    mid->setSpacing(16);
    mid->addWidget(loginui::title(QStringLiteral("欢迎老板！"), 17));
    mid->addWidget(loginui::title(QStringLiteral("注册VelmoraAI零售"), 20));

    LoginTextFieldArgs phone;
    phone.key = QStringLiteral("prefixCCode");
    phone.prefixText = QStringLiteral("+") + _logic->ccode();
    phone.keyboard = LoginKeyboard::phone;
    phone.maxLength = 15;
    phone.hint = iTr(QStringLiteral("请输入手机号"));
    phone.initialText = center.registerSend.userAcct.phone;
    phone.onChange = [](const QString &t) { LoginCenter::instance().registerSend.userAcct.phone = t.trimmed(); };
    // Submitting from any of the three fields tries to register; nothing here checks that the
    // others are filled in.
    phone.onSubmit = [this](const QString &) { toRegister(); };
    phone.prefixTap = [this] {
        // The chooser's callback holds the controller and not the view, as the choice may come
        // after this page has closed.
        QPointer<LoginRegisterLogic> logic = _logic;
        loginui::openCCodeChooser(this, true, [logic](const QString &c) {
            if (logic)
                logic->updateCCode(c);
        });
    };
    _phone = new LoginTextField(phone);
    mid->addWidget(_phone);

    // The first callback stores the typed code and the second serves the send button. The second
    // goes to _checkAccountExist, so the request runs through the controller's register path and
    // not through the plain sendVCode used for sign-in.
    LoginTextFieldArgs code = loginui::codeFieldArgs(
        _logic, center.registerVCode, [](const QString &t) { LoginCenter::instance().registerVCode = t.trimmed(); },
        [this] { IDebounce::debounce([this] { _checkAccountExist(); }, QStringLiteral("registerSendCode")); });
    code.onSubmit = [this](const QString &) { toRegister(); };
    _code = new LoginTextField(code);
    mid->addWidget(_code);

    LoginTextFieldArgs pwd;
    pwd.key = QStringLiteral("register_pwd");
    pwd.keyboard = LoginKeyboard::visiblePassword;
    pwd.maxLength = 18;
    pwd.hint = iTr(QStringLiteral("请输入密码"));
    pwd.obscure = !_logic->showPwdRegister();
    pwd.onChange = [](const QString &t) { LoginCenter::instance().registerSend.userAcct.password = t.trimmed(); };
    pwd.onSubmit = [this](const QString &) { toRegister(); };
    // The click flips the flag in the controller, and the handler connected below updates both the
    // field and the icon.
    auto *eye = loginui::eyeButton(_logic->showPwdRegister(), [this] {
        _logic->updateShowPwdRegister();
        MineLogUtil::log(QStringLiteral("showPwdRegister showPwdRegister: ") + (_logic->showPwdRegister() ? "true" : "false"));
    });
    pwd.suffix = eye;
    _password = new LoginTextField(pwd);
    mid->addWidget(_password);
    // This tick is agreeRegister, separate from the agreeVCodeLogin of the sign-in page, so
    // agreeing on one page does not by itself set the other.
    mid->addWidget(loginui::agreementRow(_logic->agreeRegister(), [this](bool on) { _logic->updateAgreeRegister(on); }));

    auto *reg = loginui::primaryButton(QStringLiteral("注册"), QStringLiteral("register"));
    connect(reg, &QPushButton::clicked, this, &HDRegisterView::toRegister);
    mid->addWidget(reg);
    auto *toLoginRow = loginui::linkRow(QStringLiteral("已有账号？"), QStringLiteral("去登录"), QStringLiteral("toLogin"));
    connect(toLoginRow, &QPushButton::clicked, this, &HDRegisterView::toLogin);
    mid->addWidget(toLoginRow, 0, Qt::AlignHCenter);
    col->addLayout(mid);
    col->addStretch();

    auto *others = new QHBoxLayout;
    others->addStretch();
    auto *wx = loginui::iconButton(QStringLiteral("微信注册"), QStringLiteral("wxRegister"), QStringLiteral("icon_weixin"));
    auto *demo = loginui::iconButton(QStringLiteral("体验一下"), QStringLiteral("demoLogin"), QStringLiteral("icon_login_demo"));
    connect(wx, &QPushButton::clicked, this, &HDRegisterView::toWeiXin);
    connect(demo, &QPushButton::clicked, this, [this] {
        // The demo needs this page's own agreement tick; without it the click only shows a toast.
        if (!_logic->agreeRegister())
            return IToast::showToast(iTr(kAgreeFirstRegister));
        LoginCenter::instance().demoNeedFirstChooseIndustry(_logic.data());
    });
    others->addWidget(wx);
    others->addSpacing(8);
    others->addWidget(demo);
    others->addStretch();
    col->addLayout(others);
    col->addSpacing(40);

    // The whole view is the sign-up key scope; Tab reaches hotkeyCallBack instead of moving the focus.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs keys;
    keys.handlerType = KeyEventHandlerType::register_;
    keys.isDisableFocusKeys = true;
    // The callback is stored in the key scope, so a guarded pointer keeps it from reaching a view
    // that has been destroyed.
    QPointer<HDRegisterView> self(this);
    keys.hotkeyCallBack = [self](Hotkey hotkey) {
        if (self)
            self->hotkeyCallBack(hotkey);
    };
    _keys = new IKeyEventHandler(content, keys, this);
    outer->addWidget(_keys);
    // No first refresh is needed after these connections: the field, the eye button and the prefix
    // were all built from the controller's current values.
    connect(&_logic->showPwdRegister, &RxBase::changed, this, [this, eye] {
        _password->setObscure(!_logic->showPwdRegister());
        loginui::setEyeShown(eye, _logic->showPwdRegister());
    });
    connect(&_logic->ccode, &RxBase::changed, this, [this] { _phone->setPrefixText(QStringLiteral("+") + _logic->ccode()); });
}

HDRegisterView::~HDRegisterView()
{
    // The controller can be gone first, hence the test. Taking the key out keeps other pages from
    // trying to pop back to a page that no longer exists.
    if (_logic)
        _logic->navRouterKeys.removeAll(QStringLiteral("/hd_register"));
}

// Takes no values from the fields, as their onChange callbacks have already stored them. The
// controller is tested inside the debounced action, because it could go away before the action
// runs.
void HDRegisterView::toRegister()
{
    IDebounce::debounce(
        [this] {
            IKeyboard::hide();
            if (_logic)
                _logic->toRegister();
        },
        QStringLiteral("hdRegister"));
}

// Runs behind the "registerSendCode" debounce of the code field's send button and leaves the work
// to the controller.
void HDRegisterView::_checkAccountExist()
{
    if (_logic)
        _logic->sendRegisterVCode();
}

void HDRegisterView::_toSendVCode()
{
    if (_logic)
        _logic->sendVCode(LoginCenter::instance().registerSend);
}

void HDRegisterView::toLogin()
{
    MineLogUtil::log("tapSet tapSet: login");
    // With a sign-in page already open, everything above it is popped, so a route such as sign-in,
    // WeChat, register goes straight back. Without one, a single pop leaves just this page.
    if (_logic && _logic->navRouterKeys.contains(QStringLiteral("/hd_login"))) {
        PopArguments back;
        back.routerKey = QStringLiteral("/hd_register");
        back.removeToRouterKey = QStringLiteral("/hd_login");
        IRouter::popUntil(back, NestNavID::loginRegister);
    } else {
        IRouter::pop(std::nullopt, NestNavID::loginRegister);
    }
}

void HDRegisterView::toWeiXin()
{
    // The agreement comes before either route, so the tick is needed even for going back to a
    // WeChat page that is already open.
    if (!_logic->agreeRegister())
        return IToast::showToast(iTr(kAgreeFirstRegister));
    // An open WeChat page is returned to rather than opened twice; a second one would add another
    // view on the stack with a sign-in of its own.
    if (_logic->navRouterKeys.contains(QStringLiteral("/hd_wx_login_register"))) {
        PopArguments back = PopArguments::make(IParams::empty(), QString(), QString(), QStringLiteral("/hd_wx_login_register"),
                                               QStringLiteral("/hd_register"));
        IRouter::popUntil(back, NestNavID::loginRegister);
        return;
    }
    // No WeChat page is open, so a new one is pushed and told that the user came from the register
    // view.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_wx_login_register"), ITransition::push, FromWhere::registerView),
                            NestNavID::loginRegister);
}

// Steps through the fields in the order they stand on the page: phone, code, password, then phone
// again. The index starts at 0 and wraps at 3, so it has to change along with the list if a field
// is added.
void HDRegisterView::changeFocus()
{
    LoginTextField *list[] = {_phone, _code, _password};
    list[_tabIndex % 3]->edit()->setFocus(Qt::TabFocusReason);
    _tabIndex = (_tabIndex + 1) % 3;
}

// Called from the key scope, which leaves Tab to this method. Esc closes this page, unlike on the
// sign-in view, where it is ignored.
void HDRegisterView::hotkeyCallBack(Hotkey hotkey)
{
    MineLogUtil::log(QStringLiteral("_hotkeyCallBack-----") + enumName(hotkey));
    if (hotkey == Hotkey::enter)
        toRegister();
    else if (hotkey == Hotkey::esc)
        IRouter::pop(std::nullopt, NestNavID::loginRegister);
    else if (hotkey == Hotkey::tab)
        changeFocus();
}
