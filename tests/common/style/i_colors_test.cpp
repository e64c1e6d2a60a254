/*
 * Checks the style helpers: colours as packed ARGB numbers, paddings and popup positions, and the
 * language choice. The helpers are static, and two tests install hooks in state shared by the
 * whole process, a console sink and a flag reader. Both hooks capture locals by reference, so each
 * is cleared inside the test that set it.
 */
#include "common/style/i_colors.h"
#include "common/style/i_set.h"
#include "common/style/i_size.h"
#include "common/utils/mine_log_util.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

struct AlphaCase {
    Opa opa;
    int alpha;
};

TEST(IColors, OpacityStepsGiveTheTableAlphas)
{
    // Each alpha is the opacity times 255, rounded to nearest with halves going up: 0.9 gives
    // 229.5 and so 230, 0.15 gives 38.25 and so 38.
    const AlphaCase cases[] = {{Opa::p100, 255}, {Opa::p90, 230}, {Opa::p80, 204}, {Opa::p70, 179}, {Opa::p60, 153},
                               {Opa::p50, 128},  {Opa::p40, 102}, {Opa::p30, 77},  {Opa::p25, 64},  {Opa::p20, 51},
                               {Opa::p15, 38},   {Opa::p10, 26},  {Opa::p5, 13},   {Opa::p0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(IColors::c_main_default(c.opa).alpha(), c.alpha) << IColors::c_opacity(c.opa);
}

TEST(IColors, PaletteRoles)
{
    // rgba() packs as 0xAARRGGBB, so the first byte is the opacity: 0x33 is 51 (20%), 0x66 is 102
    // (40%).
    EXPECT_EQ(IColors::c_row_selected().rgba(), 0x3300C9DDu);
    EXPECT_EQ(IColors::c_text_hint().rgba(), 0x66000000u);
    EXPECT_EQ(IColors::c_main_default(Opa::p50).rgba(), 0x8031BFCFu);
    EXPECT_EQ(IColors::c_text_stop().rgba(), 0x99000000u);
    EXPECT_EQ(IColors::c_text_read_only().rgba(), 0xCC000000u);
    EXPECT_EQ(IColors::c_line().rgba(), 0xFFF1F5F9u);
    EXPECT_EQ(IColors::c_text_gray().rgba(), 0xFF969696u);
}

TEST(IColors, FromHex)
{
    // The opacity argument replaces the top byte of the number: 0xFF gives way to 0.5, which is
    // 0x80. In the ARGB form a zero top byte comes back opaque.
    EXPECT_EQ(IColors::fromHexRGBO(0xFF123456, 0.5).rgba(), 0x80123456u);
    EXPECT_EQ(IColors::fromHexARGB(0x00123456).rgba(), 0xFF123456u);
    EXPECT_EQ(IColors::randomColor().alpha(), 255);
}

TEST(ISize, PaddingSafeAreaAndFramePosition)
{
    EXPECT_EQ(ISize::getBillPadding(), QMargins(16, 16, 16, 0));
    EXPECT_FALSE(ISize::bottomIsHasSafeArea());
    // x is the middle of the frame, 100 + 200 / 2; y is its lower edge plus the gap, 50 + 40 + 4.
    EXPECT_EQ(ISize::framePosition(IAlignment::bottomCenter, QRectF(100, 50, 200, 40), 4), QPointF(200, 94));
    EXPECT_EQ(ISize::framePosition(IAlignment::topLeft, QRectF(100, 50, 200, 40)), QPointF(100, 50));
    QFont f;
    f.setPixelSize(16);
    QStringList lines;
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&](const QString &line) { lines << line; });
    const QMarginsF pad = ISize::textFieldContentPadding(f, 48);
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(false);
    EXPECT_GT(pad.top(), 0);
    EXPECT_DOUBLE_EQ(pad.top(), pad.bottom());
    EXPECT_EQ(pad.left(), 0);
    // The log carries the four insets, not only the top one.
    const QString v = QString::number(pad.top());
    EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("textFieldContentPadding inset inset: (0, %1, 0, %1)").arg(v)))
        << lines.join('\n').toStdString();
    // Two full-width glyphs at 16 pixels each, with some play for the font's metrics.
    EXPECT_NEAR(ISize::textPainter(f, "中中").width(), 32, 2);
}

TEST(ISet, LanguageFollowsTheInternationalFlag)
{
    bool intl = false;
    // The reader is asked again at each call, so flipping intl below is enough to change the
    // language.
    ISet::setInternationalFlagReader([&] { return intl; });
    EXPECT_EQ(ISet::languageCode(), "zh_CN");
    EXPECT_EQ(ISet::language().language_name, "简体中文");
    EXPECT_TRUE(ISet::isChineseFamily());
    EXPECT_FALSE(ISet::isLayoutUserUi2nd());
    intl = true;
    EXPECT_EQ(ISet::languageCode(), "en_US");
    EXPECT_FALSE(ISet::isChineseFamily());
    EXPECT_TRUE(ISet::isLayoutUserUi2nd());
    EXPECT_EQ(ISet::reverseLanguageCode(), "en-US");
    ISet::setInternationalFlagReader({});
    EXPECT_EQ(ISet::reverseFormatLangCode("zh_CN"), "zh-CN");
    EXPECT_EQ(ISet::formatLangCode("zh-TW"), "zh_TW");

    // A number in a text field is turned into text, and a root that is no map gives empty fields.
    const ILanguage l = ILanguage::fromJson(Json::parse(R"({"language_code":"pt_BR","language_name":5})"));
    EXPECT_EQ(l.language_code, "pt_BR");
    EXPECT_EQ(l.language_name, "5");
    EXPECT_EQ(ILanguage::fromJson(Json::parse("[]")).language_code, "");
}

} // namespace
