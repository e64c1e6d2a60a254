// The playground's router pages: the split page with its nested navigator, the golden-section
// half screen and the router pages popping with results.
#include "playground_fixture.h"

#include "playground/test_nav_pages.h"

using namespace playgroundtest;

namespace {

// Each helper looks up its target anew at every call, because a push or pop changes which page is
// on top. A pointer kept from an earlier call can belong to a page that has already left.
class TestNavPagesTest : public PlaygroundFixture {
protected:
    Navigator *nestedOf(NestNavID id) const { return IRouter::navigatorOf(id); }
    // The names run from the bottom of the stack to its top. A navigator that is gone gives an
    // empty list, so a comparison fails with a message instead of reading through null.
    QStringList navRouteNames(NestNavID id) const
    {
        Navigator *nav = nestedOf(id);
        return nav ? nav->routeNames() : QStringList();
    }
    // Null stands both for no navigator under this id and for a navigator without a route.
    QWidget *nestedTop(NestNavID id) const
    {
        Navigator *nav = nestedOf(id);
        return nav && nav->topRoute() ? nav->topRoute()->widget() : nullptr;
    }
    // An empty string means that router page 1 is not on top. The page itself shows at least its
    // prefix, so the two cases stay apart in a failure message.
    QString routerArea() const
    {
        auto *page = top<TestRouter1Page>();
        return page ? page->areaText() : QString();
    }
};

TEST_F(TestNavPagesTest, NestedPushesStayInTheRightHandPart)
{
    open(QStringLiteral("/test_c"));
    auto *split = top<TestCPage>();
    ASSERT_NE(split, nullptr);
    // 1366 * 0.382 is 521.812, and the cast cuts it to 521.
    EXPECT_EQ(split->leftBox()->width(), int(1366 * 0.382));
    EXPECT_EQ(navRouteNames(NestNavID::test), QStringList{QStringLiteral("/test_nest1")});
    tapButton(QStringLiteral("嵌套路由2"), nestedTop(NestNavID::test));
    // nestedTop() is asked again here, since this button stands on the page the line before has
    // pushed.
    tapButton(QStringLiteral("嵌套路由3"), nestedTop(NestNavID::test));
    settle();
    EXPECT_EQ(navRouteNames(NestNavID::test),
              (QStringList{QStringLiteral("/test_nest1"), QStringLiteral("/test_nest2"), QStringLiteral("/test_nest3")}));
    EXPECT_EQ(main->depth(), 2) << "the main navigator keeps TestCPage on top";
    EXPECT_EQ(top<TestCPage>(), split);
    EXPECT_TRUE(split->leftBox()->isVisible());
    // QRect::right() is left + width - 1. A box of 521 starting at 0 ends at 520, so a nested area
    // starting at 521 passes with no gap between them.
    EXPECT_TRUE(split->nested()->geometry().left() >= split->leftBox()->geometry().right());

    const QStringList args = logsStarting(QStringLiteral("args args args nest"));
    // An assertion, not an expectation, because the lines below index entries 0 to 2.
    ASSERT_EQ(args.size(), 3);
    EXPECT_TRUE(args[0].startsWith(QStringLiteral("args args args nest 00: ")));
    EXPECT_TRUE(args[1].startsWith(QStringLiteral("args args args nest 22: ")));
    EXPECT_TRUE(args[2].startsWith(QStringLiteral("args args args nest 33: ")));
    // 00 and 33 carry the router's current route, the split page on the main navigator; 22 the
    // page's own nested route.
    for (int i : {0, 2}) {
        EXPECT_TRUE(args[i].contains(QStringLiteral("\"routerKey\":\"/test_c\""))) << args[i].toStdString();
        EXPECT_FALSE(args[i].contains(QStringLiteral("2222")) || args[i].contains(QStringLiteral("3333"))) << args[i].toStdString();
    }
    EXPECT_TRUE(args[1].contains(QStringLiteral("\"routerKey\":\"/test_nest2\""))) << args[1].toStdString();
    EXPECT_TRUE(args[1].contains(QStringLiteral("\"2222\""))) << args[1].toStdString();
}

TEST_F(TestNavPagesTest, NestBackControlsGoBackOnePageOrCloseTheSplitPage)
{
    open(QStringLiteral("/test_c"));
    tapButton(QStringLiteral("嵌套路由2"), nestedTop(NestNavID::test));
    // Back on the second nested page takes off that page alone; the split page stays, hence the
    // main depth of 2.
    tapBack(nestedTop(NestNavID::test));
    EXPECT_EQ(navRouteNames(NestNavID::test), QStringList{QStringLiteral("/test_nest1")});
    EXPECT_EQ(main->depth(), 2);

    tapButton(QStringLiteral("嵌套路由2"), nestedTop(NestNavID::test));
    tapButton(QStringLiteral("嵌套路由3"), nestedTop(NestNavID::test));
    tapBack(nestedTop(NestNavID::test));
    EXPECT_EQ(main->depth(), 1) << "the back of the third nested page closes TestCPage at once";
    EXPECT_EQ(top<TestCPage>(), nullptr);

    // The key of number 99 is kept and serves the next split page.
    open(QStringLiteral("/test_c"));
    EXPECT_EQ(navRouteNames(NestNavID::test), QStringList{QStringLiteral("/test_nest1")});
    // Here the nested stack holds only its first page, so going back has nothing left inside and
    // closes the split page.
    tapBack(nestedTop(NestNavID::test));
    EXPECT_EQ(main->depth(), 1);
}

TEST_F(TestNavPagesTest, HalfScreenViewsLogTheirBarCodesAndGoBackInOrder)
{
    bool closed = false;
    // The closing callback writes to a local by reference, so the dialog has to be closed before
    // this test returns, as it is at the end.
    TestNest1View::show(SendArguments(QStringLiteral("/test_nest1_v"), ITransition::push, FromWhere::none, QString(), QString(), playground::sampleProductParams(QStringLiteral("6666666666666"))), [&] { closed = true; });
    // qobject_cast of null gives null, so the wait also covers the time before the navigator or
    // its first route exists.
    ASSERT_TRUE(testkit::waitUntil([&] { return qobject_cast<TestNest1View *>(nestedTop(NestNavID::goldenDivide)) != nullptr; }));
    layout();
    {
        // The buttons stand at the view's left edge, 20 below the bar.
        QWidget *view = nestedTop(NestNavID::goldenDivide);
        auto *edit = view->findChild<QWidget *>(QStringLiteral("编辑商品"));
        ASSERT_NE(edit, nullptr);
        // mapTo() gives the button's corner in the view's coordinates, however deeply the button
        // is nested in it.
        EXPECT_EQ(edit->mapTo(view, QPoint()).x(), 0);
    }
    tapButton(QStringLiteral("编辑商品"), nestedTop(NestNavID::goldenDivide));
    tapButton(QStringLiteral("跳转嵌入导航3"), nestedTop(NestNavID::goldenDivide));
    // One entry per view in the order of opening: the first code was passed to show(), the other
    // two come with the views the taps open.
    EXPECT_EQ(logsStarting(QStringLiteral("detail detail detail: ")),
              (QStringList{QStringLiteral("detail detail detail: 6666666666666"), QStringLiteral("detail detail detail: 88888888888888"),
                           QStringLiteral("detail detail detail: 99999999999999")}));
    EXPECT_EQ(main->depth(), 2) << "one dialog route holds the three views";

    tapButton(QStringLiteral("返回上一个导航"), nestedTop(NestNavID::goldenDivide));
    // A single step from the third view must land on the second with its own bar code still in
    // place; the back after it leads to the first.
    auto *second = qobject_cast<TestNest2View *>(nestedTop(NestNavID::goldenDivide));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->barCode(), QStringLiteral("88888888888888"));
    tapBack(second);
    EXPECT_NE(qobject_cast<TestNest1View *>(nestedTop(NestNavID::goldenDivide)), nullptr);

