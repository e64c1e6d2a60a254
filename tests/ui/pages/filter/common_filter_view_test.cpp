/*
 * Drives the filter sheet in a real window by tapping its controls, then compares what it shows
 * with the filter it was opened on. The sheet edits a working copy, so the usual path is to open
 * it, tap, let it redraw, confirm or close, and then look at the caller's filter and the number of
 * reload calls. The supplier and member cases pass through a second panel filled by the sandbox
 * shop. Two further cases reach the phone page by its route, with and without a filter to work on.
 */
#include "ui/pages/filter/common_filter_view.h"

#include "../choose/unit/unit_chooser_fixture.h"
#include "ui/base/filter_date_dispatcher.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/basic_material/supplier/hd_supplier_list_view.h"
#include "ui/pages/choose/member/hd_choose_member_page.h"

#include <QCoreApplication>
#include <QDir>
#include "pictures.h"

namespace {

// The order is part of the expectation: the sheet has to show its sections in the order of the
// list it is given.
const QList<FilterType> kPurSections{FilterType::supplier, FilterType::time, FilterType::purStatus, FilterType::hideInvalid};
const QList<FilterType> kSaleSections{FilterType::saleType, FilterType::operator_, FilterType::salePayStatus, FilterType::time,
                                      FilterType::hideInvalid};

class FilterSheet : public UnitChooserFixture {
protected:
    // Counts the calls of the callback given to the sheet; open() sets it back to 0, so a check
    // covers the latest sheet only.
    int reloads = 0;

    void SetUp() override
    {
        // The base comes first: the demo shop is loaded and the user signed in on the base's own
        // date, and only then does the clock move to the day that the expected periods are based
        // on.
        UnitChooserFixture::SetUp();
        // The lambda reads now at each call, so the assignment below and each later advance() take
        // effect at once.
        IDateTime::setClockForTest([this] { return now; });
        // Mid-morning leaves ample room for the 10 seconds that each tap() adds, so "today" does
        // not change in the middle of a case.
        now = QDateTime(QDate(2026, 3, 15), QTime(10, 0));
    }

    // Shows the sheet and returns its view, or null. The checks inside do not stop the caller, so
    // the result has to be asserted before use. The pointer is good only while the sheet is open.
    CommonFilterView *open(CommonFilterLogic *f, const QList<FilterType> &types)
    {
        reloads = 0;
        Route *r = CommonFilterView::show(f, [this] { ++reloads; }, types);
        EXPECT_NE(r, nullptr);
        settle();
        // Delivers the pending layout requests; without it, positions read or tapped next could
        // still be the old ones.
        layout();
        auto *view = topWidget() ? topWidget()->findChild<CommonFilterView *>() : nullptr;
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Lets the sheet redraw after a change of its working copy.
    void redraw()
    {
        testkit::spin(5);
        layout();
    }
    // Finds the control of type W in a section. The section widget may be that control or only
    // contain it, and findChild() looks at descendants alone, so the cast comes first. Gives null
    // when the section is not shown, and a single match when there are several.
    template <typename W>
    static W *in(CommonFilterView *v, FilterType t)
    {
        QWidget *s = v->sectionWidget(t);
        if (auto *self = qobject_cast<W *>(s))
            return self;
        return s ? s->findChild<W *>() : nullptr;
    }
    // Needs the purStatus section on the sheet, as the section pointer is used unchecked. Chip 0
    // switches onlyPur and chip 1 onlyPurReturn.
    QList<FilterToggleChip *> chips(CommonFilterView *v) { return v->sectionWidget(FilterType::purStatus)->findChildren<FilterToggleChip *>(); }
    // Rows count from 0, with "全部" at the top. The waits give the option list time to open and to
    // close again. A failed assertion leaves only this helper, and the test itself goes on.
    void pick(ISelectiveCell *cell, int row)
    {
        ASSERT_NE(cell, nullptr);
        tap(cell->valueBox());
        testkit::spin(250);
        ASSERT_GT(cell->optionRows().size(), row);
        tap(cell->optionRows()[row], QPoint(30, 25));
        testkit::spin(250);
    }
    // Looks in the top route only, so a sheet lying under another route counts as not open.
    bool sheetOpen() const { return topWidget() && topWidget()->findChild<CommonFilterView *>(); }
    void savePicture(const QString &name)
    {
        // Built from the binary's own folder, so the place does not depend on the directory the
        // tests are started from.
        const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
        QDir().mkpath(dir);
        EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), dir + "/" + name));
    }
};

