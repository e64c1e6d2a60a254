#pragma once
// The one-line field of the entry pages: phone with its country-code prefix, SMS code with its
// send button, password with its eye. The log shows what is typed, except in password and code
// fields, which never reach it.
#include "common/enum/shared_enums.h"

#include <QLineEdit>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ITextController;
class QLabel;
class QPushButton;
class QHBoxLayout;

enum class LoginKeyboard { phone, number, visiblePassword, text };

struct LoginTextFieldArgs {
    QString key;
    QMargins margin; // outside the filled box
    CellStatus cellStatus = CellStatus::enable; // enable: editable
    QString prefixText;
    std::function<void()> prefixTap;
    LoginKeyboard keyboard = LoginKeyboard::text;
    int maxLength = 15;
    QString hint;
    QString initialText;
    bool obscure = false;
    std::function<void(const QString &)> onChange;
    std::function<void(QWidget *focusNode)> focusNodeCreated;
    std::function<void(QLineEdit *controller)> controllerCreated;
    std::function<void(bool hasFocus, const QString &text)> focusStatus;
    std::function<void(const QString &)> onSubmit;
    QWidget *suffix = nullptr; // taken over
    int suffixWidth = 42;
    int cornerRadius = 8;
};

class LoginTextField : public QWidget {
    Q_OBJECT
public:
    explicit LoginTextField(LoginTextFieldArgs args, QWidget *parent = nullptr);
    ~LoginTextField() override;

    QLineEdit *edit() const;
    ITextController *controller() const { return _edit; }
    // The filled box, inside the margin.
    QRect boxRect() const { return rect().marginsRemoved(_args.margin); }
    QPushButton *prefix() const { return _prefix; }
    // The drop-down mark after a country code; null for other keys.
    QWidget *dropdownMark() const { return _dropdown; }
    QPushButton *clearButton() const { return _clear; }
    bool clearShown() const { return _clearShown; }
    // The clear button's 42 (0.1 while it is hidden) plus the suffix width when a suffix is given.
    double suffixAreaWidth() const;
    QWidget *suffixArea() const { return _suffixArea; }
    void setObscure(bool on);
    void setPrefixText(const QString &text);
    // What the input filter of the keyboard keeps of a text.
    static QString filtered(const QString &text, LoginKeyboard keyboard);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void changed(const QString &text);
    // Recomputes the clear-button state; a focus event gives the new focus itself.
    void updateClear(std::optional<bool> hasFocus = std::nullopt);
    void buildSuffixArea();

    LoginTextFieldArgs _args;
    ITextController *_edit;
    QPushButton *_prefix = nullptr;
    QWidget *_dropdown = nullptr;
    QPushButton *_clear = nullptr;
    QWidget *_suffixArea = nullptr;
    bool _clearShown = false;
};
