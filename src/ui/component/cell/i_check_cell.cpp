/*
 * Lays out a check box and its title and makes the title react like the box. The check box gets
 * the owner's onTap directly, while the cell tracks a press and release on the title itself and
 * calls the same callback.
 */
#include "ui/component/cell/i_check_cell.h"

#include "ui/component/text/i_common_text_view.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <utility>

ICheckCell::ICheckCell(ICheckCellArgs a, QWidget *parent) : QWidget(parent), _args(std::move(a))
{
    setObjectName(QStringLiteral("ICheckCell"));
    auto *row = new QHBoxLayout(this);
    // No background is drawn between the two, so margin and padding simply add up.
    row->setContentsMargins(_args.margin + _args.padding);
    row->setSpacing(0);
    _box = new ICheckBox({.selected = _args.selected, .enable = _args.enable, .iconStyle = _args.iconStyle,
                          .fillColor = _args.fillColor, .iconColor = _args.iconColor, .onTap = _args.onTap},
                         this);
    row->addWidget(_box, 0, Qt::AlignVCenter);
    row->addSpacing(6);
    const TextSet title = _args.titleStyle ? ICellText::withStyle(TextSet::normal(_args.title), _args.titleStyle)
                                           : TextSet::normal(_args.title, {.fontSize = IFontSize::s17});
    _title = new ICommonText(title, {}, this);
    _title->setObjectName(QStringLiteral("cellTitle"));
    _title->setAttribute(Qt::WA_TransparentForMouseEvents);
    // With a set width the title stretches to fill it; without one the fixed size policy keeps the
    // row at its natural width.
    row->addWidget(_title, _args.width ? 1 : 0, Qt::AlignVCenter);
    if (_args.width)
        setFixedWidth(int(*_args.width));
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void ICheckCell::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    _pressedOnTitle = _title->geometry().contains(e->position().toPoint());
}

void ICheckCell::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    // The title's taps: the box handles its own, the padding and the gap none.
    const bool onTitle = std::exchange(_pressedOnTitle, false) && _title->geometry().contains(e->position().toPoint());
    // The stored value is not flipped here, so a second tap reports the same value until the owner
    // builds a cell with the new one.
    if (onTitle && _args.enable && _args.onTap)
        _args.onTap(!_args.selected);
}
