// The playground's state, bar and callback pages with their real controllers.
#include "playground_fixture.h"

#include "playground/test_state_pages.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/text/i_common_text_view.h"

using namespace playgroundtest;

namespace {

class TestStatePagesTest : public PlaygroundFixture {};

// The ok flag is needed because a failed toInt() returns 0, which lies in the range: "child" gives
// 0 with ok false and is refused. With max 99999, "0" and "99999" pass while "-1" and "100000" do
// not.
bool stateIsNumberUpTo(const QString &text, int max)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 0 && n <= max;
}

TEST_F(TestStatePagesTest, BothCountersRiseTogetherWithNewColours)
{
    open(QStringLiteral("/test_d"));
    auto *page = top<TestDPage>();
    ASSERT_NE(page, nullptr);
    // Compares pointers: the registry must hold the page's own controller, not a second one of the
    // same type.
    EXPECT_EQ(DI::find<TestLogic>(), page->logic()) << "the page registers its controller by type";
    for (int area = 0; area < 2; ++area)
        EXPECT_EQ(page->countText(area)->plainText(), QStringLiteral("计数：0"));
    for (int round = 1; round <= 2; ++round) {
        // The colours are copied before the tap, since the rebuild replaces them and there would
        // be nothing to compare with.
        const QColor before[2] = {page->boxColor(0), page->boxColor(1)};
        tapButton(QStringLiteral("Rx更新状态"));
        EXPECT_EQ(page->logic()->count(), round);
        for (int area = 0; area < 2; ++area) {
            EXPECT_EQ(page->countText(area)->plainText(), QStringLiteral("计数：%1").arg(round)) << area;
            EXPECT_NE(page->boxColor(area), before[area]) << area;
        }
    }
    // Only the controller's update of "count" rebuilds the second area.
    page->logic()->updateCount(10);
    // Both areas stood at 2 after the two rounds. The direct update to 10 reaches the first area,
    // while the second keeps its last built text.
    EXPECT_EQ(page->countText(0)->plainText(), QStringLiteral("计数：10"));
    EXPECT_EQ(page->countText(1)->plainText(), QStringLiteral("计数：2"));
    tapBack(page);
    EXPECT_EQ(main->depth(), 1) << "the back control closes the page";
    // The controller's registration ends with the page, so the next page of this kind starts with
    // its own.
    EXPECT_FALSE(DI::isRegistered<TestLogic>());
}

TEST_F(TestStatePagesTest, ParentAndChildCallEachOther)
{
    open(QStringLiteral("/test_e"));
    auto *page = top<TestEPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->child()->shownText(), QStringLiteral("child"));
    EXPECT_EQ(page->father1(), QStringLiteral("father1"));
    EXPECT_EQ(page->father2(), QStringLiteral("father2"));

    // Two rounds show that the call from parent to child works again after the first time and
    // leaves the parent's own texts alone.
    for (int round = 0; round < 2; ++round) {
        tap(page->tapButton());
        settle();
        // The number is not fixed, so only its form and range are checked; the initial "child"
        // would fail here.
        EXPECT_TRUE(stateIsNumberUpTo(page->child()->shownText(), 99999)) << page->child()->shownText().toStdString();
        EXPECT_EQ(page->father1(), QStringLiteral("father1"));
        EXPECT_EQ(page->father2(), QStringLiteral("father2"));
    }
    // QStringList(2, text) is a list of two equal entries, one for each round.
    EXPECT_EQ(logsStarting(QStringLiteral("builder name: ")), QStringList(2, QStringLiteral("builder name: 888888")));
    EXPECT_EQ(logsStarting(QStringLiteral("idxName idxName: ")), QStringList(2, QStringLiteral("idxName idxName: 11-22")));
    EXPECT_EQ(logsStarting(QStringLiteral("fatherArg fatherArg fatherArg: ")).size(), 2);

    // Now the other direction: the child's tap must change both parent texts and leave the child's
    // own text as it was.
    const QString childText = page->child()->shownText();
    tap(page->child()->tapButton());
    settle();
    EXPECT_EQ(page->child()->shownText(), childText);
    EXPECT_TRUE(stateIsNumberUpTo(page->father1(), 99999));
    EXPECT_TRUE(stateIsNumberUpTo(page->father2(), 99999));
    const QStringList one = logsStarting(QStringLiteral("childArg1 childArg1 childArg1: "));
    const QStringList two = logsStarting(QStringLiteral("childArg2 childArg2 childArg2: "));
    ASSERT_EQ(one.size(), 1);
    ASSERT_EQ(two.size(), 1);
    // The logged argument and the shown text must be the same number, which ties the callback's
    // value to what the page displays.
    EXPECT_TRUE(one[0].endsWith(page->father1()));
    EXPECT_TRUE(two[0].endsWith(page->father2()));
}

