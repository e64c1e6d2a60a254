// The sale's amounts: activities, whole-bill discount, other cost and cash rounding.
#include "cashier_fixture.h"
#include "ui/pages/shared/preferential_helper.h"

using namespace cashiertest;

// One cart for a spend-and-save activity, with the reduction and hints it must give. The amounts
// become separate lines of the same activity, so thresholds are measured against their sum. The
// expected tips are compared in order, the reached step before the next one.
struct CashierActivityCase {
    const char *name;
    std::vector<double> lineAmts; // lines of activity 7
    // Each pair is the amount to reach, then the amount taken off.
    std::vector<std::pair<double, double>> rules;
    double reduced;
    QStringList tips;
};
// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
inline void PrintTo(const CashierActivityCase &c, std::ostream *os) { *os << c.name; }

class CashierActivityTest : public CashierFixture, public ::testing::WithParamInterface<CashierActivityCase> {};

// Runs one cart per case and checks the bill's reduction, the hints, the total and the marks left
// on each line.
TEST_P(CashierActivityTest, StepAndHintsFollowTheReachedThreshold)
{
    const CashierActivityCase &c = GetParam();
    makeCashier();
    QList<SaleItem> lines;
    int64_t id = 3001;
    for (double amt : c.lineAmts) {
        SaleItem l = cashierLine(id++, 1, amt);
        // The activity starts without rules. The case's own are appended in their listed order,
        // which matters because the order decides the step that wins.
        cashierActivity(l, 7, {});
        for (const auto &r : c.rules)
            l.activity->activity_info->activity_full_disc_rules.append(
                ActivityFullDiscRules{.full_amt = r.first, .reduce_amt = r.second});
        chooserActivityMarks(l);
        lines.append(l);
    }
    putCart(lines);
    EXPECT_DOUBLE_EQ(base().activity_amt, c.reduced);
    EXPECT_EQ(logic->activityTips, c.tips);
    // With 150 in the cart and 10 off, the total is 140.
    EXPECT_DOUBLE_EQ(base().total_amt, INumber::toDoubleFromDoubleNumber(2, base().bill_amt - c.reduced));
    for (const SaleItem &l : logic->sale().items) {
        // Activity lines carry a detail even when no threshold is reached; its reduction is then
        // not above zero. Once a step is reached, every line must have a positive share, as both
        // the 60 and the 50 line do.
        ASSERT_TRUE(l.activity_detail.has_value());
        const bool reached = c.reduced > 0;
        EXPECT_EQ(l.activity_detail->activity_reduce_amt > 0, reached) << c.name;
    }
}

// With 150 against steps 100 and 200, the first is reached and the second is 50 away. Listed as
// 200 then 100, a cart of 250 reaches both but takes 10 off, not 30, as the later entry wins. A
// cart of 50 is then hinted towards 200, the first entry not reached, though 100 is nearer.
INSTANTIATE_TEST_SUITE_P(
    Rules, CashierActivityTest,
    ::testing::Values(
        CashierActivityCase{"between", {150}, {{100, 10}, {200, 30}}, 10,
                     {QStringLiteral("已享/满100减10"), QStringLiteral("再加50元，可享/满200减30")}},
        CashierActivityCase{"top", {250}, {{100, 10}, {200, 30}}, 30, {QStringLiteral("已享/满200减30")}},
        CashierActivityCase{"below", {99.99}, {{100, 10}, {200, 30}}, 0, {QStringLiteral("再加0.01元，可享/满100减10")}},
        CashierActivityCase{"two lines together", {60, 50}, {{100, 10}}, 10, {QStringLiteral("已享/满100减10")}},
        // Taken in the order the activity lists them: the last one reached wins, the next is hinted.
        CashierActivityCase{"listed highest first", {250}, {{200, 30}, {100, 10}}, 10, {QStringLiteral("已享/满100减10")}},
        CashierActivityCase{"listed highest first, between", {150}, {{200, 30}, {100, 10}}, 10,
                     {QStringLiteral("已享/满100减10")}},
        CashierActivityCase{"listed highest first, below both", {50}, {{200, 30}, {100, 10}}, 0,
                     {QStringLiteral("再加150元，可享/满200减30")}}),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so spaces and
        // commas are replaced: "listed highest first, between" becomes
        // "listed_highest_first__between". The results must also stay unique.
        std::string n = info.param.name;
        std::replace_if(n.begin(), n.end(), [](char ch) { return ch == ' ' || ch == ','; }, '_');
        return n;
    });

