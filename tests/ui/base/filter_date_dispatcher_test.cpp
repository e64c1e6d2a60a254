/*
 * Pins the clock to chosen days and checks the date presets that FilterDateDispatcher builds from
 * it: their ranges, titles, display texts, reload and JSON form. The dispatcher takes today from
 * IDateTime, so a test calls at() before it asks for an item; an item made earlier keeps its old
 * dates until it is reloaded. The clock, the translation tables and the locale are set through
 * static calls and outlive a test, so they are put back afterwards. DateBar shows the same items
 * driving a small widget.
 */
#include "ui/base/filter_date_dispatcher.h"

#include "common/i18n/i18n_text.h"
#include "common/utils/i_date_time.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FilterDateTest : public ::testing::Test {
protected:
    void at(int y, int m, int d)
    {
        // Half a minute before midnight, so a preset that rounded the time up or added even a
        // minute would land on the next day.
        const QDateTime t(QDate(y, m, d), QTime(23, 59, 30));
        IDateTime::setClockForTest([t] { return t; });
    }
    // An empty function takes the pinned clock away, so the day chosen here does not carry over
    // into the next test.
    void TearDown() override { IDateTime::setClockForTest({}); }
    FilterDateDispatcher fdd;
};

TEST_F(FilterDateTest, PresetsAcrossMonthAndYearEnds)
{
    // Dates are written as yyyyMMdd, the form in which an item holds begin and end.
    struct Row {
        QDate today;
        const char *yesterday, *thisMonthBegin, *thisMonthEnd, *lastBegin, *lastEnd, *customBegin, *customEnd;
    };
    // The expected values follow three rules. The custom range runs from 30 days before today to 7
    // days after it. This month starts on the 1st and ends 7 days after today, but no later than
    // the month's last day. Last month is the whole calendar month. For 2024-02-25, today plus 7
    // is 2024-03-03, so the custom range ends there while this month stops at 20240229. The two
    // rows for March 1 differ by the leap day: yesterday is 20240229 in 2024 and 20230228 in 2023.
    const Row rows[] = {
        {{2024, 1, 1}, "20231231", "20240101", "20240108", "20231201", "20231231", "20231202", "20240108"},
        {{2024, 2, 25}, "20240224", "20240201", "20240229", "20240101", "20240131", "20240126", "20240303"},
        {{2024, 5, 10}, "20240509", "20240501", "20240517", "20240401", "20240430", "20240410", "20240517"},
        {{2024, 3, 1}, "20240229", "20240301", "20240308", "20240201", "20240229", "20240131", "20240308"},
        {{2023, 3, 1}, "20230228", "20230301", "20230308", "20230201", "20230228", "20230130", "20230308"},
        {{2024, 1, 15}, "20240114", "20240101", "20240122", "20231201", "20231231", "20231216", "20240122"},
        {{2023, 12, 28}, "20231227", "20231201", "20231231", "20231101", "20231130", "20231128", "20240104"},
    };
    for (const Row &r : rows) {
        at(r.today.year(), r.today.month(), r.today.day());
        // Added to each failure message, since the loop runs the same checks for every row.
        const std::string when = r.today.toString(Qt::ISODate).toStdString();
        const TimeItem today = fdd.installTodayItem();
        EXPECT_EQ(today.begin, FilterDateDispatcher::dayText(r.today)) << when;
        EXPECT_EQ(today.end, today.begin) << when;
        EXPECT_EQ(fdd.installYesterdayItem().begin, r.yesterday) << when;
        const TimeItem month = fdd.installThisMonthItem();
        EXPECT_EQ(month.begin, r.thisMonthBegin) << when;
        EXPECT_EQ(month.end, r.thisMonthEnd) << when;
        const TimeItem last = fdd.installLastMonthItem();
        EXPECT_EQ(last.begin, r.lastBegin) << when;
        EXPECT_EQ(last.end, r.lastEnd) << when;
        const TimeItem custom = fdd.installCustomBeforeAfterTimeItem();
        EXPECT_EQ(custom.begin, r.customBegin) << when;
        EXPECT_EQ(custom.end, r.customEnd) << when;
        // Compares whole items, so the title and types must agree as well as the dates.
        EXPECT_EQ(custom, fdd.installCustomBillTimeItem()) << when;
    }
}

