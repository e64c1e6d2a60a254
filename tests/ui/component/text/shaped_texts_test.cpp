/*
 * Compares text drawn by ShapedTexts with the same text drawn by QPainter, pixel for pixel, and
 * counts the work done for it. Two process-wide counters carry the second part: layouts() for
 * texts laid out by ShapedTexts and the probe's textShapings() for shaping. They only grow, so
 * each test reads one first and compares afterwards. The pixel tests draw once to have the text
 * laid out and judge the second drawing, which must come from the kept layout.
 */
#include "ui/component/text/shaped_texts.h"
#include "ui/component/text/text_set.h"

#include "text_shaping_probe.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Both ways of drawing start from the same white image and pen, so a differing pixel can only come
// from the drawing itself. The painter is ended before the image is returned, as it must not stay
// active on it.
QImage shapedTextsCanvas(const std::function<void(QPainter &)> &paint)
{
    QImage img(320, 60, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QColor(0x33, 0x33, 0x33));
    paint(p);
    p.end();
    return img;
}

// Three fonts that differ in size or weight; big enlarges only the medium one.
QList<QFont> shapedTextsFonts()
{
    TextSetArgs big;
    big.fontSize = IFontSize::s20;
    return {TextSet::toTextStyleFromTextSet(TextSet::normal(QStringLiteral("名称"))).font(),
            TextSet::toTextStyleFromTextSet(TextSet::medium(QStringLiteral("名称"), big), WhatSet::medium).font(),
            TextSet::toTextStyleFromTextSet(TextSet::normalSecondary(QStringLiteral("名称"))).font()};
}

// Texts of each kind a row shows: names, codes, money, dates, cut texts, spaces at either end.
const QStringList kShapedTextsSamples = {
    QStringLiteral("商品4997 农夫山泉饮用天然水550ml整箱装"), QStringLiteral("6900000004997"),
    QStringLiteral("5,009.50"), QStringLiteral("2026.03.01 09:12:40"), QStringLiteral("会员4997 王小丽…"),
    QStringLiteral("  前后有空格  "), QStringLiteral("¥ 0.00"), QStringLiteral("Mixed 混排 text"),
    QStringLiteral("a & b")};

// Both ways of drawing give the same pixels for every sample, font, alignment and rect: rects that
// hold the text, that are lower or narrower than it (QPainter clips those), at fractional places.
TEST(ShapedTexts, DrawsInARectTheSamePixelsAsThePainter)
{
    // The last two cases cover a drawing that must not be clipped and flags that name no vertical
    // alignment, where Qt places the text at the top.
    const int flagsCases[] = {Qt::AlignLeft | Qt::AlignVCenter,
                              Qt::AlignRight | Qt::AlignVCenter,
                              Qt::AlignCenter,
                              Qt::AlignHCenter | Qt::AlignTop,
                              Qt::AlignRight | Qt::AlignBottom,
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                              Qt::AlignLeft | Qt::TextSingleLine};
    // None of these reaches the red square drawn at x 300, y 50: the lowest bottom edge is 4 + 44
    // = 48. A clip to the rect left on the painter would therefore swallow the square and the
    // images would differ.
    const QRectF rects[] = {QRectF(4, 4, 300, 44), QRectF(10.25, 3.5, 300, 12), QRectF(7, 8, 90, 30),
                            QRectF(0.5, 20.75, 311.3, 21)};
    for (const QFont &font : shapedTextsFonts())
        for (const QString &text : kShapedTextsSamples)
            for (const int flags : flagsCases)
                for (const QRectF &r : rects) {
                    const QImage qt = shapedTextsCanvas([&](QPainter &p) {
                        p.setFont(font);
                        p.drawText(r, flags, text);
                        p.fillRect(QRectF(300, 50, 10, 10), Qt::red); // the clip was given back
                    });
                    const auto keptDrawing = [&](QPainter &p) {
                        p.setFont(font);
                        ShapedTexts::draw(p, r, flags, text);
                        p.fillRect(QRectF(300, 50, 10, 10), Qt::red);
                    };
                    // This drawing is thrown away: it makes sure the text has been laid out, so
                    // the count taken next must not move in the second one. With 3 fonts, 9 texts,
                    // 7 flag sets and 4 rects that is 756 rounds, and the ASSERTs stop at the
                    // first that fails.
                    shapedTextsCanvas(keptDrawing);
                    const long shaped = testkit::textShapings();
                    const QImage kept = shapedTextsCanvas(keptDrawing);
                    ASSERT_EQ(testkit::textShapings(), shaped) << "drawn from its layout, not by the painter";
                    ASSERT_EQ(kept, qt) << text.toStdString() << " flags " << flags << " font " << font.pixelSize()
                                        << " rect " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
                }
}

