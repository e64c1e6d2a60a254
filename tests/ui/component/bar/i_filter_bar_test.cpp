/*
 * Checks the filter bar as a real widget in a shown window: where its cells sit, which text runs
 * and colours they draw, and how a tap changes their states. All tests but one go through a host
 * that shares its records with the bar, so a tap is seen both in the callback's list and in the
 * records. The last test joins the bar to the common filter and a list controller: the filter's
 * period gives the date cell its text and the list its dates, and the page hands the bar a fresh
 * cell after each change of period.
 */
#include "ui/component/bar/i_filter_bar.h"
#include "ui/pages/filter/common_filter_logic.h"

#include "common/utils/i_date_time.h"
#include "test_support.h"
#include "ui/base/base_list_controller.h"
#include "ui/component/text/i_common_text.h"

#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

Filter cell(const QString &name, const QString &tag, IconStyle style = IconStyle::triangle,
            FilterState state = FilterState::normal)
{
    Filter f;
    f.name = name;
    f.tag = tag;
    f.iconStyle = style;
    f.state = state;
    return f;
}

// The window is the bar's parent and deletes it, so the bar is held as a plain pointer. The tap
// callback captures this, so a host has to stay where it was built; its QWidget member already
// rules out copies.
struct BarHost {
    QWidget window;
    IFilterBar *bar;
    FilterRecords records; // the page's own records, which the bar marks
    QList<Filter> taps;
    explicit BarHost(QList<Filter> filters) : records(filterRecords(std::move(filters)))
    {
        window.resize(1366, 120);
        bar = new IFilterBar({.filters = records, .onTap = [this](const Filter &f) { taps << f; }}, &window);
        bar->setGeometry(0, 0, 1366, 60);
        window.show();
    }
    // cellRect is in the bar's own coordinates, so the click goes to the bar and not to the
    // window.
    void click(int i) { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->cellRect(i).center().toPoint()); }
};

TEST(IFilterBar, PlacementSingleAndThreeCells)
{
    BarHost one({cell("全部分类", "category")});
    EXPECT_EQ(one.bar->cellRect(0).left(), 16);
    EXPECT_LT(one.bar->cellRect(0).width(), 300); // natural width, not stretched

    BarHost three({cell("分类", "category"), cell("类型", "type"), cell("时间", "date")});
    // 16 is kept free at each side, which leaves 1334 for three equal cells of about 444.67.
    const double part = (1366 - 32) / 3.0;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(three.bar->cellRect(i).width(), part, 1e-6);
    // The first cell's content starts at its left edge, the last one's ends at its right edge
    // (1350), and the middle one's is centred, apart from half of the 18 pad.
    EXPECT_NEAR(three.bar->contentRect(0).left(), 16, 1e-6);
    EXPECT_NEAR(three.bar->contentRect(2).right(), 1366 - 16, 1e-6);
    EXPECT_NEAR(three.bar->contentRect(1).center().x() - 9, three.bar->cellRect(1).center().x(), 1.0); // 18 left pad
}

// The text's room comes from the screen's width, not the window's: a long choice in a narrow
// phone-layout window is not cut to the window.
TEST(IFilterBar, TextRoomFromTheScreenWidth)
{
    QWidget window;
    window.resize(400, 120);
    const QString name(24, QChar(0x957F));
    auto *bar = new IFilterBar({.filters = filterRecords({cell(name, "name")}), .onTap = [](const Filter &) {}}, &window);
    bar->setGeometry(0, 0, 400, 60);
    window.show();
    const double natural = TextBlock::rowText(TextSet::normal(name, {.fontSize = IFontSize::mainSub}), QString(), 1)
                               .naturalSize()
                               .width();
    // Wider than the window's width less 100, narrower than the strip and the screen's.
    ASSERT_GT(natural, 400 - 100);
    // Together with the check above, this holds the text between 300 and 350 wide. Outside that
    // range the test could not tell a limit taken from the window from one taken from the screen.
    ASSERT_LT(natural + 18, 400 - 32);
    ASSERT_GT(window.screen()->geometry().width() - 100, natural);
    EXPECT_GE(bar->contentRect(0).width(), natural);
}

// A mark found once in the name splits it into three runs; found three times or not at all, it
// leaves one run. A fixed name wins over the name, and an empty name gives an empty run in the
// hint colour.
TEST(IFilterBar, CellTextRules)
{
    Filter preset = cell("今日 2024.05.01", "date");
    preset.mark = "今日";
    Filter tooMany = cell("今日-今日-今日", "date");
    tooMany.mark = "今日";
    Filter noMark = cell("本月", "date");
    noMark.mark = "今日";
    Filter fixed = cell("x", "t");
    fixed.fixedName = "固定名称";
    BarHost host({preset, tooMany, noMark, fixed, cell("", "empty")});
    const QList<TextSet> p = host.bar->cellRuns(0);
    ASSERT_EQ(p.size(), 3);
    // The name starts with its mark, so the run before it is empty but still there. That keeps the
    // mark at index 1, where the date test below looks for it.
    EXPECT_EQ(p[0].text, "");
    EXPECT_EQ(p[1].text, "今日");
    EXPECT_EQ(p[1].fontWeight, WhatFontWeight::medium);
    EXPECT_EQ(p[2].text, " 2024.05.01");
    EXPECT_EQ(p[2].fontWeight, WhatFontWeight::normal);
    EXPECT_EQ(host.bar->cellRuns(1).size(), 1);
    EXPECT_EQ(host.bar->cellRuns(2).size(), 1);
    EXPECT_EQ(host.bar->cellRuns(3).first().text, "固定名称");
    EXPECT_EQ(host.bar->cellRuns(3).first().color->rgba(), IColors::c_text_black(Opa::p80).rgba());
    EXPECT_EQ(host.bar->cellRuns(4).first().text, "");
    EXPECT_EQ(host.bar->cellRuns(4).first().color->rgba(), IColors::c_text_hint().rgba());
}

