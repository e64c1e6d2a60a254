/*
 * Checks three bars by clicking them and reading back their geometry, styles and callbacks: a
 * horizontal tab bar, a vertical tab bar with pages, and a row of tiles of which several can be
 * on. The horizontal bar shares its selected index with a controller, so a change from either side
 * must show in the other. The vertical bar reports its first selection while it is being built,
 * but moves its pages only after the first frame. The tile bar reports each switch twice over, as
 * joined tags and as a list of factors, and both must keep the same order.
 */
#include "ui/component/bar/i_multi_select_bar.h"
#include "ui/component/bar/i_tab_bar_view.h"

#include "test_support.h"

#include <QLabel>
#include <QStackedWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The colours, weight and underline are read straight after the click with no waiting, so
// indicatorRect has to give the underline's final place at once.
TEST(ITabBar, TapSelectsAndRestylesAndMovesTheUnderline)
{
    ITabController controller(3);
    QList<int> taps;
    ITabBar bar({.controller = &controller, .tabs = ITextTab::of({"全部", "进行中", "已结束"}), .onTap = [&](int i) { taps << i; }});
    bar.resize(360, 46);
    bar.show();
    EXPECT_EQ(bar.selectedIndex(), 0);
    EXPECT_EQ(bar.labelSet(0).color->rgba(), IColors::c_text_black().rgba());
    EXPECT_EQ(bar.labelSet(1).color->rgba(), IColors::c_text_black(Opa::p40).rgba());
    EXPECT_EQ(bar.labelSet(1).fontWeight, WhatFontWeight::normal);

    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(2).center().toPoint());
    EXPECT_EQ(taps, QList<int>{2});
    EXPECT_EQ(controller.index(), 2);
    EXPECT_EQ(bar.labelSet(2).fontWeight, WhatFontWeight::medium);
    const QRectF ind = bar.indicatorRect();
    EXPECT_DOUBLE_EQ(ind.height(), 4);
    // The underline ends 8 above the bar's lower edge, so in a bar 46 high it runs from 34 to 38.
    EXPECT_DOUBLE_EQ(ind.bottom(), 46 - 8);
    EXPECT_NEAR(ind.center().x(), bar.tabRect(2).center().x(), 1e-6);
    EXPECT_NEAR(bar.tabRect(0).width(), 120, 1e-6); // fixed tabs share the width
}

// The tabs are controls: text tabs take the style of their state, any other control stands in
// its tab at its own width, and a tap on either selects it.
TEST(ITabBar, TabsAreControlsEachInItsTab)
{
    ITabController controller(2);
    QList<int> taps;
    auto *own = new QLabel("自定义");
    own->setFixedSize(64, 24);
    own->setAccessibleName("自定义");
    const QList<QWidget *> tabs{new ITextTab("全部"), own};
    // The bar becomes the parent of the controls and deletes them with itself, so the pointers
    // kept here are good only while the bar lives.
    ITabBar bar({.controller = &controller, .tabs = tabs, .onTap = [&](int i) { taps << i; }, .isScrollable = true});
    bar.resize(400, 46);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    auto *text = static_cast<ITextTab *>(tabs[0]);
    EXPECT_EQ(text->parentWidget(), &bar);
    EXPECT_EQ(own->parentWidget(), &bar);
    EXPECT_EQ(text->textSet().text, "全部");
    EXPECT_EQ(text->textSet().color->rgba(), IColors::c_text_black().rgba());
    EXPECT_EQ(bar.labelSet(1).text, "自定义");
    // The control's tab is its own width and the row's padding.
    EXPECT_DOUBLE_EQ(bar.tabRect(1).width(), 64 + 20);
    EXPECT_TRUE(bar.tabRect(1).toAlignedRect().contains(own->geometry()));
    EXPECT_TRUE(bar.tabRect(0).toAlignedRect().contains(text->geometry()));

    // The control's geometry is relative to its parent, which is the bar, so its centre serves as
    // a click point on the bar without mapping.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, own->geometry().center());
    EXPECT_EQ(taps, QList<int>{1});
    EXPECT_EQ(controller.index(), 1);
    EXPECT_EQ(text->textSet().color->rgba(), IColors::c_text_black(Opa::p40).rgba());
    EXPECT_EQ(text->textSet().fontWeight, WhatFontWeight::normal);
    EXPECT_NEAR(bar.indicatorRect().width(), 64, 1e-6); // the underline is as wide as the control
}

// The bar is 600 wide, far more than two short labels need, yet the tabs are not stretched: each
// is as wide as its label asks, and the second starts where the first ends. The bar is never shown
// here, so the layout must be right before the first frame.
TEST(ITabBar, ScrollableTabsTakeTheirOwnWidthFromTheStart)
{
    ITabController controller(2);
    ITabBar bar({.controller = &controller, .tabs = ITextTab::of({"日", "月份"}), .isScrollable = true});
    bar.resize(600, 46);
    EXPECT_DOUBLE_EQ(bar.tabRect(0).left(), 0);
    EXPECT_LT(bar.tabRect(0).width(), bar.tabRect(1).width());
    EXPECT_DOUBLE_EQ(bar.tabRect(1).left(), bar.tabRect(0).right());
}

