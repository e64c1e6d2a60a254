/*
 * Builds two sign-in forms: one sets a new password with an SMS code, the other takes the
 * customer's phone for a customer-service login. Typed text goes straight into the LoginCenter
 * singleton, while the country code and the password's visibility live in the logic objects and
 * return to the page through their changed signals. The buttons call the logic without passing
 * field values, so a field has to store its text on each change.
 */
#include "ui/pages/user_center/user/login_register/common/page/forget_pwd_page.h"

#include "api_center/api/user_api.h"
#include "api_center/api/v_code_api.h"
#include "common/helper_center/call_context.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_logic.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_page.h"
#include "ui/pages/user_center/user/login_register/common/ke_fu_login_logic.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/login_register/common/login_register_logic.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/login_register/common/view/login_widgets.h"

#include <QTimer>
#include <QVBoxLayout>

ForgetPwdPage::ForgetPwdPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ForgetPwdPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ForgetPwdPage { background: white; }"));
    _logic = LoginRegisterLogic::obtain();
    LoginCenter &center = LoginCenter::instance();
    // Carries over the phone typed for the SMS login, replacing whatever an earlier visit left
    // here. It must come before the phone field is built, which takes its initial text from
    // forgetPwdSend.
    center.forgetPwdSend.userAcct.phone = center.vCodeLoginSend.userAcct.phone;

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(loginui::backBar());
    auto *mid = new QVBoxLayout;
    // The margin applies on both sides, so a pane 800 wide leaves 800 - 2 * 120 = 560 for the
    // fields.
    mid->setContentsMargins(LoginRegisterLogic::marginLR, 20, LoginRegisterLogic::marginLR, 0);
    mid->setSpacing(16);
    mid->addWidget(loginui::title(QStringLiteral("重置密码"), 20));
    LoginTextFieldArgs phone;
    phone.key = QStringLiteral("prefixCCode");
    phone.prefixText = QStringLiteral("+") + _logic->ccode();
    phone.keyboard = LoginKeyboard::phone;
    phone.hint = iTr(QStringLiteral("请输入手机号"));
    phone.initialText = center.forgetPwdSend.userAcct.phone;
    phone.onChange = [](const QString &t) { LoginCenter::instance().forgetPwdSend.userAcct.phone = t.trimmed(); };
    phone.prefixTap = [this] {
        // The chooser's callback holds the logic weakly and not the page, so a choice made after
        // the logic is gone does nothing. The page itself learns of the new code through the ccode
        // signal connected below.
        QPointer<LoginRegisterLogic> logic = _logic;
        loginui::openCCodeChooser(this, true, [logic](const QString &c) {
            if (logic)
                logic->updateCCode(c);
        });
    };
    _phone = new LoginTextField(phone);
    mid->addWidget(_phone);
    _code = new LoginTextField(loginui::codeFieldArgs(
        _logic, center.forgetPwdVCode, [](const QString &t) { LoginCenter::instance().forgetPwdVCode = t.trimmed(); },
        [this] { _sendCode(); }));
    mid->addWidget(_code);
    LoginTextFieldArgs pwd;
    pwd.key = QStringLiteral("forget_pwd");
    pwd.keyboard = LoginKeyboard::visiblePassword;
    pwd.maxLength = 18;
    pwd.hint = iTr(QStringLiteral("请输入新密码"));
    pwd.obscure = !_logic->showPwdForget();
    // Blanks around the password are cut before it is stored: " abc123 " is kept as "abc123",
    // though the field may still show the blanks.
    pwd.onChange = [](const QString &t) { LoginCenter::instance().forgetPwdSend.userAcct.password = t.trimmed(); };
    // A tap only flips the shared value; the field and the eye icon follow in the changed handler
    // below, so both have a single source.
    auto *eye = loginui::eyeButton(_logic->showPwdForget(), [this] { _logic->updateShowPwdForget(); });
    pwd.suffix = eye;
    _password = new LoginTextField(pwd);
    mid->addWidget(_password);
    auto *sure = loginui::primaryButton(QStringLiteral("确定"), QStringLiteral("sure"));
    // The named debounce keeps a burst of clicks from starting several resets.
    connect(sure, &QPushButton::clicked, this, [this] { IDebounce::debounce([this] { _toClickSure(); }, QStringLiteral("forgetSure")); });
    mid->addWidget(sure);
    col->addLayout(mid);
    col->addStretch();
    // The page is the context object, so Qt drops the connection when the page is destroyed. The
    // logic needs no null check in here, because the signal comes from one of its own members.
    connect(&_logic->showPwdForget, &RxBase::changed, this, [this, eye] {
        _password->setObscure(!_logic->showPwdForget());
        loginui::setEyeShown(eye, _logic->showPwdForget());
    });
    // A ccode of 86 turns the prefix into "+86".
    connect(&_logic->ccode, &RxBase::changed, this, [this] { _phone->setPrefixText(QStringLiteral("+") + _logic->ccode()); });
}

