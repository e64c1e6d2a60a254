// The purchase list and detail controller against the sandbox's demo shop.
#include "../stock_bill_fixture.h"
#include "answers.h"
#include "common/utils/i_debounce.h"

#include <atomic>
#include <future>

using namespace stockbilltest;

// Drives a purchase controller and then reads three things: the JSON bodies its requests carried,
// the state it publishes, and the toasts, questions and page openings the fixture noted. Bills are
// posted straight to the demo shop, which also gives the rows and sums to expect. Requests finish
// asynchronously, so a test that reads a body after an action takes the request count first and
// waits for it to grow; until then lastBody could still be an earlier request's.
class PurListLogic : public StockBillFixture {
protected:
    // Every demo purchase bill, newest first.
    QList<PurTransItem> purAll()
    {
        // Status "ALL" brings voided bills too, and one page of 500 stands for the whole shop.
        // With more bills than that the list returned here would be short, and the tests that
        // compare totals with it would fail.
        const Json out = demo.answer(kPurList, Json{{"page_num", 1}, {"page_size", 500}, {"status", "ALL"}});
        return PurTrans::fromJson(out["data"]).list;
    }
    // A new purchase of water posted straight to the demo cloud; gives its id.
    int64_t purPost(double qty, const std::string &date = "2026-12-15", const char *remark = "")
    {
        // Line and bill amounts are kept equal: a quantity of 5 gives 4.5 everywhere, and disc 100
        // is a percentage that takes nothing off.
        const Json body{{"base",
                         {{"type", "PUR"}, {"shop_id", 1}, {"house_id", 1}, {"company_id", 201}, {"acct_id", 501},
                          {"bill_date", date}, {"remark", remark}, {"bill_amt", qty * 0.9}, {"disc", 100}, {"disc_amt", qty * 0.9},
                          {"total_amt", qty * 0.9}, {"bill_pay_amt", qty * 0.9}}},
                        {"items", Json::array({{{"product_id", 3001}, {"product_sku_id", 30010}, {"unit_index", 0}, {"qty", qty},
                                                {"prc", 0.9}, {"amt", qty * 0.9}}})}};
        const Json out = demo.answer(kPurCreate, body);
        return out["data"]["id"].get<int64_t>();
    }
};


TEST_F(PurListLogic, ListBodyFollowsKindsSortVoidedAndSearch)
{
    PurLogic *list = makePurList();
    CommonFilterLogic *f = list->filter;
    // makePurList has already sent the first query, so these are the values the cloud sees before
    // anyone touches the filter.
    const Json first = lastBody(kPurList);
    EXPECT_EQ(first["item_type"], "ALL");
    EXPECT_EQ(first["order_by"], "BILL_DATE");
    EXPECT_EQ(first["desc"], true);
    EXPECT_EQ(first["status"], "NORMAL");
    EXPECT_EQ(first["page_size"], 10);
    EXPECT_EQ(first["pay_status"], "ALL");
    EXPECT_EQ(first["type"], "ALL");
    EXPECT_EQ(first["company_id"], 0);
    // The two keys must be absent, not zero: company_id goes out as 0 when nothing is chosen,
    // while shop and warehouse are left out of the body.
    EXPECT_FALSE(first.contains("shop_id"));
    EXPECT_FALSE(first.contains("house_ids"));

    struct Kinds {
        QList<PurStatus> kinds;
        const char *itemType;
    };
    // Choosing both kinds, in either order, means the same as choosing none. requestBody builds
    // the body without sending it, so nothing has to be waited for here.
    for (const Kinds &k : {Kinds{{}, "ALL"}, Kinds{{PurStatus::onlyPur}, "PUR"}, Kinds{{PurStatus::onlyPurReturn}, "RETURN"},
                           Kinds{{PurStatus::onlyPurReturn, PurStatus::onlyPur}, "ALL"}}) {
        f->purStatuses = k.kinds;
        EXPECT_EQ(list->requestBody().toJson()["item_type"], k.itemType);
    }
    f->purStatuses = {PurStatus::onlyPur, PurStatus::onlyPurReturn};

    struct Sort {
        const char *orderBy;
        bool desc;
    };
    const size_t before = cloud.requestCount(kPurList);
    // The sort goes round in three steps from its start, BILL_DATE descending: amount ascending,
    // amount descending, then the start again.
    for (const Sort &s : {Sort{"PAY_AMT", false}, Sort{"PAY_AMT", true}, Sort{"BILL_DATE", true}}) {
        list->nextSort();
        ASSERT_TRUE(waitCount(kPurList, before + 1));
        const Json body = lastBody(kPurList);
        EXPECT_EQ(body["order_by"], s.orderBy);
        EXPECT_EQ(body["desc"], s.desc);
    }

    f->hideInvalid = false;
    EXPECT_EQ(list->requestBody().toJson()["status"], "ALL");
    f->hideInvalid = true;

    // A scan takes the place of the typed text, so strcmp is empty afterwards and the code travels
    // in product_code. Typing later fills strcmp again but does not drop the code, so both go out.
    list->searchChanged(QStringLiteral(" 月初 "));
    list->scanCodeCallBack(QStringLiteral("6952601815900"));
    Json body = list->requestBody().toJson();
    EXPECT_EQ(body["strcmp"], "");
    EXPECT_EQ(body["product_code"], "6952601815900");
    list->searchChanged(QStringLiteral("水"));
    body = list->requestBody().toJson();
    EXPECT_EQ(body["strcmp"], "水");
    EXPECT_EQ(body["product_code"], "6952601815900"); // the label still shows
}

