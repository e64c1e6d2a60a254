// Bulk label printing by route against the sandbox: rows per SKU and unit, picks kept across
// searches with only the listed ones printed, barcodes generated first, late and failed answers.
#include "bulk_fixture.h"

#include "ui/component/photos/i_browser_photos.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/func_module/print/preview/print_pre_view_logic.h"
#include "ui/pages/product/bulk_operation/bulk_product_cell.h"

#include <QTest>

using namespace bulktest;

namespace {

// Stands in for the label preview while a test runs: the shared opener is swapped for one that
// stores the rows of each call in order, so opened.size() counts the previews and opened[n] holds
// what the n-th was given. The installed lambda keeps a pointer to this object, so one recorder
// must live for the whole test, and because the destructor restores the opener, a failed ASSERT
// that returns early restores it too.
struct BulkPrintPreviewRecorder {
    QList<QList<ProductTransItem>> opened;
    // A copy taken by the member initializer, which runs before the constructor body replaces the
    // opener; taken any later, it would save the recording lambda itself.
    BulkPrintProductMixin::PreviewOpener saved = BulkPrintProductMixin::previewOpener();
    BulkPrintPreviewRecorder()
    {
        BulkPrintProductMixin::previewOpener() = [this](const QList<ProductTransItem> &rows) { opened << rows; };
    }
    ~BulkPrintPreviewRecorder() { BulkPrintProductMixin::previewOpener() = saved; }
};

int bulkRowOf(const BulkPrintProductLogic *logic, const QString &key) { return logic->rowIndexOf(key); }

} // namespace

// Checks the first query's body and then how goods become rows. The page starts with 10 entries,
// but the list holds one row for each unit of an SKU, so entries and rows are counted apart.
TEST_F(BulkFixture, PrintPageListsOneRowPerSkuAndUnit)
{
    auto *page = openPage<MobileBulkPrintProductPage>(QStringLiteral("/mobile_bulk_print_product"), kSkuList);
    ASSERT_NE(page, nullptr);
    BulkPrintProductLogic *logic = page->logic();
    // openPage waits for the request to reach the cloud, which can be before its answer has been
    // read, so the rows are waited for on their own.
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->entriesReceived() == 10; }));
    const sandbox::Json body = lastBody(kSkuList);
    EXPECT_EQ(body["page_size"], 10);
    EXPECT_EQ(body["product_type_id"], 0);
    EXPECT_EQ(body["need_spec_unit_sku_detail"], true);
    EXPECT_EQ(body["hide_stop"], true);
    EXPECT_EQ(body["hide_no_stock"], false);
    EXPECT_EQ(page->filterBar()->filters().first().name, QStringLiteral("全部类别"));
    // The bar shows the items the controller keeps.
    EXPECT_EQ(page->filterBar()->filters(), logic->filters());
    EXPECT_GT(logic->items().size(), 10); // goods with two units give two rows
    // 矿泉水 (3001) comes in 瓶 and 箱, each with its own barcode and price.
    logic->setMatch(QStringLiteral("矿泉水"));
    // Opening the page was request 1, so the search is request 2; the later tests count their
    // searches on from the same start.
    ASSERT_TRUE(waitCount(kSkuList, 2));
    ASSERT_EQ(logic->items().size(), 2);
    const PrintProductItem &bottle = logic->items()[0];
    const PrintProductItem &box = logic->items()[1];
    // A key joins the SKU id and the unit index with an underscore: SKU 30010 gives "30010_0" for
    // its first unit and "30010_1" for its second. Picks and missing barcodes are looked up by
    // this key, so two units of one SKU stay separate.
    EXPECT_EQ(bottle.key(), QStringLiteral("30010_0"));
    EXPECT_EQ(box.key(), QStringLiteral("30010_1"));
    EXPECT_EQ(bottle.unit_name, QStringLiteral("瓶"));
    EXPECT_EQ(box.unit_name, QStringLiteral("箱"));
    EXPECT_EQ(bottle.bar_code, QStringLiteral("6952601815900"));
    EXPECT_EQ(box.bar_code, QStringLiteral("6983016613188"));
    EXPECT_DOUBLE_EQ(box.custom_prc1, 42.0);
    EXPECT_DOUBLE_EQ(box.custom_prc2, 39.0);
    EXPECT_EQ(bottle.spec_base_name_list, QList<QString>({"550ml"}));
}

