#include "common/utils/gbk_text.h"

#include <gtest/gtest.h>

namespace {

TEST(GbkText, EncodesAndMarksWhatGbkLacks)
{
    const struct {
        QString text;
        const char *hex;
    } cases[] = {
        {QStringLiteral("收银台"), "cad5d2f8cca8"},
        {QStringLiteral("abc 12.50"), "616263203132 2e3530"},
        {QStringLiteral("¥12"), "a3a4 3132"},  // the half-width sign GBK lacks prints full-width
        {QStringLiteral("￥"), "a3a4"},
        {QStringLiteral("한a"), "a1f5 61"},    // Hangul: not in GBK, a visible mark
        {QStringLiteral("😀!"), "a1f5 21"},    // one mark for the whole surrogate pair
        {QString(QChar(0xD800)), "a1f5"},     // a lone surrogate
        {QString(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GbkText::encode(c.text).toHex(), QByteArray(c.hex).replace(' ', "")) << c.text.toStdString();
    QByteArray out("\x1b@", 2);
    GbkText::append(out, QStringLiteral("合计"));
    EXPECT_EQ(out, QByteArray::fromHex("1b40 bacf bcc6"));
    // Long texts are not cut short.
    EXPECT_EQ(GbkText::encode(QString(5000, QChar(0x6536))).size(), 10000);
}

// What a print job takes of an outside text: unchanged within 256 units and 16 lines, else cut
// with "…" in place of the rest, never half a surrogate pair, and the result itself in bounds.
TEST(GbkText, BoundedKeepsOrdinaryTextsAndCutsHugeOnes)
{
    const QChar more(0x2026);
    const QString emoji = QStringLiteral("😀");
    const QString sixteenLines = QStringList(16, QStringLiteral("谢谢")).join('\n');
    const struct {
        const char *what;
        QString text;
        QString expected;
    } cases[] = {
        {"empty", QString(), QString()},
        {"ordinary name", QStringLiteral("农夫山泉天然饮用水550ml"), QStringLiteral("农夫山泉天然饮用水550ml")},
        {"exactly the bound", QString(256, QChar(0x6536)), QString(256, QChar(0x6536))},
        {"one past the bound", QString(257, QChar(0x6536)), QString(255, QChar(0x6536)) + more},
        {"a megabyte", QString(1 << 20, QLatin1Char('a')), QString(255, QLatin1Char('a')) + more},
        {"pair across the cut", QString(254, QLatin1Char('a')) + emoji + QStringLiteral("b"),
         QString(254, QLatin1Char('a')) + more},
        {"pair before the cut", QString(253, QLatin1Char('a')) + emoji + QStringLiteral("bc"),
         QString(253, QLatin1Char('a')) + emoji + more},
        {"sixteen lines", sixteenLines, sixteenLines},
        {"seventeen lines", sixteenLines + QStringLiteral("\n再见"), sixteenLines + more},
        {"100k lines", QStringList(100000, QStringLiteral("a")).join('\n'),
         QStringList(16, QStringLiteral("a")).join('\n') + more},
        {"only line breaks", QString(1 << 20, QLatin1Char('\n')), QString(15, QLatin1Char('\n')) + more},
        {"only control bytes", QString(1 << 20, QChar(0x1b)), QString(255, QChar(0x1b)) + more},
    };
    for (const auto &c : cases) {
        const QString out = GbkText::bounded(c.text);
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_LE(out.size(), GbkText::kBoundUnits) << c.what;
        EXPECT_LE(out.count(QLatin1Char('\n')), GbkText::kBoundLines - 1) << c.what;
    }
}

} // namespace
