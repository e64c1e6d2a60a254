/*
 * Exercises the sale list and detail controller by driving it against a sandbox cloud, then
 * checking the requests it sends, the rows and detail it shows, and what the recording hooks
 * caught. A test typically makes the list, notes a request count, calls the controller, and waits
 * for the count to rise before reading the last body. The list filter, the return controller and
 * the collection are shared with other controllers, so several tests place a second controller
 * beside the first. Delayed work is queued in saleSteps and runs when the test calls runSaleSteps.
 * Expected figures often come from asking the demo shop directly with the same path and body.
 */
#include "../sale_fixture.h"

#include "api_center/api/sale_api.h"
#include "common/helper_center/global.h"
#include "scan_payer.h"
#include "ui/mainstay/common_tab_helper.h"

#include <atomic>
#include <cmath>
#include <future>

namespace {

using namespace saletest;

// Adds nothing to the fixture; it gives the tests below their suite name.
class SaleListLogic : public SaleOrdersFixture {};

// One filter change per row, and what the next list request must carry.
struct SaleQueryRow {
    // Goes into SCOPED_TRACE, so a failure inside the shared loop names its row.
    const char *name;
    // Runs after the reset and the wide date range, so a row starts from the defaults and changes
    // just what it is about.
    std::function<void(CommonFilterLogic *)> change;
    std::function<void(const Json &body)> expectBody;
    // A check for the returned rows; nullptr where the request body alone is of interest.
    std::function<bool(const SaleTransItem &)> everyRow;
};

// One controller serves the whole table, so each row must undo the filter change of the row before
// it.
TEST_F(SaleListLogic, ListBodyFollowsTheFilter)
{
    const std::vector<SaleQueryRow> rows = {
        {"defaults",
         [](CommonFilterLogic *) {},
         [](const Json &b) {
             // The key must be absent, not zero, while no cashier is chosen; operator_id, by
             // contrast, is sent as 0 both here and in the cashier row below.
             EXPECT_FALSE(b.contains("maker_id"));
             EXPECT_EQ(b["operator_id"], 0);
             EXPECT_EQ(b["status"], "NORMAL");
             EXPECT_EQ(b["type"], "ALL");
             EXPECT_EQ(b["pay_status"], "ALL");
             EXPECT_EQ(b["order_by"], "BILL_DATE");
             EXPECT_EQ(b["page_size"], 10);
             EXPECT_EQ(b["company_id"], 0);
             for (const char *k : {"shop_id", "item_type", "house_ids", "sorder_id"})
                 EXPECT_FALSE(b.contains(k)) << k;
         },
         [](const SaleTransItem &r) { return r.status != QStringLiteral("INVALID"); }},
        {"a cashier goes into maker_id",
         [](CommonFilterLogic *f) {
             // Starts from the "all" operator and overwrites its id and name, so the other fields
             // keep the values the filter itself uses.
             Operator o = CommonFilterLogic::allOperator();
             o.operator_id = 10001;
             o.operator_name = QStringLiteral("店长小林");
             f->selectedOperator = o;
         },
         [](const Json &b) {
             EXPECT_EQ(b["maker_id"], 10001);
             EXPECT_EQ(b["operator_id"], 0);
         },
         nullptr},
        {"voided bills shown",
         [](CommonFilterLogic *f) { f->hideInvalid = false; },
         [](const Json &b) { EXPECT_EQ(b["status"], "ALL"); },
         nullptr},
        {"returns only",
         [](CommonFilterLogic *f) { f->saleType = f->saleTypeOptions.value(2); },
         [](const Json &b) { EXPECT_EQ(b["type"], "RETURN"); },
         [](const SaleTransItem &r) { return r.type == QStringLiteral("RETURN"); }},
        {"unsettled only",
         [](CommonFilterLogic *f) { f->salePayStatus = f->salePayStatusOptions.value(2); },
         [](const Json &b) { EXPECT_EQ(b["pay_status"], "UNPAID"); },
         [](const SaleTransItem &r) { return r.settlement_status == 2; }},
    };
    ASSERT_NO_FATAL_FAILURE(makeList());
    for (const SaleQueryRow &row : rows) {
        SCOPED_TRACE(row.name);
        list->saleFilter->reset();
        // Set after the reset, so the range the reset leaves behind does not decide which demo
        // bills come back.
        list->saleFilter->timeRange = wideRange();
        row.change(list->saleFilter);
        // Requests add up over the rows, and makeList has already sent some, so the wait below is
        // for one more than this count and not for a fixed number.
        const size_t before = cloud.requestCount(kSaleList);
        list->onRefresh();
        ASSERT_TRUE(waitCount(kSaleList, before + 1));
        ASSERT_TRUE(testkit::waitUntil([this] { return !list->items().isEmpty(); }));
        const Json body = lastSaleBody(kSaleList);
        // The wide range begins ten days before the test's day. This also shows that the range set
        // on the filter, not a default one, reached the request.
        EXPECT_EQ(body["start_date"], testkit::testDay(-10).toStdString());
        row.expectBody(body);
        // Calling an empty std::function throws, so rows with nullptr must be skipped here.
        if (row.everyRow) {
            for (const SaleTransItem &r : list->items())
                EXPECT_TRUE(row.everyRow(r)) << r.code.toStdString();
        }
    }
}

// The filters a clerk chose stay when every sale controller has gone: the next one (the tab made
// again) lists with them, not from today.
TEST_F(SaleListLogic, ChosenFiltersOutliveEverySaleController)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    CommonFilterLogic *f = list->saleFilter;
    f->salePayStatus = f->salePayStatusOptions.value(2); // 未结清
    // A second controller under its own tag; it must pick up the very same filter object, not a
    // copy.
    auto *report = DI::put(new SaleListDetailLogic(ports, 0, true), QStringLiteral("report_sale"));
    EXPECT_EQ(report->saleFilter, f);
    ASSERT_TRUE(DI::remove<SaleListDetailLogic>(QStringLiteral("report_sale"), true));
    ASSERT_TRUE(DI::remove<SaleListDetailLogic>(QString(), true));
    // The removed controller must not be reached through this pointer again; it is set anew
    // further down.
    list = nullptr;
    testkit::spin(5);
    // Objects given to deleteLater go when their DeferredDelete event is delivered. Sending those
    // events here makes the deletion happen now rather than at some later turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Without this check the filter might have survived merely because a controller was still
    // alive, and the test would prove nothing.
    ASSERT_TRUE(DI::instancesOfClass(QStringLiteral("SaleListDetailLogic")).isEmpty());
    ASSERT_EQ(DI::find<CommonFilterLogic>(QStringLiteral("saleFilter")), f);