// Walks through three searches with picks made in two of them. Two kinds of count are told apart:
// currentSelectCount covers only the picks that are listed now, while totalSelectCount and
// totalPrintCount cover every pick made so far.
TEST_F(BulkFixture, PicksOutlastSearchesButOnlyListedOnesPrint)
{
    BulkPrintPreviewRecorder preview;
    auto *page = openPage<MobileBulkPrintProductPage>(QStringLiteral("/mobile_bulk_print_product"), kSkuList);
    ASSERT_NE(page, nullptr);
    BulkPrintProductLogic *logic = page->logic();
    logic->setMatch(QStringLiteral("矿泉水"));
    ASSERT_TRUE(waitCount(kSkuList, 2));
    ASSERT_EQ(logic->items().size(), 2);
    logic->toggleRow(1);                        // 箱, one label
    logic->addSelectData(logic->items()[0], 3); // 瓶, three labels
    // The flag is worked out against the number of listed rows: 2 rows, both picked, gives true.
    // After the next search the same two picks no longer make it true.
    logic->checkIsSelectAll(int(logic->items().size()));
    EXPECT_TRUE(logic->isSelectAll());
    logic->setMatch(QStringLiteral("可乐"));
    ASSERT_TRUE(waitCount(kSkuList, 3));
    ASSERT_FALSE(logic->items().isEmpty());
    EXPECT_EQ(logic->currentSelectCount(), 0); // the picks are not listed now
    EXPECT_FALSE(logic->isSelectAll());
    EXPECT_TRUE(testkit::waitUntil([page] { return !page->printButton()->isEnable(); }));
    logic->toggleRow(0);
    // Three picks are held: 箱, 瓶 and the cola row.
    EXPECT_EQ(logic->totalSelectCount(), 3);
    // The labels add up over all picks, listed or not: 1 for 箱, 3 for 瓶 and 1 for the cola make 5.
    EXPECT_EQ(logic->totalPrintCount(), 5);
    ASSERT_TRUE(testkit::waitUntil([page] { return page->printButton()->isEnable(); }));
    click(page->printButton());
    // No question about barcodes comes first here, since the printed row already has its code; the
    // opener has been called by the time the click returns.
    ASSERT_EQ(preview.opened.size(), 1);
    ASSERT_EQ(preview.opened.first().size(), 1); // the water picks are not on the screen
    EXPECT_EQ(preview.opened.first()[0].name, logic->items()[0].name);

    // Back on the water: both show picked again and print in picking order; the cola is left out.
    logic->setMatch(QStringLiteral("矿泉水"));
    ASSERT_TRUE(waitCount(kSkuList, 4));
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->currentSelectCount() == 2; }));
    EXPECT_TRUE(logic->items()[0].isSelect && logic->items()[1].isSelect);
    click(page->printButton());
    ASSERT_EQ(preview.opened.size(), 2);
    const QList<ProductTransItem> &rows = preview.opened[1];
    ASSERT_EQ(rows.size(), 2);
    // 箱 was picked first although it is listed second, so this order can only come from the
    // picking, not from the list.
    EXPECT_EQ(rows[0].unit_name, QStringLiteral("箱"));
    EXPECT_EQ(rows[1].unit_name, QStringLiteral("瓶"));
    // The preview row carries the SKU id 30010, not the goods id 3001.
    EXPECT_EQ(rows[0].id, 30010);
    EXPECT_DOUBLE_EQ(rows[0].min_custom_prc1, 42.0);
    // 箱 was picked with 1 label and 瓶 with 3, so equal values show that the pick counts were not
    // carried over.
    EXPECT_DOUBLE_EQ(rows[0].printNum, rows[1].printNum); // the copies are the preview's, not the picks'
    EXPECT_EQ(count(kGenCode), 0u);
}