ForgetPwdPage::~ForgetPwdPage() { MineLogUtil::log("ForgetPwdPage"); }

void ForgetPwdPage::_sendCode()
{
    if (_logic)
        _logic->sendForgetPwdVCode();
}

void ForgetPwdPage::_toClickSure()
{
    if (!_logic)
        return;
    // The way back is handed over as a callback, so the page stays open with its input until the
    // password has really been set. The pop then runs on the login area's nested navigator and
    // leads back to /hd_login; the main navigator is not touched.
    _logic->toResetPassword(CallContext::guard(this, [] {
        PopArguments back;
        back.routerKey = QStringLiteral("/hd_forget_pwd");
        back.removeToRouterKey = QStringLiteral("/hd_login");
        IRouter::popUntil(back, NestNavID::loginRegister);
    }));
}

KFEnterUserAcctPage::KFEnterUserAcctPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KFEnterUserAcctPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#KFEnterUserAcctPage { background: white; }"));
    // This form has its own logic and its own ccode, so choosing the customer's country leaves the
    // code of the ordinary login forms alone.
    _logic = KeFuLoginLogic::obtain();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(loginui::backBar());
    auto *mid = new QVBoxLayout;
    mid->setContentsMargins(LoginRegisterLogic::marginLR, 20, LoginRegisterLogic::marginLR, 0);
    mid->setSpacing(16);
    mid->addWidget(loginui::title(QStringLiteral("请输入客户手机号"), 20));
    LoginCenter &center = LoginCenter::instance();
    LoginTextFieldArgs phone;
    phone.key = QStringLiteral("prefixCCode");
    phone.prefixText = QStringLiteral("+") + _logic->ccode();
    phone.keyboard = LoginKeyboard::phone;
    phone.maxLength = 15;
    phone.hint = iTr(QStringLiteral("请输入客户手机号"));
    // Unlike the password form, nothing is copied in first: the field starts with the customer
    // phone last stored in keFuSend.
    phone.initialText = center.keFuSend.userAcct.phone;
    phone.onChange = [](const QString &t) { LoginCenter::instance().keFuSend.userAcct.phone = t.trimmed(); };
    phone.prefixTap = [this] {
        QPointer<KeFuLoginLogic> logic = _logic;
        // The customer's code is not kept for the next start.
        loginui::openCCodeChooser(this, false, [logic](const QString &c) {
            if (logic)
                logic->updateCCode(c);
        });
    };
    _phone = new LoginTextField(phone);
    mid->addWidget(_phone);
    auto *next = loginui::primaryButton(QStringLiteral("获取商户列表"), QStringLiteral("fetchCorps"));
    connect(next, &QPushButton::clicked, this, [this] {
        IKeyboard::hide();
        _nextToFetchCropList();
    });
    mid->addWidget(next);
    col->addLayout(mid);
    col->addStretch();
    connect(&_logic->ccode, &RxBase::changed, this, [this] { _phone->setPrefixText(QStringLiteral("+") + _logic->ccode()); });
}

KFEnterUserAcctPage::~KFEnterUserAcctPage() { MineLogUtil::log("KFEnterUserAcctPage"); }

KeFuLoginLogic *KFEnterUserAcctPage::logic() const { return _logic; }

void KFEnterUserAcctPage::_nextToFetchCropList()
{
    // The phone is not passed along; it is already in LoginCenter's keFuSend, trimmed at the last
    // change of the field.
    if (_logic)
        _logic->_nextToFetchCropList();
}
