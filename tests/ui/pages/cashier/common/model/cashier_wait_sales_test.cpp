// Suspended sales: the limit, the store, taking back with goods reloaded from the cloud.
#include "cashier_fixture.h"
#include "storage/bill_storage.h"
#include "storage/user_storage.h"
#include "common/utils/checked_file.h"

#include <atomic>

using namespace cashiertest;

namespace {

Json waitStoredList()
{
    const Json stored = BillStorage::getWaitFinishSale();
    return stored.is_object() && stored.contains("list") ? stored["list"] : Json::array();
}

} // namespace

TEST_F(CashierFixture, FiftySalesAreKeptAndTheFiftyFirstIsRefused)
{
    makeCashier();
    for (int i = 0; i < CashierLogic::kMaxWaitFinishSales; ++i) {
        putCart({cashierLine(3001, i + 1, 2)});
        logic->addWaitFinishSale();
    }
    ASSERT_EQ(logic->waitFinishSales().size(), 50);
    // Told once the list is on the disk.
    EXPECT_TRUE(testkit::waitUntil([] { return toast() == QStringLiteral("挂单成功"); })) << toast().toStdString();
    // Newest first, in memory and in the store.
    EXPECT_DOUBLE_EQ(logic->waitFinishSales().first().sum_qty, 50.0);
    EXPECT_EQ(waitStoredList().size(), 50u);
    EXPECT_TRUE(logic->sale().items.isEmpty());

    putCart({cashierLine(3002, 1, 3.5)});
    alerts.clear();
    logic->addWaitFinishSale();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().message, QStringLiteral("挂单数量已达上限"));
    EXPECT_EQ(alerts.first().confirmText, QStringLiteral("去删除"));
    EXPECT_EQ(logic->waitFinishSales().size(), 50);
    EXPECT_EQ(logic->sale().items.size(), 1);
    alerts.first().onConfirm();
    EXPECT_EQ(listsOpened, 1);

    // Deleting one (after its question) makes room again.
    alerts.clear();
    logic->deleteWaitFinishSale(3);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().message, QStringLiteral("确定删除挂单？"));
    alerts.first().onConfirm();
    EXPECT_EQ(logic->waitFinishSales().size(), 49);
    logic->addWaitFinishSale();
    EXPECT_EQ(logic->waitFinishSales().size(), 50);
    EXPECT_EQ(waitStoredList().size(), 50u);
}

TEST_F(CashierFixture, SuspendedSalesSurviveARestartAndStayWithTheirMerchantAndUser)
{
    makeCashier();
    putCart({cashierLine(3001, 2, 2)});
    logic->addWaitFinishSale();
    ASSERT_EQ(waitStoredList().size(), 1u);
    EXPECT_EQ(Check::checkStringValue(waitStoredList()[0]["base"]["create_at"]), QStringLiteral("2026-12-15 10:30:00"));
    const auto restart = [this] {
        DI::reset();
        ChooseProductHelper::resetForTest();
        makeCashier();
    };

    // Another merchant on the same machine (切换商户), or another user of this one, is not offered them.
    signIn(2002);
    restart();
    EXPECT_TRUE(logic->waitFinishSales().isEmpty());
    EXPECT_FALSE(logic->canGetWaitFinishSale());
    signIn(2001);
    UserStorage::saveUserInfo(Json{{"access_token", "demo-user-token"}, {"uid", 10002}, {"phone", "13900000000"}});
    restart();
    EXPECT_TRUE(logic->waitFinishSales().isEmpty());

    signIn(2001);
    restart();
    ASSERT_EQ(logic->waitFinishSales().size(), 1);
    EXPECT_TRUE(logic->canGetWaitFinishSale());

    // The log-out removes them while it still knows whose they are.
    BillStorage::clearWaitFinishSale();
    UserStorage::clearLoginInfo();
    signIn(2001);
    restart();
    EXPECT_TRUE(logic->waitFinishSales().isEmpty());
}

// A 挂单 the disk cannot take is never told as done: the sale stays in the list for this session,
// and the file keeps the login and the sales suspended before, for the next start.
TEST_F(CashierFixture, ASuspendedSaleTheDiskRefusesIsNotToldAsSavedAndLosesNothing)
{
    makeCashier();
    putCart({cashierLine(3001, 2, 2)});
    logic->addWaitFinishSale();
    ASSERT_TRUE(testkit::waitUntil([] { return toast() == QStringLiteral("挂单成功"); }));
    LoadingManager::dismiss();
    ASSERT_EQ(waitStoredList().size(), 1u);

    CheckedFile::setSpaceLeftForTest(0);
    putCart({cashierLine(3002, 1, 3.5)});
    logic->addWaitFinishSale();
    ASSERT_EQ(logic->waitFinishSales().size(), 2);
    // The write has been tried and refused (its completion ran with it).
    ASSERT_TRUE(testkit::waitUntil([] { return Storage::lastFailureWasDiskFull(); }));
    EXPECT_NE(toast(), QStringLiteral("挂单成功"));

    // The program ends while the disk is full, and starts again.
    DI::reset();
    ChooseProductHelper::resetForTest();
    Storage::resetForTest();
    CheckedFile::setSpaceLeftForTest(std::nullopt);
    Storage::init();
    EXPECT_TRUE(UserStorage::isLogin());
    makeCashier();
    ASSERT_EQ(logic->waitFinishSales().size(), 1);
    EXPECT_DOUBLE_EQ(logic->waitFinishSales().first().sum_qty, 2.0);
}