    // Counted before the controller is made, because making it sends the list request without a
    // call to onRefresh.
    const size_t before = cloud.requestCount(kSaleList);
    list = DI::put(new SaleListDetailLogic(ports));
    EXPECT_EQ(list->saleFilter, f);
    // The range was not set again after the controllers went, so an equal value means it was kept
    // along with the payment choice.
    EXPECT_EQ(f->timeRange(), wideRange());
    ASSERT_TRUE(waitCount(kSaleList, before + 1));
    const Json body = lastSaleBody(kSaleList);
    EXPECT_EQ(body["pay_status"], "UNPAID");
    EXPECT_EQ(body["start_date"], testkit::testDay(-10).toStdString());
}

// The loader's staff list refresh (the filter's operator row asks for it) reaches the open list's options.
TEST_F(SaleListLogic, StaffLoadRefreshesTheOperatorOptions)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    // The staff answer is replaced after the list was made, so the new name can reach the options
    // only through the load below.
    cloud.setData("/v1/corporation/operator/list/setting",
                  Json{{"list", Json::array({{{"operator_id", 10077}, {"operator_name", "新来的小李"}, {"user_status", 1}}})}});
    ICommonTabHelper()->loadAllOperators(ApiContext::none(), true);
    // The load is answered later, so the options are polled until the new name turns up.
    ASSERT_TRUE(testkit::waitUntil([this] {
        for (const FilterChecker &c : list->operatorCheckers())
            if (c.text == QStringLiteral("新来的小李"))
                return true;
        return false;
    }));
    // Rebuilding the options must keep the "all" entry at their head.
    EXPECT_EQ(list->operatorCheckers().first().text, QStringLiteral("全部"));
}

TEST_F(SaleListLogic, ScannedCodeReplacesTheTypedSearch)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    // The two hooks record what the controller writes to the search bar: the typed field and the
    // label that shows a scanned code.
    QStringList fieldTexts, labels;
    list->searchBarController.setText = [&](const QString &t) { fieldTexts.append(t); };
    list->searchBarController.setLabelText = [&](const QString &t) { labels.append(t); };
    // A leftover typed search. If the scan did not drop it, the request would combine both
    // conditions.
    list->searchText = QStringLiteral("薯片");
    const Sale credit = Sale::fromJson(demo.answer(kSaleDetail, Json{{"id", creditSale().id}})["data"], WhatJson::response);
    // value(1) yields a default item when the bill has fewer than two lines; its code would be
    // empty, which the next check catches.
    const QString code = credit.items.value(1).bar_code;
    ASSERT_FALSE(code.isEmpty());

    const size_t before = cloud.requestCount(kSaleList);
    list->scanCodeCallBack(code);
    // Looked at before any waiting, while the reload is still under way.
    EXPECT_TRUE(LoadingManager::currentBox() && LoadingManager::currentBox()->indicator) << "the reload shows the overlay";
    ASSERT_TRUE(waitCount(kSaleList, before + 1));
    const Json body = lastSaleBody(kSaleList);
    EXPECT_EQ(body["strcmp"], "");
    EXPECT_EQ(body["product_code"], code.toStdString());
    // Comparing whole lists also proves that the field was cleared once and the label written
    // once.
    EXPECT_EQ(fieldTexts, QStringList{QString()});
    EXPECT_EQ(labels, QStringList{code});
    ASSERT_TRUE(testkit::waitUntil([this] { return !list->items().isEmpty(); }));
    // The code is on a bill's lines, so each row's whole bill is fetched from the demo shop and
    // searched for it.
    for (const SaleTransItem &r : list->items()) {
        const Sale s = Sale::fromJson(demo.answer(kSaleDetail, Json{{"id", r.id}})["data"], WhatJson::response);
        EXPECT_TRUE(std::any_of(s.items.begin(), s.items.end(), [&](const SaleItem &l) { return l.bar_code == code; }))
            << r.code.toStdString();
    }

    // Clearing the code reloads by itself, now with an empty product_code, and blanks the label.
    list->productCodeCleared();
    ASSERT_TRUE(waitCount(kSaleList, before + 2));
    EXPECT_EQ(lastSaleBody(kSaleList)["product_code"], "");
    EXPECT_EQ(labels.last(), QString());
}