// Only the newest search's answer lands: the older one, arriving late, would list the wrong goods.
TEST_F(BulkFixture, AnOlderSearchAnswerArrivingLateIsDropped)
{
    auto *page = openPage<MobileBulkPrintProductPage>(QStringLiteral("/mobile_bulk_print_product"), kSkuList);
    ASSERT_NE(page, nullptr);
    BulkPrintProductLogic *logic = page->logic();
    // The opening query must be answered before the delay is set, so that only the two searches
    // are left to race.
    ASSERT_TRUE(testkit::waitAnswered(5000, kSkuList));
    // The delay is in force only while the first search reaches the cloud. The wait for request 2
    // has to come before the delay is cleared, or the older search could be answered promptly and
    // nothing would arrive late.
    cloud.setDelay(kSkuList, 400);
    logic->setMatch(QStringLiteral("矿泉水"));
    ASSERT_TRUE(waitCount(kSkuList, 2)); // at the cloud, answered late
    cloud.setDelay(kSkuList, 0);
    logic->setMatch(QStringLiteral("可乐"));
    ASSERT_TRUE(waitCount(kSkuList, 3));
    // Without waiting for the delayed answer as well, the checks below would pass before the stale
    // rows had any chance to land.
    ASSERT_TRUE(testkit::waitAnswered(5000, kSkuList)); // both answers are in
    ASSERT_FALSE(logic->items().isEmpty());
    for (const PrintProductItem &row : logic->items())
        EXPECT_TRUE(row.name.contains(QStringLiteral("可乐"))) << row.name.toStdString();
    // One landed first page leaves pageNum at 2. The dropped answer must not move it, or the next
    // load would ask for the wrong page.
    EXPECT_EQ(logic->pageNum, 2);
}

// On a label row the picture is read-only: a tap on it flips the row as a tap on the box or the
// name does.
TEST_F(BulkFixture, PrintRowsFlipOnEveryTap)
{
    auto *page = openPage<MobileBulkPrintProductPage>(QStringLiteral("/mobile_bulk_print_product"), kSkuList);
    ASSERT_NE(page, nullptr);
    BulkPrintProductLogic *logic = page->logic();
    page->resize(390, 844);
    page->show();
    settle();
    QWidget *viewport = page->listView()->refresher()->listView()->viewport();
    const QPoint picture = BulkProductCell::pictureRect().center();
    // The middle of the check box in viewport coordinates: the box starts 16 from the left edge,
    // and its middle is level with that of a picture starting 12 from the top.
    const QPoint box(16 + BulkProductCell::kBoxSize / 2, 12 + BulkProductCell::kPictureSize / 2);
    const QPoint name(200, 20);
    for (const QPoint at : {picture, box, name}) {
        // The state is read afresh before each tap, because the three taps work on the same first
        // row: it goes picked, unpicked, picked.
        const bool before = logic->checkIsSelectProduct(logic->items()[0]);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        settle();
        EXPECT_NE(logic->checkIsSelectProduct(logic->items()[0]), before) << at.x() << "," << at.y();
    }
    // A tap on the picture must not have opened the photo browser on top of the page.
    EXPECT_EQ(top<IBrowserPhotosPage>(), nullptr);

}

