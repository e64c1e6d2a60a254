#!/usr/bin/python3
# Writes assets/font/fx_led.ttf, the seven-segment face "FX-LED" the scale's weight is shown in:
# the digits, the point, the minus and the blank. Needs fontTools (Debian: python3-fonttools).
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UPM = 1000
ADVANCE = 600
T = 96      # segment thickness
GAP = 14    # between neighbouring segments
LEFT, RIGHT, BOTTOM, TOP = 70, 530, 0, 720
SLANT = 0.08  # a scale display's lean to the right

# Bit 0 top, then clockwise: 1 top right, 2 bottom right, 3 bottom, 4 bottom left, 5 top left, 6 middle.
DIGITS = {'0': 0x3F, '1': 0x06, '2': 0x5B, '3': 0x4F, '4': 0x66, '5': 0x6D, '6': 0x7D, '7': 0x07, '8': 0x7F, '9': 0x6F}


def lean(x, y):
    return (round(x + y * SLANT), round(y))


def polygon(pen, points):
    pts = [lean(x, y) for x, y in points]
    pen.moveTo(pts[0])
    for p in pts[1:]:
        pen.lineTo(p)
    pen.closePath()


def horizontal(pen, x0, x1, y):
    h = T / 2
    polygon(pen, [(x0, y), (x0 + h, y + h), (x1 - h, y + h), (x1, y), (x1 - h, y - h), (x0 + h, y - h)])


def vertical(pen, x, y0, y1):
    h = T / 2
    polygon(pen, [(x, y0), (x - h, y0 + h), (x - h, y1 - h), (x, y1), (x + h, y1 - h), (x + h, y0 + h)])


def segments(pen, bits):
    xl, xr = LEFT + T / 2, RIGHT - T / 2
    yb, yt, ym = BOTTOM + T / 2, TOP - T / 2, (TOP + BOTTOM) / 2
    if bits & 0x01:
        horizontal(pen, xl + GAP, xr - GAP, yt)
    if bits & 0x02:
        vertical(pen, xr, ym + GAP, yt - GAP)
    if bits & 0x04:
        vertical(pen, xr, yb + GAP, ym - GAP)
    if bits & 0x08:
        horizontal(pen, xl + GAP, xr - GAP, yb)
    if bits & 0x10:
        vertical(pen, xl, yb + GAP, ym - GAP)
    if bits & 0x20:
        vertical(pen, xl, ym + GAP, yt - GAP)
    if bits & 0x40:
        horizontal(pen, xl + GAP, xr - GAP, ym)


def glyph(draw):
    pen = TTGlyphPen(None)
    draw(pen)
    return pen.glyph()


def main(out):
    names = {str(d): 'digit' + str(d) for d in range(10)}
    order = ['.notdef', 'space', 'period', 'hyphen'] + [names[d] for d in sorted(DIGITS)]
    glyphs = {'.notdef': glyph(lambda p: polygon(p, [(60, 0), (60, 700), (540, 700), (540, 0)])),
              'space': glyph(lambda p: None),
              'period': glyph(lambda p: polygon(p, [(40, 0), (40, T + 20), (40 + T + 20, T + 20), (40 + T + 20, 0)])),
              'hyphen': glyph(lambda p: segments(p, 0x40))}
    for d, bits in DIGITS.items():
        glyphs[names[d]] = glyph(lambda p, b=bits: segments(p, b))
    metrics = {n: (ADVANCE, 0) for n in order}
    metrics['period'] = (T + 100, 0)
    for n, g in glyphs.items():
        if hasattr(g, 'xMin') and g.numberOfContours:
            g.recalcBounds(None)
            metrics[n] = (metrics[n][0], g.xMin)
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    cmap = {ord(' '): 'space', ord('.'): 'period', ord('-'): 'hyphen'}
    cmap.update({ord(d): names[d] for d in DIGITS})
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({'familyName': 'FX-LED', 'styleName': 'Regular', 'uniqueFontIdentifier': 'FX-LED Regular',
                       'fullName': 'FX-LED', 'psName': 'FX-LED', 'version': 'Version 1.000'})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200, sCapHeight=TOP, sxHeight=TOP)
    fb.setupPost()
    fb.save(out)


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'assets', 'font', 'fx_led.ttf'))
