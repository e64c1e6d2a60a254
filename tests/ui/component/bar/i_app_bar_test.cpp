/*
 * Drives the app bar as a user would: it builds bars through one helper, clicks and hovers their
 * parts, then measures geometry or samples grabbed pixels. Callbacks append to the fixture's
 * lists, so a test reads the order of taps from what was collected. The log sink, the clocks, the
 * main window and the page bar builder are process-wide, so a test sets what it needs before the
 * tap that uses it. Debounce cases move the wall clock and the monotonic clock by the same amount.
 * The last cases put the bar inside a navigator and behind the page base class to check exit and
 * page wiring.
 */
#include "ui/component/bar/i_app_bar.h"
#include "common/utils/mono_clock.h"

#include "common/helper_center/global.h"
#include "common/helper_center/helper.h"
#include "common/helper_center/process_state.h"
#include "common/helper_center/win_screen_helper.h"
#include "common/utils/i_date_time.h"
#include "common/utils/mine_log_util.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "test_support.h"
#include "ui/view/base/base_page.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/view/helper_center/window_helper.h"
#include "ui/component/text/i_common_text_view.h"

#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The hooks set in SetUp capture this object, and some tests add hooks that capture their own
// locals. TearDown therefore clears the log sink, the exit alert and the before-exit hook, so that
// none of these three is called with a dead reference by a later test.
struct AppBarFixture : ::testing::Test {
    QStringList logs;
    QStringList leads, tails;
    // The wall time that the test clock returns. Debouncing runs on MonoClock, so a test that
    // moves only this value does not make a second tap count.
    QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(9, 0));

    void SetUp() override
    {
        MineLogUtil::setConsoleEnabled(true);
        MineLogUtil::setConsoleSink([this](const QString &l) { logs << l; });
        // The clock reads the member at each call, so assigning to now is enough to move time for
        // code that already runs.
        IDateTime::setClockForTest([this] { return now; });
        Global::instance().reset(); // the last debounced tap of earlier tests must not count
    }
    void TearDown() override
    {
        MineLogUtil::setConsoleSink({});
        MineLogUtil::setConsoleEnabled(false);
        IAppBar::setExitAlert({});
        Helper::setBeforeExit({});
        // The main window is usually a widget on a test's stack and is gone by now, so the stored
        // pointer must not stay behind.
        WindowHelper::setMainWindow(nullptr);
        // This flag is static. Left on, it would make the first toggle of the next test a restore
        // instead of a maximise.
        WindowHelper::isMaximized = false;
    }
    // The bar has no parent, so the caller owns it through the returned pointer. Its width is
    // fixed at 1366, which is why centred titles are expected at x = 683, while its height stays
    // what the style gave it. It is shown and the event loop run once before return, so that
    // geometry read by the caller is laid out.
    std::unique_ptr<QWidget> bar(NavigationBarArgs args)
    {
        std::unique_ptr<QWidget> b(IAppBar::navigationBar([this](const QString &t) { leads << t; }, std::move(args)));
        b->resize(1366, b->height());
        b->show();
        testkit::spin(1);
        return b;
    }
    // The widget is dereferenced for its centre, so a failed findChild crashes here instead of
    // failing an expectation. Assert on the pointer first where the child may be absent.
    static void tap(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Matches a part of a line among all lines since SetUp, so with several bars in one test it
    // cannot tell which of them wrote it.
    bool logged(const QString &t) const
    {
        for (const QString &l : logs)
            if (l.contains(t))
                return true;
        return false;
    }
};

