/*
 * Builds the widgets that the account dialogs and pages are put together from, and wires the input
 * ones to the UserInfoLogic passed in. Data runs both ways: a field starts with the controller's
 * text and writes each edit back trimmed, while the phone label, the eye icon and the obscuring
 * follow the changed signals of the controller's Rx values. The builders dereference the
 * controller at once, so it must not be null; later edits and eye taps go through a QPointer and
 * do nothing once it is gone. A widget returned without a parent belongs to the caller until a
 * layout adopts it.
 */
#include "ui/pages/user_center/user/user_info/common/user_info_widgets.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "ui/component/file_image/i_image.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/login_register/common/view/login_widgets.h"
#include "ui/pages/user_center/user/user_info/common/user_info_logic.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <QIcon>
#include <QResizeEvent>

namespace ucui {

// Nests the navigator in a holder, the holder in an InsetPage and that page in host. The holder's
// fixed height is what InsetPage::place reads to centre it. The host should have its objectName
// set before the call, as it labels the log line, and must have no layout yet, since one is
// installed here.
Navigator *stepDialogNavigator(QWidget *host, NestNavID id, const QString &name, const QString &firstRoute, int height)
{
    auto *holder = new QWidget;
    holder->setFixedHeight(height);
    auto *nav = new Navigator(NestNavigator::setNestNavigator(id), &IBuildPage::getOnGenerateRoute, holder);
    nav->setObjectName(name);
    auto *lay = new QVBoxLayout(holder);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(nav);
    QString error;
    // A failed start is only logged; the navigator is still placed and returned, so the caller
    // cannot tell from the result.
    if (!nav->start(firstRoute, &error))
        MineLogUtil::log(host->objectName() + QStringLiteral(": ") + error);
    auto *page = new InsetPage(holder, 0.2, false, host);
    auto *fill = new QVBoxLayout(host);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(page);
    return nav;
}

// Makes content a child, so it must not be null and is deleted with the page. No layout manages
// it: place() sets its geometry by hand, after each resize and each layout request.
InsetPage::InsetPage(QWidget *content, double inset, bool fill, QWidget *parent)
    : QWidget(parent), _content(content), _inset(inset), _fill(fill)
{
    setAttribute(Qt::WA_TranslucentBackground);
    content->setParent(this);
    // A content that grows (a message shown later) is placed again.
    content->installEventFilter(this);
}

bool InsetPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _content && event->type() == QEvent::LayoutRequest)
        place();
    // The request is only observed here; the base result, false, lets it go on to the content.
    return QWidget::eventFilter(watched, event);
}

void InsetPage::resizeEvent(QResizeEvent *) { place(); }

// Works out the content's rectangle. A page 1000 wide with an inset of 0.2 gives left 200 and
// inner 600; a content fixed at 580 in a page 800 high gets the top (800 - 580) / 2 = 110.
void InsetPage::place()
{
    const int w = width(), h = height();
    const int left = int(w * _inset);
    const int inner = std::max(0, w - 2 * left);
    int want = h;
    if (!_fill) {
        // Equal minimum and maximum heights mean a fixed height, which wins over the hints.
        // Otherwise a content whose height depends on its width is measured at the inner width,
        // and the last resort is the larger of its two hints.
        if (_content->minimumHeight() == _content->maximumHeight())
            want = _content->minimumHeight();
        else if (_content->hasHeightForWidth())
            want = _content->heightForWidth(inner);
        else
            want = std::max(_content->sizeHint().height(), _content->minimumSizeHint().height());
    }
    // Keeps the top from going negative: a wish for 580 in a page 500 high becomes 500, so the
    // content starts at 0 instead of -40.
    want = std::clamp(want, 0, h);
    _content->setGeometry(left, (h - want) / 2, inner, want);
}

QWidget *panel(const QString &name, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    w->setAttribute(Qt::WA_StyledBackground);
    // The #name selector limits the white background and the radius to the panel itself; a rule
    // without it would spread to the children. The name must therefore be usable as a style sheet
    // identifier.
    w->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 8px; }").arg(name));
    return w;
}

