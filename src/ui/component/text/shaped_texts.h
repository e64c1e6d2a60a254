#pragma once
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

// Painted list rows measure, cut and draw the same texts on every paint; shaping a text is most of
// what a row costs. These keep the answers per text, font, screen density and width, and each
// drawn text laid out, so a row that did not change is not shaped again to be measured, cut or
// drawn (a changed text, font or width is a new key).
namespace ShapedTexts {

// fm.elidedText(text, mode, width) of the painter's font on its device.
QString elided(const QPainter &p, const QString &text, int width, Qt::TextElideMode mode = Qt::ElideRight);
// QFontMetrics(font).elidedText(text, mode, width).
QString elided(const QFont &font, const QString &text, int width, Qt::TextElideMode mode = Qt::ElideRight);
// QFontMetricsF(font).elidedText(text, mode, width).
QString elidedF(const QFont &font, const QString &text, double width, Qt::TextElideMode mode = Qt::ElideRight);
// QFontMetricsF(font).horizontalAdvance(text).
double advance(const QFont &font, const QString &text);
// The length of the longest head of text whose QFontMetrics(font) advance fits width.
int headThatFits(const QFont &font, const QString &text, int width);
// p.fontMetrics().horizontalAdvance(text).
int width(const QPainter &p, const QString &text);
// QFontMetrics(font).horizontalAdvance(text).
int width(const QFont &font, const QString &text);
// QFontMetrics(font).size(Qt::TextSingleLine, text).
QSize size(const QFont &font, const QString &text);
// The text broken at width at its words, or anywhere inside a word wider than the width, into at
// most maxLines lines (0: as many as it takes), the last one allowed cut with an ellipsis
// (QFontMetrics(font)). A line keeps the line separator it ends at.
QStringList brokenLines(const QFont &font, const QString &text, int width, int maxLines = 0);

// p.drawText(rect, flags, text) and p.drawText(baseline, text), the same pixels, from the text laid
// out once per text, the painter's font and its device's density. A text of more than one line,
// flags beyond alignment, TextSingleLine and TextDontClip, or a painter not drawing left to right
// on a raster device is handed to QPainter as it is.
void draw(QPainter &p, const QRectF &rect, int flags, const QString &text);
void draw(QPainter &p, const QPointF &baseline, const QString &text);

// Texts measured or cut so far in this process (the answers that were not kept).
int shapings();
// Texts laid out for drawing so far in this process.
int layouts();

} // namespace ShapedTexts
