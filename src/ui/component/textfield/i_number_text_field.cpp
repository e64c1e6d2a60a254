/*
 * Runs an editable number box through a cycle of show, edit and commit. The constructor wires
 * editor, focus node and key panel. Gaining focus prepares the text and hint; losing it, or the
 * panel hiding, sends the text through _dealWithLastText, which normalises it, writes it back and
 * reports it. lastInputText carries the last committed value between edits and feeds both the
 * fallback and the hint. The clear button and hint go through the observable controller, whose
 * change signals redraw them. Construction order matters, because listeners run in the order they
 * are connected.
 */
#include "ui/component/textfield/i_number_text_field.h"

#include "common/helper_center/global.h"
#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/i_number.h"
#include "ui/component/textfield/i_field_box.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"
#include "ui/component/textfield/number_keyborad/i_number_text_field_follower.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// True as soon as one digit, dot or minus occurs anywhere, so "0.00" passes and a plain word does
// not. _setHintText uses it to keep wording out of normalise.
bool looksNumeric(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("[0-9.\\-]"));
    return text.contains(re);
}
} // namespace

INumberTextField::INumberTextField(INumberTextFieldArgs args, QWidget *parent)
    : QWidget(parent), _args(std::move(args)), _controller(new INumberTextFieldController(this))
{
    // 1. The keyboard attachment first, so its focus listener runs before the field's own.
    startNumberKeyboard(this);
    // 2. Keyboard choice (needs the follower's function, set below; chosen again then).
    _setDefault();
    // 3.
    textDidChange = _args.textDidChange;
    sureText = _args.sureText;
    if (_args.inputFormatter)
        inputFormatter = _args.inputFormatter;
    // 4.
    textController->setValue(TextEditingValue{_args.text, -1, -1});
    lastInputText = _args.text;
    if (_args.text.isEmpty())
        _setHintText();

    // The formatter chosen above serves twice: it filters what is typed, and its keyboard hints
    // tell the input method which layout to offer.
    textController->setFormatters({inputFormatter});
    textController->setInputMethodHints(inputFormatter->keyboardHints());
    textController->installEventFilter(this);

    IFieldBox::Style style{_args.fillColor.value_or(IColors::c_white()),
                           _args.borderColor.value_or(IColors::c_text_black(Opa::p40)), _args.borderWidth.value_or(1), 6};
    _box = new IFieldBox(style);
    _leading = new IFieldSideArea(_args.prefixWidth.value_or(8) - 1, Qt::AlignLeft, _box);
    _leading->setContent(_args.prefix);
    _trailing = new IFieldSideArea(8 - 1, Qt::AlignRight, _box);
    _suffix = _args.suffix;
    _box->row()->addWidget(_leading);
    textController->setParent(_box);
    _box->row()->addWidget(textController, 1);
    _box->row()->addWidget(_trailing);

    // Hiding the panel commits the text just as losing focus does, so both paths end in
    // _dealWithLastText. In panel mode keyboardHideCallback is sent from here; otherwise
    // _onFocusChanged sends it.
    _follower = followNumberKeyboard(this, _box, _followerShowHide, [this] {
        _dealWithLastText();
        fieldCall(_args.keyboardHideCallback);
    });
    _setDefault();

    // 5. The field's own focus listener.
    connect(focusNode, &IFocusNode::focusChanged, this, [this](bool has) { _onFocusChanged(has); });
    // Runs for edits by the user. Setting _edited ends the "untouched" state, so a field emptied
    // by hand is no longer covered by keepsUntouchedEmpty.
    connect(textController, &ITextController::userEdited, this, [this](const QString &text) {
        _edited = true;
        _setRightClearState();
        fieldCall(_args.textDidChange, text);
    });
    connect(textController, &QLineEdit::returnPressed, this, &INumberTextField::_onSubmitted);
    connect(&_controller->hintText, &RxBase::changed, this,
            [this] { textController->setPlaceholderText(_controller->hintText()); });
    connect(&_controller->isShowClear, &RxBase::changed, this, &INumberTextField::_updateTrailing);
    // The connection above reacts only to later changes, so the current hint is copied once by
    // hand. With a starting text that is still the controller's default "0.00", since _setHintText
    // has run only for an empty text.
    textController->setPlaceholderText(_controller->hintText());
    _applyStyle();
    _updateTrailing();

    // 6.
    fieldCall(_args.didCreateFocusNode, focusNode);
    fieldCall(_args.didCreateController, textController);
}