// The purchase list asks the chosen range as it stands; the stocktake list asks the 30 days
// before today to the 7 after when either end is missing (today is the fixture's 2026-12-15).
TEST_F(PurListLogic, PurchaseListAsksItsRangeAndStocktakeListTheWeeksAroundTodayWithoutOne)
{
    struct Range {
        const char *name, *begin, *end, *purStart, *purEnd, *pddStart, *pddEnd;
    };
    // The filter holds days as yyyyMMdd and the body sends yyyy-MM-dd. In the "no end" row the
    // purchase list sends 2026-12-01 and an empty end, while the stocktake list drops the begin it
    // has and asks 2026-11-15 (15 December less 30 days) to 2026-12-22 (plus 7).
    const std::vector<Range> ranges = {
        {"no range", "", "", "", "", "2026-11-15", "2026-12-22"},
        {"no end", "20261201", "", "2026-12-01", "", "2026-11-15", "2026-12-22"},
        {"no begin", "", "20261210", "", "2026-12-10", "2026-11-15", "2026-12-22"},
        {"a range", "20261201", "20261210", "2026-12-01", "2026-12-10", "2026-12-01", "2026-12-10"},
    };
    PurLogic *pur = makePurList();
    PddLogic *pdd = makePddList();
    // The path is held by reference, so an entry must name a string that outlives the vector.
    struct Lst {
        const char *name;
        const std::string &path;
        CommonFilterLogic *filter;
        std::function<void()> refresh;
        bool isPur;
    };
    const std::vector<Lst> lists = {
        {"purchases", kPurList, pur->filter, [pur] { pur->onRefresh(std::nullopt, true); }, true},
        {"stocktakes", kPddList, pdd->filter, [pdd] { pdd->onRefresh(std::nullopt, true); }, false},
    };
    for (const Lst &l : lists)
        for (const Range &r : ranges) {
            SCOPED_TRACE(std::string(l.name) + ": " + r.name);
            TimeItem t;
            t.begin = QString::fromLatin1(r.begin);
            t.end = QString::fromLatin1(r.end);
            // The range is changed before the count is taken, so a request sent by changeTime
            // itself could not pass for the refresh.
            l.filter->changeTime(t);
            const size_t before = cloud.requestCount(l.path);
            l.refresh();
            ASSERT_TRUE(waitCount(l.path, before + 1));
            const Json body = lastBody(l.path);
            EXPECT_EQ(body["start_date"], l.isPur ? r.purStart : r.pddStart);
            EXPECT_EQ(body["end_date"], l.isPur ? r.purEnd : r.pddEnd);
        }
}