// Puts three unlike lines in one cart: a members-only activity, a time-limited one and a flagged
// negative line.
TEST_F(CashierFixture, ActivityLinesCountOnlyWhileShownAndTimeLimitedDetailIsDropped)
{
    makeCashier();
    // At 120 this line would pass the threshold of 100, so the missing reduction comes from the
    // customer scope and not from the amount.
    SaleItem full = cashierLine(3001, 1, 120);
    cashierActivity(full, 7, {{100, 10}}, 2, /*scope members only*/ 2);
    SaleItem limited = cashierLine(3002, 2, 3);
    cashierActivity(limited, 8, {}, 1);
    SaleItem negative = cashierLine(3003, -1, 5.005, "f");
    // The third decimal makes the order visible: -5.005 rounds to -5.01 first, and the reversed
    // sign then adds 5.01 to the bill.
    negative.amt = -5.005;
    putCart({full, limited, negative});
    // The walk-in customer does not get a members-only activity.
    EXPECT_DOUBLE_EQ(base().activity_amt, 0.0);
    EXPECT_TRUE(logic->activityTips.isEmpty());
    // The time-limited line loses its activity detail but stays in the cart at its price of 3,
    // adding 2 x 3 = 6.
    EXPECT_FALSE(logic->sale().items.at(1).activity_detail.has_value());
    EXPECT_DOUBLE_EQ(logic->sale().items.at(1).prc, 3.0);
    // A line flagged "f" enters with the sign of its rounded amount reversed: 120 + 6 + 5.01.
    EXPECT_DOUBLE_EQ(base().bill_amt, 131.01);
}

// One stored rounding type applied to one amount. The small change is what is taken off, so total
// = amount - small change, and it is negative when rounding goes up: 12.36 - (-0.04) = 12.4.
struct CashierRoundingCase {
    // The raw stored setting: 1 drops the cents, 2 drops everything below the whole yuan, 3 rounds
    // to the nearest tenth and 4 to the nearest whole. The values 0 and 99 act like 1.
    int64_t storedType;
    double amount;
    double smallChange;
    double total;
};
inline void PrintTo(const CashierRoundingCase &c, std::ostream *os) { *os << "type " << c.storedType << " on " << c.amount; }

class CashierRoundingTest : public CashierFixture, public ::testing::WithParamInterface<CashierRoundingCase> {};

// Applies the rounding, then removes it, and expects the untouched amount back.
TEST_P(CashierRoundingTest, EveryWayOfCashRounding)
{
    const CashierRoundingCase &c = GetParam();
    // The setting is stored before the controller is made, as in the other cases here that change
    // bill settings.
    billSetting(Json{{"small_change_type", c.storedType}, {"enable_small_change", 1}});
    makeCashier();
    putCart({cashierLine(3001, 1, c.amount)});
    logic->doSmallChange();
    EXPECT_TRUE(logic->isDoSmallChange());
    EXPECT_DOUBLE_EQ(base().small_change_amt, c.smallChange);
    EXPECT_DOUBLE_EQ(base().total_amt, c.total);
    EXPECT_TRUE(logic->hasAdditional());
    logic->removeSmallChange();
    EXPECT_DOUBLE_EQ(base().small_change_amt, 0.0);
    EXPECT_DOUBLE_EQ(base().total_amt, c.amount);
}

// The two amounts for type 4 show both directions: 12.36 goes down to 12, while a half, 12.5, goes
// up to 13.
INSTANTIATE_TEST_SUITE_P(Ways, CashierRoundingTest,
                         ::testing::Values(
                             // A stored 0 reads as the settings reader reads it everywhere: wipe the cents.
                             CashierRoundingCase{0, 12.36, 0.06, 12.3}, CashierRoundingCase{1, 12.36, 0.06, 12.3},
                             CashierRoundingCase{2, 12.36, 0.36, 12.0}, CashierRoundingCase{3, 12.36, -0.04, 12.4},
                             CashierRoundingCase{4, 12.36, 0.36, 12.0}, CashierRoundingCase{4, 12.5, -0.5, 13.0},
                             CashierRoundingCase{99, 12.36, 0.06, 12.3}));