TEST_F(FilterSheet, SectionsInTheListsOrder)
{
    for (const auto &types : {kPurSections, kSaleSections}) {
        CommonFilterLogic f;
        CommonFilterView *v = open(&f, types);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->shownOrder(), types);
        // Separators stand between sections only: four sections have three, five have four.
        EXPECT_EQ(v->findChildren<QWidget *>(QStringLiteral("filterSeparator")).size(), types.size() - 1);
        // The panel is the right 61.8 % at full height.
        const QRect onWindow(v->mapTo(window.get(), QPoint(0, 0)), v->size());
        // 1366 * 0.382 is about 521.8, and the tolerance of 2 allows for rounding to whole pixels.
        // QRect::right() is the last pixel inside, hence 1365 below for a width of 1366.
        EXPECT_NEAR(onWindow.left(), 1366 * 0.382, 2);
        EXPECT_EQ(onWindow.right(), 1365);
        EXPECT_EQ(onWindow.height(), 768);
        // The sheet has to be gone before this pass ends, because the filter it was opened on is a
        // local of the loop body.
        tap(v->closeButton());
        settle();
        EXPECT_FALSE(sheetOpen());
    }
}

TEST_F(FilterSheet, OnlyConfirmChangesTheList)
{
    enum class End { close, sure };
    // hideInvalid, kinds, begin and reloads describe the caller's filter at the end. Closing
    // leaves what was prepared, with yesterday's 20260314 and no reload. Confirming gives 20260315
    // after the edit, which picks today, or 20260301 after the reset, which goes back to this
    // month, and one reload.
    const struct {
        const char *name;
        bool edit;
        bool reset;
        End end;
        bool hideInvalid;
        QList<PurStatus> kinds;
        QString begin;
        int reloads;
    } cases[] = {
        {"edit then close", true, false, End::close, true, {PurStatus::onlyPur, PurStatus::onlyPurReturn}, "20260314", 0},
        {"edit then sure", true, false, End::sure, false, {PurStatus::onlyPurReturn}, "20260315", 1},
        {"reset then close", false, true, End::close, false, {PurStatus::onlyPur}, "20260314", 0},
        {"reset then sure", false, true, End::sure, true, {PurStatus::onlyPur, PurStatus::onlyPurReturn}, "20260301", 1},
    };
    for (const auto &c : cases) {
        CommonFilterLogic f;
        // Yesterday is neither what the edit picks nor what the reset gives, so the start date
        // alone tells whether the sheet's values came through.
        f.changeTime(FilterDateDispatcher().installYesterdayItem());
        if (c.reset) { // a list filtered before: the reset must undo this
            f.changeHideInvalid(false);
            // Both kinds were on, so this leaves onlyPur, the opposite of what the edit cases end
            // with.
            f.changePurStatus(PurStatus::onlyPurReturn);
        }
        CommonFilterView *v = open(&f, kPurSections);
        ASSERT_NE(v, nullptr) << c.name;
        if (c.edit) {
            // Controls are looked up afresh for each tap instead of being kept, so the steps hold
            // even if redrawing replaces a section's widgets.
            tap(chips(v)[0]);
            redraw();
            tap(in<FilterSwitchCell>(v, FilterType::hideInvalid)->switcher());
            redraw();
            tap(in<ICustomDateView>(v, FilterType::time)->presetButtons()[0]); // "今日"
            redraw();
            EXPECT_FALSE(in<FilterToggleChip>(v, FilterType::purStatus)->isOn()) << c.name;
            EXPECT_EQ(in<FilterSwitchCell>(v, FilterType::hideInvalid)->stateText(), QStringLiteral("不隐藏")) << c.name;
        }
        if (c.reset) {
            tap(v->toolBar()->resetButton());
            redraw();
            // Reset acts on the open sheet without closing it; the list gets the result only
            // through the sure button.
            EXPECT_TRUE(sheetOpen()) << c.name;
            EXPECT_EQ(in<FilterSwitchCell>(v, FilterType::hideInvalid)->stateText(), QStringLiteral("隐藏")) << c.name;
        }
        // The cast gives both arms of the conditional one type, as the two buttons need not share
        // a class.
        tap(c.end == End::close ? v->closeButton() : static_cast<QWidget *>(v->toolBar()->sureButton()));
        settle();
        EXPECT_FALSE(sheetOpen()) << c.name;
        EXPECT_EQ(f.hideInvalid(), c.hideInvalid) << c.name;
        EXPECT_EQ(f.purStatuses(), c.kinds) << c.name;
        EXPECT_EQ(f.timeRange().begin, c.begin) << c.name;
        EXPECT_EQ(reloads, c.reloads) << c.name;
    }
}

