// The cashier's own roads in the real window against the demo shop. A code none of the shop's
// goods carries: with the bill setting off the new-goods pop-up offers what the cloud's library
// knows and holds the scanner; with it on the goods are made on the spot and rung up, once (also
// when the cashier tab's settings load answers after the switch). F7's
// other cost and Ctrl+B's remark, at both window sizes.
#include "frame_flow_fixture.h"
#include "rebuilds.h"

#include "storage/setting_storage.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"
#include "ui/pages/cashier/common/view/bill_input_view.h"
#include "ui/pages/cashier/common/view/remark_input_view.h"
#include "ui/pages/choose/product/hd/hd_new_product_view.h"

#include <QTextEdit>
#include <atomic>
#include <future>

namespace {

using frametest::CashierFrameFlow;

const QString kNewGoodsCode = QStringLiteral("6928804011142"); // in the cloud's library, not in the shop
const QString kNewGoodsWater = QStringLiteral("6952601815900"); // the shop's 矿泉水
const std::string kNewGoodsCreate = "/v1/baseinfo/product/create";
const std::string kNewGoodsLibrary = "/v1/goods/query";

class CashierNewGoodsFlow : public CashierFrameFlow {
protected:
    int lines() const { return logic ? int(logic->sale().items.size()) : -1; }
    // The switch as the cashier settings save it: in the cloud and in the store. A store-only
    // switch is undone by the next settings load (the cashier tab's own, say) still on its way.
    void createWithBill(bool on)
    {
        const std::string query = "/v1/system/setting/batch/query";
        Json bill = demo.answer(query, Json::object())["data"]["bill_setting"];
        if (!bill.is_object())
            bill = Json::object();
        bill["create_product_with_bill"] = on ? 1 : 0;
        demo.answer("/v1/system/setting/bill/update", bill);
        SettingStorage::saveBillSetting(bill);
    }
};

TEST_F(CashierNewGoodsFlow, UnknownCodeOffersTheCloudsGoodsAndHoldsTheScanner)
{
    openCashier();
    createWithBill(false);
    scan(kNewGoodsCode);
    HDNewProductView *offer = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (offer = shown<HDNewProductView>()) != nullptr; })) << askedPaths();
    EXPECT_TRUE(offer->shownText().startsWith(QStringLiteral("可口可乐 500ml\n条形码：6928804011142"))) << offer->shownText().toStdString();
    EXPECT_EQ(count(kNewGoodsLibrary), 1u);
    EXPECT_EQ(count(kNewGoodsCreate), 0u);
    EXPECT_EQ(lines(), 0);
    savePicture(QStringLiteral("cashier_new_goods_offer.png"));

    // The pop-up holds the keys: a scan now does not reach the cart behind it.
    scan(kNewGoodsWater);
    testkit::spin(300);
    EXPECT_EQ(lines(), 0);

    offer->close();
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::cashierHome; }, 3000))
        << enumName(IKeyEventHandlerBinding::currentType()).toStdString();
    scan(kNewGoodsWater);
    ASSERT_TRUE(testkit::waitUntil([&] { return lines() == 1; }));
    EXPECT_EQ(logic->sale().items.first().product_name, QStringLiteral("矿泉水"));
    EXPECT_EQ(count(kNewGoodsCreate), 0u);
}

// A code neither the shop nor the cloud's library holds: the library answers nothing, so the
// clerk meets the new-goods road with only the code, and nothing is made even with the bill
// setting on (there is no name to make goods of).
TEST_F(CashierNewGoodsFlow, CodeTheLibraryLacksOffersOnlyTheCode)
{
    const QString unknown = QStringLiteral("6900000000017");
    for (const bool autoCreate : {false, true}) {
        SCOPED_TRACE(autoCreate ? "made with the bill" : "offered");
        if (!autoCreate)
            openCashier();
        createWithBill(autoCreate);
        const size_t asked = count(kNewGoodsLibrary);
        scan(unknown);
        HDNewProductView *offer = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] { return (offer = shown<HDNewProductView>()) != nullptr; })) << askedPaths();
        EXPECT_EQ(count(kNewGoodsLibrary), asked + 1);
        EXPECT_FALSE(offer->shownText().contains(QStringLiteral("可口可乐"))) << offer->shownText().toStdString();
        EXPECT_TRUE(offer->shownText().contains(unknown)) << offer->shownText().toStdString();
        EXPECT_EQ(count(kNewGoodsCreate), 0u);
        EXPECT_EQ(lines(), 0);
        if (!autoCreate)
            savePicture(QStringLiteral("cashier_new_goods_unknown_code.png"));
        offer->close();
        ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::cashierHome; }, 3000));
    }
}