TEST_F(SaleListLogic, TypingRefreshesOnceAfterTheLastChange)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    // The four changes below may add just one request to this count.
    const size_t before = cloud.requestCount(kSaleList);
    for (const char *t : {"王", "王丽", "王丽x"})
        list->searchChanged(QString::fromUtf8(t));
    list->searchChanged(QStringLiteral(" 王丽 ")); // a stray blank is not searched for
    EXPECT_EQ(list->searchText, QStringLiteral("王丽"));
    // Every change queues its own step, the earlier ones included. So it is the controller that
    // must let the outdated steps pass without a request when all four run.
    ASSERT_EQ(saleSteps.size(), 4u);
    runSaleSteps();
    ASSERT_TRUE(waitCount(kSaleList, before + 1));
    // Leaves time for a surplus request to arrive; checked at once, the count could look right too
    // early.
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(kSaleList), before + 1);
    EXPECT_EQ(lastSaleBody(kSaleList)["strcmp"], "王丽");
    ASSERT_TRUE(testkit::waitUntil([this] { return !list->items().isEmpty(); }));
    for (const SaleTransItem &r : list->items())
        EXPECT_EQ(r.company_name, QStringLiteral("王丽"));

    // Enter searches at once, with the overlay, for the text as the bar hands it over.
    list->searchSubmitted(QStringLiteral("张伟"));
    EXPECT_TRUE(LoadingManager::currentBox() && LoadingManager::currentBox()->indicator);
    // No queued step is run before this, so the request must have come straight from the submit.
    ASSERT_TRUE(waitCount(kSaleList, before + 2));
    EXPECT_EQ(lastSaleBody(kSaleList)["strcmp"], "张伟");
}

TEST_F(SaleListLogic, PagesOfTenAndTheirSums)
{
    // Enough cash sales for three pages.
    for (int i = 0; i < 14; ++i) {
        // The fourteen sales are made with 2, 4 and so on up to 28, so a bill missing from the sum
        // or counted twice shows up.
        Sale s = saleOfWater(2.0 * (i + 1));
        s.base.acct_id = 501;
        demo.answer("/v1/bill/sale/create", s.toJson(WhatJson::request));
    }
    ASSERT_NO_FATAL_FAILURE(makeList());
    // The expected total and sum are worked out from the bills themselves, leaving out the voided
    // ones, because the default filter asks for status NORMAL.
    const QList<SaleTransItem> all = allBills();
    double sum = 0;
    int live = 0;
    for (const SaleTransItem &r : all)
        if (r.status != QStringLiteral("INVALID")) {
            sum += r.total_amt;
            ++live;
        }
    // More than twenty live bills are needed: the first two pages are then full and a third one
    // exists.
    ASSERT_GT(live, 20);
    EXPECT_EQ(list->items().size(), 10);
    // Total and sum belong to the whole query, although just ten rows have been loaded at this
    // point.
    EXPECT_EQ(list->total(), live);
    EXPECT_NEAR(list->sumTotalAmt(), sum, 0.005);
    list->loadMore();
    ASSERT_TRUE(testkit::waitUntil([this] { return list->items().size() == 20; }));
    EXPECT_EQ(lastSaleBody(kSaleList)["page_num"], 2);
    list->loadMore();
    // The last page is a partial one. With 23 live bills, say, the list would grow from 10 to 20
    // and then to 23.
    ASSERT_TRUE(testkit::waitUntil([this, live] { return list->items().size() == live; }));
    // Further pages are added behind the first one, so the newest bill stays on top.
    EXPECT_EQ(list->items().first().id, all.first().id);
}

TEST_F(SaleListLogic, SavedReturnReloadsAndOpensTheBillOffThePage)
{
    // Twelve newer sales fill the first page of ten, which pushes the older credit sale off it.
    for (int i = 0; i < 12; ++i) {
        Sale s = saleOfWater(4.0);
        s.base.acct_id = 501;
        demo.answer("/v1/bill/sale/create", s.toJson(WhatJson::request));
    }
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem old = creditSale(); // two days ago: far down the list
    // The case rests on this: were the bill on the page, opening it would not show that an
    // unlisted bill can be opened.
    ASSERT_FALSE(std::any_of(list->items().begin(), list->items().end(), [&](const SaleTransItem &r) { return r.id == old.id; }));
    openDetail(list->items().first().id);
    // A selected row that the reload must give up, since its index would point to another bill
    // afterwards.
    list->selectedIndex = 3;
    const size_t before = cloud.requestCount(kSaleList);
    list->createSuc(old.id);
    EXPECT_EQ(list->selectedIndex(), -1);
    ASSERT_TRUE(waitCount(kSaleList, before + 1));
    EXPECT_EQ(lastSaleBody(kSaleList)["page_num"], 1);
    ASSERT_TRUE(testkit::waitUntil([&] { return list->currentSale().base.id == old.id && !list->detailLoading(); }));
    // The opened bill has no row on this page, so no row may be marked although a detail is shown.
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_EQ(list->id, old.id);
}

