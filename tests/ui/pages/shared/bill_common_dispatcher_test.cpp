// Line recalculation by trusted column, unit factors and texts, the stock-shortage check and the
// bill amount ceiling.
#include "ui/pages/shared/bill_common_dispatcher.h"

#include "../bill/common/bill_fixture.h"
#include "ui/pages/bill/common/bill_product_stock_dispatcher.h"
#include "ui/pages/shared/unit_helper.h"

#include <cmath>

namespace {

using billtest::billUnit;

// Both price settings and toasts are touched by the tests below, which is why they run on the
// settings fixture instead of as plain tests.
class LineRecalc : public billtest::BillSettingsFixture {};

TEST_F(LineRecalc, TrustColumnDrivesTheOtherValues)
{
    // The inputs come first, then the w-prefixed values wanted after the call. Quantity has no
    // wanted value because it must come back unchanged.
    struct Row {
        const char *name;
        const char *trust;
        bool keepDisc;
        double oprc, prc, disc, qty, amt;
        double wOprc, wPrc, wDisc, wAmt;
    };
    // With AMT trusted, 27 / 3 gives a price of 9. Without keepDisc the original price drops to 9
    // as well and the discount returns to 100; with it the original price stays 10 and the
    // discount becomes 9 / 10 = 90. A quantity of 0 cannot be a divisor, so the price stays 7, and
    // an original price of 0 leaves the discount at 55. With PRC trusted, 8.126 is first rounded
    // to 8.13, and the discount of 81.3 follows from the rounded price.
    const Row rows[] = {
        {"amt sets price, discount reset", "AMT", false, 10, 10, 90, 3, 27, 9, 9, 100, 27},
        {"amt keeps discount from prices", "AMT", true, 10, 10, 100, 3, 27, 10, 9, 90, 27},
        {"amt with qty 0 keeps price", "AMT", false, 10, 7, 70, 0, 5, 7, 7, 100, 5},
        {"amt with qty 0 keep-disc", "AMT", true, 10, 7, 80, 0, 5, 10, 7, 70, 5},
        {"amt with oprc 0 keeps disc", "AMT", true, 0, 1, 55, 2, 4, 0, 2, 55, 4},
        {"prc derives 8-decimal disc", "PRC", false, 9.99, 8.88, 100, 2, 0, 9.99, 8.88, 88.88888889, 17.76},
        {"prc rounds to price digits", "PRC", true, 10.004, 8.126, 100, 1, 0, 10, 8.13, 81.3, 8.13},
        {"prc with oprc 0 takes unrounded prc", "PRC", true, 0, 3.333, 40, 3, 0, 3.333, 3.333, 100, 10},
        {"disc without keep resets to 100", "DISC", false, 10, 0, 80, 2, 0, 10, 10, 100, 20},
        {"disc with keep applies", "DISC", true, 10, 0, 85, 3, 0, 10, 8.5, 85, 25.5},
        {"return line comes out positive", "PRC", false, -10, -8, 100, 2, 0, 10, 8, 80, 16},
        {"unknown trust changes nothing", "QTY", false, -1, -2, -3, 4, -5, -1, -2, -3, -5},
    };
    BillCommonDispatcher d;
    for (const Row &r : rows) {
        SaleItem s;
        s.trust_column = QString::fromUtf8(r.trust);
        s.oprc = r.oprc;
        s.prc = r.prc;
        s.disc = r.disc;
        s.qty = r.qty;
        s.amt = r.amt;
        // The item is recalculated in place: the returned reference has to be the argument itself,
        // so callers may use either one.
        SaleItem &out = d.calculationItem(r.keepDisc, s);
        EXPECT_EQ(&out, &s) << r.name;
        EXPECT_NEAR(s.oprc, r.wOprc, 1e-9) << r.name;
        EXPECT_NEAR(s.prc, r.wPrc, 1e-9) << r.name;
        EXPECT_NEAR(s.disc, r.wDisc, 1e-9) << r.name;
        EXPECT_NEAR(s.amt, r.wAmt, 1e-9) << r.name;
        EXPECT_EQ(s.qty, r.qty) << r.name;
    }
}

TEST_F(LineRecalc, PriceDigitsSettingIsReadAtEachCall)
{
    // One dispatcher serves both settings, so a digit count remembered from construction or from
    // the first call would fail here.
    BillCommonDispatcher d;
    SaleItem s;
    s.trust_column = QStringLiteral("PRC");
    s.oprc = 10;
    s.prc = 3.14159;
    s.qty = 1;
    setPriceDigits(4);
    d.calculationItem(false, s);
    EXPECT_DOUBLE_EQ(s.prc, 3.1416);
    // The first call wrote 3.1416 back into the item, so the raw price has to be set again before
    // rounding to one digit.
    s.prc = 3.14159;
    setPriceDigits(1);
    d.calculationItem(false, s);
    EXPECT_DOUBLE_EQ(s.prc, 3.1);
    EXPECT_DOUBLE_EQ(s.amt, 3.1);
}

TEST_F(LineRecalc, ZeroResultsAreNeverNegativeZero)
{
    BillCommonDispatcher d;
    SaleItem s;
    s.trust_column = QStringLiteral("DISC");
    // A negative zero price, and a zero multiplied by the quantity of -3, would both carry a minus
    // sign into the results.
    s.oprc = -0.0;
    s.disc = 100;
    s.qty = -3;
    d.calculationItem(true, s);
    // The sign bit is tested because -0.0 == 0.0 holds, so an equality check would not notice a
    // negative zero.
    EXPECT_FALSE(std::signbit(s.prc));
    EXPECT_FALSE(std::signbit(s.amt));
}

TEST_F(LineRecalc, MaxAmountBindsBothSigns)
{
    BillCommonDispatcher d;
    // The ceiling itself is still allowed, for either sign, and raises no toast; 1e12 is just 0.01
    // above it and is refused.
    EXPECT_TRUE(d.checkMaxAmt(999999999999.99));
    EXPECT_TRUE(d.checkMaxAmt(-999999999999.99));
    EXPECT_EQ(toastText(), QString());
    for (double a : {1e12, -1e12}) {
        // The previous toast is cleared first, otherwise the second amount could pass on the
        // message left by the first.
        LoadingManager::dismiss();
        EXPECT_FALSE(d.checkMaxAmt(a)) << a;
        EXPECT_EQ(toastText(), QStringLiteral("保存失败，单据金额最大为999,999,999,999.99")) << a;
    }
}

TEST(UnitHelperRatio, FactorsBetweenUnitIndexes)
{
    // A unit's ratio counts units of the one before it: a box is 12 pieces and a case is 10 boxes,
    // so a case is 10 * 12 = 120 pieces.
    const QList<Unit> three = {billUnit(0, "个", 1), billUnit(1, "箱", 12), billUnit(2, "件", 10)};
    const QList<Unit> two = {billUnit(0, "个", 1), billUnit(1, "箱", 12)};
    // With BACKWARD the ratio is read the other way round: one main unit holds 1000 of this unit,
    // so 0 to 1 multiplies by 1000.
    const QList<Unit> twoBack = {billUnit(0, "个", 1), billUnit(1, "克", 1000, "BACKWARD")};
    const QList<Unit> one = {billUnit(0, "个", 1)};
    struct Row {
        const char *name;
        const QList<Unit> *units;
        int64_t from, to;
        double want;
    };
    // The wanted value is the factor that turns a quantity in the from unit into one in the to
    // unit. An index that the list does not hold gives a neutral 1.
    const Row rows[] = {
        {"same unit", &three, 1, 1, 1},
        {"single unit", &one, 0, 1, 1},
        {"main to box", &two, 0, 1, 1.0 / 12},
        {"box to main", &two, 1, 0, 12},
        {"two units: 1 to 2", &two, 1, 2, 1},
        {"two units: 0 to 2", &two, 0, 2, 1},
        {"backward main to gram", &twoBack, 0, 1, 1000},
        {"backward gram to main", &twoBack, 1, 0, 0.001},
        {"box to case", &three, 1, 2, 0.1},
        {"case to box", &three, 2, 1, 10},
        {"case to main", &three, 2, 0, 120},
        {"main to case", &three, 0, 2, 1.0 / 120},
    };
    for (const Row &r : rows)
        EXPECT_NEAR(UnitHelper::calculateTransformUnitRatio(r.from, r.to, *r.units), r.want, 1e-12) << r.name;
    EXPECT_NEAR(3 * UnitHelper::calculateTransformUnitRatio(0, 1, two), 0.25, 1e-12);
    EXPECT_NEAR(2 * UnitHelper::calculateTransformUnitRatio(1, 0, two), 24, 1e-12);
}

TEST(UnitHelperRatio, ZeroRatioDoesNotDivideByZero)
{
    // Going from piece to box normally divides by the box ratio, here 0. Only a finite result is
    // required, not a particular value.
    const QList<Unit> broken = {billUnit(0, "个", 1), billUnit(1, "箱", 0)};
    EXPECT_TRUE(std::isfinite(UnitHelper::calculateTransformUnitRatio(0, 1, broken)));
}

TEST(UnitHelperText, NamesAndUnitSetText)
{
    const QList<Unit> three = {billUnit(0, "个", 1), billUnit(1, "箱", 12), billUnit(2, "件", 10)};
    // Each larger unit is described by its direct predecessor, so the case reads as 10 boxes and
    // not as 120 pieces. The fractional ratio 2.6 further down is shown rounded, as 3.
    EXPECT_EQ(UnitHelper::getMultipleUnitNameString(three), QStringLiteral("个, 箱(12个), 件(10箱)"));
    EXPECT_EQ(UnitHelper::getMultipleUnitNameString({billUnit(0, "斤", 1)}), QStringLiteral("斤"));
    EXPECT_EQ(UnitHelper::getMultipleUnitNameString({billUnit(0, "个", 1), billUnit(1, "盒", 2.6)}),
              QStringLiteral("个, 盒(3个)"));
    EXPECT_EQ(UnitHelper::getPreUnitName(2, three), QStringLiteral("箱"));
    // The main unit has no predecessor, and an index past the end of the list finds none either;
    // both give an empty name.
    EXPECT_EQ(UnitHelper::getPreUnitName(0, three), QString());
    EXPECT_EQ(UnitHelper::getPreUnitName(2, {billUnit(0, "个", 1)}), QString());
    // An unknown index yields a neutral unit with a forward ratio of 1, not a failure, so callers
    // cannot tell from the call alone that nothing matched.
    const Unit none = UnitHelper::getUnitByUnitIndex(5, three);
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(none.name, QString());
    EXPECT_EQ(none.ratio_direction, QStringLiteral("FORWARD"));
    EXPECT_EQ(none.ratio_forward, 1.0);
    EXPECT_EQ(UnitHelper::getUnitByUnitIndex(1, three).name, QStringLiteral("箱"));
}

// One goods item (id 7, SKU 70) with pieces and boxes of 12, stocked in warehouse 1.
Skus billStockSkus(double pieces)
{
    Skus s;
    s.base.id = 7;
    s.unit_list = {billUnit(0, "个", 1), billUnit(1, "箱", 12)};
    SpecUnitSkuItem sku;
    sku.product_sku_id = 70;
    s.spec_unit_sku_list = {sku};
    Stock row;
    row.product_sku_id = 70;
    row.house_id = 1;
    // Both entries describe the same goods, once in pieces and once in boxes: 24 pieces are also 2
    // boxes, not 2 boxes more.
    row.unit_stocks = {UnitStocks{.unit_index = 0, .cur_stock = pieces}, UnitStocks{.unit_index = 1, .cur_stock = pieces / 12}};
    s.stock_list = {row};
    return s;
}

TEST(StockShortage, KeysLookupsAndUnits)
{
    BillProductStockDispatcher d;
    const QString key = BillProductStockDispatcher::stockKey(7, 70, 1, QString(), QString());
    // Empty trailing parts keep their separators, so the key always has the same number of fields.
    EXPECT_EQ(key, QStringLiteral("7-70-1--"));
    Skus noSkus;
    noSkus.base.id = 7; // empty SKU list is passed over
    const QList<Skus> list = {noSkus, billStockSkus(24)};
    EXPECT_TRUE(d.installSkuStock(key, 71, 7, list).isEmpty());
    EXPECT_TRUE(d.installSkuStock(key, 70, 8, list).isEmpty());
    auto found = d.installSkuStock(key, 70, 7, list);
    ASSERT_TRUE(found.contains(key));
    EXPECT_EQ(found[key].stocks, (QList<double>{24, 2}));
    const QString otherHouse = BillProductStockDispatcher::stockKey(7, 70, 2, QString(), QString());
    // The warehouse reaches the lookup only through the key. One without a stock row still gets an
    // entry, with a zero for each unit.
    EXPECT_EQ(d.installSkuStock(otherHouse, 70, 7, list)[otherHouse].stocks, (QList<double>{0, 0}));

    d.stockMap.insert(found);
    d.installBillItemQty(key, d.qtyMap, 0, 6);
    const BillQtyItem sum = d.installBillItemQty(key, d.qtyMap, 1, 1);
    EXPECT_EQ(sum.unitIndex, 1);
    EXPECT_NEAR(sum.qty, 1.5, 1e-12); // 6 pieces + 1 box, in boxes
    // The result is the quantity needed minus the stock, 1.5 - 2 boxes, so a negative value means
    // there is enough. A key with neither stock nor quantity gives 0.
    EXPECT_NEAR(d.compareStockQtyDiff(key), -0.5, 1e-12);
    EXPECT_EQ(d.compareStockQtyDiff(otherHouse), 0.0);
    d.resetValue();
    EXPECT_TRUE(d.stockMap.isEmpty() && d.qtyMap.isEmpty() && d.oldQtyMap.isEmpty() && d.shortNames.isEmpty());
}

TEST(StockShortage, ModifiedReturnCountsWhatTheBillTookBefore)
{
    struct Row {
        double before, after;
        bool shortStock;
    };
    // Stock is 5 pieces. Changing 10 to 12 needs 2 more and fits, while 10 to 20 needs 10 more and
    // falls short. Without an earlier quantity, 5 uses the stock up exactly and 6 is too many.
    for (const Row r : {Row{10, 12, false}, Row{10, 20, true}, Row{0, 6, true}, Row{0, 5, false}}) {
        // Quantities add up under a key, so each row needs its own dispatcher.
        BillProductStockDispatcher d;
        const QString key = BillProductStockDispatcher::stockKey(7, 70, 1, QString(), QString());
        d.stockMap.insert(d.installSkuStock(key, 70, 7, {billStockSkus(5)}));
        d.installBillItemQty(key, d.qtyMap, 0, r.after); // a return line takes goods out: +qty
        if (r.before > 0)
            d.installBillItemQty(key, d.oldQtyMap, 0, r.before);
        EXPECT_EQ(d.compareStockQtyDiff(key) > 1e-7, r.shortStock) << r.before << "->" << r.after;
    }
}

TEST(StockShortage, MissingUnitStockFallsBackToMainUnit)
{
    BillProductStockDispatcher d;
    const QString key = BillProductStockDispatcher::stockKey(7, 70, 1, QString(), QString());
    BillStockItem item;
    // Two units but only one stock figure: index 1 has no entry of its own, so its stock must be
    // derived as 24 / 12 = 2 boxes.
    item.stocks = {24};
    item.units = {billUnit(0, "个", 1), billUnit(1, "箱", 12)};
    d.stockMap.insert(key, item);
    d.installBillItemQty(key, d.qtyMap, 1, 3);
    EXPECT_NEAR(d.compareStockQtyDiff(key), 1.0, 1e-12); // 3 boxes against 2
}

} // namespace
