/*
 * Takes one number from the user, by key panel or keyboard, checks it against its type and gives
 * it to a callback. Panel keys go through tapKey, which edits the field and keeps the resulting
 * text in _windowsStr; keyboard typing reaches inputValue through the field's own callbacks. Both
 * ways end in confirm, which picks the text to use, refuses or accepts it, and closes the pop-up
 * after the callback. Once _done is set by confirm or close, neither of them nor tapKey acts
 * again.
 */
#include "ui/pages/cashier/common/view/bill_input_view.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/check.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/i_number.h"
#include "ui/base/size_adapt.h"
#include "ui/view/router/navigator_view.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "ui/component/textfield/number_keyborad/i_number_input_dispatcher.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/cashier/common/model/discount_logic.h"
#include "ui/pages/cashier/common/view/cashier_view_kit.h"
#include "ui/pages/setting/language/imodel/i18n_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Wraps the trimmed text as a JSON string so that Check::checkDoubleValue, which also reads the
// stored presets, does the conversion.
double billInputNumber(const QString &text) { return Check::checkDoubleValue(Json(text.trimmed().toStdString())); }

// Built once and shared by the field and the key panel, so both ways of typing follow the same
// number format.
const InputNumberFormatter &billInputFormatter()
{
    static const InputNumberFormatter f(InputNumberFormatterArgs{.onlyRetainValidBit = true});
    return f;
}

} // namespace

QString BillInputView::titleOf(BillInputType type)
{
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a new type without a title.
    switch (type) {
    case BillInputType::expressAmt: return iTr(QStringLiteral("其他费用"));
    case BillInputType::disc: return iTr(QStringLiteral("整单折扣"));
    case BillInputType::preferentialAmt: return iTr(QStringLiteral("整单立减"));
    case BillInputType::purPreferentialAmt: return QStringLiteral("优惠金额");
    }
    return QString();
}

QString BillInputView::tipOf(BillInputType type)
{
    switch (type) {
    case BillInputType::expressAmt: return iTr(QStringLiteral("用户需支付的其他费用，如运费、包装费"));
    case BillInputType::disc: return iTr(QStringLiteral("整单折扣，例如九五折，请输入9.5"));
    // The remaining types have no hint; their label stays empty but keeps its minimum height, so
    // the card does not shift.
    default: return QString();
    }
}

QString BillInputView::checkValue(BillInputType type, double value)
{
    // Anything up to kTolerance counts as zero, so a tiny rounding remainder is refused just like
    // 0 or a negative number.
    const bool zeroOrLess = value < -INumber::kTolerance || std::abs(value) <= INumber::kTolerance;
    switch (type) {
    case BillInputType::expressAmt:
    case BillInputType::preferentialAmt: return zeroOrLess ? QStringLiteral("金额不能为0") : QString();
    case BillInputType::disc: return zeroOrLess ? QStringLiteral("折扣不能为0") : QString();
    // This type takes every number, 0 included, so an opener can receive 0 from it.
    case BillInputType::purPreferentialAmt: return QString();
    }
    return QString();
}

