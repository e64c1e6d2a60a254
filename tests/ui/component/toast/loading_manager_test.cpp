#include "ui/base/framework_hooks.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/custom_loader.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/component/toast/loading/loading_overlay.h"
#include "ui/component/toast/toast_view.h"

#include "test_support.h"

#include <QPushButton>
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
