/*
 * Covers the views that choose a period: the row of preset buttons with its custom range, the
 * panel that drops over the page, and the bar that names the period. FilterDateDispatcher builds
 * the TimeItem values that go in, and choices come back through callbacks. The preset view does
 * not change its own period: it reports a choice and waits for setTimeItem(). The drop panel
 * instead keeps a working item and reports it only on confirm.
 */
#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "animations.h"
#include "../dialog/dialog_fixture.h"
#include "ui/component/bar/i_filter_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/picker/pickers.h"

#include <QLayout>

namespace {

// Views are built on the stack with the page as their parent. They go out of scope before the
// fixture takes the page down, and a destroyed child leaves its parent, so none is deleted twice.
class DateViews : public DialogFixture {
protected:
    // Looked up on each call: while a sheet or panel is open, this is the widget of that route and
    // not the page below it.
    QWidget *page() const { return main->topRoute()->widget(); }
};

TEST_F(DateViews, TransPillsHighlightThePresetOrTheCustomRange)
{
    FilterDateDispatcher d;
    QList<TimeItem> got;
    ICustomDateView view({.timeItem = d.installThisMonthItem(),
                          .onChanged = [&](const TimeItem &t) { got << t; },
                          .dateType = DateType::trans},
                         page());
    ASSERT_EQ(view.presets().size(), 4); // today, yesterday, this month, custom
    EXPECT_EQ(view.presets()[2].remark, "本月");
    EXPECT_TRUE(view.isHighlighted(2));
    EXPECT_FALSE(view.isHighlighted(3));
    // The box for a custom range exists only while the shown period is a custom one; with a preset
    // the pointer is null.
    EXPECT_EQ(view.customBox(), nullptr);
    tap(view.presetButtons()[0]);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].timeSubType, TimeSubType::today);
    // A custom range picked in the sheet goes to the owner; the view keeps showing the owner's
    // period until it is handed the new one.
    tap(view.presetButtons()[3]);
    // The sheet is a route of its own, so it can be found on the top route only after the opening
    // has settled.
    settle();
    auto *sheet = main->topRoute()->widget()->findChild<DatePickerSheet *>();
    ASSERT_TRUE(sheet);
    sheet->confirm();
    settle();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[1].timeSubType, TimeSubType::custom);
    EXPECT_TRUE(view.isHighlighted(2));
    EXPECT_FALSE(view.isHighlighted(3));

    TimeItem custom = d.installCustomItem("20240301", "20240509");
    // Handing the item over is what moves the highlight. The two taps before it changed nothing in
    // the view, because the owner had not passed their result back.
    view.setTimeItem(custom);
    EXPECT_TRUE(view.isHighlighted(3));
    EXPECT_FALSE(view.isHighlighted(2));
    ASSERT_TRUE(view.customBox());
    EXPECT_EQ(view.customBox()->label().text, "2024-03-01 至 2024-05-09");
}

TEST_F(DateViews, OnlyCustomShowsAMonthRangeByMonths)
{
    TimeItem custom = FilterDateDispatcher().installCustomItem("20240301", "20240531");
    // The month type shortens only the text: 20240301 to 20240531 is shown by its months, without
    // the days.
    custom.timeType = TimeType::month;
    ICustomDateView view({.timeItem = custom, .dateType = DateType::onlyCustom, .withLastMonth = true}, page());
    ASSERT_TRUE(view.choiceCell());
    EXPECT_EQ(view.choiceCell()->shownText(), "2024-03 至 2024-05");
    // withLastMonth brings the fifth entry, and this type starts with yesterday where the trans
    // type starts with today. Preset indexes are therefore not the same between types.
    EXPECT_EQ(view.presets().size(), 5); // yesterday, today, last month, this month, custom
    EXPECT_EQ(view.presets()[0].remark, "昨日");
}

TEST_F(DateViews, PresetsFollowTheCalendarDay)
{
    ICustomDateView view({.timeItem = FilterDateDispatcher().installTodayItem(), .dateType = DateType::filter}, page());
    const QString before = view.presets()[0].begin;
    advance(24 * 3600);
    // The presets hold fixed dates worked out earlier. Moving the clock on by 86400 seconds does
    // not touch them; showing the view again makes it compute them anew.
    view.hide();
    view.show();
    EXPECT_NE(view.presets()[0].begin, before);
    EXPECT_EQ(view.presets()[0].begin, FilterDateDispatcher::dayText(IDateTime::currentDateTime().date()));
}