TEST(ShapedTexts, DrawsAtABaselineTheSamePixelsAsThePainter)
{
    // The points are the left end of the baseline, not a corner of the text. The one at x = -40
    // starts outside the image, so the beginning of the text is cut by its edge.
    const QPointF baselines[] = {QPointF(3, 30), QPointF(10.25, 31.5), QPointF(0.6, 29.3), QPointF(-40, 40)};
    for (const QFont &font : shapedTextsFonts())
        for (const QString &text : kShapedTextsSamples)
            for (const QPointF &at : baselines) {
                const QImage qt = shapedTextsCanvas([&](QPainter &p) {
                    p.setFont(font);
                    p.drawText(at, text);
                });
                const auto keptDrawing = [&](QPainter &p) {
                    p.setFont(font);
                    ShapedTexts::draw(p, at, text);
                };
                shapedTextsCanvas(keptDrawing);
                const long shaped = testkit::textShapings();
                const QImage kept = shapedTextsCanvas(keptDrawing);
                ASSERT_EQ(testkit::textShapings(), shaped) << "drawn from its layout, not by the painter";
                ASSERT_EQ(kept, qt) << text.toStdString() << " at " << at.x() << "," << at.y();
            }
}

// What it does not lay out itself (several lines, tabs, mnemonics, right to left) it leaves to
// the painter, so those still look as the painter draws them.
TEST(ShapedTexts, LeavesWhatItDoesNotLayOutToThePainter)
{
    const QFont font = shapedTextsFonts().first();
    // The last text holds no right-to-left characters; only the layout direction set on the
    // painter makes it such a case.
    const struct {
        QString text;
        int flags;
        Qt::LayoutDirection direction;
    } cases[] = {{QStringLiteral("两行\n文字"), Qt::AlignLeft | Qt::AlignTop, Qt::LeftToRight},
                 {QStringLiteral("制表\t文字"), Qt::AlignLeft, Qt::LeftToRight},
                 {QStringLiteral("&File 文件"), Qt::AlignLeft | Qt::TextShowMnemonic, Qt::LeftToRight},
                 {QStringLiteral("很长的一段文字会换行很长的一段文字会换行"), Qt::AlignLeft | Qt::TextWordWrap, Qt::LeftToRight},
                 {QStringLiteral("从右到左"), Qt::AlignLeft | Qt::AlignVCenter, Qt::RightToLeft}};
    for (const auto &c : cases) {
        // Layouts are counted here rather than shapings, because the painter has to shape these
        // texts itself. An unchanged count shows that ShapedTexts passed the text on.
        const int before = ShapedTexts::layouts();
        const QRectF r(4, 4, 120, 50);
        const QImage qt = shapedTextsCanvas([&](QPainter &p) {
            p.setFont(font);
            p.setLayoutDirection(c.direction);
            p.drawText(r, c.flags, c.text);
        });
        const QImage kept = shapedTextsCanvas([&](QPainter &p) {
            p.setFont(font);
            p.setLayoutDirection(c.direction);
            ShapedTexts::draw(p, r, c.flags, c.text);
        });
        EXPECT_EQ(kept, qt) << c.text.toStdString();
        EXPECT_EQ(ShapedTexts::layouts(), before) << c.text.toStdString() << ": drawn by the painter";
    }
}

// A text is laid out once: drawn again, anywhere and aligned any way, nothing is shaped; another
// font, size or text is laid out anew. Kept texts last the whole process, so each run uses its own.
TEST(ShapedTexts, ATextDrawnAgainIsNotShapedAgain)
{
    // When the test is repeated in one process, a fixed text would already be kept in the bigger
    // font, and the count would not rise to laid + 1.
    static int run = 0;
    ++run;
    const QString text = QStringLiteral("再画一次的文字 %1").arg(run);
    const QFont font = shapedTextsFonts().first();
    QFont bigger = font;
    bigger.setPixelSize(font.pixelSize() + 3);
    QImage img(200, 80, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setFont(font);
    ShapedTexts::draw(p, QRectF(0, 0, 200, 30), Qt::AlignLeft | Qt::AlignVCenter, text);
    // Taken after the first drawing, so the text's own layout is already included and the next
    // three drawings must add nothing.
    const int laid = ShapedTexts::layouts();
    const long shaped = testkit::textShapings();
    ShapedTexts::draw(p, QRectF(5, 40, 150, 30), Qt::AlignRight | Qt::AlignVCenter, text);
    ShapedTexts::draw(p, QRectF(0, 0, 200, 30), Qt::AlignCenter, text);
    // Drawing at a baseline must find the layout that drawing in a rect left behind.
    ShapedTexts::draw(p, QPointF(3.5, 60), text);
    EXPECT_EQ(ShapedTexts::layouts(), laid);
    EXPECT_EQ(testkit::textShapings(), shaped) << "nothing shaped to draw a kept text";
    // Each new combination costs exactly one layout: from laid = 5, the bigger font makes it 6 and
    // the text with "!" in the old font makes it 7.
    p.setFont(bigger);
    ShapedTexts::draw(p, QPointF(3.5, 60), text);
    EXPECT_EQ(ShapedTexts::layouts(), laid + 1);
    EXPECT_GT(testkit::textShapings(), shaped);
    p.setFont(font);
    ShapedTexts::draw(p, QPointF(3.5, 60), text + QStringLiteral("!"));
    EXPECT_EQ(ShapedTexts::layouts(), laid + 2);
}

} // namespace
