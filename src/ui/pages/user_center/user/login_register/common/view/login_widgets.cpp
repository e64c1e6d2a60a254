/*
 * Builds the small controls of the entry pages as free functions that return a styled widget,
 * mostly without a parent, so the caller has to put it in a layout or otherwise own it. Simpler
 * pieces feed larger ones: linkRow and sendCodeButton start from textButton, iconButton from
 * outlinedButton, and codeFieldArgs carries a send button as its suffix. Lasting state stays with
 * the caller: ticks leave through onTick, the eye is redrawn by setEyeShown, and the send button
 * follows an Rx countdown. The country-code functions turn a chooser's answer into a plain string
 * callback.
 */
#include "ui/pages/user_center/user/login_register/common/view/login_widgets.h"

#include "common/style/i_colors.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "common/helper_center/call_context.h"
#include "router/i_router.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_logic.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_page.h"
#include "ui/pages/user_center/user/login_register/common/login_register_logic.h"

#include <QIcon>
#include <QHBoxLayout>
#include <QPointer>

namespace loginui {

namespace {
// The colour as "#rrggbb" text for style sheets and span styles. It is read when a widget is
// built, so a finished widget keeps that colour until its sheet is set again.
QString main() { return IColors::c_main_default().name(); }
} // namespace

QLabel *title(const QString &text, int px, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: 500; color: black;").arg(px));
    return l;
}

QPushButton *primaryButton(const QString &text, const QString &name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    // Only the height is fixed, so the layout decides the width; outlinedButton fixes both.
    b->setFixedHeight(48);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
                                    " font-size: 17px; font-weight: 500; }")
                         .arg(main()));
    return b;
}

QPushButton *outlinedButton(const QString &text, const QString &name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    b->setFixedSize(140, 40);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: white; color: black; border: 1px solid #DCE3EA;"
                                    " border-radius: 20px; font-size: 15px; }"));
    return b;
}

QPushButton *textButton(const QString &text, const QString &name, const QString &color, int px)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // The colour goes into the sheet as it stands, so a name such as "black" works as well as
    // "#rrggbb".
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; font-size: %2px; background: transparent; }")
                         .arg(color)
                         .arg(px));
    return b;
}

QPushButton *linkRow(const QString &plain, const QString &link, const QString &name)
{
    // The button's own text stays empty because a push button draws plain text in one colour; the
    // label on top brings the two colours.
    auto *b = textButton(QString(), name, QStringLiteral("black"), 15);
    // Both texts are escaped, so a "<" in them is shown and not read as markup.
    auto *l = new QLabel(QStringLiteral("<span style='color:rgba(0,0,0,0.6)'>%1</span><span style='color:%2'>%3</span>")
                             .arg(plain.toHtmlEscaped(), main(), link.toHtmlEscaped()),
                         b);
    l->setTextFormat(Qt::RichText);
    // Clicks fall through the label to the button, which makes the whole row one target.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(b);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(l, 0, Qt::AlignCenter);
    b->setFixedHeight(30);
    // The button's size hint comes from its empty text, not from the layout inside it, so the
    // label's width is passed on by hand with 8 to spare.
    b->setMinimumWidth(l->sizeHint().width() + 8);
    return b;
}

namespace {
// The box keeps no state: each tap builds it again with the new tick, in the same place.
void placeAgreeBox(QHBoxLayout *row, QWidget *holder, bool ticked, int boxSize, std::function<void(bool)> onTick)
{
    auto *box = new ICheckBox({.selected = ticked, .iconStyle = CheckIconStyle::square,
                               .iconSize = QSizeF(boxSize, boxSize),
                               .onTap = [row, holder, boxSize, onTick](bool on) {
                                   // The caller hears of the tick before the swap, while row and
                                   // holder are still needed, so onTick must not delete the row.
                                   if (onTick)
                                       onTick(on);
                                   placeAgreeBox(row, holder, on, boxSize, onTick);
                               }},
                              holder);
    box->setObjectName(QStringLiteral("agree"));
    // The words beside it are a rich label; an assistive tool reads them as the box's name.
    box->setAccessibleName(QStringLiteral("我已阅读并同意用户协议和隐私协议"));
    // On the first call the row is empty and the box is inserted at 0; on later calls item 0 is
    // the old box.
    if (QLayoutItem *old = row->count() ? row->itemAt(0) : nullptr; old && old->widget()) {
        QWidget *gone = old->widget();
        // replaceWidget takes the old layout item out and leaves it to the caller, hence the
        // delete; that does not delete the widget itself.
        row->replaceWidget(gone, box);
        delete old;
        gone->hide();
        // Detached at once, so a search under holder for "agree" finds just the new box.
        gone->setParent(nullptr);
        gone->deleteLater(); // still delivering the tap
    } else {
        row->insertWidget(0, box);
    }
}
} // namespace