// The preview prints every row with the copies chosen in it; the rows' own counts play no part.
TEST_F(BulkFixture, PreviewPrintsEveryRowTheCopiesChosenInIt)
{
    auto *page = openPage<MobileBulkPrintProductPage>(QStringLiteral("/mobile_bulk_print_product"), kSkuList);
    ASSERT_NE(page, nullptr);
    BulkPrintProductLogic *logic = page->logic();
    logic->setMatch(QStringLiteral("矿泉水"));
    ASSERT_TRUE(waitCount(kSkuList, 2));
    ASSERT_EQ(logic->items().size(), 2);
    // The picks ask for 2 and 4 labels, numbers that differ from each other and from the 5 copies
    // set later, so a count leaking through from the picks would show up.
    logic->addSelectData(logic->items()[0], 2);
    logic->addSelectData(logic->items()[1], 4);
    // No recorder is installed in this test, so the real preview opens and its logic can be found
    // through DI.
    logic->_goToPrintPreview();
    settle();
    auto *preview = DI::find<PrintPreViewLogic>();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->labelRows().size(), 2);
    // labelCount is the number of rows times printCount: 2 rows at the starting single copy give
    // 2, and 2 rows at 5 copies give 10 below.
    EXPECT_EQ(preview->labelCount(), 2);
    preview->printCount = 5;
    EXPECT_EQ(preview->labelCount(), 10);
    QList<ProductTransItem> printed;
    int copies = 0;
    auto saved = PrintPreViewLogic::labelPrinterRunner();
    // The runner writes to locals of this test by reference, so it has to be put back before they
    // go out of scope. No ASSERT stands between the swap and the restore, as its early return
    // would skip the restore.
    PrintPreViewLogic::labelPrinterRunner() = [&](const QList<ProductTransItem> &rows, int n) {
        printed = rows;
        copies = n;
    };
    preview->labelPrinter = PrinterDevice{QStringLiteral("标签机"), QString()};
    preview->print();
    PrintPreViewLogic::labelPrinterRunner() = saved;
    EXPECT_EQ(printed.size(), 2);
    EXPECT_EQ(copies, 5);
}

// Takes one row with a barcode and one without through a refused generation and then a successful
// one. The picks are made once and must survive the refusal for the second click to work.
TEST_F(BulkFixture, MissingBarcodesAreGeneratedBeforePrinting)
{
    BulkPrintPreviewRecorder preview;
    // The code is removed before the page opens, so the rows are already read without it.
    ASSERT_TRUE(demo.clearBarcode(3003, 0)); // 绿茶饮料: one unit, no code
    auto *page = openPage<MobileBulkPrintProductPage>(QStringLiteral("/mobile_bulk_print_product"), kSkuList);
    ASSERT_NE(page, nullptr);
    BulkPrintProductLogic *logic = page->logic();
    logic->setMatch(QStringLiteral("茶")); // 冰红茶 in two units, then 绿茶饮料
    ASSERT_TRUE(waitCount(kSkuList, 2));
    // The rows are found by key rather than by a fixed position, since the search also lists the
    // second unit of 冰红茶.
    const int tea = logic->rowIndexOf(QStringLiteral("30020_0"));
    const int green = logic->rowIndexOf(QStringLiteral("30030_0"));
    ASSERT_GE(tea, 0);
    ASSERT_GE(green, 0);
    EXPECT_TRUE(logic->items()[green].bar_code.isEmpty());
    logic->toggleRow(tea);
    logic->toggleRow(green);
    ASSERT_TRUE(testkit::waitUntil([page] { return page->printButton()->isEnable(); }));

    // A refused generation says nothing and prints nothing; the codes stay missing.
    cloud.setEnvelope(kGenCode, sandbox::Json{{"code", "B0001"}, {"msg", "生成条码失败"}, {"data", nullptr}});
    click(page->printButton());
    auto *ask = top<ICommonAlertView>();
    ASSERT_NE(ask, nullptr);
    click(ask->rightButton());
    ASSERT_TRUE(waitCount(kGenCode, 1));
    // The checks that follow expect nothing to happen, so they mean something only once the
    // refusal has been answered.
    ASSERT_TRUE(testkit::waitAnswered(5000, kGenCode));
    EXPECT_NE(toast(), QStringLiteral("生成条码失败"));
    EXPECT_TRUE(preview.opened.isEmpty());
    EXPECT_EQ(logic->noBarcodeKeys(), QStringList{QStringLiteral("30030_0")});

    // Clearing removes the refusal set above, and installing the demo shop again gives the cloud
    // its normal answers for the second try.
    cloud.clearBehaviours();
    demo.install(cloud);
    click(page->printButton());
    ask = top<ICommonAlertView>();
    ASSERT_NE(ask, nullptr);
    click(ask->rightButton());
    ASSERT_TRUE(waitCount(kGenCode, 2));
    // Only the row without a code is sent; 冰红茶 is picked too but already has one.
    EXPECT_EQ(lastBody(kGenCode), (sandbox::Json{{"list", {{{"product_sku_id", 30030}, {"unit_index", 0}}}}}));
    ASSERT_TRUE(testkit::waitUntil([&] { return preview.opened.size() == 1; }));
    const QList<ProductTransItem> &rows = preview.opened.first();
    ASSERT_EQ(rows.size(), 2); // in picking order
    EXPECT_EQ(rows[0].name, QStringLiteral("冰红茶"));
    EXPECT_EQ(rows[1].name, QStringLiteral("绿茶饮料"));
    EXPECT_FALSE(rows[1].bar_code.isEmpty());
    // The index found earlier still fits because no search or refresh has rebuilt the list since;
    // the new code was written into the existing row.
    EXPECT_EQ(logic->items()[green].bar_code, rows[1].bar_code); // the row shows its new code
    EXPECT_TRUE(logic->noBarcodeKeys().isEmpty());
    page->close();
    settle();
    ASSERT_TRUE(popped.has_value());
    EXPECT_TRUE(popped->isEmpty); // closing hands nothing back
}

