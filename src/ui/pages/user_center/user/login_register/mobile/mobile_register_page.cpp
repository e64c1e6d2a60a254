/*
 * Builds the phone-layout sign-up form and wires it to two shared places. What the user types goes
 * straight into LoginCenter on each change, while the country code, password visibility and
 * agreement live in LoginRegisterLogic. Buttons change the logic, and the logic's changed signals
 * then update the fields, so the widgets follow the state rather than each other. Sending the code
 * and registering both go through a debounce and end in the logic.
 */
#include "ui/pages/user_center/user/login_register/mobile/mobile_register_page.h"

#include "common/helper_center/call_context.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_logic.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_page.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/login_register/common/login_register_logic.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/login_register/common/view/login_widgets.h"

#include <QVBoxLayout>

MobileRegisterPage::MobileRegisterPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileRegisterPage"));
    setAttribute(Qt::WA_StyledBackground);
    // The selector is the object name set above, so the white background applies to this page and
    // not to its children. A plain QWidget subclass paints a style sheet background only with
    // WA_StyledBackground.
    setStyleSheet(QStringLiteral("#MobileRegisterPage { background: white; }"));
    _logic = LoginRegisterLogic::obtain();
    LoginCenter &center = LoginCenter::instance();
    // The phone typed on the sign-in view comes along; the password stays as it was.
    center.registerSend.userAcct.phone = center.vCodeLoginSend.userAcct.phone;

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));
    auto *mid = new QVBoxLayout;
    mid->setContentsMargins(20, 20, 20, 0);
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
    // The stored value is trimmed while the field keeps its text: " 555 " is stored as "555". The
    // code and password fields do the same.
    phone.onChange = [](const QString &t) { LoginCenter::instance().registerSend.userAcct.phone = t.trimmed(); };
    phone.prefixTap = [this] {
        MineLogUtil::log("点击切换地区代码");
        IKeyboard::hide();
        // The chooser's answer comes later, so it goes through a QPointer to the logic as well as
        // a guard on this page. The prefix is not touched here: updateCCode() changes ccode, and
        // the connection at the end of the constructor redraws it.
        QPointer<LoginRegisterLogic> logic = _logic;
        // A page of its own here, not the half-screen panel.
        IRouter::jumpToNextPage(ChooseCCodePage::arguments(true, ITransition::present), NestNavID::appMain,
                                CallContext::guard(this, loginui::ccodeChosen([logic](const QString &c) {
                                    if (logic)
                                        logic->updateCCode(c);
                                })));
    };
    _phone = new LoginTextField(phone);
    mid->addWidget(_phone);

    _code = new LoginTextField(loginui::codeFieldArgs(
        _logic, center.registerVCode, [](const QString &t) { LoginCenter::instance().registerVCode = t.trimmed(); }, [this] {
            // The debounce key differs from the one in toRegister(), so a tap on the code button
            // and a tap on the register button are tracked as separate actions.
            IDebounce::debounce(
                [this] {
                    if (_logic)
                        _logic->sendRegisterVCode();
                },
                QStringLiteral("mobileRegisterSendCode"));
        }));
    mid->addWidget(_code);

    LoginTextFieldArgs pwd;
    pwd.key = QStringLiteral("register_pwd");
    pwd.keyboard = LoginKeyboard::visiblePassword;
    pwd.maxLength = 18;
    pwd.hint = iTr(QStringLiteral("请输入密码"));
    pwd.obscure = !_logic->showPwdRegister();
    pwd.initialText = center.registerSend.userAcct.password;
    pwd.onChange = [](const QString &t) { LoginCenter::instance().registerSend.userAcct.password = t.trimmed(); };
    // The tap flips just the flag in the logic. The field and the eye icon are both updated by the
    // showPwdRegister connection below, so they cannot drift apart.
    auto *eye = loginui::eyeButton(_logic->showPwdRegister(), [this] {
        _logic->updateShowPwdRegister();
        MineLogUtil::log(QStringLiteral("showPwdRegister showPwdRegister: ") + (_logic->showPwdRegister() ? "true" : "false"));
    });
    pwd.suffix = eye;
    _password = new LoginTextField(pwd);
    mid->addWidget(_password);
    // The layout already puts 16 between neighbours, so a spacer of 20 - 16 = 4 brings this gap to
    // 20.
    mid->addSpacing(20 - mid->spacing());
    mid->addWidget(loginui::agreementRow(_logic->agreeRegister(), [this](bool on) { _logic->updateAgreeRegister(on); },
                                         nullptr, 22));
    mid->addSpacing(5 - mid->spacing());

    auto *reg = loginui::primaryButton(QStringLiteral("注册"), QStringLiteral("register"));
    connect(reg, &QPushButton::clicked, this, &MobileRegisterPage::toRegister);
    mid->addWidget(reg);
    auto *toLogin = loginui::linkRow(QStringLiteral("已有账号？"), QStringLiteral("去登录"), QStringLiteral("toLogin"));
    connect(toLogin, &QPushButton::clicked, this, [] {
        MineLogUtil::log("tapSet tapSet: login");
        IRouter::pop();
    });
    mid->addWidget(toLogin, 0, Qt::AlignHCenter);
    col->addLayout(mid);
    col->addStretch();

    // Obscuring is the inverse of showing: with showPwdRegister true the field gets
    // setObscure(false) and the eye is drawn as shown.
    connect(&_logic->showPwdRegister, &RxBase::changed, this, [this, eye] {
        _password->setObscure(!_logic->showPwdRegister());
        loginui::setEyeShown(eye, _logic->showPwdRegister());
    });
    connect(&_logic->ccode, &RxBase::changed, this, [this] { _phone->setPrefixText(QStringLiteral("+") + _logic->ccode()); });
}

// No form values are passed along, because the fields have already stored them in LoginCenter as
// they changed. The logic is checked again inside the debounced action, as it may be gone by then.
void MobileRegisterPage::toRegister()
{
    IDebounce::debounce(
        [this] {
            IKeyboard::hide();
            if (_logic)
                _logic->toRegister();
        },
        QStringLiteral("mobileRegister"));
}
