// The stocktake list and editor controllers against the sandbox's demo shop.
#include "../../pur/stock_bill_fixture.h"
#include "sandbox_faults.h"
#include "ui/pages/bill/common/stock_bill_views.h"
#include "ui/pages/shared/func_setting_center.h"

using namespace stockbilltest;

class PddLogics : public StockBillFixture {
protected:
    // A stocktake line of a demo goods item with its book quantity, as the chooser adds it.
    static PddItem pddLine(int64_t productId, double book, const char *name = "矿泉水")
    {
        PddItem l;
        l.id = l.product_id = productId;
        l.product_sku_id = productId * 10;
        l.product_name = QString::fromUtf8(name);
        l.unit_name = QStringLiteral("瓶");
        l.current_qty = l.actual_qty = book;
        l.diff_qty = 0;
        return l;
    }
    PddEditLogic *pddEditor(const QList<PddItem> &lines)
    {
        PddEditBinding::dependencies(ports);
        PddEditLogic *e = DI::find<PddEditLogic>();
        e->chooser()->selectedPddProducts.set(lines);
        ChooseProductHelper::sendPddProductsCallback(lines.isEmpty() ? PddItem{} : lines.last(), lines);
        return e;
    }
};


TEST_F(PddLogics, ListBodyHidesVoidedAndLetsAScannedCodeWin)
{
    PddLogic *list = makePddList();
    Json body = lastBody(kPddList);
    EXPECT_EQ(body["status"], "NORMAL");
    EXPECT_EQ(body["house_id"], "");
    EXPECT_EQ(body["order_by"], "BILL_DATE");
    EXPECT_EQ(body["hide_no_diff"], false);
    EXPECT_EQ(body["desc"], true);

    const size_t before = cloud.requestCount(kPddList);
    list->changeHideInvalid(false);
    ASSERT_TRUE(waitCount(kPddList, before + 1));
    EXPECT_EQ(lastBody(kPddList)["status"], "ALL");

    list->searchChanged(QStringLiteral("盘点"));
    list->scanCodeCallBack(QStringLiteral("6952601815900"));
    body = list->requestBody().toJson();
    EXPECT_EQ(body["strcmp"], "");
    EXPECT_EQ(body["product_code"], "6952601815900");
    list->searchChanged(QStringLiteral("月中"));
    EXPECT_EQ(list->requestBody().toJson()["strcmp"], ""); // the label still shows
    // The code took the keyword's place: once the label is cleared the typed text is gone too.
    list->productCodeCleared();
    body = list->requestBody().toJson();
    EXPECT_EQ(body["strcmp"], "");
    EXPECT_EQ(body["product_code"], "");

    // An empty range asks for the last 30 days and the next 7.
    list->filter->timeRange = TimeItem{};
    body = list->requestBody().toJson();
    EXPECT_EQ(body["start_date"], "2026-11-15");
    EXPECT_EQ(body["end_date"], "2026-12-22");
}

TEST_F(PddLogics, VoidReloadsAndShowsTheBillVoided)
{
    PddLogic *list = makePddList();
    const int64_t id = list->items()[0].id;
    PddTransItem row;
    row.id = id;
    list->goToDetail(row, 0, false);
    ASSERT_TRUE(testkit::waitUntil([&] { return list->pddDetail().base.id == id && !list->detailLoading(); }));
    EXPECT_FALSE(list->isInvalid());
    list->toInvalidThisBill();
    EXPECT_EQ(confirms.value(0), QStringLiteral("确认作废|作废后不可恢复，确认要作废该单据吗？"));
    ASSERT_TRUE(waitCount(kPddInvalid, 1));
    EXPECT_EQ(lastBody(kPddInvalid), (Json{{"id", id}}));
    ASSERT_TRUE(testkit::waitUntil([&] { return list->pddDetail().base.id == id && list->isInvalid() && !list->detailLoading(); }));

    // The pages offer add and void by right; asked, the controller does them whoever asks.
    asStockClerk({AuthNumber::pddSee});
    confirms.clear();
    list->toInvalidThisBill();
    EXPECT_EQ(confirms.size(), 1);
    list->goToAddPdd();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].arguments.routerKey, QStringLiteral("/hd_pdd_edit"));
}

