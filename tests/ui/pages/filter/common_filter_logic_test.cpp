/*
 * Checks the filter state behind the list pages as plain objects, with no window. Each case runs
 * on a clock fixed at 15 March 2026, with the dependency container and the cached operators
 * emptied before and after, so that starting values and periods can be compared with literals. The
 * cases cover the starting values, the reset by list kind, the codes and JSON derived from the
 * choices, the copy to a working object and back, and how long a shared filter lives. The reset
 * and copy cases first move the conditions off their start, since an untouched filter would prove
 * little.
 */
#include "ui/pages/filter/common_filter_logic.h"

#include "common/helper_center/global.h"
#include "common/utils/i_date_time.h"
#include "ui/base/di.h"
#include "ui/base/filter_date_dispatcher.h"
#include "test_support.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class CommonFilterState : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The container, the cached operators and the clock outlive a single test object, so they
        // are put back on both sides of a case; otherwise a filter or an operator list could leak
        // into the next one.
        DI::reset();
        Global::instance().reset();
        Global::instance().basicJsonCache = Json::object(); // no operators cached by an earlier case
        // The 15th of a month, so today, yesterday and this month are three different periods.
        IDateTime::setClockForTest([] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0)); });
    }
    void TearDown() override
    {
        DI::reset();
        Global::instance().basicJsonCache = Json::object();
        IDateTime::setClockForTest({});
    }

    // A filter with every condition moved away from its start.
    static void filterStateEditAll(CommonFilterLogic &f)
    {
        // hideStopProduct is not touched here, so it still has its starting value, true, when a
        // reset runs afterwards.
        Company c;
        c.id = 5;
        c.name = QStringLiteral("鲜果供应");
        f.changeCompany(c);
        f.changeTime(FilterDateDispatcher().installYesterdayItem());
        f.changeHideInvalid(false);
        // Both kinds start switched on and this call toggles, so it takes onlyPur out and leaves
        // onlyPurReturn alone in the list.
        f.changePurStatus(PurStatus::onlyPur);
        f.changeHideNoStockProduct(true);
        // Index 2 is RETURN; the two picks below are PAID and saleRefund. None of them is the
        // first option, the one a reset goes back to.
        f.saleType = f.saleTypeOptions[2];
        f.salePayStatus = f.salePayStatusOptions[1];
        f.recordType = f.recordTypeOptions[4];
        Operator op;
        op.operator_id = 7;
        op.operator_name = QStringLiteral("小王");
        f.selectedOperator = op;
    }
};

TEST_F(CommonFilterState, NewInstanceStartsWithAllAndThisMonth)
{
    CommonFilterLogic f;
    EXPECT_EQ(f.tagType, FilterLogicTagType::purFilter);
    EXPECT_EQ(f.selectedCompany().id, 0);
    EXPECT_EQ(f.selectedCompany().name, QStringLiteral("全部"));
    EXPECT_EQ(f.selectedCompany().prc_field, 1);
    EXPECT_EQ(f.timeRange(), FilterDateDispatcher().installThisMonthItem());
    // The literal backs up the comparison above, where both sides come from the same helper: on 15
    // March the month begins on the 1st, written as yyyyMMdd.
    EXPECT_EQ(f.timeRange().begin, QStringLiteral("20260301"));
    EXPECT_EQ(f.purStatuses(), (QList<PurStatus>{PurStatus::onlyPur, PurStatus::onlyPurReturn}));
    EXPECT_TRUE(f.hideInvalid());
    EXPECT_TRUE(f.hideStopProduct());
    EXPECT_FALSE(f.hideNoStockProduct());
    EXPECT_EQ(f.selectedOperator().operator_name, QStringLiteral("全部"));
    EXPECT_EQ(f.selectedOperator().operator_id, 0);
    // The rows hold addresses inside f, so the table is valid only as long as f lives.
    const struct {
        const QList<FilterChecker> *options;
        const FilterChecker *current;
        QStringList texts;
        QStringList tags;
    } lists[] = {
        {&f.saleTypeOptions, &f.saleType(), {"全部", "销售单", "退款单"}, {"ALL", "SALE", "RETURN"}},
        {&f.salePayStatusOptions, &f.salePayStatus(), {"全部", "已结清", "未结清"}, {"ALL", "PAID", "UNPAID"}},
        {&f.recordTypeOptions, &f.recordType(),
         {"全部", "储值充值", "销售抵扣", "储值退款", "销售退款", "初始余额"},
         {"all", "recharge", "saleDeduction", "refund", "saleRefund", "initAmt"}},
    };
    for (const auto &l : lists) {
        QStringList texts, tags;
        for (int i = 0; i < l.options->size(); ++i) {
            texts << (*l.options)[i].text;
            tags << (*l.options)[i].tag;
            EXPECT_EQ((*l.options)[i].id, i);
            EXPECT_EQ((*l.options)[i].cellStatus, CellStatus::enable);
        }
        EXPECT_EQ(texts, l.texts);
        EXPECT_EQ(tags, l.tags);
        EXPECT_EQ(l.current->tag, l.tags.first());
    }
}

