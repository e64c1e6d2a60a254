// Raster pictures are read into pixels once per file version, however many controls show them.
#include "ui/component/file_image/i_image.h"

#include "test_support.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// Writes a plain picture and stamps it with a modification time of its own.
void writePicture(const QString &path, const QColor &color, const QSize &size, const QDateTime &stamp)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(color);
    ASSERT_TRUE(img.save(path, "PNG"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
}

QColor centre(QWidget &w)
{
    const QImage img = w.grab().toImage();
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

TEST(DecodedPictures, AFileIsDecodedOncePerVersionWhateverTheSizeShown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("slide.png");
    const QDateTime stamp(QDate(2026, 3, 2), QTime(9, 0)); // a file's version, never compared with today
    writePicture(path, Qt::red, QSize(40, 30), stamp);
    const ImageSource source{ImageSource::Kind::raster, path};

    const int before = DecodedPictures::decodes();
    IImageView natural(source, {.fit = BoxFit::cover}, std::nullopt);
    EXPECT_EQ(natural.sizeHint(), QSize(40, 30));
    EXPECT_EQ(DecodedPictures::decodes(), before) << "the natural size comes from the file's header";

    IImageView boxed(source, {.fit = BoxFit::cover, .size = QSizeF(80, 60)}, std::nullopt);
    for (int paint = 0; paint < 2; ++paint) {
        EXPECT_EQ(centre(natural), QColor(Qt::red));
        EXPECT_EQ(centre(boxed), QColor(Qt::red));
    }
    EXPECT_EQ(DecodedPictures::decodes(), before + 1) << "two controls at two sizes, painted twice";

    // Written again: read again, once, and every control shows the new picture.
    writePicture(path, Qt::blue, QSize(50, 20), stamp.addSecs(10));
    IImageView changed(source, {.fit = BoxFit::cover}, std::nullopt);
    EXPECT_EQ(changed.sizeHint(), QSize(50, 20));
    EXPECT_EQ(centre(changed), QColor(Qt::blue));
    EXPECT_EQ(centre(boxed), QColor(Qt::blue));
    EXPECT_EQ(DecodedPictures::decodes(), before + 2);
}

TEST(DecodedPictures, TheDecodedPictureIsTheFilesPixels)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gradient.png");
    QImage img(64, 48, QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixelColor(x, y, QColor(x * 4, y * 5, (x + y) % 256, 128 + x));
    ASSERT_TRUE(img.save(path, "PNG"));

    EXPECT_EQ(DecodedPictures::file(path), QImage(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(DecodedPictures::bytes(f.readAll()), QImage(path));
}

TEST(DecodedPictures, AMissingFileIsAskedAgainOnceItIsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("later.png");
    const int before = DecodedPictures::decodes();
    EXPECT_TRUE(DecodedPictures::file(path).isNull());
    EXPECT_TRUE(DecodedPictures::file(path).isNull());
    EXPECT_EQ(DecodedPictures::decodes(), before + 1) << "a missing file is not looked up on every paint";
    writePicture(path, Qt::green, QSize(4, 4), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    EXPECT_EQ(DecodedPictures::file(path).size(), QSize(4, 4));
}

} // namespace

namespace {

// A shipped picture may have a file of twice its pixels beside it: that one is read only where
// the picture is drawn larger than the first file, so a small window never decodes the large one.
TEST(DecodedPictures, TheFileOfTwiceThePixelsIsReadOnlyWhereItIsDrawnLarger)
{
    QTemporaryDir dir;
    const QDateTime stamp(QDate(2026, 3, 2), QTime(9, 0)); // a file's version, never compared with today
    // Two colours tell which file was drawn; shipped, both are the same picture.
    writePicture(dir.filePath("intro.png"), Qt::red, QSize(40, 30), stamp);
    writePicture(dir.filePath("intro@2x.png"), Qt::blue, QSize(80, 60), stamp);
    const ImageSource source{ImageSource::Kind::raster, dir.filePath("intro.png")};
    const struct {
        QSizeF box;
        QColor drawn;
    } cases[] = {{QSizeF(20, 15), Qt::red}, {QSizeF(40, 30), Qt::red}, {QSizeF(41, 31), Qt::blue}, {QSizeF(120, 90), Qt::blue}};
    for (const auto &c : cases) {
        IImageView view(source, {.fit = BoxFit::cover, .isSetAlignment = false, .size = c.box}, std::nullopt);
        EXPECT_EQ(view.sizeHint(), c.box.toSize());
        EXPECT_EQ(centre(view), c.drawn) << c.box.width();
    }
    // Alone, a file is drawn at every size.
    writePicture(dir.filePath("single.png"), Qt::green, QSize(40, 30), stamp);
    IImageView large(ImageSource{ImageSource::Kind::raster, dir.filePath("single.png")},
                     {.fit = BoxFit::cover, .isSetAlignment = false, .size = QSizeF(120, 90)}, std::nullopt);
    EXPECT_EQ(centre(large), QColor(Qt::green));
}

// An opaque picture is drawn with the pixels a premultiplied copy of it gives.
TEST(DecodedPictures, AnOpaquePictureIsDrawnAsItsPremultipliedCopy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("opaque.png");
    QImage img(97, 61, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixelColor(x, y, QColor((x * 7) % 256, (y * 11) % 256, (x * y) % 256));
    ASSERT_TRUE(img.save(path, "PNG"));
    for (const QSize box : {QSize(40, 25), QSize(97, 61), QSize(150, 94)}) {
        IImageView view(ImageSource{ImageSource::Kind::raster, path}, {.fit = BoxFit::fill, .isSetAlignment = false, .size = QSizeF(box)}, std::nullopt);
        const QImage drawn = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = QImage(path)
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                    .scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(drawn, expected) << box.width();
    }
}

// A large picture drawn smaller keeps only its drawing at the size drawn: painted again it reads
// nothing, but its megabytes of decoded pixels are not kept besides (the sign-in picture would
// stay in memory for the whole day after the sign-in).
TEST(DecodedPictures, ALargePictureDrawnSmallerKeepsOnlyItsDrawing)
{
    QTemporaryDir dir;
    const QDateTime stamp(QDate(2026, 3, 2), QTime(9, 0)); // a file's version, never compared with today
    const QString path = dir.filePath("intro_large.png");
    writePicture(path, Qt::red, QSize(700, 500), stamp); // 1.3 MiB of pixels
    const ImageSource source{ImageSource::Kind::raster, path};
    const int before = DecodedPictures::decodes();
    {
        IImageView view(source, {.fit = BoxFit::cover, .isSetAlignment = false, .size = QSizeF(350, 250)}, std::nullopt);
        for (int paint = 0; paint < 2; ++paint)
            EXPECT_EQ(centre(view), QColor(Qt::red));
        EXPECT_EQ(DecodedPictures::decodes(), before + 1) << "painted again from its drawing";
        IImageView again(source, {.fit = BoxFit::cover, .isSetAlignment = false, .size = QSizeF(350, 250)}, std::nullopt);
        EXPECT_EQ(centre(again), QColor(Qt::red));
        EXPECT_EQ(DecodedPictures::decodes(), before + 1) << "another control at the same size shares the drawing";
    }
    // The pixels were not kept: whoever wants them reads the file again.
    EXPECT_EQ(DecodedPictures::file(path).size(), QSize(700, 500));
    EXPECT_EQ(DecodedPictures::decodes(), before + 2);
    // A small picture's pixels stay, for every size it is drawn at.
    const QString small = dir.filePath("icon.png");
    writePicture(small, Qt::blue, QSize(64, 64), stamp);
    IImageView icon(ImageSource{ImageSource::Kind::raster, small},
                    {.fit = BoxFit::cover, .isSetAlignment = false, .size = QSizeF(32, 32)}, std::nullopt);
    EXPECT_EQ(centre(icon), QColor(Qt::blue));
    EXPECT_EQ(DecodedPictures::file(small).size(), QSize(64, 64));
    EXPECT_EQ(DecodedPictures::decodes(), before + 3);
}

} // namespace

namespace {

// A large picture is decoded on a worker from the moment its control is made: painted, it shows
// the file's pixels, decoded once, and a control closed before its first paint loses nothing.
TEST(DecodedPictures, ALargePictureDecodedAheadIsTheFilesPixelsDecodedOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("large.png");
    QImage img(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixelColor(x, y, QColor((x * 3) % 256, (y * 5) % 256, (x + y) % 256));
    ASSERT_TRUE(img.save(path, "PNG"));
    const ImageSource source{ImageSource::Kind::raster, path};

    const int before = DecodedPictures::decodes();
    {
        IImageView view(source, {.fit = BoxFit::fill, .isSetAlignment = false, .size = QSizeF(400, 300)}, std::nullopt);
        EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32), QImage(path).convertToFormat(QImage::Format_RGB32));
    }
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(DecodedPictures::decodes(), before + 1);

    // Closed before any paint: the worker's pixels wait for the next read of the file, which does
    // not read it again.
    const QString other = dir.filePath("closed.png");
    ASSERT_TRUE(img.mirrored().save(other, "PNG"));
    delete new IImageView(ImageSource{ImageSource::Kind::raster, other}, {.fit = BoxFit::fill}, std::nullopt);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(DecodedPictures::file(other), QImage(other));
    EXPECT_EQ(DecodedPictures::decodes(), before + 2);
}

} // namespace
