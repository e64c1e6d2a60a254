#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/custom_loader.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/component/toast/loading/loading_overlay.h"
#include "ui/component/toast/toast_view.h"

#include "test_support.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Overlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        installToastViews(); // as the start-up does: this area does not link it
        page = new QPushButton("page");
        QObject::connect(page, &QPushButton::clicked, [this] { ++pageTaps; });
        root.reset(static_cast<LoadingOverlayBuilder *>(LoadingManager::builder(page)));
        root->resize(1366, 768);
        root->show();
    }
    void TearDown() override
    {
        LoadingManager::dismiss();
        root.reset();
    }
    QString shownText() const
    {
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QStringLiteral("<none>");
    }
    std::unique_ptr<LoadingOverlayBuilder> root;
    QPushButton *page = nullptr;
    int pageTaps = 0;
};

TEST_F(Overlay, ToastReplacesLoadingAndGoesAfterItsTime)
{
    IToast::showLoading();
    ASSERT_NE(LoadingManager::currentWidget(), nullptr);
    EXPECT_EQ(shownText(), "正在加载");
    EXPECT_NE(qobject_cast<CustomLoader *>(LoadingManager::currentWidget()->indicator()), nullptr);
    EXPECT_EQ(LoadingManager::timerIntervalMs(), 20000);

    IToast::showToast("保存成功");
    EXPECT_EQ(shownText(), "保存成功");
    EXPECT_EQ(LoadingManager::currentWidget()->indicator(), nullptr);
    EXPECT_EQ(LoadingManager::timerIntervalMs(), 2000);
    testkit::spin(1800);
    EXPECT_EQ(shownText(), "保存成功");
    EXPECT_TRUE(testkit::waitUntil([] { return !LoadingManager::currentBox(); }, 1000));
    EXPECT_EQ(LoadingManager::currentWidget(), nullptr);
}

TEST_F(Overlay, ToastTexts)
{
    IToast::showToast();
    EXPECT_EQ(shownText(), "加载完成");
    IToast::showToast("x", 2.5);
    EXPECT_EQ(LoadingManager::timerIntervalMs(), 2500);
    LoadingManager::dismiss();
    LoadingManager::dismiss(); // nothing shown: no change, no error
    EXPECT_FALSE(LoadingManager::currentBox());
    EXPECT_FALSE(LoadingManager::isTimerActive());
}

// An empty text changes nothing: a loading box stays with its own time, a toast keeps its text,
// and nothing shown stays nothing.
TEST_F(Overlay, AnEmptyToastLeavesTheBoxOnScreen)
{
    IToast::showLoading({.seconds = 0.4});
    CustomLoadingStack *loading = LoadingManager::currentWidget();
    ASSERT_NE(loading, nullptr);
    testkit::spin(200);
    IToast::showToast(QString());
    EXPECT_EQ(LoadingManager::currentWidget(), loading);
    EXPECT_EQ(shownText(), "正在加载");
    EXPECT_EQ(LoadingManager::timerIntervalMs(), 400); // not restarted by the empty toast
    EXPECT_TRUE(testkit::waitUntil([] { return !LoadingManager::currentBox(); }, 1000));

    IToast::showToast("保存成功");
    IToast::showToast(QString(), 5);
    EXPECT_EQ(shownText(), "保存成功");
    EXPECT_EQ(LoadingManager::timerIntervalMs(), 2000);
    LoadingManager::dismiss();

    IToast::showToast(QString());
    EXPECT_FALSE(LoadingManager::currentBox());
    EXPECT_FALSE(LoadingManager::isTimerActive());
}

TEST_F(Overlay, EveryShowRestartsTheOneTimer)
{
    IToast::showLoading({.seconds = 0.3});
    testkit::spin(200);
    IToast::showLoading({.seconds = 0.3});
    testkit::spin(200); // 0.4 s after the first show: still there
    EXPECT_TRUE(LoadingManager::currentBox());
    EXPECT_TRUE(testkit::waitUntil([] { return !LoadingManager::currentBox(); }, 1000));
}