TEST_F(CommonFilterState, ResetByListKind)
{
    // The two dates differ, 20260315 against 20260301, so a kind that resets to the wrong period
    // cannot pass by chance.
    const QString today = FilterDateDispatcher().installTodayItem().begin;
    const QString monthStart = FilterDateDispatcher().installThisMonthItem().begin;
    const struct {
        FilterLogicTagType type;
        QString begin;
        // True where reset() turns both goods switches off. Elsewhere both are expected on:
        // hideNoStockProduct because the edit set it, hideStopProduct because it started that way.
        bool switchesCleared;
    } cases[] = {
        {FilterLogicTagType::saleFilter, today, false},          {FilterLogicTagType::storeRecordFilter, today, false},
        {FilterLogicTagType::pointsFilter, today, false},        {FilterLogicTagType::purFilter, monthStart, false},
        {FilterLogicTagType::productFilter, monthStart, true},   {FilterLogicTagType::stockAnalysisFilter, monthStart, true},
    };
    for (const auto &c : cases) {
        CommonFilterLogic f;
        // The kind has to be set before reset(), which picks the period and the treatment of the
        // goods switches by it; a new filter is of the purchase kind.
        f.tagType = c.type;
        filterStateEditAll(f);
        f.reset();
        const std::string name = enumText(c.type).toStdString();
        EXPECT_EQ(f.timeRange().begin, c.begin) << name;
        EXPECT_EQ(f.selectedCompany().id, 0) << name;
        EXPECT_TRUE(f.selectedCompany().name.isEmpty()) << name; // cleared, not "全部"
        EXPECT_TRUE(f.hideInvalid()) << name;
        EXPECT_EQ(f.selectedOperator().operator_id, 0) << name;
        // The operator goes back to the "全部" entry with id 0, while the supplier above ends with
        // an empty name.
        EXPECT_EQ(f.selectedOperator().operator_name, QStringLiteral("全部")) << name;
        EXPECT_EQ(f.purStatuses(), (QList<PurStatus>{PurStatus::onlyPur, PurStatus::onlyPurReturn})) << name;
        EXPECT_EQ(f.saleType().tag, QStringLiteral("ALL")) << name;
        EXPECT_EQ(f.salePayStatus().tag, QStringLiteral("ALL")) << name;
        EXPECT_EQ(f.recordType().tag, QStringLiteral("all")) << name;
        // Goods switches: cleared for the goods and stock lists, left as they were elsewhere.
        EXPECT_EQ(f.hideStopProduct(), !c.switchesCleared) << name;
        EXPECT_EQ(f.hideNoStockProduct(), !c.switchesCleared) << name;
    }
}

TEST_F(CommonFilterState, PurchaseKindsToItemType)
{
    using P = PurStatus;
    // Each toggle flips one kind in a list that starts with both, so the result names the kind
    // that is left: switching onlyPur off gives RETURN. None left and both left give ALL alike, in
    // whichever order they were put back.
    const struct {
        QList<P> toggles;
        const char *itemType;
    } cases[] = {
        {{}, "ALL"},                            // both on: PUR|RETURN
        {{P::onlyPur}, "RETURN"},               //
        {{P::onlyPurReturn}, "PUR"},            //
        {{P::onlyPur, P::onlyPurReturn}, "ALL"}, // both off
        {{P::onlyPur, P::onlyPur}, "ALL"},       // back on, now RETURN|PUR
    };
    for (const auto &c : cases) {
        CommonFilterLogic f;
        int called = 0;
        for (P p : c.toggles)
            f.changePurStatus(p, [&called] { ++called; });
        EXPECT_EQ(f.purItemType(), QString::fromLatin1(c.itemType)) << c.toggles.size();
        // The callback runs once per toggle, also for the one that switches the last kind off.
        EXPECT_EQ(called, c.toggles.size());
    }
    CommonFilterLogic f;
    f.changePurStatus(PurStatus::onlyPur);
    f.changePurStatus(PurStatus::onlyPur);
    // A kind switched back on is appended: both, then only onlyPurReturn, then onlyPurReturn
    // followed by onlyPur. Code that compares these lists has to reckon with the order.
    EXPECT_EQ(f.purStatuses(), (QList<PurStatus>{PurStatus::onlyPurReturn, PurStatus::onlyPur}));
    // hideInvalid starts true and gives NORMAL; letting invalid records in widens the code to ALL.
    EXPECT_EQ(f.statusCode(), QStringLiteral("NORMAL"));
    f.changeHideInvalid(false);
    EXPECT_EQ(f.statusCode(), QStringLiteral("ALL"));
}