// A refused void: its message takes the overlay's place; a refusal without a message ends the
// overlay too, so the page is never left behind "正在作废单据".
TEST_F(PddLogics, RefusedVoidEndsTheOverlay)
{
    PddLogic *list = makePddList();
    PddTransItem row;
    row.id = list->items()[0].id;
    list->goToDetail(row, 0, false);
    ASSERT_TRUE(testkit::waitUntil([&] { return list->pddDetail().base.id == row.id && !list->detailLoading(); }));
    const struct {
        const char *msg;
    } refusals[] = {{"单据已被引用，不能作废"}, {""}};
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.msg);
        cloud.setEnvelope(kPddInvalid, Json{{"code", "B0001"}, {"msg", r.msg}, {"data", nullptr}});
        const size_t before = cloud.requestCount(kPddInvalid);
        list->toInvalidThisBill();
        ASSERT_TRUE(LoadingManager::currentBox().has_value());
        EXPECT_EQ(LoadingManager::currentBox()->text, QStringLiteral("正在作废单据"));
        ASSERT_TRUE(waitCount(kPddInvalid, before + 1));
        ASSERT_TRUE(testkit::waitUntil([] {
            const auto &box = LoadingManager::currentBox();
            return !box || !box->indicator;
        }));
        EXPECT_EQ(toast(), QString::fromUtf8(r.msg));
        EXPECT_FALSE(list->isInvalid());
        LoadingManager::dismiss();
    }
}

TEST_F(PddLogics, ReportPopUpReloadsItsBillAfterAVoid)
{
    makePddList();
    const int64_t id = PddTrans::fromJson(demo.answer(kPddList, Json{{"page_num", 1}})["data"]).list[0].id;
    auto *report = DI::put(new PddLogic(ports, int(id), true), QStringLiteral("report_pdd"));
    ASSERT_TRUE(testkit::waitUntil([&] { return report->pddDetail().base.id == id && !report->detailLoading(); }));
    report->toInvalidThisBill();
    ASSERT_TRUE(testkit::waitUntil([&] { return report->pddDetail().base.id == id && report->isInvalid(); }));
    EXPECT_FALSE(report->detailLoading());
}

TEST_F(PddLogics, TotalsAndDifferencesAreCutTowardZero)
{
    PddEditLogic *e = pddEditor({pddLine(3001, 5), pddLine(3002, 0.1, "冰红茶")});
    EXPECT_DOUBLE_EQ(e->diffTotal(), 0);
    EXPECT_EQ(e->selectedIndex(), 1);
    e->changeActual(0, 3);
    EXPECT_DOUBLE_EQ(e->products()[0].diff_qty, -2);
    EXPECT_DOUBLE_EQ(e->diffTotal(), -2);
    e->changeActual(1, 0.3);
    EXPECT_DOUBLE_EQ(e->products()[1].diff_qty, 0.2); // 0.3 - 0.1 without its noise
    e->changeActual(1, 1.239);
    EXPECT_DOUBLE_EQ(e->products()[1].actual_qty, 1.23);
    EXPECT_DOUBLE_EQ(e->products()[1].diff_qty, 1.13);
    EXPECT_DOUBLE_EQ(e->actualTotal(), 4.23);
    EXPECT_DOUBLE_EQ(e->currentTotal(), 5.1);
    EXPECT_DOUBLE_EQ(e->diffTotal(), -0.87);
    // A difference is cut from its own value (0.051 - 0.1), the total from the cut differences.
    e->changeActual(1, 0.051);
    EXPECT_DOUBLE_EQ(e->products()[1].actual_qty, 0.05);
    EXPECT_DOUBLE_EQ(e->products()[1].diff_qty, -0.04);
    EXPECT_DOUBLE_EQ(e->actualTotal(), 3.05);
    EXPECT_DOUBLE_EQ(e->diffTotal(), -2.04);
    // The shared views are the editor's own, bound when it was made: they read its totals.
    EXPECT_TRUE(e->pddViews.isDifNegative());
    EXPECT_EQ(e->pddViews.difText(), stockviews::signedQty(-2.04, FuncSettingCenter::qtyDigit()));
    const std::pair<const char *, double> typed[] = {{"2.5", 2.5}, {"abc", 0.0}, {"", 0.0}};
    for (const auto &[text, actual] : typed) {
        e->changeActualText(1, QString::fromLatin1(text));
        EXPECT_DOUBLE_EQ(e->products()[1].actual_qty, actual) << text;
    }
}