TEST_F(Overlay, BlockingLoadingLeavesTheTopStripFree)
{
    page->setGeometry(0, 0, 1366, 768);
    IToast::showLoading({.enable = false, .topOfEnable = 60});
    CustomLoadingStack *box = LoadingManager::currentWidget();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->geometry(), QRect(16, 60, 1334, 708));
    QTest::mouseClick(root.get(), Qt::LeftButton, {}, QPoint(600, 400)); // swallowed by the layer
    EXPECT_EQ(root->childAt(600, 400), box);
    EXPECT_EQ(root->childAt(600, 30), page); // the top strip reaches the page
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(600, 30));
    EXPECT_EQ(pageTaps, 1);

    IToast::showLoading(); // pass-through
    EXPECT_TRUE(LoadingManager::currentWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The box's one shadow: moved 4, 4, grown 1 and blurred 8, so it lies below and to the right of
// the box and fades out smoothly; the list placeholder's transparent shadow draws nothing.
TEST_F(Overlay, TheBoxCastsOneBlurredShadowDownAndRight)
{
    const auto shadowOf = [](CustomLoadingStack *layer) {
        QImage shot(layer->size(), QImage::Format_ARGB32);
        shot.fill(Qt::white);
        layer->render(&shot);
        return shot;
    };
    IToast::showToast("保存成功");
    CustomLoadingStack *layer = LoadingManager::currentWidget();
    ASSERT_NE(layer, nullptr);
    const QRect box = layer->boxRect();
    const QImage shot = shadowOf(layer);
    const int midY = box.center().y();
    const auto darkness = [&](int x, int y) { return 255 - shot.pixelColor(x, y).lightness(); };
    // Below and to the right the shadow stands out further than above and to the left.
    EXPECT_GT(darkness(box.right() + 3, midY), darkness(box.left() - 3, midY) + 5);
    EXPECT_GT(darkness(box.center().x(), box.bottom() + 3), darkness(box.center().x(), box.top() - 3) + 5);
    // A blurred fall-off to nothing: no flat band, every step outwards lighter than the one before,
    // reaching past the grown and moved outline (5 px) by about the blur.
    QList<int> outwards; // outwards[i]: i + 1 px right of the box
    QString seen;
    for (int dx = 1; dx <= 20; ++dx) {
        outwards << darkness(box.right() + dx, midY);
        seen += QString::number(outwards.last()) + QLatin1Char(' ');
    }
    for (int i = 1; i < outwards.size(); ++i)
        EXPECT_LE(outwards[i], outwards[i - 1]) << i << ": " << seen.toStdString();
    EXPECT_GT(outwards[2], outwards[4]) << seen.toStdString();  // 3 px out darker than the outline's edge
    EXPECT_GT(outwards[8], 0) << seen.toStdString();            // 9 px out: still shadow
    EXPECT_EQ(outwards.last(), 0) << seen.toStdString();

    LoadingBoxSet set;
    set.text = QStringLiteral("正在加载");
    set.boxColor = Qt::transparent;
    set.shadowColor = Qt::transparent;
    CustomLoadingStack placeholder(set);
    placeholder.resize(400, 300);
    const QImage plain = shadowOf(&placeholder);
    const QRect pbox = placeholder.boxRect();
    EXPECT_EQ(plain.pixelColor(pbox.right() + 3, pbox.center().y()), QColor(Qt::white));
}

TEST_F(Overlay, ShowBeforeTheOverlayExistsIsShownWhenItBuilds)
{
    root.reset();
    IToast::showToast("稍后显示");
    EXPECT_EQ(LoadingManager::currentWidget(), nullptr);
    root.reset(static_cast<LoadingOverlayBuilder *>(LoadingManager::builder(new QWidget)));
    ASSERT_NE(LoadingManager::currentWidget(), nullptr);
    EXPECT_EQ(LoadingManager::currentWidget()->boxSet().text, "稍后显示");
}

TEST_F(Overlay, TheRouterDismissesTheBoxBeforeItOpensAPage)
{
    IToast::showLoading();
    ASSERT_TRUE(LoadingManager::currentBox());
    FrameworkHooks::callDismissLoading(); // what the router runs before it opens a page
    EXPECT_FALSE(LoadingManager::currentBox());
    EXPECT_EQ(LoadingManager::currentWidget(), nullptr);
    EXPECT_FALSE(LoadingManager::isTimerActive());
}

TEST_F(Overlay, ProgressLoadingAnimatesAndReportsTheEnd)
{
    int ends = 0;
    IToast::showProgressLoading(0.4, [&] { ++ends; });
    EXPECT_TRUE(LoadingManager::currentBox()->passThrough);
    EXPECT_TRUE(LoadingManager::currentBox()->text.isEmpty());
    EXPECT_TRUE(testkit::waitUntil([&] { return ends == 1; }, 2000));
}

// Each progress box's bar starts where the bar on screen stood; a box that is not a progress box,
// or none, leaves nothing to go on from.
TEST_F(Overlay, AProgressBarGoesOnFromTheBarOnScreenOnly)
{
    LoadingViews &views = LoadingViews::instance();
    const auto real = views.progress;
    QList<double> starts;
    views.progress = [&](double from, double to, std::function<void()> onEnd, QWidget *parent) {
        starts << from;
        return real(from, to, std::move(onEnd), parent);
    };
    const auto restore = qScopeGuard([&] { views.progress = real; });
    struct Step {
        std::function<void()> before;
        double fraction;
        double startsFrom;
    };
    const Step steps[] = {
        {[] {}, 0.3, 0},
        {[] {}, 0.7, 0.3},
        {[] {}, 1.0, 0.7},
        {[] { LoadingManager::dismiss(); }, 0.5, 0}, // a later task's first bar
        {[] { IToast::showToast(QStringLiteral("识别完成")); }, 0.2, 0},
        {[] { IToast::showLoading(); }, 0.6, 0},
        {[] {}, 0.8, 0.6},
    };
    for (const Step &s : steps) {
        s.before();
        starts.clear();
        IToast::showProgressLoading(s.fraction);
        ASSERT_EQ(starts.size(), 1);
        EXPECT_DOUBLE_EQ(starts.first(), s.startsFrom) << "to " << s.fraction;
        EXPECT_DOUBLE_EQ(LoadingManager::currentBox()->progress.value_or(-1), s.fraction);
    }
}

// The sweep turns about the middle of the box's right edge: the ring's left and right points lie
// on one ray from there and take one shade; its top (later in the clockwise sweep) is brighter
// than its bottom.
TEST(Spinner, TheSweepTurnsAboutTheMiddleOfTheRightEdge)
{
    QImage img(30, 30, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        Arc2Painter::paint(p, QSizeF(30, 30), Qt::white, 3);
    }
    const auto alpha = [&img](int x, int y) { return qAlpha(img.pixel(x, y)); };
    // The ring's centre line runs through (3, 15), (27, 15), (15, 3) and (15, 27); the rows 14 and
    // 15 lie either side of the ray.
    const int left = (alpha(3, 14) + alpha(3, 15)) / 2, right = (alpha(26, 14) + alpha(26, 15)) / 2;
    const int top = alpha(15, 3), bottom = alpha(15, 26);
    EXPECT_NEAR(left, right, 20);
    EXPECT_NEAR(left, 0.38 * 255, 30);
    EXPECT_NEAR(top, 0.61 * 255, 30);
    EXPECT_LT(bottom, 0.15 * 255);
}

// The facades the controllers call make no widget of their own: with no views installed a box is
// still kept and timed as before, and the application's content stands without the overlay.
TEST(LoadingWithoutViews, BoxesAreKeptAndTheContentStandsAlone)
{
    struct Restore {
        LoadingViews saved = LoadingViews::instance();
        ~Restore()
        {
            LoadingManager::dismiss();
            LoadingViews::instance() = saved;
        }
    } restore;
    LoadingViews::instance() = LoadingViews();

    QWidget content;
    EXPECT_EQ(LoadingManager::builder(&content), &content);
    IToast::showLoading();
    ASSERT_TRUE(LoadingManager::currentBox());
    ASSERT_TRUE(LoadingManager::currentBox()->indicator); // a loading box, which dismissLoading ends
    EXPECT_EQ(LoadingManager::currentBox()->indicator(&content), nullptr);
    EXPECT_EQ(LoadingManager::timerIntervalMs(), 20000);
    EXPECT_EQ(LoadingManager::currentWidget(), nullptr);
    LoadingManager::dismissLoading();
    EXPECT_FALSE(LoadingManager::currentBox());

    IToast::showToast(QStringLiteral("已保存"));
    ASSERT_TRUE(LoadingManager::currentBox());
    EXPECT_EQ(LoadingManager::currentBox()->text, QStringLiteral("已保存"));
    LoadingManager::dismissLoading(); // a toast stays for its time
    EXPECT_TRUE(LoadingManager::currentBox());
}

} // namespace
