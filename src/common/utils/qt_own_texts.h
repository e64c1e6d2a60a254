#pragma once
// Qt's own words (the file dialog, a text field's right-click menu, the buttons of a message box)
// in the program's Chinese: Qt's translations, from Qt's translation folder or, in a delivered
// copy, the "translations" folder beside the executable.
class QtOwnTexts {
public:
    // Installs them on the application once; false when no translation file was found (Qt's
    // words then stay English, which is logged).
    static bool install();
    // Takes them off again (tests).
    static void uninstall();
};