// A row of more tabs than fit scrolls: by the wheel or a drag the last tabs come into view and
// can be tapped; a drag does not tap; a selection made elsewhere brings its tab into view.
TEST(ITabBar, ScrollableRowWiderThanTheBarScrolls)
{
    const QStringList tabs{"全部区域", "华东区域", "华南区域", "华北区域", "西南区域", "西北区域", "东北区域", "海外区域"};
    const struct {
        const char *name;
        bool drag;
        Qt::Alignment align;
    } cases[] = {{"wheel", false, Qt::AlignLeft},   {"drag", true, Qt::AlignLeft},   {"wheel centred", false, Qt::AlignHCenter},
                 {"drag centred", true, Qt::AlignHCenter}, {"wheel right", false, Qt::AlignRight}, {"drag right", true, Qt::AlignRight}};
    for (const auto &c : cases) {
        // Each case gets its own controller and bar, so neither the selection nor the scroll
        // offset carries over from the case before.
        ITabController controller(int(tabs.size()));
        QList<int> taps;
        ITabBar bar({.controller = &controller,
                     .tabs = ITextTab::of(tabs),
                     .onTap = [&](int i) { taps << i; },
                     .isScrollable = true,
                     .tabAlignment = c.align});
        bar.resize(300, 46);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        EXPECT_DOUBLE_EQ(bar.tabRect(0).left(), 0) << c.name; // a row wider than the bar starts at its start
        const int last = int(tabs.size()) - 1;
        // The row must really run past the bar's edge, or the loop below would end without
        // scrolling.
        ASSERT_GT(bar.tabRect(last).right(), 300) << c.name;
        // The limit of 20 steps ends the loop when a step moves nothing. The 0.5 of slack is the
        // same as in the check after the loop.
        for (int step = 0; step < 20 && bar.tabRect(last).right() > 300.5; ++step) {
            if (c.drag) {
                // Each drag pulls the row 200 to the left. Press and release both fall inside the
                // bar, so only the distance moved tells the drag from a tap.
                QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(250, 20));
                // A move event names no button of its own, but the held left button has to be in
                // its buttons for the move to count as a drag.
                QMouseEvent move(QEvent::MouseMove, QPointF(50, 20), bar.mapToGlobal(QPointF(50, 20)), Qt::NoButton,
                                 Qt::LeftButton, {});
                QApplication::sendEvent(&bar, &move);
                QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(50, 20));
            } else {
                // One notch of an ordinary vertical wheel, turned down, has to move the row
                // sideways towards its end.
                QWheelEvent wheel(QPointF(150, 20), bar.mapToGlobal(QPointF(150, 20)), QPoint(), QPoint(0, -120),
                                  Qt::NoButton, {}, Qt::NoScrollPhase, false);
                QApplication::sendEvent(&bar, &wheel);
            }
        }
        EXPECT_NEAR(bar.tabRect(last).right(), 300, 0.5) << c.name;
        EXPECT_TRUE(taps.isEmpty()) << c.name; // scrolling tapped nothing
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(last).center().toPoint());
        EXPECT_EQ(taps, QList<int>{last}) << c.name;
        // The selection comes from the controller and not from a tap, and the offset is read at
        // once, so the row has to jump back without a delay.
        controller.animateTo(0);
        EXPECT_DOUBLE_EQ(bar.tabRect(0).left(), 0) << c.name;
    }
}

struct TestMenu {
    QString title;
    QString mark;
};

// The callback already runs inside the constructor, so the list it writes to must be declared
// before the bar.
TEST(IVerticalTabBar, CreationSelectsBeforeTheFirstFrameAndShowsThePageAfter)
{
    QStringList taps;
    QList<QWidget *> pages{new QLabel("收银"), new QLabel("通用"), new QLabel("会员")};
    IVerticalTabBar<TestMenu> bar({.selectedIndex = 2,
                                   .menus = {{"收银设置", "cashier"}, {"通用设置", "general"}, {"会员设置", "member"}},
                                   .pages = pages,
                                   .look = {.radius = 8},
                                   .onTap = [&](const TestMenu &m) { taps << m.mark; }});
    EXPECT_EQ(taps, QStringList{"member"});
    EXPECT_EQ(bar.selectedIndex(), 2);
    EXPECT_EQ(bar.currentPage(), 0); // the page view moves after the first frame
    bar.resize(800, 500);
    bar.show();
    ASSERT_TRUE(testkit::waitUntil([&] { return bar.currentPage() == 2; }, 1000));

    // Tapping the selected tab does nothing; another tab selects and jumps.
    bar.tapped(2);
    // The count is still 1, the report made at creation, so choosing the selected tab again calls
    // nothing.
    EXPECT_EQ(taps.size(), 1);
    QTest::mouseClick(bar.tabColumn(), Qt::LeftButton, {}, bar.tabRect(0).center().toPoint());
    EXPECT_EQ(taps, (QStringList{"member", "cashier"}));
    // Once the first frame is past, a tap moves the page at once, so there is no waiting here.
    EXPECT_EQ(bar.currentPage(), 0);
}