// What the code reply holds decides what still lacks a code: a key it leaves out brings the
// question back; an empty code counts as answered. A pick searched away is still coded, not printed.
struct CodeReplyCase {
    const char *name;
    // Edits the list of the demo shop's own answer in place, so each case states only how its
    // reply departs from a normal one.
    std::function<void(sandbox::Json &list)> reply;
    // When set, the coded goods are searched away and a cola row is picked before printing.
    bool searchAway;
    bool previewOpens;
    QString rowCode; // "*" any code that is not empty
};

class BulkCodeReply : public BulkFixture, public ::testing::WithParamInterface<CodeReplyCase> {};

// Runs one print with a single missing barcode for each reply in the table below. The steps up to
// the generation request are shared; after it, the case's flags choose which outcome is checked.
TEST_P(BulkCodeReply, DecidesWhatStillLacksACode)
{
    const CodeReplyCase &c = GetParam();
    BulkPrintPreviewRecorder preview;
    ASSERT_TRUE(demo.clearBarcode(3003, 0));
    cloud.setHandler(kGenCode, [this, &c](const sandbox::RecordedRequest &r) {
        sandbox::Json answer = demo.answer(kGenCode, r.json());
        c.reply(answer["data"]["list"]);
        return answer;
    });
    auto *page = openPage<MobileBulkPrintProductPage>(QStringLiteral("/mobile_bulk_print_product"), kSkuList);
    ASSERT_NE(page, nullptr);
    BulkPrintProductLogic *logic = page->logic();
    logic->setMatch(QStringLiteral("绿茶"));
    ASSERT_TRUE(waitCount(kSkuList, 2));
    ASSERT_EQ(logic->items().size(), 1);
    logic->toggleRow(0);
    if (c.searchAway) {
        logic->setMatch(QStringLiteral("可乐"));
        ASSERT_TRUE(waitCount(kSkuList, 3));
        // A listed pick is needed for the print button to be enabled; the 绿茶 pick alone no longer
        // counts once it is off the list.
        logic->toggleRow(0);
    }
    ASSERT_TRUE(testkit::waitUntil([page] { return page->printButton()->isEnable(); }));
    click(page->printButton());
    auto *ask = top<ICommonAlertView>();
    ASSERT_NE(ask, nullptr);
    click(ask->rightButton());
    ASSERT_TRUE(waitCount(kGenCode, 1));
    ASSERT_TRUE(testkit::waitAnswered(5000, kGenCode));
    // The same body is expected in every case, so even with only cola listed the request still
    // names SKU 30030, the pick that was searched away.
    EXPECT_EQ(lastBody(kGenCode), (sandbox::Json{{"list", {{{"product_sku_id", 30030}, {"unit_index", 0}}}}}));
    settle();
    // The case where the reply leaves the key out: the key stays in noBarcodeKeys and the preview
    // is held back.
    if (!c.previewOpens) {
        EXPECT_TRUE(preview.opened.isEmpty());
        EXPECT_EQ(logic->noBarcodeKeys(), QStringList{QStringLiteral("30030_0")});
        EXPECT_NE(top<ICommonAlertView>(), nullptr); // the question is back
        return;
    }
    ASSERT_EQ(preview.opened.size(), 1);
    EXPECT_TRUE(logic->noBarcodeKeys().isEmpty());
    const QList<ProductTransItem> &rows = preview.opened.first();
    ASSERT_EQ(rows.size(), 1);
    if (c.searchAway) {
        EXPECT_EQ(rows[0].name, logic->items()[0].name); // only the cola is on the screen
        return;
    }
    if (c.rowCode == QStringLiteral("*"))
        EXPECT_FALSE(rows[0].bar_code.isEmpty());
    else
        EXPECT_EQ(rows[0].bar_code, c.rowCode);
    EXPECT_EQ(logic->items()[0].bar_code, rows[0].bar_code);
}

