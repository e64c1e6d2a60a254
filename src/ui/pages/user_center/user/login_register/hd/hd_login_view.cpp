/*
 * Builds the sign-in page in its constructor and keeps it in step with two shared objects. The
 * fields write each edit, trimmed, straight into LoginCenter, while the sign-in way, the dialling
 * code and the password visibility live in LoginRegisterLogic, whose change signals update the
 * widgets. Buttons therefore change the controller and leave the widgets to the signal handlers.
 * The login button, a field's submit and the Enter key all end in signIn, which passes no values
 * along because they are already stored.
 */
#include "ui/pages/user_center/user/login_register/hd/hd_login_view.h"

#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/toast/i_toast.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_logic.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_page.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/login_register/common/login_register_logic.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/login_register/common/view/login_widgets.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Kept untranslated, since this constant is built at program start; iTr is applied when a toast is
// shown.
const QString kAgreeFirst = QStringLiteral("请先认真阅读并勾选同意用户协议、隐私协议");
}

HDLoginView::HDLoginView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDLoginView"));
    IWidgetUtil::fillBackground(this, Qt::white);
    _logic = LoginRegisterLogic::obtain();
    // Marks this page as open for as long as the view lives. The register view looks for this key
    // to decide whether it can pop back here, so the destructor has to take it out again.
    _logic->navRouterKeys << QStringLiteral("/hd_login");
    LoginCenter &center = LoginCenter::instance();

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    auto *top = new QPushButton;
    top->setObjectName(QStringLiteral("topArea"));
    top->setFlat(true);
    top->setFixedHeight(140);
    top->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(top, &QPushButton::clicked, this, &HDLoginView::tapTopArea);
    col->addWidget(top);

    auto *mid = new QVBoxLayout;
    mid->setContentsMargins(LoginRegisterLogic::marginLR, 0, LoginRegisterLogic::marginLR, 0);
    mid->setSpacing(16);
    mid->addWidget(loginui::title(QStringLiteral("欢迎老板！"), 17));
    auto *ways = new QHBoxLayout;
    _wayPassword = loginui::textButton(iTr(QStringLiteral("密码登录")), QStringLiteral("wayPassword"), QStringLiteral("black"), 20);
    _wayCode = loginui::textButton(iTr(QStringLiteral("验证码登录")), QStringLiteral("wayCode"), QStringLiteral("black"), 20);
    // The click only sets the way in the controller; refreshWay hears the change and swaps the
    // fields.
    connect(_wayPassword, &QPushButton::clicked, this, [this] {
        _logic->updateUserEnterWay(UserEnterWay::loginOfPhonePassword);
        IKeyboard::hide();
    });
    connect(_wayCode, &QPushButton::clicked, this, [this] {
        _logic->updateUserEnterWay(UserEnterWay::loginRegisterOfPhoneVCode);
        IKeyboard::hide();
    });
    ways->addWidget(_wayPassword);
    ways->addSpacing(24);
    ways->addWidget(_wayCode);
    ways->addStretch();
    mid->addLayout(ways);

    LoginTextFieldArgs phone;
    phone.key = QStringLiteral("prefixCCode");
    phone.prefixText = QStringLiteral("+") + _logic->ccode();
    phone.keyboard = LoginKeyboard::phone;
    phone.maxLength = 15;
    phone.hint = iTr(QStringLiteral("请输入手机号"));
    // The text comes from the shared store, so a number typed earlier is there again when the view
    // is rebuilt.
    phone.initialText = center.vCodeLoginSend.userAcct.phone;
    // The callback goes through the singleton and captures nothing, so it does not depend on the
    // view. Spaces around the text are dropped in the store but stay on screen.
    phone.onChange = [](const QString &t) { LoginCenter::instance().vCodeLoginSend.userAcct.phone = t.trimmed(); };
    phone.onSubmit = [this](const QString &) { signIn(); };
    // The chooser may answer after this view has gone, so its callback holds a guarded pointer to
    // the controller and not the view. The new prefix reaches the field through the ccode signal
    // connected below.
    phone.prefixTap = [this] {
        QPointer<LoginRegisterLogic> logic = _logic;
        loginui::openCCodeChooser(this, true, [logic](const QString &c) {
            if (logic)
                logic->updateCCode(c);
        });
    };
    _phone = new LoginTextField(phone);
    mid->addWidget(_phone);

    LoginTextFieldArgs pwd;
    pwd.key = QStringLiteral("login_pwd");
    pwd.keyboard = LoginKeyboard::visiblePassword;
    pwd.maxLength = 18;
    pwd.hint = iTr(QStringLiteral("请输入密码"));
    pwd.obscure = !_logic->showPwdLogin();
    pwd.initialText = center.vCodeLoginSend.userAcct.password;
    pwd.onChange = [](const QString &t) { LoginCenter::instance().vCodeLoginSend.userAcct.password = t.trimmed(); };
    pwd.onSubmit = [this](const QString &) { signIn(); };
    // The eye only flips the flag in the controller; the field and the icon both follow in the
    // showPwdLogin handler below, so they cannot drift apart.
    auto *eye = loginui::eyeButton(_logic->showPwdLogin(), [this] {
        _logic->updateShowPwdLogin();
        MineLogUtil::log(QStringLiteral("showPwdLogin showPwdLogin: ") + (_logic->showPwdLogin() ? "true" : "false"));
    });
    pwd.suffix = eye;
    _password = new LoginTextField(pwd);
    mid->addWidget(_password);

    // The send button is debounced under a name of its own, so asking for a code and signing in do
    // not hold each other up.
    LoginTextFieldArgs code = loginui::codeFieldArgs(
        _logic, center.loginVCode, [](const QString &t) { LoginCenter::instance().loginVCode = t.trimmed(); },
        [this] { IDebounce::debounce([this] { _toSendVCode(); }, QStringLiteral("loginSendCode")); });
    code.onSubmit = [this](const QString &) { signIn(); };
    _code = new LoginTextField(code);
    mid->addWidget(_code);

    // The button sits in the agreement row but is kept as a member, because refreshWay hides it on
    // the code way, where no password is needed.
    _forget = loginui::textButton(iTr(QStringLiteral("忘记密码?")), QStringLiteral("forgetPwd"), IColors::c_main_default().name());
    connect(_forget, &QPushButton::clicked, this, &HDLoginView::_toForgetPassword);
    mid->addWidget(loginui::agreementRow(_logic->agreeVCodeLogin(), [this](bool on) { _logic->updateAgreeVCodeLogin(on); }, _forget));

    auto *login = loginui::primaryButton(iTr(QStringLiteral("登录")), QStringLiteral("login"));
    connect(login, &QPushButton::clicked, this, &HDLoginView::signIn);
    mid->addWidget(login);
    auto *reg = loginui::linkRow(QStringLiteral("没有账号？"), QStringLiteral("去注册"), QStringLiteral("toRegister"));
    connect(reg, &QPushButton::clicked, this, [] {
        MineLogUtil::log("tapSet tapSet: register");
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_register")), NestNavID::loginRegister);
    });
    mid->addWidget(reg, 0, Qt::AlignHCenter);
    col->addLayout(mid);
    col->addStretch();

    auto *others = new QHBoxLayout;
    others->addStretch();
    auto *wx = loginui::iconButton(QStringLiteral("微信登录"), QStringLiteral("wxLogin"), QStringLiteral("icon_weixin"));
    auto *demo = loginui::iconButton(QStringLiteral("体验一下"), QStringLiteral("demoLogin"), QStringLiteral("icon_login_demo"));
    connect(wx, &QPushButton::clicked, this, [this] {
        // Leaving through WeChat or the demo needs the agreement tick first; without it the click
        // ends in a toast and no page opens.
        if (!_logic->agreeVCodeLogin())
            return IToast::showToast(iTr(kAgreeFirst));
        // The origin goes along with the push, so the WeChat page can tell a visit from here from
        // one that began at the register view.
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_wx_login_register"), ITransition::push, FromWhere::loginView),
                                NestNavID::loginRegister);
    });
    connect(demo, &QPushButton::clicked, this, [this] {
        if (!_logic->agreeVCodeLogin())
            return IToast::showToast(iTr(kAgreeFirst));
        LoginCenter::instance().demoNeedFirstChooseIndustry(_logic.data());
    });
    others->addWidget(wx);
    others->addSpacing(8);
    others->addWidget(demo);
    others->addStretch();
    col->addLayout(others);
    col->addSpacing(40);

    // The whole view is the sign-in key scope; Tab reaches hotkeyCallBack instead of moving the focus.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs keys;
    keys.handlerType = KeyEventHandlerType::login;
    keys.isDisableFocusKeys = true;
    // The key scope keeps this callback, so it holds a guarded pointer and does nothing once the
    // view is gone.
    QPointer<HDLoginView> self(this);
    keys.hotkeyCallBack = [self](Hotkey hotkey) {
        if (self)
            self->hotkeyCallBack(hotkey);
    };
    // A scrolling column: a short window scrolls the form rather than squeezing it.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("loginScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content grows with the viewport, so the stretch above the WeChat and demo buttons keeps
    // them at the bottom of a tall window; scrolling starts only when the form no longer fits.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    IWidgetUtil::fillBackground(content, Qt::white);
    scroll->setWidget(content);
    IWidgetUtil::fillBackground(scroll->viewport(), Qt::white);
    _keys = new IKeyEventHandler(scroll, keys, this);
    outer->addWidget(_keys);
    // The handlers use the fields and the eye button, so they are connected after those exist.
    // With the view as context, Qt drops the connections when it is destroyed.
    connect(&_logic->enterWay, &RxBase::changed, this, &HDLoginView::refreshWay);
    connect(&_logic->showPwdLogin, &RxBase::changed, this, [this, eye] {
        _password->setObscure(!_logic->showPwdLogin());
        loginui::setEyeShown(eye, _logic->showPwdLogin());
    });
    connect(&_logic->ccode, &RxBase::changed, this, [this] { _phone->setPrefixText(QStringLiteral("+") + _logic->ccode()); });
    // The signal reports later changes only; without this call both the password and the code
    // field would be visible at first.
    refreshWay();
}