TEST_F(DateViews, DropPanelReportsOnlyOnConfirm)
{
    FilterDateDispatcher d;
    QList<TimeItem> confirmed;
    int dismissed = 0;
    // Each call opens a new panel that starts from today, so nothing chosen in a cancelled panel
    // carries over. The previous panel must have closed, because the search looks only at the top
    // route.
    auto open = [&] {
        DatePickerDropOneView::show(page(), [&] { ++dismissed; }, QPointF(0, 100),
                                    [&](const TimeItem &t) { confirmed << t; }, d.installTodayItem());
        settle();
        return main->topRoute()->widget()->findChild<DatePickerDropOneView *>();
    };
    DatePickerDropOneView *panel = open();
    ASSERT_TRUE(panel);
    // There is no button for a custom range here, since the range has its own box, shown even
    // while a preset is chosen.
    EXPECT_EQ(panel->dateView()->presetButtons().size(), 4); // with last month
    // The date view keeps its own margin, 20 above and below and none at the sides; its buttons
    // and the custom range box are one button high.
    ASSERT_TRUE(panel->dateView()->customBox());
    const QRect box = panel->dateView()->customBox()->geometry();
    EXPECT_EQ(box.height(), int(ISize::s_button_height));
    EXPECT_EQ(panel->dateView()->presetButtons()[0]->height(), int(ISize::s_button_height));
    EXPECT_EQ(panel->dateView()->layout()->contentsMargins(), QMargins(0, 20, 0, 20));
    tap(panel->dateView()->presetButtons()[1]);
    // The tap changes the panel's working item only; cancelling then throws it away and calls the
    // dismiss callback.
    EXPECT_EQ(panel->workingItem().timeSubType, TimeSubType::yesterday);
    tap(panel->cancelButton());
    settle();
    EXPECT_TRUE(confirmed.isEmpty());
    EXPECT_EQ(dismissed, 1);

    panel = open();
    ASSERT_TRUE(panel);
    tap(panel->dateView()->presetButtons()[2]);
    tap(panel->dateView()->presetButtons()[3]);
    tap(panel->confirmButton());
    settle();
    // Two presets were tapped, but only the last one is reported, and only once.
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed[0].timeSubType, TimeSubType::thisMonth);
}

// The dropped panel is white with square top corners and rounded bottom ones: the page shows
// through at its bottom corners, the buttons' colours just inside them.
TEST_F(DateViews, DropPanelIsRoundedAtItsBottomCorners)
{
    DatePickerDropOneView::show(page(), [] {}, QPointF(0, 100), [](const TimeItem &) {}, FilterDateDispatcher().installTodayItem());
    settle();
    auto *drop = main->topRoute()->widget()->findChild<DatePickerDropOneView *>();
    ASSERT_TRUE(drop);
    // A panel still sliding or fading in would put other colours at the sampled points.
    ASSERT_TRUE(testkit::waitTransitionsDone());
    QWidget *panel = drop->panel();
    const QImage shot = window->grab().toImage();
    // Points are given relative to the panel and mapped to the window, because the grab is of the
    // whole window and the panel starts lower down.
    auto at = [&](int x, int y) { return shot.pixelColor(panel->mapTo(window.get(), QPoint(x, y))); };
    const int w = panel->width(), h = panel->height();
    EXPECT_EQ(at(0, 0), QColor(Qt::white)) << "square at the top";
    // 10 in from both edges lies inside the curve, while the corner pixel itself, tested below,
    // lies outside it. Together they show that the corner is cut and that the button reaches up to
    // the curve.
    EXPECT_EQ(at(10, h - 10), IColors::c_background());
    EXPECT_EQ(at(w - 10, h - 10), IColors::c_main_default());
    EXPECT_NE(at(0, h - 1), IColors::c_background()) << "rounded at the bottom left";
    EXPECT_NE(at(w - 1, h - 1), IColors::c_main_default()) << "rounded at the bottom right";
}

TEST_F(DateViews, OneItemBarNamesThePeriod)
{
    FilterDateDispatcher d;
    MobileTimeView today(d.installTodayItem(), nullptr, QMargins(16, 14, 16, 14), page());
    EXPECT_EQ(today.filter().mark, "今日");
    // The expected date is formatted at run time; an empty date text stands for the current day
    // here.
    EXPECT_EQ(today.filter().name, "今日 " + IDateTime::commonFormatDateTime(QString(), IDateFormat::ex_dot_y_mo_d));
    MobileTimeView custom(d.installCustomItem("20240401", "20240508"), nullptr, QMargins(), page());
    // The name joins both ends of the range with a tilde, while the mark holds just the word
    // between them.
    EXPECT_EQ(custom.filter().name, "2024.04.01 ~ 2024.05.08");
    EXPECT_EQ(custom.filter().mark, "至");
}

} // namespace
