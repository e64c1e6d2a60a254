#include "common/style/i_font_family.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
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
    // The test main applies it as the program does: a control without a font of its own uses it,
    // and so does a font made by the preset's name alone, whatever the system's aliases.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Noto Sans CJK SC"))
        << QApplication::font().families().join(',').toStdString();
    EXPECT_EQ(QFont::substitutes(IFontFamily::presetFamily()).value(0).toLower(), QStringLiteral("noto sans cjk sc"));
    EXPECT_EQ(QFontInfo(QFont(IFontFamily::presetFamily())).family(), QStringLiteral("Noto Sans CJK SC"));
}

// The Windows package's fonts/ beside the executable: its faces are added, what is no face (a
// note, a file that only looks like one) is passed over, and no folder adds nothing.
TEST(IFontFamily, ShippedFontsFolderAddsItsFaces)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"), dir.filePath("wqy-microhei.ttc")));
    for (const char *name : {"readme.txt", "broken.ttf"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a face");
    }
    const int before = int(QFontDatabase::families().size());
    EXPECT_EQ(IFontFamily::addShippedFonts(dir.path()), 1);
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")));
    EXPECT_GE(int(QFontDatabase::families().size()), before);
    EXPECT_EQ(IFontFamily::addShippedFonts(dir.filePath("no-such-folder")), 0);
}

} // namespace
