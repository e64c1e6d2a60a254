#include "ui/component/popup/orvane_popup.h"
#include "ui/component/popup/popup_bulk_menu_view.h"
#include "ui/component/popup/popup_custom_view.h"
#include "ui/component/popup_menu/i_popup_menu.h"

#include "router/i_router.h"
#include "router/nest_navigator.h"
#include "ui/view/router/navigator_view.h"
#include "pictures.h"
#include "test_support.h"
#include "ui/base/framework_hooks.h"
#include "ui/base/size_adapt.h"
#include "ui/component/i_widgets/box_shadow_effect.h"
#include "ui/component/text/i_common_text_view.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A drop-down panel: a strip of 200 at the top of the child with a button; the rest is untouched.
class DropPanel : public OrvanePopupChild {
public:
    explicit DropPanel(int *dismissed, int top = 120) : _dismissed(dismissed)
    {
        button = new QPushButton(QStringLiteral("确定"), this);
        button->setGeometry(100, top + 20, 200, 60);
    }
    void dismiss() override { ++*_dismissed; }
    QPushButton *button;

private:
    int *_dismissed;
};

// Takes every tap itself, as the guide bubble does.
class GuideBubble : public OrvanePopupChild {
public:
    explicit GuideBubble(QWidget *target) : _target(target) {}
    QWidget *highlightKey() const override { return _target; }
    int taps = 0;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        ++taps;
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent *e) override { e->accept(); }

private:
    QPointer<QWidget> _target;
};

class OrvanePopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FrameworkHooks::instance().hideKeyboard = [] {};
        window.resize(1366, 768);
        nav = new Navigator(NestNavigator::getNestNavigator(),
                            [this](const RouteSettings &s, QString *) {
                                return new Route(RouteKind::page, s, [this] {
                                    page = new QWidget;
                                    page->setAutoFillBackground(true);
                                    QPalette pal = page->palette();
                                    pal.setColor(QPalette::Window, QColor(0xE4F0F5));
                                    page->setPalette(pal);
                                    target = new QPushButton(QStringLiteral("收银"), page);
                                    target->setGeometry(400, 300, 200, 100);
                                    return page;
                                });
                            },
                            &window);
        nav->setGeometry(window.rect());
        ASSERT_TRUE(nav->start(QStringLiteral("/home")));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { FrameworkHooks::instance() = FrameworkHooks(); }
    QColor pixel(int x, int y)
    {
        return window.grab().toImage().pixelColor(x, y);
    }
    void tapAt(QPoint windowPos)
    {
        QWidget *w = window.childAt(windowPos);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFrom(&window, windowPos));
    }
    void settle() { testkit::spin(OrvanePopupRoute::kTransitionMs + 50); }

    QWidget window;
    Navigator *nav = nullptr;
    QWidget *page = nullptr;
    QPushButton *target = nullptr;
};

TEST_F(OrvanePopupTest, DropDownUnderAStripClosesOnATapBelow)
{
    int dismissed = 0;
    auto *panel = new DropPanel(&dismissed);
    OrvanePopupRoute *route = OrvanePopup::show(page, panel, true, QPointF(0, 120));
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(nav->routeNames(), QStringList({"/home", "<PopupRoute(null)>"}));
    settle();

    // The strip stays clear, the rest is dimmed to 40 % black over the page.
    EXPECT_EQ(pixel(700, 60), QColor(0xE4F0F5));
    // On a loaded machine the fade may still be running after the transition time.
    testkit::waitUntil([&] { return std::abs(pixel(700, 600).red() - qRound(0xE4 * 0.6)) <= 2; }, 2000);
    const QColor dim = pixel(700, 600);
    EXPECT_NEAR(dim.red(), qRound(0xE4 * 0.6), 2);
    EXPECT_NEAR(dim.blue(), qRound(0xF5 * 0.6), 2);

    // The child's own control takes its tap: the route stays.
    int confirmed = 0;
    QObject::connect(panel->button, &QPushButton::clicked, [&] { ++confirmed; });
    QTest::mouseClick(panel->button, Qt::LeftButton);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(nav->depth(), 2);
    EXPECT_EQ(dismissed, 0);

    // A tap on the dim area: dismissed by the tap and again by the pop.
    tapAt(QPoint(700, 600));
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_EQ(dismissed, 2);
}