TEST_F(PddLogics, StepperMovesTheCountedQuantity)
{
    PddEditLogic *e = pddEditor({pddLine(3001, 0.4)});
    e->minusActual(0);
    EXPECT_DOUBLE_EQ(e->products()[0].actual_qty, 0);
    e->minusActual(0);
    EXPECT_DOUBLE_EQ(e->products()[0].actual_qty, -1);
    e->plusActual(0);
    e->plusActual(0);
    EXPECT_DOUBLE_EQ(e->products()[0].actual_qty, 1);
    e->changeActualText(0, QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(e->products()[0].actual_qty, 0);
    EXPECT_DOUBLE_EQ(e->products()[0].diff_qty, -0.4);
    e->deleteItem(0);
    EXPECT_TRUE(e->products().isEmpty());
    EXPECT_EQ(e->selectedIndex(), 0); // a delete leaves the selection
}

TEST_F(PddLogics, SaveSendsTheCountAndTheListOpensIt)
{
    PddLogic *list = makePddList();
    PddEditLogic *e = pddEditor({pddLine(3001, 480), pddLine(3002, 156, "冰红茶")});
    e->changeActual(0, 478);
    remarkAnswer = QStringLiteral("年终盘点");
    e->gotoInputRemark();
    e->saveBill();
    ASSERT_TRUE(waitCount(kPddCreate, 1));
    const Json body = lastBody(kPddCreate);
    EXPECT_EQ(body["init_finish"], false);
    const Json &b = body["base"];
    EXPECT_EQ(b["bill_date"], "2026-12-15");
    EXPECT_EQ(b["house_id"], 1);
    EXPECT_EQ(b["remark"], "年终盘点");
    EXPECT_DOUBLE_EQ(b["diff_qty"].get<double>(), -2);
    EXPECT_DOUBLE_EQ(b["actual_qty"].get<double>(), 634);
    EXPECT_DOUBLE_EQ(b["current_qty"].get<double>(), 636);
    EXPECT_EQ(b["id"], 0);
    ASSERT_EQ(body["items"].size(), 2u);
    EXPECT_DOUBLE_EQ(body["items"][0]["diff_qty"].get<double>(), -2);
    ASSERT_TRUE(testkit::waitUntil([&] { return closed.size() == 1; }));
    EXPECT_EQ(goodsChanged, 1); // the goods lists are told, once
    ASSERT_TRUE(testkit::waitUntil([&] { return list->pddDetail().base.id > 0 && !list->detailLoading(); }));
    EXPECT_DOUBLE_EQ(list->pddDetail().base.diff_qty, -2);
    EXPECT_DOUBLE_EQ(demo.goodsStock(3001), 478);
}

TEST_F(PddLogics, SaveRefusesAnEmptyCartAndAPendingSaveOnly)
{
    PddEditLogic *e = pddEditor({});
    e->saveBill();
    EXPECT_EQ(toast(), QStringLiteral("请选择商品"));

    cloud.setDelay(kPddCreate, 400);
    PddEditLogic *f = pddEditor({pddLine(3001, 1)});
    f->saveBill();
    f->saveBill();
    ASSERT_TRUE(testkit::waitUntil([&] { return closed.size() == 1; }));
    EXPECT_EQ(cloud.requestCount(kPddCreate), 1u);
    EXPECT_FALSE(f->isSaving());

    // The empty cart is the only check: a clerk without the add right saves as well.
    asStockClerk({AuthNumber::pddSee});
    PddEditLogic *g = pddEditor({pddLine(3001, 1)});
    g->saveBill();
    EXPECT_TRUE(waitCount(kPddCreate, 2));
}

// A refused save keeps the lines and shows the cloud's message; one the cloud stored without
// answering keeps them too, and the next save asks before a second bill counts the stock again.
TEST_F(PddLogics, FailedAndUnansweredSavesKeepTheLines)
{
    cloud.setEnvelope(kPddCreate, Json{{"code", "B0001"}, {"msg", "库存已变动，请重新盘点"}, {"data", nullptr}});
    PddEditLogic *e = pddEditor({pddLine(3001, 5)});
    e->changeActual(0, 3);
    e->saveBill();
    ASSERT_TRUE(waitCount(kPddCreate, 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return !e->isSaving(); }));
    EXPECT_EQ(toast(), QStringLiteral("库存已变动，请重新盘点"));
    EXPECT_TRUE(closed.isEmpty());
    ASSERT_EQ(e->products().size(), 1);
    EXPECT_DOUBLE_EQ(e->products()[0].actual_qty, 3);
    EXPECT_FALSE(e->mayBeSavedAlready());

    cloud.clearBehaviours();
    demo.install(cloud);
    cloud.setHandler(kPddCreate, sandbox::faults::droppedAfterWork([this](const sandbox::RecordedRequest &r) {
        return demo.answer(kPddCreate, r.json());
    }));
    answerConfirm = false;
    e->saveBill();
    ASSERT_TRUE(waitCount(kPddCreate, 2));
    ASSERT_TRUE(testkit::waitUntil([&] { return !e->isSaving(); }));
    EXPECT_EQ(toast(), QStringLiteral("服务不可用，请稍后再试")); // the failure as it came
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_EQ(e->products().size(), 1);
    confirms.clear();
    e->saveBill();
    testkit::spin(100);
    EXPECT_EQ(cloud.requestCount(kPddCreate), 2u) << "asked, not sent";
    ASSERT_EQ(confirms.size(), 1);
    EXPECT_TRUE(confirms[0].startsWith(QStringLiteral("可能已保存|"))) << confirms[0].toStdString();
}

