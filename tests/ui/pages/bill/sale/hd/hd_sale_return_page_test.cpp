#include "../sale_order_pages_fixture.h"
#include "animations.h"
#include "ui/pages/shared/bill_product_item.h"

#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "common/style/i_colors.h"
#include "ui/component/photos/i_browser_photos.h"
#include <QLabel>

#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <future>

namespace {

using namespace saletest;

class SaleReturnPages : public SaleOrderPagesFixture {
protected:
    HDSaleReturnPage *page = nullptr;

    // The return page, the whole-bill pop-up and the close after a saved return are the real
    // navigation here: the pages are the point.
    void swapPorts(SaleBillHooks &h) override
    {
        const SaleBillHooks real = saleScreenPorts();
        h.openReturnPage = real.openReturnPage;
        h.openReturnAllView = real.openReturnAllView;
        h.closeReturn = real.closeReturn;
    }

    // The line return of 张伟's cash sale, opened the way the list opens it.
    void openReturnPage()
    {
        makeList();
        openWindow(QStringLiteral("/mobile_sale_list"));
        list->gotoReturnBill(cashSaleOf("张伟").id, 1);
        ASSERT_TRUE(testkit::waitUntil([this] { return (page = top<HDSaleReturnPage>()) != nullptr; }));
        ASSERT_TRUE(testkit::waitUntil([this] { return page->wayTitles().size() == 3; }));
    }
    void rebuilt() { testkit::spin(20); }
};

TEST_F(SaleReturnPages, SteppersAndFullQuantityDriveTheSumAndTotal)
{
    openReturnPage();
    SaleReturnLogic *ret = page->controller();
    ASSERT_EQ(page->cells().size(), ret->sale().items.size());
    ASSERT_GE(page->cells().size(), 2);
    const SaleItem first = ret->sale().items[0];
    EXPECT_EQ(page->cells()[0]->columnTexts()[1], INumber::formatDoubleInvalidDigits(2, first.origin_qty));
    EXPECT_EQ(page->otherAmtBox(), nullptr) << "no other charges, no switch";
    for (int i = 0; i < page->cells().size(); ++i) {
        const auto *photo = page->cells()[i]->findChild<IBrowserPhotosCell *>(QStringLiteral("saleReturnPhoto"));
        ASSERT_NE(photo, nullptr) << "each line shows its picture";
        EXPECT_EQ(photo->paths(), QStringList{ret->sale().items[i].picture1});
    }
    EXPECT_EQ(page->sumText(), QStringLiteral("共退货0种商品|￥ 0.00")) << "nothing is being returned yet";

    QTest::mouseClick(page->cells()[0]->stepper()->addButton(), Qt::LeftButton);
    rebuilt();
    EXPECT_DOUBLE_EQ(ret->sale().items[0].qty, 1.0);
    const double one = INumber::toDoubleFromDoubleNumber(2, first.refund_prc);
    EXPECT_EQ(page->sumText(), QStringLiteral("共退货1种商品|￥ %1").arg(INumber::formatDoubleNumber(2, one)))
        << "only the line with a return quantity is counted";
    EXPECT_EQ(page->totalText(), INumber::formatCurrency(one));
    const auto *totalLabel = page->findChild<QLabel *>(QStringLiteral("saleReturnTotalLabel"));
    ASSERT_NE(totalLabel, nullptr);
    EXPECT_EQ(totalLabel->text(), QStringLiteral("合计退款金额：¥ ")) << "the currency sign goes with the label";
    EXPECT_NE(totalLabel->palette().color(QPalette::WindowText), IColors::c_main_default())
        << "only the amount is in the main colour";
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("saleReturnTotal"))->palette().color(QPalette::WindowText),
              IColors::c_main_default());

    QTest::mouseClick(page->cells()[0]->stepper()->subButton(), Qt::LeftButton);
    rebuilt();
    EXPECT_DOUBLE_EQ(ret->sale().items[0].qty, 0.0);
    QTest::mouseClick(page->cells()[0]->stepper()->subButton(), Qt::LeftButton);
    rebuilt();
    EXPECT_DOUBLE_EQ(ret->sale().items[0].qty, 0.0) << "the stepper refuses to go below 0";
    EXPECT_TRUE(page->sumText().startsWith(QStringLiteral("共退货0种商品|")));

    QTest::mouseClick(page->header()->fullQtyButton(), Qt::LeftButton);
    rebuilt();
    double all = 0;
    for (int i = 0; i < ret->sale().items.size(); ++i) {
        const SaleItem &l = ret->sale().items[i];
        EXPECT_DOUBLE_EQ(l.qty, l.origin_qty);
        all += INumber::toDoubleFromDoubleNumber(2, l.qty * l.refund_prc);
    }
    EXPECT_EQ(page->totalText(), INumber::formatCurrency(all));
    EXPECT_TRUE(page->sumText().startsWith(QStringLiteral("共退货%1种商品|").arg(ret->sale().items.size())));
    shoot(QStringLiteral("sale_return_page.png"));
}

