/*
 * Declares a quantity field whose appearance follows AddSubState, with its arguments, its font
 * rule and a small notifier. An owner fills IAddSubTextFieldArgs, creates the field and calls
 * rebuild or setText for later changes; taps and typed texts come back through the callbacks in
 * the arguments. The number panel comes in through the mixin, whose members the field shares.
 * _builtState and _builtLook remember the last layout so that a rebuild can tell what has to be
 * made again.
 */
#pragma once
#include "common/enum/enum_names.h"
#include "common/utils/json_types.h"
#include "ui/component/text/text_set.h"
#include "ui/component/textfield/i_text_field_types.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_input_state_mixin.h"

#include <QColor>
#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class INumberTextFieldFollower;
class QHBoxLayout;

// onlyAdd and addSubChange step the quantity, editMore pairs the input with an edit button, and
// the other five show a single pill.
enum class AddSubState { onlyAdd, addSubChange, chooseSpec, chooseBatch, chooseShelf, editBatch, editShelf, editMore };
ORVANE_ENUM_NAMES(AddSubState, "onlyAdd", "addSubChange", "chooseSpec", "chooseBatch", "chooseShelf", "editBatch",
                  "editShelf", "editMore");

struct ChangeStyleSet {
    bool change = false;
    // The longest text, in characters, that keeps the normal size.
    int length = 5;
    double fontSize = 12.0;

    Json toJson() const { return Json{{"change", change}, {"length", length}, {"fontSize", fontSize}}; }
    static ChangeStyleSet fromJson(const Json &json);
    bool operator==(const ChangeStyleSet &) const = default;

    static const ChangeStyleSet &unchanged(); // {false, 5, 12.0}
    static const ChangeStyleSet &changed();   // {true, 5, 12.0}
};

// What the input's builder listens to: the font size for long quantities and the hint.
class IAddSubTextFieldProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::optional<double> fontSize;
    // Filled only in the constructor, and only when the arguments then have ChangeStyleSet::change
    // set.
    std::optional<double> normalFontSize;
    QString hintText = QStringLiteral("0.00");
    void setFontSize(std::optional<double> size);
    void setHintText(const QString &text);

signals:
    // One signal serves both values, so a listener has to read again what it needs.
    void changed();
};

struct IAddSubTextFieldArgs {
    // Receives the step, 1, and not the new quantity. The callbacks here may be left empty, as
    // fieldCall skips those.
    std::function<void(double)> addCallback;
    AddSubState addSubState = AddSubState::addSubChange;
    ChangeStyleSet changeStyleSet;
    std::function<void()> moreCallback;
    // The text is empty when the focus arrives and the normalised value when it goes.
    std::function<void(bool hasFocus, const QString &text)> focusStatusCallback;
    std::optional<double> addRightPadding; // absent: no gap
    std::shared_ptr<const InputNumberFormatter> inputFormatter;
    std::optional<QColor> mainColor;
    // Receives 1, or the whole remainder when less than one unit is left.
    std::function<void(double)> subCallback;
    QString text;
    std::function<void(const QString &)> textDidChange;
    // named
    QString addButtonKey;
    // Called once from the constructor, before the editor gets its formatters, font and palette.
    std::function<void(ITextController *)> didCreateController;
    std::optional<QString> hintText; // accepted, not shown: the hint is the last value
    std::function<void()> keyboardHideCallback;
    // Absent means 12; used only where the minus button is shown.
    std::optional<double> subLeftPadding;
    // Absent means 28; values below 20 are raised to 20.
    std::optional<double> textFieldHeight;
    std::optional<TextSet> textSet;
};

// The quantity stepper: minus, input, plus, or one of the reduced forms of AddSubState. It never
// changes the quantity itself: steps and typed texts go to the owner, who rebuilds it.
class IAddSubTextField : public QWidget, public INumberKeyboardInputStateMixin {
    Q_OBJECT
public:
    explicit IAddSubTextField(IAddSubTextFieldArgs args, QWidget *parent = nullptr);
    ~IAddSubTextField() override;

    // Replaces the arguments except the formatter. While the editor has the focus its text is left
    // alone.
    void rebuild(IAddSubTextFieldArgs args);
    void setText(const QString &text);

    double minValue() const { return _minValue; }
    double maxValue() const { return _maxValue; }
    double inputHeight() const;
    bool usesCustomKeyboard() const { return _useCustom; }
    IAddSubTextFieldProvider *provider() const { return _provider; }
    INumberTextFieldFollower *follower() const { return _follower; }
    // The controls of the current state (null when the state has none).
    QWidget *addButton() const { return _plus; }
    QWidget *subButton() const { return _minus; }
    QWidget *editButton() const { return _edit; }
    QWidget *onlyOneButton() const { return _single; }
    QString badgeText() const;
    bool isBadgeVisible() const;

    void _addOnTap();
    void _subOnTap();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _setDefault();
    void _layoutBody();
    void _onFocusChanged(bool hasFocus);
    void _dealWithLastText();
    void _setHintText();
    void _applyFontRule(const QString &text);
    QString normalise(const QString &text) const;
    QString stateText() const;
    QColor mainColor() const;

    IAddSubTextFieldArgs _args;
    IAddSubTextFieldProvider *_provider;
    INumberTextFieldFollower *_follower = nullptr;
    QWidget *_body = nullptr;
    QHBoxLayout *_row = nullptr;
    QWidget *_inputBox = nullptr;
    QWidget *_plus = nullptr;
    QWidget *_minus = nullptr;
    QWidget *_edit = nullptr;
    QWidget *_single = nullptr;
    KeyboardShowHide _followerShowHide;
    std::optional<bool> _isShowSystemKeyboard;
    bool _useCustom = true;
    // Starting values only: the constructor takes both bounds from the formatter.
    double _minValue = 0;
    double _maxValue = 999999999.99;
    AddSubState _builtState;
    // What the body was laid out with besides its state: a rebuild with other values lays it out again.
    struct Look {
        std::optional<QColor> mainColor;
        std::optional<double> subLeftPadding;
        std::optional<double> addRightPadding;
        std::optional<double> textFieldHeight;
        QString addButtonKey;
        bool operator==(const Look &) const = default;
    };
    Look _builtLook;
    // Gathers the arguments that need new controls when they change. The text is not among them,
    // so a new quantity does not rebuild the row.
    Look _look() const
    {
        return {_args.mainColor, _args.subLeftPadding, _args.addRightPadding, _args.textFieldHeight, _args.addButtonKey};
    }
    // False until the first layout; _builtState is set earlier and cannot tell this by itself.
    bool _built = false;
};