TEST_F(CommonFilterState, CopyIsIndependentAndNotifiesTheTarget)
{
    CommonFilterLogic list;
    list.tagType = FilterLogicTagType::saleFilter;
    filterStateEditAll(list);

    // Without a target, deepCopy() creates the copy and leaves it to the caller, hence the
    // unique_ptr.
    std::unique_ptr<CommonFilterLogic> sheet(list.deepCopy());
    EXPECT_EQ(sheet->tagType, FilterLogicTagType::saleFilter);
    EXPECT_EQ(sheet->selectedCompany().id, 5);
    EXPECT_EQ(sheet->timeRange(), list.timeRange());
    EXPECT_EQ(sheet->selectedOperator().operator_id, 7);
    EXPECT_EQ(sheet->recordType().tag, QStringLiteral("saleRefund"));
    EXPECT_EQ(sheet->purStatuses(), list.purStatuses());

    // Edits of the copy never reach the list, until copied back.
    sheet->changePurStatus(PurStatus::onlyPur);
    // The copy is of the sale kind, so it now holds today's period and an empty supplier name, the
    // values looked for after copying back.
    sheet->reset();
    EXPECT_EQ(list.purStatuses(), (QList<PurStatus>{PurStatus::onlyPurReturn}));
    EXPECT_EQ(list.selectedCompany().id, 5);
    EXPECT_FALSE(list.hideInvalid());

    // The spies sit on the list's own fields. Copying back has to assign through them, or whatever
    // listens to the list would not hear of the new values.
    QSignalSpy company(&list.selectedCompany, &RxBase::changed);
    QSignalSpy time(&list.timeRange, &RxBase::changed);
    // Given a target, deepCopy() fills that object and returns the same pointer, so there is
    // nothing new to free.
    EXPECT_EQ(sheet->deepCopy(&list), &list);
    EXPECT_GE(company.count(), 1);
    EXPECT_GE(time.count(), 1);
    EXPECT_EQ(list.timeRange(), FilterDateDispatcher().installTodayItem());
    EXPECT_TRUE(list.selectedCompany().name.isEmpty());
    EXPECT_EQ(list.purStatuses(), (QList<PurStatus>{PurStatus::onlyPur, PurStatus::onlyPurReturn}));
}

TEST_F(CommonFilterState, OperatorOptionsLeaveOutNotActivated)
{
    CommonFilterLogic f;
    ASSERT_EQ(f.getOperatorCheckers().size(), 1);
    EXPECT_EQ(f.getOperatorCheckers().first().text, QStringLiteral("全部"));
    EXPECT_EQ(f.getOperatorCheckers().first().tag, QStringLiteral("0"));
    // Statuses 1 and 2 stay in and 4 is left out. The bare string is skipped without ending the
    // walk, as operator 14 after it is still listed. The same filter saw an empty cache a moment
    // ago, so the options must follow the cache.
    Global::instance().cacheBasicJson(WhatJson::operator_, Json::parse(R"([
        {"operator_id": 11, "operator_name": "店长", "user_status": 1},
        {"operator_id": 12, "operator_name": "停用的", "user_status": 2},
        {"operator_id": 13, "operator_name": "未激活", "user_status": 4},
        "broken",
        {"operator_id": 14, "operator_name": "收银员", "user_status": 1}])"));
    QStringList shown;
    for (const FilterChecker &c : f.getOperatorCheckers())
        shown << c.text + QLatin1Char('/') + c.tag + QLatin1Char('/') + QString::number(c.id);
    // Operator rows carry their operator_id as both tag and id, unlike the fixed option lists,
    // whose ids are positions.
    EXPECT_EQ(shown, (QStringList{"全部/0/0", "店长/11/11", "停用的/12/12", "收银员/14/14"}));
}