// The last argument names each test after its case, such as codeLands. GoogleTest needs these
// names to be unique and made of letters and digits, so a new case must follow that.
INSTANTIATE_TEST_SUITE_P(
    Replies, BulkCodeReply,
    ::testing::Values(CodeReplyCase{"codeLands", [](sandbox::Json &) {}, false, true, QStringLiteral("*")},
                      CodeReplyCase{"emptyCode", [](sandbox::Json &l) { l[0]["code"] = ""; }, false, true, QString()},
                      CodeReplyCase{"keyLeftOut", [](sandbox::Json &l) { l = sandbox::Json::array(); }, false, false, QString()},
                      CodeReplyCase{"pickSearchedAway", [](sandbox::Json &) {}, true, true, QStringLiteral("*")}),
    [](const ::testing::TestParamInfo<CodeReplyCase> &i) { return std::string(i.param.name); });

// The goods filter the page made stays registered when the page goes: the next page shares it.
TEST_F(BulkFixture, ThePrintPageLeavesTheGoodsFilterRegistered)
{
    const QString tag = QString::fromLatin1(BulkPrintProductLogic::kFilterTag);
    // The test starts from no registered filter, so the one found after opening must have come
    // from the page.
    ASSERT_EQ(DI::find<CommonFilterLogic>(tag), nullptr);
    auto *page = openPage<MobileBulkPrintProductPage>(QStringLiteral("/mobile_bulk_print_product"), kSkuList);
    ASSERT_NE(page, nullptr);
    CommonFilterLogic *filter = DI::find<CommonFilterLogic>(tag);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(page->logic()->filterLogic(), filter);
    // A value changed by hand marks this filter: the second page's first query carries
    // hide_no_stock as true, where a fresh filter sends false.
    filter->hideNoStockProduct = true;
    page->close();
    // The page's own logic does go away on closing, which is what sets it apart from the filter
    // that stays.
    ASSERT_TRUE(testkit::waitUntil([] { return DI::find<BulkPrintProductLogic>() == nullptr; }));
    settle();
    EXPECT_EQ(DI::find<CommonFilterLogic>(tag), filter);
    page = openPage<MobileBulkPrintProductPage>(QStringLiteral("/mobile_bulk_print_product"), kSkuList);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->logic()->filterLogic(), filter);
    EXPECT_EQ(lastBody(kSkuList)["hide_no_stock"], true);
}

// The code reply is read one response per map of its list; other entries give none.
TEST_F(BulkFixture, TheCodeReplyGivesOneResponsePerMap)
{
    // Of the four entries, a number, a string, a map and a null, only the map may give a response;
    // the others must be skipped without spoiling the reply.
    cloud.setHandler(kGenCode, [](const sandbox::RecordedRequest &) {
        const sandbox::Json code = {{"product_sku_id", 30030}, {"unit_index", 1}, {"code", "2000001"}};
        return sandbox::Json{{"code", "00000"}, {"msg", "成功"}, {"data", {{"list", sandbox::Json::array({7, "x", code, nullptr})}}}};
    });
    auto *page = openPage<MobileBulkPrintProductPage>(QStringLiteral("/mobile_bulk_print_product"), kSkuList);
    ASSERT_NE(page, nullptr);
    // The optional tells a callback that has not come yet from one that came with an empty list,
    // so a wrong empty result fails on the size rather than by running out of time.
    std::optional<QList<PrintProductGencodeResponse>> got;
    page->logic()->batchSetProductBatchCodeBySkuId(page->logic(), {PrintProductGencodeRequest{30030, 1}},
                                                   [&got](const QString &, const QList<PrintProductGencodeResponse> &codes) { got = codes; });
    ASSERT_TRUE(testkit::waitUntil([&got] { return got.has_value(); }));
    ASSERT_EQ(got->size(), 1);
    EXPECT_EQ(got->first().product_sku_id, 30030);
    EXPECT_EQ(got->first().unit_index, 1);
    EXPECT_EQ(got->first().code, QStringLiteral("2000001"));
}

