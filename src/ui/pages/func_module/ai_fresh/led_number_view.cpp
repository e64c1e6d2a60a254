/*
 * Draws a short text as seven-segment digits, all measures being fractions of the digit height.
 * setText asks for a new layout and a repaint; sizeHint adds up the cell widths and paintEvent
 * walks the same cells from left to right. Both must agree on the advance per character, or the
 * drawing no longer fits the widget.
 */
#include "ui/pages/func_module/ai_fresh/led_number_view.h"

#include <QPainter>
#include <QPainterPath>

LedNumberView::LedNumberView(int digitHeight, QColor color, QWidget *parent) : QWidget(parent), _height(digitHeight), _color(color)
{
    setObjectName(QStringLiteral("LedNumberView"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LedNumberView::setText(const QString &text)
{
    // The fixed size policy takes the width from sizeHint, so a new text needs updateGeometry as
    // well as update.
    if (_text == text)
        return;
    _text = text;
    updateGeometry();
    update();
}

int LedNumberView::segmentsOf(QChar c)
{
    //  a=1 b=2 c=4 d=8 e=16 f=32 g=64
    static const int digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (c.isDigit())
        return digits[c.digitValue()];
    if (c == QLatin1Char('-'))
        return 0x40;
    return 0;
}

QSize LedNumberView::sizeHint() const
{
    int w = 0;
    // At height 40 a digit takes 24 + 5 = 29 and a point takes 10, so "1.5" is 29 + 10 + 29 = 68
    // wide.
    for (QChar c : _text)
        w += (c == QLatin1Char('.') || c == QLatin1Char(':')) ? _height / 4 : digitWidth() + _height / 8;
    // An empty text still gets a width of 1, which keeps the hint a valid size.
    return QSize(std::max(w, 1), _height);
}

void LedNumberView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Height 40 gives about 4.4; at 18 or below the minimum of 2 applies, so small digits stay
    // visible.
    const double t = std::max(2.0, _height / 9.0); // segment thickness
    const double gap = t / 4;
    QColor dim = _color;
    // Unlit segments are painted faintly instead of left out, so a character with no segments,
    // such as a space, still shows a pale digit.
    dim.setAlphaF(0.08);
    double x = 0;
    // One segment: a long hexagon along its axis.
    auto segment = [&p, t](QPointF from, QPointF to, const QColor &color) {
        const bool horizontal = qFuzzyCompare(from.y(), to.y());
        QPainterPath path;
        const double h = t / 2;
        if (horizontal) {
            path.moveTo(from);
            path.lineTo(from.x() + h, from.y() - h);
            path.lineTo(to.x() - h, to.y() - h);
            path.lineTo(to);
            path.lineTo(to.x() - h, to.y() + h);
            path.lineTo(from.x() + h, from.y() + h);
        } else {
            path.moveTo(from);
            path.lineTo(from.x() + h, from.y() + h);
            path.lineTo(to.x() + h, to.y() - h);
            path.lineTo(to);
            path.lineTo(to.x() - h, to.y() - h);
            path.lineTo(from.x() - h, from.y() + h);
        }
        path.closeSubpath();
        p.fillPath(path, color);
    };
    for (QChar c : _text) {
        if (c == QLatin1Char('.') || c == QLatin1Char(':')) {
            const double side = t * 1.1;
            p.fillRect(QRectF(x + (_height / 4.0 - side) / 2, _height - side - t / 2, side, side), _color);
            x += _height / 4.0;
            continue;
        }
        const int lit = segmentsOf(c);
        const double w = digitWidth();
        // The axes sit half a thickness inside the cell, so the outer edges of the segments end at
        // its border.
        const double l = x + t / 2, r = x + w - t / 2;
        const double top = t / 2, mid = _height / 2.0, bottom = _height - t / 2;
        // The order must follow the bits of segmentsOf, since entry i is lit by bit i. The gap
        // pulls the ends back so that neighbouring segments do not touch.
        const struct {
            QPointF a, b;
        } segs[7] = {
            {{l + gap, top}, {r - gap, top}},       {{r, top + gap}, {r, mid - gap}},       {{r, mid + gap}, {r, bottom - gap}},
            {{l + gap, bottom}, {r - gap, bottom}}, {{l, mid + gap}, {l, bottom - gap}},   {{l, top + gap}, {l, mid - gap}},
            {{l + gap, mid}, {r - gap, mid}},
        };
        for (int i = 0; i < 7; ++i)
            segment(segs[i].a, segs[i].b, (lit >> i) & 1 ? _color : dim);
        x += w + _height / 8.0;
    }
}
