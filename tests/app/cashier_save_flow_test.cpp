// The cashier's 收款 in the real window when the cloud's answer goes wrong: a bill accepted
// without its id finishes the sale once; a bill stored but never answered keeps the cart, tells
// the clerk to look at the orders, and the next 收款 asks before a second bill.
#include "frame_flow_fixture.h"
#include "router/i_router.h"
#include "sandbox_faults.h"

#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/view/cashier_success_view.h"
#include "ui/pages/cashier/hd/hd_bottom_bar_view.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"


namespace {

using namespace frametest;

const std::string kSaveFlowCreate = "/v1/bill/sale/create";
const QString kSaveFlowWaterCode = QStringLiteral("6952601815900"); // 矿泉水

class CashierSaveFlow : public CashierFrameFlow {
protected:
    // One bottle scanned and 收款 tapped: the collect view as the clerk sees it.
    HDCollectMoneyView *scanAndCollect(bool scanGoods = true)
    {
        if (scanGoods) {
            scan(kSaveFlowWaterCode);
            EXPECT_TRUE(testkit::waitUntil([&] { return logic->sale().items.size() == 1; }));
        }
        EXPECT_TRUE(testkit::waitUntil([&] { return cashier->bottomBar() && cashier->bottomBar()->collectButton(); }));
        testkit::spin(50);
        tap(cashier->bottomBar()->collectButton());
        HDCollectMoneyView *collect = nullptr;
        EXPECT_TRUE(testkit::waitUntil([&] { return (collect = shown<HDCollectMoneyView>()) != nullptr; }));
        testkit::spin(50);
        return collect;
    }
    // The sale bills the demo shop holds, as its sale list counts them.
    size_t sales()
    {
        const sandbox::Json env = demo.answer("/v1/bill/sale/query/list", sandbox::Json{{"type", "SALE"}, {"status", "ALL"}});
        return size_t(env["data"]["total"].get<int64_t>());
    }
    sandbox::faults::Handler storeSale()
    {
        return [this](const sandbox::RecordedRequest &r) { return demo.answer(kSaveFlowCreate, r.json()); };
    }
};

} // namespace

TEST_F(CashierSaveFlow, AcceptedWithoutTheIdFinishesTheSaleOnce)
{
    openCashier();
    cloud.setHandler(kSaveFlowCreate, sandbox::faults::withoutDataKey(storeSale(), "id"));
    const size_t before = sales();
    HDCollectMoneyView *collect = scanAndCollect();
    ASSERT_NE(collect, nullptr);
    collect->tapCashKey(QStringLiteral("sure"));
    ASSERT_TRUE(waitCount(kSaveFlowCreate, 1));
    CashierSuccessView *success = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (success = shown<CashierSuccessView>()) != nullptr; }));
    EXPECT_EQ(success->shownText(), QStringLiteral("收款成功"));
    savePicture(QStringLiteral("cashier_saved_without_id.png"));
    EXPECT_EQ(shown<HDCollectMoneyView>(), nullptr) << "the collect view has closed";
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->sale().items.isEmpty(); }, 5000)) << "the next sale starts";
    EXPECT_EQ(sales(), before + 1);
    // The clerk's next 收款 on the empty cart sends nothing.
    tap(cashier->bottomBar()->collectButton());
    testkit::spin(200);
    EXPECT_EQ(count(kSaveFlowCreate), 1u);
    EXPECT_EQ(sales(), before + 1);
}

TEST_F(CashierSaveFlow, StoredButUnansweredAsksBeforeASecondBill)
{
    openCashier();
    cloud.setHandler(kSaveFlowCreate, sandbox::faults::droppedAfterWork(storeSale()));
    const size_t before = sales();
    HDCollectMoneyView *collect = scanAndCollect();
    ASSERT_NE(collect, nullptr);
    collect->tapCashKey(QStringLiteral("sure"));
    ASSERT_TRUE(waitCount(kSaveFlowCreate, 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return toastText().contains(QStringLiteral("可能已保存")); }, 8000)) << toastText().toStdString();
    EXPECT_EQ(toastText(), QStringLiteral("未收到云端应答，单据可能已保存，请先到「订单」中查看"));
    savePicture(QStringLiteral("cashier_maybe_saved_toast.png"));
    EXPECT_EQ(sales(), before + 1) << "the cloud did store it";
    EXPECT_EQ(logic->sale().items.size(), 1) << "the cart stays";

    // The clerk taps 确定 again: asked first, nothing posted.
    cloud.clearBehaviours();
    demo.install(cloud);
    ASSERT_NE(collect = shown<HDCollectMoneyView>(), nullptr);
    collect->tapCashKey(QStringLiteral("sure"));
    ICustomButton *again = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (again = alertButton(QStringLiteral("仍然收款"))) != nullptr; }));
    savePicture(QStringLiteral("cashier_maybe_saved_question.png"));
    testkit::spin(100);
    EXPECT_EQ(count(kSaveFlowCreate), 1u);
    ICustomButton *cancel = alertButton(QStringLiteral("取消"));
    ASSERT_NE(cancel, nullptr);
    tap(cancel);
    testkit::spin(200);
    EXPECT_EQ(count(kSaveFlowCreate), 1u);
    EXPECT_EQ(sales(), before + 1);

    // Looked, not there: the clerk chooses to collect, and only then a second bill goes.
    ASSERT_NE(collect = shown<HDCollectMoneyView>(), nullptr);
    collect->tapCashKey(QStringLiteral("sure"));
    ASSERT_TRUE(testkit::waitUntil([&] { return (again = alertButton(QStringLiteral("仍然收款"))) != nullptr; }));
    testkit::spin(300);
    tap(again);
    ASSERT_TRUE(waitCount(kSaveFlowCreate, 2));
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<CashierSuccessView>() != nullptr; }, 8000));
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->sale().items.isEmpty(); }, 5000));
    EXPECT_EQ(sales(), before + 2);
}