// The heights add up: the window strip is 32 and the navigation bar 50, so a style with both is
// 82, and the styles with one part are 32 or 50.
TEST_F(AppBarFixture, StylesGiveTheirStripsAndHeights)
{
    const struct {
        AppBarStyle style;
        int height;
        bool buttons, nav;
    } rows[] = {{AppBarStyle::normal, 82, true, true},
                {AppBarStyle::normalStateOrWinSysToolNull, 82, false, true},
                {AppBarStyle::onlyWinSysToolBar, 32, true, false},
                {AppBarStyle::onlyNavBar, 50, false, true}};
    for (const auto &r : rows) {
        auto b = bar({.appBarStyle = r.style});
        const std::string name = enumName(r.style).toStdString();
        EXPECT_EQ(b->height(), r.height) << name;
        EXPECT_EQ(b->findChild<WindowsControlButtons *>() != nullptr, r.buttons) << name;
        EXPECT_EQ(b->findChild<QWidget *>("navBar") != nullptr, r.nav) << name;
        // This style has no window buttons but still keeps the strip's 32 of height. The empty
        // strip must let the mouse through, or it would swallow clicks meant for what lies beneath
        // it.
        if (r.style == AppBarStyle::normalStateOrWinSysToolNull) {
            QWidget *strip = b->findChild<QWidget *>("winSysToolBar");
            ASSERT_NE(strip, nullptr);
            EXPECT_EQ(strip->height(), 32);
            EXPECT_TRUE(strip->testAttribute(Qt::WA_TransparentForMouseEvents));
        }
    }
    EXPECT_DOUBLE_EQ(IAppBar::appBarHeight(), 82);
    EXPECT_TRUE(logged("appBar总高：82, topBarHeight: 32"));
}

// The transition picks the tag that the lead callback receives: present gives "close" and the
// default gives "back". The list of tags grows over the whole test, so each expectation also
// proves that the steps in between added nothing.
TEST_F(AppBarFixture, LeadFollowsTheTransition)
{
    auto present = bar({.transition = ITransition::present});
    QWidget *lead = present->findChild<QWidget *>("navLead");
    EXPECT_EQ(lead->property("leadIconStyle").toString(), "close");
    tap(lead);
    EXPECT_EQ(leads, QStringList{"close"});

    auto none = bar({.transition = ITransition::none});
    // With no transition the lead widget still exists and takes the tap, but the tap ends in a log
    // line and the callback is not called.
    tap(none->findChild<QWidget *>("navLead"));
    EXPECT_EQ(leads, QStringList{"close"});
    EXPECT_TRUE(logged("没有按钮哦, 点击无效"));

    auto push = bar({});
    tap(push->findChild<QWidget *>("navLead"));
    EXPECT_EQ(leads, (QStringList{"close", "back"}));

    // A caller's own leading widget replaces the built-in lead, so there is no navLead and the bar
    // reports no tap for it. A plain label ignores the click, which then passes to its parents,
    // and the list must still hold two entries.
    auto custom = bar({.leading = new QLabel("返回首页")});
    EXPECT_EQ(custom->findChild<QWidget *>("navLead"), nullptr);
    tap(custom->findChild<QLabel *>());
    EXPECT_EQ(leads.size(), 2);
}

// Both side boxes get the same width, the larger need of the two, and that is what centres the
// title. One button of 50 plus 4 gives 54; three tails of 60 plus 4 give 184, and the left box
// grows to 184 although it holds a single lead.
TEST_F(AppBarFixture, SideBoxesKeepTheTitleCentred)
{
    auto plain = bar({.titleText = "商品详情"});
    EXPECT_EQ(plain->findChild<QWidget *>("navLeft")->width(), 54);
    EXPECT_EQ(plain->findChild<QWidget *>("navRight")->width(), 54);
    QWidget *title = plain->findChild<QWidget *>("navTitle");
    EXPECT_NEAR(title->mapTo(plain.get(), title->rect().center()).x(), 683, 2);

    // A page's own title keeps its size and sits in the middle of the free width.
    auto *own = new QLabel("自定义");
    own->setFixedSize(80, 24);
    auto custom = bar({.title = own});
    EXPECT_EQ(own->size(), QSize(80, 24));
    EXPECT_NEAR(own->mapTo(custom.get(), own->rect().center()).x(), 683, 2);

    auto three = bar({.leadTailWidth = 60,
                      .tails = {NavBarItem{"a", QString("编辑")}, NavBarItem{"b", QString("删除")},
                                NavBarItem{"c", QString("更多"), QColor(Qt::red)}}});
    EXPECT_EQ(three->findChild<QWidget *>("navLeft")->width(), 184);
    EXPECT_EQ(three->findChild<QWidget *>("navRight")->width(), 184);
    for (const char *tag : {"a", "b", "c"}) {
        QWidget *button = three->findChild<QWidget *>(QStringLiteral("navTail_") + tag);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->size(), QSize(60, 44));
        QWidget *child = button->findChild<QWidget *>();
        // QRect::right() is the last pixel inside the rectangle, hence the extra 1: in a button 60
        // wide, a child whose right() is 43 leaves 60 - 43 - 1 = 16. Only the last tail is aligned
        // this way; the others are centred at 30, half of the button.
        const int rightGap = button->width() - child->geometry().right() - 1;
        if (QString(tag) == "c")
            EXPECT_EQ(rightGap, 16) << tag;
        else
            EXPECT_NEAR(child->geometry().center().x(), 30, 1) << tag;
    }
}