TEST_F(FilterSheet, ResetShowsAllAtOnceAndBothKindsOffIsAccepted)
{
    CommonFilterLogic f;
    f.tagType = FilterLogicTagType::saleFilter;
    f.saleType = f.saleTypeOptions[2];
    f.salePayStatus = f.salePayStatusOptions[1];
    f.recordType = f.recordTypeOptions[3];
    CommonFilterView *v = open(&f, {FilterType::saleType, FilterType::salePayStatus, FilterType::recordType, FilterType::purStatus});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(in<ISelectiveCell>(v, FilterType::saleType)->shownText(), QStringLiteral("退款单"));
    tap(v->toolBar()->resetButton());
    redraw();
    // The cells already on screen must follow the reset; the sheet is not reopened in between.
    for (FilterType t : {FilterType::saleType, FilterType::salePayStatus, FilterType::recordType})
        EXPECT_EQ(in<ISelectiveCell>(v, t)->shownText(), QStringLiteral("全部")) << enumName(t).toStdString();
    // The reset has switched both kinds on again, so one tap on each chip turns both off. The
    // sheet must let the last one go too.
    for (int i = 0; i < 2; ++i) {
        tap(chips(v)[i]);
        redraw();
    }
    EXPECT_FALSE(chips(v)[0]->isOn());
    EXPECT_FALSE(chips(v)[1]->isOn());
    tap(v->toolBar()->sureButton());
    settle();
    EXPECT_TRUE(f.purStatuses().isEmpty());
    // No kind chosen restricts nothing, the same as both chosen.
    EXPECT_EQ(f.purItemType(), QStringLiteral("ALL"));
    EXPECT_EQ(f.saleType().tag, QStringLiteral("ALL"));
    // The sheet showed no time section, yet the reset reaches the period as well: a new filter
    // starts on this month, and the sale kind resets to today.
    EXPECT_EQ(f.timeRange(), FilterDateDispatcher().installTodayItem());
    EXPECT_EQ(reloads, 1);
}

TEST_F(FilterSheet, SaleChoicesSurviveLeavingAndReopeningTheList)
{
    // Operator 22 has status 4 and is left out of the choices, so row 2 of the open list is
    // operator 23.
    Global::instance().cacheBasicJson(WhatJson::operator_, Json::parse(R"([
        {"operator_id": 21, "operator_name": "店长小林", "user_status": 1},
        {"operator_id": 22, "operator_name": "新来的", "user_status": 4},
        {"operator_id": 23, "operator_name": "店员小王", "user_status": 2}])"));
    CommonFilterLogic *f = nullptr; // the sale filter, which outlives the list page and its controller
    {
        DI::RouteScope listPage(7001);
        // Unlike obtain(), this takes no controller to live with. The filter is made under route
        // 7001 and has to be there still after that route is removed.
        f = CommonFilterLogic::obtainUnkept(QStringLiteral("saleFilter"), FilterLogicTagType::saleFilter);
    }
    EXPECT_EQ(f->timeRange(), FilterDateDispatcher().installTodayItem());
    CommonFilterView *v = open(f, kSaleSections);
    ASSERT_NE(v, nullptr);
    auto *op = in<ISelectiveCell>(v, FilterType::operator_);
    QStringList options;
    // Opened by hand instead of with pick(), because the row texts have to be read between the two
    // taps.
    tap(op->valueBox());
    testkit::spin(250);
    for (QWidget *row : op->optionRows())
        options << row->findChild<ICommonText *>()->plainText();
    EXPECT_EQ(options, (QStringList{"全部", "店长小林", "店员小王"}));
    tap(op->optionRows()[2], QPoint(30, 25));
    testkit::spin(250);
    redraw();
    // Row 2 is "未结清", whose tag UNPAID is looked for after reopening.
    pick(in<ISelectiveCell>(v, FilterType::salePayStatus), 2);
    redraw();
    tap(in<ICustomDateView>(v, FilterType::time)->presetButtons()[1]); // "昨日"
    redraw();
    tap(v->toolBar()->sureButton());
    settle();
    EXPECT_EQ(reloads, 1);
    DI::removeRoute(7001); // the list page closes

    CommonFilterLogic *again = nullptr;
    {
        // The second visit has a route number of its own, as a newly opened list page would.
        DI::RouteScope listPage(7002);
        again = CommonFilterLogic::obtainUnkept(QStringLiteral("saleFilter"), FilterLogicTagType::saleFilter);
    }
    // The very same object must come back, not one with equal values; the sheet is opened on it
    // again below.
    ASSERT_EQ(again, f);
    EXPECT_EQ(again->selectedOperator().operator_id, 23);
    EXPECT_EQ(again->salePayStatus().tag, QStringLiteral("UNPAID"));
    EXPECT_EQ(again->timeRange(), FilterDateDispatcher().installYesterdayItem());
    v = open(again, kSaleSections);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(in<ISelectiveCell>(v, FilterType::operator_)->shownText(), QStringLiteral("店员小王"));
    EXPECT_EQ(in<ISelectiveCell>(v, FilterType::salePayStatus)->shownText(), QStringLiteral("未结清"));
    // Preset 1 is "昨日", so the reopened sheet has to light the period chosen on the first visit.
    EXPECT_TRUE(in<ICustomDateView>(v, FilterType::time)->isHighlighted(1));
    savePicture(QStringLiteral("common_filter_sheet_sale.png"));
}

