#pragma once
// The phone-layout and settings rows that pair a title with an input: a plain text field, a
// number field and the add-subtract stepper. They lay out the title and hand the rest to the field.
#include "ui/component/cell/i_cell_common.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"

#include <QWidget>

class ICommonText;
class ILineSolid;

struct INormalInputCellArgs {
    QString title;
    bool showRedStar = false;
    RedStarPosition redStarPosition = RedStarPosition::left;
    std::optional<QMargins> padding; // none: 16 left and right
    double radius = 8;
    bool showSeparator = false;
    Qt::InputMethodHints keyboardType = Qt::ImhNone;
    FormatterList inputFormatters;
    int maxLength = 0;
    std::optional<QString> hintText;
    QString text;
    Qt::Alignment textAlign = Qt::AlignLeft;
    QWidget *prefix = nullptr; // taken over
    std::optional<double> prefixWidth;
    std::optional<QColor> borderColor;
    std::function<void(const QString &)> textDidChange;
    std::function<void(const QString &)> textSubmitted;
    std::function<void(bool hasFocus, const QString &text)> focusStatusCallback;
    CellStatus cellStatus = CellStatus::enable;
};

class INormalInputCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStarWidth = 8;
    static constexpr int kStarHeight = 14;
    explicit INormalInputCell(INormalInputCellArgs args, QWidget *parent = nullptr);

    INormalTextField *field() const { return _field; }
    ICommonText *titleView() const { return _title; }
    QWidget *star() const { return _star; }
    ILineSolid *separator() const { return _separator; }
    QMargins effectivePadding() const { return _padding; }

private:
    INormalTextField *_field = nullptr;
    ICommonText *_title = nullptr;
    QWidget *_star = nullptr;
    ILineSolid *_separator = nullptr;
    QMargins _padding;
};

struct INumberInputCellArgs {
    QString title;
    bool showRedStar = false;
    QMargins margin;
    std::optional<QMargins> padding; // none: 16 left and right
    std::optional<double> height;    // none: the standard row height
    std::optional<QColor> backgroundColor;
    double radius = 8;
    bool showSeparator = false;
    QWidget *tail = nullptr; // taken over
    // Handed to the number field; its focus rules are the row's own (clean, formatLastInput).
    INumberTextFieldArgs field;
};

class INumberInputCell : public QWidget {
    Q_OBJECT
public:
    explicit INumberInputCell(INumberInputCellArgs args, QWidget *parent = nullptr);

    INumberTextField *field() const { return _field; }
    ICommonText *titleView() const { return _title; }
    QWidget *star() const { return _star; }
    QWidget *box() const { return _box; }
    ILineSolid *separator() const { return _separator; }
    QMargins effectivePadding() const { return _padding; }

private:
    INumberTextField *_field = nullptr;
    ICommonText *_title = nullptr;
    QWidget *_star = nullptr;
    QWidget *_box = nullptr;
    ILineSolid *_separator = nullptr;
    QMargins _padding;
};

struct IAddSubInputCellArgs {
    QString title;
    QWidget *leading = nullptr; // taken over; replaces the title
    bool hideTitle = false;
    double leadWidth = 100;
    double horizontalPadding = 16;
    double radius = 8;
    bool showSeparator = false;
    // Handed to the stepper; subLeftPadding and addRightPadding default to 12 here.
    IAddSubTextFieldArgs field;
};

class IAddSubInputCell : public QWidget {
    Q_OBJECT
public:
    explicit IAddSubInputCell(IAddSubInputCellArgs args, QWidget *parent = nullptr);

    IAddSubTextField *field() const { return _field; }
    QWidget *titleBox() const { return _titleBox; }
    ICommonText *titleView() const { return _title; }
    QWidget *box() const { return _box; }
    ILineSolid *separator() const { return _separator; }

private:
    IAddSubTextField *_field = nullptr;
    QWidget *_titleBox = nullptr;
    ICommonText *_title = nullptr;
    QWidget *_box = nullptr;
    ILineSolid *_separator = nullptr;
};