// Every lead and tail button is exactly its share wide, however long its text ("完成66" is cut):
// both side boxes stay (tails) × 50 + 4 and the title stays centred; the last tail's text keeps
// its 16 on the right and starts inside its button.
TEST_F(AppBarFixture, ButtonsKeepTheirShareWhateverTheirText)
{
    auto b = bar({.tails = {NavBarItem{"done", QString("完成")}, NavBarItem{"done66", QString("完成66")}}, .titleText = "FF Page"});
    EXPECT_EQ(b->findChild<QWidget *>("navLead")->size(), QSize(50, 44));
    for (const char *tag : {"done", "done66"}) {
        QWidget *button = b->findChild<QWidget *>(QStringLiteral("navTail_") + tag);
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_EQ(button->size(), QSize(50, 44)) << tag;
        EXPECT_GE(button->findChild<QWidget *>()->geometry().left(), 0) << tag;
    }
    QWidget *last = b->findChild<QWidget *>("navTail_done66");
    QWidget *text = last->findChild<QWidget *>();
    // Shows that the text really is cut. With a left edge of at least 0 and a gap of 16 on the
    // right, at most 34 of the button's 50 remain for it, less than its size hint asks for.
    EXPECT_LT(text->width(), text->sizeHint().width());
    EXPECT_EQ(last->width() - text->geometry().right() - 1, 16);
    EXPECT_EQ(b->findChild<QWidget *>("navRight")->width(), 104);
    EXPECT_EQ(b->findChild<QWidget *>("navLeft")->width(), 104);
    QWidget *title = b->findChild<QWidget *>("navTitle");
    EXPECT_NEAR(title->mapTo(b.get(), title->rect().center()).x(), 683, 2);
}

// The background is rounded at all four corners by the radius; the outline clips the top corners,
// the close button's red hover fill included. Radius 0 (what the page bases give) is square.
TEST_F(AppBarFixture, OutlineRoundsTheTopCornersBackgroundAllFour)
{
    const QColor blue(0, 0, 255);
    const struct {
        std::optional<double> radius;
        bool rounded;
    } rows[] = {{std::nullopt, true}, {12.0, true}, {0.0, false}};
    for (const auto &r : rows) {
        // A trace value of -1 stands for the row that passes no radius, where the bar's default
        // applies and the corners are expected to be round.
        SCOPED_TRACE(r.radius ? r.radius.value() : -1);
        QWidget page; // the bar's corners show the page under it
        page.resize(1366, 200);
        QWidget *b = IAppBar::navigationBar({}, {.backgroundColor = blue, .radius = r.radius}, &page);
        b->setGeometry(0, 0, 1366, b->height());
        page.show();
        testkit::spin(1);
        WinControlButton *close = b->findChild<WindowsControlButtons *>()->closeButton();
        // The hover is sent as an event, so the result does not depend on where the real cursor
        // is. The close button must be hovered because its red fill covers the top right corner,
        // the one place where a missing clip would show.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(close, &enter);
        // The fill may take a few frames to reach full red, and a grab taken too early would
        // compare against a blend.
        ASSERT_TRUE(testkit::waitUntil([&] { return close->currentBackground().rgba() == QColor(Qt::red).rgba(); }, 1000));
        // Grabs the page and not the bar, so that a pixel cut away at a corner shows the page's
        // colour there and differs from the blue or red.
        const QImage shot = page.grab(b->geometry()).toImage();
        const int right = shot.width() - 1, bottom = shot.height() - 1;
        EXPECT_EQ(shot.pixelColor(right, 0) == QColor(Qt::red), !r.rounded);
        EXPECT_EQ(shot.pixelColor(0, 0) == blue, !r.rounded);
        EXPECT_EQ(shot.pixelColor(0, bottom) == blue, !r.rounded);
        EXPECT_EQ(shot.pixelColor(right, bottom) == blue, !r.rounded);
        // Away from the corners the bar is its colour and the hover fill its red.
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, bottom), blue);
        // 40 pixels in from the right edge is still on the close button, and far enough from the
        // corner to be untouched by a radius of 12.
        EXPECT_EQ(shot.pixelColor(right - 40, 4), QColor(Qt::red));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(close, &leave);
    }
}

