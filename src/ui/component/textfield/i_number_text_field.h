#pragma once
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/component/text/text_set.h"
#include "ui/component/textfield/i_text_field_types.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_input_state_mixin.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <QPointer>

class IFieldBox;
class IFieldSideArea;
class IClearButton;
class INumberTextFieldFollower;

// The observable state of one number field: whether the clear button shows, and the hint.
class INumberTextFieldController : public BaseController {
    Q_OBJECT
public:
    using BaseController::BaseController;
    Rx<bool> isShowClear{false};
    Rx<QString> hintText{QStringLiteral("0.00")};
    void setIsShowClear(bool show) { isShowClear.set(show); }
    void setHintText(const QString &text) { hintText.set(text); }
};

struct INumberTextFieldArgs {
    QString text;
    std::optional<QString> hintText;
    QString hintSymbol;
    std::shared_ptr<const InputNumberFormatter> inputFormatter;
    FocusResponderOfText focusResponderOfText = FocusResponderOfText::clean;
    WhatShowWhenCleanUnFocus whenCleanUnFocus = WhatShowWhenCleanUnFocus::formatLastInput;
    // With formatLastInput: while there is no value the handed hint shows, and a field left empty
    // without a key typed or confirmed stays empty (it never writes a "0" of its own).
    bool keepsUntouchedEmpty = false;
    bool isShowCustomNumberKeyboard = true;
    std::optional<bool> isShowSystemKeyboard;
    std::optional<QString> sureText;
    bool showClear = false;
    CellStatus cellStatus = CellStatus::enable;
    bool autofocus = false;
    Qt::Alignment textAlign = Qt::AlignLeft;
    std::optional<TextSet> textSet;
    std::optional<TextSet> hintSet;
    std::optional<QColor> cursorColor;
    std::optional<QColor> fillColor;
    std::optional<QColor> borderColor;
    std::optional<double> borderWidth;
    QWidget *prefix = nullptr; // taken over
    std::optional<double> prefixWidth;
    QWidget *suffix = nullptr; // taken over
    std::optional<double> suffixWidth;
    std::function<void(const QString &)> textDidChange;
    std::function<void(const QString &)> textSubmitted;
    std::function<void(bool hasFocus, const QString &text)> focusStatusCallback;
    std::function<void()> keyboardHideCallback;
    std::function<void(INoKeyboardFocusNode *)> didCreateFocusNode;
    std::function<void(ITextController *)> didCreateController;
};

// The one control for amounts, prices, quantities and discounts. Unfocused it shows the owner's
// text; focused the user edits; the edit ends in a normalised value reported to the owner.
// On a touch screen it types through the application's key panel.
class INumberTextField : public QWidget, public INumberKeyboardInputStateMixin {
    Q_OBJECT
public:
    explicit INumberTextField(INumberTextFieldArgs args, QWidget *parent = nullptr);
    ~INumberTextField() override;

    // A rebuild by the owner with new arguments (prefix and suffix are taken only at creation).
    void rebuild(INumberTextFieldArgs args);
    void setText(const QString &text);
    // Shows text even while the field is being edited, for an owner whose value moved under the
    // user's hands: a typed text is replaced (caret at its end, the key panel types on from it);
    // an emptied field stays empty and shows the value as its hint.
    void showValueWhileEditing(const QString &text);
    // The arguments of the last build, for a rebuild that changes one of them.
    const INumberTextFieldArgs &args() const { return _args; }

    const InputNumberFormatter &effectiveFormatter() const { return *inputFormatter; }
    bool usesCustomKeyboard() const { return _useCustom; }
    INumberTextFieldController *controller() const { return _controller; }
    INumberTextFieldFollower *follower() const { return _follower; }
    QString normalise(const QString &text) const;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _setDefault();
    void _onFocusChanged(bool hasFocus);
    void _textFieldFocus();
    void _dealWithLastText();
    void _setHintText();
    void _setRightClearState();
    void _applyStyle();
    void _updateTrailing();
    void _onSubmitted();

    INumberTextFieldArgs _args;
    QPointer<INumberTextFieldController> _controller;
    INumberTextFieldFollower *_follower = nullptr;
    IFieldBox *_box = nullptr;
    IFieldSideArea *_leading = nullptr;
    IFieldSideArea *_trailing = nullptr;
    IClearButton *_clearButton = nullptr;
    QWidget *_suffix = nullptr;
    KeyboardShowHide _followerShowHide;
    bool _useCustom = true;
    bool _autofocusDone = false;
    bool _edited = false; // a key typed or a panel key since the focus came
};
