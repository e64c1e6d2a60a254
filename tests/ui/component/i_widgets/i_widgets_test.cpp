/*
 * Tests small painted widgets in three ways: by the values their accessors report, by the pixels
 * they draw into an image, and by the taps and threads that act on them. Many are built on the
 * stack, sized by hand and rendered without being shown; those whose visibility matters are shown
 * first. paintedBox and whiteImage serve the picture tests, and HeldGlobalPool occupies Qt's
 * global thread pool so that the last test can tell a paint that waits for it from one that does
 * not.
 */
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/i_widgets/gui_thread_paint_view.h"
#include "ui/component/i_widgets/i_box_decoration.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/i_widgets/i_decorations.h"
#include "ui/component/i_widgets/i_mark.h"
#include "ui/component/line/i_line_solid.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/i_common_text_view.h"

#include "test_support.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QSemaphore>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(IBoxDecoration, CornerSets)
{
    // The four radii stand for top left, top right, bottom left and bottom right; 8 is used when
    // no radius is given. With no corner chosen the result tests false instead of holding four
    // zeros.
    EXPECT_EQ(IBoxDecoration::borderRadius(ICorner::onlyTopLeftAndBottom), (CornerRadii{8, 0, 8, 8}));
    EXPECT_EQ(IBoxDecoration::borderRadius(ICorner::onlyRight, 4), (CornerRadii{0, 4, 0, 4}));
    EXPECT_FALSE(IBoxDecoration::borderRadius(ICorner::none));
    IRoundedBox box(nullptr, {});
    EXPECT_EQ(box.args().margin, QMargins(8, 0, 8, 0));
}