TEST_F(BulkFixture, FailedQuerySaysNothingAndEndsThePull)
{
    auto *page = openPage<MobileBulkPrintProductPage>(QStringLiteral("/mobile_bulk_print_product"), kSkuList);
    ASSERT_NE(page, nullptr);
    BulkPrintProductLogic *logic = page->logic();
    // The opening load must be over before the rows are counted, or the count held for comparison
    // could be taken too early.
    ASSERT_TRUE(waitIdle(logic->refreshController));
    const int held = int(logic->items().size());
    cloud.setEnvelope(kSkuList, sandbox::Json{{"code", "B0001"}, {"msg", "查询失败"}, {"data", nullptr}});
    logic->onRefresh();
    ASSERT_TRUE(waitCount(kSkuList, 2));
    // A failed refresh must still end the pull; otherwise the controller would stay busy.
    EXPECT_TRUE(waitIdle(logic->refreshController));
    ASSERT_TRUE(testkit::waitAnswered(5000, kSkuList));
    EXPECT_NE(toast(), QStringLiteral("查询失败"));
    // The rows from before the failure stay listed instead of being cleared.
    EXPECT_EQ(int(logic->items().size()), held);
    page->close();
    settle();
    ASSERT_TRUE(popped.has_value());
    EXPECT_TRUE(popped->isEmpty);
}

// Four rows already exceed the total of 3 after page one, so a list that compared rows with the
// total would stop there and lose the third goods entry.
TEST_F(BulkFixture, TheListEndsByGoodsEntriesNotRows)
{
    // Three goods of two units each, two goods a page: the first page already holds four rows.
    cloud.setHandler(kSkuList, [this](const sandbox::RecordedRequest &r) {
        const int page = r.json()["page_num"].get<int>();
        sandbox::Json answer = demo.answer(kSkuList, sandbox::Json{{"page_num", 1}, {"page_size", 0}});
        sandbox::Json list = sandbox::Json::array();
        for (const auto &e : answer["data"]["list"])
            if (e["unit_list"].size() == 2)
                list.push_back(e);
        sandbox::Json part = sandbox::Json::array();
        // Cuts pages of two from the first three goods: page 1 takes indexes 0 and 1, page 2 only
        // index 2, and later pages come out empty.
        for (int i = (page - 1) * 2; i < std::min(int(list.size()), page * 2) && i < 3; ++i)
            part.push_back(list[size_t(i)]);
        answer["data"]["list"] = part;
        answer["data"]["total"] = 3;
        return answer;
    });
    auto *page = openPage<MobileBulkPrintProductPage>(QStringLiteral("/mobile_bulk_print_product"), kSkuList);
    ASSERT_NE(page, nullptr);
    BulkPrintProductLogic *logic = page->logic();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->entriesReceived() == 2; }));
    EXPECT_EQ(logic->items().size(), 4);
    EXPECT_FALSE(logic->refreshController->isNoMoreData());
    EXPECT_EQ(logic->pageNum, 2);
    logic->loadMore();
    ASSERT_TRUE(waitCount(kSkuList, 2));
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->entriesReceived() == 3; }));
    EXPECT_EQ(logic->items().size(), 6);
    // The row index runs on across pages: the last of the six rows, loaded with page 2, is found
    // at 5.
    EXPECT_EQ(bulkRowOf(logic, logic->items()[5].key()), 5);
    // The last page is appended and ends the list at once: no further request to find that out.
    EXPECT_TRUE(logic->refreshController->isNoMoreData());
    // pageNum moves on only when more is to come, so it stays at 2 after the last page.
    EXPECT_EQ(logic->pageNum, 2);
}