// The return controller tells of a saved return; the pages' list reloads on the sale (as after a
// save, see above), a report's list of one bill stays as it is.
TEST_F(SaleListLogic, SavedReturnReachesOnlyThePagesList)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem old = creditSale();
    // A report's controller is made for one bill id; both controllers are alive when the signal is
    // sent.
    auto *report = DI::put(new SaleListDetailLogic(ports, int(old.id), true), QStringLiteral("report_sale"));
    // They share one return controller, so the signal below reaches both and each has to decide
    // for itself whether to act.
    ASSERT_EQ(report->saleReturnLogic, list->saleReturnLogic);
    const size_t before = cloud.requestCount(kSaleList);
    // Sent by hand in place of a real save, which keeps the case to how the signal is received.
    emit list->saleReturnLogic->returnSaved(old.id);
    EXPECT_EQ(list->selectedIndex(), -1);
    // The report keeps its one row selected, while the pages' list has dropped its selection.
    EXPECT_EQ(report->selectedIndex(), 0);
    ASSERT_TRUE(waitCount(kSaleList, before + 1));
    EXPECT_EQ(lastSaleBody(kSaleList)["page_num"], 1);
    DI::remove<SaleListDetailLogic>(QStringLiteral("report_sale"), true);
}

TEST_F(SaleListLogic, FullListOpensNoDetailAfterARefresh)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    // With an id remembered, a refresh could reopen that bill's detail; in the full list view it
    // must not.
    list->id = list->items().first().id; // as left by an earlier split view
    ASSERT_TRUE(list->isFullList());
    const size_t details = cloud.requestCount(kSaleDetail);
    list->onRefresh();
    // The first request came from makeList, the second from this refresh.
    ASSERT_TRUE(waitCount(kSaleList, 2));
    // Gives a detail request sent by mistake the time to be counted.
    testkit::spin(60);
    EXPECT_EQ(cloud.requestCount(kSaleDetail), details);
}

TEST_F(SaleListLogic, DetailTotalsAndMemberPriceFlags)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    // The member's credit sale: 4 water at 2.00 and 2 crisps at 7.50 retail, sold at member prices.
    const SaleTransItem credit = creditSale();
    openDetail(credit.id);
    EXPECT_FALSE(list->isReturn());
    // The quantity is the sum over the lines: 4 + 2 = 6.
    EXPECT_DOUBLE_EQ(list->totalQty(), 6.0);
    // At retail prices: 4 x 2.00 + 2 x 7.50 = 8 + 15 = 23, whatever the member really paid.
    EXPECT_DOUBLE_EQ(list->retailPriceTotal, 23.0);
    for (const SaleItem &l : list->currentSale().items)
        EXPECT_TRUE(l.is_use_member_prc) << l.product_name.toStdString();
    EXPECT_FALSE(list->preferentials.isEmpty());

    const SaleTransItem ret = returnBill();
    openDetail(ret.id);
    EXPECT_TRUE(list->isReturn());
    // Quantities of a return count as negative, so one returned piece gives -1.
    EXPECT_DOUBLE_EQ(list->totalQty(), -1.0);
    for (const SaleItem &l : list->currentSale().items)
        EXPECT_FALSE(l.is_use_member_prc) << "a walk-in bill has no member price";
}

// A failed detail only says so: the detail stays loading, so the bill shown before is not put
// back beside the newly chosen row.
TEST_F(SaleListLogic, FailedDetailShowsItsToastAndStaysLoading)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem shown = cashSaleOf("张伟");
    // A bill must have been shown first, otherwise there would be none that could wrongly come
    // back.
    openDetail(shown.id);
    // The cloud does answer here, but with an error code and null data, so this is a refusal and
    // not a broken connection.
    cloud.setEnvelope(kSaleDetail, Json{{"code", "A0500"}, {"msg", "系统繁忙"}, {"data", nullptr}});
    SaleTransItem row;
    row.id = 424242;
    list->goToDetail(row, 0, false);
    ASSERT_TRUE(testkit::waitUntil([] { return cashiertest::CashierFixture::toast() == QStringLiteral("系统繁忙"); }));
    // Waits on after the toast, so a loading flag cleared a little later would still be noticed.
    testkit::spin(30);
    EXPECT_TRUE(list->detailLoading());
    // The remembered id has moved to the new row even though its detail did not arrive.
    EXPECT_EQ(list->id, 424242);
}