TEST_F(FilterDateTest, ItemsTitlesAndTexts)
{
    at(2024, 5, 1);
    const TimeItem today = fdd.installTodayItem();
    EXPECT_TRUE(today.enable);
    EXPECT_EQ(today.index, 0);
    EXPECT_EQ(today.remark, QStringLiteral("今日"));
    EXPECT_EQ(today.timeSubType, TimeSubType::today);
    EXPECT_EQ(today.timeType, TimeType::day);
    EXPECT_TRUE(fdd.isTodyItem(today));
    // Only the end moves, to the next day; the subtype still says today, so isTodyItem has to look
    // at the range too.
    TimeItem longer = today;
    longer.end = QStringLiteral("20240502");
    EXPECT_FALSE(fdd.isTodyItem(longer));

    EXPECT_EQ(FilterDateDispatcher::formatShowDateTime(today), QStringLiteral("今日 2024.05.01"));
    // A month item shows just its month, although on May 1 its range is 20240501 to 20240508.
    EXPECT_EQ(FilterDateDispatcher::formatShowDateTime(fdd.installThisMonthItem()), QStringLiteral("本月 2024.05"));
    const TimeItem custom = fdd.installCustomItem(QStringLiteral("20240401"), QStringLiteral("20240508"));
    EXPECT_EQ(custom.remark, QStringLiteral("自定义"));
    EXPECT_EQ(FilterDateDispatcher::formatShowDateTime(custom), QStringLiteral("2024.04.01 至 2024.05.08"));
    // A custom range is split into its two dates without the joiner, while a single day stays one
    // entry with its title.
    EXPECT_EQ(FilterDateDispatcher::formatShowDateTimeMay2Lines(custom), QStringList({"2024.04.01", "2024.05.08"}));
    EXPECT_EQ(FilterDateDispatcher::formatShowDateTimeMay2Lines(today), QStringList({"今日 2024.05.01"}));

    // A user's custom range reloads to the default range; a tomorrow item comes back unchanged.
    EXPECT_EQ(fdd.reloadTimeItem(custom), fdd.installCustomBeforeAfterTimeItem());
    // Made by relabelling the custom item, so its dates are not tomorrow's; getting it back equal
    // shows that reload leaves this subtype's dates alone.
    TimeItem tomorrow = custom;
    tomorrow.timeSubType = TimeSubType::tomorrow;
    tomorrow.remark = QStringLiteral("明日");
    EXPECT_EQ(fdd.reloadTimeItem(tomorrow), tomorrow);
    // The day moves on after the item was made on May 1, so the reload must compute from the
    // current clock and give June 3.
    at(2024, 6, 3);
    EXPECT_EQ(fdd.reloadTimeItem(today).begin, QStringLiteral("20240603"));

    const auto three = fdd.fetchFixedTimeItems();
    // With true, last month is inserted before this month, so index 2 changes its meaning between
    // the two lists.
    const auto four = fdd.fetchFixedTimeItems(true);
    ASSERT_EQ(three.size(), 3);
    ASSERT_EQ(four.size(), 4);
    EXPECT_EQ(three[2].timeSubType, TimeSubType::thisMonth);
    EXPECT_EQ(four[2].timeSubType, TimeSubType::lastMonth);
    EXPECT_EQ(FilterDateDispatcher::fetchTitleName(TimeSubType::nextYear), QStringLiteral("明年"));
    EXPECT_EQ(FilterDateDispatcher::fetchTitleName(TimeSubType::lastYear), QStringLiteral("上年"));
}

