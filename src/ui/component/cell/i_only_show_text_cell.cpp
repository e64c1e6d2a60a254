/*
 * Lays out a read-only title and value side by side, both aligned to the top so the title stays
 * level with the first line of a longer value.
 */
#include "ui/component/cell/i_only_show_text_cell.h"

#include "common/style/i_size.h"
#include "ui/component/text/i_common_text_view.h"

#include <QHBoxLayout>

IOnlyShowTextCell::IOnlyShowTextCell(IOnlyShowTextCellArgs a, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IOnlyShowTextCell"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(a.margin + a.padding);
    row->setSpacing(0);
    _title = new ICommonText(ICellText::withStyle(TextSet::normal(a.title), a.titleStyle),
                             {.overflow = TextOverflow::ellipsis, .maxLines = 3}, this);
    _title->setObjectName(QStringLiteral("cellTitle"));
    // Half the full window width; margin and padding are not taken off first, unlike
    // ICellText::titleMaxWidth.
    _title->setMaximumWidth(int(ISize::tabletSize().width() / 2));
    row->addWidget(_title, 0, Qt::AlignTop);
    _value = new ICommonText(ICellText::withStyle(TextSet::enable(a.value), a.valueStyle),
                             {.whatText = WhatText::rich, .textAlign = a.valueAlign}, this);
    _value->setObjectName(QStringLiteral("cellValue"));
    // The value gets all remaining width, and this row sets no line limit for it.
    row->addWidget(_value, 1, Qt::AlignTop);
}
