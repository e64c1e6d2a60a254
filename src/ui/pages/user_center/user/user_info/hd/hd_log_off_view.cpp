/*
 * Builds the two-step account deletion dialog around a nested navigator that opens on its first
 * step. That step shows the signed-in phone, and a tap on the send button must pass the logic's
 * tap check and a check that the phone is registered before the SMS code goes out. The delete
 * button validates the input, asks the logic to cancel the account and leaves the rest to a static
 * callback. The callback clears the stored login and pushes the second step into the same
 * navigator, whose single button quits the program.
 */
#include "ui/pages/user_center/user/user_info/hd/hd_log_off_view.h"

#include "common/enum/shared_enums.h"
#include "common/helper_center/helper.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "storage/user_storage.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/login_register/common/view/wei_xin_auth_qr_code.h"
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"
#include "ui/pages/user_center/user/user_info/common/user_info_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kLogOffPanelHeight = 430;

// The fixed caption width makes the value widgets of both rows start at the same x, and stretch 1
// gives the value the remaining width. The returned row has no parent, so the caller has to add it
// to a layout.
QHBoxLayout *logOffRow(const QString &caption, QWidget *value)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    QLabel *c = ucui::caption(caption, 16);
    c->setFixedWidth(72);
    row->addWidget(c);
    row->addWidget(value, 1);
    return row;
}

// The plus sign is added here, so ccode has to come without one: ccode 86 and phone 13800000000
// give "+86 13800000000".
QString logOffPhone(const Operator &op) { return QStringLiteral("+") + op.ccode + QLatin1Char(' ') + op.phone; }

} // namespace

HDLogOffView::HDLogOffView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDLogOffView"));
    // NestNavID::logOff has to be the same id that _logOffSuccess() uses, as that is how the
    // second step finds its way into this navigator.
    _nav = ucui::stepDialogNavigator(this, NestNavID::logOff, QStringLiteral("logOffNavigator"), QStringLiteral("/hd_log_off_1"), kLogOffPanelHeight);
}

HDLogOffFirstView::HDLogOffFirstView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDLogOffFirstView"));
    // Held through a QPointer, which turns null when the logic is destroyed; the handlers below
    // test it for that reason. The constructor uses it straight away and needs it alive.
    _logic = UserInfoLogic::obtain();
    QWidget *card = ucui::panel(QStringLiteral("logOffFirstCard"), this);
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
    col->addWidget(ucui::title(QStringLiteral("注销账号"), 20), 0, Qt::AlignHCenter);
    col->addWidget(new StepIndicator(1, FromWhere::userAcctLogOff), 0, Qt::AlignHCenter);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(48, 8, 48, 0);
    body->setSpacing(18);
    // Read once while the dialog is built: nothing here listens to curOperator, so a later change
    // of the phone does not reach an open dialog.
    _phone = ucui::caption(logOffPhone(_logic->curOperator()), 16, true);
    _phone->setObjectName(QStringLiteral("phone"));
    body->addLayout(logOffRow(QStringLiteral("手机号："), _phone));
    _code = _layoutVCode();
    body->addLayout(logOffRow(QStringLiteral("验证码："), _code));
    col->addLayout(body);
    col->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(48, 0, 48, 0);
    buttons->addStretch();
    _logOff = ucui::mainButton(QStringLiteral("注销"), QStringLiteral("logOff"), 120, 40);
    connect(_logOff, &QPushButton::clicked, this, [this] { _toLogOffAccount(); });
    buttons->addWidget(_logOff);
    col->addLayout(buttons);
}

QString HDLogOffFirstView::phoneText() const { return _phone->text(); }

// Finds the button by object name inside the code field, so the name has to match the one the
// suffix button carries; without a match the result is null.
QPushButton *HDLogOffFirstView::sendButton() const { return _code->findChild<QPushButton *>(QStringLiteral("sendCode")); }

// The member pointer tells the shared field helper which code of the logic it works on. Deletion
// has its own, apart from the vCode used for changing the phone.
LoginTextField *HDLogOffFirstView::_layoutVCode() { return ucui::vCodeField(_logic, &UserInfoLogic::logOffVCode, _vCodeSuffix()); }

QPushButton *HDLogOffFirstView::_vCodeSuffix()
{
    // takeVCodeTap() comes first, so a refused tap ends here and starts neither the phone check
    // nor an SMS.
    return ucui::vCodeSuffix(_logic, [this] {
        if (_logic && _logic->takeVCodeTap())
            _toSendVCode();
    });
}

void HDLogOffFirstView::_toSendVCode()
{
    // The check answers through a callback, and the dialog may be closed by then. Capturing a
    // QPointer copy instead of this keeps the callback off the view; if the logic is gone too, no
    // code is sent.
    QPointer<UserInfoLogic> logic = _logic;
    _checkAccountPhoneExist([logic] {
        if (logic)
            logic->sendLogOffVCode();
    });
}

// With no logic left the callback is dropped and never runs, so callers must not count on it for
// cleanup.
void HDLogOffFirstView::_checkAccountPhoneExist(std::function<void()> registered)
{
    if (_logic)
        _logic->checkAccountPhoneExist(std::move(registered));
}

void HDLogOffFirstView::_toLogOffAccount()
{
    // The input check is the gate: when it returns false, the deletion is not requested.
    if (_logic && _logic->checkLogOffInput())
        _todoCancelAccount();
}

void HDLogOffFirstView::_todoCancelAccount()
{
    // A static function needs no view, so the logic can hold it without keeping or checking a
    // pointer to this step.
    if (_logic)
        _logic->cancelUserAccount(&HDLogOffFirstView::_logOffSuccess);
}

void HDLogOffFirstView::_logOffSuccess()
{
    // The login is cleared before the second step opens, so however the program ends from there,
    // the next start does not find the deleted account's login.
    UserStorage::clearLoginInfo();
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_log_off_2"), ITransition::push, FromWhere::none), NestNavID::logOff);
}

Route *HDLogOffFirstView::show() { return iShowCommonAlert(new HDLogOffView); }

// Has no close bar and no logic: the account is already cancelled when this step opens, so the
// exit button is the one control it offers.
HDLogOffSecondView::HDLogOffSecondView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDLogOffSecondView"));
    QWidget *card = ucui::panel(QStringLiteral("logOffSecondCard"), this);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(card);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, 20, 0, 28);
    col->setSpacing(14);
    col->addWidget(ucui::title(QStringLiteral("注销账号"), 20), 0, Qt::AlignHCenter);
    col->addWidget(new StepIndicator(2, FromWhere::userAcctLogOff), 0, Qt::AlignHCenter);
    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("icon_logoff"));
    // QLabel does not scale a pixmap by default, so the rendered size and the fixed label size
    // below have to be changed together.
    picture->setPixmap(IImage::renderedSvg(QStringLiteral("icon_logoff"), QSize(96, 96)));
    picture->setFixedSize(96, 96);
    col->addWidget(picture, 0, Qt::AlignHCenter);
    auto *done = new QLabel(QStringLiteral("申请注销成功"));
    done->setObjectName(QStringLiteral("done"));
    done->setStyleSheet(QStringLiteral("color: rgba(0,0,0,0.6); font-size: 16px;"));
    col->addWidget(done, 0, Qt::AlignHCenter);
    col->addStretch();
    _exit = ucui::redTextButton(QStringLiteral("退出软件"), QStringLiteral("exit"), 220, 44);
    connect(_exit, &QPushButton::clicked, this, [] { Helper::manualExit(); });
    col->addWidget(_exit, 0, Qt::AlignHCenter);
}
