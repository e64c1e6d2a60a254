// The marks drawn as paths look as the glyphs did that text of the program's fonts drew from
// the fallback fonts, at every size: same place, size and colour.
#include "ui/component/i_widgets/i_glyph_mark.h"

#include "common/style/i_font_family.h"
#include "ui/component/text/text_set.h"

#include <QFontDatabase>
#include <QImage>
#include <gtest/gtest.h>

namespace glyph_mark_test {

QImage drawn(const std::function<void(QPainter &)> &draw)
{
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    draw(p);
    return img;
}

TEST(IGlyphMark, LooksAsTheFallbackGlyphAtEverySize)
{
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(IFontFamily::lastResort()) || !installed.contains(QStringLiteral("DejaVu Sans")))
        GTEST_SKIP() << "the fallback fonts are not installed";
    struct Mark {
        const char *text;
        const IGlyphMark &mark;
    };
    const QRect box(8, 6, 40, 44);
    for (const Mark &m : {Mark{"✕", IGlyphMark::closeCross()}, Mark{"▾", IGlyphMark::downTriangle()}})
        for (const int px : {12, 14, 16, 20, 26})
            for (const QColor &color : {QColor(0x96, 0x96, 0x96), QColor(0x20, 0xB0, 0xC0)})
                for (const Qt::Alignment a : {Qt::Alignment(Qt::AlignCenter), Qt::AlignLeft | Qt::AlignVCenter}) {
                    SCOPED_TRACE(std::string(m.text) + " " + std::to_string(px) + " px, alignment " + std::to_string(int(a)));
                    TextStyle style;
                    style.fontSize = px;
                    const QFont font = style.font();
                    const QImage text = drawn([&](QPainter &p) {
                        p.setFont(font);
                        p.setPen(color);
                        p.drawText(box, int(a), QString::fromUtf8(m.text));
                    });
                    const QImage mark = drawn([&](QPainter &p) { m.mark.paint(p, box, font, color, a); });
                    int most = 0, pixels = 0;
                    for (int y = 0; y < text.height(); ++y)
                        for (int x = 0; x < text.width(); ++x) {
                            const QRgb t = text.pixel(x, y), k = mark.pixel(x, y);
                            const int d = std::max({std::abs(qRed(t) - qRed(k)), std::abs(qGreen(t) - qGreen(k)),
                                                    std::abs(qBlue(t) - qBlue(k))});
                            most = std::max(most, d);
                            pixels += d > 0;
                        }
                    // Only the smoothing of the edges may differ (a glyph's place across is kept to a
                    // quarter pixel, which the path does not copy for every font); a pixel's shift
                    // differs by far more.
                    EXPECT_LE(most, 64);
                    EXPECT_LE(pixels, 4 * px);
                }
}

} // namespace glyph_mark_test