// The preset titles and the range joiner follow the language; "自定义" stays as it is.
TEST_F(FilterDateTest, TitlesGoThroughTheTranslation)
{
    // The table does hold an entry for "自定义", so the unchanged custom title below shows that it is
    // not looked up, rather than that a translation was lacking.
    I18nText::registerTable("en_US", {{"今日", "Today"}, {"本月", "This month"}, {"自定义", "Custom"}, {"至", "to"}});
    I18nText::setLocale("en", "US");
    at(2024, 5, 1);
    EXPECT_EQ(FilterDateDispatcher::fetchTitleName(TimeSubType::today), QStringLiteral("Today"));
    EXPECT_EQ(fdd.installThisMonthItem().remark, QStringLiteral("This month"));
    EXPECT_EQ(FilterDateDispatcher::fetchTitleName(TimeSubType::custom), QStringLiteral("自定义"));
    EXPECT_EQ(FilterDateDispatcher::formatShowDateTime(fdd.installCustomItem("20240401", "20240508")),
              QStringLiteral("2024.04.01 to 2024.05.08"));
    EXPECT_EQ(FilterDateDispatcher::formatShowDateTime(fdd.installTodayItem()), QStringLiteral("Today 2024.05.01"));
    // The other tests compare Chinese titles, so the table and the locale must not stay behind.
    I18nText::clearTables();
    I18nText::setLocale("zh", "CN");
}

// The example date bar: one button per fixed preset, the chosen period's text beside them.
class DateBar : public QWidget {
public:
    DateBar()
    {
        auto *lay = new QHBoxLayout(this);
        for (const TimeItem &item : FilterDateDispatcher().fetchFixedTimeItems(true)) {
            auto *b = new QPushButton(item.remark, this);
            buttons << b;
            lay->addWidget(b);
            // The item is captured by value because the loop variable is gone by the time of a
            // click. A button therefore keeps the period worked out when the bar was built, even
            // if the day changes later.
            connect(b, &QPushButton::clicked, this, [this, item] { choose(item); });
        }
        lay->addWidget(shown = new QLabel(this));
        // Comes after the label is created, because choose() writes into it.
        choose(FilterDateDispatcher().installTodayItem());
    }
    void choose(const TimeItem &item)
    {
        current = item;
        shown->setText(FilterDateDispatcher::formatShowDateTime(item));
    }
    TimeItem current;
    QList<QPushButton *> buttons;
    QLabel *shown;
};

TEST_F(FilterDateTest, ExampleDateBar)
{
    // Must come before the bar is built, since its constructor already computes all the periods.
    at(2024, 1, 1);
    DateBar bar;
    bar.show();
    QStringList titles;
    for (auto *b : bar.buttons)
        titles << b->text();
    EXPECT_EQ(titles, QStringList({"今日", "昨日", "上月", "本月"}));
    EXPECT_EQ(bar.shown->text(), QStringLiteral("今日 2024.01.01"));
    // Index 2 is last month. Seen from 2024-01-01 that is December 2023, so the choice crosses the
    // year end in both the text and the range.
    QTest::mouseClick(bar.buttons[2], Qt::LeftButton);
    EXPECT_EQ(bar.shown->text(), QStringLiteral("上月 2023.12"));
    EXPECT_EQ(bar.current.end, QStringLiteral("20231231"));
}

TEST_F(FilterDateTest, TimeItemCopyForm)
{
    at(2024, 5, 1);
    const TimeItem month = fdd.installThisMonthItem();
    EXPECT_EQ(TimeItem::fromJson(month.toJson()), month);
    // The number 1 counts as true; a missing, null or false value gives false.
    EXPECT_TRUE(TimeItem::fromJson(Json{{"enable", 1}}).enable);
    EXPECT_FALSE(TimeItem::fromJson(Json::object()).enable);
    EXPECT_FALSE(TimeItem::fromJson(Json{{"enable", nullptr}}).enable);
    EXPECT_FALSE(TimeItem::fromJson(Json{{"enable", false}}).enable);
    // An array has no fields to read, and the result is an item with default values instead of an
    // error.
    const TimeItem junk = TimeItem::fromJson(Json::array());
    EXPECT_EQ(junk.begin, QString());
    EXPECT_EQ(junk.index, 0);
}

} // namespace