TEST_F(CashierFixture, TakingBackRestoresDiscountRoundingAndDropsRemovedGoods)
{
    billSetting(Json{{"small_change_type", 4}});
    makeCashier();
    SaleItem gone = cashierLine(999999, 1, 5);
    putCart({cashierLine(3001, 3, 2.2), gone});
    logic->gotoSetDiscount();
    logic->discountLogic->onChoose(0.95, DiscountType::disc);
    logic->doSmallChange();
    logic->addWaitFinishSale();
    ASSERT_EQ(logic->waitFinishSales().size(), 1);
    EXPECT_EQ(Check::checkStringValue(waitStoredList()[0]["base"]["discount_type"]), QStringLiteral("disc"));
    EXPECT_EQ(logic->discountLogic->discountType, DiscountType::none);
    EXPECT_FALSE(logic->isDoSmallChange());

    alerts.clear();
    logic->hotkeyCallBack(Hotkey::f4); // one suspended sale and an empty cart: taken back at once
    ASSERT_TRUE(waitCount(kSkuByIds, 1));
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->sale().items.size() == 1; }));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().message, QStringLiteral("部分商品被删除或停用，已移除"));
    EXPECT_TRUE(logic->waitFinishSales().isEmpty());
    EXPECT_EQ(waitStoredList().size(), 0u);
    EXPECT_EQ(logic->discountLogic->discountType, DiscountType::disc);
    EXPECT_TRUE(logic->isDoSmallChange());
    const SaleItem &l = logic->sale().items.first();
    EXPECT_EQ(l.product_name, QStringLiteral("矿泉水"));
    // 3 x 2.2 = 6.6, x 0.95 = 6.27, rounded to the yuan: 6.
    EXPECT_DOUBLE_EQ(base().disc_amt, 6.27);
    EXPECT_DOUBLE_EQ(base().total_amt, 6.0);
    const Json body = cloud.lastRequest(kSkuByIds)->json();
    EXPECT_EQ(body["sku_list"].size(), 2u);
    EXPECT_EQ(body["shop_id"], 1);
}

