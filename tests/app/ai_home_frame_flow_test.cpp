// The phone home pages in the real frame, started by the program's own start-up against the
// sandbox's demo shop: the desktop menu carries neither the home nor the centre mark, so a case hands
// the frame a menu that does, as a phone frame's menu would, and the frame builds their pages from the
// route table and reloads the home's figures on a tap of the home tab.
#include "frame_flow_fixture.h"

#include "common/utils/mine_log_util.h"
#include "ui/pages/home_ai/home_logic.h"
#include "ui/pages/home_ai/mobile_home_pages.h"

#include <QStackedWidget>

namespace {

using frametest::FrameFlowFixture;

const std::string kHomeFigures = "/v1/report/sale/retail/query/statistics";

class AiHomeFrameFlow : public FrameFlowFixture {
protected:
    QStringList logs;
    void SetUp() override
    {
        FrameFlowFixture::SetUp();
        MineLogUtil::setConsoleEnabled(true);
        MineLogUtil::setConsoleSink([this](const QString &l) { logs << l.trimmed(); });
    }
    void TearDown() override
    {
        MineLogUtil::setConsoleSink({});
        FrameFlowFixture::TearDown();
    }
    static IMenu item(const QString &title, MenuMark mark)
    {
        IMenu m;
        m.title = title;
        m.mark = mark;
        return m;
    }
};

TEST_F(AiHomeFrameFlow, HomeAndCentreMarksGetTheirPagesAndTheHomeTabReloadsTheFigures)
{
    openFrame();
    CommonTabPage *f = frame();
    CommonTabLogic *logic = f->logic();
    ASSERT_TRUE(testkit::waitUntil([&] { return !logic->menus().isEmpty(); }));
    settle();

    // A mark without a page keeps its place, so every later tab still shows its own page.
    QList<IMenu> menus = logic->menus();
    const int first = int(menus.size());
    menus << item(QStringLiteral("首页"), MenuMark::home) << item(QStringLiteral("我的"), MenuMark::mine)
          << item(QStringLiteral("中心"), MenuMark::center);
    logs.clear();
    logic->menus.set(menus);
    ASSERT_TRUE(testkit::waitUntil([&] { return f->pageView()->count() == menus.size(); }));
    EXPECT_NE(qobject_cast<MobileHomePage *>(f->pageView()->widget(first)), nullptr);
    QWidget *blank = f->pageView()->widget(first + 1);
    EXPECT_EQ(blank->metaObject(), &QWidget::staticMetaObject);
    EXPECT_NE(qobject_cast<MobileTabAIHomePage *>(f->pageView()->widget(first + 2)), nullptr);
    EXPECT_EQ(logs.count(QStringLiteral("未实现 未实现 未实现 未实现")), 1) << logs.join('\n').toStdString();

    // The home page registered its figures' controller; a tap of the home tab asks today's figures
    // again, a tap of another tab does not.
    ASSERT_TRUE(testkit::waitUntil([] { return DI::find<HomeLogic>() != nullptr; }));
    // Its appearing asks twice (will appear, did appear), today's and yesterday's figures each time.
    ASSERT_TRUE(testkit::waitUntil([&] { return count(kHomeFigures) >= 4; })) << askedPaths();
    size_t asked = count(kHomeFigures);
    logic->onTabBarTap(menus[first + 2]);
    testkit::spin(200);
    EXPECT_EQ(count(kHomeFigures), asked) << askedPaths();
    logic->onTabBarTap(menus[first]);
    EXPECT_EQ(logic->menu().mark, MenuMark::home);
    EXPECT_EQ(f->pageView()->currentIndex(), first);
    ASSERT_TRUE(testkit::waitUntil([&] { return count(kHomeFigures) > asked; })) << askedPaths();
}

} // namespace
