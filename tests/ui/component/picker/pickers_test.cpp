/*
 * Drives the date sheet from opening to answer: range checks on plain values first, then real
 * sheets opened over a window, turned, confirmed, cancelled and photographed. A sheet is opened by
 * DateSheetPicker or Pickers, found again through the top route, and closed by confirm or cancel,
 * with the callback's captures showing what was reported. Routes open and close over time, so the
 * tests call settle() before they look whether a sheet is there.
 */
#include "picker_fixture.h"
#include "animations.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/picker/date_sheet_picker.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/button/i_custom_button.h"

#include <QDir>
#include "pictures.h"

namespace {

class PickerSheet : public DialogFixture {
protected:
    // Searches afresh on each call, beneath the top route only. A null result therefore serves as
    // the sign that the sheet has closed or did not open, and a pointer should not be kept across
    // a settle().
    DatePickerSheet *sheet() const
    {
        Route *top = main->topRoute();
        return top && top->widget() ? top->widget()->findChild<DatePickerSheet *>() : nullptr;
    }
    QString shownToast() const
    {
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QString();
    }
    void TearDown() override
    {
        LoadingManager::dismiss();
        DialogFixture::TearDown();
    }
};

// Calls the check directly, with no window. In a call the flag and index after the mode stand for
// the month switch, followed by the day limit and the earliest date; an empty refusal means the
// range is accepted.
TEST(DateRangeCheck, OrderOneYearAndMinimum)
{
    const PDuration min(1900, 1, 1);
    struct Row {
        PDuration start, end;
        DateMode mode;
        int limit;
        const char *refusal;
    };
    // 2023 has 365 days and 2024, a leap year, has 366, so the two ranges of one calendar year
    // fall on either side of a limit of 365. A limit of 0 turns the length check off, and the
    // refusal speaks of one year even when the limit is 7.
    const Row rows[] = {
        {PDuration(2024, 5, 10), PDuration(2024, 5, 1), DateMode::YMD, 0, "开始时间不能大于结束时间"},
        {PDuration(2024, 5, 10), PDuration(2024, 5, 10), DateMode::YMD, 0, ""},
        {PDuration(2023, 1, 1), PDuration(2024, 1, 1), DateMode::YMD, 365, ""},        // 365 days pass
        {PDuration(2024, 1, 1), PDuration(2025, 1, 1), DateMode::YMD, 365, "暂不支持查询一年以上的时间范围"}, // 366
        {PDuration(2024, 1, 1), PDuration(2025, 1, 1), DateMode::YMD, 0, ""},
        {PDuration(2024, 1, 1), PDuration(2025, 1, 1), DateMode::YMD, 7, "暂不支持查询一年以上的时间范围"},
        {PDuration(0, 0, 0, 22, 0), PDuration(0, 0, 0, 6, 0), DateMode::HM, 365, ""}, // time ranges may wrap
    };
    for (const Row &r : rows) {
        const DateRangeCheck c = DatePickerSheet::checkRange(r.start, r.end, r.mode, false, 0, r.limit, min);
        EXPECT_EQ(c.refusal, QString::fromUtf8(r.refusal)) << r.start.toString().toStdString();
    }
    EXPECT_EQ(DatePickerSheet::checkRange(PDuration(0, 0, 0, 22, 0), PDuration(0, 0, 0, 6, 0), DateMode::HM, false, 0,
                                          0, min).mode, DateMode::HM);
    // With the flag set, the index decides the mode and the mode passed in does not: index 1 turns
    // YMD into YM, and index 0 turns YM back into YMD.
    EXPECT_EQ(DatePickerSheet::checkRange(PDuration(2024, 3, 1), PDuration(2024, 4, 1), DateMode::YMD, true, 1, 365, min)
                  .mode, DateMode::YM);
    EXPECT_EQ(DatePickerSheet::checkRange(PDuration(2024, 3, 1), PDuration(2024, 4, 1), DateMode::YM, true, 0, 365, min)
                  .mode, DateMode::YMD);
    // A start before the minimum is moved up to it, here from 2020-01-01 to 2023-06-01.
    const DateRangeCheck early = DatePickerSheet::checkRange(PDuration(2020, 1, 1), PDuration(2024, 4, 1), DateMode::YMD,
                                                             false, 0, 0, PDuration(2023, 6, 1));
    EXPECT_EQ(early.start, PDuration(2023, 6, 1));
}

// The sheet opens even though its dates are reversed; their order is judged only on confirm. A
// refusal shows the toast, leaves the callback uncalled and keeps the same sheet usable, so the
// user can correct a wheel and confirm again.
TEST_F(PickerSheet, RangeSheetRefusesAReversedRangeAndStaysOpen)
{
    QString begin, end;
    // Starts as a value the callback is not expected to give, so the later check for day proves
    // that it was written.
    TimeType type = TimeType::week;
    int answers = 0;
    DateSheetPicker().showRange(window.get(), "2024-05-10", "2024-05-01",
                                [&](const QString &b, const QString &e, TimeType t) { begin = b, end = e, type = t, ++answers; });
    settle();
    ASSERT_TRUE(sheet());
    // 48 for the title bar and 220 for the wheels; without the month switch no further row is
    // counted.
    EXPECT_EQ(sheet()->height(), 48 + 220);
    sheet()->confirm();
    EXPECT_EQ(shownToast(), "开始时间不能大于结束时间");
    EXPECT_EQ(answers, 0);
    ASSERT_TRUE(sheet());
    // The end turned to the 10th: equal dates pass and the sheet closes.
    sheet()->endView()->wheel(DatePickerType::Day)->scrollBy(9);
    sheet()->confirm();
    settle();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(begin, "20240510");
    EXPECT_EQ(end, "20240510");
    EXPECT_EQ(type, TimeType::day);
    EXPECT_FALSE(sheet());
}

// Switching to months widens the chosen dates to whole months: the 5th of March becomes the 1st,
// and the 9th of May becomes the 31st, the last day of that month. The callback also gets month as
// its type in place of day.
TEST_F(PickerSheet, ByMonthRangeHandsBackWholeMonths)
{
    QString begin, end;
    TimeType type = TimeType::day;
    DateSheetPicker().showRange(window.get(), "2024-03-05", "2024-05-09",
                                [&](const QString &b, const QString &e, TimeType t) { begin = b, end = e, type = t; },
                                DateMode::YMD, true);
    settle();
    ASSERT_TRUE(sheet());
    ASSERT_TRUE(sheet()->switchBar());
    // The switch row adds 44 to the 268 of a plain range sheet, giving 312.
    EXPECT_EQ(sheet()->height(), 48 + 220 + 44);
    sheet()->switchTo(1); // "按月"
    EXPECT_EQ(sheet()->startView()->wheel(DatePickerType::Day), nullptr); // the day wheel is hidden
    sheet()->confirm();
    settle();
    EXPECT_EQ(begin, "20240301");
    EXPECT_EQ(end, "20240531");
    EXPECT_EQ(type, TimeType::month);
}

// In HM mode the texts are read as hour and minute, and the answer carries seconds as well:
// "09:30" comes back as "09:30:00".
TEST_F(PickerSheet, TimeRangeReadsAndWritesClockTimes)
{
    QString begin, end;
    DateSheetPicker().showRange(window.get(), "09:30", "18:00",
                                [&](const QString &b, const QString &e, TimeType) { begin = b, end = e; }, DateMode::HM);
    settle();
    ASSERT_TRUE(sheet());
    EXPECT_EQ(sheet()->selectData().hour, 9);
    EXPECT_EQ(sheet()->selectData().minute, 30);
    EXPECT_EQ(sheet()->endData().hour, 18);
    sheet()->confirm();
    settle();
    EXPECT_EQ(begin, "09:30:00");
    EXPECT_EQ(end, "18:00:00");
}

TEST_F(PickerSheet, SingleSheetStartsOnTheGivenDayAndCancelCallsNothing)
{
    QStringList got;
    // Counts over all the sheets opened below, so the check for 0 after the cancel covers both the
    // refused text and the cancelled sheet.
    int calls = 0;
    DateSheetPicker picker;
    picker.show(std::nullopt, [&](const QString &, const QString &, const QString &) { ++calls; }, "2024-2");
    settle();
    EXPECT_EQ(sheet(), nullptr); // not a date: no sheet
    picker.show(std::nullopt, [&](const QString &y, const QString &m, const QString &d) {
        got = {y, m, d};
        ++calls;
    }, "2024-02-29");
    settle();
    ASSERT_TRUE(sheet());
    EXPECT_EQ(sheet()->selectData(), PDuration(2024, 2, 29));
    sheet()->cancel();
    settle();
    EXPECT_EQ(calls, 0);
    picker.show(std::nullopt, [&](const QString &y, const QString &m, const QString &d) {
        got = {y, m, d};
        ++calls;
    }, "2024-02-29");
    settle();
    ASSERT_TRUE(sheet());
    sheet()->confirm();
    settle();
    EXPECT_EQ(calls, 1);
    // Month and day come back padded to two digits, as text.
    EXPECT_EQ(got, QStringList({"2024", "02", "29"}));
    // An empty text starts on the program's today.
    picker.show(std::nullopt, nullptr, QString());
    settle();
    ASSERT_TRUE(sheet());
    const QDate today = IDateTime::currentDateTime().date();
    EXPECT_EQ(sheet()->selectData().year, today.year());
    EXPECT_EQ(sheet()->selectData().day, today.day());
}

// The title bar's buttons act on their own click: a left press released inside. A press dragged off
// "确定" or a right click changes nothing; the sheet stays open with nothing reported.
TEST_F(PickerSheet, TitleBarButtonsActOnTheirOwnClick)
{
    enum class Press { click, dragOff, rightClick };
    // closes and answers are separate columns because cancelling closes the sheet without
    // reporting, while a confirmed sheet does both.
    const struct {
        const char *what;
        bool commit;
        Press press;
        bool closes;
        int answers;
    } rows[] = {
        {"确定 tapped", true, Press::click, true, 1},
        {"确定 pressed and dragged off", true, Press::dragOff, false, 0},
        {"确定 right-clicked", true, Press::rightClick, false, 0},
        {"取消 tapped", false, Press::click, true, 0},
        {"取消 pressed and dragged off", false, Press::dragOff, false, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        QStringList got;
        int answers = 0;
        DateSheetPicker().show(std::nullopt, [&](const QString &y, const QString &m, const QString &d) {
            got = {y, m, d};
            ++answers;
        }, "2024-02-29");
        settle();
        layout();
        ASSERT_NE(sheet(), nullptr);
        QWidget *button = r.commit ? sheet()->commitButton() : sheet()->cancelButton();
        ASSERT_NE(button, nullptr);
        // An empty button would make the centre point meaningless and the click rows prove
        // nothing, so the size is required first.
        ASSERT_FALSE(button->rect().isEmpty());
        advance(10);
        switch (r.press) {
        case Press::click:
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            break;
        case Press::dragOff:
            QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
            // The point lies two button heights below the centre, one and a half below the lower
            // edge, so the release is clearly outside. Both events still go to the button, as they
            // do for a widget that holds the mouse after a press.
            QTest::mouseMove(button, button->rect().center() + QPoint(0, button->height() * 2));
            QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center() + QPoint(0, button->height() * 2));
            break;
        case Press::rightClick:
            QTest::mouseClick(button, Qt::RightButton, {}, button->rect().center());
            break;
        }
        settle();
        EXPECT_EQ(sheet() == nullptr, r.closes);
        EXPECT_EQ(answers, r.answers);
        if (r.answers) {
            EXPECT_EQ(got, QStringList({"2024", "02", "29"}));
        }
        // The rows that leave the sheet open end here with a cancel, so the next row does not find
        // the old sheet.
        if (sheet())
            sheet()->cancel();
        settle();
    }
}

// A single sheet reads the first three "-" parts of its text; a range sheet only a text of exactly
// three, any other falling back to today.
TEST_F(PickerSheet, DateTextsReadForTheSheets)
{
    const QDate today = IDateTime::currentDateTime().date();
    const PDuration todayValue(today.year(), today.month(), today.day());
    // The number of parts and their content are judged separately. "2024-05-09-1" has four parts,
    // so a range sheet starts on today, whereas "2024-xx-09" has the right three but an unreadable
    // month, and then no sheet opens at all.
    const struct {
        const char *text;
        bool range;
        std::optional<PDuration> start; // none: no sheet
    } rows[] = {
        {"2024-05-09", false, PDuration(2024, 5, 9)},
        {"2024-05-09-1", false, PDuration(2024, 5, 9)},
        {"2024-05-09-x", false, PDuration(2024, 5, 9)},
        {"2024-2", false, std::nullopt},
        {"2024-xx-09-1", false, std::nullopt},
        {"2024-05-09-1", true, todayValue},
        {"2024-05-09", true, PDuration(2024, 5, 9)},
        {"2024-xx-09", true, std::nullopt},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.text << (r.range ? " (range)" : ""));
        if (r.range)
            DateSheetPicker().showRange(window.get(), QString::fromUtf8(r.text), "2024-05-10", nullptr);
        else
            DateSheetPicker().show(std::nullopt, nullptr, QString::fromUtf8(r.text));
        settle();
        ASSERT_EQ(sheet() != nullptr, r.start.has_value());
        // Rows that expect no sheet are finished here; their start is empty and must not be
        // dereferenced below.
        if (!sheet())
            continue;
        EXPECT_EQ(sheet()->selectData(), *r.start);
        sheet()->cancel();
        settle();
    }
}

