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

} // namespace