TEST_F(AppBarFixture, TailTapsAreDebouncedPerTag)
{
    MonoClock::holdForTest(); // the taps are as far apart as the case says, whatever the load
    auto b = bar({.tailCallback = [this](const QString &t) { tails << t; },
                  .tails = {NavBarItem{"save", QString("保存")}, NavBarItem{"print", QString("打印")}}});
    QWidget *save = b->findChild<QWidget *>("navTail_save");
    QWidget *print = b->findChild<QWidget *>("navTail_print");
    tap(save);
    // 400 ms after the first tap the same tag is still held back. The print tap comes 100 ms later
    // and goes through at once, because each tag has its own debounce.
    now = now.addMSecs(400);
    MonoClock::advanceForTest(400); // taps are debounced on the monotonic clock
    tap(save);
    EXPECT_EQ(tails, QStringList{"save"});
    now = now.addMSecs(100);
    MonoClock::advanceForTest(100); // taps are debounced on the monotonic clock
    tap(print);
    EXPECT_EQ(tails, (QStringList{"save", "print"}));

    // With debouncing off, two taps at the same held instant must both arrive.
    auto direct = bar({.tailCallback = [this](const QString &t) { tails << t; }, .tailDebounce = false,
                       .tails = {NavBarItem{"x", QString("x")}}});
    tap(direct->findChild<QWidget *>("navTail_x"));
    tap(direct->findChild<QWidget *>("navTail_x"));
    EXPECT_EQ(tails.count("x"), 2);
}

TEST_F(AppBarFixture, BadTailItemIsAProgramFault)
{
    QStringList faults;
    // The handler holds a reference to the local list, so it is replaced right after the bar is
    // built. The replacement turns a later fault into a test failure.
    ProcessState::setFaultHandler([&](const QString &what) { faults << what; });
    auto b = bar({.tails = {NavBarItem{"bad", std::monostate{}}}});
    ProcessState::setFaultHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
    // Asserted, not just expected, because first() on an empty list is not allowed.
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults.first().contains("NavBarItem 的 item 只能是文字（QString）或控件（QWidget）")) << faults.first().toStdString();
}

// Without tails the right side holds one empty 50-wide box, whatever the buttons' width.
TEST_F(AppBarFixture, NoTailsGiveOneEmptyBoxFiftyWide)
{
    // The side box follows the button width while the empty box inside it does not: 50 gives a
    // side box of 54 and 80 gives 84, with the inner box 50 in both.
    for (const double width : {50.0, 80.0}) {
        auto b = bar({.leadTailWidth = width});
        QWidget *none = b->findChild<QWidget *>("navTailsEmpty");
        ASSERT_NE(none, nullptr) << width;
        EXPECT_EQ(none->width(), 50) << width;
        EXPECT_EQ(b->findChild<QWidget *>("navRight")->width(), int(width) + 4) << width;
    }
}

// Pressing back or a tail shows touch feedback over the button; it fades after the release.
TEST_F(AppBarFixture, LeadAndTailButtonsShowTouchFeedback)
{
    auto b = bar({.tails = {NavBarItem{"save", QString("保存")}}});
    for (const char *name : {"navLead", "navTail_save"}) {
        QWidget *button = b->findChild<QWidget *>(name);
        ASSERT_NE(button, nullptr) << name;
        const QPoint corner(3, 3);
        // Taken before the press, as this is the colour the pixel must return to. The sampled
        // corner lies near the edge, away from the text, so a change there comes from the
        // feedback.
        const QColor before = button->grab().toImage().pixelColor(corner);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(6, 6));
        ASSERT_TRUE(testkit::waitUntil([&] { return button->grab().toImage().pixelColor(corner) != before; }, 1000)) << name;
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(6, 6));
        EXPECT_TRUE(testkit::waitUntil([&] { return button->grab().toImage().pixelColor(corner) == before; }, 1000)) << name;
    }
}