// Index 9 with two menus selects index 0, and the callback reports that tab, not the index asked
// for.
TEST(IVerticalTabBar, OutOfRangeIndexFallsBackToTheFirstTab)
{
    QStringList taps;
    IVerticalTabBar<TestMenu> bar({.selectedIndex = 9, .menus = {{"a", "a"}, {"b", "b"}},
                                   .pages = {new QWidget, new QWidget},
                                   .onTap = [&](const TestMenu &m) { taps << m.mark; }});
    EXPECT_EQ(taps, QStringList{"a"});
}

// The tags are joined in the order they were switched on, not in tile order. Each tag is one more
// than its tile's index, so tiles 2 and then 0 give "3,1"; switching tile 2 off leaves "1".
TEST(IMultiSelectBar, TagsInSwitchOrder)
{
    QList<MultiSelectFactor> days;
    const QStringList titles{"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    for (int i = 0; i < 7; ++i)
        days.append({titles[i], QString::number(i + 1), ""});
    QStringList joined;
    QList<QList<MultiSelectFactor>> chosen;
    IMultiSelectBar bar({.factors = days, .onChanged = [&](const QString &j, const QList<MultiSelectFactor> &c) {
                             joined << j;
                             chosen << c;
                         }});
    bar.resize(408, bar.heightForWidth(408));
    bar.show();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tileRect(2).center());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tileRect(0).center());
    EXPECT_EQ(joined.last(), "3,1");
    EXPECT_EQ(chosen.last(), (QList<MultiSelectFactor>{days[2], days[0]}));
    EXPECT_TRUE(bar.isOn(2));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tileRect(2).center());
    EXPECT_EQ(joined.last(), "1");
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tileRect(0).center());
    // Switching off the last tile still calls back, with an empty text and an empty list.
    EXPECT_EQ(joined.last(), "");
    EXPECT_TRUE(chosen.last().isEmpty());
    // 72-wide tiles with 12 between: five fit in 408, the rest wrap 12 below.
    EXPECT_EQ(bar.tileRect(5).topLeft(), QPoint(0, 60));
}

// The starting choice is matched to the tiles, so only the second one is on, and it can be read
// without a tap or a change callback.
TEST(IMultiSelectBar, SelectedFactorsAreReadOnce)
{
    const QList<MultiSelectFactor> f{{"周一", "1", ""}, {"周二", "2", ""}};
    IMultiSelectBar bar({.factors = f, .selectedFactors = {f[1]}});
    EXPECT_EQ(bar.currentTags(), QStringList{"2"});
    EXPECT_TRUE(bar.isOn(1));
    EXPECT_FALSE(bar.isOn(0));
    // The text is compared exactly, so the order of the keys counts, and an empty remark is still
    // written.
    EXPECT_EQ(f[0].toJson().dump(), R"({"title":"周一","tag":"1","remark":""})");
}

// A tag handed on at creation that no tile carries stays in the chosen list where the joined text
// has it, so the list and the text always name the same days.
TEST(IMultiSelectBar, ATagWithoutATileIsKeptInTheChosenList)
{
    const QList<MultiSelectFactor> f{{"周一", "1", ""}, {"周二", "2", ""}};
    const MultiSelectFactor stray{"周八", "8", ""};
    QString joined;
    QList<MultiSelectFactor> chosen;
    IMultiSelectBar bar({.factors = f, .selectedFactors = {f[1], stray}, .onChanged = [&](const QString &j, const QList<MultiSelectFactor> &c) {
                             joined = j;
                             chosen = c;
                         }});
    // Two tiles and their gap take 72 + 12 + 72 = 156, so both stand in one row at this width.
    bar.resize(200, bar.heightForWidth(200));
    bar.show();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tileRect(0).center());
    EXPECT_EQ(joined, "2,8,1");
    EXPECT_EQ(chosen, (QList<MultiSelectFactor>{f[1], stray, f[0]}));
    // The bar starts with "2,8", and the first tap added 1 at the end. This tap removes 2 from the
    // front; 8 has no tile to tap, so it stays and moves up.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tileRect(1).center());
    EXPECT_EQ(joined, "8,1");
    EXPECT_EQ(chosen, (QList<MultiSelectFactor>{stray, f[0]}));
}

} // namespace