BillInputView::BillInputView(Callback callback, BillInputType type, double value, QWidget *parent)
    : BaseStateless(QString(), parent), _callback(std::move(callback)), _type(type), _value(value)
{
    setObjectName(QStringLiteral("BillInputView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#BillInputView { background: %1; }").arg(IColors::c_background().name()));
    setMinimumHeight(dialogWindowSize().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Set before the field exists, so a reader of inputValue gets the opening value even if
    // nothing is typed.
    inputValue = value;

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = titleOf(type);
    col->addWidget(IAppBar::navigationBar([this](const QString &) { close(); }, bar, content));

    auto *card = new CashierViewKit::RoundedCard(Qt::white, 12, content);
    auto *cardCol = new QVBoxLayout(card);
    cardCol->setContentsMargins(24, 20, 24, 24);
    cardCol->setSpacing(16);
    auto *tip = CashierViewKit::label(tipOf(type), 14, IColors::c_text_read_only(), 400, card);
    tip->setObjectName(QStringLiteral("billInputTip"));
    tip->setMinimumHeight(20);
    cardCol->addWidget(tip);
    cardCol->addStretch(1);

    INumberTextFieldArgs fa;
    // The opening value serves as text and as hint, so it stays readable while the field is empty.
    fa.text = _valueText();
    fa.hintText = _valueText();
    // The formatter is a static object, so the shared pointer gets a deleter that does nothing;
    // the default one would delete it.
    fa.inputFormatter = std::shared_ptr<const InputNumberFormatter>(&billInputFormatter(), [](const InputNumberFormatter *) {});
    fa.focusResponderOfText = FocusResponderOfText::clean;
    fa.whenCleanUnFocus = WhatShowWhenCleanUnFocus::formatOriginText;
    // The view brings its own key panel below, so the field must not open another.
    fa.isShowCustomNumberKeyboard = false;
    fa.autofocus = true;
    fa.textSet = TextSet::normal(QString(), {.fontSize = IFontSize::s32});
    fa.hintSet = TextSet::normal(QString(), {.color = IColors::c_text_hint(), .fontSize = IFontSize::s32});
    fa.borderWidth = 0;
    // A discount is a ratio, not money, so it gets no currency sign.
    if (type != BillInputType::disc) {
        fa.prefix = CashierViewKit::label(QStringLiteral("￥"), 32, IColors::c_text_black(), 500);
        fa.prefixWidth = 48;
    }
    fa.textDidChange = [this](const QString &text) { inputValue = billInputNumber(text); };
    // Return and Enter pressed in the editor are taken by eventFilter first; this serves a submit
    // that reaches the field another way.
    fa.textSubmitted = [this](const QString &text) {
        inputValue = billInputNumber(text);
        confirm(text);
    };
    // Hands over the editor that tapKey writes to and eventFilter watches. Until it is set, tapKey
    // does nothing.
    fa.didCreateController = [this](ITextController *c) {
        _editor = c;
        c->installEventFilter(this);
    };
    auto *entry = new CashierViewKit::RoundedCard(Qt::white, 8, card);
    entry->setBorder(IColors::c_border_color(), 1);
    // With margins of 8 and 4 on each side, 476 by 72 leaves 460 by 64 for the field.
    entry->setFixedSize(476, 72);
    auto *entryRow = new QVBoxLayout(entry);
    entryRow->setContentsMargins(8, 4, 8, 4);
    _field = new INumberTextField(fa, entry);
    _field->setObjectName(QStringLiteral("billInputField"));
    entryRow->addWidget(_field);
    cardCol->addWidget(entry, 0, Qt::AlignHCenter);

    INumberKeyboardViewArgs ka;
    ka.sureText = QStringLiteral("确定");
    ka.itemWidth = SizeAdapt::iw(ISize::keyboard_big_with);
    ka.itemHeight = SizeAdapt::iw(ISize::keyboard_big_height);
    ka.marginW = SizeAdapt::iw(ISize::keyboard_big_margin_w);
    ka.marginH = SizeAdapt::iw(ISize::keyboard_big_margin_h);
    ka.radius = SizeAdapt::ir(ISize::keyboard_big_radius);
    // All four callbacks lead to tapKey, so the panel and code that calls tapKey directly take the
    // same path.
    _keyboard = new INumberKeyboardView([this] { tapKey(QStringLiteral("clear")); }, [this] { tapKey(QStringLiteral("sure")); },
                                        [this](const QString &key) { tapKey(key); }, [this] { tapKey(QStringLiteral("delete")); }, ka,
                                        card);
    _keyboard->setObjectName(QStringLiteral("billInputKeyboard"));
    cardCol->addWidget(_keyboard, 0, Qt::AlignHCenter);
    cardCol->addStretch(1);

    auto *bodyBox = new QWidget(content);
    auto *bodyCol = new QVBoxLayout(bodyBox);
    bodyCol->setContentsMargins(16, 16, 16, 16);
    bodyCol->addWidget(card, 1);
    col->addWidget(bodyBox, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs hk;
    hk.handlerType = KeyEventHandlerType::billAmtInput;
    // The handler may outlive the view, so it holds a guarded pointer instead of this.
    QPointer<BillInputView> self(this);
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
    // Needed when another route covers this pop-up and then goes away; without it the hotkeys
    // could stay with the closed one.
    CashierViewKit::listenAgainWhenOnTop(scope);
    // Qt drops the filter by itself when the view is destroyed.
    qApp->installEventFilter(this); // presses anywhere in the pop-up, the key panel's included
}

// Installed on the application, this sees the events of all its objects, so each branch first
// checks that the event concerns this view. A mouse press is never swallowed: false lets it go on
// to the key or button it was meant for.
bool BillInputView::eventFilter(QObject *watched, QEvent *event)
{
    // A press outside the field, on the key panel too, takes the focus from it: an empty field
    // shows its value again before the key acts.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && _field) {
        auto *w = static_cast<QWidget *>(watched);
        if ((w == this || isAncestorOf(w)) && w != _field && !_field->isAncestorOf(w) && _field->focusNode &&
            _field->focusNode->hasFocus())
            _field->focusNode->unfocus();
        return false;
    }
    // Enter in the field confirms what it holds now. Taken here: the field's own submit would first
    // put the opening value back into an empty field and the key would then confirm that.
    if (watched == _editor && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // The text is read at the key press and passed to confirm, and true keeps the key from
            // the editor.
            const QString typed = _editor->text();
            inputValue = billInputNumber(typed);
            confirm(typed);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString BillInputView::_valueText() const { return INumber::formatDoubleInvalidDigits(2, _value); }

// An emptied panel text means 0, as after the clear key, without asking the converter about an
// empty string.
void BillInputView::_setInputFromWindows() { inputValue = _windowsStr.isEmpty() ? 0.0 : billInputNumber(_windowsStr); }

// The dispatcher gets the previous _windowsStr and returns the new one, so the result must be
// stored each time or the next key would build on old text. inputValue is derived from it last.
void BillInputView::tapKey(const QString &id)
{
    if (_done || !_editor)
        return;
    if (id == QLatin1String("sure")) {
        confirm();
        return;
    }
    if (id == QLatin1String("delete"))
        _windowsStr = INumberInputDispatcher::manualDelete(_editor, _windowsStr);
    else if (id == QLatin1String("clear"))
        _windowsStr = INumberInputDispatcher::clear(_editor);
    else
        _windowsStr = INumberInputDispatcher::insertText(_editor, id, _windowsStr, &billInputFormatter());
    _setInputFromWindows();
}

void BillInputView::confirm(const std::optional<QString> &submitted)
{
    if (_done)
        return;
    IKeyboard::hide();
    // Order of choice: the panel's text, then the submitted text, then what the field holds now.
    // With no panel text and 9.5 in the field, 9.5 is used.
    QString text = _windowsStr;
    if (text.isEmpty())
        text = submitted ? submitted->trimmed() : (_editor ? _editor->text().trimmed() : QString());
    inputValue = billInputNumber(text);
    const QString refusal = checkValue(_type, inputValue());
    // A refusal returns before _done is set, so the pop-up stays open and the user can correct the
    // number.
    if (!refusal.isEmpty()) {
        IToast::showToast(refusal);
        return;
    }
    // Set before the callback, so a confirm or close called from inside it does nothing and the
    // opener gets the number once.
    _done = true;
    // The value, the guarded self and the navigator are taken now because the callback may close
    // or destroy this view; afterwards its members must not be relied on.
    const double value = inputValue();
    QPointer<BillInputView> self(this);
    Route *route = Route::of(this);
    QPointer<Navigator> nav = route ? route->navigator() : nullptr;
    if (_callback)
        _callback(value);
    // The opener may have closed this pop-up itself (the custom discount closes the top-most one);
    // then the next one goes, as the opener expects.
    if (self && CashierViewKit::closeOwnRoute(self))
        return;
    // If the callback popped this view from page, discount dialog, amount pop-up, the dialog is on
    // top and this pop removes it, leaving the page. If the view is still in the navigator but
    // covered, nothing is popped, so the route above it stays.
    if (nav && (!self || !Route::of(self) || Route::of(self)->navigator() != nav))
        nav->pop();
}

// Ends without the callback, so the opener gets no number. Setting _done makes a later confirm do
// nothing.
void BillInputView::close()
{
    if (_done)
        return;
    _done = true;
    IKeyboard::hide();
    CashierViewKit::closeOwnRoute(this);
}

// The callback moves into the view, which keeps it until confirm; value only sets what the field
// starts with.
Route *BillInputView::show(Callback callback, BillInputType type, double value)
{
    CommonAlertArgs a;
    a.isGoldenScreen = true;
    a.barrierDismissible = true;
    return iShowCommonAlert(new BillInputView(std::move(callback), type, value), a);
}
