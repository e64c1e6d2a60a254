#pragma once
// Marks none of the text fonts has, drawn as the outline of the glyph a fallback font drew them
// with, where text would have put that glyph: opening a whole fallback font for one mark kept its
// file and tables resident (hundreds of KB to MBs).
#include <QFont>
#include <QList>
#include <QPainter>
#include <QPointF>

struct IGlyphMark {
    double advance = 0;     // in ems
    QList<QPointF> outline; // in ems from the glyph's origin on the baseline, y down

    static const IGlyphMark &closeCross();   // "✕"
    static const IGlyphMark &downTriangle(); // "▾"

    // The advance in this font's pixels.
    double width(const QFont &font) const;
    // Draws the mark where one line of this text in this font, aligned in rect, drew the glyph.
    void paint(QPainter &p, const QRectF &rect, const QFont &font, const QColor &color,
               Qt::Alignment alignment = Qt::AlignCenter) const;
};
