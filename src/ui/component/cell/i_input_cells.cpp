/*
 * Builds three white-box rows, each pairing an optional title with an input field: plain text,
 * number, and add-subtract. Each constructor settles its paddings first, fills the box from left
 * to right, then moves the field arguments on with the settings the row insists on. The input gets
 * the stretch, so it takes the width the title and marks leave. Editing logic and callbacks belong
 * to the fields; nothing here runs after construction except the accessors.
 */
#include "ui/component/cell/i_input_cells.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "ui/component/line/i_line_solid.h"
#include "ui/component/text/i_common_text_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kTitleGap = 5;

// The star takes its width out of the left padding, so the title stays where it would be without it.
QMargins starPadding(QMargins padding, bool showStar)
{
    // With the default left padding of 16 the result is 8, and the star's own 8 brings a title
    // behind it back to 16. A padding below 8 cannot hold the star and is left alone, so the title
    // then moves right.
    if (showStar && padding.left() >= INormalInputCell::kStarWidth)
        padding.setLeft(padding.left() - INormalInputCell::kStarWidth);
    return padding;
}

QWidget *starMark(QWidget *parent)
{
    return ICellText::redStar(INormalInputCell::kStarWidth, INormalInputCell::kStarHeight, parent);
}

ILineSolid *separatorLine(const QMargins &padding, std::optional<QColor> background, QWidget *parent)
{
    // The line takes its insets from the padding it is given; the text and number rows pass the
    // star-adjusted one, so with a star and default padding the line starts at 8, not 16.
    return new ILineSolid({.backgroundColor = background,
                           .lineSet = LineSet{double(padding.left()), double(padding.right())}},
                          parent);
}

} // namespace

INormalInputCell::INormalInputCell(INormalInputCellArgs a, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("INormalInputCell"));
    // The adjusted padding is stored first because the row layout, the title's width cap and the
    // separator all read it, and effectivePadding() returns it.
    _padding = starPadding(a.padding.value_or(QMargins(16, 0, 16, 0)), a.showRedStar);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *box = new ICellBox(IColors::c_white(), a.radius, this);
    box->setMinimumHeight(int(ISize::s_cell_height));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(_padding);
    row->setSpacing(0);
    const bool starLeft = a.showRedStar && a.redStarPosition == RedStarPosition::left;
    const bool starRight = a.showRedStar && a.redStarPosition == RedStarPosition::right;
    if (starLeft) {
        _star = starMark(box);
        row->addWidget(_star, 0, Qt::AlignVCenter);
    }
    if (!a.title.isEmpty()) {
        _title = new ICommonText(TextSet::normal(a.title), {.overflow = TextOverflow::ellipsis, .maxLines = 3}, box);
        _title->setObjectName(QStringLiteral("cellTitle"));
        // This row has no outer margin, so the cap is half the window width less the inner
        // padding.
        _title->setMaximumWidth(int(ICellText::titleMaxWidth(QMargins(), _padding)));
        row->addWidget(_title, 0, Qt::AlignVCenter);
    }
    if (starRight) {
        _star = starMark(box);
        row->addWidget(_star, 0, Qt::AlignVCenter);
    }
    // The gap is added whether or not there is a title, so a field standing alone starts 5 after
    // the padding.
    row->addSpacing(kTitleGap);
    _field = new INormalTextField({.text = a.text, .hintText = a.hintText, .keyboardType = a.keyboardType,
                                   .inputFormatters = a.inputFormatters, .maxLength = a.maxLength,
                                   .textAlign = a.textAlign, .prefix = a.prefix, .prefixWidth = a.prefixWidth,
                                   .showClear = true, .cellStatus = a.cellStatus, .borderColor = a.borderColor,
                                   .enterWrap = false, .textDidChange = a.textDidChange,
                                   .textSubmitted = a.textSubmitted, .focusStatusCallback = a.focusStatusCallback},
                                  box);
    row->addWidget(_field, 1, Qt::AlignVCenter);
    col->addWidget(box);
    if (a.showSeparator) {
        _separator = separatorLine(_padding, std::nullopt, this);
        col->addWidget(_separator);
    }
}