// Rounding is worked out again after each change to the bill, never carried over as a fixed
// amount.
TEST_F(CashierFixture, RoundingIsRedoneAfterALaterDiscountAndOtherCost)
{
    billSetting(Json{{"small_change_type", 2}});
    makeCashier();
    putCart({cashierLine(3001, 1, 101.01)});
    logic->doSmallChange();
    EXPECT_DOUBLE_EQ(base().total_amt, 101.0);
    // Stands in for the number input. It replies only to the discount prompt, so a prompt of
    // another type would get no value and change nothing. The 9.5 entered is in tenths and becomes
    // the ratio 0.95.
    amountAnswer = [](BillInputType t, double, std::function<void(double)> done) {
        if (t == BillInputType::disc)
            done(9.5);
    };
    logic->gotoSetDiscount();
    logic->discountLogic->gotoSetCustomDiscount(DiscountType::disc);
    // 101.01 x 0.95 = 95.9595 -> 95.96, then the dimes are wiped.
    EXPECT_DOUBLE_EQ(base().disc, 0.95);
    EXPECT_DOUBLE_EQ(base().disc_amt, 95.96);
    EXPECT_DOUBLE_EQ(base().small_change_amt, 0.96);
    EXPECT_DOUBLE_EQ(base().total_amt, 95.0);
    amountAnswer = [](BillInputType t, double, std::function<void(double)> done) {
        if (t == BillInputType::expressAmt)
            done(8.5);
    };
    logic->inputOtherCost();
    EXPECT_DOUBLE_EQ(base().express_amt, 8.5);
    // The other cost joins before rounding: 95.96 + 8.5 = 104.46, so 0.46 is dropped and 104
    // remains.
    EXPECT_DOUBLE_EQ(base().small_change_amt, 0.46);
    EXPECT_DOUBLE_EQ(base().total_amt, 104.0);
    logic->removeExpressAmt();
    // Without the cost the bill is back at 95.96, and rounding again drops 0.96.
    EXPECT_DOUBLE_EQ(base().total_amt, 95.0);
}

// A ratio and a fixed reduction replace each other; they do not add up.
TEST_F(CashierFixture, WholeBillDiscountByRatioAndByAmount)
{
    makeCashier();
    putCart({cashierLine(3001, 2, 50)});
    logic->gotoSetDiscount();
    logic->discountLogic->onChoose(0.8, DiscountType::disc);
    EXPECT_DOUBLE_EQ(base().disc_amt, 80.0);
    EXPECT_DOUBLE_EQ(base().total_amt, 80.0);
    ASSERT_EQ(logic->preferentials.size(), 2); // the total leads even a single row
    EXPECT_EQ(logic->preferentials[1].title, QStringLiteral("整单折扣"));
    EXPECT_DOUBLE_EQ(logic->preferentials[1].amount, 20.0);

    // The 15 comes off the full 100, not off the discounted 80. The ratio is then derived from the
    // result, 85 / 100 = 0.85.
    logic->discountLogic->onChoose(15, DiscountType::preferentialAmt);
    EXPECT_EQ(logic->discountLogic->discountType, DiscountType::preferentialAmt);
    EXPECT_DOUBLE_EQ(base().preferential_amt, 15.0);
    EXPECT_DOUBLE_EQ(base().disc_amt, 85.0);
    EXPECT_DOUBLE_EQ(base().disc, 0.85);
    ASSERT_EQ(logic->preferentials.size(), 2);
    EXPECT_EQ(logic->preferentials[1].title, QStringLiteral("整单立减"));
    // A later line keeps the reduction as an amount.
    putCart({cashierLine(3001, 2, 50), cashierLine(3002, 1, 10)});
    // The bill is now 110 and still loses exactly 15. Had the 0.85 ratio been kept instead, this
    // would be 93.5.
    EXPECT_DOUBLE_EQ(base().disc_amt, 95.0);
    logic->removePreferentialAmt();
    EXPECT_DOUBLE_EQ(base().total_amt, 110.0);
    EXPECT_FALSE(logic->hasAdditional());
}