INumberTextField::~INumberTextField()
{
    // Taken down with a panel open: every panel goes now, while the field is whole.
    if (_follower)
        _follower->dispose();
    // A focus change while the widget tree is taken down must not reach this half-gone field.
    QObject::disconnect(focusNode, nullptr, this, nullptr);
    disposeNumberKeyboard();
}

// Takes the owner's new arguments without disturbing an edit in progress. While focused, the
// editor and lastInputText stay as they are; the new text is then used only through _args, for
// example as the formatOriginText fallback.
void INumberTextField::rebuild(INumberTextFieldArgs args)
{
    // A prefix or suffix is a control handed over once: a rebuild without one keeps the shown one.
    if (args.prefix && args.prefix != _leading->content())
        _leading->setContent(args.prefix);
    if (args.suffix)
        _suffix = args.suffix;
    // The stored arguments must not keep these pointers, because setText copies _args and would
    // hand the same widgets over again. On the first setText after construction they are still
    // set, and the comparison with the leading content above covers that case for the prefix.
    args.prefix = nullptr;
    args.suffix = nullptr;
    _args = std::move(args);
    textDidChange = _args.textDidChange;
    _setDefault();
    if (!focusNode->hasFocus()) {
        textController->setValue(TextEditingValue{_args.text, -1, -1});
        lastInputText = _args.text;
    }
    _applyStyle();
    _updateTrailing();
}

void INumberTextField::setText(const QString &text)
{
    INumberTextFieldArgs a = _args;
    a.text = text;
    rebuild(std::move(a));
}

// Both fallbacks, _args.text and lastInputText, move to the new value first, so leaving the field
// later cannot bring back the old one. With an empty editor, hintSymbol "$" and text "12.5", the
// hint becomes "$ 12.5". The owner supplied the value, so textDidChange is not called here.
void INumberTextField::showValueWhileEditing(const QString &text)
{
    _args.text = text;
    lastInputText = text;
    if (textController->text().isEmpty()) {
        _controller->setHintText(_args.hintSymbol.isEmpty() ? text : _args.hintSymbol + QLatin1Char(' ') + text);
        return;
    }
    textController->setValue(TextEditingValue::collapsed(text, int(text.size())));
    // The panel builds its next text from keyboardText, so it has to match what the editor now
    // shows.
    keyboardText = text;
    _setRightClearState();
}

// Panel and system keyboard are decided together. On a touch screen the system keyboard stays off
// unless asked for, and the panel follows the arguments; elsewhere the system keyboard is allowed
// and the panel is off.
void INumberTextField::_setDefault()
{
    if (Global::instance().isTouchScreen) {
        focusNode->setAllowSystemKeyboard(_args.isShowSystemKeyboard.value_or(false));
        _useCustom = _args.isShowCustomNumberKeyboard;
    } else {
        focusNode->setAllowSystemKeyboard(true);
        _useCustom = false;
    }
    // An empty std::function throws when called, so a function that does nothing stands in
    // whenever there is no panel to show. The constructor's first call ends there too, as the
    // follower has not been set up yet.
    if (_useCustom && _followerShowHide)
        showHideCallback = _followerShowHide;
    else
        showHideCallback = [](std::optional<bool>) {};
}

void INumberTextField::_applyStyle()
{
    _box->setBoxStyle({_args.fillColor.value_or(IColors::c_white()),
                       _args.borderColor.value_or(IColors::c_text_black(Opa::p40)), _args.borderWidth.value_or(1), 6});
    _leading->setAreaWidth(_args.prefixWidth.value_or(8) - 1);
    const bool disabled = _args.cellStatus == CellStatus::disable;
    const TextSet textSet = _args.textSet.value_or(disabled ? TextSet::disable() : TextSet::enable());
    const TextSet hintSet = _args.hintSet.value_or(TextSet::hint());
    const TextStyle st = TextSet::toTextStyleFromTextSet(textSet, WhatSet::enable);
    const TextStyle hint = TextSet::toTextStyleFromTextSet(hintSet, WhatSet::hint);
    textController->setFont(st.font());
    QPalette pal = textController->palette();
    pal.setColor(QPalette::Text, st.color);
    pal.setColor(QPalette::PlaceholderText, hint.color);
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Highlight, IColors::c_main_default(Opa::p30));
    pal.setColor(QPalette::HighlightedText, st.color);
    textController->setPalette(pal);
    textController->setCaret(_args.cursorColor.value_or(IColors::c_main_default()));
    textController->setAlignment(_args.textAlign | Qt::AlignVCenter);
    // Read-only blocks typing, and NoFocus keeps clicks and the Tab key from starting the focus
    // cycle on a disabled field.
    textController->setReadOnly(disabled);
    textController->setFocusPolicy(disabled ? Qt::NoFocus : Qt::StrongFocus);
    textController->setMinimumHeight(46);
}