TEST_F(FilterSheet, SupplierComesFromTheSupplierPanelAndTheLeftSideIsInert)
{
    CommonFilterLogic f;
    Company current;
    current.id = 202;
    current.name = QStringLiteral("鲜丰果蔬配送");
    f.changeCompany(current);
    CommonFilterView *v = open(&f, kPurSections);
    ASSERT_NE(v, nullptr);

    // x = 200 is well left of the panel, whose edge lies near 522.
    QWidget *beside = window->childAt(QPoint(200, 400)); // the free area left of the panel
    ASSERT_NE(beside, nullptr);
    // childAt() returns the innermost child at that point, so the window position has to be mapped
    // into its coordinates for the click to land on the same spot.
    QTest::mouseClick(beside, Qt::LeftButton, {}, beside->mapFrom(window.get(), QPoint(200, 400)));
    settle();
    EXPECT_TRUE(sheetOpen());

    auto *cell = in<ISelectiveCell>(v, FilterType::supplier);
    EXPECT_EQ(cell->shownText(), QStringLiteral("鲜丰果蔬配送"));
    tap(cell->valueBox());
    settle();
    // The desktop supplier panel in its filter mode, over the sheet, with the current supplier.
    auto *panel = qobject_cast<HDSupplierListView *>(topWidget());
    // The route's widget may be the panel itself or something around it; either is accepted.
    if (!panel && topWidget())
        panel = topWidget()->findChild<HDSupplierListView *>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->logic()->companyId, 202);
    EXPECT_TRUE(panel->logic()->isWithAll);
    ASSERT_TRUE(waitCount("/v1/baseinfo/supplier/query/list", 1));
    // The rows arrive over HTTP, and an answered request is not yet a shown list, so the rows are
    // awaited too. More than two are needed: past row 0 at least two remain, and the current
    // supplier accounts for one of them.
    ASSERT_TRUE(testkit::waitUntil([panel] { return panel->shownRows().size() > 2; }));
    int other = -1;
    for (int i = 1; i < panel->shownRows().size() && other < 0; ++i)
        if (panel->shownRows()[i].id != 202)
            other = i;
    ASSERT_GT(other, 0);
    // Taken as a copy before the tap, since the panel and its rows may be gone afterwards.
    const Company picked = panel->shownRows()[other];
    panel->tapRow(other);
    settle();
    redraw();
    ASSERT_TRUE(sheetOpen());
    EXPECT_EQ(in<ISelectiveCell>(v, FilterType::supplier)->shownText(), picked.name);
    EXPECT_EQ(f.selectedCompany().id, 202); // not before "确定"
    savePicture(QStringLiteral("common_filter_sheet.png"));
    tap(v->toolBar()->sureButton());
    settle();
    EXPECT_EQ(f.selectedCompany().id, picked.id);
    EXPECT_EQ(f.selectedCompany().name, picked.name);
}