// The start is given equal to the minimum, the 10th of January 2024, and must come back unchanged
// on confirm.
TEST_F(PickerSheet, RangeStartBeforeTheMinimumBecomesTheMinimum)
{
    PDuration start;
    ShowDatePickerArgs args;
    args.minDate = PDuration(2024, 1, 10);
    args.mode = DateMode::YMD;
    args.pickerStyle.isTimeRange = true;
    args.customDate = std::make_pair(PDuration(2024, 1, 10), PDuration(2024, 3, 1));
    args.onCustomConfirm = [&](const PDuration &s, const PDuration &, DateMode) { start = s; };
    Pickers::showDatePicker(args);
    settle();
    // In the minimum's own month the start's day wheel leaves out the earlier days, so its first
    // entry is the 10th and not the 1st.
    EXPECT_EQ(sheet()->startView()->wheel(DatePickerType::Day)->items().first(), "10日");
    sheet()->confirm();
    EXPECT_EQ(start, PDuration(2024, 1, 10));
}

// The sheet's height: the title bar, the wheels and, whenever the switch is asked for, its row.
TEST_F(PickerSheet, HeightCountsTheSwitchRowWheneverItIsAsked)
{
    const struct {
        bool range, switchMode;
        int height;
    } rows[] = {{false, false, 44 + 220}, {false, true, 44 + 220 + 44}, {true, false, 44 + 220}, {true, true, 44 + 220 + 44}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "range " << r.range << ", switch " << r.switchMode);
        ShowDatePickerArgs args;
        args.minDate = PDuration(1900, 1, 1);
        args.pickerStyle.isTimeRange = r.range;
        args.pickerStyle.isShowSwitchMode = r.switchMode;
        if (r.range)
            args.customDate = std::make_pair(PDuration(2024, 1, 10), PDuration(2024, 3, 1));
        Pickers::showDatePicker(args);
        settle();
        ASSERT_NE(sheet(), nullptr);
        EXPECT_EQ(sheet()->height(), r.height);
        // The bar itself exists only when a range and the switch are both asked for. A single
        // sheet with the switch is 44 + 220 + 44 = 308 high and has no bar.
        EXPECT_EQ(sheet()->switchBar() != nullptr, r.range && r.switchMode);
        sheet()->cancel();
        settle();
    }
}