// Chooses the single trailing control: the clear button wins over the suffix while it is showing,
// and the suffix returns afterwards. The button is created on first need and then reused. Default
// widths differ: 36 - 1 = 35 for the button, 8 - 1 = 7 for a suffix.
void INumberTextField::_updateTrailing()
{
    if (_args.showClear && _controller->isShowClear()) {
        if (!_clearButton)
            _clearButton = new IClearButton([this] {
                // Clearing from code is reported by hand here. The state update then finds an
                // empty text and turns isShowClear off, which leads back into _updateTrailing and
                // removes the button.
                textController->setValue(TextEditingValue::collapsed(QString(), 0));
                fieldCall(_args.textDidChange, QString());
                _setRightClearState();
            });
        _trailing->setAreaWidth(_args.suffixWidth.value_or(36) - 1);
        _trailing->setContent(_clearButton);
    } else if (_suffix) {
        _trailing->setAreaWidth(_args.suffixWidth.value_or(8) - 1);
        _trailing->setContent(_suffix);
    } else {
        _trailing->setContent(nullptr);
    }
    // Without a clear button or a suffix the field has no trailing area at all.
    _trailing->setVisible(_trailing->content() != nullptr);
}

void INumberTextField::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Autofocus happens once, so hiding and showing the field again does not steal focus. The zero
    // timer waits until the show event has been handled, and using this as its context cancels it
    // if the field is destroyed first.
    if (_args.autofocus && !_autofocusDone) {
        _autofocusDone = true;
        QTimer::singleShot(0, this, [this] { focusNode->requestFocus(); });
    }
}

// Only side effects happen here: the press is passed on, so the editor still places its caret and
// takes focus.
bool INumberTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == textController && event->type() == QEvent::MouseButtonPress) {
        IKeyboard::becomeEnglishInputMode();
        if (Global::instance().isTouchScreen)
            QGuiApplication::inputMethod()->hide();
    }
    return QWidget::eventFilter(watched, event);
}

// The formatter picks the route: with onlyRetainValidBit the text is converted to a number and
// then formatted, otherwise it is formatted as a string. Both use the formatter's decimal limit.
QString INumberTextField::normalise(const QString &text) const
{
    const int digits = inputFormatter->decimalLimit();
    if (inputFormatter->onlyRetainValidBit())
        return INumber::formatDoubleInvalidDigits(digits, Check::checkDoubleValue(Json(text.toStdString())));
    return INumber::formatStringNumber(text, digits);
}

void INumberTextField::_onFocusChanged(bool hasFocus)
{
    if (hasFocus) {
        // Both flags describe the current focus period only; _dealWithLastText reads them when it
        // ends.
        _edited = false;
        panelKeyed = false;
        _setRightClearState();
        _textFieldFocus();
        _setHintText();
        return;
    }
    _setRightClearState();
    if (!_useCustom)
        fieldCall(_args.keyboardHideCallback);
    // The commit must come before the hint, because it may change lastInputText, from which the
    // hint is built.
    _dealWithLastText();
    _setHintText();
}

// With clean, a field showing "12.50" empties, while lastInputText keeps the value and, under
// formatLastInput, shows it as the hint. With selection, all five characters are selected so the
// next key replaces them, unless a valid selection already exists. suffixAppend keeps the text for
// further typing.
void INumberTextField::_textFieldFocus()
{
    switch (_args.focusResponderOfText) {
    case FocusResponderOfText::clean:
        textController->setValue(TextEditingValue::collapsed(QString(), 0));
        fieldCall(_args.focusStatusCallback, true, QString());
        break;
    case FocusResponderOfText::selection:
        if (textController->hasValidSelection())
            break;
        textController->setValue(TextEditingValue{textController->text(), 0, int(textController->text().size())});
        fieldCall(_args.focusStatusCallback, true, textController->text());
        break;
    case FocusResponderOfText::suffixAppend:
        textController->setValue(textController->text());
        fieldCall(_args.focusStatusCallback, true, textController->text());
        break;
    }
}