// An older list answer that comes after a newer one leaves the newer rows and their sums: the
// sums row must add up the rows beside it.
TEST_F(SaleListLogic, AnOlderListAnswerLeavesTheNewerRowsAndSums)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    std::promise<void> release;
    // A std::function needs a callable that can be copied; a plain future cannot be, a
    // shared_future can.
    const std::shared_future<void> released = release.get_future().share();
    // Shared with the handler so that it lives as long as the handler does, and atomic because the
    // handler blocks while the test goes on reading it.
    auto calls = std::make_shared<std::atomic<int>>(0);
    // Each request is answered from its own body, so the delayed answer still holds the unsettled
    // bills when it comes.
    cloud.setHandler(kSaleList, [this, released, calls](const sandbox::RecordedRequest &r) {
        if (++*calls == 1)
            released.wait_for(std::chrono::seconds(30)); // the unsettled query answers last
        return demo.answer(kSaleList, r.json());
    });
    CommonFilterLogic *f = list->saleFilter;
    const size_t before = cloud.requestCount(kSaleList);
    f->salePayStatus = f->salePayStatusOptions.value(2); // 未结清
    list->onRefresh();
    // The first request must be inside the handler before the filter changes; otherwise the second
    // could arrive first and be the one held back.
    ASSERT_TRUE(testkit::waitUntil([calls] { return *calls == 1; }));
    f->salePayStatus = f->salePayStatusOptions.value(1); // 已结清
    list->onRefresh();
    // Waits for the arrival of the second request alone, as the first is still being held.
    ASSERT_TRUE(testkit::waitUntil([this, before] { return cloud.requestCount(kSaleList) >= before + 2; }));
    const SaleTrans paid = SaleTrans::fromJson(demo.answer(kSaleList, lastSaleBody(kSaleList))["data"]);
    // The newer answer must be on screen before the older one is let go, or the order under test
    // would not occur.
    ASSERT_TRUE(testkit::waitUntil([this, &paid] { return std::abs(list->sumTotalAmt() - paid.sum_total_amt) < 0.005; }));
    release.set_value();
    ASSERT_TRUE(waitCount(kSaleList, before + 2)); // the older answer has landed too
    // The count taken before is also the zero-based index of the first request sent after it: with
    // one earlier request, index 1 is the unsettled query.
    const SaleTrans unpaid = SaleTrans::fromJson(demo.answer(kSaleList, cloud.requestsTo(kSaleList)[before].json())["data"]);
    // If both queries had the same sum, the check below could not tell which answer is shown.
    ASSERT_GT(std::abs(unpaid.sum_total_amt - paid.sum_total_amt), 0.01) << "the two queries differ";
    EXPECT_NEAR(list->sumTotalAmt(), paid.sum_total_amt, 0.005);
    ASSERT_EQ(list->items().size(), paid.list.size());
    // Settled bills carry status 1 and unsettled ones 2, so a single row from the older answer
    // would fail here.
    for (const SaleTransItem &r : list->items())
        EXPECT_EQ(r.settlement_status, 1) << r.code.toStdString();
}

TEST_F(SaleListLogic, VoidAsksThenRefreshesAndShowsTheVoidedBill)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem sale = cashSaleOf("张伟");
    openDetail(sale.id);
    // First the refusal: the question is asked, but the confirm hook does not go on.
    answerConfirm = false;
    list->invalidBill(sale.id);
    EXPECT_EQ(confirms, QStringList{QStringLiteral("确认作废当前单据吗？作废后无法恢复")});
    // A void sent despite the refusal would need a moment to be counted.
    testkit::spin(40);
    EXPECT_EQ(cloud.requestCount(kSaleInvalid), 0u) << "cancel sends nothing";

    answerConfirm = true;
    list->invalidBill(sale.id);
    ASSERT_TRUE(waitCount(kSaleInvalid, 1));
    // The whole body is compared, so an extra field would fail as well.
    EXPECT_EQ(lastSaleBody(kSaleInvalid), (Json{{"id", sale.id}, {"operate", 2}}));
    // The default filter lists no voided bills, so the new status is read from the detail and not
    // from a row.
    ASSERT_TRUE(testkit::waitUntil([this] { return list->currentSale().base.status == QStringLiteral("INVALID"); }))
        << "the split view reopens the voided bill";
}

TEST_F(SaleListLogic, ReprintGoesToThePrinterWithTheFetchedBill)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem sale = cashSaleOf("张伟");
    list->printBill(sale);
    // Printing from a row has to fetch the bill first, hence the wait.
    ASSERT_TRUE(testkit::waitUntil([this] { return reprinted.size() == 1; }));
    EXPECT_EQ(reprinted[0].base.id, sale.id);
    // A bill without lines here would mean that the row's data was printed instead of the fetched
    // detail.
    EXPECT_FALSE(reprinted[0].items.isEmpty());
    EXPECT_TRUE(printed.isEmpty()) << "not the cashier's automatic print";

    openDetail(creditSale().id);
    list->gotoPrint();
    // No waiting this time: the shown bill is already loaded and goes to the printer within the
    // call.
    ASSERT_EQ(reprinted.size(), 2);
    EXPECT_EQ(reprinted[1].base.code, list->currentSale().base.code);
}

// The first tab of the collect view by the "payment_way" setting.
TEST_F(SaleListLogic, SettleModeOpensTheCollectViewOnTheSetTab)
{
    struct TabRow {
        Json setting;
        // The tab left over from an earlier use of the collect view.
        int lastTab;
        int expected;
    };
    // In the first three rows the leftover tab differs from the expected one, so leaving it alone
    // would fail: no setting turns 3 into 0, and settings 2 and 3 give tabs 1 and 2. In the last
    // row the tab is 4 before and after.
    const std::vector<TabRow> rows = {
        {Json::object(), 3, 0}, {Json{{"payment_way", 2}}, 0, 1}, {Json{{"payment_way", 3}}, 0, 2}, {Json{{"payment_way", 4}}, 4, 4}};
    ASSERT_NO_FATAL_FAILURE(makeList());
    openDetail(creditSale().id);
    for (const TabRow &row : rows) {
        SCOPED_TRACE(row.setting.dump());
        billSetting(row.setting);
        list->collectMoneyLogic->currentTabIndex = row.lastTab;
        // The counter runs on over the rows, so each turn waits for one more than it found.
        const int views = collectViews;
        list->gotoCollectMoney();
        ASSERT_TRUE(testkit::waitUntil([&] { return collectViews == views + 1; }));
        EXPECT_EQ(list->collectMoneyLogic->currentTabIndex(), row.expected);
        EXPECT_TRUE(list->collectMoneyLogic->isSettle);
        EXPECT_TRUE(list->collectMoneyLogic->isShowCollectView);
        EXPECT_DOUBLE_EQ(list->collectMoneyLogic->totalAmt(), list->currentSale().base.total_amt);
        // Plays the closing of the view, so the next row starts with none shown.
        collectViewClosed();
        EXPECT_FALSE(list->collectMoneyLogic->isShowCollectView);
    }
    EXPECT_EQ(cloud.requestCount(kMemberDetail), rows.size()) << "the member's balance is fetched each time";
}