// The cashier's connections sat idle until the cloud closed them, and on a busy till that close is
// still on its way when the clerk taps 确定: the bill goes on a connection of its own, reaches the
// cloud once and the sale ends, with no "may have been saved" for a bill the cloud never saw.
TEST_F(CashierSaveFlow, ConfirmAfterTheConnectionsSatIdlePostsTheBillOnce)
{
    openCashier();
    sandbox::Behaviour closedIdle;
    closedIdle.handler = storeSale();
    closedIdle.closedWhenKeptAlive = true;
    cloud.setBehaviour(kSaveFlowCreate, closedIdle);
    const size_t before = sales();
    HDCollectMoneyView *collect = scanAndCollect();
    ASSERT_NE(collect, nullptr);
    collect->tapCashKey(QStringLiteral("sure"));
    ASSERT_TRUE(waitCount(kSaveFlowCreate, 1)) << toastText().toStdString();
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<CashierSuccessView>() != nullptr; }, 8000)) << toastText().toStdString();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->sale().items.isEmpty(); }, 5000)) << "the next sale starts";
    EXPECT_TRUE(toasts.filter(QStringLiteral("可能已保存")).isEmpty()) << toasts.join(QLatin1Char('|')).toStdString();
    testkit::spin(200);
    EXPECT_EQ(count(kSaveFlowCreate), 1u);
    EXPECT_EQ(sales(), before + 1);
}

// The walk-in customer answers late (a slow till, a slow cloud): 收款 opens the collection at
// once and a second 收款 meanwhile opens nothing more; 确定 before the customer is known is
// refused and posts nothing; once it is known, the collection opened again posts one bill.
TEST_F(CashierSaveFlow, CollectAskedBeforeTheWalkInCustomerIsKnownPostsOneBillOnceItIs)
{
    const std::string customers = "/v1/baseinfo/customer/query/list";
    cloud.setDelay(customers, 3000);
    openCashier();
    scan(kSaveFlowWaterCode);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->sale().items.size() == 1; }));
    ASSERT_EQ(logic->sale().base.company_id, 0) << "the customer came before the sale: nothing to show";
    const size_t before = sales();
    tapCollect();
    tap(cashier->bottomBar()->collectButton());
    HDCollectMoneyView *collect = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (collect = shown<HDCollectMoneyView>()) != nullptr; }, 8000));
    EXPECT_EQ(window->findChildren<HDCollectMoneyView *>().size(), 1) << "two 收款, one collection";
    collect->tapCashKey(QStringLiteral("sure"));
    ASSERT_TRUE(testkit::waitUntil([&] { return toasts.contains(QStringLiteral("客户id不能为0")); })) << toasts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(kSaveFlowCreate), 0u);

    ASSERT_TRUE(testkit::waitUntil([&] { return logic->sale().base.company_id > 0; }, 8000));
    IRouter::pop(); // the clerk closes the panel
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDCollectMoneyView>() == nullptr; }));
    tapCollect();
    ASSERT_TRUE(testkit::waitUntil([&] { return (collect = shown<HDCollectMoneyView>()) != nullptr; }, 8000));
    collect->tapCashKey(QStringLiteral("sure"));
    ASSERT_TRUE(waitCount(kSaveFlowCreate, 1)) << toasts.join(QLatin1Char('|')).toStdString();
    EXPECT_GT(cloud.lastRequest(kSaveFlowCreate)->json()["base"]["company_id"].get<int64_t>(), 0);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->sale().items.isEmpty(); }, 8000)) << "the next sale starts";
    testkit::spin(300);
    EXPECT_EQ(count(kSaveFlowCreate), 1u);
    EXPECT_EQ(sales(), before + 1);
}
