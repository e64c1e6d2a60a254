#pragma once
// The widget side of IFontFamily. Inline: the shared test main applies it as the program does, in
// test programs that link none of the widget layers.
#include "common/style/i_font_family.h"

#include <QApplication>
#include <QFont>

class IFontFamilyView {
public:
    // Makes the preset family the application's default font (its size unchanged), for every control
    // that does not set its own. Needs the application object.
    static void applyToApplication()
    {
        QFont f = QApplication::font();
        f.setFamilies(IFontFamily::families(IFontFamily::presetFamily()));
        QApplication::setFont(f);
    }
};
