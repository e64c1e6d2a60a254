/*
 * Drives the marketing tab's controller against the fixture's demo shop and checks both what it
 * sends and what it then holds. Cases that send something create the tab first, which loads the
 * first page, then note a request count, act, wait for the count to grow and read the last body.
 * The count has to be taken before the action, or an earlier request would satisfy the wait. The
 * expectations share the demo activities: 801 and 802 are running, 803 has not started and 804 has
 * ended. The row assembly and week day cases call static functions and need no tab.
 */
#include "../marketing_fixture.h"

#include "api_center/api/marketing_api.h"

namespace {

using namespace marketingtest;

class TabMarketing : public MarketingFixture {};

// Keeps the order of the rows, so comparing the result checks the sorting as well as the
// membership.
QList<int64_t> tabMarketingIds(const QList<MarketingListItem> &rows)
{
    QList<int64_t> ids;
    for (const MarketingListItem &r : rows)
        ids.append(r.id);
    return ids;
}

TEST_F(TabMarketing, FirstPageIsRunningActivitiesWithCounts)
{
    makeTab();
    const Json body = lastBody(kActList);
    EXPECT_EQ(body["fuzzy_name"], "");
    EXPECT_EQ(body["page_num"], 1);
    EXPECT_EQ(body["page_size"], 10);
    EXPECT_EQ(body["status"], 2);
    // The type filter must be sent as an explicit null, not left out. The assertion comes first
    // because reading an absent key from a const Json object is undefined.
    ASSERT_TRUE(body.contains("type"));
    EXPECT_TRUE(body["type"].is_null());
    EXPECT_EQ(tabMarketingIds(tab->items()), (QList<int64_t>{802, 801}));
    EXPECT_EQ(tab->onGoingNum(), 2);
    EXPECT_EQ(tab->notStartedNum(), 1);
    const QList<MarketingStatusTab> tabs = tab->statusTabs();
    ASSERT_EQ(tabs.size(), 3);
    // The running and not started labels carry their counts in brackets; the ended label has none.
    EXPECT_EQ(tabs[0].label, QStringLiteral("已开始(2)"));
    EXPECT_EQ(tabs[1].label, QStringLiteral("未开始(1)"));
    EXPECT_EQ(tabs[2].label, QStringLiteral("已结束"));
    EXPECT_EQ(tab->billType, BillType::marketing);
}

TEST_F(TabMarketing, StatusTabsAskForTheirStatus)
{
    makeTab();
    struct Row {
        int status, index;
        QList<int64_t> ids;
    };
    // The index is the tab's position, not its status: running is status 2 at position 0. The tab
    // starts on running, so beginning with 3 and coming back to 2 last makes each step a real
    // change.
    for (const Row &row : {Row{3, 2, {804}}, Row{1, 1, {803}}, Row{2, 0, {802, 801}}}) {
        SCOPED_TRACE(row.status);
        const size_t before = cloud.requestCount(kActList);
        tab->toChangeType(row.status, row.index);
        ASSERT_TRUE(waitCount(kActList, before + 1));
        EXPECT_EQ(lastBody(kActList)["status"], row.status);
        EXPECT_EQ(tab->statusIndex(), row.index);
        EXPECT_EQ(tabMarketingIds(tab->items()), row.ids);
    }
}

TEST_F(TabMarketing, SearchSendsOneRequestPerPause)
{
    makeTab();
    const size_t before = cloud.requestCount(kActList);
    for (const char *t : {"零", "零食", "零食限"})
        tab->searchChanged(QString::fromUtf8(t));
    // The three calls run without the event loop in between, so nothing may have gone out yet.
    // Only the last text is sent, once the pause is over.
    EXPECT_EQ(cloud.requestCount(kActList), before);
    ASSERT_TRUE(waitCount(kActList, before + 1));
    testkit::spin(400); // a second pending search would have fired by now
    EXPECT_EQ(cloud.requestCount(kActList), before + 1);
    EXPECT_EQ(lastBody(kActList)["fuzzy_name"], "零食限");
    EXPECT_EQ(tabMarketingIds(tab->items()), (QList<int64_t>{801}));
}

TEST_F(TabMarketing, PagesOfTenUntilTheTotal)
{
    // The activities must exist before the tab is made, as its first load reads the total. Twelve
    // new ones and the two running demo activities give 14: a page of ten, then one of four.
    for (int i = 0; i < 12; ++i)
        demo.answer(kActCreate, Json{{"activity_base", {{"name", "批量活动" + std::to_string(i)}, {"type", 1}, {"disc", 90.0}}},
                                     {"activity_products", Json::array()}});
    makeTab();
    EXPECT_EQ(tab->items().size(), 10);
    EXPECT_EQ(tab->total(), 14);
    const size_t before = cloud.requestCount(kActList);
    tab->loadMore();
    ASSERT_TRUE(waitCount(kActList, before + 1));
    EXPECT_EQ(lastBody(kActList)["page_num"], 2);
    ASSERT_TRUE(testkit::waitUntil([this] { return tab->items().size() == 14; }));
    // With all 14 rows loaded another call still sends a request. The short spin lets its answer
    // land, which must add no rows and repeat none.
    tab->loadMore();
    ASSERT_TRUE(waitCount(kActList, before + 2));
    testkit::spin(50);
    EXPECT_EQ(tab->items().size(), 14);
}

TEST_F(TabMarketing, DetailBringsItsGoodsRows)
{
    makeTab();
    bool called = false;
    tab->loadDetailApi(802, [&] { called = true; });
    ASSERT_TRUE(testkit::waitUntil([&] { return called; }));
    EXPECT_EQ(tab->marketing().activity_base.name, QStringLiteral("日用品满50减5"));
    EXPECT_EQ(tab->productIds(), (QList<int64_t>{3024, 3025, 3026, 3027}));
    // The callback reports the detail only; the goods rows come from a request of their own and
    // need a second wait.
    ASSERT_TRUE(testkit::waitUntil([this] { return tab->activityProducts().size() == 4; }));
    EXPECT_EQ(cloud.lastRequest(kActGoods)->json(), (Json{{"ids", {3024, 3025, 3026, 3027}}, {"order_by_ids", true}}));
    QList<int64_t> ids;
    for (const ProductTransItem &p : tab->activityProducts()) {
        ids.append(p.id);
        EXPECT_FALSE(p.name.isEmpty());
        EXPECT_EQ(p.min_custom_prc1, p.max_custom_prc1);
    }
    // The goods were asked for with order_by_ids, so the rows must stand in the activity's own
    // order.
    EXPECT_EQ(ids, tab->productIds());
}

TEST_F(TabMarketing, OnlyTheLatestDetailIsShown)
{
    makeTab();
    int first = 0, second = 0;
    // The second call is made before the first can be answered, so the first is outdated: its
    // callback must not run and its record must not replace 803. The spin further down gives a
    // late answer time to do harm.
    tab->loadDetailApi(801, [&] { ++first; });
    tab->loadDetailApi(803, [&] { ++second; });
    ASSERT_TRUE(testkit::waitUntil([&] { return second == 1; }));
    testkit::spin(80);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(tab->marketing().activity_base.id, 803);
    ASSERT_TRUE(testkit::waitUntil([this] { return tab->activityProducts().size() == 2; }));
}

TEST_F(TabMarketing, FailedDetailEndsTheLoadingView)
{
    makeTab();
    // No activity has this id. The loading flag is set within the call itself and has to be
    // cleared on failure too, or the view would go on loading for good.
    tab->loadDetail(9999);
    EXPECT_TRUE(tab->detailLoading());
    ASSERT_TRUE(testkit::waitUntil([this] { return !tab->detailLoading(); }));
    EXPECT_EQ(toast(), QStringLiteral("活动不存在"));
}

TEST_F(TabMarketing, GoodsRowOfADetail)
{
    ProductDetail d;
    d.base.id = 7;
    d.base.name = QStringLiteral("多规格");
    // With two specs the bar code is built from the SKU codes joined by a slash. The empty code is
    // skipped, so A1, an empty one and B2 give A1/B2 without a doubled slash.
    d.base.spec_num = 2;
    for (const char *code : {"A1", "", "B2"}) {
        SpecUnitSkuItem s;
        s.code = QString::fromUtf8(code);
        d.spec_unit_sku_list.append(s);
    }
    // No price rows and no units: zeros and an empty unit, no crash.
    ProductTransItem row = TabMarketingLogic::assembleProductTrans(d);
    EXPECT_EQ(row.bar_code, QStringLiteral("A1/B2"));
    EXPECT_EQ(row.max_custom_prc1, 0.0);
    EXPECT_EQ(row.min_custom_prc2, 0.0);
    EXPECT_EQ(row.unit_name, QString());
    // Without specs the SKU codes are ignored although they are still in the list; the product's
    // own bar code counts, which is empty until 690 is set below.
    d.base.spec_num = 0;
    EXPECT_EQ(TabMarketingLogic::assembleProductTrans(d).bar_code, QString());
    PrcItem prc;
    prc.custom_prc1 = 5.5;
    prc.custom_prc2 = 4.5;
    d.prc_list.append(prc);
    Unit u;
    u.name = QStringLiteral("瓶");
    d.unit_list.append(u);
    d.base.bar_code = QStringLiteral("690");
    row = TabMarketingLogic::assembleProductTrans(d);
    EXPECT_EQ(row.bar_code, QStringLiteral("690"));
    EXPECT_EQ(row.min_custom_prc1, 5.5);
    EXPECT_EQ(row.max_custom_prc2, 4.5);
    EXPECT_EQ(row.unit_name, QStringLiteral("瓶"));
}

TEST_F(TabMarketing, WeekDayTexts)
{
    // Entries outside 1 to 7 and entries that are no number are dropped, so "0,8,x,7" leaves
    // Sunday alone. Blanks on either side of a number do no harm.
    const std::vector<std::pair<const char *, const char *>> rows = {
        {"1,3,5", "周一，周三，周五"}, {"0,8,x,7", "周日"}, {"", ""}, {"1, 3 ,5", "周一，周三，周五"}, {"6,7", "周六，周日"}};
    for (const auto &[in, out] : rows)
        EXPECT_EQ(TabMarketingLogic::convertWeekDays(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(TabMarketing, FinishReloadsDetailListCountsAndMarksTheSaleChooser)
{
    makeTab();
    ChooseProductLogic *sale = ChooseProductHelper::putChooseProductLogic(BillType::sale);
    testkit::spin(200); // its own first load clears the mark
    // Starting from false means that the true at the end can only come from the finish.
    sale->isNeedRefresh = false;
    Marketing m;
    m.activity_base.id = 801;
    const size_t lists = cloud.requestCount(kActList);
    tab->toFinishActivity(m);
    EXPECT_EQ(confirms, QStringList{QStringLiteral("确定结束当前活动吗？")});
    ASSERT_TRUE(waitCount(kActFinish, 1));
    EXPECT_EQ(lastBody(kActFinish), (Json{{"id", 801}}));
    ASSERT_TRUE(waitCount(kActList, lists + 1));
    // Waits for the reloaded detail to show status 3 and for its loading to end, since the finish
    // request alone proves neither.
    ASSERT_TRUE(testkit::waitUntil([this] { return tab->marketing().activity_base.status == 3 && !tab->detailLoading(); }));
    EXPECT_EQ(tab->onGoingNum(), 1);
    EXPECT_EQ(tabMarketingIds(tab->items()), (QList<int64_t>{802}));
    EXPECT_TRUE(sale->isNeedRefresh);
}

TEST_F(TabMarketing, FinishCancelledSendsNothing)
{
    makeTab();
    answerConfirm = false;
    Marketing m;
    m.activity_base.id = 801;
    tab->toFinishActivity(m);
    // Leaves time for a wrongly sent request to arrive; without it the zero below would prove
    // little.
    testkit::spin(60);
    EXPECT_EQ(cloud.requestCount(kActFinish), 0u);
}

TEST_F(TabMarketing, EditorJumps)
{
    makeTab();
    Marketing ended;
    ended.activity_base.id = 12;
    ended.activity_base.type = 2;
    ended.activity_base.status = 3;
    tab->jumperCopyPage(ended);
    tab->jumperEditPage(Operation::modify, ended);
    typeAnswer = QStringLiteral("right");
    tab->jumperAddPage();
    typeAnswer = QStringLiteral("left");
    tab->jumperAddPage();
    ASSERT_EQ(jumps.size(), 4);
    struct Want {
        int64_t id;
        Operation op;
        int64_t type;
    };
    // Copying passes on the record's type 2, while editing sends 1 whatever the record holds.
    // Adding takes the type from the answer to the type question: right gives 2, left gives 1, and
    // the id stays 0.
    const Want want[] = {{12, Operation::copy, 2}, {12, Operation::modify, 1}, {0, Operation::add, 2}, {0, Operation::add, 1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(jumps[i].routerKey, QStringLiteral("/hd_marketing_edit"));
        EXPECT_EQ(jumps[i].transition, ITransition::push);
        const MarketingEditSend *send = sendOf(jumps[i]);
        ASSERT_NE(send, nullptr);
        EXPECT_EQ(send->id, want[i].id);
        EXPECT_EQ(send->operation, want[i].op);
        EXPECT_EQ(send->type, want[i].type);
        // The record itself does not travel with the jump, only its id.
        EXPECT_FALSE(send->marketing.has_value());
    }
    EXPECT_EQ(sendOf(jumps[0])->toJson(), (Json{{"id", 12}, {"type", 2}, {"operation", "copy"}}));
}

// The controller checks no right: with or without the marketing rights every action goes through,
// and no permission toast shows.
TEST_F(TabMarketing, ActionsCheckNoRights)
{
    makeTab();
    Marketing m;
    m.activity_base.id = 801;
    m.activity_base.type = 1;
    struct Row {
        const char *name;
        std::vector<AuthNumber> rights;
    };
    const Row rows[] = {
        {"none", {}},
        {"all", {AuthNumber::marketingAdd, AuthNumber::marketingModify, AuthNumber::marketingEnd}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        onlyRights(row.rights);
        struct Call {
            std::function<void()> run;
            bool isFinish;
        };
        const Call calls[] = {{[&] { tab->jumperAddPage(); }, false},
                              {[&] { tab->jumperCopyPage(m); }, false},
                              {[&] { tab->jumperEditPage(Operation::modify, m); }, false},
                              {[&] { tab->toFinishActivity(m); }, true},
                              {[&] { tab->finishActivity(m); }, true}};
        for (const Call &c : calls) {
            LoadingManager::dismiss();
            // Clears the jumps of the call before, so a jump found below belongs to this one.
            jumps.clear();
            const size_t finishes = cloud.requestCount(kActFinish);
            c.run();
            // A finish has reached the cloud once its call ended.
            ASSERT_TRUE(testkit::waitAnswered(5000, kActFinish));
            // A finish is proved by a new request, the other actions by a new jump. Activity 801
            // is finished four times over the two rows, so what counts is that the request went
            // out, not how the cloud answered.
            EXPECT_TRUE(c.isFinish ? cloud.requestCount(kActFinish) > finishes : !jumps.isEmpty());
            EXPECT_NE(toast(), kMarketingNoRight);
            if (c.isFinish)
                waitCount(kActList, cloud.requestCount(kActList)); // let the reloads land
        }
    }
}

} // namespace
