#pragma once
// Painted text with the search text picked out, as the desktop lists draw their names.
#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>

// Paints text in the painter's font, elided to the rect's width, centred vertically and placed by
// align (left, centre or right); each occurrence of match, exactly as typed (as the common text's
// highlight runs match), is in the main colour and the rest in color.
void paintHighlightedText(QPainter &p, const QRect &rect, const QString &text, const QString &match, const QColor &color,
                          Qt::Alignment align = Qt::AlignLeft);
