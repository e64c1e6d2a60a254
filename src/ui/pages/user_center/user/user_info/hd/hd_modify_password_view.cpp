/*
 * Builds the desktop dialog for changing the password, with three password fields in a grid and a
 * cancel and a confirm button. The fields and their eye buttons are made by shared helpers from
 * the same logic object and a key per field, so the view keeps no password itself. Confirm hands
 * over to the logic together with a callback that closes the dialog. The logic must be obtained
 * before the fields are built, as they receive it on creation.
 */
#include "ui/pages/user_center/user/user_info/hd/hd_modify_password_view.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"
#include "ui/pages/user_center/user/user_info/common/user_info_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

HdModifyPasswordView::HdModifyPasswordView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HdModifyPasswordView"));
    _logic = UserInfoLogic::obtain();

    QWidget *card = ucui::panel(QStringLiteral("modifyPasswordCard"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 24);
    col->setSpacing(0);
    col->addWidget(ucui::closeBar(QStringLiteral("修改密码"), [] { IRouter::pop(); }));
    auto *grid = new QGridLayout;
    grid->setContentsMargins(32, 12, 32, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(16);
    // Spare width is shared 2 to 6: of 400 pixels the captions get 100 and the fields 300, as long
    // as the minimum sizes allow it.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 6);
    const QStringList captions = {QStringLiteral("原密码"), QStringLiteral("新密码"), QStringLiteral("确认密码")};
    _old = _layoutOldPassword();
    _new = _layoutNewPassword();
    _sure = _layoutSurePassword();
    // Copies the pointers, so the three fields must be built before this line. Captions and fields
    // are paired by index: i = 1 puts 新密码 and _new into row 1. A further field needs an entry in
    // both lists and a higher loop bound.
    const QList<LoginTextField *> fields = {_old, _new, _sure};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(ucui::caption(captions[i], 16, true), i, 0);
        grid->addWidget(fields[i], i, 1);
    }
    col->addLayout(grid);
    col->addSpacing(24);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(32, 0, 32, 0);
    buttons->setSpacing(12);
    buttons->addStretch();
    // The button's own debounce takes a second tap.
    ICustomButtonArgs cancelArgs;
    cancelArgs.text = iTr(QStringLiteral("取消"));
    cancelArgs.width = 80;
    cancelArgs.height = 40;
    cancelArgs.backgroundColors = {IColors::c_white()};
    cancelArgs.borderColor = IColors::c_border_color();
    cancelArgs.textStyleSet = TextSet::normal(QString(), {.color = IColors::c_text_black(Opa::p80), .fontSize = IFontSize::s15});
    cancelArgs.onTap = [] { IRouter::pop(); };
    auto *cancel = new ICustomButton(cancelArgs, card);
    cancel->setObjectName(QStringLiteral("cancel"));
    ICustomButtonArgs sureArgs;
    sureArgs.text = iTr(QStringLiteral("确定"));
    sureArgs.width = 80;
    sureArgs.height = 40;
    sureArgs.textStyleSet = TextSet::normal(QString(), {.color = IColors::c_white(), .fontSize = IFontSize::s15});
    // onTap is a plain stored callback, not a Qt connection that ends with its receiver. The
    // QPointer makes a tap that arrives after the view is gone do nothing.
    QPointer<HdModifyPasswordView> self(this);
    sureArgs.onTap = [self] {
        if (self)
            self->_clickSure();
    };
    auto *sure = new ICustomButton(sureArgs, card);
    sure->setObjectName(QStringLiteral("sure"));
    buttons->addWidget(cancel);
    buttons->addWidget(sure);
    col->addLayout(buttons);

    // The card was created without a parent and is handed to the page here; the layout below lets
    // that page fill the whole view.
    auto *page = new ucui::InsetPage(card, 0.2, false, this);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(page);
}

LoginTextField *HdModifyPasswordView::_layoutOldPassword()
{
    // The same key goes to the field and to its eye button, and eye() builds its lookup from it
    // too, so a renamed key has to change in each of these places.
    return ucui::passwordField(_logic, QStringLiteral("old"), _passwordSuffix(QStringLiteral("old")));
}

LoginTextField *HdModifyPasswordView::_layoutNewPassword()
{
    return ucui::passwordField(_logic, QStringLiteral("new"), _passwordSuffix(QStringLiteral("new")));
}

LoginTextField *HdModifyPasswordView::_layoutSurePassword()
{
    return ucui::passwordField(_logic, QStringLiteral("sure"), _passwordSuffix(QStringLiteral("sure")));
}

QPushButton *HdModifyPasswordView::_passwordSuffix(const QString &which) { return ucui::passwordSuffix(_logic, which); }

QPushButton *HdModifyPasswordView::eye(const QString &which) const
{
    // For "new" this looks for a child named "eye_new". A key without such a button gives null, so
    // callers have to pass one of the three keys used above.
    return findChild<QPushButton *>(QStringLiteral("eye_") + which);
}

void HdModifyPasswordView::_clickSure()
{
    // The dialog is not closed here. The pop travels as a callback, so it stays open with its
    // input until the logic runs that callback.
    if (_logic)
        _logic->toModifyPassword([] { IRouter::pop(); });
}

Route *HdModifyPasswordView::show() { return iShowCommonAlert(new HdModifyPasswordView); }