// Ends an edit. Under formatLastInput, with "12.50" committed before and the editor now empty, the
// result is normalise("12.50"), which is written back and reported. Under formatRetainClean an
// empty editor stays empty and the owner receives an empty string.
void INumberTextField::_dealWithLastText()
{
    const QString current = textController->text();
    QString result;
    // All conditions must hold: no text now, none before, and no key from keyboard or panel.
    // Otherwise formatLastInput would normalise an empty string and write the outcome into a field
    // nobody touched.
    const bool untouchedEmpty = _args.keepsUntouchedEmpty && current.isEmpty() && lastInputText.isEmpty() &&
                                !_edited && !panelKeyed;
    const bool retain = _args.whenCleanUnFocus == WhatShowWhenCleanUnFocus::formatRetainClean || untouchedEmpty;
    if (!current.isEmpty()) {
        result = normalise(current);
    } else {
        switch (_args.whenCleanUnFocus) {
        case WhatShowWhenCleanUnFocus::formatZero: result = normalise(QStringLiteral("0.00")); break;
        case WhatShowWhenCleanUnFocus::formatOriginText: result = normalise(_args.text); break;
        case WhatShowWhenCleanUnFocus::formatLastInput:
            result = untouchedEmpty ? QString() : normalise(lastInputText);
            break;
        case WhatShowWhenCleanUnFocus::formatRetainClean: result = QString(); break;
        }
    }
    if (!retain || !current.isEmpty())
        textController->setValue(TextEditingValue{result, -1, -1});
    fieldCall(_args.focusStatusCallback, focusNode->hasFocus(), result);
    if (!retain)
        lastInputText = result;
    fieldCall(_args.textDidChange, result);
}

// A handed hint wins in every mode except formatLastInput, where a committed value comes first.
// With nothing committed, that mode shows the handed hint only if keepsUntouchedEmpty is set, else
// "0.00".
void INumberTextField::_setHintText()
{
    const QString base = _args.hintText.value_or(QString());
    QString hint;
    switch (_args.whenCleanUnFocus) {
    case WhatShowWhenCleanUnFocus::formatZero: hint = base.isEmpty() ? QStringLiteral("0.00") : base; break;
    case WhatShowWhenCleanUnFocus::formatOriginText:
        hint = !base.isEmpty() ? base : (!_args.text.isEmpty() ? _args.text : QStringLiteral("0.00"));
        break;
    case WhatShowWhenCleanUnFocus::formatLastInput:
        if (lastInputText.isEmpty())
            hint = _args.keepsUntouchedEmpty && !base.isEmpty() ? base : QStringLiteral("0.00");
        else
            hint = lastInputText;
        break;
    case WhatShowWhenCleanUnFocus::formatRetainClean: hint = base.isEmpty() ? _args.text : base; break;
    }
    if (looksNumeric(hint))
        hint = normalise(hint);
    // The symbol is added after formatting, so normalise sees only the number.
    if (!_args.hintSymbol.isEmpty())
        hint = _args.hintSymbol + QLatin1Char(' ') + hint;
    _controller->setHintText(hint);
}

void INumberTextField::_setRightClearState()
{
    if (!_args.showClear)
        return;
    _controller->setIsShowClear(focusNode->hasFocus() && !textController->text().isEmpty());
}

void INumberTextField::_onSubmitted()
{
    // Read before focus goes, because the commit may replace the text. With formatZero and an
    // empty editor, the field ends up showing a formatted zero while textSubmitted receives the
    // empty string.
    const QString typed = textController->text();
    // Editing complete: the field gives up focus (which commits), then the submit is reported.
    focusNode->unfocus();
    _setRightClearState();
    fieldCall(_args.textSubmitted, typed);
    Helper::delayed(QCoreApplication::instance(), [] { IKeyboard::hide(); }, 0.1); // also when the field is gone
}