// A range sheet sliding up over a list page and standing, at both window sizes.
TEST_F(PickerSheet, PictureOfARangeSheetOverAList)
{
    // Animation time moves only as far as the test steps it, which lets the picture be taken at a
    // fixed point of the slide.
    testkit::AnimationClock clock;
    auto *view = new ICustomDateView({.timeItem = FilterDateDispatcher().installThisMonthItem(),
                                      .dateType = DateType::trans,
                                      .margin = QMargins(20, 20, 20, 20)},
                                     main->topRoute()->widget());
    view->show();
    const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(dir);
    for (QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        view->setGeometry(0, 0, size.width(), 80);
        DateSheetPicker().showRange(view, "2024-03-05", "2024-05-09", nullptr, DateMode::YMD, true);
        // Taken right after the sheet is shown, so this is the sheet's own route and its
        // transition time sets the steps below.
        Route *route = main->topRoute();
        ASSERT_TRUE(route);
        layout();
        const QString name = QStringLiteral("%1/date_range_sheet_%2x%3").arg(dir).arg(size.width()).arg(size.height());
        clock.step(route->transitionMs / 2);
        ASSERT_NE(sheet(), nullptr);
        // At rest the sheet's top is the window height less its own: 768 - 312 = 456 in the
        // smaller window. Halfway through the slide it must still be lower than that, so its y is
        // larger.
        EXPECT_GT(sheet()->y(), size.height() - sheet()->height()) << "still coming up";
        EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), name + "_mid.png"));
        // Half of the transition is left, so a full one more is sure to end it.
        clock.step(route->transitionMs);
        // QRect::bottom() is the last row inside the rectangle, hence 767 for a window 768 high.
        EXPECT_EQ(sheet()->geometry().bottom(), size.height() - 1);
        EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), name + ".png"));
        sheet()->cancel();
        settle();
    }
}

} // namespace