    // The stack of three is built again, so that the full close is tried from the deepest view and
    // not from the first.
    tapButton(QStringLiteral("编辑商品"), nestedTop(NestNavID::goldenDivide));
    tapButton(QStringLiteral("跳转嵌入导航3"), nestedTop(NestNavID::goldenDivide));
    tapButton(QStringLiteral("完全关闭嵌入的子导航"), nestedTop(NestNavID::goldenDivide));
    settle();
    EXPECT_EQ(main->depth(), 1);
    EXPECT_EQ(dialogCount(), 0);
    EXPECT_TRUE(closed);
}

TEST_F(TestNavPagesTest, BackToRouterOneLeavesThePagesBetweenWithTheResult)
{
    // Router page 1 becomes the root here, so the depth counts from 1 and not from a home page
    // below it.
    restartOn(QStringLiteral("/test_router1"));
    // The prefix alone: no page has returned a result yet.
    EXPECT_EQ(routerArea(), QStringLiteral("上次返回："));
    {
        // The area follows the 100-wide button, 20 in from the left, with no gap.
        auto *page = top<TestRouter1Page>();
        ASSERT_NE(page, nullptr);
        layout();
        auto *button = page->findChild<QWidget *>(QStringLiteral("跳转路由2"));
        auto *area = page->findChild<QWidget *>(QStringLiteral("router1Area"));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(button->width(), 100);
        EXPECT_EQ(button->mapTo(page, QPoint()).x(), 20);
        EXPECT_EQ(area->mapTo(page, QPoint()).y(), button->mapTo(page, QPoint()).y() + button->height());
    }
    tapButton(QStringLiteral("跳转路由2"));
    tapButton(QStringLiteral("跳转路由3"));
    tapButton(QStringLiteral("再来一个路由2"));
    tapButton(QStringLiteral("跳转路由3"));
    // The root and four pushes make 5. Routes 2 and 3 are each on the stack twice, so the return
    // below has to pass over repeated names.
    ASSERT_EQ(main->depth(), 5);
    tapButton(QStringLiteral("返回路由1"));
    settle();
    EXPECT_EQ(main->routeNames(), QStringList{QStringLiteral("/test_router1")});
    // The third page's result reaches router page 1 although three other pages lay between them.
    EXPECT_EQ(routerArea(), QStringLiteral("上次返回：3333 back"));

    tapButton(QStringLiteral("跳转路由2"));
    tapButton(QStringLiteral("跳转路由3"));
    tapButton(QStringLiteral("返回上个路由"));
    // The plain return drops just the top page, so router page 2 stays above the root.
    EXPECT_EQ(main->routeNames(), (QStringList{QStringLiteral("/test_router1"), QStringLiteral("/test_router2")}));
}

