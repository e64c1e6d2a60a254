/*
 * Checks how asset paths and file names are built, how sandbox files are written and read back,
 * how web pictures travel from a server through the cache to controls and callers, and how the
 * cropper hands back a cut picture. The web tests run against a local SandboxCloud that counts
 * requests, which shows whether a picture was downloaded once or again. Downloads and crops answer
 * through callbacks, so the tests let events run until the answer is in. The documents and cache
 * folders are static settings pointed at temporary folders.
 */
#include "ui/component/file_image/i_file.h"
#include "ui/component/file_image/i_image.h"

#include "sandbox_cloud.h"
#include "test_support.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(IFile, ProjectPaths)
{
    // Passing none explicitly puts a "none" folder into the path, while the two calls below leave
    // the argument out and get no second folder.
    EXPECT_EQ(IFile::getProjectFilePath("icon_none_product", IProject1stFolder::image, IFileFormat::png,
                                        IProject2ndFolder::none),
              "assets/image/none/icon_none_product.png");
    EXPECT_EQ(IFile::getProjectFilePath("sound_scan_di", IProject1stFolder::data, IFileFormat::mp3),
              "assets/data/sound_scan_di.mp3");
    EXPECT_EQ(IFile::getProjectFilePath("icon_back", IProject1stFolder::svg), "assets/svg/icon_back.svg");
}

TEST(IFile, FileNames)
{
    // The query holds a slash of its own, so it must be cut off before the last slash is searched;
    // otherwise the name would come out as "2".
    const QString url = "https://h.example.com/a/b/report.pdf?x=1&y=/2";
    EXPECT_EQ(IFile::getFileName(url), "report.pdf");
    EXPECT_EQ(IFile::getFileName(url, false), "report");
    EXPECT_EQ(IFile::getSuffix(url), "pdf");
    // Without a dot the whole name comes back as the suffix, not an empty string.
    EXPECT_EQ(IFile::getSuffix("https://h/x/README"), "README");
    // The "_hash_0a1b2c" part is dropped, the extension stays and %20 becomes a space.
    EXPECT_EQ(IFile::getNameSubFileUrlHash("https://h/f/my%20file_hash_0a1b2c.pdf"), "my file.pdf");
    EXPECT_EQ(IFile::getNameSubFileUrlHash("https://h/f/plain%20name.pdf"), "plain name.pdf");
}

TEST(IFile, SandboxFiles)
{
    QTemporaryDir docs;
    IFile::setDocumentsFolderForTest(docs.path());
    // Nothing has been written yet: a missing file reads as an empty string.
    EXPECT_EQ(IFile::readSandboxFile(ISandboxFileName::area), "");
    EXPECT_TRUE(IFile::writeSandboxFileAsString("{\"a\":1}", ISandboxFileName::area));
    EXPECT_EQ(IFile::readSandboxFile(ISandboxFileName::area), "{\"a\":1}");
    EXPECT_EQ(IFile::sandboxFolderFilePath("area"), docs.path() + "/Orvane/area.json");
    // The override is static and docs is deleted at the end of the test, so it must not stay set
    // for later tests.
    IFile::setDocumentsFolderForTest(QString());
}

