#include "ui/component/popup_menu/i_popup_menu.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"

#include "router/nest_navigator.h"
#include "test_support.h"
#include "ui/view/router/navigator_view.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QWidget *fixedBox(QSize size)
{
    auto *w = new QLabel(QStringLiteral("菜单"));
    w->setFixedSize(size);
    return w;
}

// A 1366 x 768 window with one anchor button driving a menu of 240 x 200.
struct MenuWindow {
    explicit MenuWindow(QRect anchorBox, PreferredPosition pos = PreferredPosition::bottom, double dx = 0,
                        QPoint windowAt = QPoint(0, 0))
    {
        window.setGeometry(QRect(windowAt, QSize(1366, 768)));
        anchor = new QPushButton(QStringLiteral("更多"));
        menu = new IPopupMenu({.child = anchor,
                               .offsetDx = dx,
                               .menuBuilder = [] { return fixedBox(QSize(240, 200)); },
                               .preferredPosition = pos,
                               .controller = &controller},
                              &window);
        menu->setGeometry(anchorBox);
        QObject::connect(anchor, &QPushButton::clicked, [this] { controller.showMenu(); });
        controller.stateCallback = [this](bool shown) { states.push_back(shown); };
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    QRect menuRect() const
    {
        QWidget *m = menu->menuWidget();
        return m ? QRect(m->mapTo(&window, QPoint(0, 0)), m->size()) : QRect();
    }
    QWidget window;
    QPushButton *anchor;
    IPopupMenu *menu;
    IPopupMenuController controller;
    std::vector<bool> states;
};

// Shifted sideways to stay on screen; vertically it always hangs under (or stands on) the anchor.
TEST(IPopupMenuTest, AnchoredAndShiftedSidewaysAtTheWindowEdges)
{
    struct Row {
        const char *what;
        QRect anchor;
        PreferredPosition pos;
        QRect expected;
    };
    const std::vector<Row> rows = {
        {"left edge: starts at x 0", {0, 300, 100, 40}, PreferredPosition::bottom, {0, 340, 240, 200}},
        {"right edge: ends at the right edge", {1266, 300, 100, 40}, PreferredPosition::bottom, {1126, 340, 240, 200}},
        {"top edge: centred under it", {600, 0, 100, 40}, PreferredPosition::bottom, {530, 40, 240, 200}},
        {"bottom edge: still hangs under", {600, 528, 100, 40}, PreferredPosition::bottom, {530, 568, 240, 200}},
        {"top preferred: stands on the anchor", {600, 400, 100, 40}, PreferredPosition::top, {530, 200, 240, 200}},
        {"top preferred near the top edge: still stands on it", {600, 220, 100, 40}, PreferredPosition::top,
         {530, 20, 240, 200}},
        {"right edge, preferred top", {1300, 540, 66, 28}, PreferredPosition::top, {1126, 340, 240, 200}},
    };
    const QRect windowRect(0, 0, 1366, 768);
    // Wherever the window stands on its screen (not maximised, it is centred on a wider one), the
    // menu opens beside its anchor.
    for (const QPoint windowAt : {QPoint(0, 0), QPoint(277, 156)}) {
        for (const Row &row : rows) {
            const std::string what = std::string(row.what) + (windowAt.isNull() ? "" : ", window moved");
            MenuWindow w(row.anchor, row.pos, 0, windowAt);
            ASSERT_LE((w.window.mapToGlobal(QPoint(0, 0)) - windowAt).manhattanLength(), 4) << what; // a frame's width
            w.controller.showMenu();
            ASSERT_TRUE(w.controller.isShowing()) << what;
            EXPECT_EQ(w.menuRect(), row.expected) << what;
            EXPECT_TRUE(windowRect.contains(w.menuRect())) << what;
            EXPECT_EQ(IPopupMenu::_menuRect, QRectF(row.expected)) << what;
            EXPECT_EQ(w.states, std::vector<bool>{true}) << what;
        }
    }
}

TEST(IPopupMenuTest, ShowTwiceHidesAndOutsideTapOnTheAnchorDoesNotReopen)
{
    MenuWindow w({600, 300, 100, 40});
    w.controller.showMenu();
    w.controller.showMenu();
    EXPECT_FALSE(w.controller.isShowing());
    EXPECT_EQ(w.states, (std::vector<bool>{true, false}));

    // Open by the anchor; a tap inside the menu keeps it.
    QTest::mouseClick(w.anchor, Qt::LeftButton);
    ASSERT_TRUE(w.controller.isShowing());
    QTest::mouseClick(w.menu->menuWidget(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(w.controller.isShowing());

    // A tap on the anchor closes it, and the same tap does not open it again.
    QTest::mouseClick(w.anchor, Qt::LeftButton);
    EXPECT_FALSE(w.controller.isShowing());
    EXPECT_FALSE(w.menu->canShow());
    // The guard ends by its own timer (on a busy machine later than its interval).
    EXPECT_TRUE(testkit::waitUntil([&] { return w.menu->canShow(); }, IPopupMenu::kReshowGuardMs + 5000));
    QTest::mouseClick(w.anchor, Qt::LeftButton);
    EXPECT_TRUE(w.controller.isShowing());

    // A tap elsewhere closes it and still reaches the control under it.
    auto *other = new QPushButton(QStringLiteral("其他"), &w.window);
    other->setGeometry(20, 700, 80, 40);
    other->show();
    int clicks = 0;
    QObject::connect(other, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_FALSE(w.controller.isShowing());
    EXPECT_EQ(clicks, 1);
}

// The menu lives in the overlay of its page's navigator; a press beside that pane (a side tab bar)
// does not close it, a press in the pane does.
TEST(IPopupMenuTest, OnlyPressesInsideItsOverlayCloseIt)
{
    QWidget window;
    window.resize(1366, 768);
    auto *side = new QPushButton(QStringLiteral("设置"), &window);
    side->setGeometry(0, 0, 120, 768);
    int sideClicks = 0;
    QObject::connect(side, &QPushButton::clicked, [&] { ++sideClicks; });
    auto factory = [](const RouteSettings &s, QString *) {
        return new Route(RouteKind::page, s, [] { return new QWidget; });
    };
    auto *nav = new Navigator(NestNavigator::getNestNavigator(), factory, &window);
    nav->setGeometry(120, 0, 1246, 768);
    ASSERT_TRUE(nav->start(QStringLiteral("/")));
    QWidget *page = nav->topRoute()->widget();
    IPopupMenuController controller;
    auto *menu = new IPopupMenu({.child = new QPushButton(QStringLiteral("更多")),
                                 .menuBuilder = [] { return fixedBox(QSize(240, 200)); },
                                 .controller = &controller},
                                page);
    menu->setGeometry(600, 300, 100, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    controller.showMenu();
    ASSERT_TRUE(controller.isShowing());
    ASSERT_EQ(menu->menuWidget()->parentWidget(), nav);

    QTest::mouseClick(side, Qt::LeftButton);
    EXPECT_TRUE(controller.isShowing());
    EXPECT_EQ(sideClicks, 1);
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 700));
    EXPECT_FALSE(controller.isShowing());
}

TEST(IPopupMenuTest, UnboundControllerDoesNothing)
{
    IPopupMenuController c;
    int calls = 0;
    c.stateCallback = [&](bool) { ++calls; };
    c.showMenu();
    c.hideMenu();
    EXPECT_FALSE(c.isShowing());
    EXPECT_EQ(calls, 0);

    // A menu that goes away unbinds itself.
    {
        QWidget host;
        IPopupMenu menu({.child = new QLabel("a"), .menuBuilder = [] { return fixedBox({10, 10}); }, .controller = &c},
                        &host);
        EXPECT_EQ(c.state(), &menu);
    }
    c.showMenu();
    EXPECT_FALSE(c.isShowing());
    EXPECT_EQ(calls, 0);
}

TEST(IPopUpFollowerViewTest, BubbleUnderTheChildAndClosedByAnyTap)
{
    QWidget window;
    window.resize(1366, 768);
    auto *child = new QLabel(QStringLiteral("合计"));
    auto *view = new IPopUpFollowerView(child, {.followerText = QStringLiteral("已扣除优惠 12.00")}, &window);
    view->setGeometry(600, 300, 100, 30);
    auto *silent = new IPopUpFollowerView(new QLabel(QStringLiteral("空")), {.followerText = QString()}, &window);
    silent->setGeometry(100, 100, 60, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(silent, Qt::LeftButton);
    EXPECT_EQ(silent->bubble(), nullptr);

    // The child shades while it is held (the tap feedback); the bubble opens on the release.
    QTest::mousePress(view, Qt::LeftButton);
    EXPECT_TRUE(view->isShowingTapFeedback());
    EXPECT_EQ(view->bubble(), nullptr);
    QTest::mouseRelease(view, Qt::LeftButton);
    EXPECT_FALSE(view->isShowingTapFeedback());
    QWidget *bubble = view->bubble();
    ASSERT_NE(bubble, nullptr);
    const QRect b(bubble->mapTo(&window, QPoint(0, 0)), bubble->size());
    EXPECT_EQ(b.top(), 330);                      // hangs from the child's bottom
    EXPECT_NEAR(b.center().x(), 650, 1);          // centred under it
    auto *arrow = bubble->findChild<FollowerArrow *>();
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->pointsDown());
    EXPECT_EQ(arrow->mapTo(bubble, QPoint(0, 0)).y(), 0); // the arrow on top, pointing at the child

    // A second tap on the child replaces the bubble; any tap closes it.
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_EQ(view->entryCount(), 1);
    QWidget *layer = view->bubble()->parentWidget();
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(50, 700));
    EXPECT_EQ(view->bubble(), nullptr);
    EXPECT_EQ(view->entryCount(), 0);

    // A long text above the child wraps at 80 % of the screen's width, with the arrow below pointing down.
    auto *top = new IPopUpFollowerView(new QLabel(QStringLiteral("商品")),
                                       {.followerText = QString(400, QChar(0x957F)), .isShowTop = true}, &window);
    top->setGeometry(600, 600, 100, 30);
    top->show();
    QTest::mouseClick(top, Qt::LeftButton);
    ASSERT_NE(top->bubble(), nullptr);
    const QRect tb(top->bubble()->mapTo(&window, QPoint(0, 0)), top->bubble()->size());
    ASSERT_NE(top->screen(), nullptr);
    EXPECT_EQ(tb.width(), int(top->screen()->geometry().width() * 0.8));
    EXPECT_GT(tb.height(), 60); // several lines
    EXPECT_EQ(tb.bottom() + 1, 600);
    EXPECT_TRUE(top->bubble()->findChild<FollowerArrow *>()->pointsDown());
}

// The bubble stays with its child when the child or a parent moves, and every shadow is drawn.
TEST(IPopUpFollowerViewTest, BubbleFollowsTheChildAndDrawsItsShadows)
{
    QWidget window;
    window.resize(1366, 768);
    auto *pane = new QWidget(&window);
    pane->setGeometry(0, 0, 1366, 768);
    const QList<IBoxShadow> shadows = {{.color = QColor(255, 0, 0), .offset = QPointF(0, 20)},
                                       {.color = QColor(0, 0, 255), .offset = QPointF(0, -20)}};
    auto *view = new IPopUpFollowerView(new QLabel(QStringLiteral("合计")),
                                        {.boxShadow = shadows, .followerText = QStringLiteral("说明"), .isShowArrow = false},
                                        pane);
    view->setGeometry(600, 300, 100, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(view, Qt::LeftButton);
    ASSERT_NE(view->bubble(), nullptr);
    auto bubbleTop = [&] { return view->bubble()->mapTo(&window, QPoint(0, 0)).y(); };
    EXPECT_EQ(bubbleTop(), 330);
    view->move(600, 400);
    EXPECT_EQ(bubbleTop(), 430);
    pane->move(0, -100); // the page scrolled
    EXPECT_EQ(bubbleTop(), 330);

    const QImage shot = window.grab().toImage();
    const QRect b(view->bubble()->mapTo(&window, QPoint(0, 0)), view->bubble()->size());
    EXPECT_EQ(shot.pixelColor(b.center().x(), b.bottom() + 10), QColor(255, 0, 0)) << "the shadow below";
    EXPECT_EQ(shot.pixelColor(b.center().x(), b.top() - 10), QColor(0, 0, 255)) << "the shadow above";
}

} // namespace