TEST_F(SaleListLogic, SettlingByCashSpeaksOpensTheDrawerAndReloads)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem credit = creditSale();
    openDetail(credit.id);
    list->gotoCollectMoney();
    ASSERT_TRUE(testkit::waitUntil([this] { return collectViews == 1; }));
    CollectMoneyLogic *c = list->collectMoneyLogic;
    c->switchType(1);
    c->doCashPay();
    ASSERT_TRUE(testkit::waitUntil([this] { return saleSuccess.size() == 1; }));
    EXPECT_EQ(saleSuccess, QStringList{QStringLiteral("收款成功")});
    EXPECT_EQ(collectViewsClosed, 1);
    // Settling goes to its own path with the id of the existing bill. A create request would mean
    // a second sale for the same goods.
    EXPECT_EQ(cloud.requestCount(kSaleSettle), 1u);
    EXPECT_EQ(cloud.requestCount("/v1/bill/sale/create"), 0u);
    EXPECT_EQ(lastSaleBody(kSaleSettle)["base"]["id"], credit.id);
    EXPECT_EQ(saleSpoken, QStringList{QStringLiteral("现金收款") + CashierLogic::speechAmount(c->sale().base.bill_pay_amt) +
                                      QStringLiteral("元")});
    EXPECT_EQ(saleDrawer, 1);
    // A flag left set would keep the next collection from being submitted.
    EXPECT_FALSE(c->isSubmitting) << "the next confirmation is accepted";

    // One second later the shown bill reloads, settled.
    ASSERT_EQ(saleSteps.size(), 1u);
    runSaleSteps();
    ASSERT_TRUE(testkit::waitUntil([this] { return list->currentSale().base.settlement_status == 1; }));
    EXPECT_EQ(list->currentSale().base.id, credit.id);
}

// The cloud answers a settlement without naming the bill; the collect step holds the shown
// bill's id, so the success is told and the bill reloads (left as it was, the detail would show
// the old amount due and invite a second collection of the same money).
TEST_F(SaleListLogic, SettlementAcceptedWithoutAnIdStillReloadsTheBill)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    openDetail(creditSale().id);
    // A success whose data is empty, so no bill id can be read from it.
    cloud.setData(kSaleSettle, Json::object());
    list->gotoCollectMoney();
    ASSERT_TRUE(testkit::waitUntil([this] { return collectViews == 1; }));
    CollectMoneyLogic *c = list->collectMoneyLogic;
    c->switchType(1);
    c->doCashPay();
    ASSERT_TRUE(testkit::waitUntil([this] { return saleSuccess.size() == 1; }));
    EXPECT_EQ(collectViewsClosed, 1);
    EXPECT_EQ(saleDrawer, 1);
    // Counted after the settlement and before the queued step, so the one request more is the
    // reload.
    const size_t details = cloud.requestCount(kSaleDetail);
    ASSERT_EQ(saleSteps.size(), 1u);
    runSaleSteps();
    EXPECT_TRUE(waitCount(kSaleDetail, details + 1));
}

// A collection that ends holding no saved bill closes its dialog and tells nothing: no pop-up,
// speech, drawer or reload.
TEST_F(SaleListLogic, CollectionWithoutABillTellsNothing)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    openDetail(creditSale().id);
    list->gotoCollectMoney();
    ASSERT_TRUE(testkit::waitUntil([this] { return collectViews == 1; }));
    CollectMoneyLogic *c = list->collectMoneyLogic;
    c->switchType(1);
    // Id 0 stands for no saved bill. The finishing call is made directly, without a payment before
    // it.
    c->billId = 0;
    c->collectFinishCallBack();
    EXPECT_EQ(collectViewsClosed, 1);
    EXPECT_TRUE(saleSuccess.isEmpty());
    EXPECT_TRUE(saleSpoken.isEmpty());
    EXPECT_EQ(saleDrawer, 0);
    EXPECT_TRUE(saleSteps.empty()) << "no reload is due";
}

TEST_F(SaleListLogic, SpeechFollowsTheWayAndTheVoiceSetting)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    CollectMoneyLogic *c = list->collectMoneyLogic;
    Sale s = Sale::fromJson(Json::object());
    // Two different amounts, so the text gives away which was read: the balance way speaks
    // prepaid_amt (12.345), the others bill_pay_amt (10, spoken as 10.0).
    s.base.bill_pay_amt = 10;
    s.base.prepaid_amt = 12.345;
    c->initSale(s);
    struct VoiceRow {
        CollectMoneyType way;
        QString text;
    };
    for (const VoiceRow &row : std::vector<VoiceRow>{{CollectMoneyType::cash, QStringLiteral("现金收款10.0元")},
                                                     {CollectMoneyType::compose, QStringLiteral("组合收款10.0元")},
                                                     {CollectMoneyType::balance, QStringLiteral("会员储值抵扣12.345元")},
                                                     {CollectMoneyType::owe, QStringLiteral("10.0元")}}) {
        c->curCollectMoneyType = row.way;
        EXPECT_EQ(list->speechText(true), row.text);
    }
    // The prompt for an unconfirmed payment; it names neither way nor amount.
    EXPECT_EQ(list->speechText(false), QStringLiteral("请确认顾客支付是否成功"));
    // With the voice switched off even a successful payment gives an empty text.
    billSetting(Json{{"receipt_voice", 0}});
    EXPECT_EQ(list->speechText(true), QString());
}