HDLoginView::~HDLoginView()
{
    // The controller is held by a guarded pointer and may be gone before the view.
    if (_logic)
        _logic->navRouterKeys.removeAll(QStringLiteral("/hd_login"));
}

// Shows the password field and the forgot link for the password way, the code field for any other,
// and marks the current way's button. It runs once from the constructor and then on each change of
// the way.
void HDLoginView::refreshWay()
{
    const bool pwd = _logic->enterWay() == UserEnterWay::loginOfPhonePassword;
    // The field that comes up shows what is stored: a reset of the login clears the password and
    // the code behind the fields' backs.
    const LoginCenter &center = LoginCenter::instance();
    const auto showStored = [](LoginTextField *f, const QString &stored) {
        // The store holds trimmed text, so the comparison trims too: "abc " on screen with "abc"
        // stored is left alone, and only a real difference rewrites the field.
        if (f->edit()->text().trimmed() != stored)
            f->edit()->setText(stored);
    };
    if (pwd)
        showStored(_password, center.vCodeLoginSend.userAcct.password);
    else
        showStored(_code, center.loginVCode);
    _password->setVisible(pwd);
    _forget->setVisible(pwd);
    _code->setVisible(!pwd);
    const auto style = [](QPushButton *b, bool current) {
        // A style sheet set here replaces the whole earlier one, so the border, background and
        // font size have to be repeated along with the part that changes.
        b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; font-size: 20px; %1 }")
                             .arg(current ? QStringLiteral("font-weight: 500; color: black;")
                                          : QStringLiteral("color: #969696;")));
    };
    style(_wayPassword, pwd);
    style(_wayCode, !pwd);
}

