/*
 * Checks the TSPL commands a label builds up, byte by byte, and the helpers that prepare its text.
 * The constructor writes the setup commands, and each call of text then appends one TEXT command,
 * or one per line when wrapping. Text is cut by width units, where a Chinese character is one unit
 * and a Latin letter half, and is then encoded as GBK. The helpers for splitting, encoding and
 * EAN-13 checks are called directly.
 */
#include "ui/pages/func_module/print/common/tspl.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The setup part that the constructor writes, with the size as the only variable piece. Expected
// bytes start with it, so a change to the setup commands is made here once.
QByteArray tsplHeader(const char *size)
{
    return QByteArray("SIZE ") + size + "\nDIRECTION 1\nREFERENCE 0,0\nSET PEEL OFF\nSET TEAR ON\nCLS\n";
}

// "收银台" in GBK.
const QByteArray tsplShouYinTai = QByteArray::fromHex("cad5d2f8cca8");

} // namespace

TEST(TsplTest, LabelBytesAreExact)
{
    TSPL label(40, 30);
    EXPECT_EQ(label.bytes(), tsplHeader("40 mm,30 mm"));

    label.text(QStringLiteral("收银台"), {.x = 10, .y = 20});
    // The language picks the font, TST24.BF2 here against the default TSS24.BF2. Quotes inside the
    // text get a backslash, as a bare one would end the TSPL string early.
    label.text(QStringLiteral("A\"B\""), {.rotation = 90, .xScale = 2, .yScale = 3, .language = QStringLiteral("zh-TW")});
    const QByteArray expected = tsplHeader("40 mm,30 mm") + "TEXT 10,20,\"TSS24.BF2\",0,1,1,\"" + tsplShouYinTai
                                + "\"\n" + "TEXT 0,0,\"TST24.BF2\",90,2,3,\"A\\\"B\\\"\"\n";
    EXPECT_EQ(label.bytes(), expected);
}

TEST(TsplTest, WrappedTextStepsDownPerLine)
{
    // 30 mm: 96 dots, 8 units a line at scale 1, 4 at scale 2.
    TSPL narrow(30, 22);
    // Ten characters at 8 a line give one line of 8 and one of 2. The second line's y is 5 + 26 =
    // 31.
    narrow.text(QStringLiteral("收银台收银台收银台收"), {.y = 5, .wordWrap = true});
    EXPECT_EQ(narrow.bytes(), tsplHeader("30 mm,22 mm") + "TEXT 0,5,\"TSS24.BF2\",0,1,1,\"" + tsplShouYinTai
                                  + tsplShouYinTai + QByteArray::fromHex("cad5d2f8") + "\"\n"
                                  + "TEXT 0,31,\"TSS24.BF2\",0,1,1,\"" + QByteArray::fromHex("cca8cad5") + "\"\n");

    TSPL capped(30, 22);
    // Scale 2 leaves room for 4 characters, so the first line takes 收银台收. The other two would need
    // a second line, which maxLines drops.
    capped.text(QStringLiteral("收银台收银台"), {.xScale = 2, .yScale = 2, .wordWrap = true, .maxLines = 1});
    EXPECT_EQ(capped.bytes(), tsplHeader("30 mm,22 mm") + "TEXT 0,0,\"TSS24.BF2\",0,2,2,\"" + tsplShouYinTai
                                  + QByteArray::fromHex("cad5") + "\"\n");
}

TEST(TsplTest, TextGbkLacksNeverPrintsAsQuestionMark)
{
    // The half-width yen sign isn't in GBK, so it is sent as the full-width one and gives the same
    // two bytes as the next check.
    EXPECT_EQ(TSPL::_encodeString(QStringLiteral("¥5")), QByteArray::fromHex("a3a4") + "5");
    EXPECT_EQ(TSPL::_encodeString(QStringLiteral("￥")), QByteArray::fromHex("a3a4"));
    // An emoji (a surrogate pair) is one visible box, not two and not "?".
    EXPECT_EQ(TSPL::_encodeString(QString::fromUtf8("a\xF0\x9F\x98\x80z")), QByteArray("a") + QByteArray::fromHex("a1f5") + "z");
}