TEST_F(CommonFilterState, KeptWhileAListControllerHoldsIt)
{
    const QString monthStart = FilterDateDispatcher().installThisMonthItem().begin;
    const struct {
        // Two tags share one filter type here, so it is the tag that keeps their filters apart.
        const char *tag;
        FilterLogicTagType type;
        QString begin;
        // A filter obtained for the stock analysis list starts with this switch off, as after its
        // reset, while one built directly has it on.
        bool hideStop;
    } cases[] = {
        {"purFilter", FilterLogicTagType::purFilter, monthStart, true},
        {"pddFilter", FilterLogicTagType::purFilter, monthStart, true},
        {"stockAnalysisFilter", FilterLogicTagType::stockAnalysisFilter, monthStart, false},
    };
    // Counted up before use, so the cases run on routes 9001, 9002 and 9003, and removing one
    // cannot take away what another made.
    quint64 route = 9000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        const QString tag = QString::fromLatin1(c.tag);
        auto *controller = new QObject; // the list's controller, which outlives its page
        CommonFilterLogic *first = nullptr;
        {
            // Obtaining inside a route scope gives the later removeRoute() its point: an entry
            // tied to the route would go with it.
            DI::RouteScope scope(++route); // the list page's route
            first = CommonFilterLogic::obtain(tag, c.type, controller);
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->tagType, c.type);
        EXPECT_EQ(first->timeRange().begin, c.begin);
        EXPECT_EQ(first->hideStopProduct(), c.hideStop);
        // These edits mark the filter, so that the kept one can be told from a fresh one under the
        // same tag.
        first->changeTime(FilterDateDispatcher().installYesterdayItem());
        first->changeHideInvalid(false);
        DI::removeRoute(route); // the page is gone, its controller is not

        // A second controller made while the first still lives takes the same filter over.
        auto *second = new QObject;
        EXPECT_EQ(CommonFilterLogic::obtain(tag, c.type, second), first);
        delete controller;
        // This stops the case on a mismatch because first is read next, and would dangle had the
        // filter gone with the first controller.
        ASSERT_EQ(DI::find<CommonFilterLogic>(tag), first);
        EXPECT_EQ(first->timeRange(), FilterDateDispatcher().installYesterdayItem());
        EXPECT_FALSE(first->hideInvalid());

        // With the last controller the filter goes; the next list starts from the initial values.
        delete second;
        // The entry leaves the container at once, while the object itself waits for its deferred
        // delete; first must not be used from here on.
        EXPECT_EQ(DI::find<CommonFilterLogic>(tag), nullptr);
        QObject third;
        CommonFilterLogic *fresh = CommonFilterLogic::obtain(tag, c.type, &third);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->timeRange().begin, c.begin);
        EXPECT_TRUE(fresh->hideInvalid());
        testkit::spin(0); // the old filter's deferred delete
    }
    // Both controllers are alive during the comparison, so the two filters exist at once and
    // cannot share an address through reuse.
    QObject pur, pdd;
    EXPECT_NE(CommonFilterLogic::obtain(QStringLiteral("purFilter"), FilterLogicTagType::purFilter, &pur),
              CommonFilterLogic::obtain(QStringLiteral("pddFilter"), FilterLogicTagType::purFilter, &pdd));
}

TEST_F(CommonFilterState, RecordTypeCodesAndGoodsFilterJson)
{
    CommonFilterLogic f;
    // Indexed by option position: "all" has no code, and the others do not rise with the list,
    // saleRefund being 9 and initAmt 8. The loop runs over the options, so a new option needs an
    // entry here too.
    const std::optional<int> expected[] = {std::nullopt, 1, 3, 7, 9, 8};
    for (int i = 0; i < f.recordTypeOptions.size(); ++i) {
        f.recordType = f.recordTypeOptions[i];
        EXPECT_EQ(f.storeRecordTypeCode(), expected[i]) << f.recordTypeOptions[i].tag.toStdString();
    }
    // The dump is compared as text, so the order of the keys counts as well as the default values.
    EXPECT_EQ(FilterProductSendPop().toJson().dump(),
              R"({"companyId":0,"companyName":"","inputAttributes":[],"selectAttributes":[],"isShowZero":true,)"
              R"("isNeedHighlightFilter":false,"upDownState":"all"})");
    EXPECT_EQ(CommonFilterLogic::tagTypeText(FilterLogicTagType::pointsFilter), QStringLiteral("FilterLogicTagType.pointsFilter"));
}

} // namespace