TEST_F(OrvanePopupTest, RouterPopAndBarrierTaps)
{
    struct Row {
        const char *what;
        bool darkEnable;
        QPointF offset;
        QPoint tap; // "" means close through IRouter::pop
        bool byRouter;
        int dismissed;
    };
    const std::vector<Row> rows = {
        {"IRouter::pop closes it: one dismiss", true, {}, {}, true, 1},
        {"no mask: a tap outside the child closes it", false, {}, {700, 600}, false, 2},
        {"a tap in the clear strip closes it too", true, {0, 120}, {700, 60}, false, 2},
    };
    for (const Row &row : rows) {
        int dismissed = 0;
        ASSERT_NE(OrvanePopup::show(page, new DropPanel(&dismissed), row.darkEnable, row.offset), nullptr) << row.what;
        ASSERT_EQ(nav->depth(), 2) << row.what;
        if (row.byRouter)
            IRouter::pop();
        else
            tapAt(row.tap);
        EXPECT_EQ(nav->depth(), 1) << row.what;
        EXPECT_EQ(dismissed, row.dismissed) << row.what;
    }
}

TEST_F(OrvanePopupTest, GuideHighlightHoleAndItsTaps)
{
    // Without a control to highlight nothing is pushed.
    EXPECT_EQ(OrvanePopup::showGuidePop(new GuideBubble(nullptr), 18), nullptr);
    EXPECT_EQ(nav->depth(), 1);

    const QColor insideBefore = pixel(500, 350), outsideBefore = pixel(300, 350), cornerBefore = pixel(404, 304);
    auto *guide = new GuideBubble(target);
    OrvanePopupRoute *route = OrvanePopup::showGuidePop(guide, 18);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->highlights(), (QList<IRoundedRect>{{QRectF(400, 300, 200, 100), 18}}));
    settle();
    // Inside the hole the page shows as it is; around it, and in the rounded-off corner, it is dimmed.
    EXPECT_EQ(pixel(500, 350), insideBefore);
    EXPECT_NEAR(pixel(300, 350).lightness(), outsideBefore.lightness() * 0.6, 3);
    EXPECT_NEAR(pixel(404, 304).lightness(), cornerBefore.lightness() * 0.6, 3);

    // The guide takes every tap: the route stays until the guide closes it itself.
    tapAt(QPoint(100, 700));
    EXPECT_EQ(guide->taps, 1);
    EXPECT_EQ(nav->depth(), 2);
    OrvanePopupRoute::pop(guide);
    EXPECT_EQ(nav->depth(), 1);
}

TEST_F(OrvanePopupTest, CustomPanelUnderThePointAndTapAnywhere)
{
    auto *content = new QLabel(QStringLiteral("说明"));
    content->setFixedSize(200, 80);
    int taps = 0;
    int depthAtTap = 0;
    PopupCustomView::show(content, page, [&] { ++taps, depthAtTap = nav->depth(); }, QPointF(900, 110));
    ASSERT_EQ(nav->depth(), 2);
    auto *view = qobject_cast<PopupCustomView *>(static_cast<OrvanePopupRoute *>(nav->topRoute())->child());
    ASSERT_NE(view, nullptr);
    // Top 10 below the point's y less 10; right edge 8 from the window's right edge.
    const QRect box(view->box()->mapTo(&window, QPoint(0, 0)), view->box()->size());
    EXPECT_EQ(box.top(), 110);
    EXPECT_EQ(box.right() + 1, 1366 - 8);
    EXPECT_EQ(box.height(), 80 + 2 * PopupPanelBox::kPaddingTB);

    // A tap on the content itself runs the callback and closes the route.
    tapAt(box.center());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(depthAtTap, 2);
    EXPECT_EQ(nav->depth(), 1);

    // Given a left edge, the box starts there.
    PopupCustomView::show(new QLabel(QStringLiteral("左")), page, [] {}, QPointF(0, 300), 40.0);
    auto *left = qobject_cast<PopupCustomView *>(static_cast<OrvanePopupRoute *>(nav->topRoute())->child());
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->box()->mapTo(&window, QPoint(0, 0)), QPoint(40, 300));
    tapAt(QPoint(10, 10));
    EXPECT_EQ(nav->depth(), 1);
}