TEST_F(CashierNewGoodsFlow, AutomaticCreationRingsTheNewGoodsUpOnce)
{
    // The cashier tab's settings load is held until the switch is on, then lands before the scan.
    const std::string settings = "/v1/system/setting/batch/query";
    std::promise<void> switched;
    const std::shared_future<void> on = switched.get_future().share();
    auto loads = std::make_shared<std::atomic<int>>(0);
    cloud.setHandler(settings, [this, on, loads, settings](const sandbox::RecordedRequest &r) {
        if (++*loads == 2)
            on.wait_for(std::chrono::seconds(30));
        return demo.answer(settings, r.json());
    });
    openCashier();
    ASSERT_TRUE(testkit::waitUntil([loads] { return *loads >= 2; })) << askedPaths();
    createWithBill(true);
    switched.set_value();
    ASSERT_TRUE(waitCount(settings, 2));
    scan(kNewGoodsCode);
    ASSERT_TRUE(testkit::waitUntil([&] { return lines() == 1; }, 5000)) << askedPaths();
    ASSERT_TRUE(testkit::waitRebuildsDone());
    const SaleItem line = logic->sale().items.first();
    EXPECT_EQ(line.product_name, QStringLiteral("可口可乐 500ml"));
    EXPECT_EQ(line.bar_code, kNewGoodsCode);
    EXPECT_DOUBLE_EQ(line.prc, 3.0);
    EXPECT_TRUE(toasts.contains(QStringLiteral("自动创建新商品"))) << toasts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(kNewGoodsCreate), 1u);
    EXPECT_EQ(shown<HDNewProductView>(), nullptr);
    savePicture(QStringLiteral("cashier_new_goods_created.png"));

    // The goods are the shop's now: the next scan grows the line and makes nothing.
    scan(kNewGoodsCode);
    ASSERT_TRUE(testkit::waitUntil([&] { return std::abs(logic->sumQty() - 2) < 1e-6; })) << logic->sumQty();
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(count(kNewGoodsCreate), 1u);
}

// F7 opens the other cost on the big key panel; its keys enter 8, 确定 puts it on the sale, and a
// cleared entry is refused. With a line in the cart Ctrl+B opens the remark, and 确定 puts the
// typed text on the sale.
class CashierDialogsFlow : public CashierFrameFlow, public ::testing::WithParamInterface<QSize> {
protected:
    QString sizeName() const { return QStringLiteral("%1x%2").arg(GetParam().width()).arg(GetParam().height()); }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        keyMs += 400; // after a pause, as a person presses it
        QTest::keyClick(window->windowHandle(), key, mods);
        testkit::spin(IBuildPage::kTransitionMs + 50);
        settle();
    }
};

TEST_P(CashierDialogsFlow, OtherCostAndRemarkFromTheirKeys)
{
    openMainWindow(GetParam());
    ASSERT_NE(cashier = openCashierTab(), nullptr);
    logic = DI::find<CashierLogic>();
    ASSERT_NE(logic, nullptr);
    scan(kNewGoodsWater);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->sale().items.size() == 1; }));
    ASSERT_TRUE(testkit::waitRebuildsDone());

    press(Qt::Key_F7);
    BillInputView *amount = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (amount = shown<BillInputView>()) && amount->keyboard(); }));
    INumberKeyboardView *keys = amount->keyboard();
    EXPECT_EQ(keys->size(), QSize(476, 332)); // the big key set: as wide as the entry box
    EXPECT_EQ(keys->keyRect(QStringLiteral("1")), QRectF(12, 12, 104, 68));
    savePicture(QStringLiteral("cashier_other_cost_%1.png").arg(sizeName()));
    tap(keys, keys->keyRect(QStringLiteral("8")).center().toPoint());
    tap(keys, keys->keyRect(QStringLiteral("sure")).center().toPoint());
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<BillInputView>() == nullptr; }));
    EXPECT_DOUBLE_EQ(logic->sale().base.express_amt, 8.0);

    // Opened at 8, "清空" then "确定" reads the emptied entry as 0, which an other cost refuses;
    // Esc leaves the 8 on the sale.
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::cashierHome; }, 3000));
    press(Qt::Key_F7);
    ASSERT_TRUE(testkit::waitUntil([&] { return (amount = shown<BillInputView>()) && amount->keyboard(); }));
    keys = amount->keyboard();
    tap(keys, keys->keyRect(QStringLiteral("clear")).center().toPoint());
    tap(keys, keys->keyRect(QStringLiteral("sure")).center().toPoint());
    ASSERT_TRUE(testkit::waitUntil([&] { return toasts.contains(QStringLiteral("金额不能为0")); }));
    EXPECT_EQ(shown<BillInputView>(), amount);
    savePicture(QStringLiteral("cashier_other_cost_cleared_%1.png").arg(sizeName()));
    press(Qt::Key_Escape);
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<BillInputView>() == nullptr; }));
    EXPECT_DOUBLE_EQ(logic->sale().base.express_amt, 8.0);

    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::cashierHome; }, 3000));
    press(Qt::Key_B, Qt::ControlModifier);
    RemarkInputView *remark = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (remark = shown<RemarkInputView>()) != nullptr; }));
    ASSERT_TRUE(testkit::waitUntil([&] { return QApplication::focusWidget() != nullptr; }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("  less ice "));
    savePicture(QStringLiteral("cashier_remark_%1.png").arg(sizeName()));
    ICustomButton *sure = nullptr;
    for (ICustomButton *b : remark->findChildren<ICustomButton *>())
        if (b->isVisible() && b->label().text == QStringLiteral("确定"))
            sure = b;
    ASSERT_NE(sure, nullptr);
    tap(sure);
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<RemarkInputView>() == nullptr; }));
    EXPECT_EQ(logic->sale().base.remark, QStringLiteral("less ice"));
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, CashierDialogsFlow, ::testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return "w" + std::to_string(info.param.width());
                         });

} // namespace
