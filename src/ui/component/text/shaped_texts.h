#pragma once
#include <QFont>
#include <QString>

class QPainter;

// Painted list rows measure and cut the same texts on every paint; shaping a text is most of what
// a row costs. These keep the answers per text, font, screen density and width, so a row that
// did not change is not shaped again to be measured or cut (a changed text or width is a new key).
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

// Texts measured or cut so far in this process (the answers that were not kept).
int shapings();

} // namespace ShapedTexts