TEST_F(PurListLogic, PagesAndSumsFromTheCloud)
{
    // Eleven bills make a second page certain whatever the demo shop already holds, since a page
    // has 10 rows.
    for (int i = 0; i < 11; ++i)
        purPost(10 + i);
    PurLogic *list = makePurList();
    // This query takes every status and no dates, while the list asks for normal bills in its own
    // range. The totals agree because the shop has no voided purchase here and none outside that
    // range.
    const QList<PurTransItem> all = purAll();
    ASSERT_GT(all.size(), 10);
    EXPECT_EQ(list->total(), int(all.size()));
    EXPECT_EQ(list->items().size(), 10);
    double pay = 0;
    for (const PurTransItem &r : all)
        pay += r.pay_amt;
    // The sum covers the whole result, not the 10 rows loaded so far. Half a cent of tolerance
    // absorbs the rounding of adding doubles.
    EXPECT_NEAR(list->purTrans.sum_pay_amt, pay, 0.005);
    // The next page is appended to the rows, so one call reaches the full count as long as the
    // shop has at most 20 bills.
    list->loadMore();
    ASSERT_TRUE(testkit::waitUntil([&] { return list->items().size() == all.size(); }));
    EXPECT_EQ(lastBody(kPurList)["page_num"], 2);
}

TEST_F(PurListLogic, CreateSucOpensTheBillAlsoOffThePage)
{
    PurLogic *list = makePurList();
    const int64_t old = purPost(5, "2026-01-03"); // outside the list's dates
    // The reloaded list does not hold this bill, so its detail opens beside the list with no row
    // selected, which is index -1.
    list->createSuc(old);
    ASSERT_TRUE(testkit::waitUntil([&] { return list->purDetail().base.id == old && !list->detailLoading(); }));
    EXPECT_FALSE(list->isFullList());
    EXPECT_EQ(list->selectedIndex(), -1);

    const int64_t fresh = purPost(6);
    list->createSuc(fresh);
    ASSERT_TRUE(testkit::waitUntil([&] { return list->purDetail().base.id == fresh && !list->detailLoading(); }));
    EXPECT_EQ(list->selectedIndex(), 0);
    EXPECT_EQ(list->items()[0].id, fresh);
}

TEST_F(PurListLogic, VoidAsksVoidsAndShowsTheBillVoided)
{
    PurLogic *list = makePurList();
    const int64_t id = list->items()[0].id;
    const double stock = demo.goodsStock(3001);
    openPurDetail(list, id);
    ASSERT_TRUE(list->isNormal());

    // The detail is opened again after each change of the link because the controller judges by
    // the bill it has loaded. The refusal comes before the question, so no confirmation is noted.
    ASSERT_TRUE(demo.setPurLinkFund(id, true));
    openPurDetail(list, id);
    list->toInvalidThisBill();
    EXPECT_EQ(toast(), QStringLiteral("该单据已关联收款单暂不支持作废"));
    EXPECT_TRUE(confirms.isEmpty());
    ASSERT_TRUE(demo.setPurLinkFund(id, false));
    openPurDetail(list, id);

    answerConfirm = false;
    list->toInvalidThisBill();
    EXPECT_EQ(confirms.value(0), QStringLiteral("确认作废|作废后不可恢复，确认要作废该单据吗？"));
    // A short spin gives a wrongly sent void time to arrive, so that the zero below means
    // something.
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(kPurInvalid), 0u);

    answerConfirm = true;
    list->toInvalidThisBill();
    ASSERT_TRUE(waitCount(kPurInvalid, 1));
    EXPECT_EQ(lastBody(kPurInvalid), (Json{{"id", id}, {"operate", 2}}));
    // The id alone already matched before the void; the voided status and the end of loading show
    // that the bill was read again.
    ASSERT_TRUE(testkit::waitUntil([&] { return list->purDetail().base.id == id && list->isInvalid() && !list->detailLoading(); }));
    EXPECT_NE(demo.goodsStock(3001), stock); // the voided purchase left the stock
}