TEST_F(SaleListLogic, DrawerOpensOnlyForCash)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    CollectMoneyLogic *c = list->collectMoneyLogic;
    c->initSale(saleOfWater(10));
    // Needed before the loop: the rows tick entries that are already in the list and add none.
    c->initComposePayWay();
    struct DrawerRow {
        CollectMoneyType way;
        QList<CollectMoneyType> checked;
        int opens;
    };
    // For a single way the way itself decides. A combined payment opens the drawer as soon as cash
    // is among its ticked parts.
    const std::vector<DrawerRow> rows = {{CollectMoneyType::cash, {}, 1},
                                         {CollectMoneyType::scan, {}, 0},
                                         {CollectMoneyType::compose, {CollectMoneyType::scan, CollectMoneyType::cash}, 1},
                                         {CollectMoneyType::compose, {CollectMoneyType::scan, CollectMoneyType::wechat}, 0}};
    for (const DrawerRow &row : rows) {
        // Every entry is set from the row, ticked or not, so no tick of an earlier row lingers.
        c->composePayWays.update([&](QList<ComposePayWay> &ways) {
            for (ComposePayWay &w : ways)
                w.checked = row.checked.contains(w.collectMoneyType);
        });
        c->curCollectMoneyType = row.way;
        // Reset for each row, because the expected number is per call.
        saleDrawer = 0;
        list->openCashDrawer();
        EXPECT_EQ(saleDrawer, row.opens) << enumText(row.way).toStdString();
    }
}

TEST_F(SaleListLogic, ReturnOpensThePageOrTheWholeBillPopUp)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem cash = cashSaleOf("张伟");
    // A return of this cash sale opens the return page, while the credit sale further down gets
    // the pop-up for the whole bill.
    list->onHandleItem(cash, QStringLiteral("return"));
    ASSERT_TRUE(testkit::waitUntil([this] { return returnPages.size() == 1; }));
    EXPECT_EQ(returnPages[0], cash.id);
    // The return being made refers back to the sale it comes from.
    EXPECT_EQ(list->saleReturnLogic->sale().base.bind_sale_id, cash.id);

    list->onHandleItem(creditSale(), QStringLiteral("return"));
    ASSERT_TRUE(testkit::waitUntil([this] { return returnAllViews == 1; }));

    // A sale already partly refunded refuses a second return.
    SaleTransItem refunded = billWhere([](const SaleTransItem &r) { return r.refund_status == 4; });
    // The refusal must come before the bill is fetched, so this count may not change.
    const size_t details = cloud.requestCount(kSaleDetail);
    list->onHandleItem(refunded, QStringLiteral("return"));
    EXPECT_EQ(toast(), QStringLiteral("订单不支持多次退款"));
    testkit::spin(40);
    EXPECT_EQ(cloud.requestCount(kSaleDetail), details);
    EXPECT_EQ(returnPages.size(), 1);
}

// Settling the rest is the one operation that asks for its right itself; the pages offer the
// others by right, and asked, the controller does them whoever asks.
TEST_F(SaleListLogic, OnlySettlingAsksForItsRight)
{
    struct RightRow {
        const char *name;
        // The key of the right in the saved permission map; the row is first run without it.
        int64_t right;
        std::function<void()> run;
        // Each row watches a different recorder, so what an earlier row left behind cannot pass
        // for success.
        std::function<bool()> wentAhead;
        // True where the controller itself refuses without the right, as the settling row does.
        bool guarded = false;
    };
    const std::vector<RightRow> rows = {
        {"void", 5, [this] { list->invalidBill(cashSaleOf("张伟").id); },
         [this] { return !confirms.isEmpty(); }},
        {"return", 408, [this] { list->gotoReturnBill(cashSaleOf("张伟").id, 1); },
         [this] { return !returnPages.isEmpty(); }},
        {"settle", 468, [this] { list->gotoCollectMoney(); },
         [this] { return collectViews > 0; }, true},
        {"export", 327, [this] { list->exportList(); },
         [this] { return !exports.isEmpty(); }},
    };
    ASSERT_NO_FATAL_FAILURE(makeList());
    // The detail is opened before the rights are cut down, so the settling row has a bill to work
    // on.
    openDetail(creditSale().id);
    const std::initializer_list<int64_t> all = {4, 5, 408, 468, 327};
    for (const RightRow &row : rows) {
        SCOPED_TRACE(row.name);
        // Everything but the row's own right: for settling that is 4, 5, 408 and 327. A refusal
        // can then be due to the missing right alone.
        std::vector<int64_t> others;
        for (int64_t r : all)
            if (r != row.right)
                others.push_back(r);
        // Signed in as a non-owner, so the saved permission map is what counts.
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"is_owner", 0}, {"corp_id", 2001}});
        Json map = Json::object();
        for (int64_t r : others)
            map[std::to_string(r)] = r;
        AuthStorage::savePermissionInfo(map);
        LoadingManager::dismiss();
        answerConfirm = false; // the void only asks: the credit sale stays for the settling row
        row.run();
        // These operations must go ahead although the right is missing.
        if (!row.guarded) {
            EXPECT_TRUE(testkit::waitUntil([&] { return row.wentAhead(); }));
            continue;
        }
        testkit::spin(60);
        EXPECT_EQ(toast(), kNoRight);
        EXPECT_FALSE(row.wentAhead());

        // The same call with the right added must now succeed, which shows that the refusal hung
        // on this right.
        map[std::to_string(row.right)] = row.right;
        AuthStorage::savePermissionInfo(map);
        row.run();
        EXPECT_TRUE(testkit::waitUntil([&] { return row.wentAhead(); }));
    }
}