// Encodes the same 8 x 8 red picture on each call, so a test can serve one result and compare the
// download with another.
QByteArray pngBytes()
{
    QImage img(8, 8, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

TEST(IImage, WebPicturesLoadThroughTheCacheAndFallBackToThePlaceholder)
{
    // A fresh folder keeps pictures cached on disk by earlier runs from hiding a download.
    QTemporaryDir cache;
    IImage::setNetworkCacheFolder(cache.path());
    sandbox::SandboxCloud cloud;
    ASSERT_TRUE(cloud.start());
    sandbox::Behaviour png;
    png.rawBody = pngBytes().toStdString();
    png.contentType = "image/png";
    cloud.setBehaviour("/pic/a.png", png);
    cloud.setHttpStatus("/pic/missing.png", 404);
    const QString base = QString::fromStdString(cloud.baseUrl());

    std::unique_ptr<IImageView> first(IImage::network(base + "/pic/a.png", {.iconSize = QSizeF(40, 40)}));
    // Made before events run, so it asks for the picture while the first request is still under
    // way.
    std::unique_ptr<IImageView> second(IImage::network(base + "/pic/a.png", {.iconSize = QSizeF(40, 40)}));
    EXPECT_TRUE(first->isShowingPlaceholder());
    ASSERT_TRUE(testkit::waitUntil([&] { return !first->isShowingPlaceholder() && !second->isShowingPlaceholder(); }));
    EXPECT_EQ(cloud.requestCount("/pic/a.png"), 1u); // both controls shared one download
    std::unique_ptr<IImageView> third(IImage::network(base + "/pic/a.png", {.iconSize = QSizeF(40, 40)}));
    EXPECT_FALSE(third->isShowingPlaceholder()); // from the memory cache at once

    std::unique_ptr<IImageView> missing(IImage::network(base + "/pic/missing.png"));
    ASSERT_TRUE(cloud.waitForRequests("/pic/missing.png", 1, std::chrono::seconds(5)));
    // The request has arrived, but its 404 answer may not have been handled yet; without this
    // pause the placeholder check could pass too early.
    testkit::spin(200);
    EXPECT_TRUE(missing->isShowingPlaceholder());
    EXPECT_EQ(missing->placeholder()->path, ":/assets/image/other/icon_place_holder.png");

    QByteArray fetched;
    // A marker the callback overwrites on success and on failure alike, so the wait below ends
    // either way.
    QString error = "pending";
    IFile::fetchNetworkImage(base + "/pic/a.png", [&](const QByteArray &b, const QString &e) {
        fetched = b;
        error = e;
    });
    ASSERT_TRUE(testkit::waitUntil([&] { return error != "pending"; }));
    EXPECT_EQ(fetched, pngBytes());
}

// The image source for browsers and backgrounds: a web name gives the cached picture, the empty
// name the shipped placeholder, any other name the shipped png.
TEST(IImage, ImageProviderWebPicturesComeFromTheCache)
{
    QTemporaryDir cache;
    IImage::setNetworkCacheFolder(cache.path());
    sandbox::SandboxCloud cloud;
    ASSERT_TRUE(cloud.start());
    sandbox::Behaviour png;
    png.rawBody = pngBytes().toStdString();
    png.contentType = "image/png";
    cloud.setBehaviour("/pic/b.png", png);
    // The leading space must not matter: the picture still loads from /pic/b.png.
    const QString url = " " + QString::fromStdString(cloud.baseUrl()) + "/pic/b.png";

    QWidget target;
    EXPECT_TRUE(IImage::loadImageProvider(url, &target).isNull()); // asked; not landed yet
    QImage got;
    // Each poll asks for the picture again; the request count below proves that these repeated
    // calls share one download.
    ASSERT_TRUE(testkit::waitUntil([&] { return !(got = IImage::loadImageProvider(url)).isNull(); }));
    EXPECT_EQ(got.size(), QSize(8, 8));
    EXPECT_EQ(got.devicePixelRatio(), 1.0);
    EXPECT_EQ(QColor(got.pixel(3, 3)), QColor(Qt::red));
    EXPECT_EQ(cloud.requestCount("/pic/b.png"), 1u);

    EXPECT_FALSE(IImage::loadImageProvider(QString()).isNull());
    EXPECT_FALSE(IImage::loadImageProvider("icon_place_holder").isNull());
}

} // namespace

#include "ui/component/file_image/i_image.h"
#include "ui/component/file_image/image_cropper.h"

#include <QPushButton>
#include <QTemporaryDir>

namespace {

TEST(IImageCrop, SquareCropWritesTheCutPictureCancelAnswersNothing)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("goods.png");
    QImage img(200, 100, QImage::Format_ARGB32);
    img.fill(Qt::red);
    img.save(picture);

    struct Row {
        bool square;
        bool accept;
        QRect moveTo;          // empty: keep the starting frame
        // In the 200 x 100 picture a square frame starts with side 100 at x = (200 - 100) / 2 =
        // 50. Moved to (150, 20, 90, 60), it takes the shorter side 60, and as 150 + 60 passes the
        // right edge at 200, x moves back to 140.
        QRect expectedFrame;
        // Empty for a cancelled crop, where no file is expected.
        std::optional<QSize> expectedSize;
    };
    const std::vector<Row> rows = {
        {true, true, {}, QRect(50, 0, 100, 100), QSize(100, 100)},
        {true, true, QRect(150, 20, 90, 60), QRect(140, 20, 60, 60), QSize(60, 60)}, // kept square and inside
        {false, true, {}, QRect(0, 0, 200, 100), QSize(200, 100)},
        {false, false, {}, QRect(0, 0, 200, 100), std::nullopt},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.square << r.accept);
        // The outer optional tells whether the callback ran, the inner one whether it brought a
        // file; a cancel sets the outer and leaves the inner empty.
        std::optional<std::optional<QString>> got;
        IImage::croppedCompressImageForFile(picture, r.square, [&](std::optional<QString> f) { got = f; });
        // The call above returns with the cropper still open, so the test can move its frame and
        // click its buttons.
        ImageCropper *c = ImageCropper::current();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->windowTitle(), QStringLiteral("编辑"));
        if (!r.moveTo.isEmpty())
            c->setCropRect(r.moveTo);
        EXPECT_EQ(c->cropRect(), r.expectedFrame);
        c->findChild<QPushButton *>(r.accept ? "cropDone" : "cropCancel")->click();
        testkit::waitUntil([&] { return got.has_value(); });
        ASSERT_TRUE(got.has_value());
        if (!r.expectedSize) {
            EXPECT_FALSE(got->has_value());
            continue;
        }
        ASSERT_TRUE(got->has_value());
        EXPECT_EQ(QImage(**got).size(), *r.expectedSize);
    }

    std::optional<std::optional<QString>> none;
    IImage::croppedCompressImageForFile(QString(), true, [&](std::optional<QString> f) { none = f; });
    // With an empty path the answer comes within the call itself; no events are run before this
    // check.
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->has_value());
}

} // namespace