TEST_F(FilterSheet, PhonePageWorksOnTheGivenFilter)
{
    // The page has to be registered before the jump, which finds it by its route name.
    MobileCommonFilterPage::registerPage();
    CommonFilterLogic f;
    f.tagType = FilterLogicTagType::productFilter;
    auto send = std::make_shared<CommonFilterSendPop>();
    // The page gets a pointer to the test's own filter, so f has to stay alive until the page has
    // been left.
    send->filterLogic = &f;
    send->types = {FilterType::product};
    int sure = 0;
    send->onSure = [&sure] { ++sure; };
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_common_filter"), ITransition::push, FromWhere::none,
                                                      QString(), QString(), send)));
    settle();
    layout();
    auto *page = qobject_cast<MobileCommonFilterPage *>(topWidget());
    ASSERT_NE(page, nullptr);
    const QList<FilterSwitchCell *> rows = page->view()->sectionWidget(FilterType::product)->findChildren<FilterSwitchCell *>();
    // One product section holds two switches. hideNoStockProduct starts off and hideStopProduct
    // on, so a tap on the first alone leaves both true at the end.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->title(), QStringLiteral("隐藏无库存商品"));
    EXPECT_EQ(rows[1]->title(), QStringLiteral("隐藏停用商品"));
    EXPECT_EQ(rows[1]->stateText(), QStringLiteral("隐藏"));
    tap(rows[0]->switcher());
    redraw();
    tap(page->view()->toolBar()->sureButton());
    settle();
    EXPECT_EQ(sure, 1);
    EXPECT_TRUE(f.hideNoStockProduct());
    EXPECT_TRUE(f.hideStopProduct());
    EXPECT_EQ(qobject_cast<MobileCommonFilterPage *>(topWidget()), nullptr);
}

// The route makes the page with no sections: pushed without a filter it shows none.
TEST_F(FilterSheet, PhonePageFromTheRouteAloneHasNoSections)
{
    MobileCommonFilterPage::registerPage();
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_common_filter"), ITransition::push)));
    settle();
    auto *page = qobject_cast<MobileCommonFilterPage *>(topWidget());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->view(), nullptr);
    EXPECT_TRUE(page->types().isEmpty());
    // sectionWidget() answers null for a type that is not shown, which in() relies on as well.
    for (const FilterType type : {FilterType::product, FilterType::supplier, FilterType::member})
        EXPECT_EQ(page->view()->sectionWidget(type), nullptr);
    IRouter::pop();
    settle();
}

} // namespace

namespace {

TEST_F(FilterSheet, MemberComesFromTheMemberChooserWithAllAndNoAdd)
{
    CommonFilterLogic f;
    CommonFilterView *v = open(&f, {FilterType::member});
    ASSERT_NE(v, nullptr);
    tap(in<ISelectiveCell>(v, FilterType::member)->valueBox());
    settle();
    HDChooseMemberPage *page = topWidget() ? topWidget()->findChild<HDChooseMemberPage *>() : nullptr;
    ASSERT_NE(page, nullptr);
    ChooseMemberLogic *logic = page->logic();
    // The members load asynchronously, and item 1 is read below, so at least one is needed besides
    // "全部".
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() > 1; }, 5000));
    EXPECT_EQ(logic->items().first().name, QStringLiteral("全部"));
    EXPECT_TRUE(logic->isCurrent(logic->items().first())); // no member chosen yet: "全部"
    EXPECT_FALSE(logic->showsAddButton());
    // Item 1 is the first entry after "全部". It is copied because the chooser closes once a row is
    // tapped.
    const Company member = logic->items().at(1);
    page->tapRow(1);
    settle();
    ASSERT_TRUE(sheetOpen());
    EXPECT_EQ(in<ISelectiveCell>(v, FilterType::member)->shownText(), member.name);
    EXPECT_EQ(f.selectedCompany().id, 0); // not before "确定"
    tap(v->toolBar()->sureButton());
    settle();
    // The member ends up in selectedCompany, the field that the supplier section fills too, so a
    // filter holds one or the other.
    EXPECT_EQ(f.selectedCompany().id, member.id);
}

} // namespace
