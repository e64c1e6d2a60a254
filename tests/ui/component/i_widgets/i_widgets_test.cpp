#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/i_widgets/i_box_decoration.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/i_widgets/i_decorations.h"
#include "ui/component/i_widgets/i_mark.h"
#include "ui/component/line/i_line_solid.h"
#include "ui/component/text/i_common_text.h"

#include "test_support.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(IBoxDecoration, CornerSets)
{
    EXPECT_EQ(IBoxDecoration::borderRadius(ICorner::onlyTopLeftAndBottom), (CornerRadii{8, 0, 8, 8}));
    EXPECT_EQ(IBoxDecoration::borderRadius(ICorner::onlyRight, 4), (CornerRadii{0, 4, 0, 4}));
    EXPECT_FALSE(IBoxDecoration::borderRadius(ICorner::none));
    IRoundedBox box(nullptr, {});
    EXPECT_EQ(box.args().margin, QMargins(8, 0, 8, 0));
}

TEST(ILineSolid, Geometry)
{
    ILineSolid h({.lineSet = {.height = 10}});
    h.resize(200, h.height());
    EXPECT_EQ(h.height(), 10);
    EXPECT_EQ(h.lineRect(), QRectF(0, 4.5, 200, 1));
    ILineSolid v({.axis = Qt::Vertical, .lineSet = {.height = 10, .maxExtent = 30}});
    v.resize(v.width(), 100);
    EXPECT_EQ(v.lineRect(), QRectF(0, 0, 10, 30));
    ILineSolid indented({.lineSet = {.indent = 16, .endIndent = 8}});
    indented.resize(100, 1);
    EXPECT_EQ(indented.lineRect(), QRectF(16, 0, 76, 1));
    EXPECT_EQ(indented.lineColor().rgba(), 0xFFF1F5F9u);
}

TEST(ICheckBox, LookAndTaps)
{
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
    ms.textColor = QColor(Qt::red);
    IMark custom({.markStyle = MarkStyle::custom, .text = "自", .markSet = ms});
    EXPECT_EQ(custom.textColor(), QColor(Qt::red));
    EXPECT_EQ(custom.backgroundColor().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(ms.toJson().size(), 5u);
}

TEST(IEmptyView, PictureAndText)
{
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
    const QImage shot = product.picture()->grab().toImage();
    EXPECT_NE(shot.pixelColor(80, 100).alpha(), 0);

    IBadNetworkView noRetry;
    EXPECT_EQ(noRetry.retryButton(), nullptr);
    int retries = 0;
    IBadNetworkView retry({.onRetry = [&] { ++retries; }});
    ASSERT_NE(retry.retryButton(), nullptr);
    EXPECT_EQ(retry.retryButton()->sizeHint(), QSize(100, 40));
}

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

TEST(IImage, SourcesAndPlaceholders)
{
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
    for (int x = 0; x < 24 && !red; ++x)
        for (int y = 0; y < 24 && !red; ++y)
            red = img.pixelColor(x, y).alpha() > 200 && img.pixelColor(x, y).red() > 200 &&
                  img.pixelColor(x, y).green() < 50;
    EXPECT_TRUE(red);
}

TEST(IImage, Thumbnails)
{
    EXPECT_EQ(IImage::_thumbnail(QSizeF(60, 60), "https://a.cos.ap.myqcloud.com/p.png"),
              "https://a.cos.ap.myqcloud.com/p.png?imageView2/2/w/60/h/60/q/99");
    EXPECT_EQ(IImage::_thumbnail(QSizeF(60, 60), "https://a.myqcloud.com/p.png?imageView2/1"),
              "https://a.myqcloud.com/p.png?imageView2/1");
    EXPECT_EQ(IImage::_thumbnail(QSizeF(60.7, 40), "https://b.ks3-cn-beijing.ksyuncs.com/p.png"),
              "https://b.ks3-cn-beijing.ksyuncs.com/p.png@base@tag=imgScale&m=1&q=99&w=60&h=40");
    EXPECT_EQ(IImage::_thumbnail(QSizeF(60, 60), "https://example.com/p.png"), "https://example.com/p.png");
    // A signed address keeps its query and gets the size as one more parameter.
    EXPECT_EQ(IImage::_thumbnail(QSizeF(80, 60), "https://a.cos.ap.myqcloud.com/p.png?sign=ab%3D"),
              "https://a.cos.ap.myqcloud.com/p.png?sign=ab%3D&imageView2/2/w/80/h/60/q/99");
}

} // namespace