// A reduction may push the bill below zero; the check comes only when the cashier goes to collect.
TEST_F(CashierFixture, ReductionOnAZeroBillGoesNegativeAndCollectingIsRefused)
{
    makeCashier();
    putCart({cashierLine(3001, 1, 0)});
    logic->gotoSetDiscount();
    logic->discountLogic->onChoose(10, DiscountType::preferentialAmt);
    EXPECT_DOUBLE_EQ(base().disc_amt, -10.0);
    // A bill of 0 allows no ratio of discounted to full amount, so the discount reads 0.
    EXPECT_DOUBLE_EQ(base().disc, 0.0);
    logic->gotoCollectMoney();
    EXPECT_EQ(toast(), QStringLiteral("收款金额不可以小于0！"));
    // The refusal comes before any sale is posted.
    EXPECT_EQ(cloud.requestCount(kSaleCreate), 0u);
}

// Ratios above 1 raise the price, and neither a preset nor a typed value is refused or capped.
TEST_F(CashierFixture, DiscountAboveTenZheIsTakenAsItCustomOrPreset)
{
    billSetting(Json{{"bill_discount_values", {0.9, 1.2}}});
    makeCashier();
    putCart({cashierLine(3001, 1, 100)});
    logic->gotoSetDiscount();
    DiscountLogic *d = logic->discountLogic;
    ASSERT_EQ(d->discountValues().size(), 2);
    // Presets are chosen by position, so 1 picks 1.2 and 100 becomes 120.
    d->choosePreset(1, DiscountType::disc);
    EXPECT_EQ(toast(), QString());
    EXPECT_DOUBLE_EQ(base().disc, 1.2);
    EXPECT_DOUBLE_EQ(base().total_amt, 120.0);
    // Taking a discount closes its page, and the count goes up once for each choice.
    EXPECT_EQ(pagesClosed, 1);

    // Typed values are in tenths while presets are ratios: 10.5 becomes 1.05.
    amountAnswer = [](BillInputType, double, std::function<void(double)> done) { done(10.5); };
    d->gotoSetCustomDiscount(DiscountType::disc);
    EXPECT_DOUBLE_EQ(base().disc, 1.05);
    EXPECT_DOUBLE_EQ(base().total_amt, 105.0);
    EXPECT_EQ(pagesClosed, 2);
    d->gotoAddDiscount(DiscountType::disc);
    // The added value goes to the end of the presets as a ratio; the list is not sorted.
    EXPECT_EQ(d->discountValues(), (QList<double>{0.9, 1.2, 1.05}));
}

// A line sold below its retail price (a member or price-level price, no line discount of its own)
// is a goods saving at the cashier; a single row is led by its total too.
TEST_F(CashierFixture, MemberPriceBelowRetailIsAGoodsSaving)
{
    makeCashier();
    // Three at 8 against a retail price of 10 save 3 x 2 = 6.
    SaleItem l = cashierLine(3001, 3, 8);
    PrcDetail retail;
    retail.custom_prc1 = 10;
    l.prc_detail = retail;
    putCart({l});
    ASSERT_EQ(logic->preferentials.size(), 2);
    EXPECT_EQ(logic->preferentials[0].title, QStringLiteral("优惠合计"));
    EXPECT_EQ(logic->preferentials[1].title, QStringLiteral("商品优惠"));
    EXPECT_DOUBLE_EQ(logic->preferentials[1].amount, 6.0);
    logic->gotoSetDiscount();
    logic->discountLogic->onChoose(0.5, DiscountType::disc);
    ASSERT_EQ(logic->preferentials.size(), 3);
    EXPECT_EQ(logic->preferentials[0].title, QStringLiteral("优惠合计"));
    // Half off the 24 saves 12, and the goods saving of 6 is still counted, giving 18.
    EXPECT_DOUBLE_EQ(logic->preferentials[0].amount, 18.0);
}

// ---- the discount breakdown (PreferentialHelper) ----