// Each listed shadow is drawn around the box: moved by its offset, grown by its spread and soft
// by its blur, in the room the margin leaves.
TEST(IRoundedBox, BoxShadowsAsListed)
{
    // The widget is 120 x 60; with the margins taken off, the box covers x 8 to 112 and y 20 to
    // 40. An offset of 6 takes the shadow's lower edge to 46, past the probe at 45. A spread of 5
    // takes its left edge to 3, past the probe at 4 but short of the one at 1.
    const struct {
        const char *name;
        IBoxShadow shadow;
        QPoint reached; // full strength, or part of it for a blur
        QPoint clear;   // where it does not reach
    } cases[] = {
        {"offset down", {.color = QColor(255, 0, 0), .offset = QPointF(0, 6)}, {60, 45}, {60, 15}},
        {"spread", {.color = QColor(255, 0, 0), .spreadRadius = 5}, {4, 30}, {1, 30}},
        {"blur", {.color = QColor(255, 0, 0), .blurRadius = 8}, {60, 42}, {60, 58}},
    };
    for (const auto &c : cases) {
        QWidget host;
        auto *box = ILayout::constrainedBoxBorderRadius(nullptr, {.backgroundColor = Qt::white,
                                                                 .boxShadow = {c.shadow},
                                                                 .margin = QMargins(8, 20, 8, 20),
                                                                 .radius = 0},
                                                        &host);
        box->setGeometry(0, 0, 120, 60);
        QImage img(120, 60, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so an alpha of 0 means that no
        // shadow was painted there.
        box->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor reached = img.pixelColor(c.reached);
        // A blurred edge has no exact value to expect, so its probe, 2 px below the box, need only
        // be partly opaque.
        if (c.shadow.blurRadius > 0) {
            EXPECT_GT(reached.alpha(), 0) << c.name;
            EXPECT_LT(reached.alpha(), 255) << c.name;
        } else {
            EXPECT_EQ(reached, QColor(255, 0, 0)) << c.name;
        }
        EXPECT_EQ(img.pixelColor(c.clear).alpha(), 0) << c.name;
        EXPECT_EQ(img.pixelColor(60, 30), QColor(Qt::white)) << c.name << ": the box over its shadows";
    }
}

TEST(ILineSolid, Geometry)
{
    // The height of 10 is the widget's, not the line's: the line is 1 thick and centred, at (10 -
    // 1) / 2 = 4.5.
    ILineSolid h({.lineSet = {.height = 10}});
    h.resize(200, h.height());
    EXPECT_EQ(h.height(), 10);
    EXPECT_EQ(h.lineRect(), QRectF(0, 4.5, 200, 1));
    // The upright line takes the whole width of 10, and its length is cut from 100 to the largest
    // extent of 30, measured from the top.
    ILineSolid v({.axis = Qt::Vertical, .lineSet = {.height = 10, .maxExtent = 30}});
    v.resize(v.width(), 100);
    EXPECT_EQ(v.lineRect(), QRectF(0, 0, 10, 30));
    // The indents shorten the line at either end: 100 - 16 - 8 = 76, starting at x 16.
    ILineSolid indented({.lineSet = {.indent = 16, .endIndent = 8}});
    indented.resize(100, 1);
    EXPECT_EQ(indented.lineRect(), QRectF(16, 0, 76, 1));
    EXPECT_EQ(indented.lineColor().rgba(), 0xFFF1F5F9u);
}

TEST(ICheckBox, LookAndTaps)
{
    // One list serves the three boxes, so it must still be empty after the two disabled ones are
    // clicked and before the enabled one is.
    QList<bool> taps;
    auto onTap = [&](bool s) { taps << s; };
    ICheckBox off({.selected = false, .enable = false, .onTap = onTap});
    EXPECT_EQ(off.backFill().rgba(), 0x0D000000u); // light grey
    EXPECT_FALSE(off.pictureTint());
    EXPECT_EQ(off.pictureName(), "icon_check_normal");
    ICheckBox onDisabled({.selected = true, .enable = false, .onTap = onTap});
    EXPECT_EQ(onDisabled.pictureTint()->rgba(), 0x33000000u);
    QTest::mouseClick(&off, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(&onDisabled, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(taps.isEmpty());
    ICheckBox circle({.selected = true, .iconStyle = CheckIconStyle::circle, .onTap = onTap});
    EXPECT_EQ(circle.pictureName(), "icon_check_select_circle");
    EXPECT_EQ(circle.size(), QSize(22, 22));
    QTest::mouseClick(&circle, Qt::LeftButton, {}, QPoint(5, 5));
    // The callback gets the state the tap asks for, not the present one: the selected circle
    // reports false.
    EXPECT_EQ(taps, QList<bool>{false});
}

TEST(IMark, Styles)
{
    IMark none({.markStyle = MarkStyle::none});
    EXPECT_EQ(none.size(), QSize(0, 0));
    IMark disc({.markStyle = MarkStyle::disc, .text = "8折"});
    EXPECT_EQ(disc.text(), "8折");
    EXPECT_EQ(disc.backgroundColor().rgba(), 0xFFFF6824u);
    EXPECT_FALSE(disc.borderColor());
    IMark stop({.markStyle = MarkStyle::stop, .text = "停"});
    EXPECT_EQ(stop.textColor().rgba(), 0x99000000u);
    EXPECT_EQ(stop.backgroundColor().rgba(), 0xFFF1F5F9u);
    IMark member({.markStyle = MarkStyle::memberPrc});
    EXPECT_EQ(member.text(), "会员价");
    MarkSet ms;
    // Only the text colour is set; the background falls back to white, and toJson still writes
    // five entries.
    ms.textColor = QColor(Qt::red);
    IMark custom({.markStyle = MarkStyle::custom, .text = "自", .markSet = ms});
    EXPECT_EQ(custom.textColor(), QColor(Qt::red));
    EXPECT_EQ(custom.backgroundColor().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(ms.toJson().size(), 5u);
}

TEST(IEmptyView, PictureAndText)
{
    // Without an icon there is no picture widget at all, and the text falls back to its default.
    IEmptyView textOnly;
    EXPECT_EQ(textOnly.picture(), nullptr);
    EXPECT_EQ(textOnly.textView()->plainText(), "暂无数据");
    EXPECT_EQ(textOnly.textView()->spans()[0].style.fontSize, 14);

    IEmptyView product({.icon = "icon_none_product", .text = "没有商品"});
    ASSERT_NE(product.picture(), nullptr);
    EXPECT_EQ(product.picture()->source().path, ":/assets/image/none/icon_none_product.png");
    EXPECT_EQ(product.picture()->size(), QSize(160, 120));
    EXPECT_EQ(product.textView()->plainText(), "没有商品");
    // The shipped picture is really there and draws something.
    product.resize(400, 300);
    // A grab starts out see-through, so an alpha above 0 in the lower middle of the 160 x 120
    // picture can only come from painting.
    const QImage shot = product.picture()->grab().toImage();
    EXPECT_NE(shot.pixelColor(80, 100).alpha(), 0);

    IBadNetworkView noRetry;
    EXPECT_EQ(noRetry.retryButton(), nullptr);
    int retries = 0;
    IBadNetworkView retry({.onRetry = [&] { ++retries; }});
    ASSERT_NE(retry.retryButton(), nullptr);
    EXPECT_EQ(retry.retryButton()->sizeHint(), QSize(100, 40));
    // Every tap retries, a second one at once included.
    retry.resize(400, 400);
    retry.show();
    QTest::mouseClick(retry.retryButton(), Qt::LeftButton);
    QTest::mouseClick(retry.retryButton(), Qt::LeftButton);
    // The count is awaited for up to a second instead of being read right after the clicks, so a
    // handler that runs from the event loop is counted too.
    EXPECT_TRUE(testkit::waitUntil([&] { return retries == 2; }, 1000));
}

// Right after the click the content is already hidden while the arrow still has some turn left,
// which must run down to 0 within a second. The folding therefore must not wait for the arrow.
TEST(IShrinkWidget, TapFoldsAtOnceAndTurnsTheArrow)
{
    auto *content = new QWidget;
    IShrinkWidget w(new ICommonText(TextSet::normal("标题")), content, true);
    w.resize(300, 100);
    w.show();
    EXPECT_TRUE(content->isVisible());
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_FALSE(w.isExpanded());
    EXPECT_FALSE(content->isVisible());
    EXPECT_GT(w.arrowTurn(), 0.0);
    EXPECT_TRUE(testkit::waitUntil([&] { return w.arrowTurn() == 0.0; }, 1000));
}

// Only the row folds, and only the row shows the hand: a tap on the content (a bill's column
// header or sum row) leaves it open.
TEST(IShrinkWidget, OnlyTheRowToggles)
{
    const struct {
        const char *name;
        QPoint at;
        bool expandedAfter;
        Qt::CursorShape cursor;
    } cases[] = {{"arrow", {10, 10}, false, Qt::PointingHandCursor},
                 {"header", {200, 10}, false, Qt::PointingHandCursor},
                 {"content", {150, 70}, true, Qt::ArrowCursor}};
    for (const auto &c : cases) {
        auto *content = new QWidget;
        content->setMinimumHeight(60);
        IShrinkWidget w(new ICommonText(TextSet::normal("标题")), content, true);
        w.resize(300, 100);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // childAt gives null where no child lies, and then the widget's own cursor counts. The
        // cursor is read before the click, since folding can change what lies under the point.
        QWidget *under = w.childAt(c.at);
        EXPECT_EQ((under ? under : &w)->cursor().shape(), c.cursor) << c.name;
        // The click goes to the outer widget with a position, not to the child under it, so it is
        // the widget that must tell row from content.
        QTest::mouseClick(&w, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(w.isExpanded(), c.expandedAfter) << c.name;
        EXPECT_EQ(content->isVisible(), c.expandedAfter) << c.name;
    }
}

TEST(IImage, SourcesAndPlaceholders)
{
    // A name of blanks counts as empty, yet the default placeholder remains. An address of another
    // scheme than http also ends at the placeholder, and an SVG with no name has a placeholder of
    // kind empty.
    std::unique_ptr<IImageView> blank(IImage::load("   "));
    EXPECT_EQ(blank->source().kind, ImageSource::Kind::empty);
    EXPECT_EQ(blank->placeholder()->path, ":/assets/image/other/icon_place_holder.png");
    std::unique_ptr<IImageView> local(IImage::load("icon_place_holder"));
    EXPECT_EQ(local->source().kind, ImageSource::Kind::raster);
    std::unique_ptr<IImageView> notHttp(IImage::network("ftp://x/y.png"));
    EXPECT_TRUE(notHttp->isShowingPlaceholder());
    std::unique_ptr<IImageView> emptySvg(IImage::assetSvg(""));
    EXPECT_EQ(emptySvg->placeholder()->kind, ImageSource::Kind::empty);
    std::unique_ptr<IImageView> tinted(IImage::mineBack(QColor(Qt::red)));
    tinted->resize(24, 24);
    const QImage img = tinted->grab().toImage();
    bool red = false;
    // One clearly red pixel is enough, and the loops end at the first.
    for (int x = 0; x < 24 && !red; ++x)
        for (int y = 0; y < 24 && !red; ++y)
            red = img.pixelColor(x, y).alpha() > 200 && img.pixelColor(x, y).red() > 200 &&
                  img.pixelColor(x, y).green() < 50;
    EXPECT_TRUE(red);
}

// The box of what a picture control painted (its non-transparent pixels).
static QRect paintedBox(QWidget *w)
{
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    // Starts empty and grows by one pixel at a time; uniting with an empty rectangle gives the
    // other one, so an empty result means nothing was painted. Its right() and bottom() are the
    // last painted pixels themselves, not one past them.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).alpha() > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(IImage, AssetIsDrawnAtItsIconSizeOrItsOwnCentredInItsBox)
{
    // The shipped placeholder is 160 x 160.
    std::unique_ptr<IImageView> own(IImage::asset("icon_place_holder"));
    own->resize(own->sizeHint());
    ASSERT_EQ(own->size(), QSize(160, 160));
    // The expected boxes are derived from this measured one, so see-through margins inside the
    // picture do not matter.
    const QRect natural = paintedBox(own.get());
    ASSERT_FALSE(natural.isEmpty());
    const struct {
        const char *what;
        std::optional<QSizeF> iconSize;
        // A picture of 160 in a box of 300 starts at (300 - 160) / 2 = 70. At icon size 80 it
        // starts at (300 - 80) / 2 = 110, and the painted edges lie at half their natural distance
        // from there.
        QRect expected;
    } cases[] = {{"no icon size: its own size, centred", std::nullopt, natural.translated(70, 70)},
                 {"icon size 80: that size, centred", QSizeF(80, 80),
                  QRect(QPoint(110 + natural.left() / 2, 110 + natural.top() / 2),
                        QPoint(110 + natural.right() / 2, 110 + natural.bottom() / 2))}};
    for (const auto &c : cases) {
        std::unique_ptr<IImageView> boxed(IImage::asset("icon_place_holder", {.iconSize = c.iconSize, .size = QSizeF(300, 300)}));
        boxed->resize(boxed->sizeHint());
        ASSERT_EQ(boxed->size(), QSize(300, 300)) << c.what;
        const QRect painted = paintedBox(boxed.get());
        // One pixel of slack covers the rounding of halved edges and the smoothing of the scaled
        // picture.
        EXPECT_LE(std::abs(painted.left() - c.expected.left()), 1) << c.what;
        EXPECT_LE(std::abs(painted.right() - c.expected.right()), 1) << c.what;
        EXPECT_LE(std::abs(painted.top() - c.expected.top()), 1) << c.what;
        EXPECT_LE(std::abs(painted.bottom() - c.expected.bottom()), 1) << c.what;
    }
}

// Handed in either format, the placeholder of the SVG functions is the SVG of its name, drawn
// white (the avatar's own grey-blue fill among it).
TEST(IImage, SvgFunctionsShowTheSvgOfTheirPlaceholderInWhite)
{
    for (IFileFormat format : {IFileFormat::png, IFileFormat::svg}) {
        const ImagePlaceholder avatar{QStringLiteral("icon_avatar"), format};
        std::unique_ptr<IImageView> asset(IImage::assetSvg("", {.iconSize = QSizeF(32, 32), .placeholder = avatar}));
        std::unique_ptr<IImageView> web(IImage::networkSvg("", {.iconSize = QSizeF(32, 32), .placeholder = avatar}));
        for (IImageView *v : {asset.get(), web.get()}) {
            const std::string what = std::string(v == asset.get() ? "assetSvg" : "networkSvg") + (format == IFileFormat::png ? ", png" : ", svg");
            ASSERT_TRUE(v->placeholder()) << what;
            EXPECT_EQ(v->placeholder()->kind, ImageSource::Kind::svg) << what;
            EXPECT_EQ(v->placeholder()->path, ":/assets/svg/other/icon_avatar.svg") << what;
            v->resize(32, 32);
            QImage img(v->size(), QImage::Format_ARGB32);
            img.fill(Qt::transparent);
            v->render(&img);
            int opaque = 0, notWhite = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    // Smoothed edge pixels are partly see-through and are not counted.
                    if (c.alpha() < 250)
                        continue;
                    ++opaque;
                    notWhite += c.red() < 250 || c.green() < 250 || c.blue() < 250;
                }
            // Of 32 x 32 = 1024 pixels more than 500 must be solid; without this, an empty picture
            // would pass the check for white.
            EXPECT_GT(opaque, 500) << what;
            EXPECT_EQ(notWhite, 0) << what;
        }
    }
}

TEST(IImage, Thumbnails)
{
    EXPECT_EQ(IImage::_thumbnail(QSizeF(60, 60), "https://a.cos.ap.myqcloud.com/p.png"),
              "https://a.cos.ap.myqcloud.com/p.png?imageView2/2/w/60/h/60/q/99");
    // An address that already carries an imageView2 instruction is left as it is, so none is added
    // twice.
    EXPECT_EQ(IImage::_thumbnail(QSizeF(60, 60), "https://a.myqcloud.com/p.png?imageView2/1"),
              "https://a.myqcloud.com/p.png?imageView2/1");
    // This host takes its own form of suffix, and the width of 60.7 is cut to 60, not rounded to
    // 61.
    EXPECT_EQ(IImage::_thumbnail(QSizeF(60.7, 40), "https://b.ks3-cn-beijing.ksyuncs.com/p.png"),
              "https://b.ks3-cn-beijing.ksyuncs.com/p.png@base@tag=imgScale&m=1&q=99&w=60&h=40");
    EXPECT_EQ(IImage::_thumbnail(QSizeF(60, 60), "https://example.com/p.png"), "https://example.com/p.png");
    // A signed address keeps its query and gets the size as one more parameter.
    EXPECT_EQ(IImage::_thumbnail(QSizeF(80, 60), "https://a.cos.ap.myqcloud.com/p.png?sign=ab%3D"),
              "https://a.cos.ap.myqcloud.com/p.png?sign=ab%3D&imageView2/2/w/80/h/60/q/99");
}

// Every thread of Qt's global pool kept busy until the end of the scope: a paint that hands a fill
// to the pool cannot end before then. Should one wait for it all the same, a watchdog frees the
// pool after a while, so that the test fails instead of hanging.
class HeldGlobalPool {
public:
    // The thread count is read once and kept, so that as many permits are released later as tasks
    // were started here.
    HeldGlobalPool() : _threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < _threads; ++i)
            QThreadPool::globalInstance()->start([this] {
                _started.release();
                _release.acquire();
            });
        // Waits until every task is really running; a task still in the queue would mean that a
        // thread was not yet held.
        _started.acquire(_threads);
        _watchdog = std::thread([this] {
            // The wait ends early when the destructor releases _done. After 30 seconds without it
            // the flag is set before the threads are freed, so a test whose paint had been waiting
            // finds it set when the paint returns.
            if (!_done.tryAcquire(1, 30000)) {
                _freedByWatchdog = true;
                _release.release(_threads);
            }
        });
    }
    ~HeldGlobalPool()
    {
        // The order matters: _done wakes the watchdog, join makes its flag final, and the flag
        // decides whether the permits are still owed. The last wait lets the tasks finish with the
        // semaphores, which are members, before these are destroyed.
        _done.release();
        _watchdog.join();
        if (!_freedByWatchdog)
            _release.release(_threads);
        QThreadPool::globalInstance()->waitForDone();
    }
    // True while nothing painted so far has waited for the pool.
    bool stillHeld() const { return !_freedByWatchdog; }

private:
    int _threads;
    QSemaphore _started, _release, _done;
    // Written by the watchdog's thread and read by the test's, hence atomic.
    std::atomic<bool> _freedByWatchdog = false;
    std::thread _watchdog;
};

QImage whiteImage(QSize size, double dpr)
{
    // The size is in logical units: 200 x 48 at a ratio of 2 becomes 400 x 96 pixels, and the
    // ratio set on the image lets a painter go on using the logical ones.
    QImage img(size * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::white);
    return img;
}

TEST(GuiThreadPaint, BandsPaintWhatTheDrawingPaintsAlone)
{
    struct Box {
        const char *name;
        QSize size;
        QRectF box;
        double radius, border;
        QColor from, to;
        double scale;
    };
    const QColor main(0x31, 0xBF, 0xCF), main70(0x31, 0xBF, 0xCF, 0xB3), grey(0xB0, 0xB0, 0xB0);
    const Box boxes[] = {
        {"a button", {200, 48}, {0, 0, 200, 48}, 6, 1, main, main70, 1},
        {"a button off the pixel grid", {210, 60}, {3.5, 5.25, 200.3, 48.6}, 8, 1.5, main, main70, 1},
        {"a tall round button", {160, 130}, {3.5, 5, 150, 120}, 40, 2, Qt::white, Qt::white, 1},
        {"a pale disabled button", {120, 100}, {0, 0, 120, 100}, 12, 1, QColor(255, 255, 255, 102),
         QColor(255, 255, 255, 102), 1},
        {"a tall round button on a dense screen", {160, 130}, {3.5, 5, 150, 120}, 40, 2, main, main70, 2},
    };
    for (const Box &b : boxes) {
        // The same drawing is run alone and through inBands, so a difference can come only from
        // the banding.
        const auto draw = [&](QPainter &p) {
            p.setRenderHint(QPainter::Antialiasing);
            // A pen straddles its path, so the path is moved in by half the border: with a border
            // of 2 the stroke covers the outermost 2 px of the box and no more.
            const QRectF edge = b.box.adjusted(b.border / 2, b.border / 2, -b.border / 2, -b.border / 2);
            const QPainterPath path = IBoxDecoration::roundedPath(edge, IBoxDecoration::borderRadius(ICorner::all, b.radius));
            QLinearGradient g(b.box.left(), 0, b.box.right(), 0);
            g.setColorAt(0, b.from);
            g.setColorAt(1, b.to);
            p.fillPath(path, g);
            p.setPen(QPen(grey, b.border));
            p.drawPath(path);
        };
        QImage alone = whiteImage(b.size, b.scale);
        {
            QPainter p(&alone);
            draw(p);
        }
        QImage banded = whiteImage(b.size, b.scale);
        {
            QPainter p(&banded);
            GuiThreadPaint::inBands(p, QRect(QPoint(0, 0), b.size), [&] { draw(p); });
        }
        // Exact, without tolerance: a seam between bands, or a translucent row painted twice,
        // would change the pixels.
        EXPECT_EQ(banded, alone) << b.name;
    }
}

TEST(GuiThreadPaint, ListBarsLookAsTheStyleDrawsThem)
{
    QScrollBar owner(Qt::Vertical);
    GuiThreadPaint::install(&owner);
    struct Bar {
        const char *name;
        QSize size;
        Qt::Orientation orientation;
        int maximum, value;
        QStyle::State state;
        QStyle::SubControls active;
    };
    // With a page of 600 the slider's share of the track is 600 / (400 + 600) = 0.6 for few and
    // about 0.001 for many, which would be less than one pixel of 600.
    const int many = 560000, few = 400;
    const QStyle::State on = QStyle::State_Enabled;
    const Bar bars[] = {
        {"a long list", {12, 600}, Qt::Vertical, many, many / 3, on, QStyle::SC_None},
        {"at the top", {12, 600}, Qt::Vertical, many, 0, on, QStyle::SC_None},
        {"at the end", {12, 600}, Qt::Vertical, many, many, on, QStyle::SC_None},
        {"a short list, a long slider", {12, 600}, Qt::Vertical, few, few / 2, on, QStyle::SC_None},
        {"the slider under the mouse", {12, 600}, Qt::Vertical, many, many / 3, on | QStyle::State_MouseOver,
         QStyle::SC_ScrollBarSlider},
        {"the slider pressed", {12, 600}, Qt::Vertical, many, many / 3, on | QStyle::State_Sunken,
         QStyle::SC_ScrollBarSlider},
        {"the down button pressed", {12, 600}, Qt::Vertical, many, many / 3, on | QStyle::State_Sunken,
         QStyle::SC_ScrollBarAddLine},
        {"disabled", {12, 600}, Qt::Vertical, many, many / 3, QStyle::State_None, QStyle::SC_None},
        {"across", {600, 12}, Qt::Horizontal, many, many / 3, on | QStyle::State_Horizontal, QStyle::SC_None},
    };
    for (const Bar &b : bars) {
        QStyleOptionSlider o;
        // initFrom fills in the owner's rectangle and state, so it has to run before the row's own
        // are set.
        o.initFrom(&owner);
        o.rect = QRect(QPoint(0, 0), b.size);
        o.state = b.state;
        o.orientation = b.orientation;
        o.minimum = 0;
        o.maximum = b.maximum;
        o.pageStep = 600;
        o.singleStep = 40;
        o.sliderPosition = o.sliderValue = b.value;
        o.subControls = QStyle::SC_All;
        o.activeSubControls = b.active;
        for (const double dpr : {1.0, 2.0}) {
            QImage styleImage = whiteImage(b.size, dpr);
            {
                QPainter p(&styleImage);
                p.setRenderHint(QPainter::SmoothPixmapTransform); // as a widget's painter has it
                QApplication::style()->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, &owner);
            }
            // The first paint draws the track, the second copies it.
            for (const char *paint : {"first", "second"}) {
                // A fresh image each time, so a second paint that draws nothing cannot pass on the
                // first one's pixels.
                QImage barImage = whiteImage(b.size, dpr);
                {
                    QPainter p(&barImage);
                    p.setRenderHint(QPainter::SmoothPixmapTransform);
                    owner.style()->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, &owner);
                }
                EXPECT_EQ(barImage, styleImage) << b.name << ", " << paint << " paint at " << dpr;
            }
        }
    }

    // A list's bar painted as a widget looks as a plain bar does.
    QScrollBar plain(Qt::Vertical), listBar(Qt::Vertical);
    GuiThreadPaint::install(&listBar);
    for (QScrollBar *b : {&plain, &listBar}) {
        // Both bars get the same range, page, value and size, so a difference in the pictures
        // comes from the painting.
        b->setRange(0, many);
        b->setPageStep(600);
        b->setValue(many / 3);
        b->resize(12, 600);
    }
    QImage plainImage = whiteImage(plain.size(), 1), listImage = whiteImage(plain.size(), 1);
    plain.render(&plainImage);
    listBar.render(&listImage);
    EXPECT_EQ(listImage, plainImage);
}

TEST(GuiThreadPaint, ButtonsAndListBarsPaintWithoutQtsThreadPool)
{
    ICustomButton button({.text = QStringLiteral("确定")});
    button.resize(200, 48);
    ICustomButton tall({.text = QStringLiteral("扫码"), .borderColor = QColor(0xB0, 0xB0, 0xB0), .height = 120});
    tall.resize(160, 120);
    ICommonRefresherArgs args;
    args.itemBuilder = [](QPainter &p, const QRect &r, int, const QStyleOptionViewItem &) { p.fillRect(r, Qt::white); };
    ICommonRefresher list(std::make_shared<RefreshController>(), false, 10000, args);
    list.resize(400, 700);
    list.show();
    QScrollBar *bar = list.listView() ? list.listView()->verticalScrollBar() : nullptr;
    ASSERT_NE(bar, nullptr);
    // Without a range the three scroll steps below would all stay at 0.
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_GT(bar->height(), 400);
    QImage first = whiteImage(bar->size(), 1);
    // Runs while the pool is free; only the later paints, which find the track ready, are held to
    // doing without it.
    bar->render(&first); // the track of this size, drawn once

    // Declared after the widgets, so it is destroyed first and the pool is free again before they
    // go.
    HeldGlobalPool pool;
    for (QWidget *w : {static_cast<QWidget *>(&button), static_cast<QWidget *>(&tall)}) {
        QImage img = whiteImage(w->size(), 1);
        w->render(&img);
        // A paint that waited for the pool returns only once the watchdog frees it, and then this
        // is false.
        EXPECT_TRUE(pool.stillHeld()) << w->metaObject()->className();
    }
    for (const int step : {1, 2, 3}) {
        // A third, two thirds and the whole of the range put the slider at three places on the
        // same track.
        bar->setValue(bar->maximum() * step / 3);
        QImage img = whiteImage(bar->size(), 1);
        bar->render(&img);
        EXPECT_TRUE(pool.stillHeld()) << "the list's bar, step " << step;
    }
}

} // namespace