QPushButton *closeButton(std::function<void()> onTap)
{
    auto *b = new QPushButton;
    b->setObjectName(QStringLiteral("close"));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // Rendered at twice the 24 pixels it is shown at, which leaves detail for scaled screens.
    b->setIcon(QIcon(IImage::renderedSvg(QStringLiteral("icon_close"), QSize(48, 48), IColors::c_text_gray())));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(40, 40);
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The button is also the context object, so the connection and the stored copy of onTap end
    // with it. An empty onTap makes the tap do nothing.
    QObject::connect(b, &QPushButton::clicked, b, [onTap] {
        if (onTap)
            onTap();
    });
    return b;
}

// The parameter is not called title here because that would hide the title() function used below.
// The stretch keeps the close icon at the right even when there is no text.
QWidget *closeBar(const QString &text, std::function<void()> onClose)
{
    auto *bar = new QWidget;
    bar->setFixedHeight(52);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 6, 8, 0);
    if (!text.isEmpty())
        row->addWidget(title(text, 18));
    row->addStretch();
    if (onClose)
        row->addWidget(closeButton(std::move(onClose)));
    return bar;
}

QLabel *title(const QString &text, int px)
{
    auto *l = new QLabel(text);
    l->setObjectName(QStringLiteral("title"));
    l->setStyleSheet(QStringLiteral("color: black; font-size: %1px; font-weight: 500;").arg(px));
    return l;
}

QLabel *caption(const QString &text, int px, bool medium)
{
    auto *l = new QLabel(text);
    l->setStyleSheet(QStringLiteral("color: rgba(0,0,0,0.8); font-size: %1px; font-weight: %2;").arg(px).arg(medium ? 500 : 400));
    return l;
}

namespace {

// Common base of the three button kinds below. The look comes from style alone, so a caller passes
// complete rules, including those for states such as disabled.
QPushButton *ucButton(const QString &text, const QString &name, int width, int height, const QString &style)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(width, height);
    b->setStyleSheet(style);
    return b;
}

} // namespace

QPushButton *mainButton(const QString &text, const QString &name, int width, int height)
{
    // HexArgb keeps the alpha of the disabled colour; a plain name() would drop it and draw that
    // colour opaque.
    return ucButton(text, name, width, height,
                    QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px; font-size: 15px; }"
                                   "QPushButton:disabled { background: %2; }")
                        .arg(IColors::c_main_default().name(), IColors::c_main_default(Opa::p40).name(QColor::HexArgb)));
}

QPushButton *whiteButton(const QString &text, const QString &name, int width, int height)
{
    return ucButton(text, name, width, height,
                    QStringLiteral("QPushButton { background: white; color: rgba(0,0,0,0.8); border: 1px solid %1;"
                                   " border-radius: 6px; font-size: 15px; }")
                        .arg(IColors::c_border_color().name()));
}

QPushButton *redTextButton(const QString &text, const QString &name, int width, int height)
{
    return ucButton(text, name, width, height,
                    QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %2;"
                                   " border-radius: 6px; font-size: 15px; font-weight: 500; }")
                        .arg(IColors::c_text_red().name(), IColors::c_border_color().name()));
}

QPushButton *vCodeSuffix(UserInfoLogic *logic, std::function<void()> onSend)
{
    return loginui::sendCodeButton(logic->downTime, std::move(onSend), 15);
}

// Makes the resend control first, then calls the overload that takes a ready suffix widget.
LoginTextField *vCodeField(UserInfoLogic *logic, QString UserInfoLogic::*code, std::function<void()> onSend,
                           int horizontalMargin)
{
    return vCodeField(logic, code, vCodeSuffix(logic, std::move(onSend)), horizontalMargin);
}

namespace {

// Gives a reference into the controller, so assigning to the result stores the text. Anything
// other than "old" or "new" ends at surePassword, a misspelt kind included.
QString &passwordText(UserInfoLogic &logic, const QString &which)
{
    return which == QLatin1String("old") ? logic.oldPassword : which == QLatin1String("new") ? logic.newPassword : logic.surePassword;
}

// Uses the same mapping as passwordText, which keeps the text and the flag of a field paired. A
// new kind has to be added to both, to the tap handler in passwordSuffix and to the hints in
// passwordField.
Rx<bool> &passwordShown(UserInfoLogic &logic, const QString &which)
{
    return which == QLatin1String("old") ? logic.showPwdOld : which == QLatin1String("new") ? logic.showPwdNew : logic.showPwdSure;
}

} // namespace