void openAgreement(const QString &text, const QString &tag)
{
    MineLogUtil::log(QStringLiteral("tapSet tapSet: ") + text + QStringLiteral(" ") + tag +
                     QStringLiteral(" style: ") + QStringLiteral("highLight"));
    // The tag alone picks the page; text serves the log. A tag with neither part is logged and
    // opens nothing.
    if (tag.contains(QStringLiteral("privacy-")))
        CommonWebUrl::jumpToWebView(WebEntrance::privacyAgreement);
    else if (tag.contains(QStringLiteral("user-")))
        CommonWebUrl::jumpToWebView(WebEntrance::userAgreement);
}

QWidget *agreementRow(bool ticked, std::function<void(bool)> onTick, QWidget *trailing, int boxSize)
{
    auto *w = new QWidget;
    w->setFixedHeight(36);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    // Placed before the label, because later ticks swap whatever sits at index 0. ticked is just
    // the starting state.
    placeAgreeBox(row, w, ticked, boxSize, std::move(onTick));
    const QString user = QStringLiteral(" 用户协议 ");
    const QString privacy = QStringLiteral(" 隐私协议 ");
    auto *text = new QLabel(QStringLiteral("<span style='color:rgba(0,0,0,0.4)'>%1</span><a style='color:%2;"
                                           "text-decoration:none' href='user-agreement'>%3</a><span style='color:"
                                           "rgba(0,0,0,0.4)'>%4</span><a style='color:%2;text-decoration:none'"
                                           " href='privacy-agreement'>%5</a>")
                                .arg(QStringLiteral("我已阅读并同意"), main(), user, QStringLiteral("和"), privacy));
    text->setObjectName(QStringLiteral("agreementText"));
    text->setTextFormat(Qt::RichText);
    // The tag is the href of the tapped link, so "privacy-agreement" is passed on with the privacy
    // text.
    QObject::connect(text, &QLabel::linkActivated, w, [user, privacy](const QString &tag) {
        openAgreement(tag.startsWith(QStringLiteral("privacy-")) ? privacy : user, tag);
    });
    row->addWidget(text);
    row->addStretch();
    if (trailing)
        row->addWidget(trailing);
    return w;
}

QPushButton *eyeButton(bool shown, std::function<void()> onTap)
{
    auto *b = new QPushButton;
    b->setObjectName(QStringLiteral("eye"));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(24, 24);
    b->setIconSize(QSize(24, 24));
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    setEyeShown(b, shown);
    // A tap does not change the picture; the caller switches its own state and then calls
    // setEyeShown.
    QObject::connect(b, &QPushButton::clicked, b, [onTap] {
        if (onTap)
            onTap();
    });
    return b;
}

void setEyeShown(QPushButton *eye, bool shown)
{
    if (!eye)
        return;
    const QString name = shown ? QStringLiteral("icon_show_password") : QStringLiteral("icon_hide_password");
    // A QIcon does not tell which picture it came from, so the name is kept as a property.
    eye->setProperty("icon_name", name);
    eye->setIcon(QIcon(IImage::renderedSvg(name, QSize(48, 48))));
}

QPushButton *iconButton(const QString &text, const QString &name, const QString &icon, int width)
{
    auto *b = outlinedButton(text, name);
    // Replaces the 140 set by outlinedButton; the height of 40 stays.
    b->setFixedWidth(width);
    b->setIconSize(QSize(24, 24));
    b->setIcon(QIcon(IImage::renderedSvg(icon, QSize(48, 48))));
    return b;
}

