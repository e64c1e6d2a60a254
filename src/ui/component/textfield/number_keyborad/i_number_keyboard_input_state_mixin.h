#pragma once
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/component/textfield/number_keyborad/i_number_input_dispatcher.h"
#include "ui/component/textfield/number_keyborad/i_number_text_field_follower.h"

#include <QMetaObject>
#include <QSizeF>
#include <memory>
#include <optional>

class ITextController;
class INoKeyboardFocusNode;
class INumberKeyboardView;
class QWidget;

// What a numeric field takes in to own a key panel: its focus node and text, the formatter the
// keys go through, and the panel's running text.
class INumberKeyboardInputStateMixin {
public:
    INumberKeyboardInputStateMixin();
    virtual ~INumberKeyboardInputStateMixin();

    std::optional<QString> sureText = QStringLiteral("确定");
    QString keyboardText;
    QString lastInputText;
    // Set by every key of the panel, its confirm key included; the host clears it.
    bool panelKeyed = false;
    QSizeF keyboardSize{360, 240};
    INoKeyboardFocusNode *focusNode = nullptr;
    ITextController *textController = nullptr;
    std::shared_ptr<const InputNumberFormatter> inputFormatter;
    KeyboardShowHide showHideCallback = [](std::optional<bool>) {};
    TextDidChange textDidChange;

protected:
    // host owns the node and the controller.
    void startNumberKeyboard(QWidget *host);
    void disposeNumberKeyboard();
    INumberKeyboardView *layoutNumberInput();
    void _handleFocusChanged(bool hasFocus);
    void _textDidChange(const QString &text);
    // Fills host with the panel's follower around child: the follower builds this field's panel,
    // hands its show/hide function to showHide (a member of host) and runs onHide when it hides
    // a shown panel.
    INumberTextFieldFollower *followNumberKeyboard(QWidget *host, QWidget *child, KeyboardShowHide &showHide,
                                                   std::function<void()> onHide);

private:
    QMetaObject::Connection _focusConnection;
};