TEST(TsplTest, SizeMustBePositive)
{
    for (auto [w, h] : {std::pair{0, 30}, {40, 0}, {-1, 5}}) {
        try {
            TSPL bad(w, h);
            // Reached only if the constructor didn't throw; without it an accepted size would pass
            // unnoticed.
            ADD_FAILURE() << w << "x" << h << " was accepted";
        } catch (const std::invalid_argument &e) {
            EXPECT_STREQ(e.what(), "纸张宽高必须大于0");
        }
    }
}

TEST(TsplTest, BudgetFollowsLabelWidth)
{
    const struct {
        int width;
        // The budget is the number of whole characters per line at scale 1. It isn't proportional
        // to the width: 30 mm gives 8, but 60 mm gives 18 and not 16.
        int budget;
    } rows[] = {{40, 11}, {30, 8}, {50, 14}, {60, 18}};
    for (const auto &r : rows)
        EXPECT_EQ(TSPL(r.width, 10).budget(), r.budget) << r.width;
}

TEST(TsplTest, SplitCountsChineseAndFullWidthAsOneOthersAsHalf)
{
    // A line may be filled exactly: "ab可" is 0.5 + 0.5 + 1 = 2 and fits a budget of 2, so only the
    // last character moves on. A budget of 0 or less gives no lines, even for text that isn't
    // empty.
    const struct {
        const char *text;
        double budget;
        QStringList lines;
    } rows[] = {
        {"", 8, {}},
        {"可口可乐", 0, {}},
        {"可口可乐", -1, {}},
        {"可口可乐", 4, {QStringLiteral("可口可乐")}},
        {"可口可乐雪", 4, {QStringLiteral("可口可乐"), QStringLiteral("雪")}},
        {"abcdefghij", 4, {QStringLiteral("abcdefgh"), QStringLiteral("ij")}},
        {"ab可口", 2, {QStringLiteral("ab可"), QStringLiteral("口")}},
        // Full-width forms count whole; other symbols (the ideographic comma) count half.
        {"ＡＢＣ、、", 2, {QStringLiteral("ＡＢ"), QStringLiteral("Ｃ、、")}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(TSPL::_splitText(QString::fromUtf8(r.text), r.budget), r.lines) << r.text << " @" << r.budget;
}

TEST(TsplTest, LimitLinesKeepsTheFirstLines)
{
    const TSPL label(30, 22); // 8 units
    // The 22 characters fill lines of 8, 8 and 6. A limit of 0 means no limit, and text over the
    // limit is cut off without any mark.
    const QString name = QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑");
    EXPECT_EQ(label.getLimitLinesText(name, 1), QStringLiteral("一二三四五六七八"));
    EXPECT_EQ(label.getLimitLinesText(name, 2), QStringLiteral("一二三四五六七八\n九十甲乙丙丁戊己"));
    EXPECT_EQ(label.getLimitLinesText(name, 0), QStringLiteral("一二三四五六七八\n九十甲乙丙丁戊己\n庚辛壬癸子丑"));
    EXPECT_EQ(label.getLimitLinesText(QString(), 2), QString());
}

TEST(TsplTest, Ean13NeedsThirteenDigitsAndItsCheckDigit)
{
    // The check digit weighs the first twelve digits 1 and 3 in turn. For 690123456789 they add up
    // to 128, and 2 is missing to 130, so the code ends in 2 and the one ending in 1 is refused.
    // All zeros add up to 0 and need a 0.
    const struct {
        const char *code;
        bool ean;
    } rows[] = {
        {"6901234567892", true},  {"6901234567891", false}, {"690123456789", false},
        {"69012345678920", false}, {"690123456789A", false}, {"4006381333931", true},
        {"0000000000000", true},  {"", false},
    };
    for (const auto &r : rows)
        EXPECT_EQ(TSPL::isEAN13(QString::fromLatin1(r.code)), r.ean) << r.code;
}