TEST(IFilterBar, TapMarksOnlyTheTappedCellAndTurnsItsIcon)
{
    BarHost host({cell("分类", "category", IconStyle::triangle, FilterState::selecting), cell("类型", "type"),
                  cell("时间", "date", IconStyle::arrow)});
    host.click(1);
    ASSERT_EQ(host.taps.size(), 1);
    EXPECT_EQ(host.taps[0].tag, "type");
    // The page's own records carry the new states.
    EXPECT_EQ(host.records->at(0).state, FilterState::normal);
    EXPECT_EQ(host.records->at(1).state, FilterState::selecting);
    EXPECT_EQ(host.records->at(2).state, FilterState::normal);
    EXPECT_EQ(host.bar->cellRuns(1).first().color->rgba(), IColors::c_main_default().rgba());
    // The icons need time to turn, so both are polled: the tapped one must reach half a turn and
    // the one deselected by the tap must be back at 0.
    ASSERT_TRUE(testkit::waitUntil([&] { return host.bar->iconTurn(1) == 0.5 && host.bar->iconTurn(0) == 0; }, 2000));

    // The page's chooser closed: new records in normal state turn the arrow back.
    QList<Filter> back = host.bar->filters();
    // A cell made without a state is normal, and that is what turns the icon back from 0.5 to 0.
    back[1] = cell("销售", "type");
    host.bar->setFilters(filterRecords(back));
    ASSERT_TRUE(testkit::waitUntil([&] { return host.bar->iconTurn(1) == 0; }, 2000));
}

// Tapping a filter-style cell is reported but changes no state, so its neighbour stays selecting.
// Two cells with the same name and tag are both marked when either is tapped.
TEST(IFilterBar, FixedStyleCellsKeepStateAndTwinsSelectTogether)
{
    BarHost fixed({cell("筛选", "filter", IconStyle::filter), cell("类型", "type", IconStyle::triangle, FilterState::selecting)});
    fixed.click(0);
    EXPECT_EQ(fixed.taps.size(), 1);
    EXPECT_EQ(fixed.records->at(1).state, FilterState::selecting);
    EXPECT_EQ(fixed.records->at(0).state, FilterState::normal);

    BarHost twins({cell("类型", "type"), cell("时间", "date"), cell("类型", "type")});
    twins.click(2);
    EXPECT_EQ(twins.records->at(0).state, FilterState::selecting);
    EXPECT_EQ(twins.records->at(1).state, FilterState::normal);
    EXPECT_EQ(twins.records->at(2).state, FilterState::selecting);
}

// The common filter keeps the chosen period; the list base reads its dates from it.
Filter dateCellOf(const CommonFilterLogic &state)
{
    // The remark becomes the mark, so it must occur exactly once in the formatted text for the
    // cell to split into three runs.
    Filter f = cell(FilterDateDispatcher::formatShowDateTime(state.timeRange()), "date");
    f.mark = state.timeRange().remark;
    return f;
}

struct Row {
    int64_t id = 0;
};
class SaleListLogic : public BaseListDetailController<Row> {
public:
    void loadDataListApi(std::optional<int64_t>, const ListTicket &) override {}
    void loadDetailApi(int64_t, std::function<void()> done) override { done(); }
};

TEST(IFilterBar, DateCellFeedsTheListFilter)
{
    // The fixed day makes the results exact, and being the first of a month it takes yesterday
    // across the month's end, to 2024-04-30.
    IDateTime::setClockForTest([] { return QDateTime(QDate(2024, 5, 1), QTime(10, 0)); });
    CommonFilterLogic state;
    state.changeTime(FilterDateDispatcher().installTodayItem());
    SaleListLogic logic;
    // The list keeps a pointer to the state, so the later change of period shows in its dates
    // without another call.
    logic.filterLogic = &state;
    BarHost host({cell("全部类型", "type"), dateCellOf(state)});
    EXPECT_EQ(host.bar->cellRuns(1)[1].text, "今日");
    EXPECT_EQ(logic.getStartDate(), "2024-05-01");

    // The page opens its chooser on the tap and, when it closes, puts the new period in.
    host.taps.clear();
    host.click(1);
    ASSERT_EQ(host.taps.size(), 1);
    ASSERT_EQ(host.taps[0].tag, "date");
    state.changeTime(FilterDateDispatcher().installYesterdayItem());
    QList<Filter> next = host.bar->filters();
    // The new cell is in normal state, so it also ends the selecting state left by the tap.
    next[1] = dateCellOf(state);
    host.bar->setFilters(filterRecords(next));
    EXPECT_EQ(host.bar->cellRuns(1)[1].text, "昨日");
    EXPECT_EQ(host.bar->filters()[1].state, FilterState::normal);
    EXPECT_EQ(logic.getStartDate(), "2024-04-30");
    EXPECT_EQ(logic.getEndDate(), "2024-04-30");
    // What the bar hands over survives a copy through JSON (the log form).
    EXPECT_EQ(Filter::fromJson(host.bar->filters()[1].toJson()), host.bar->filters()[1]);
    IDateTime::setClockForTest({});
}

} // namespace
