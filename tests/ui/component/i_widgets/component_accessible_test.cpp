// The controls the components paint themselves, as an assistive tool reads them: check boxes and
// switches are check boxes with their state and the words beside them, tab and segment bars are
// page tab lists with a tab each (the chosen one selected, a press choosing it), and a dialog
// layer is a dialog named by its title.
#include "accessible_tree.h"
#include "ui/component/bar/i_tab_bar.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/text/text_set.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The window comes before the column because the column's initialiser takes its address. Widgets
// put into the column become children of the window, so the tests create them with new and leave
// their deletion to it. The list from shown() is of use only while this object lives.
struct AccessibleWindow {
    QWidget window;
    QVBoxLayout *column = new QVBoxLayout(&window);
    AccessibleWindow() { window.resize(600, 400); }
    QList<testkit::AccessibleNode> shown()
    {
        window.show();
        // One pass of events lets the layouts place the widgets before the tree is read;
        // rectangles and hit tests depend on those positions.
        QCoreApplication::processEvents();
        return testkit::accessibleTree(&window);
    }
};

// A bare check box takes its words from the text widget beside it in the row, while the switch
// cell carries its own title. Both are looked up by role and name, so a box without its
// neighbour's words would not be found at all.
TEST(ComponentAccessible, CheckBoxesAndSwitchesAreCheckBoxesWithTheirStateAndWords)
{
    AccessibleWindow w;
    auto *row = new QHBoxLayout;
    int taps = 0;
    ICheckBoxArgs rememberArgs;
    rememberArgs.selected = true;
    rememberArgs.onTap = [&taps](bool) { ++taps; };
    row->addWidget(new ICheckBox(rememberArgs));
    row->addWidget(new ICommonText(TextSet::normal(QStringLiteral("记住密码"))));
    row->addStretch();
    w.column->addLayout(row);
    auto *plain = new QHBoxLayout;
    plain->addWidget(new ICheckBox(ICheckBoxArgs()));
    plain->addWidget(new ICommonText(TextSet::normal(QStringLiteral("打印小票"))));
    w.column->addLayout(plain);
    ISwitcherCellArgs print;
    print.title = QStringLiteral("自动打印");
    print.value = true;
    w.column->addWidget(new ISwitcherCell(print));
    const QList<testkit::AccessibleNode> tree = w.shown();
    const std::string dump = testkit::accessibleDump(tree);

    const struct {
        const char *name;
        bool checked;
    } boxes[] = {{"记住密码", true}, {"打印小票", false}, {"自动打印", true}};
    for (const auto &b : boxes) {
        QAccessibleInterface *i = testkit::findAccessible(tree, QAccessible::CheckBox, QString::fromUtf8(b.name));
        // Fatal on null, because the next lines read the interface's state. The dump shows what
        // the tree held instead.
        ASSERT_NE(i, nullptr) << b.name << "\n" << dump;
        EXPECT_TRUE(i->state().checkable) << b.name;
        EXPECT_EQ(i->state().checked, b.checked) << b.name;
    }
    // Toggled as such a tool toggles it: the box's own tap.
    QAccessibleInterface *rememberBox = testkit::findAccessible(tree, QAccessible::CheckBox, QStringLiteral("记住密码"));
    // The loop above already found the box itself; the action interface is a further one that a
    // control may lack.
    ASSERT_NE(rememberBox->actionInterface(), nullptr);
    rememberBox->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(taps, 1);
}

TEST(ComponentAccessible, TabAndSegmentBarsArePageTabListsWithATabEach)
{
    AccessibleWindow w;
    // Minus one is no tab's index, so a press that never arrives cannot pass for one.
    int tapped = -1;
    // Three tabs with index 1 at the start, which makes 销售 the selected one in the table below.
    auto *controller = new ITabController(3, 1, &w.window);
    ITabBarArgs bar;
    bar.controller = controller;
    bar.tabs = ITextTab::of({QStringLiteral("全部"), QStringLiteral("销售"), QStringLiteral("退货")});
    bar.onTap = [&tapped](int i) { tapped = i; };
    w.column->addWidget(new ITabBar(bar));
    QString chosen;
    ISlidingSegmentArgs<QString> segments;
    // Pairs of value and label: the tree is searched by the label 月, while the callback must hand
    // back the value month. No chosen value is given, and the first segment is expected selected.
    segments.children = {{QStringLiteral("day"), QStringLiteral("日")}, {QStringLiteral("month"), QStringLiteral("月")}};
    segments.onValueChanged = [&chosen](const QString &v) { chosen = v; };
    w.column->addWidget(new ISlidingSegmentControl<QString>(segments));
    const QList<testkit::AccessibleNode> tree = w.shown();
    const std::string dump = testkit::accessibleDump(tree);

    const struct {
        const char *tab;
        bool selected;
    } tabs[] = {{"全部", false}, {"销售", true}, {"退货", false}, {"日", true}, {"月", false}};
    for (const auto &t : tabs) {
        QAccessibleInterface *i = testkit::findAccessible(tree, QAccessible::PageTab, QString::fromUtf8(t.tab));
        ASSERT_NE(i, nullptr) << t.tab << "\n" << dump;
        EXPECT_EQ(i->state().selected, t.selected) << t.tab;
        EXPECT_EQ(i->parent()->role(), QAccessible::PageTabList) << t.tab;
        // Going up to the bar and down again by index must give the very same interface.
        EXPECT_EQ(i->parent()->child(i->parent()->indexOfChild(i)), i) << t.tab;
        // Where the tab is painted, inside its bar, and what stands there.
        const QRect r = i->rect();
        EXPECT_TRUE(i->parent()->rect().contains(r)) << t.tab;
        // Both rect and childAt use screen coordinates, so the centre goes in without mapping.
        EXPECT_EQ(i->parent()->childAt(r.center().x(), r.center().y()), i) << t.tab;
    }
    testkit::findAccessible(tree, QAccessible::PageTab, QStringLiteral("退货"))->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tapped, 2);
    testkit::findAccessible(tree, QAccessible::PageTab, QStringLiteral("月"))->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen, QStringLiteral("month"));
}

TEST(ComponentAccessible, ADialogLayerIsADialogNamedByItsTitle)
{
    QWidget window;
    window.resize(800, 600);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->addWidget(new ICommonText(TextSet::medium(QStringLiteral("选择会员"))));
    col->addWidget(new ICommonText(TextSet::normal(QStringLiteral("共 3 位"))));
    // The layer is a child made before the window is shown, so show makes it visible too; it is in
    // no layout and must be sized by hand.
    auto *layer = new ICommonAlertLayer(ICommonAlertLayer::Mode::fullWindow, content, Qt::transparent, &window);
    layer->resize(window.size());
    window.show();
    QCoreApplication::processEvents();
    const QList<testkit::AccessibleNode> tree = testkit::accessibleTree(&window);
    // The name is expected from the first text, 选择会员, and not from the count line under it.
    EXPECT_NE(testkit::findAccessible(tree, QAccessible::Dialog, QStringLiteral("选择会员")), nullptr) << testkit::accessibleDump(tree);
}

} // namespace