TEST_F(OrvanePopupTest, AnchoredMenuGoesWithThePoppedRoute)
{
    ASSERT_TRUE(nav->pushNamed(QStringLiteral("/list"), {}, {}));
    IPopupMenuController controller;
    auto *menu = new IPopupMenu({.child = new QLabel(QStringLiteral("更多")),
                                 .menuBuilder = [] { return new QLabel(QStringLiteral("删除")); },
                                 .controller = &controller},
                                page);
    menu->setGeometry(1200, 20, 100, 40);
    menu->show();
    controller.showMenu();
    ASSERT_TRUE(controller.isShowing());
    // The menu lies in the navigator's overlay, over the page.
    EXPECT_EQ(menu->overlay(), nav);
    QPointer<QWidget> entry = menu->menuWidget();
    ASSERT_EQ(entry->parentWidget(), nav);

    nav->pop();
    EXPECT_FALSE(controller.isShowing()); // hidden at once, before the page goes
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(entry.isNull());
}

TEST_F(OrvanePopupTest, BulkMenuPlacementAndRowTaps)
{
    auto items = [] {
        QList<OperationItem> list;
        for (const char *name : {"导出记录", "批量编辑", "打印标签", "启用", "删除"}) {
            OperationItem item;
            item.name = QString::fromUtf8(name);
            item.id = item.name;
            list << item;
        }
        // A preset of its own that carries another text: the row still shows the name.
        list[1].textSet = TextSet::normal(QStringLiteral("别的字"), {.color = QColor(Qt::red)});
        return list;
    };
    struct Row {
        const char *what;
        double pointY;
        bool upwards;
    };
    // The top value is the point's y − 10; 5 rows count 200.
    const std::vector<Row> rows = {
        {"room below: opens downwards, 10 under the top value", 300, false},
        {"100 above the bottom: 100 < 10 + 200, opens upwards", 768 - 100 + 10, true},
    };
    for (const Row &row : rows) {
        std::vector<QString> picked;
        int dismissed = 0;
        int depthAtPick = -1;
        PopupBulkMenuView::show(page, items(), QPointF(900, row.pointY),
                                [&](const OperationItem &i) { picked.push_back(i.id), depthAtPick = nav->depth(); },
                                [&] { ++dismissed; });
        ASSERT_EQ(nav->depth(), 2) << row.what;
        auto *view = qobject_cast<PopupBulkMenuView *>(static_cast<OrvanePopupRoute *>(nav->topRoute())->child());
        ASSERT_NE(view, nullptr);
        const QRect box(view->box()->mapTo(&window, QPoint(0, 0)), view->box()->size());
        const double top = row.pointY - 10;
        if (row.upwards)
            EXPECT_EQ(box.bottom() + 1, int(top - 40)) << row.what;
        else
            EXPECT_EQ(box.top(), int(top + 10)) << row.what;
        EXPECT_EQ(box.right() + 1, 1366 - 8) << row.what;
        EXPECT_TRUE(view->items()[0].textSet.has_value()); // the absent preset filled in

        // A row tap: the route is closed first, then the choice is reported; no dismiss callback.
        const QList<QWidget *> cells = view->box()->findChildren<QWidget *>(QStringLiteral("bulkMenuRow"));
        ASSERT_EQ(cells.size(), 5);
        // Each row shows the item's name in the item's preset.
        for (int i : {0, 1}) {
            auto *text = cells[i]->findChild<ICommonText *>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->plainText(), view->items()[i].name) << row.what;
            EXPECT_EQ(text->spans().first().style.color, i == 1 ? QColor(Qt::red) : *TextSet::normal().color)
                << row.what;
        }
        QTest::mouseClick(cells[4], Qt::LeftButton);
        EXPECT_EQ(picked, std::vector<QString>{QStringLiteral("删除")}) << row.what;
        EXPECT_EQ(depthAtPick, 1) << row.what;
        EXPECT_EQ(dismissed, 0) << row.what;
    }

    // A tap elsewhere: the dismiss callback, then the route closes.
    int dismissed = 0;
    PopupBulkMenuView::show(page, items(), QPointF(900, 300), [](const OperationItem &) {}, [&] { ++dismissed; });
    tapAt(QPoint(100, 700));
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(nav->depth(), 1);
}