// The goods reload of a taken-back sale: a line whose unit was deleted from its product goes, a
// sale whose every line went is left empty, and a reload that fails (refused, or answered in a
// form that cannot be read) leaves the sale as it was stored, its failure told in the loading's
// place.
TEST_F(CashierFixture, TakingBackReloadsTheGoodsOrKeepsTheStoredSale)
{
    makeCashier();
    const SaleItem water = cashierLine(3001, 3, 2.2);
    SaleItem noSuchUnit = cashierLine(3003, 2, 3.5); // 绿茶饮料 has only its bottle, unit 0
    noSuchUnit.unit_index = 1;
    const SaleItem gone = cashierLine(999999, 1, 5);
    const struct {
        const char *name;
        QList<SaleItem> lines;
        std::function<void(sandbox::SandboxCloud &)> reply; // none: the demo shop answers
        QStringList names; // the lines' names afterwards
        bool removedAlert;
        const char *toast;
    } rows[] = {
        {"unit deleted", {water, noSuchUnit}, {}, {"矿泉水"}, true, ""},
        {"every line gone", {gone, noSuchUnit}, {}, {}, true, ""},
        {"refused",
         {water},
         [](sandbox::SandboxCloud &c) {
             c.setEnvelope(kSkuByIds, Json{{"code", "A0500"}, {"msg", "商品查询失败"}, {"data", nullptr}});
         },
         {"商品3001"},
         false,
         "商品查询失败"},
        {"unreadable",
         {water},
         [](sandbox::SandboxCloud &c) {
             c.setData(kSkuByIds, Json{{"product_skus", {{{"base", {{"id", 3001}}}, {"unit_list", {1}}}}}});
         },
         {"商品3001"},
         false,
         "请求失败，请稍后重试"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        putCart(row.lines);
        const double storedTotal = base().total_amt;
        logic->addWaitFinishSale();
        ASSERT_EQ(logic->waitFinishSales().size(), 1);
        // Its "挂单成功" comes once the store is written: before the toast this case reads.
        ASSERT_TRUE(testkit::waitUntil([] { return toast() == QStringLiteral("挂单成功"); }));
        demo.install(cloud);
        if (row.reply)
            row.reply(cloud);
        cloud.clearRequests();
        alerts.clear();
        LoadingManager::dismiss();
        logic->restoreLastSale(0);
        ASSERT_TRUE(waitCount(kSkuByIds, 1));
        ASSERT_TRUE(testkit::waitUntil([&] { return !row.removedAlert || !alerts.isEmpty(); }));
        QStringList names;
        for (const SaleItem &l : logic->sale().items)
            names << l.product_name;
        EXPECT_EQ(names, row.names);
        EXPECT_TRUE(logic->waitFinishSales().isEmpty());
        ASSERT_EQ(alerts.size(), row.removedAlert ? 1 : 0);
        if (row.removedAlert) {
            EXPECT_EQ(alerts.first().message, QStringLiteral("部分商品被删除或停用，已移除"));
        }
        if (row.reply) {
            EXPECT_EQ(toast(), QString::fromUtf8(row.toast)); // a toast, no loading left up
            EXPECT_DOUBLE_EQ(base().total_amt, storedTotal);
        } else {
            const auto &box = LoadingManager::currentBox();
            EXPECT_FALSE(box && box->indicator);
        }
    }
    demo.install(cloud);
}

// A sale held at 10:30 and paid at 10:39 was made at 10:39: the bill the cloud keeps and the
// receipt printed from it carry the time it was paid, never the time it was put aside.
TEST_F(CashierFixture, ATakenBackSaleIsDatedWhenItIsPaid)
{
    // The demo shop's clock walks with the program's (the shop answers on a thread of its own).
    static std::atomic<std::time_t> shopNow;
    shopNow = now.toSecsSinceEpoch();
    sandbox::DemoData::setClockForTest([] { return shopNow.load(); });
    makeCashier();
    putCart({cashierLine(3001, 2, 2)});
    logic->addWaitFinishSale();
    ASSERT_EQ(logic->waitFinishSales().size(), 1);
    EXPECT_EQ(logic->waitFinishSales().first().base.create_at, QStringLiteral("2026-12-15 10:30:00"));

    now = now.addSecs(9 * 60 + 12);
    shopNow = now.toSecsSinceEpoch();
    logic->hotkeyCallBack(Hotkey::f4);
    ASSERT_TRUE(waitCount(kSkuByIds, 1));
    ASSERT_TRUE(testkit::waitUntil([this] { // the goods reloaded from the cloud
        return logic->sale().items.size() == 1 && logic->sale().items.first().product_name == u"矿泉水";
    }));
    logic->scanCodeCallBack(QStringLiteral("134567890123456789"));
    ASSERT_TRUE(testkit::waitUntil([this] { return !printed.isEmpty(); }));
    EXPECT_EQ(cloud.requestCount(kSaleCreate), 1u);
    EXPECT_EQ(printed.first().base.create_at.toStdString(), "2026-12-15 10:39:12");
}

// The lines on the counter are dropped, not suspended, and nothing asks first.
TEST_F(CashierFixture, TakingBackWhileTheCartHasLinesReplacesThem)
{
    makeCashier();
    putCart({cashierLine(3001, 1, 2)});
    logic->addWaitFinishSale();
    putCart({cashierLine(3002, 4, 3.5)});
    alerts.clear();
    logic->restoreLastSale(0);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(logic->waitFinishSales().isEmpty());
    ASSERT_TRUE(testkit::waitUntil([this] { return !logic->sale().items.isEmpty() && logic->sale().items.first().product_id == 3001; }));
    EXPECT_EQ(logic->sale().items.size(), 1);
    EXPECT_TRUE(logic->waitFinishSales().isEmpty());
    EXPECT_TRUE(BillStorage::getWaitFinishSale().value("list", Json::array()).empty());
}

TEST_F(CashierFixture, StoredDiscountTypeOtherThanDiscOrReductionLeavesTheKind)
{
    makeCashier();
    putCart({cashierLine(3001, 1, 2)});
    logic->addWaitFinishSale();
    Json stored = BillStorage::getWaitFinishSale();
    stored["list"][0]["base"]["discount_type"] = "none";
    BillStorage::saveWaitFinishSale(stored);
    logic->_initWaitFinishSale();
    logic->discountLogic->discountType = DiscountType::disc; // left over from the sale before
    logic->restoreLastSale(0);
    ASSERT_TRUE(testkit::waitUntil([this] { return !logic->sale().items.isEmpty(); }));
    EXPECT_EQ(logic->discountLogic->discountType, DiscountType::disc);
}

TEST_F(CashierFixture, FourthKeyChoosesBetweenSuspendingAndTakingBack)
{
    makeCashier();
    for (int64_t id : {3001, 3002}) {
        putCart({cashierLine(id, 1, 2)});
        logic->hotkeyCallBack(Hotkey::f4);
    }
    EXPECT_EQ(logic->waitFinishSales().size(), 2);
    logic->hotkeyCallBack(Hotkey::f4);
    EXPECT_EQ(listsOpened, 1);
    alerts.clear();
    logic->deleteWaitFinishSale(0);
    alerts.first().onConfirm();
    logic->deleteWaitFinishSale(0);
    alerts.last().onConfirm();
    EXPECT_TRUE(logic->waitFinishSales().isEmpty());
    EXPECT_EQ(pagesClosed, 1); // the list closes with its last sale
}
