/*
 * Declares rows that are configured at construction and reached afterwards through the fields they
 * expose. The text and number rows take an argument struct, keep little of it, and report through
 * callbacks given to the field. The drop-down row is driven from both sides: the user's edits go
 * out through a callback, and the owner answers with its flag and text through rebuild(). Its
 * public text and hasFocus follow the editor, and both decide whether the card is open.
 */
#pragma once
// The desktop form rows: a title line (title, required mark, flexible gap, trailing control) above
// a text field, a number field, or the goods-name field with its drop-down of search results.
#include "ui/base/rx.h"
#include "ui/component/cell/i_cell_common.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"

#include <QPointer>
#include <QWidget>

class ICommonText;
class IClearButton;
class ITextController;

// The shared title line; nullptr for an empty title.
class HDTitleLine {
public:
    // The width forced on the required mark, a custom one included, so titles of equal length line
    // up their marks alike.
    static constexpr int kMarkSlot = 10;
    static constexpr int kGap = 6;
    // Takes over redStar and tail even when it returns nullptr. Callers have to check for that
    // before adding the line to a layout.
    static QWidget *build(const QString &title, bool showRedStar, QWidget *redStar, QWidget *tail, QWidget *parent);
};

// Read once by the constructor. Only the background and margin stay with the row, so changing a
// struct afterwards has no effect on it.
struct HDNormalInputCellArgs {
    QString title;
    // Bottom places the title line under the field; other values place it above.
    MarkPosition titlePosition = MarkPosition::top;
    bool showRedStar = false;
    QWidget *redStar = nullptr; // taken over
    QWidget *tail = nullptr;    // taken over
    QString text;
    std::optional<QString> hintText;
    Qt::InputMethodHints keyboardType = Qt::ImhNone;
    FormatterList inputFormatters;
    int maxLength = 50;
    std::optional<TextSet> textSet;
    QWidget *prefix = nullptr;
    std::optional<double> prefixWidth;
    QWidget *suffix = nullptr;
    std::optional<double> suffixWidth;
    bool autofocus = false;
    bool enterWrap = false;
    CellStatus cellStatus = CellStatus::enable;
    QString tag;
    std::function<void(const QString &)> textDidChange;
    std::function<void(const QString &)> textSubmitted;
    std::function<void(bool hasFocus, const QString &text)> focusStatusCallback;
    std::function<void(QWidget *editor)> didCreateController;
    // Unset leaves the width to the surrounding layout; a set value fixes the whole row, margins
    // included, with its fraction cut off.
    std::optional<double> width;
    QMargins margin;
    QMargins padding;
    // Fills the row inside its margin, behind the padding; unset means nothing is painted.
    std::optional<QColor> backgroundColor;
};

class HDNormalInputCell : public QWidget {
    Q_OBJECT
public:
    explicit HDNormalInputCell(HDNormalInputCellArgs args, QWidget *parent = nullptr);
    INormalTextField *field() const { return _field; }
    QWidget *titleLine() const { return _titleLine; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    INormalTextField *_field = nullptr;
    // Null when the title was empty, so users of titleLine() have to check it.
    QWidget *_titleLine = nullptr;
    std::optional<QColor> _background;
    QMargins _margin;
};

// Margins, padding and the change callback are separate constructor parameters, not part of this
// struct.
struct HDNumberInputCellArgs {
    QString title;
    bool showRedStar = false;
    QString text;
    std::shared_ptr<const InputNumberFormatter> inputFormatter;
    Qt::Alignment textAlign = Qt::AlignLeft;
    QWidget *prefix = nullptr;
    std::optional<double> prefixWidth;
    QWidget *suffix = nullptr;
    std::optional<double> suffixWidth;
    FocusResponderOfText focusResponderOfText = FocusResponderOfText::clean;
    WhatShowWhenCleanUnFocus whenCleanUnFocus = WhatShowWhenCleanUnFocus::formatLastInput;
    CellStatus cellStatus = CellStatus::enable;
    std::optional<QColor> fillColor;
    std::optional<QColor> borderColor;
    std::function<void(const QString &)> textSubmitted;
    std::function<void(bool hasFocus, const QString &text)> focusStatusCallback;
    std::function<void(INoKeyboardFocusNode *)> didCreateFocusNode;
    std::function<void()> keyboardHideCallback;
    std::optional<double> width;
};

class HDNumberInputCell : public QWidget {
    Q_OBJECT
public:
    HDNumberInputCell(QMargins margin, QMargins padding, std::function<void(const QString &)> textDidChange,
                      HDNumberInputCellArgs args = {}, QWidget *parent = nullptr);
    INumberTextField *field() const { return _field; }
    QWidget *titleLine() const { return _titleLine; }

private:
    INumberTextField *_field = nullptr;
    QWidget *_titleLine = nullptr;
};

// The goods-name row of the desktop goods editor. The drop-down card holds the editor's
// intelligent-search view, which the goods editor supplies through setSearchViewBuilder.
class HDInputDropdownCell : public QWidget {
    Q_OBJECT
public:
    using SearchViewBuilder = std::function<QWidget *(QWidget *parent)>;
    // Set this before a row first opens its drop-down, since the view is built then and kept. The
    // widget returned becomes part of the card.
    static void setSearchViewBuilder(SearchViewBuilder builder);

    // The focus node callback runs during construction and again on each rebuild(). The width is
    // that of the box without the margins, while dropdownWidth applies to the card alone.
    HDInputDropdownCell(QMargins margin, double width, double dropdownWidth, bool showDropdown, const QString &text,
                        std::function<void(const QString &)> textDidChange,
                        std::function<void(IFocusNode *)> focusNodeCallback, QWidget *parent = nullptr);
    ~HDInputDropdownCell() override;
    // The owner's rebuild: a field without the focus takes the new text.
    void rebuild(bool showDropdown, const QString &text);

    ITextController *editor() const { return _editor; }
    IClearButton *clearButton() const { return _clear; }
    // False before the first opening, as the card does not exist until then, and also while the
    // window itself is hidden.
    bool isDropdownOpen() const { return _card && _card->isVisible(); }
    QWidget *dropdownCard() const { return _card; }
    // Written by the row on focus changes; setting it from outside would not move the real focus.
    Rx<bool> hasFocus{false};
    // The row's copy of the editor's text, refreshed on edits, clearing and focus changes, and by
    // rebuild() without the focus.
    Rx<QString> text{QString()};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateDropdown();
    void placeCard();
    void updateTrailing();
    void onFocus(bool focus);

    ITextController *_editor = nullptr;
    IFocusNode *_focusNode = nullptr;
    IClearButton *_clear = nullptr;
    QWidget *_trailing = nullptr;
    // A child of the window, not of this row, so either may go first: the pointer turns null if
    // the window destroys it, and the row's destructor deletes it otherwise.
    QPointer<QWidget> _card;
    QList<QPointer<QWidget>> _watched; // the field's ancestors whose moves the card follows
    double _dropdownWidth;
    bool _showDropdown;
    std::function<void(const QString &)> _textDidChange;
    std::function<void(IFocusNode *)> _focusNodeCallback;
};