// A pop-up goes on the navigator that holds its context; a context in no navigator shows nothing.
// On the desktop the screen is the window: a menu on a nested navigator opens upwards only when
// it would reach the window's bottom, not the navigator's.
TEST_F(OrvanePopupTest, ShowPushesOnTheNavigatorThatHoldsTheContext)
{
    NavigatorKey innerKey(77);
    QWidget *innerPage = nullptr;
    auto inner = std::make_unique<Navigator>(&innerKey,
                                             [&innerPage](const RouteSettings &s, QString *) {
                                                 return new Route(RouteKind::page, s, [&innerPage] {
                                                     return innerPage = new QWidget;
                                                 });
                                             },
                                             page);
    inner->setGeometry(0, 100, 1366, 668);
    ASSERT_TRUE(inner->start(QStringLiteral("/tab")));
    inner->show();

    int dismissed = 0;
    ASSERT_NE(OrvanePopup::show(innerPage, new DropPanel(&dismissed)), nullptr);
    EXPECT_EQ(inner->depth(), 2);
    EXPECT_EQ(nav->depth(), 1);
    inner->pop();

    QWidget loose;
    QPointer<DropPanel> orphan = new DropPanel(&dismissed);
    EXPECT_EQ(OrvanePopup::show(&loose, orphan), nullptr);
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_EQ(inner->depth(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(orphan.isNull());

    struct Row {
        const char *what;
        double pointY; // in the window
        bool upwards;
    };
    // Two rows count 80; the navigator's bottom is the window's (768), its height 668.
    const std::vector<Row> rows = {
        {"610 + 10 + 80 = 700 passes the navigator's 668, not the window's 768", 620, false},
        {"690 + 10 + 80 = 780 passes the window's 768", 700, true},
    };
    for (const Row &row : rows) {
        QList<OperationItem> two(2);
        two[0].name = QStringLiteral("启用");
        two[1].name = QStringLiteral("删除");
        PopupBulkMenuView::show(innerPage, two, QPointF(900, row.pointY), [](const OperationItem &) {});
        ASSERT_EQ(inner->depth(), 2) << row.what;
        auto *view = qobject_cast<PopupBulkMenuView *>(static_cast<OrvanePopupRoute *>(inner->topRoute())->child());
        ASSERT_NE(view, nullptr);
        const double top = row.pointY - 10;
        if (row.upwards)
            EXPECT_EQ(view->box()->geometry().bottom() + 1, int(top - 40)) << row.what;
        else
            EXPECT_EQ(view->box()->geometry().top(), int(top + 10)) << row.what;
        inner->pop();
    }
    inner.reset();
}

// The route takes its transition time to close: the page goes at once, its picture stays over
// the navigator while it fades, and taps reach the page below meanwhile.
TEST_F(OrvanePopupTest, TheClosingIsSeenForItsTransitionAndLetsTapsThrough)
{
    int dismissed = 0;
    ASSERT_NE(OrvanePopup::show(page, new DropPanel(&dismissed)), nullptr);
    settle();
    testkit::waitUntil([&] { return std::abs(pixel(700, 600).red() - qRound(0xE4 * 0.6)) <= 2; }, 2000);
    int pageTaps = 0;
    QObject::connect(target, &QPushButton::clicked, [&] { ++pageTaps; });

    IRouter::pop();
    EXPECT_EQ(nav->depth(), 1);
    QPointer<QWidget> closing = nav->findChild<QWidget *>(QStringLiteral("closingPopupRoute"));
    ASSERT_FALSE(closing.isNull());
    EXPECT_TRUE(closing->isVisible());
    EXPECT_LT(pixel(700, 600).red(), 0xE4 - 20) << "the dim mask is still seen";
    tapAt(QPoint(500, 350));
    EXPECT_EQ(pageTaps, 1);

    ASSERT_TRUE(testkit::waitUntil([&] { return closing.isNull(); }, 3000));
    EXPECT_EQ(pixel(700, 600), QColor(0xE4F0F5));
}

// Both panels give the tap feedback of the other controls: the custom panel over its whole area,
// the menu on the pressed row. Their box casts a shadow with a spread.
TEST_F(OrvanePopupTest, PanelsGiveTapFeedbackAndCastASpreadShadow)
{
    const auto darkenedAt = [this](QPoint at, QColor before) {
        return testkit::waitUntil([&] { return pixel(at.x(), at.y()).lightness() < before.lightness() - 3; }, 2000);
    };
    auto *content = new QLabel(QStringLiteral("说明"));
    content->setFixedSize(200, 80);
    int taps = 0;
    PopupCustomView::show(content, page, [&] { ++taps; }, QPointF(900, 110));
    auto *view = qobject_cast<PopupCustomView *>(static_cast<OrvanePopupRoute *>(nav->topRoute())->child());
    ASSERT_NE(view, nullptr);
    settle();
    auto *shadow = qobject_cast<BoxShadowEffect *>(view->box()->graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    ASSERT_EQ(shadow->shadows().size(), 1);
    const IBoxShadow &s = shadow->shadows().first();
    EXPECT_EQ(s.spreadRadius, 2);
    EXPECT_EQ(s.blurRadius, SizeAdapt::iw(20));
    EXPECT_EQ(s.offset, QPointF());
    EXPECT_EQ(s.color, QColor(0, 0, 0, qRound(255 * 0.12)));
    const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(dir);
    EXPECT_TRUE(testkit::savePicture(window.grab().toImage(), dir + "/popup_custom_panel.png"));

    for (const QPoint at : {QPoint(1200, 150), QPoint(300, 600)}) { // on the panel, then beside it
        const QColor before = pixel(at.x(), at.y());
        QWidget *w = window.childAt(at);
        ASSERT_NE(w, nullptr);
        QTest::mousePress(w, Qt::LeftButton, {}, w->mapFrom(&window, at));
        EXPECT_TRUE(darkenedAt(at, before)) << at.x();
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFrom(&window, at));
        if (nav->depth() == 1) {
            PopupCustomView::show(new QLabel(QStringLiteral("说明")), page, [&] { ++taps; }, QPointF(900, 110));
            settle(); // the closed one's picture has faded
        }
    }
    EXPECT_EQ(taps, 2);
    IRouter::pop();
    settle();

    QList<OperationItem> items(3);
    items[0].name = QStringLiteral("导出记录");
    items[1].name = QStringLiteral("批量编辑");
    items[2].name = QStringLiteral("删除");
    QString picked;
    PopupBulkMenuView::show(page, items, QPointF(900, 300), [&](const OperationItem &i) { picked = i.name; });
    auto *menu = qobject_cast<PopupBulkMenuView *>(static_cast<OrvanePopupRoute *>(nav->topRoute())->child());
    ASSERT_NE(menu, nullptr);
    settle();
    EXPECT_TRUE(testkit::savePicture(window.grab().toImage(), dir + "/popup_bulk_menu.png"));
    QWidget *row = menu->box()->findChildren<QWidget *>(QStringLiteral("bulkMenuRow")).value(1);
    ASSERT_NE(row, nullptr);
    const QPoint at = row->mapTo(&window, QPoint(row->width() - 6, 4)); // in the row's padding, clear of the text
    const QColor before = pixel(at.x(), at.y());
    QTest::mousePress(row, Qt::LeftButton, {}, row->mapFrom(&window, at));
    EXPECT_TRUE(darkenedAt(at, before));
    EXPECT_TRUE(testkit::savePicture(window.grab().toImage(), dir + "/popup_bulk_menu_pressed.png"));
    QTest::mouseRelease(row, Qt::LeftButton, {}, row->mapFrom(&window, at));
    EXPECT_EQ(picked, QStringLiteral("批量编辑"));
    EXPECT_EQ(nav->depth(), 1);
}

} // namespace
