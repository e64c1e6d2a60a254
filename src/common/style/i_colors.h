/*
 * Builds the interface's colours from fixed RGB values and a choice of opacity steps. The named
 * colours go through rgbo, which has c_opacity turn the step into a fraction and passes it to
 * fromHexRGBO, where alphaOf makes the alpha byte. Nothing is stored, so a caller may change the
 * QColor it gets without affecting others.
 */
#pragma once
#include <QColor>
#include <QtGlobal>

// Opacity steps of the palette.
enum class Opa { p100, p90, p80, p70, p60, p50, p40, p30, p25, p20, p15, p10, p5, p0 };

// The palette. Every page takes its colours from here.
class IColors {
public:
    static double c_opacity(Opa opa);
    // alpha = 255 x opacity, rounded half away from zero
    static int alphaOf(double opacity);

    static QColor c_main_default(Opa opacity = Opa::p100) { return rgbo(0x31BFCF, opacity); }
    static QColor c_background() { return rgbo(0xE4F0F5); }
    static QColor c_sub_background() { return rgbo(0xEFF9FE); }
    static QColor c_line() { return rgbo(0xF1F5F9); }
    static QColor c_white(Opa opacity = Opa::p100) { return rgbo(0xFFFFFF, opacity); }
    static QColor c_text_white() { return rgbo(0xFFFFFF); }
    static QColor c_black(Opa opacity = Opa::p100) { return rgbo(0x000000, opacity); }
    static QColor c_text_black(Opa opacity = Opa::p100) { return rgbo(0x000000, opacity); }
    static QColor c_text_title() { return rgbo(0x000000); }
    // This shade and the two below are translucent black, not grey: alpha 204, 153 and 102, so
    // they take on the background they are drawn over.
    static QColor c_text_read_only() { return rgbo(0x000000, Opa::p80); }
    static QColor c_text_stop() { return rgbo(0x000000, Opa::p60); }
    static QColor c_text_hint() { return rgbo(0x000000, Opa::p40); }
    static QColor c_text_gray() { return rgbo(0x969696); }
    static QColor c_text_red() { return rgbo(0xFA2918); }
    static QColor c_border_color(Opa opacity = Opa::p100) { return rgbo(0xB0B0B0, opacity); }
    static QColor c_assist_orange(Opa opacity = Opa::p100) { return rgbo(0xFA6400, opacity); }
    static QColor c_row_selected() { return rgbo(0x00C9DD, Opa::p20); }

    // Takes a free fraction instead of a step; values outside 0 to 1 are clamped.
    static QColor fromHexRGBO(quint32 value, double opacity = 1.0);
    static QColor fromHexARGB(quint32 value);
    static QColor randomColor();

private:
    static QColor rgbo(quint32 rgb, Opa opacity = Opa::p100) { return fromHexRGBO(rgb, c_opacity(opacity)); }
};
