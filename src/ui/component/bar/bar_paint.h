#pragma once
// Small drawing pieces the bars share: one-line texts from presets, and shipped icons.
#include "ui/component/text/i_common_text.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <optional>

namespace barpaint {

// One line of text runs in their own styles (the first run sets the line height).
TextBlock line(const QList<TextSet> &runs, Qt::Alignment align = Qt::AlignLeft,
               TextOverflow overflow = TextOverflow::ellipsis);
inline TextBlock line(const TextSet &run, Qt::Alignment align = Qt::AlignLeft,
                      TextOverflow overflow = TextOverflow::ellipsis)
{
    return line(QList<TextSet>{run}, align, overflow);
}

// A shipped SVG of svg/other drawn into rect, tinted when a colour is given.
void icon(QPainter &p, const QString &name, const QRectF &rect, const std::optional<QColor> &tint = std::nullopt,
          double turns = 0);

} // namespace barpaint