// The cashier and the sale list settle through one collection. The cashier's scan payment still
// waiting for the cloud with its panel closed is not taken over by a settlement: refused with a
// word, asking the cloud nothing; the payment then finishes the cashier's sale once, and the
// settlement goes ahead.
class SaleListBesideTheCashier : public SaleOrdersFixture {
protected:
    sandbox::ScanPayer payer; // the cloud is stopped in TearDown, before the payer goes
    // Kept from the opening of the cashier's view; calling it plays the closing of the panel. It
    // is empty until a view has been opened.
    std::function<void()> cashierViewClosed;

    // The base comes first, since the payer is installed into its cloud. A fatal failure there
    // returns from the base's SetUp only, hence the check.
    void SetUp() override
    {
        SaleOrdersFixture::SetUp();
        if (HasFatalFailure())
            return;
        payer.install(cloud, sandbox::ScanPayer::alwaysPending());
        // The qualified name reaches the cashier's hooks, which are separate from the sale list's.
        // The two views are counted apart too: collectViewsOpened here, collectViews for the list.
        CashierFixture::ports.openCollectView = [this](CollectMoneyLogic *, std::function<void()> closed) {
            ++collectViewsOpened;
            cashierViewClosed = std::move(closed);
        };
    }
};

TEST_F(SaleListBesideTheCashier, SettlingWaitsForTheCashiersScanPayment)
{
    makeCashier();
    ASSERT_NO_FATAL_FAILURE(makeList());
    const SaleTransItem credit = creditSale();
    openDetail(credit.id);
    CollectMoneyLogic *c = logic->collectMoneyLogic;
    // Both controllers hold the same collection object, which is what makes the clash possible.
    ASSERT_EQ(list->collectMoneyLogic, c);

    // Two pieces at 6.25 make 12.5, the amount looked for again further down.
    putCart({cashiertest::cashierLine(3001, 2, 6.25)});
    logic->gotoCollectMoney();
    ASSERT_EQ(collectViewsOpened, 1);
    c->scanCodeCallBack(QStringLiteral("134629871105732846"));
    // Once the cloud has been asked for the result, the payment is known to be waiting and not
    // merely about to start.
    ASSERT_TRUE(waitCount(cashiertest::kTradeQuery, 1));
    ASSERT_TRUE(c->isScanPayWaiting());
    cashierViewClosed(); // Esc: the panel goes, the payment goes on
    ASSERT_FALSE(c->isShowCollectView);
    const int64_t cashierBill = c->billId;
    ASSERT_GT(cashierBill, 0);

    // A refused settlement may not even fetch the member's balance, so this count has to stay.
    const size_t members = cloud.requestCount(kMemberDetail);
    list->gotoCollectMoney();
    testkit::spin(60);
    EXPECT_EQ(toast(), QStringLiteral("上一笔收款处理中，请稍后再试"));
    EXPECT_EQ(collectViews, 0);
    EXPECT_EQ(cloud.requestCount(kMemberDetail), members);
    // The refusal must leave the collection as it was. Had the list's bill been loaded into it,
    // the payment would finish on the wrong sale.
    EXPECT_FALSE(c->isSettle);
    EXPECT_EQ(c->billId, cashierBill);
    EXPECT_DOUBLE_EQ(c->sale().base.total_amt, 12.5);
    EXPECT_TRUE(c->isScanPayWaiting());

    // The cloud confirms the payment: the cashier's sale, not the list's, is told done, once.
    payer.setScript(sandbox::ScanPayer::paidOnQuery(1));
    // Runs the cashier's scheduled steps, so the waiting payment asks again and gets the new
    // answer.
    runScheduledSettled([this] { return !spoken.isEmpty(); });
    ASSERT_TRUE(testkit::waitUntil([this] { return !spoken.isEmpty(); }));
    EXPECT_EQ(spoken, QStringList{QStringLiteral("扫码收款12.5元")});
    EXPECT_EQ(successViews.size(), 1);
    EXPECT_TRUE(saleSuccess.isEmpty());
    EXPECT_TRUE(saleSpoken.isEmpty());
    // One sale created and no settlement sent: the payment ended on the bill it was started for.
    EXPECT_EQ(cloud.requestCount(cashiertest::kSaleCreate), 1u);
    EXPECT_EQ(cloud.requestCount(kSaleSettle), 0u);
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->sale().items.isEmpty(); }, 3000)) << "the next sale starts";
    // Checked again once the next sale has started, so a second announcement that came late would
    // be caught.
    EXPECT_EQ(spoken.size(), 1);

    // Nothing is under way now: the settlement opens the collect view on the credit sale.
    list->gotoCollectMoney();
    // The same call that was refused above now gets through, as the collection is free again.
    ASSERT_TRUE(testkit::waitUntil([this] { return collectViews == 1; }));
    EXPECT_TRUE(c->isSettle);
    EXPECT_EQ(c->sale().base.id, credit.id);
    EXPECT_TRUE(c->isShowCollectView);
}

} // namespace