QPushButton *passwordSuffix(UserInfoLogic *logic, const QString &which)
{
    QPointer<UserInfoLogic> lp(logic);
    Rx<bool> *flag = &passwordShown(*logic, which);
    QPushButton *eye = loginui::eyeButton(flag->value(), [lp, which] {
        if (!lp)
            return;
        if (which == QLatin1String("old"))
            lp->updateShowPwdOld();
        else if (which == QLatin1String("new"))
            lp->updateShowPwdNew();
        else
            lp->updateShowPwdSure();
    });
    eye->setObjectName(QStringLiteral("eye_") + which);
    // The tap handler leaves the icon alone; it is redrawn here from the flag, so it also follows
    // changes made elsewhere. The raw flag pointer is used only in a slot of the flag's own
    // signal, which ends with the flag.
    QObject::connect(flag, &RxBase::changed, eye, [eye, flag] { loginui::setEyeShown(eye, flag->value()); });
    return eye;
}

LoginTextField *passwordField(UserInfoLogic *logic, const QString &which, QWidget *suffix)
{
    const QString hint = which == QLatin1String("old")   ? QStringLiteral("请输入原密码")
                         : which == QLatin1String("new") ? QStringLiteral("请输入新密码")
                                                         : QStringLiteral("请再次输入新密码");
    Rx<bool> *flag = &passwordShown(*logic, which);
    LoginTextFieldArgs a;
    a.key = QStringLiteral("modify_pwd_") + which;
    a.keyboard = LoginKeyboard::visiblePassword;
    a.maxLength = 18;
    a.hint = iTr(hint);
    a.initialText = passwordText(*logic, which);
    // The flag means shown, so it is inverted for the field, both here and in the connection
    // below.
    a.obscure = !flag->value();
    QPointer<UserInfoLogic> lp(logic);
    // Only the stored text is trimmed, not what the field displays: typing " abc " stores "abc".
    a.onChange = [lp, which](const QString &t) {
        if (lp)
            passwordText(*lp, which) = t.trimmed();
    };
    a.suffix = suffix;
    auto *field = new LoginTextField(a);
    field->setObjectName(QStringLiteral("field_") + which);
    QObject::connect(flag, &RxBase::changed, field, [field, flag] { field->setObscure(!flag->value()); });
    return field;
}

QLabel *phoneLine(UserInfoLogic *logic, const QString &caption, int px, QWidget *parent)
{
    // Qualified because the caption parameter hides the function of that name.
    QLabel *l = ucui::caption(caption + logic->showPhone(), px, true);
    l->setParent(parent);
    l->setObjectName(QStringLiteral("phone"));
    QPointer<UserInfoLogic> lp(logic);
    // The whole text is rebuilt from the caption and showPhone(), so a change of operator replaces
    // the number. The label is the context, so the connection ends with it.
    QObject::connect(&logic->curOperator, &RxBase::changed, l, [l, lp, caption] {
        if (lp)
            l->setText(caption + lp->showPhone());
    });
    return l;
}

// The member pointer selects which code text the field edits, so one builder serves vCode as well
// as logOffVCode. The same pointer gives the initial text and receives the edits, which lets a
// rebuilt field show what was typed before.
LoginTextField *vCodeField(UserInfoLogic *logic, QString UserInfoLogic::*code, QWidget *suffix, int horizontalMargin)
{
    LoginTextFieldArgs args;
    args.key = QStringLiteral("suffixVCode");
    args.keyboard = LoginKeyboard::number;
    args.maxLength = 6;
    args.hint = iTr(QStringLiteral("请输入验证码"));
    args.initialText = logic->*code;
    QPointer<UserInfoLogic> lp(logic);
    args.onChange = [lp, code](const QString &t) {
        if (lp)
            (*lp).*code = t.trimmed();
    };
    args.suffix = suffix;
    args.suffixWidth = 150;
    args.margin = QMargins(horizontalMargin, 0, horizontalMargin, 0);
    auto *field = new LoginTextField(args);
    field->setObjectName(QStringLiteral("vCodeField"));
    return field;
}

} // namespace ucui
