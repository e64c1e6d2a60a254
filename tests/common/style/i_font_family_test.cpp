#include "common/style/i_font_family.h"

#include <QApplication>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// scripts/install-deps installs Debian's Noto CJK package: the presets' family is drawn with it.
TEST(IFontFamily, PresetFamilyIsTheInstalledNotoFont)
{
    const struct {
        QString asked;
        QString installed;
    } cases[] = {
        {IFontFamily::presetFamily(), QStringLiteral("Noto Sans CJK SC")},
        {QStringLiteral("No Such Family 42"), QStringLiteral("Noto Sans CJK SC")},
        {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Micro Hei")},
        {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IFontFamily::installed(c.asked), c.installed) << c.asked.toStdString();
    EXPECT_EQ(IFontFamily::families(IFontFamily::presetFamily()),
              QStringList({QStringLiteral("Noto Sans CJK SC"), IFontFamily::lastResort()}));
    // The test main applies it as the program does: a control without a font of its own uses it.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Noto Sans CJK SC"))
        << QApplication::font().families().join(',').toStdString();
}

} // namespace
