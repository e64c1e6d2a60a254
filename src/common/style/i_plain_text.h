#pragma once
// Labels show text, not markup. Qt's automatic format takes a name such as "<b>店</b>" for bold
// (or a red size-7 font, a link); most of what labels show comes from the cloud. Installed on the
// application, this turns every label whose format nobody chose into plain text before it is first
// shown. A label that means markup sets Qt::RichText itself and escapes what it puts in.
class QLabel;

class IPlainText {
public:
    // Needs the application object; a second call does nothing.
    static void installOnApplication();
    // What the filter does to one label (also before it is shown).
    static void apply(QLabel *label);
};
