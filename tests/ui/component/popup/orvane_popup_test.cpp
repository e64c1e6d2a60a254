#include "ui/component/popup/orvane_popup.h"
#include "ui/component/popup/popup_bulk_menu_view.h"
#include "ui/component/popup/popup_custom_view.h"
#include "ui/component/popup_menu/i_popup_menu.h"

#include "router/i_router.h"
#include "router/nest_navigator.h"
#include "ui/view/router/navigator_view.h"
#include "test_support.h"
#include "ui/base/framework_hooks.h"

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
        EXPECT_EQ(view->items()[0].textSet->text, QStringLiteral("导出记录")); // the absent preset filled in

        // A row tap: the route is closed first, then the choice is reported; no dismiss callback.
        const QList<QWidget *> cells = view->box()->findChildren<QWidget *>(QStringLiteral("bulkMenuRow"));
        ASSERT_EQ(cells.size(), 5);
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

} // namespace
