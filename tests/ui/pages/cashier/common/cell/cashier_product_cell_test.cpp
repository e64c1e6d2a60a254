// The texts and marks a cart row draws, and where its taps land.
#include "ui/pages/cashier/common/cell/cashier_product_cell.h"

#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "test_support.h"
#include "ui/pages/cashier/hd/hd_cashier_main_view.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each case gets its own empty storage folder and the same precision settings, two decimals for
// prices and three for quantities. The cases then build plain sale lines and pass them to static
// text helpers, so no widget is made.
class CartRowTexts : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        // The folder must be chosen before the storage is initialised, and the settings can be
        // saved only after that.
        Storage::setFolderForTest(dir.path());
        Storage::resetForTest();
        Storage::init();
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 3}});
    }
    void TearDown() override
    {
        // Storage lets go of the folder here, before the fixture's temporary directory member is
        // destroyed and deletes it.
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    // A price record is attached only when a retail or member price is given: (4, 1) has none,
    // while (4, 1, 5, 4) has retail 5 and member price 4.
    static SaleItem cartRowLine(double prc, double qty, std::optional<double> retail = std::nullopt, double member = 0)
    {
        SaleItem l;
        l.product_name = QStringLiteral("矿泉水");
        l.prc = prc;
        l.qty = qty;
        l.amt = prc * qty;
        l.unit_name = QStringLiteral("瓶");
        // Line discounts are percentages, so 100 means none.
        l.disc = 100;
        if (retail || member != 0) {
            PrcDetail d;
            d.custom_prc1 = retail.value_or(prc);
            d.custom_prc2 = member;
            l.prc_detail = d;
        }
        return l;
    }
};

TEST_F(CartRowTexts, LineDiscountMarkRoundsToTwoDecimalsAndHidesAtTen)
{
    // The mark is a tenth of the percentage: 88.5 gives 8.85. 99.99 gives 9.999, which rounds to
    // 10 and so shows nothing.
    const struct {
        double disc;
        const char *mark;
    } rows[] = {{100, ""}, {99.99, ""}, {99.9, "9.99折"}, {95, "9.5折"}, {88.5, "8.85折"}, {50, "5折"}};
    for (const auto &r : rows) {
        SaleItem l = cartRowLine(2, 1);
        l.disc = r.disc;
        EXPECT_EQ(CashierProductCell::discMarkText(l), QString::fromUtf8(r.mark)) << r.disc;
    }
}

TEST_F(CartRowTexts, PricesQuantityAndStruckRetail)
{
    const SaleItem plain = cartRowLine(5, 1.5);
    EXPECT_EQ(CashierProductCell::priceText(plain), QStringLiteral("￥5.00"));
    EXPECT_EQ(CashierProductCell::qtyText(plain), QStringLiteral(" x 1.5瓶"));
    EXPECT_EQ(CashierProductCell::amountText(plain), QStringLiteral("￥7.50"));
    SaleItem noUnit = cartRowLine(5, 2);
    noUnit.unit_name.clear();
    EXPECT_EQ(CashierProductCell::qtyText(noUnit), QStringLiteral(" x 2"));
    EXPECT_EQ(CashierProductCell::retailText(plain), QString()); // no price record
    EXPECT_EQ(CashierProductCell::retailText(cartRowLine(5, 1, 5)), QString());
    // Retail is struck only when it differs from the price: 5 against 4.5 shows, 5 against 5 does
    // not.
    EXPECT_EQ(CashierProductCell::retailText(cartRowLine(4.5, 1, 5)), QStringLiteral("5.00"));
}

TEST_F(CartRowTexts, MemberPriceMarkNeverForTheWalkInCustomer)
{
    // The price equals the member price, so only the second argument decides between these two
    // results.
    const SaleItem member = cartRowLine(4, 1, 5, 4);
    EXPECT_TRUE(CashierProductCell::isUseMemberPrc(member, 0));
    EXPECT_FALSE(CashierProductCell::isUseMemberPrc(member, 1));
    // A member price of 0 counts as none, even with a price record.
    EXPECT_FALSE(CashierProductCell::isUseMemberPrc(cartRowLine(4, 1, 5, 0), 0));
    EXPECT_FALSE(CashierProductCell::isUseMemberPrc(cartRowLine(4, 1), 0));
}

TEST_F(CartRowTexts, WideScreenFrom1280)
{
    EXPECT_FALSE(CashierProductCell::isWide(1279));
    EXPECT_TRUE(CashierProductCell::isWide(1280));
}

TEST_F(CartRowTexts, HintsSplitAtTheSlashAndDiscountTags)
{
    // Without a slash the whole hint serves as both lead and badge.
    const struct {
        const char *tip, *lead, *badge;
    } hints[] = {{"再加50元，可享/满200减30", "再加50元，可享", "满200减30"},
                 {"已享/满100减10", "已享", "满100减10"},
                 {"满100减10", "满100减10", "满100减10"}};
    for (const auto &h : hints) {
        const auto line = HDCashierMainView::splitHint(QString::fromUtf8(h.tip));
        EXPECT_EQ(line.lead, QString::fromUtf8(h.lead));
        EXPECT_EQ(line.badge, QString::fromUtf8(h.badge));
    }
    // These are ratios, not percentages, and 1.0 still gets a tag here.
    const struct {
        double ratio;
        const char *tag;
    } tags[] = {{0.98, "9.8折"}, {0.9, "9折"}, {0.985, "9.85折"}, {1.0, "10折"}};
    for (const auto &t : tags)
        EXPECT_EQ(HDCashierMainView::discTagText(t.ratio), QString::fromUtf8(t.tag)) << t.ratio;
}

} // namespace