TEST_F(SaleReturnPages, OtherReasonShowsItsRemarkAndTwoQuickConfirmsSendOnce)
{
    openReturnPage();
    SaleReturnLogic *ret = page->controller();
    EXPECT_EQ(page->wayTitles(), (QStringList{QStringLiteral("现金退款"), QStringLiteral("微信转账"), QStringLiteral("支付宝转账")}));
    ASSERT_EQ(page->reasonBoxes().size(), 3);
    QTest::mouseClick(page->reasonBoxes()[2], Qt::LeftButton);
    rebuilt();
    EXPECT_EQ(ret->sale().base.refund_reason_type, 5);
    ASSERT_NE(page->remarkLabel(), nullptr);
    QTest::mouseClick(page->reasonBoxes()[0], Qt::LeftButton);
    rebuilt();
    EXPECT_EQ(page->remarkLabel(), nullptr);

    QTest::mouseClick(page->cells()[0]->stepper()->addButton(), Qt::LeftButton);
    rebuilt();
    QTest::mouseClick(page->wayBoxes()[0], Qt::LeftButton);
    rebuilt();
    EXPECT_EQ(ret->returnPayWay.type, CollectMoneyType::cash);
    QWidget *confirm = page->confirmButton();
    QTest::mouseClick(confirm, Qt::LeftButton);
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDSaleReturnPage>() == nullptr; })) << "a saved return closes the page";
    testkit::spin(100);
    EXPECT_EQ(cloud.requestCount(kSaleReturn), 1u);
}

// The shop's accounts land after the page opened (a slow cloud, a slow till), while the clerk's
// finger is on a reason: the page is built again only after the lift, so the reason is taken, and
// the return then goes once. The press and the lift come through the window, as a screen's do.
TEST_F(SaleReturnPages, AReasonTappedAsTheAccountsLandIsTakenAndTheReturnGoesOnce)
{
    makeList();
    openWindow(QStringLiteral("/mobile_sale_list"));
    // The shop's accounts are held until the finger is down, however long the page takes to open.
    const std::string payees = "/v1/baseinfo/accountshop/payee/list";
    std::promise<void> fingerDown;
    const std::shared_future<void> down = fingerDown.get_future().share();
    cloud.setHandler(payees, [this, down, payees](const sandbox::RecordedRequest &r) {
        down.wait_for(std::chrono::seconds(30));
        return demo.answer(payees, r.json());
    });
    list->gotoReturnBill(cashSaleOf("张伟").id, 1);
    ASSERT_TRUE(testkit::waitUntil([this] { return (page = top<HDSaleReturnPage>()) != nullptr; }));
    SaleReturnLogic *ret = page->controller();
    ASSERT_TRUE(page->wayTitles().isEmpty()) << "the accounts are still on their way";
    ASSERT_EQ(page->reasonBoxes().size(), 3);
    ASSERT_TRUE(testkit::waitTransitionsDone()); // the page has slid in

    QWidget *reason = page->reasonBoxes()[0];
    QWindow *screen = reason->window()->windowHandle();
    ASSERT_NE(screen, nullptr);
    const QPoint at = reason->mapTo(reason->window(), reason->rect().center());
    QTest::mousePress(screen, Qt::LeftButton, {}, at);
    fingerDown.set_value();
    ASSERT_TRUE(testkit::waitUntil([ret] { return !ret->offeredReturnPayWays().isEmpty(); }, 5000));
    testkit::spin(50);
    QTest::mouseRelease(screen, Qt::LeftButton, {}, at);
    ASSERT_TRUE(testkit::waitUntil([this] { return page->wayTitles().size() == 3; }));
    EXPECT_EQ(ret->sale().base.refund_reason_type, 1) << "the tap on the reason was lost";

    QTest::mouseClick(page->cells()[0]->stepper()->addButton(), Qt::LeftButton);
    rebuilt();
    QTest::mouseClick(page->wayBoxes()[0], Qt::LeftButton);
    rebuilt();
    QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDSaleReturnPage>() == nullptr; })) << "a saved return closes the page";
    testkit::spin(100);
    EXPECT_EQ(cloud.requestCount(kSaleReturn), 1u);
}

TEST_F(SaleReturnPages, WholeBillPopUpShowsNothingToPayBack)
{
    makeList();
    openWindow(QStringLiteral("/mobile_sale_list"));
    list->gotoReturnBill(creditSale().id, 2);
    HDSaleReturnAllView *view = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (view = window->findChild<HDSaleReturnAllView *>()) != nullptr; }));
    rebuilt();
    EXPECT_EQ(view->amountText(), QStringLiteral("￥ 0.00"));
    EXPECT_EQ(view->countText(), QString::number(view->sale().items.size()));
    EXPECT_EQ(view->remarkField(), nullptr);
    QTest::mouseClick(view->reasonBoxes()[2], Qt::LeftButton);
    rebuilt();
    ASSERT_NE(view->remarkField(), nullptr);
    view->remarkField()->setText(QStringLiteral("  不要了 "));
    EXPECT_EQ(view->controller()->sale().base.refund_reason_remark, QStringLiteral("不要了"));
    shoot(QStringLiteral("sale_return_all.png"));
}

} // namespace
