// The cashier and its collect view as an assistive tool reads them: the frame's menu as page
// tabs, the goods search by its hint, the bar's buttons and the collect dialog by their names.
// No button of either can take the keyboard's focus: the scanner types into the window, and its
// Enter must never press a focused button.
#include "frame_flow_fixture.h"
#include "common/utils/mono_clock.h"

#include "accessible_tree.h"
#include "rebuilds.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/choose/product/hd/hd_choose_product_view.h"

namespace {

using frametest::CashierFrameFlow;

const QString kAccessibleWater = QStringLiteral("6952601815900"); // 矿泉水

class CashierAccessible : public CashierFrameFlow {
protected:
    // No button in the tree may take the focus, by Tab or by a click.
    static void expectNoFocusableButton(const QList<testkit::AccessibleNode> &tree)
    {
        int buttons = 0;
        for (const testkit::AccessibleNode &n : tree) {
            if (n.role != QAccessible::Button)
                continue;
            ++buttons;
            EXPECT_FALSE(n.state.focusable) << n.name.toStdString();
            if (auto *w = qobject_cast<QWidget *>(n.iface->object())) {
                EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << n.name.toStdString();
            }
        }
        EXPECT_GT(buttons, 3);
    }
};

TEST_F(CashierAccessible, CashierAndCollectViewNameTheirControls)
{
    openCashier();
    ASSERT_FALSE(HasFatalFailure());
    scan(kAccessibleWater);
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->sale().items.size() == 1; }));
    ASSERT_TRUE(testkit::waitRebuildsDone());
    settle();

    const QList<testkit::AccessibleNode> cashierTree = testkit::accessibleTree(window.get());
    const std::string dump = testkit::accessibleDump(cashierTree);
    // The frame's menu: a list of page tabs, the cashier's chosen.
    QAccessibleInterface *menu = testkit::findAccessible(cashierTree, QAccessible::PageTab, QStringLiteral("收银"));
    ASSERT_NE(menu, nullptr) << dump;
    EXPECT_TRUE(menu->state().selected);
    EXPECT_EQ(menu->parent()->role(), QAccessible::PageTabList);
    QAccessibleInterface *goodsTab = testkit::findAccessible(cashierTree, QAccessible::PageTab, QStringLiteral("商品"));
    ASSERT_NE(goodsTab, nullptr) << dump;
    EXPECT_FALSE(goodsTab->state().selected);
    EXPECT_TRUE(menu->rect().isValid());
    EXPECT_FALSE(menu->rect().intersects(goodsTab->rect()));
    // The goods search, named by its hint.
    EXPECT_NE(testkit::findAccessible(cashierTree, QAccessible::EditableText, HDChooseProductView::hintFor(BillType::sale)), nullptr)
        << dump;
    QAccessibleInterface *collect = testkit::findAccessible(cashierTree, QAccessible::Button, QStringLiteral("收款"));
    ASSERT_NE(collect, nullptr) << dump;
    expectNoFocusableButton(cashierTree);

    // 收款 pressed the way an assistive tool presses it opens the collect view, a dialog.
    ASSERT_NE(collect->actionInterface(), nullptr);
    now = now.addSecs(5);
    MonoClock::advanceForTest(5000); // taps are debounced on the monotonic clock
    collect->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    HDCollectMoneyView *view = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (view = shown<HDCollectMoneyView>()) != nullptr; }));
    testkit::spin(IBuildPage::kTransitionMs + 50);
    settle();
    const QList<testkit::AccessibleNode> collectTree = testkit::accessibleTree(window.get());
    const std::string collectDump = testkit::accessibleDump(collectTree);
    EXPECT_NE(testkit::findAccessible(collectTree, QAccessible::Dialog, QStringLiteral("收款")), nullptr) << collectDump;
    // The amount received, named by its hint, and 赊账 beside the amount due.
    EXPECT_NE(testkit::findAccessible(collectTree, QAccessible::EditableText, QStringLiteral("0.00")), nullptr) << collectDump;
    EXPECT_NE(testkit::findAccessible(collectTree, QAccessible::Button, QStringLiteral("赊账")), nullptr) << collectDump;
    expectNoFocusableButton(collectTree);
}

} // namespace
