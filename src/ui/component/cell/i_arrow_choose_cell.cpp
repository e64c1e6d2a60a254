/*
 * Builds a form row once, in the constructor, from one argument struct: a leading widget or a
 * title, a right-aligned value or hint, an optional mark and an arrow, laid out from left to right
 * inside a rounded ICellBox. The cell status decides two things together: whether the box takes
 * taps and whether the arrow exists, so a disabled row returns null from arrow(). The optional
 * separator sits below the box, outside its rounded background.
 */
#include "ui/component/cell/i_arrow_choose_cell.h"

#include "common/helper_center/process_state.h"

#include "common/style/i_colors.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kGap = 5;
constexpr int kArrow = 18;
} // namespace

QString IArrowChooseCell::checkPadding(const QMargins &padding)
{
    // The left side alone is tested: -1 gives the message ending in 0.0, while 0 passes with a
    // null string, for which isEmpty() is true.
    if (padding.left() < 0)
        return QStringLiteral("padding.left最小为") + QStringLiteral("0.0");
    return QString();
}

IArrowChooseCell::IArrowChooseCell(IArrowChooseCellArgs a, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IArrowChooseCell"));
    QMargins padding = a.padding.value_or(QMargins(16, 16, 16, 16));
    if (const QString error = checkPadding(padding); !error.isEmpty()) {
        // A programming error: a development build stops here; a shipped one builds the row flush left.
        ProcessState::fault(error);
        padding.setLeft(0);
    }
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(a.margin);
    col->setSpacing(0);
    _box = new ICellBox(IColors::c_white(), a.radius, this);
    if (a.height)
        _box->setFixedHeight(int(*a.height));
    const bool enabled = a.cellStatus == CellStatus::enable;
    // ICellBox hands presses on to its parent while onTap is unset. The empty handler makes an
    // enabled row without an owner callback swallow them, and a disabled row lets them through.
    if (enabled && a.onTap)
        _box->onTap = a.onTap;
    else if (enabled)
        _box->onTap = [] {};
    auto *row = new QHBoxLayout(_box);
    row->setContentsMargins(padding);
    row->setSpacing(0);

    // With a leading widget no title is created, so titleView() stays null.
    if (a.leading) {
        a.leading->setParent(_box);
        row->addWidget(a.leading);
    } else {
        _title = new ICommonText(ICellText::withStyle(TextSet::normal(a.title), a.titleStyle),
                                 {.overflow = TextOverflow::ellipsis, .maxLines = 2}, _box);
        _title->setObjectName(QStringLiteral("cellTitle"));
        _title->setMaximumWidth(int(a.leadMaxWidth.value_or(ICellText::titleMaxWidth(a.margin, padding))));
        _title->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(_title, 0, Qt::AlignVCenter);
    }
    row->addSpacing(kGap);

    TextSet valueSet;
    if (!a.content.isEmpty()) {
        if (a.contentStyle)
            valueSet = ICellText::withStyle(TextSet::normal(a.content), a.contentStyle);
        else
            valueSet = a.cellStatus == CellStatus::disable ? TextSet::disable(a.content) : TextSet::enable(a.content);
    } else {
        valueSet = ICellText::withStyle(TextSet::hint(a.hintText), a.hintStyle);
    }
    _value = new ICommonText(valueSet, {.textAlign = Qt::AlignRight, .overflow = TextOverflow::ellipsis, .maxLines = 2},
                             _box);
    _value->setObjectName(QStringLiteral("cellValue"));
    // Mouse events fall through the text to the box, which holds the tap handler.
    _value->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The stretch gives the value all the width left over, which puts its right edge against the
    // mark or the arrow.
    row->addWidget(_value, 1, Qt::AlignVCenter);
    if (a.mark) {
        a.mark->setParent(_box);
        row->addWidget(a.mark, 0, Qt::AlignVCenter);
    }
    if (enabled) {
        row->addSpacing(kGap);
        _arrow = IImage::assetSvg(QStringLiteral("icon_arrow_right"),
                                  {.color = IColors::c_black(Opa::p80), .size = QSizeF(kArrow, kArrow)}, _box);
        _arrow->setFixedSize(kArrow, kArrow);
        _arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(_arrow, 0, Qt::AlignVCenter);
    }
    col->addWidget(_box);

    if (a.showSeparator) {
        // Without a lineSet the line is inset like the content, using the padding after a negative
        // left side was set to 0.
        LineSet line = a.lineSet.value_or(LineSet{double(padding.left()), double(padding.right())});
        _separator = new ILineSolid({.lineSet = line}, this);
        col->addWidget(_separator);
    }
}
