/*
 * Builds the desktop dialog for changing the phone number: a number field with a tappable country
 * code prefix, and a field for the SMS code with its send button. Input flows into the shared
 * logic object as it is typed, and the country code flows back from there into the prefix through
 * a change signal. Sending the code and confirming are both left to the logic, which also receives
 * the callback that closes the dialog.
 */
#include "ui/pages/user_center/user/user_info/hd/hd_modify_phone_view.h"

#include "common/helper_center/call_context.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_logic.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_page.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"
#include "ui/pages/user_center/user/user_info/common/user_info_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

HDModifyPhoneView::HDModifyPhoneView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDModifyPhoneView"));
    _logic = UserInfoLogic::obtain();
    QWidget *card = ucui::panel(QStringLiteral("modifyPhoneCard"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 24);
    col->setSpacing(0);
    col->addWidget(ucui::closeBar(QStringLiteral("更换手机号"), [] { IRouter::pop(); }));

    // Both fields take values from _logic while they are built, so it has to be obtained first.
    _phone = _layoutPhone();
    _code = _layoutVCode();

    auto *grid = new QGridLayout;
    grid->setContentsMargins(32, 12, 32, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(16);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 6);
    grid->addWidget(ucui::caption(QStringLiteral("手机号"), 16, true), 0, 0);
    grid->addWidget(_phone, 0, 1);
    grid->addWidget(ucui::caption(QStringLiteral("验证码"), 16, true), 1, 0);
    grid->addWidget(_code, 1, 1);
    col->addLayout(grid);
    col->addSpacing(24);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(32, 0, 32, 0);
    buttons->setSpacing(12);
    buttons->addStretch();
    auto *cancel = ucui::whiteButton(QStringLiteral("取消"), QStringLiteral("cancel"), 76, 40);
    connect(cancel, &QPushButton::clicked, this, [] { IRouter::pop(); });
    auto *sure = ucui::mainButton(QStringLiteral("确定"), QStringLiteral("sure"), 76, 40);
    // A plain QPushButton emits clicked for each tap, so confirm goes through IDebounce before it
    // reaches the request.
    connect(sure, &QPushButton::clicked, this, [this] { IDebounce::debounce([this] { _onTapSure(); }); });
    buttons->addWidget(cancel);
    buttons->addWidget(sure);
    col->addLayout(buttons);

    auto *page = new ucui::InsetPage(card, 0.2, false, this);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(page);

    connect(&_logic->ccode, &RxBase::changed, this, [this] {
        // The prefix follows the logic and not the chooser: whatever changes ccode, say to 852,
        // the field shows "+852". Using this as the context ends the connection together with the
        // view.
        if (_logic)
            _phone->setPrefixText(QStringLiteral("+") + _logic->ccode());
    });
}

LoginTextField *HDModifyPhoneView::_layoutPhone()
{
    QPointer<UserInfoLogic> logic = _logic;
    LoginTextFieldArgs phone;
    phone.key = QStringLiteral("prefixCCode");
    // The start value has to be set here, because the connection in the constructor reports later
    // changes and not the current code.
    phone.prefixText = QStringLiteral("+") + _logic->ccode();
    phone.prefixTap = [this] { _chooseCCode(); };
    phone.keyboard = LoginKeyboard::phone;
    phone.maxLength = 15;
    phone.hint = iTr(QStringLiteral("请输入手机号"));
    // Each edit overwrites the number in the logic. trimmed() cuts white space at both ends but
    // keeps it inside: " 138 0000 " is stored as "138 0000".
    phone.onChange = [logic](const QString &t) {
        if (logic)
            logic->bindLoginSend.userAcct.phone = t.trimmed();
    };
    return new LoginTextField(phone);
}

// Works on the logic's vCode, not on the separate code kept for deleting the account.
LoginTextField *HDModifyPhoneView::_layoutVCode() { return ucui::vCodeField(_logic, &UserInfoLogic::vCode, _vCodeSuffix()); }

QPushButton *HDModifyPhoneView::_vCodeSuffix() { return ucui::vCodeSuffix(_logic, [this] { _toSendVCode(); }); }

// Depends on the object name "sendCode" of the suffix button; null if no child of the code field
// has it.
QPushButton *HDModifyPhoneView::sendButton() const { return _code->findChild<QPushButton *>(QStringLiteral("sendCode")); }

void HDModifyPhoneView::_chooseCCode()
{
    MineLogUtil::log(QStringLiteral("点击切换地区代码"));
    IKeyboard::hide();
    QPointer<UserInfoLogic> logic = _logic;
    // The chooser answers later, when this dialog may be closed. The guard ties the callback to
    // the view, and the QPointer covers the logic separately.
    ChooseCCodePage::show(ChooseCCodePage::arguments(false), CallContext::guard(this, [logic](const PopArguments &r) {
                              const auto *pop = r.paramsAs<ChooseCCodeSendPop>();
                              // A chooser closed without a choice gives an empty result, and
                              // parameters of another type give a null pointer; in both cases the
                              // current country code stays. The pointer belongs to the result, so
                              // it is used inside the callback and not kept.
                              if (logic && !r.isEmpty && pop)
                                  logic->chooseModifyPhoneCCode(pop->ccode);
                          }));
}

void HDModifyPhoneView::_toSendVCode()
{
    if (_logic)
        _logic->sendModifyPhoneVCode();
}

void HDModifyPhoneView::_onTapSure()
{
    // The pop is passed on instead of being called here, so the typed number and code stay on
    // screen until the logic runs it.
    if (_logic)
        _logic->toModifyPhone([] { IRouter::pop(); });
}

Route *HDModifyPhoneView::show() { return iShowCommonAlert(new HDModifyPhoneView); }