// A stocktake the cloud stored and answered with a 200 whose body does not read: as unanswered.
// One bill, Chinese words, and the next save asks before the stock is counted again.
TEST_F(PddLogics, StoredSaveWithAnAnswerThatDoesNotReadAsksFirst)
{
    const sandbox::faults::Garbled garbled[] = {sandbox::faults::Garbled::plainText, sandbox::faults::Garbled::html,
                                                sandbox::faults::Garbled::empty, sandbox::faults::Garbled::cutShort};
    size_t posts = 0;
    for (const sandbox::faults::Garbled how : garbled) {
        SCOPED_TRACE(sandbox::faults::garbledName(how));
        LoadingManager::dismiss();
        closed.clear();
        confirms.clear();
        cloud.setHandler(kPddCreate, sandbox::faults::garbledAfterWork(
                                         [this](const sandbox::RecordedRequest &r) { return demo.answer(kPddCreate, r.json()); }, how));
        PddEditLogic *e = pddEditor({pddLine(3001, 5)});
        e->changeActual(0, 3);
        answerConfirm = false;
        e->saveBill();
        ASSERT_TRUE(waitCount(kPddCreate, ++posts));
        ASSERT_TRUE(testkit::waitUntil([&] { return !e->isSaving(); }));
        EXPECT_EQ(toast(), QStringLiteral("数据解析错误 服务器的应答无法读取，可能已处理，请核对后再操作"));
        EXPECT_TRUE(e->mayBeSavedAlready());
        EXPECT_TRUE(closed.isEmpty());
        EXPECT_EQ(e->products().size(), 1);
        e->saveBill();
        testkit::spin(100);
        EXPECT_EQ(cloud.requestCount(kPddCreate), posts) << "asked, not sent";
        ASSERT_EQ(confirms.size(), 1);
        EXPECT_TRUE(confirms[0].startsWith(QStringLiteral("可能已保存|"))) << confirms[0].toStdString();
        cloud.clearBehaviours();
        demo.install(cloud);
        answerConfirm = true;
        e->saveBill();
        ASSERT_TRUE(testkit::waitUntil([&] { return closed.size() == 1; }));
        EXPECT_EQ(cloud.requestCount(kPddCreate), ++posts);
        EXPECT_FALSE(e->mayBeSavedAlready());
    }
}

// A save with no stocktake list open closes the editor and makes no list of its own.
TEST_F(PddLogics, SaveWithNoListOpenMakesNone)
{
    ASSERT_FALSE(DI::isRegistered<PddLogic>());
    PddEditLogic *e = pddEditor({pddLine(3001, 2)});
    e->saveBill();
    ASSERT_TRUE(testkit::waitUntil([&] { return closed.size() == 1; }));
    testkit::spin(50);
    EXPECT_FALSE(DI::isRegistered<PddLogic>());
    EXPECT_EQ(cloud.requestCount(kPddCreate), 1u);
}

// A bill to open after a save or a void is opened whatever the first page holds: its row, a blank
// row with its id (not on the page, or the page failed), or the empty detail for a save answered
// without an id; each switches to the split view.
TEST_F(PddLogics, ABillToOpenIsOpenedWhateverThePageHolds)
{
    PddLogic *list = makePddList();
    const int64_t onPage = list->items()[0].id;
    const struct {
        const char *what;
        int64_t id;
        bool pageFails;
        int selected;
    } cases[] = {
        {"its row", onPage, false, 0},
        {"not on the first page", 987654, false, -1},
        {"the page failed", onPage, true, -1},
        {"saved without an id", 0, false, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        cloud.clearBehaviours();
        demo.install(cloud);
        if (c.pageFails)
            cloud.setEnvelope(kPddList, Json{{"code", "B0001"}, {"msg", "查询失败"}, {"data", nullptr}});
        list->closeDetail();
        ASSERT_TRUE(testkit::waitUntil([list] { return list->isFullList(); }));
        const size_t details = cloud.requestCount(kPddDetail);
        list->createSuc(c.id);
        ASSERT_TRUE(testkit::waitUntil([list] { return !list->isFullList(); }));
        EXPECT_EQ(list->selectedIndex(), c.selected);
        if (c.id == 0) {
            testkit::spin(50);
            EXPECT_EQ(cloud.requestCount(kPddDetail), details);
            EXPECT_FALSE(list->detailLoading());
            EXPECT_EQ(list->pddDetail().base.id, 0); // the empty detail
            continue;
        }
        ASSERT_TRUE(waitCount(kPddDetail, details + 1));
        EXPECT_EQ(lastBody(kPddDetail)["id"], c.id);
    }
}