TEST_F(TestNavPagesTest, RouterFiveGoesBackToRouterOneOrOnePage)
{
    // The rows cross two choices: whether router page 1 lies below, and whether the page is left
    // by its button or by the back control.
    struct Row {
        const char *name;
        bool withRouter1;
        bool byBack;
    } rows[] = {{"button, router 1 below", true, false}, {"back, router 1 below", true, true},
                {"button, no router 1", false, false}, {"back, no router 1", false, true}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh stack per row; otherwise a router page 1 left by one row would be found by the
        // next.
        restartOn(QStringLiteral("/"));
        if (r.withRouter1)
            open(QStringLiteral("/test_router1"));
        open(QStringLiteral("/test_router4"));
        tapButton(QStringLiteral("跳转路由5"));
        ASSERT_NE(top<TestRouter5Page>(), nullptr);
        if (r.byBack)
            tapBack(topWidget());
        else
            tapButton(QStringLiteral("返回指定路由"));
        settle();
        // With router page 1 the stack is "/", 1, 4, 5 and both ways out pass over 4. Without it
        // they go back one page, to 4.
        EXPECT_EQ(main->topRoute()->name(), r.withRouter1 ? QStringLiteral("/test_router1") : QStringLiteral("/test_router4"));
    }
}

} // namespace