TEST_F(AppBarFixture, WindowButtonsDriveTheMainWindow)
{
    QWidget window;
    window.resize(1000, 700);
    auto *b = IAppBar::navigationBar({}, {}, &window);
    b->setGeometry(0, 0, 1000, 82);
    window.show();
    // The window buttons act on the registered main window, not on the window they sit in, so it
    // has to be set before the first tap.
    WindowHelper::setMainWindow(&window);
    // While this is false a second tap on maximise restores the window; the step near the end sets
    // it to true and expects the restore to be refused.
    WinScreenHelper::isMainWindowMaximized = false;
    auto *buttons = b->findChild<WindowsControlButtons *>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->geometry().right(), 999);
    EXPECT_EQ(buttons->maximizeButton()->size(), QSize(44, 32));

    tap(buttons->maximizeButton());
    EXPECT_TRUE(WindowHelper::isMaximized);
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    tap(buttons->maximizeButton());
    EXPECT_FALSE(WindowHelper::isMaximized);
    EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);

    // A double tap on the drag area is the same toggle.
    QWidget *drag = b->findChild<QWidget *>("winDragArea");
    ASSERT_NE(drag, nullptr);
    QTest::mouseDClick(drag, Qt::LeftButton, {}, QPoint(100, 16));
    QTest::mouseRelease(drag, Qt::LeftButton, {}, QPoint(100, 16)); // the double click's lift
    EXPECT_TRUE(WindowHelper::isMaximized);

    // On a display of 1366 or narrower the restore keeps the window maximised.
    WinScreenHelper::isMainWindowMaximized = true;
    tap(buttons->maximizeButton());
    EXPECT_TRUE(WindowHelper::isMaximized);
    // TearDown does not touch this flag, so it is put back here for the tests that follow.
    WinScreenHelper::isMainWindowMaximized = false;

    tap(buttons->minimizeButton());
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
}

TEST_F(AppBarFixture, HoverColours)
{
    WindowsControlButtons buttons({});
    buttons.show();
    WinControlButton *close = buttons.closeButton();
    EXPECT_EQ(close->currentIconColor().rgba(), QColor(0, 0, 0, 138).rgba()); // black at 54 %
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(close, &enter);
    EXPECT_TRUE(close->isHovered());
    // The icon colour switches at once on entering, so it is checked without a wait; only the
    // background needs one. On leaving, the background too is expected to be clear immediately.
    EXPECT_EQ(close->currentIconColor().rgba(), QColor(Qt::white).rgba());
    ASSERT_TRUE(testkit::waitUntil([&] { return close->currentBackground().rgba() == QColor(Qt::red).rgba(); }, 1000));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(close, &leave);
    EXPECT_FALSE(close->isHovered());
    EXPECT_EQ(close->currentBackground().alpha(), 0);
    WinControlButton *min = buttons.minimizeButton();
    QCoreApplication::sendEvent(min, &enter);
    // The result of the wait is dropped on purpose: the expectation below then prints the colour
    // that was reached. The value is in ARGB order, so 0x26 is an alpha of 38 out of 255, about 15
    // %, over a grey of 100.
    testkit::waitUntil([&] { return min->currentBackground().rgba() == 0x26646464u; }, 1000);
    EXPECT_EQ(min->currentBackground().rgba(), 0x26646464u);
}

