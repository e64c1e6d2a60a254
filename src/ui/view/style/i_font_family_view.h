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
        // Fonts asked for by the preset's name (the painters' QFont(family)) find the installed
        // face too: where no alias maps the name (Windows has no fontconfig), Latin text would
        // fall back to the system's serif face.
        const QString preset = IFontFamily::presetFamily();
        if (IFontFamily::installed(preset).compare(preset, Qt::CaseInsensitive) != 0 && QFont::substitutes(preset).isEmpty())
            QFont::insertSubstitutions(preset, IFontFamily::families(preset));
        QFont f = QApplication::font();
        f.setFamilies(IFontFamily::families(IFontFamily::presetFamily()));
        QApplication::setFont(f);
    }
};
