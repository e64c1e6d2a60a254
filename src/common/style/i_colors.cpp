/*
 * Converts opacity steps and packed hex values to Qt colours; alphaOf is the one place where a
 * fraction becomes an alpha byte.
 */
#include "common/style/i_colors.h"

#include <QRandomGenerator>
#include <cmath>

double IColors::c_opacity(Opa opa)
{
    switch (opa) {
    case Opa::p100: return 1.0;
    case Opa::p90: return 0.9;
    case Opa::p80: return 0.8;
    case Opa::p70: return 0.7;
    case Opa::p60: return 0.6;
    case Opa::p50: return 0.5;
    case Opa::p40: return 0.4;
    case Opa::p30: return 0.3;
    case Opa::p25: return 0.25;
    case Opa::p20: return 0.2;
    case Opa::p15: return 0.15;
    case Opa::p10: return 0.1;
    case Opa::p5: return 0.05;
    case Opa::p0: return 0.0;
    }
    // Reached only by a value outside the enum, which then counts as opaque.
    return 1.0;
}

int IColors::alphaOf(double opacity)
{
    // std::round rounds halves away from zero; the small bias keeps 0.05 x 255 = 12.75 and
    // friends from falling just under a half through binary representation.
    const int a = int(std::round(255.0 * opacity + 1e-9));
    return qBound(0, a, 255);
}

QColor IColors::fromHexRGBO(quint32 value, double opacity)
{
    // 0x31BFCF at 0.2 has alpha 51 (0x33) and packs to 0x3331BFCF; the mask keeps stray high bits
    // of the value out of the alpha.
    return QColor::fromRgba((quint32(alphaOf(opacity)) << 24) | (value & 0xFFFFFFu));
}

QColor IColors::fromHexARGB(quint32 value)
{
    // The value's own top byte is dropped, so the colour is opaque.
    return QColor::fromRgba(0xFF000000u | (value & 0xFFFFFFu));
}

QColor IColors::randomColor()
{
    auto *g = QRandomGenerator::global();
    return QColor(int(g->bounded(256)), int(g->bounded(256)), int(g->bounded(256)));
}