void HDLoginView::signIn()
{
    // The button, the submit of each field and Enter share this one name, so triggers that come
    // close together are debounced as one action and not as separate sign-ins.
    IDebounce::debounce(
        [this] {
            IKeyboard::hide();
            if (_logic)
                _logic->toLogin();
        },
        QStringLiteral("hdLogin"));
}

// Sends for the phone in vCodeLoginSend, which the phone field's onChange keeps current; the same
// object serves the password way.
void HDLoginView::_toSendVCode()
{
    if (_logic)
        _logic->sendVCode(LoginCenter::instance().vCodeLoginSend);
}

// Moves between the phone field and whichever second field is showing, chosen anew on each call
// because the way may have changed. The index starts at 0, so Tab goes to phone, then password or
// code, then phone again; it counts Tab presses and does not look at which field has the focus.
void HDLoginView::changeFocus()
{
    const bool pwd = _logic->enterWay() == UserEnterWay::loginOfPhonePassword;
    LoginTextField *list[] = {_phone, pwd ? _password : _code};
    list[_tabIndex % 2]->edit()->setFocus(Qt::TabFocusReason);
    _tabIndex = (_tabIndex + 1) % 2;
}

void HDLoginView::tapTopArea()
{
    IKeyboard::hide();
    if (_logic)
        _logic->toChangeEnvironment();
}

// The keyboard is hidden first so that it does not stay up over the next page.
void HDLoginView::_toForgetPassword()
{
    IKeyboard::hide();
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_forget_pwd")), NestNavID::loginRegister);
}

void HDLoginView::hotkeyCallBack(Hotkey hotkey)
{
    MineLogUtil::log(QStringLiteral("_hotkeyCallBack-----") + enumName(hotkey));
    // Tab arrives here because the key scope turns off the normal focus keys, so the focus has to
    // be moved by hand.
    if (hotkey == Hotkey::enter)
        signIn();
    else if (hotkey == Hotkey::tab)
        changeFocus();
}
LoginRegisterLogic *HDLoginView::logic() const { return _logic; }