TEST_F(AppBarFixture, ExitAlertCancelKeepsRunningConfirmExits)
{
    QWidget window;
    window.resize(1366, 768);
    auto factory = [](const RouteSettings &s, QString *) {
        return new Route(RouteKind::page, s, [] { return new QWidget; });
    };
    // The exit alert arrives as a route on this navigator, so the test follows it by depth: 1 is
    // the page alone and 2 is the page with the alert on top.
    auto *nav = new Navigator(NestNavigator::getNestNavigator(), factory, &window);
    nav->setGeometry(0, 0, 1366, 768);
    ASSERT_TRUE(nav->start(QStringLiteral("/")));
    auto *b = IAppBar::navigationBar({}, {}, nav->topRoute()->widget());
    b->setGeometry(0, 0, 1366, 82);
    window.show();
    int exits = 0;
    // The hook counts the call and drops the function it is given, so the exit goes no further and
    // the test can look at the navigator afterwards.
    Helper::setBeforeExit([&exits](std::function<void()>) { ++exits; }); // the window stays

    auto *buttons = b->findChild<WindowsControlButtons *>();
    tap(buttons->closeButton());
    ASSERT_EQ(nav->depth(), 2);
    QWidget *alert = nav->topRoute()->widget();
    EXPECT_TRUE(alert->findChild<ICommonText *>() != nullptr);
    // The alert holds several texts in no promised order, so all of them are scanned and a match
    // is kept once found.
    bool sawTitle = false, sawMessage = false;
    for (ICommonText *t : alert->findChildren<ICommonText *>()) {
        sawTitle |= t->plainText() == "Saffel提醒";
        sawMessage |= t->plainText() == "确认退出VelmoraAI零售？";
    }
    EXPECT_TRUE(sawTitle);
    EXPECT_TRUE(sawMessage);
    tap(alert->findChild<ICustomButton *>("exitCancel"));
    // The alert may leave the navigator some time after the tap, so the depth is polled. No exit
    // may have been counted by then.
    ASSERT_TRUE(testkit::waitUntil([&] { return nav->depth() == 1; }, 2000));
    EXPECT_EQ(exits, 0);

    // Both clocks move 5 seconds, so that the second tap on the same close button counts as a new
    // one and is not dropped as a repeat.
    now = now.addSecs(5);

    MonoClock::advanceForTest(5000); // taps are debounced on the monotonic clock
    tap(buttons->closeButton());
    ASSERT_EQ(nav->depth(), 2);
    tap(nav->topRoute()->widget()->findChild<ICustomButton *>("exitConfirm"));
    ASSERT_TRUE(testkit::waitUntil([&] { return nav->depth() == 1; }, 2000));
    EXPECT_EQ(exits, 1);
}

TEST_F(AppBarFixture, PageBasesBuildThisBarOnceInstalled)
{
    // Pages build their bar through a builder that must be installed first. It is static, so it is
    // cleared as soon as the bar exists; the finished bar works without it.
    IAppBar::installPageBarBuilder();
    BaseStateful page;
    int tailTaps = 0;
    QStringList tailTags;
    auto *tail = new QLabel("保存");
    tail->setObjectName("save");
    // Here the style is given by name and the tails are plain widgets, unlike the arguments used
    // above. The expected height of 50 and the absence of window buttons show that the name was
    // turned into the right style.
    std::unique_ptr<QWidget> b(page.navigationBar({.appBarStyle = "onlyNavBar",
                                                   .leadCallback = [this](const QString &t) { leads << t; },
                                                   .tailCallback =
                                                       [&](const QString &tag) {
                                                           ++tailTaps;
                                                           tailTags << tag;
                                                       },
                                                   .tails = {tail},
                                                   .titleText = "设置",
                                                   .transition = ITransition::present}));
    BasePageBar::setBuilder({});
    b->resize(800, b->height());
    b->show();
    EXPECT_EQ(b->height(), 50);
    EXPECT_EQ(b->findChild<WindowsControlButtons *>(), nullptr);
    tap(b->findChild<QWidget *>("navLead"));
    EXPECT_EQ(leads, QStringList{"close"});
    tap(b->findChild<QWidget *>("navTail_save"));
    EXPECT_EQ(tailTaps, 1);
    EXPECT_EQ(tailTags, QStringList{"save"}); // the tail's object name is its tag

    MonoClock::holdForTest(); // the taps are as far apart as the case says, whatever the load
    // A stateful page's tails are debounced even when its caller asks otherwise.
    IAppBar::installPageBarBuilder();
    auto *again = new QLabel("打印");
    again->setObjectName("print");
    std::unique_ptr<QWidget> d(page.navigationBar({.tailCallback = [&tailTaps](const QString &) { ++tailTaps; }, .tailDebounce = false, .tails = {again}}));
    BasePageBar::setBuilder({});
    d->resize(800, d->height());
    d->show();
    now = now.addSecs(5);
    MonoClock::advanceForTest(5000); // taps are debounced on the monotonic clock
    tap(d->findChild<QWidget *>("navTail_print"));
    tap(d->findChild<QWidget *>("navTail_print"));
    // The first bar's tap made the count 1. The two taps here happen at the same held instant and
    // add only one, although the caller passed tailDebounce = false.
    EXPECT_EQ(tailTaps, 2);
}

} // namespace
