#pragma once
#include <QString>
#include <QStringList>

// The font family of the text presets, "NotoSansSC", is the one the Windows build ships. Where it is
// not installed under that name (Linux: Debian's Noto CJK package names it "Noto Sans CJK SC"), the
// family asked of Qt is what is installed, so CJK and Latin text are drawn in one family.
class IFontFamily {
public:
    static QString presetFamily() { return QStringLiteral("NotoSansSC"); }
    // Families tried in their order when a family is missing.
    static QStringList substitutes() { return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC")}; }
    static QString lastResort() { return QStringLiteral("WenQuanYi Micro Hei"); }

    // The family itself when installed, else the first installed substitute, else the last resort.
    static QString installed(const QString &family);
    // What a QFont is given: the installed family, then the last resort.
    static QStringList families(const QString &family);
    // The faces shipped in a folder beside the executable (the Windows package's fonts/), added
    // before the first look at the families; none when there is no such folder. Gives how many.
    static int addShippedFonts(const QString &folder);
    // The application's default font is set by IFontFamilyView (ui/view/style/i_font_family_view.h).
};
