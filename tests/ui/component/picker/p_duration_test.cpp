/*
 * Tests the date and time picker from its value type up to its wheels. PDuration holds the six
 * fields, DateItemModel says which columns a mode has, and TimeUtils builds the list of values for
 * a column. TimeDatePickerState joins them: it keeps one list per column within the bounds and, on
 * each turn, recomputes the lists and moves values that no longer fit. TimeDatePickerView puts
 * wheels on top of that state and reports the new value.
 */
#include "ui/component/picker/time_date_picker_view.h"

#include <gtest/gtest.h>

namespace {

// Both ends are included, and a start above the end gives an empty list.
QList<int> pdRange(int a, int b)
{
    QList<int> out;
    for (int i = a; i <= b; ++i)
        out << i;
    return out;
}

TEST(PDuration, TextsAndComparisonFollowTheMode)
{
    const PDuration a(2024, 5, 9, 18, 7, 3);
    EXPECT_EQ(a.getDateTimeString(DateMode::YMD), "2024-05-09");
    EXPECT_EQ(a.getDateTimeString(DateMode::YMDHMS), "2024-05-09"); // date modes compare dates only
    EXPECT_EQ(a.getDateTimeString(DateMode::HM), "18:07");
    EXPECT_EQ(a.getDateTimeString(DateMode::HMS), "18:07:03");
    const PDuration laterTime(2024, 5, 9, 23, 0, 0);
    // A mode with date columns ignores the time even when it shows hours: 18:07 and 23:00 on the
    // same day are equal. Only the pure time modes tell them apart.
    EXPECT_EQ(a.compareTo(laterTime, DateMode::YMDHM), 0);
    EXPECT_EQ(a.compareTo(laterTime, DateMode::HM), -1);
    EXPECT_EQ(PDuration(2024, 5, 10).compareTo(PDuration(2024, 5, 1), DateMode::YMD), 1);
    EXPECT_EQ(PDuration(2024, 3, 31).compareTo(PDuration(2024, 3, 30), DateMode::YM), 1); // hidden day counts
    EXPECT_TRUE(PDuration().isEmpty());
    EXPECT_EQ(a.toString(), "PDuration{year: 2024, month: 5, day: 9, hour: 18, minute: 7, second: 3}");
}

TEST(PDuration, ColumnModelsAndListBuilders)
{
    const DateItemModel ym = DateItemModel::parse(DateMode::YM);
    EXPECT_TRUE(ym.year && ym.month && !ym.day && !ym.hour);
    EXPECT_EQ(ym.length(), 2);
    EXPECT_EQ(DateItemModel::parse(DateMode::YMDHMS).length(), 6);
    const DateItemModel ms = DateItemModel::parse(DateMode::MS);
    EXPECT_TRUE(ms.minute && ms.second && !ms.hour && !ms.year);
    EXPECT_EQ(DateItemModel::parse(DateMode::H).length(), 1);
    // Limits outside the natural range are cut to it, so 0 to 20 becomes months 1 to 12. Limits
    // inside it are kept, as the lower 5 for minutes shows.
    EXPECT_EQ(TimeUtils::calcMonth(0, 20), pdRange(1, 12));
    EXPECT_EQ(TimeUtils::calcHour(-3, 40), pdRange(0, 23));
    EXPECT_EQ(TimeUtils::calcMinAndSecond(5, 90), pdRange(5, 59));
    struct Row { int year, month, days; };
    // 1900 and 2000 cover the century rule: a year divisible by 100 is a leap year only if it is
    // also divisible by 400.
    for (const Row r : {Row{2024, 2, 29}, Row{2023, 2, 28}, Row{1900, 2, 28}, Row{2000, 2, 29}, Row{2024, 4, 30},
                        Row{2024, 12, 31}}) {
        EXPECT_EQ(TimeUtils::_calcDateCount(r.year, r.month), r.days) << r.year << "-" << r.month;
        // calcDay() is asked for days up to 31 and cuts the list at the end of the month.
        EXPECT_EQ(TimeUtils::calcDay(r.year, r.month, 0, 31).last(), r.days);
    }
    EXPECT_EQ(Suffix().getSingle(DatePickerType::Hour), "时");
}

TEST(TimeDatePickerState, BoundsLimitTheWheelsAndTurnsRecomputeThem)
{
    const PDuration minD(2023, 5, 14), maxD(2024, 5, 21);
    // The arguments are the initial value, then the upper bound, then the lower one.
    TimeDatePickerState s(PDuration(2024, 6, 30), maxD, minD, DateItemModel::parse(DateMode::YMD));
    EXPECT_EQ(s.lists().year, QList<int>({2023, 2024}));
    EXPECT_EQ(s.selectData().year, 2024);
    EXPECT_EQ(s.lists().month, pdRange(1, 5)); // June is not in the list: the first value is taken
    EXPECT_EQ(s.selectData().month, 1);
    EXPECT_EQ(s.lists().day, pdRange(1, 31));
    // The month became January, which has 31 days, so the initial day 30 still fits and is kept.
    EXPECT_EQ(s.selectData().day, 30);

    // The second argument is a position in the wheel's current list, not a value. The result names
    // the wheels that need refilling.
    const auto changed = s.setPicker(DatePickerType::Year, 0); // 2023
    EXPECT_TRUE(changed.contains(DatePickerType::Month));
    EXPECT_EQ(s.lists().month, pdRange(5, 12));
    EXPECT_EQ(s.selectData().month, 5); // 1 is below the new list
    // The month has just become May 2023, the month of the lower bound, so the days now start at
    // 14. The chosen 30 lies within the new list and stays.
    EXPECT_EQ(s.lists().day, pdRange(14, 31));
    EXPECT_EQ(s.selectData().day, 30);
}

TEST(TimeDatePickerState, MonthEndsFollowTheMonthAndLeapYears)
{
    struct Row { int year; int expectDay; };
    for (const Row r : {Row{2024, 29}, Row{2023, 28}}) {
        // The bounds lie far from the tested years, so only the calendar limits the days.
        TimeDatePickerState s(PDuration(r.year, 1, 31), PDuration(2100, 0, 0), PDuration(1900, 0, 0),
                              DateItemModel::parse(DateMode::YMD));
        s.setPicker(DatePickerType::Month, 1); // February
        EXPECT_EQ(s.lists().day.last(), r.expectDay);
        // A turn moves a value that no longer fits to the nearer end of the list. This differs
        // from the initial value, where a month above the list became the first entry.
        EXPECT_EQ(s.selectData().day, r.expectDay) << r.year; // 31 is past the end: the last day
        s.setPicker(DatePickerType::Month, 2); // March again: the day stays
        // The 31 chosen at first is not remembered: March offers it again, but the day stays where
        // February put it.
        EXPECT_EQ(s.selectData().day, r.expectDay);
    }
    // Leap day to a common year on the year wheel.
    TimeDatePickerState leap(PDuration(2024, 2, 29), PDuration(2100, 0, 0), PDuration(1900, 0, 0),
                             DateItemModel::parse(DateMode::YMD));
    // The year list starts at the lower bound, so the position of 2025 has to be looked up.
    leap.setPicker(DatePickerType::Year, int(leap.lists().year.indexOf(2025)));
    EXPECT_EQ(leap.selectData(), PDuration(2025, 2, 28));
}

TEST(TimeDatePickerState, YearMonthModelStillKeepsADay)
{
    TimeDatePickerState s(PDuration(2024, 3, 17), PDuration(2100, 0, 0), PDuration(1900, 0, 0),
                          DateItemModel::parse(DateMode::YM));
    // The day has no wheel in this mode but stays part of the value, and comparing by year and
    // month still takes it into account.
    EXPECT_EQ(s.selectData().day, 17);
    EXPECT_FALSE(s.lists().day.isEmpty());
}

TEST(TimeDatePickerState, HourBoundsHoldOnEveryTurnMinutesOnlyAtTheBoundHours)
{
    // Only the time fields are set, and the minute bounds belong to their hours: 9:30 limits the
    // minutes at 9, and 18:15 limits them at 18.
    TimeDatePickerState s(PDuration(0, 0, 0, 9, 45), PDuration(0, 0, 0, 18, 15), PDuration(0, 0, 0, 9, 30),
                          DateItemModel::parse(DateMode::HM));
    EXPECT_EQ(s.lists().hour, pdRange(9, 18));
    EXPECT_EQ(s.lists().minute, pdRange(30, 59));
    EXPECT_EQ(s.selectData().minute, 45);
    s.setPicker(DatePickerType::Hour, 9); // 18
    EXPECT_EQ(s.lists().minute, pdRange(0, 15));
    // 45 is past the new end, so the last minute is taken.
    EXPECT_EQ(s.selectData().minute, 15);
    s.setPicker(DatePickerType::Hour, 3); // 12
    // 12 lies strictly between the bound hours, so all sixty minutes return.
    EXPECT_EQ(s.lists().minute, pdRange(0, 59));
    EXPECT_EQ(s.lists().hour, pdRange(9, 18));
}

TEST(TimeDatePickerView, LabelsAndTheirSizes)
{
    EXPECT_EQ(TimeDatePickerView::label(5, DatePickerType::Month, false), "5月");
    // With the last argument true, the unit is left off the number.
    EXPECT_EQ(TimeDatePickerView::label(5, DatePickerType::Month, true), "5");
    EXPECT_EQ(TimeDatePickerView::label(2024, DatePickerType::Year, false), "2024年");
    EXPECT_EQ(TimeDatePickerView::labelFontSize("", false), 18);
    EXPECT_EQ(TimeDatePickerView::labelFontSize("2024年", false), 26);
    EXPECT_EQ(TimeDatePickerView::labelFontSize("2024年", true), 20);
    // Longer texts get smaller type: 5 characters 26, 7 characters 20, 10 characters 18 and 13
    // characters 10. An empty text gets 18, not the largest size.
    EXPECT_EQ(TimeDatePickerView::labelFontSize("1234567", false), 20);
    EXPECT_EQ(TimeDatePickerView::labelFontSize("1234567890", false), 18);
    EXPECT_EQ(TimeDatePickerView::labelFontSize("1234567890123", false), 10);
}

TEST(TimeDatePickerView, TurningAWheelRefillsTheOthersAndReportsTheValue)
{
    PDuration last;
    int reports = 0;
    TimeDatePickerView view({.initData = PDuration(2024, 1, 31),
                             .maxDate = PDuration(2100, 0, 0),
                             .minDate = PDuration(1900, 0, 0),
                             .model = DateItemModel::parse(DateMode::YMD),
                             .onChanged = [&](const PDuration &v) { last = v, ++reports; }});
    ASSERT_TRUE(view.wheel(DatePickerType::Month));
    EXPECT_EQ(view.wheel(DatePickerType::Day)->items().size(), 31);
    view.wheel(DatePickerType::Month)->scrollBy(1);
    // One turn gives one report, although the day wheel was refilled and its value moved from 31
    // to 29 as well.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(last, PDuration(2024, 2, 29));
    EXPECT_EQ(view.wheel(DatePickerType::Day)->items().size(), 29);
    EXPECT_EQ(view.wheel(DatePickerType::Day)->items().at(view.wheel(DatePickerType::Day)->currentIndex()), "29日");
    // Columns outside the model have no wheel, so callers must expect a null pointer.
    EXPECT_EQ(view.wheel(DatePickerType::Hour), nullptr);
    view.wheel(DatePickerType::Month)->scrollBy(-5); // stops at the first row: the list does not loop
    EXPECT_EQ(last.month, 1);
}

} // namespace
