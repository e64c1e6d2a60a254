// The icons of a build whose target has no Qt Svg: the PNGs the build machine renders
// (tools/svg_png) drawn through SvgPicture's PNG side, against Qt Svg's own drawing of each file.
#include "ui/view/base/svg_picture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QStringList allIcons()
{
    QStringList out;
    // The listing gives bare file names, so the folder is put back in front.
    for (const QString &name : QDir(QStringLiteral(":/assets/svg/other")).entryList({QStringLiteral("*.svg")}))
        out.append(QStringLiteral(":/assets/svg/other/") + name);
    return out;
}

// Drawn at size x size device pixels (logical size / ratio), by SvgPicture or by Qt Svg.
QImage drawn(const QString &path, QSize logical, qreal ratio, bool png, const QString &part = QString())
{
    // The canvas is in device pixels: a logical 24 x 24 at ratio 2 gives 48 x 48.
    QImage image(QSize(int(std::lround(logical.width() * ratio)), int(std::lround(logical.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter works in logical units, so the box below fills the whole
    // canvas at any ratio.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels, which would otherwise show up as differences.
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QRectF box(QPointF(0, 0), QSizeF(logical));
    if (png) {
        const SvgPicture picture(path);
        // An empty part means the whole picture, here and on the Qt Svg side.
        part.isEmpty() ? picture.render(&p, box) : picture.render(&p, part, box);
    } else {
        QSvgRenderer renderer(path);
        part.isEmpty() ? renderer.render(&p, box) : renderer.render(&p, part, box);
    }
    return image;
}

// Mean difference of the channels, 0..255.
double meanDifference(const QImage &a, const QImage &b)
{
    // Different sizes count as the largest difference, which fails any bound the cases use and
    // keeps the loop from reading outside the smaller image.
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            sum += std::abs(qRed(pa) - qRed(pb)) + std::abs(qGreen(pa) - qGreen(pb)) + std::abs(qBlue(pa) - qBlue(pb))
                   + std::abs(qAlpha(pa) - qAlpha(pb));
        }
    // Averaged over four channels and all pixels. On 16 x 16, one pixel that is opaque white in
    // one image and transparent in the other gives 1020 / 1024, about 1.0, which passes a bound of
    // 1.5; two such pixels give about 2.0 and fail.
    return sum / (4.0 * a.width() * a.height());
}

TEST(SvgPicturePng, EveryIconHasItsOwnSizeAndDrawsAsQtSvgAtTheSizesDrawn)
{
    const QStringList icons = allIcons();
    // Without this, an empty or shortened icon listing would let the loop pass having compared
    // little or nothing.
    ASSERT_GT(icons.size(), 100);
    for (const QString &path : icons) {
        SCOPED_TRACE(path.toStdString());
        const SvgPicture picture(path);
        // Qt Svg reads the size from the same path, so the expected value comes from the SVG and
        // not from its PNGs.
        const QSize own = QSvgRenderer(path).defaultSize();
        ASSERT_TRUE(picture.isValid());
        EXPECT_EQ(picture.defaultSize(), own);
        // Its own size on a plain and a doubled screen, and an icon height below it.
        struct Case {
            QSize logical;
            qreal ratio;
        };
        QList<Case> cases = {{own, 1.0}, {own, 2.0}};
        // The width follows the icon's proportions: 24 x 32 becomes 12 x 16. A very narrow icon,
        // such as 1 x 40, would round to width 0, so it is held at 1. Icons 16 high or lower are
        // not drawn a third time.
        if (own.height() > 16)
            cases.append({QSize(std::max(1, int(std::lround(own.width() * 16.0 / own.height()))), 16), 1.0});
        for (const Case &c : cases) {
            SCOPED_TRACE(c.ratio);
            EXPECT_LT(meanDifference(drawn(path, c.logical, c.ratio, true), drawn(path, c.logical, c.ratio, false)), 1.5);
        }
    }
}

TEST(SvgPicturePng, PartsWithAnIdKeepTheirBoundsAndDrawAlone)
{
    const QString path = QStringLiteral(":/assets/svg/other/icon_scan_code.svg");
    const SvgPicture picture(path);
    QSvgRenderer renderer(path);
    // Bounds of parts are given in view box coordinates, so the two sides have to agree on the box
    // first.
    EXPECT_EQ(picture.viewBoxF(), renderer.viewBoxF());
    for (const char *id : {"frame", "bars", "laser"}) {
        SCOPED_TRACE(id);
        const QString part = QString::fromLatin1(id);
        const QRectF bounds = renderer.boundsOnElement(part);
        EXPECT_EQ(picture.boundsOnElement(part), bounds);
        // Bounds may be fractional and are rounded up to whole pixels, 10.2 to 11. Both sides
        // stretch the part into the same rounded box, so the rounding itself adds no difference.
        const QSize logical(int(std::ceil(bounds.width())), int(std::ceil(bounds.height())));
        EXPECT_LT(meanDifference(drawn(path, logical, 1.0, true, part), drawn(path, logical, 1.0, false, part)), 1.5);
    }
    // An id the picture does not have gives an empty rectangle.
    EXPECT_TRUE(picture.boundsOnElement(QStringLiteral("nothing")).isEmpty());
}

TEST(SvgPicturePng, StyleSheetsGetTheLargestPngAndUnknownPicturesStayInvalid)
{
    const QString card = QStringLiteral(":/assets/svg/other/icon_member_info_bg.svg");
    const QString sheetPath = SvgPicture::styleSheetPath(card);
    EXPECT_TRUE(sheetPath.endsWith(QLatin1String(".png")));
    // The style sheet's file is three times the icon's own size in each direction, so a 100 x 50
    // icon needs a 300 x 150 PNG.
    EXPECT_EQ(QImage(sheetPath).size(), QSvgRenderer(card).defaultSize() * 3);

    EXPECT_FALSE(SvgPicture(QStringLiteral(":/assets/svg/other/no_such_icon.svg")).isValid());
    // Well-formed SVG handed over as bytes is refused on the PNG side, and the object stays
    // invalid after the failed load.
    SvgPicture network;
    EXPECT_FALSE(network.load(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>")));
    EXPECT_FALSE(network.isValid());
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application is made, because Qt picks its platform plugin then; a platform
    // the caller chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The cases paint only on images and make no widgets, so a QGuiApplication is enough.
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
