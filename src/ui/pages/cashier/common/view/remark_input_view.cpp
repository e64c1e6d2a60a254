/*
 * Collects one text in a side panel and hands it to the opener's callback. The field's handlers
 * keep _text up to date, and confirm() passes it on and closes the route, while close() leaves
 * without calling back. Enter, Esc, the navigation bar and the button all lead to these two
 * methods. Both set _done, so only the first of them takes effect.
 */
#include "ui/pages/cashier/common/view/remark_input_view.h"

#include "common/style/i_colors.h"
#include "common/utils/i_keyboard.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/pages/cashier/common/view/cashier_view_kit.h"
#include "ui/pages/setting/language/imodel/i18n_text.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

// _text starts as the given text, untrimmed, so confirming before the field reports a change
// returns it as it came.
RemarkInputView::RemarkInputView(Callback callback, const QString &text, int maxLength, const QString &navTitle,
                                 QWidget *parent)
    : BaseStateless(QString(), parent), _callback(std::move(callback)), _text(text)
{
    setObjectName(QStringLiteral("RemarkInputView"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    setMinimumHeight(dialogWindowSize().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = navTitle;
    col->addWidget(IAppBar::navigationBar([this](const QString &) { close(); }, bar, content));

    auto *bodyBox = new QWidget(content);
    auto *bodyCol = new QVBoxLayout(bodyBox);
    bodyCol->setContentsMargins(16, 16, 16, 16);
    auto *card = new CashierViewKit::RoundedCard(Qt::white, 12, bodyBox);
    auto *cardCol = new QVBoxLayout(card);
    cardCol->setContentsMargins(20, 20, 20, 20);
    INormalTextFieldArgs fa;
    fa.text = text;
    fa.hintText = iTr(QStringLiteral("请输入备注"));
    fa.maxLength = maxLength;
    fa.maxLines = 5;
    fa.autofocus = true;
    fa.showClear = false;
    fa.borderColor = IColors::c_border_color();
    fa.borderWidth = 1;
    // Only the stored copy is trimmed, not what the field shows: " abc " is kept as "abc". Blanks
    // alone become an empty text, which confirm() still passes on.
    fa.textDidChange = [this](const QString &t) { _text = t.trimmed(); };
    fa.textSubmitted = [this](const QString &t) { _text = t.trimmed(); };
    _field = new INormalTextField(fa, card);
    _field->setObjectName(QStringLiteral("remarkInputField"));
    cardCol->addWidget(_field);
    cardCol->addStretch(1);
    bodyCol->addWidget(card, 1);
    col->addWidget(bodyBox, 1);

    auto *bottom = new QWidget(content);
    bottom->setAttribute(Qt::WA_StyledBackground);
    bottom->setStyleSheet(QStringLiteral("background: white;"));
    auto *brow = new QHBoxLayout(bottom);
    brow->setContentsMargins(16, 12, 16, 12);
    // Pushes the confirm button to the right.
    brow->addStretch(1);
    ICustomButtonArgs ba;
    ba.text = iTr(QStringLiteral("确定"));
    ba.backgroundColors = {IColors::c_main_default()};
    ba.textStyleSet = TextSet::normal(QString(), {.color = Qt::white});
    ba.width = 120;
    ba.height = 44;
    ba.onTap = [this] { confirm(); };
    auto *ok = new ICustomButton(ba, bottom);
    ok->setObjectName(QStringLiteral("remarkInputConfirm"));
    brow->addWidget(ok);
    col->addWidget(bottom);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs hk;
    hk.handlerType = KeyEventHandlerType::remarkInput;
    // Becomes null with the view, so a late key is ignored.
    QPointer<RemarkInputView> self(this);
    hk.hotkeyCallBack = [self](Hotkey k) {
        if (!self)
            return;
        if (k == Hotkey::enter)
            self->confirm();
        else if (k == Hotkey::esc)
            self->close();
    };
    auto *scope = new IKeyEventHandler(content, hk, this);
    outer->addWidget(scope);
    CashierViewKit::listenAgainWhenOnTop(scope);
}

// _done is set before the callback runs, so a second Enter or a call back into this view can't
// deliver the text twice.
void RemarkInputView::confirm()
{
    if (_done)
        return;
    _done = true;
    IKeyboard::hide();
    QPointer<RemarkInputView> self(this);
    // The callback may destroy this view. Local copies keep the function and the text alive while
    // it runs, and self tells afterwards whether there is still a route to close.
    const Callback callback = _callback;
    const QString text = _text;
    if (callback)
        callback(text);
    if (self)
        CashierViewKit::closeOwnRoute(self);
}

// Leaves without the callback, so the opener gets no text. After confirm() it does nothing.
void RemarkInputView::close()
{
    if (_done)
        return;
    _done = true;
    IKeyboard::hide();
    CashierViewKit::closeOwnRoute(this);
}

Route *RemarkInputView::show(Callback callback, const QString &text, int maxLength, const QString &navTitle)
{
    CommonAlertArgs a;
    a.isGoldenScreen = true;
    a.barrierDismissible = false;
    return iShowCommonAlert(new RemarkInputView(std::move(callback), text, maxLength, navTitle), a);
}
