/*
 * Gives a numeric field its own key panel: gaining the focus opens it, and its keys edit the text
 * controller through INumberInputDispatcher. startNumberKeyboard() must run before a key is
 * pressed, because it creates the controller the key callbacks use. The insert, delete and clear
 * callbacks each replace keyboardText with the string the dispatcher returns. Opening and closing
 * go through showHideCallback, which does nothing until it is assigned.
 */
#include "ui/component/textfield/number_keyborad/i_number_keyboard_input_state_mixin.h"

#include "common/utils/mine_log_util.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"
#include "ui/view/utils/i_keyboard_view.h"

#include <QVBoxLayout>

INumberKeyboardInputStateMixin::INumberKeyboardInputStateMixin()
    : inputFormatter(std::make_shared<InputNumberFormatter>(InputNumberFormatterArgs{.onlyRetainValidBit = true}))
{
}

INumberKeyboardInputStateMixin::~INumberKeyboardInputStateMixin() { disposeNumberKeyboard(); }

void INumberKeyboardInputStateMixin::startNumberKeyboard(QWidget *host)
{
    focusNode = new INoKeyboardFocusNode(host);
    textController = new ITextController(host);
    focusNode->attach(textController);
    _focusConnection = QObject::connect(focusNode, &IFocusNode::focusChanged, host,
                                        [this](bool has) { _handleFocusChanged(has); });
}

void INumberKeyboardInputStateMixin::disposeNumberKeyboard()
{
    // The node belongs to the host and can outlive this object, while the connected lambda holds
    // this; cutting the connection prevents a call into a destroyed object. Repeating the call is
    // harmless.
    QObject::disconnect(_focusConnection);
}

void INumberKeyboardInputStateMixin::_handleFocusChanged(bool hasFocus)
{
    // Losing the focus does not close the panel here; the confirm callback does that.
    if (!hasFocus)
        return;
    showHideCallback(true);
}

INumberKeyboardView *INumberKeyboardInputStateMixin::layoutNumberInput()
{
    auto changed = [this](const QString &text) { _textDidChange(text); };
    // Each call builds a new panel without a parent, so the caller must take ownership. The panel
    // reports its size from its constructor, so keyboardSize is already up to date when the caller
    // places it.
    return new INumberKeyboardView(
        [this, changed] { keyboardText = INumberInputDispatcher::clear(textController, changed); },
        [this, changed] {
            // The focus goes once the panel is closed: the field is finalised by the closing panel
            // first, and its focus-lost steps follow.
            const IKeyboardView::FocusReleaseAfter release;
            // release stays in scope over both calls and ends with the callback.
            INumberInputDispatcher::confirm(textController, changed);
            showHideCallback(false);
        },
        [this, changed](const QString &key) {
            // Keys build on keyboardText, not on the controller's text. Code that sets the
            // controller's text directly must set keyboardText as well, or the next key normally
            // continues the old string.
            keyboardText = INumberInputDispatcher::insertText(textController, key, keyboardText, inputFormatter.get(),
                                                              changed);
        },
        [this, changed] { keyboardText = INumberInputDispatcher::manualDelete(textController, keyboardText, changed); },
        INumberKeyboardViewArgs{.sureText = sureText, .sizeCallback = [this](QSizeF s) { keyboardSize = s; }});
}

void INumberKeyboardInputStateMixin::_textDidChange(const QString &text)
{
    MineLogUtil::log(QStringLiteral("textController.text = ") + text + QStringLiteral("  lastInputText =") +
                     lastInputText);
    // Set before the early return, so a key counts even when nobody listens.
    panelKeyed = true;
    if (!textDidChange)
        return;
    // The text comes from the controller rather than the argument, so the listener gets what the
    // field really holds.
    lastInputText = textController->text();
    textDidChange(lastInputText);
}

INumberTextFieldFollower *INumberKeyboardInputStateMixin::followNumberKeyboard(QWidget *host, QWidget *child,
                                                                              KeyboardShowHide &showHide,
                                                                              std::function<void()> onHide)
{
    // The follower's constructor hands over the function, so showHide is usable once this returns.
    // The panel itself is not built yet: layoutNumberInput() runs at each opening.
    auto *follower = new INumberTextFieldFollower(
        {.child = child,
         .keyboard = [this]() -> QWidget * { return layoutNumberInput(); },
         .keyboardSize = [this] { return keyboardSize; },
         .didCreateShowHide = [&showHide](KeyboardShowHide f) { showHide = std::move(f); },
         .hideCallback = std::move(onHide)},
        host);
    auto *v = new QVBoxLayout(host);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(follower);
    return follower;
}