namespace {


// Builds a line for the breakdown. A negative starting price means "same as the selling price",
// and without a retail price the line gets no price record, so it can show no goods saving.
SaleItem prefLine(double qty, double prc, std::optional<double> retail, double oprc = -1)
{
    SaleItem l;
    l.qty = qty;
    l.prc = prc;
    l.oprc = oprc < 0 ? prc : oprc; // the line's own starting price, not the retail one
    l.amt = qty * prc;
    if (retail) {
        PrcDetail d;
        d.custom_prc1 = *retail;
        l.prc_detail = d;
    }
    return l;
}

// The bill amounts are given by hand and not calculated from the lines, so each case must keep
// them consistent itself. The expected rows are in display order, with the total first.
struct PrefCase {
    const char *name;
    QList<SaleItem> lines;
    double billAmt, discAmt, preferentialAmt, activityAmt, smallChange;
    QList<Preferential> rows;
};

} // namespace

// Checks the helper on hand-built sales, without a cashier or storage.
TEST(PreferentialHelperTest, RowsAndTotalsByCase)
{
    const QString total = QStringLiteral("优惠合计"), goods = QStringLiteral("商品优惠"), round = QStringLiteral("抹零");
    // In "every row" the whole-bill discount is what the activity does not explain: 90 - 72 - 10 =
    // 8. With 2 x 5 on goods, 10 from the activity and 0.5 of rounding, the total is 28.5. In
    // "each line rounded" the line's 0.999 counts as 1.00, so 1.5 - 1.00 leaves 0.5. Rounding up
    // counts against the savings: 1 - 0.2 = 0.8.
    const QList<PrefCase> cases = {
        {"no discount", {prefLine(2, 5, 5)}, 10, 10, 0, 0, 0, {}},
        // A single row is led by the total too.
        {"only rounding", {prefLine(1, 10.3, 10.3)}, 10.3, 10.3, 0, 0, 0.3, {{total, 0.3}, {round, 0.3}}},
        // A member price below retail, without a discount of the line's own, is a goods saving.
        {"member price", {prefLine(3, 8, 10)}, 24, 24, 0, 0, 0, {{total, 6}, {goods, 6}}},
        {"above retail adds nothing", {prefLine(1, 12, 10), prefLine(2, 4.5, 5)}, 21, 21, 0, 0, 0, {{total, 1}, {goods, 1}}},
        {"no price detail adds nothing", {prefLine(1, 8, std::nullopt, 10)}, 8, 8, 0, 0, 0, {}},
        {"each line rounded", {prefLine(3, 0.333, 0.5)}, 1, 1, 0, 0, 0, {{total, 0.5}, {goods, 0.5}}},
        {"reduction hides the ratio", {prefLine(1, 100, 100)}, 100, 85, 15, 0, 0,
         {{total, 15}, {QStringLiteral("整单立减"), 15}}},
        {"every row", {prefLine(2, 45, 50)}, 90, 72, 0, 10, 0.5,
         {{total, 28.5}, {QStringLiteral("整单折扣"), 8}, {goods, 10}, {QStringLiteral("满减"), 10}, {round, 0.5}}},
        {"rounding up stays", {prefLine(1, 9, 10)}, 9, 9, 0, 0, -0.2, {{total, 0.8}, {goods, 1}, {round, -0.2}}},
    };
    for (const PrefCase &c : cases) {
        // Adds the case name to failures, since all cases share the same checks.
        SCOPED_TRACE(c.name);
        Sale s;
        s.items = c.lines;
        s.base.bill_amt = c.billAmt;
        s.base.disc_amt = c.discAmt;
        s.base.preferential_amt = c.preferentialAmt;
        s.base.activity_amt = c.activityAmt;
        s.base.small_change_amt = c.smallChange;
        // A failed size check leaves only this lambda, so indexing stays within both lists and the
        // remaining cases still run.
        const auto expectRows = [](const QList<Preferential> &got, const QList<Preferential> &want) {
            ASSERT_EQ(got.size(), want.size());
            for (qsizetype i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].title, want[i].title) << i;
                // The amounts are sums of doubles, so they are compared with a small tolerance.
                EXPECT_NEAR(got[i].amount, want[i].amount, 1e-9) << i;
            }
        };
        expectRows(PreferentialHelper::getPreferentials(s), c.rows);
    }
}