TEST_F(PurListLogic, ModifyGuardCountsWholeDays)
{
    PurLogic *list = makePurList();
    const int64_t id = list->items()[0].id;
    struct Age {
        const char *date;
        bool allowed;
    };
    // Today is 2026-12-15. A bill of 2025-12-15 is 365 days old and may still be changed; one day
    // more, 366, is refused.
    for (const Age &a : {Age{"2025-12-15", true}, Age{"2025-12-14", false}}) {
        SCOPED_TRACE(a.date);
        opened.clear();
        ASSERT_TRUE(demo.setPurBillDate(id, a.date));
        openPurDetail(list, id);
        list->toModifyThisBill();
        EXPECT_EQ(opened.size(), a.allowed ? 1 : 0);
        if (!a.allowed) {
            EXPECT_EQ(toast(), QStringLiteral("暂不支持修改一年前的单据"));
        }
    }
}

TEST_F(PurListLogic, ModifyHandsTheEditorAPercentageCopyAndReloadsOnReturn)
{
    PurLogic *list = makePurList();
    const PurTransItem row = list->items()[0];
    openPurDetail(list, row.id);
    EXPECT_DOUBLE_EQ(list->purDetail().base.disc, 1.0);
    list->toModifyThisBill();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].arguments.routerKey, QStringLiteral("/pur_edit"));
    EXPECT_EQ(opened[0].arguments.where, FromWhere::normalToModifyPur);
    const auto *send = opened[0].arguments.paramsAs<BillSendPop>();
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->operation, Operation::modify);
    EXPECT_EQ(send->billType, BillType::pur);
    // The handed bill holds its discount as the cloud does; reading it gives the fraction back.
    EXPECT_DOUBLE_EQ(send->object.at("base").at("disc").get<double>(), 100.0);
    // The detail holds the discount as 1.0 and the handed object as 100. Handing over the fraction
    // unchanged would make fromJson read it as 0.01.
    const Pur handed = Pur::fromJson(send->object);
    EXPECT_DOUBLE_EQ(handed.base.disc, 1.0);
    EXPECT_EQ(handed.items.size(), list->purDetail().items.size());

    // An empty result changes nothing; a saved change reloads and reopens the bill.
    const size_t lists = cloud.requestCount(kPurList);
    opened[0].popCallback(PopArguments::emptyResult());
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(kPurList), lists);
    opened[0].popCallback(PopArguments::make());
    ASSERT_TRUE(waitCount(kPurList, lists + 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return list->purDetail().base.id == row.id && !list->detailLoading(); }));
}

TEST_F(PurListLogic, BillOfOtherDecimalsReachesTheEditorRecalculated)
{
    PurLogic *list = makePurList();
    openPurDetail(list, list->items()[0].id);
    Pur detail = list->purDetail();
    detail.base.price_float_num = 4;
    detail.items[0].prc = 0.9137;
    detail.items[0].qty = 3;
    detail.items[0].trust_column = QStringLiteral("PRC");
    list->purDetail.set(detail);
    // The bill was kept to 4 decimals and goes out with 2. With the price as the trusted column it
    // rounds first, 0.9137 to 0.91, and the amount follows from the rounded price: 3 x 0.91 =
    // 2.73.
    const Pur sent = list->_installSendPur();
    EXPECT_EQ(sent.base.price_float_num, 2);
    EXPECT_DOUBLE_EQ(sent.items[0].prc, 0.91);
    EXPECT_DOUBLE_EQ(sent.items[0].amt, 2.73);

    // Without an original price the price stays as it was and the amount follows it.
    detail.items[0].oprc = 0;
    list->purDetail.set(detail);
    const Pur noOprc = list->_installSendPur();
    // The amount is taken from the unrounded price here: 3 x 0.9137 = 2.7411, shown as 2.74. The
    // missing original price is filled with the same 0.9137.
    EXPECT_DOUBLE_EQ(noOprc.items[0].prc, 0.9137);
    EXPECT_DOUBLE_EQ(noOprc.items[0].oprc, 0.9137);
    EXPECT_DOUBLE_EQ(noOprc.items[0].amt, 2.74);

    detail.base.price_float_num = 2;
    list->purDetail.set(detail);
    EXPECT_DOUBLE_EQ(list->_installSendPur().items[0].prc, 0.9137); // the same decimals: untouched
}