QPushButton *sendCodeButton(LoginRegisterLogic *logic, std::function<void()> onSend)
{
    // logic is used at once and must not be null.
    return sendCodeButton(logic->countDown, std::move(onSend));
}

QPushButton *sendCodeButton(Rx<int> &countDown, std::function<void()> onSend, int px)
{
    auto *b = textButton(QString(), QStringLiteral("sendCode"), main(), px);
    // The countdown's owner may go before the button.
    QPointer<RxBase> count(&countDown);
    // A countdown that is gone reads as 60, the idle value.
    const auto value = [count] { return count ? static_cast<Rx<int> *>(count.data())->value() : 60; };
    const auto refresh = [b, value, px] {
        // Only 60 counts as idle: 59 shows "59秒后重新发送" and 0 would show "0秒后重新发送", so the countdown
        // has to return to 60 to allow another send.
        const int n = value();
        if (n == 60) {
            b->setText(QStringLiteral("获取验证码"));
            b->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; font-size: %2px; }").arg(main()).arg(px));
        } else {
            b->setText(QString::number(n) + QStringLiteral("秒后重新发送"));
            b->setStyleSheet(QStringLiteral("QPushButton { border: none; color: rgba(0,0,0,0.6); font-size: %1px; }").arg(px));
        }
    };
    // changed reports later changes only, so the first text is set by hand.
    refresh();
    // With b as context the connection ends with the button, so refresh never meets a deleted b.
    QObject::connect(count.data(), &RxBase::changed, b, refresh);
    QObject::connect(b, &QPushButton::clicked, b, [count, value, onSend] {
        // count is tested as well as the value, since a lost countdown also reads 60 and onSend
        // would otherwise run. The button stays enabled while counting; a tap at 59 simply does
        // nothing.
        if (count && value() == 60 && onSend)
            onSend();
    });
    return b;
}

std::function<void(const PopArguments &)> ccodeChosen(std::function<void(const QString &)> apply)
{
    return [apply = std::move(apply)](const PopArguments &r) {
        const auto *pop = r.paramsAs<ChooseCCodeSendPop>();
        // An empty answer, one without ChooseCCodeSendPop, or an empty code never reaches apply,
        // so the caller's present code stays.
        if (!r.isEmpty && pop && !pop->ccode.isEmpty() && apply)
            apply(pop->ccode);
    };
}

void openCCodeChooser(QWidget *owner, bool isNeedStore, std::function<void(const QString &)> apply)
{
    MineLogUtil::log("点击切换地区代码");
    IKeyboard::hide();
    ChooseCCodePage::show(ChooseCCodePage::arguments(isNeedStore), CallContext::guard(owner, ccodeChosen(std::move(apply))));
}

LoginTextFieldArgs codeFieldArgs(LoginRegisterLogic *logic, const QString &initialText,
                                 std::function<void(const QString &)> onChange, std::function<void()> onSend)
{
    LoginTextFieldArgs code;
    // LoginTextField acts on this key: it shows no clear button and keeps the input out of the
    // log.
    code.key = QStringLiteral("suffixVCode");
    code.keyboard = LoginKeyboard::number;
    // The field drops non-digits before it cuts, so a pasted "12 34-567" becomes "123456".
    code.maxLength = 6;
    code.hint = iTr(QStringLiteral("请输入验证码"));
    code.initialText = initialText;
    code.onChange = std::move(onChange);
    // One button is made here and the field takes it over, so these arguments serve a single
    // field.
    code.suffix = sendCodeButton(logic, std::move(onSend));
    // With the clear button hidden the suffix area is 0.1 + 150, rounded up to 151.
    code.suffixWidth = 150;
    return code;
}

QWidget *backBar(std::function<void()> onBack)
{
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.backgroundColor = QColor(Qt::white);
    return IAppBar::navigationBar(
        [onBack](const QString &) {
            // A given onBack replaces the pop entirely, so it has to leave the page itself if that
            // is wanted.
            if (onBack)
                onBack();
            else
                IRouter::pop(std::nullopt, NestNavID::loginRegister);
        },
        bar);
}

} // namespace loginui