INumberInputCell::INumberInputCell(INumberInputCellArgs a, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("INumberInputCell"));
    _padding = starPadding(a.padding.value_or(QMargins(16, 0, 16, 0)), a.showRedStar);
    // Kept in one variable because the box and the strip behind the separator must share the same
    // colour.
    const QColor background = a.backgroundColor.value_or(IColors::c_white());
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(a.margin);
    col->setSpacing(0);
    auto *box = new ICellBox(background, a.radius, this);
    _box = box;
    // A minimum, not a fixed height: the row can still grow with its content.
    box->setMinimumHeight(int(a.height.value_or(ISize::s_cell_height)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(_padding);
    row->setSpacing(0);
    if (a.showRedStar) {
        _star = starMark(box);
        row->addWidget(_star, 0, Qt::AlignVCenter);
    }
    if (!a.title.isEmpty()) {
        _title = new ICommonText(TextSet::normal(a.title), {.overflow = TextOverflow::ellipsis, .maxLines = 1}, box);
        _title->setObjectName(QStringLiteral("cellTitle"));
        _title->setMaximumWidth(int(ICellText::titleMaxWidth(a.margin, _padding)));
        row->addWidget(_title, 0, Qt::AlignVCenter);
    }
    // Both pointers start as null, so this tells whether anything stands before the field; a bare
    // field begins right at the padding.
    if (_star || _title)
        row->addSpacing(kTitleGap);
    INumberTextFieldArgs field = std::move(a.field);
    // Set after the move, so these choices replace whatever the caller put in the field arguments.
    field.focusResponderOfText = FocusResponderOfText::clean;
    field.whenCleanUnFocus = WhatShowWhenCleanUnFocus::formatLastInput;
    // The row's owner words its empty field: its hint shows, and nothing is written for it until
    // the user types or confirms a value.
    field.keepsUntouchedEmpty = true;
    _field = new INumberTextField(std::move(field), box);
    row->addWidget(_field, 1, Qt::AlignVCenter);
    if (a.tail) {
        // Reparenting gives the box ownership, and the tail is destroyed with the row.
        a.tail->setParent(box);
        row->addWidget(a.tail, 0, Qt::AlignVCenter);
    }
    col->addWidget(box);
    if (a.showSeparator) {
        _separator = separatorLine(_padding, background, this);
        col->addWidget(_separator);
    }
}

IAddSubInputCell::IAddSubInputCell(IAddSubInputCellArgs a, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IAddSubInputCell"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *box = new ICellBox(IColors::c_white(), a.radius, this);
    _box = box;
    box->setMinimumHeight(int(ISize::s_cell_height));
    auto *row = new QHBoxLayout(box);
    // Without a title the row adds no left margin, and the space before the stepper is left to its
    // own left padding.
    row->setContentsMargins(a.hideTitle ? 0 : int(a.horizontalPadding), 0, 2, 0);
    row->setSpacing(0);
    IAddSubTextFieldArgs field = std::move(a.field);
    // Resolved once because the title box below must be narrowed by the same padding the field
    // receives.
    const double subLeft = field.subLeftPadding.value_or(12);
    field.subLeftPadding = subLeft;
    field.addRightPadding = field.addRightPadding.value_or(12);
    // Replaces any changeStyleSet the caller passed in.
    field.changeStyleSet = ChangeStyleSet::unchanged();
    if (!a.hideTitle) {
        _titleBox = new QWidget(box);
        _titleBox->setObjectName(QStringLiteral("cellTitleBox"));
        // The title box gives up the stepper's left padding: with the defaults it is 100 - 12 + 2
        // = 90 wide, and 90 plus the padding of 12 makes 102. A larger subLeftPadding shrinks the
        // title by the same amount.
        _titleBox->setFixedWidth(int(a.leadWidth - subLeft + 2));
        auto *tl = new QHBoxLayout(_titleBox);
        tl->setContentsMargins(0, 0, 0, 0);
        // Either branch fills the same fixed-width box, so the stepper starts at the same place;
        // titleView() is null when a leading widget is used.
        if (a.leading) {
            a.leading->setParent(_titleBox);
            tl->addWidget(a.leading);
        } else {
            _title = new ICommonText(TextSet::normal(a.title), {.overflow = TextOverflow::ellipsis, .maxLines = 1},
                                     _titleBox);
            _title->setObjectName(QStringLiteral("cellTitle"));
            tl->addWidget(_title);
        }
        row->addWidget(_titleBox, 0, Qt::AlignVCenter);
    }
    _field = new IAddSubTextField(std::move(field), box);
    row->addWidget(_field, 1, Qt::AlignVCenter);
    col->addWidget(box);
    if (a.showSeparator) {
        col->addSpacing(8);
        // The line is inset by horizontalPadding even when the title is hidden and the row's own
        // left margin is 0.
        const int h = int(a.horizontalPadding);
        _separator = separatorLine(QMargins(h, 0, h, 0), std::nullopt, this);
        col->addWidget(_separator);
    }
}