// The pages offer add, modify and void by right; asked, the controller does them whoever asks.
TEST_F(PurListLogic, ActionsLeaveTheRightsToThePages)
{
    PurLogic *list = makePurList();
    openPurDetail(list, list->items()[0].id);
    asStockClerk({AuthNumber::purSee});
    list->goToAddPur();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].arguments.routerKey, QStringLiteral("/pur_edit"));
    // A new bill opens the editor without a BillSendPop and a change opens it with one.
    EXPECT_EQ(opened[0].arguments.paramsAs<BillSendPop>(), nullptr);
    list->toModifyThisBill();
    ASSERT_EQ(opened.size(), 2);
    ASSERT_NE(opened[1].arguments.paramsAs<BillSendPop>(), nullptr);
    EXPECT_EQ(opened[1].arguments.paramsAs<BillSendPop>()->operation, Operation::modify);
    list->toInvalidThisBill();
    EXPECT_EQ(confirms.size(), 1);
}

TEST_F(PurListLogic, FailedDetailShowsItsToastAndEndsLoading)
{
    PurLogic *list = makePurList();
    cloud.setEnvelope(kPurDetail, Json{{"code", "B0001"}, {"msg", "单据读取失败"}, {"data", nullptr}});
    PurTransItem row = list->items()[0];
    list->goToDetail(row, 0, false);
    ASSERT_TRUE(waitCount(kPurDetail, 1));
    // A failed read still ends loading here, unlike the stocktake controller, whose detailLoading
    // stays set after a failure.
    ASSERT_TRUE(testkit::waitUntil([&] { return !list->detailLoading(); }));
    EXPECT_EQ(toast(), QStringLiteral("单据读取失败"));
}

TEST_F(PurListLogic, FilterSheetAndDebouncedSearchRefresh)
{
    PurLogic *list = makePurList();
    const size_t before = cloud.requestCount(kPurList);
    list->showFilter();
    EXPECT_EQ(filterTypes, (QList<FilterType>{FilterType::supplier, FilterType::time, FilterType::purStatus, FilterType::hideInvalid}));
    ASSERT_TRUE(waitCount(kPurList, before + 1));
    list->searchChanged(QStringLiteral("月"));
    list->searchChanged(QStringLiteral("月初"));
    // Refreshes asked for by typing wait in the fixture's list of steps until this runs them; the
    // second keystroke must not add a second request.
    runListSteps();
    ASSERT_TRUE(waitCount(kPurList, before + 2));
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(kPurList), before + 2); // one refresh for the two keystrokes
    EXPECT_EQ(lastBody(kPurList)["strcmp"], "月初");
}

// Typing waits on the program's one value-change debounce: a later change elsewhere takes the
// pending refresh's place, and typing left alone refreshes once.
TEST_F(PurListLogic, TypedSearchWaitsOnTheProgramsValueChangeDebounce)
{
    PurLogic *list = makePurList();
    list->setScheduler(nullptr); // the real debounce, not the fixture's steps
    const size_t before = cloud.requestCount(kPurList);
    list->searchChanged(QStringLiteral("月"));
    bool otherRan = false;
    IDebounce::debounceValueChange([&otherRan] { otherRan = true; });
    ASSERT_TRUE(testkit::waitUntil([&otherRan] { return otherRan; }));
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(kPurList), before);

    // The blanks around the text are trimmed before it is sent. The earlier "月" is gone for good:
    // its refresh was replaced, not postponed.
    list->searchChanged(QStringLiteral(" 月初 "));
    ASSERT_TRUE(waitCount(kPurList, before + 1));
    EXPECT_EQ(lastBody(kPurList)["strcmp"], "月初");
}

