// The texts of the activity pages: pills, dates with week days, scope, status and goods prices.
#include "ui/pages/marketing/common/marketing_texts.h"

#include <gtest/gtest.h>

namespace {

// Fixes the range at March 2025 and the hours at 08:00:00 to 20:00:59, so two results can differ
// only through the repeat type and the day list passed in.
ActivityBase marketingTextsBase(int64_t repeatType, const QString &days)
{
    ActivityBase b;
    b.start_date = QStringLiteral("2025-03-01");
    b.end_date = QStringLiteral("2025-03-31");
    b.start_time = QStringLiteral("08:00:00");
    b.end_time = QStringLiteral("20:00:59");
    b.repeat_type = repeatType;
    b.repeat_week_days = days;
    return b;
}

TEST(MarketingTexts, DiscountAndRulePills)
{
    struct Row {
        std::optional<double> disc;
        QString pill;
    };
    // A whole discount loses its decimals, 85.0 giving 85%, while 88.5 keeps its half. An unset
    // discount still yields one pill, reading 0%, rather than an empty list.
    for (const Row &r : {Row{85.0, QStringLiteral("折扣 85%")}, Row{88.5, QStringLiteral("折扣 88.5%")},
                         Row{90.0, QStringLiteral("折扣 90%")}, Row{std::nullopt, QStringLiteral("折扣 0%")}}) {
        Marketing m;
        m.activity_base.type = 1;
        m.activity_base.disc = r.disc;
        EXPECT_EQ(MarketingTexts::pills(m), QStringList{r.pill});
    }
    // Type 2 builds its pills from the rules, one per rule in list order. 200 and 25.5 show that
    // amounts follow the same rule as discounts: decimals appear only when there are some.
    Marketing full;
    full.activity_base.type = 2;
    ActivityFullDiscRules a, b;
    a.full_amt = 100;
    a.reduce_amt = 10;
    b.full_amt = 200;
    b.reduce_amt = 25.5;
    full.activity_full_disc_rules = {a, b};
    EXPECT_EQ(MarketingTexts::pills(full), (QStringList{QStringLiteral("满100减10"), QStringLiteral("满200减25.5")}));
}

TEST(MarketingTexts, DatesWithWeekDaysAndTheOtherTerms)
{
    // Repeat type 2 adds the day names. The desktop text joins them straight to the end date, the
    // phone text puts "; " between.
    const ActivityBase weekly = marketingTextsBase(2, QStringLiteral("1,3,5"));
    EXPECT_EQ(MarketingTexts::desktopDatesText(weekly), QStringLiteral("2025-03-01 至 2025-03-31周一，周三，周五"));
    EXPECT_EQ(MarketingTexts::phoneDatesText(weekly), QStringLiteral("2025-03-01 至 2025-03-31; 周一，周三，周五"));
    // The phone form writes "1, 3, 5": the blanks are trimmed.
    EXPECT_EQ(MarketingTexts::desktopDatesText(marketingTextsBase(2, QStringLiteral("1, 3, 5"))),
              QStringLiteral("2025-03-01 至 2025-03-31周一，周三，周五"));
    // The day list stays filled while the repeat type is 1, which proves that the type decides:
    // days left over from a weekly setting must not reach the text.
    const ActivityBase daily = marketingTextsBase(1, QStringLiteral("1,3,5"));
    EXPECT_EQ(MarketingTexts::desktopDatesText(daily), QStringLiteral("2025-03-01 至 2025-03-31"));
    EXPECT_EQ(MarketingTexts::phoneDatesText(daily), QStringLiteral("2025-03-01 至 2025-03-31"));
    EXPECT_EQ(MarketingTexts::listTimeText(daily), QStringLiteral("2025.03.01~2025.03.31"));
    EXPECT_EQ(MarketingTexts::timesText(daily), QStringLiteral("08:00:00 至 20:00:59"));
    EXPECT_EQ(MarketingTexts::scopeText(1), QStringLiteral("全部顾客"));
    EXPECT_EQ(MarketingTexts::scopeText(2), QStringLiteral("店铺会员"));
    struct Row {
        int64_t status;
        QString list, detail;
    };
    // The two status texts differ on purpose for 2, and for a value outside 1 to 3: with 0 the
    // list falls back to the ended text, the detail says the status is unknown.
    for (const Row &r : {Row{1, QStringLiteral("未开始"), QStringLiteral("未开始")}, Row{2, QStringLiteral("进行中"), QStringLiteral("已开始")},
                         Row{3, QStringLiteral("已结束"), QStringLiteral("已结束")}, Row{0, QStringLiteral("已结束"), QStringLiteral("未知状态")}}) {
        EXPECT_EQ(MarketingTexts::listStatusText(r.status), r.list);
        EXPECT_EQ(MarketingTexts::detailStatusText(r.status), r.detail);
    }
    EXPECT_EQ(MarketingTexts::typeText(1), QStringLiteral("限时折扣"));
    EXPECT_EQ(MarketingTexts::typeText(2), QStringLiteral("满减"));
}

TEST(MarketingTexts, GoodsPrices)
{
    struct Row {
        double min1, max1, min2, max2;
        int digits;
        QString retail, member;
    };
    // A member minimum of 0 beside a maximum of 12.5 still gives 12.50; only the row with both at
    // 0 gives an empty text. Retail 3 and 5.5 differ and so form a range, but member 2.8 and 9
    // show the lower price alone.
    const Row rows[] = {
        {12.5, 12.5, 0, 12.5, 2, QStringLiteral("12.50"), QStringLiteral("12.50")},
        {12.5, 12.5, 0, 0, 3, QStringLiteral("12.500"), QString()},
        {3, 5.5, 2.8, 9, 2, QStringLiteral("3.00~5.50"), QStringLiteral("2.80")},
    };
    for (const Row &r : rows) {
        ProductTransItem p;
        p.min_custom_prc1 = r.min1;
        p.max_custom_prc1 = r.max1;
        p.min_custom_prc2 = r.min2;
        p.max_custom_prc2 = r.max2;
        EXPECT_EQ(MarketingTexts::retailPriceText(p, r.digits), r.retail);
        EXPECT_EQ(MarketingTexts::memberPriceText(p, r.digits), r.member);
    }
}

} // namespace