TEST_F(TestStatePagesTest, TabsAndBarItemsOfPageA)
{
    open(QStringLiteral("/test_a"));
    auto *page = top<TestAPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shownText(), QStringLiteral("Home"));
    tap(page->tabButtons().at(1));
    EXPECT_EQ(page->shownText(), QStringLiteral("Profile"));
    tap(page->tabButtons().at(0));
    EXPECT_EQ(page->shownText(), QStringLiteral("Home"));
    // The page has tabs 0 and 1 in use here; an index beyond them falls back to this text.
    EXPECT_EQ(TestAPage::tabText(2), QStringLiteral("Unknown"));

    QWidget *picture = page->findChild<QWidget *>(QStringLiteral("testAddPicture"));
    ASSERT_NE(picture, nullptr);
    tap(picture);
    QWidget *save = page->findChild<QWidget *>(QStringLiteral("navTail_save"));
    ASSERT_NE(save, nullptr);
    tap(save);
    // The result of the wait is not needed: if the entry does not come within 2 s, the comparison
    // below fails and shows the logs.
    testkit::waitUntil([&] { return !logsStarting(QStringLiteral("tag tag: ")).isEmpty(); }, 2000);
    // The prefix without the colon catches both entries, the picture's "tag tag 22:" and the
    // item's "tag tag: save", in the order of the taps. The wait above uses the colon to match
    // only the later one.
    EXPECT_EQ(logsStarting(QStringLiteral("tag tag")), (QStringList{QStringLiteral("tag tag 22:"), QStringLiteral("tag tag: save")}));
}

TEST_F(TestStatePagesTest, PageFTabsMoveOnlyTheSelection)
{
    open(QStringLiteral("/test_f"), ITransition::present);
    auto *page = top<TestFPage>();
    ASSERT_NE(page, nullptr);
    auto *tabs = page->findChild<ITabBar *>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // The middle of the second tab, rounded to a whole pixel; tapping the bar widget without a
    // position would not choose a tab.
    tap(tabs, tabs->tabRect(1).center().toPoint());
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // The root and this page: choosing a tab neither pushes nor closes anything.
    EXPECT_EQ(main->depth(), 2);
    QWidget *lead = page->findChild<QWidget *>(QStringLiteral("navLead"));
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->property("leadIconStyle").toString(), QStringLiteral("close"));

    // Both "done" items keep their 50-wide share, the longer text cut inside it, and a tap on them
    // reaches no handler.
    const QList<QWidget *> done = page->findChildren<QWidget *>(QStringLiteral("navTail_done"));
    ASSERT_EQ(done.size(), 2);
    QStringList shown;
    for (QWidget *button : done) {
        auto *text = button->findChild<ICommonText *>();
        ASSERT_NE(text, nullptr);
        shown << text->plainText();
        EXPECT_EQ(button->width(), 50) << text->plainText().toStdString();
        // Both rectangles have to be in the button's coordinates; geometry() is relative to the
        // text's parent.
        EXPECT_TRUE(button->rect().contains(text->geometry())) << text->plainText().toStdString();
        tap(button);
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("完成"), QStringLiteral("完成66")}));
    // Checked after the taps on both items: the page is still open and the tab chosen before is
    // still selected.
    EXPECT_EQ(main->depth(), 2);
    EXPECT_EQ(tabs->selectedIndex(), 1);
}

TEST_F(TestStatePagesTest, BarOnlyPagesCloseByTheirBack)
{
    // Each row holds the route and the title its bar must show.
    const char *rows[][2] = {{"/test_m", "MM Page"}, {"/test_n", "NN Page"}, {"/test_o", "OO Page"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r[0]);
        open(QString::fromLatin1(r[0]));
        QWidget *page = topWidget();
        auto *title = page->findChild<ICommonText *>(QStringLiteral("navTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->plainText(), QString::fromLatin1(r[1]));
        tapBack(page);
        // Being back at the root also gives the next row the same starting stack.
        EXPECT_EQ(main->depth(), 1);
    }
}

} // namespace