// A detail-mode controller loads its bill, not a list; after a void it reloads page 1 like the list.
TEST_F(PurListLogic, DetailModeLoadsItsBillAndReloadsPageOneAfterAVoid)
{
    // The list controller comes first so that its own query is already in the count taken below;
    // any later growth would belong to the detail-mode one.
    makePurList();
    const int64_t id = purAll()[0].id;
    const size_t lists = cloud.requestCount(kPurList);
    auto *report = DI::put(new PurLogic(ports, int(id), true), QStringLiteral("report_pur"));
    ASSERT_TRUE(testkit::waitUntil([&] { return report->purDetail().base.id == id && !report->detailLoading(); }));
    EXPECT_EQ(cloud.requestCount(kPurList), lists);
    report->toInvalidThisBill();
    ASSERT_TRUE(waitCount(kPurInvalid, 1));
    ASSERT_TRUE(waitCount(kPurList, lists + 1));
    EXPECT_EQ(lastBody(kPurList)["page_num"], 1);
    EXPECT_EQ(cloud.requestCount(kPurInvalid), 1u);
}

// An older list answer that lands after a newer one leaves the newer rows and sums: the sum bar
// must add up the rows beside it.
TEST_F(PurListLogic, AnOlderListAnswerLeavesTheNewerRowsAndSums)
{
    PurLogic *list = makePurList();
    // Holds back the first list answer. If an assertion leaves the test early, destroying the
    // promise makes the future ready, so the waiting handler goes on at once instead of sitting
    // out its 30 seconds.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    auto calls = std::make_shared<std::atomic<int>>(0);
    cloud.setHandler(kPurList, [this, released, calls](const sandbox::RecordedRequest &r) {
        if (++*calls == 1)
            released.wait_for(std::chrono::seconds(30)); // the first query answers last
        return demo.answer(kPurList, r.json());
    });
    CommonFilterLogic *f = list->filter;
    // Also the index of the first of the two queries among the recorded requests, used at the end
    // to ask the demo shop what that older query would have brought.
    const size_t before = cloud.requestCount(kPurList);
    f->purStatuses = {PurStatus::onlyPurReturn};
    list->onRefresh();
    // The first query must already be in the handler before the filter changes. Otherwise the
    // second could be counted as call 1 and be the one held back.
    ASSERT_TRUE(testkit::waitUntil([calls] { return *calls == 1; }));
    f->purStatuses = {PurStatus::onlyPur, PurStatus::onlyPurReturn};
    list->onRefresh();
    ASSERT_TRUE(testkit::waitUntil([this, before] { return cloud.requestCount(kPurList) >= before + 2; }));
    // The expected rows come from replaying the recorded body against the demo shop, so they match
    // the query that was really sent.
    const PurTrans all = PurTrans::fromJson(demo.answer(kPurList, lastBody(kPurList))["data"]);
    ASSERT_TRUE(testkit::waitUntil([&] { return list->items().size() == all.list.size() && list->total() == int(all.total); }));
    release.set_value();
    ASSERT_TRUE(testkit::waitAnswered(5000, kPurList)); // the older answer has landed too
    // Had both queries the same total, an older answer overwriting the newer one would go
    // unnoticed by the total check below.
    const PurTrans returns = PurTrans::fromJson(demo.answer(kPurList, cloud.requestsTo(kPurList)[before].json())["data"]);
    ASSERT_NE(returns.total, all.total) << "the two queries differ";
    EXPECT_EQ(list->total(), int(all.total));
    EXPECT_EQ(list->items().size(), all.list.size());
    EXPECT_NEAR(list->purTrans.sum_pay_amt, all.sum_pay_amt, 0.005);
}
