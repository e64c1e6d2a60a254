// Bulk start and stop by route against the sandbox: the query, the pick limit, picks kept across
// searches and categories, the id list sent and the non-empty close.
#include "bulk_fixture.h"

#include "ui/component/empty/i_empty_view.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/pages/filter/common_filter_view.h"
#include "ui/pages/product/tab/common/product_list_logic.h"
#include "ui/pages/product/bulk_operation/bulk_product_cell.h"

#include <QBuffer>
#include <atomic>
#include <QDir>
#include <QSet>
#include <QPainter>
#include "pictures.h"

using namespace bulktest;

namespace {

// A goods list of n rows in one answer (the cloud may answer more than a page).
sandbox::Json bulkEditRows(int n)
{
    sandbox::Json list = sandbox::Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"id", 5000 + i}, {"product_sku_id", 50000 + i * 10}, {"name", "批量商品" + std::to_string(i)},
                        {"bar_code", ""}, {"sku_number", ""}, {"spec_base_name_list", sandbox::Json::array()}});
    return sandbox::Json{{"code", "00000"}, {"msg", "成功"}, {"data", {{"list", list}, {"total", n}}}};
}

} // namespace

TEST_F(BulkFixture, EditPageQueriesStopsThePicksAndClosesWithAResult)
{
    auto *page = openPage<MobileBulkEditProductPage>(QStringLiteral("/mobile_bulk_edit_product"), kGoodsList);
    ASSERT_NE(page, nullptr);
    BulkEditProductLogic *logic = page->logic();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() == 10; }));
    const sandbox::Json body = lastBody(kGoodsList);
    EXPECT_EQ(body["page_size"], 10);
    EXPECT_EQ(body["page_num"], 1);
    EXPECT_EQ(body["sorting_type"], 2);
    EXPECT_EQ(body["product_type_id"], 0);
    EXPECT_EQ(body["hide_stop"], true);
    EXPECT_EQ(body["hide_no_stock"], false);
    EXPECT_EQ(page->filterBar()->filters().first().name, QStringLiteral("全部类别"));
    // The bar shows the items the controller keeps.
    EXPECT_EQ(page->filterBar()->filters(), logic->filters());

    // Nothing picked: the page's own check.
    logic->stopProducts();
    EXPECT_EQ(toast(), QStringLiteral("请选择要停用的商品"));
    const int64_t first = logic->items()[0].id;
    const int64_t second = logic->items()[1].id;
    QTest::mouseClick(page->listView()->refresher()->listView()->viewport(), Qt::LeftButton, {}, QPoint(100, 20));
    settle();
    logic->toggleRow(1);
    EXPECT_EQ(logic->currentSelectCount(), 2);
    EXPECT_TRUE(testkit::waitUntil([page] { return page->countLabel()->text() == QStringLiteral("已选2个"); }));
    EXPECT_TRUE(page->stopButton()->isEnable());

    // A search keeps the picks; the new rows are picked on top.
    logic->setMatch(QStringLiteral("可乐"));
    ASSERT_TRUE(waitCount(kGoodsList, 2));
    ASSERT_FALSE(logic->items().isEmpty());
    EXPECT_EQ(logic->currentSelectCount(), 2);
    EXPECT_FALSE(logic->isSelectAll());
    const int64_t cola = logic->items()[0].id;
    logic->toggleRow(0);
    click(page->stopButton());
    ASSERT_TRUE(waitCount(kStopById, 1));
    EXPECT_EQ(lastBody(kStopById), (sandbox::Json{{"id_list", {first, second, cola}}}));
    EXPECT_TRUE(waitToast(QStringLiteral("停用成功")));
    EXPECT_EQ(logic->currentSelectCount(), 0);
    EXPECT_EQ(demo.goodsStatus(cola), 2);
    ASSERT_TRUE(testkit::waitUntil([&] { return popped.has_value(); }, 3000));
    EXPECT_FALSE(popped->isEmpty); // the goods list reloads
}

TEST_F(BulkFixture, EditPagePicksAtMostThreeHundredRows)
{
    cloud.setEnvelope(kGoodsList, bulkEditRows(320));
    auto *page = openPage<MobileBulkEditProductPage>(QStringLiteral("/mobile_bulk_edit_product"), kGoodsList);
    ASSERT_NE(page, nullptr);
    BulkEditProductLogic *logic = page->logic();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() == 320; }));
    const QString limit = QStringLiteral("单次只能选择300行请分批操作");
    logic->toggleSelectAll();
    EXPECT_EQ(logic->currentSelectCount(), 300);
    EXPECT_EQ(toast(), limit);
    EXPECT_TRUE(logic->isSelectAll());
    EXPECT_TRUE(logic->checkIsSelectProduct(logic->items()[299]));
    EXPECT_FALSE(logic->checkIsSelectProduct(logic->items()[300]));
    LoadingManager::dismiss();
    logic->toggleRow(310);
    EXPECT_EQ(toast(), limit);
    EXPECT_FALSE(logic->checkIsSelectProduct(logic->items()[310]));
    EXPECT_EQ(logic->currentSelectCount(), 300);
    // Pick-all off drops the listed rows.
    logic->toggleSelectAll();
    EXPECT_EQ(logic->currentSelectCount(), 0);
    EXPECT_FALSE(logic->isSelectAll());
}

TEST_F(BulkFixture, EditPageCategoryDropDownScannerAndEmptyList)
{
    auto *page = openPage<MobileBulkEditProductPage>(QStringLiteral("/mobile_bulk_edit_product"), kGoodsList);
    ASSERT_NE(page, nullptr);
    BulkEditProductLogic *logic = page->logic();
    // The page has slid up into place before its bar is tapped.
    ASSERT_TRUE(testkit::waitUntil([&] { return Route::of(page)->widget()->pos() == QPoint(0, 0); }));
    page->filterBar()->tapCell(0);
    settle();
    auto *drop = top<MobileChooseCategoryDropView>();
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return drop->isLoaded(); }));
    // It stands under the filter bar.
    ASSERT_TRUE(testkit::waitUntil([&] { return drop->slide() == 1.0; }));
    IFilterBar *bar = page->filterBar();
    EXPECT_EQ(drop->panel()->mapTo(drop->window(), QPoint(0, 0)).y(), bar->mapTo(bar->window(), QPoint(0, bar->height())).y());
    int drinks = -1;
    for (int i = 0; i < drop->entries().size(); ++i)
        if (drop->entries()[i]->name == QStringLiteral("饮料"))
            drinks = i;
    ASSERT_GE(drinks, 0);
    drop->choose(drinks);
    ASSERT_TRUE(waitCount(kGoodsList, 2));
    EXPECT_EQ(lastBody(kGoodsList)["product_type_id"], 1001);
    EXPECT_EQ(page->filterBar()->filters().first().name, QStringLiteral("饮料"));
    // The category shown already: nothing reloads.
    page->filterBar()->tapCell(0);
    settle();
    drop = top<MobileChooseCategoryDropView>();
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return drop->isLoaded(); }));
    for (int i = 0; i < drop->entries().size(); ++i)
        if (drop->entries()[i]->id == 1001)
            drop->choose(i);
    testkit::spin(100);
    EXPECT_EQ(count(kGoodsList), 2u);

    // A scanned code becomes the search as it was read.
    scannedCode = QStringLiteral(" 6952601815900");
    ISearchBar *search = page->searchBar();
    page->scan();
    ASSERT_TRUE(waitCount(kGoodsList, 3));
    EXPECT_EQ(logic->match(), scannedCode);
    EXPECT_EQ(search->labelText(), scannedCode);
    EXPECT_EQ(lastBody(kGoodsList)["strcmp"], scannedCode.toStdString());
    // Clearing the code's chip searches everything again.
    QTest::mouseClick(search, Qt::LeftButton, {}, search->chipClearRect().center());
    ASSERT_TRUE(waitCount(kGoodsList, 4));
    EXPECT_EQ(logic->match(), QString());
    EXPECT_EQ(lastBody(kGoodsList)["strcmp"], "");

    logic->setMatch(QStringLiteral("没有这种商品"));
    ASSERT_TRUE(waitCount(kGoodsList, 5));
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().isEmpty(); }));
    settle();
    auto *empty = qobject_cast<IEmptyView *>(page->listView()->refresher()->currentContent());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->textView()->plainText(), QStringLiteral("暂无商品数据"));
}

// Start: a goods picked under two SKU rows stands twice in the ids; a refused start keeps the picks
// and the page for another try; the next one says "启用成功" and closes with a result.
TEST_F(BulkFixture, EditPageStartsTwoSkuRowsOfOneGoodsAfterARefusal)
{
    sandbox::Json rows = bulkEditRows(3);
    rows["data"]["list"][1]["id"] = 5000; // the first goods' second SKU
    cloud.setEnvelope(kGoodsList, rows);
    auto answers = std::make_shared<std::atomic<int>>(0);
    const std::string recover = "/v1/baseinfo/productbatch/recover/by/id";
    cloud.setHandler(recover, [answers](const sandbox::RecordedRequest &) {
        if ((*answers)++ == 0)
            return sandbox::Json{{"code", "B0001"}, {"msg", "商品已被删除"}, {"data", nullptr}};
        return sandbox::Json{{"code", "00000"}, {"msg", "成功"}, {"data", nullptr}};
    });
    auto *page = openPage<MobileBulkEditProductPage>(QStringLiteral("/mobile_bulk_edit_product"), kGoodsList);
    ASSERT_NE(page, nullptr);
    BulkEditProductLogic *logic = page->logic();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() == 3; }));
    logic->recoverProducts();
    EXPECT_EQ(toast(), QStringLiteral("请选择要启用的商品"));
    logic->toggleRow(1);
    logic->toggleRow(0);
    ASSERT_EQ(logic->currentSelectCount(), 2);

    logic->recoverProducts();
    ASSERT_TRUE(waitCount(recover, 1));
    EXPECT_EQ(lastBody(recover), (sandbox::Json{{"id_list", {5000, 5000}}}));
    EXPECT_TRUE(waitToast(QStringLiteral("商品已被删除")));
    testkit::spin(1000); // past the close delay of a success
    EXPECT_EQ(logic->currentSelectCount(), 2);
    EXPECT_FALSE(popped.has_value());

    logic->recoverProducts();
    ASSERT_TRUE(waitCount(recover, 2));
    EXPECT_TRUE(waitToast(QStringLiteral("启用成功")));
    EXPECT_EQ(logic->currentSelectCount(), 0);
    EXPECT_FALSE(logic->isSelectAll());
    ASSERT_TRUE(testkit::waitUntil([&] { return popped.has_value(); }, 3000));
    EXPECT_FALSE(popped->isEmpty);
}

// A refresh's finish callback runs once its page is in; a refresh a newer search made stale hands
// it on; a failed or offline refresh calls nothing and keeps the rows.
TEST_F(BulkFixture, EditRefreshCallsItsFinishOnceThePageIsIn)
{
    struct Case {
        const char *name;
        bool online;
        bool fails;
        bool superseded; // a search starts before the refresh is answered
        int requests;
        int calls;
    };
    const Case cases[] = {
        {"answered", true, false, false, 1, 1},
        {"superseded", true, false, true, 2, 1},
        {"failed", true, true, false, 1, 0},
        {"offline", false, false, false, 0, 0},
    };
    // The demo shop's goods, or a refusal while failing is set (the handler runs on the cloud's thread).
    auto failing = std::make_shared<std::atomic<bool>>(false);
    cloud.setHandler(kGoodsList, [this, failing](const sandbox::RecordedRequest &r) {
        if (*failing)
            return sandbox::Json{{"code", "B0001"}, {"msg", "查询失败"}, {"data", nullptr}};
        return demo.answer(kGoodsList, r.json());
    });
    auto *page = openPage<MobileBulkEditProductPage>(QStringLiteral("/mobile_bulk_edit_product"), kGoodsList);
    ASSERT_NE(page, nullptr);
    BulkEditProductLogic *logic = page->logic();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() == 10; }));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        logic->setMatch(QString());
        ASSERT_TRUE(testkit::waitAnswered(5000, kGoodsList));
        ASSERT_TRUE(testkit::waitUntil([&] { return !logic->items().isEmpty(); }));
        LoadingManager::dismiss();
        const int held = int(logic->items().size());
        const size_t before = count(kGoodsList);
        online = c.online;
        *failing = c.fails;
        int calls = 0;
        QList<int64_t> idsAtCall;
        logic->onRefresh(false, [&] {
            ++calls;
            for (const ProductBatchItem &r : logic->items())
                idsAtCall << r.id;
        });
        if (c.superseded)
            logic->setMatch(QStringLiteral("可乐"));
        ASSERT_TRUE(waitCount(kGoodsList, before + size_t(c.requests)));
        ASSERT_TRUE(testkit::waitAnswered(5000, kGoodsList));
        testkit::spin(100);
        EXPECT_EQ(count(kGoodsList), before + size_t(c.requests));
        EXPECT_EQ(calls, c.calls);
        if (c.calls > 0) {
            // The rows are in when it is called: those of the newest request (both requests may
            // reach the cloud in either order).
            std::optional<sandbox::RecordedRequest> newest;
            for (const sandbox::RecordedRequest &r : cloud.requestsTo(kGoodsList))
                if (r.json()["strcmp"] == (c.superseded ? "可乐" : ""))
                    newest = r;
            ASSERT_TRUE(newest.has_value());
            QList<int64_t> expected;
            const sandbox::Json answer = demo.answer(kGoodsList, newest->json());
            for (const auto &row : answer["data"]["list"])
                expected << row["id"].get<int64_t>();
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_EQ(idsAtCall, expected);
        }
        if (c.fails) {
            EXPECT_TRUE(waitToast(QStringLiteral("查询失败")));
        }
        if (c.fails || !c.online) {
            EXPECT_EQ(int(logic->items().size()), held);
        }
        *failing = false;
        online = true;
    }
}

TEST_F(BulkFixture, RowsPaintTheWebPictureAndItsTapOpensTheBrowser)
{
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    cloud.setFile("/pictures/bulk.png", png.toStdString());
    BulkProductCellData d;
    d.name = QStringLiteral("矿泉水");
    d.picture = QString::fromStdString(cloud.baseUrl()) + QStringLiteral("/pictures/bulk.png");
    QWidget target;
    d.repaintTarget = &target;
    const QPoint inPicture = BulkProductCell::pictureRect().center();
    const auto colourAt = [&d, inPicture] {
        QImage img(390, 100, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        BulkProductCell::paint(p, img.rect(), d);
        p.end();
        return img.pixelColor(inPicture);
    };
    EXPECT_NE(colourAt(), QColor(Qt::red)); // the frame until the picture lands
    ASSERT_TRUE(testkit::waitUntil([&] { return colourAt() == QColor(Qt::red); }));

    EXPECT_FALSE(BulkProductCell::tapPicture(inPicture, QString())); // no picture: the tap picks the row
    EXPECT_FALSE(BulkProductCell::tapPicture(QPoint(200, 20), d.picture));
    EXPECT_TRUE(BulkProductCell::tapPicture(inPicture, d.picture));
    settle();
    EXPECT_NE(top<IBrowserPhotosPage>(), nullptr);
}

TEST(BulkProductCellLayoutTest, LongNamesTakeTwoLinesAndChipsWrap)
{
    const int width = 390;
    BulkProductCellData shortRow;
    shortRow.name = QStringLiteral("矿泉水");
    shortRow.specNames = {QStringLiteral("红色"), QString(), QStringLiteral("XL")};
    shortRow.skuNumber = QStringLiteral("SP0001");
    const BulkProductCellLayout one = BulkProductCell::layoutFor(shortRow, width);
    EXPECT_EQ(one.nameLines, QStringList{"矿泉水"});
    ASSERT_EQ(one.chips.size(), 2); // the empty name gives no chip
    EXPECT_EQ(one.chips[0].rect.top(), one.chips[1].rect.top());
    EXPECT_EQ(one.height, 92); // 12 + one name line (22 + 2) + the chips (18 + 6) + one info line (20) + 12

    BulkProductCellData longRow = shortRow;
    longRow.name = QString(60, QChar(0x6C34)); // far more than two lines of 水
    longRow.specNames = {QStringLiteral("经典原味大包装家庭分享装"), QStringLiteral("冰镇口感加强版本限定款"),
                         QStringLiteral("夏季清爽柠檬薄荷味道特别版本，限时供应，售完即止，欢迎选购品尝").repeated(3), QStringLiteral("S")};
    const BulkProductCellLayout two = BulkProductCell::layoutFor(longRow, width);
    ASSERT_EQ(two.nameLines.size(), 2);
    EXPECT_TRUE(two.nameLines[1].endsWith(QChar(0x2026))) << two.nameLines[1].toStdString();
    const QFontMetrics titleFm(BulkProductCell::titleFont());
    for (const QString &line : two.nameLines)
        EXPECT_LE(titleFm.horizontalAdvance(line), two.nameRect.width());
    EXPECT_EQ(two.nameRect.height(), 2 * BulkProductCell::kNameLine);
    ASSERT_EQ(two.chips.size(), 4);
    QSet<int> chipLines;
    for (const BulkProductCellLayout::Chip &c : two.chips) {
        chipLines << c.rect.top();
        EXPECT_LE(c.rect.width(), int(width * 0.65));
        EXPECT_LE(c.rect.right(), two.nameRect.right());
        EXPECT_GE(c.rect.top(), two.nameRect.bottom());
        EXPECT_LE(c.lines.size(), 2);
    }
    EXPECT_GE(chipLines.size(), 2) << "the chips wrap onto further lines";
    EXPECT_EQ(two.chips[2].lines.size(), 2); // the long value: two lines, cut
    EXPECT_TRUE(two.chips[2].lines[1].endsWith(QChar(0x2026)));
    EXPECT_GT(two.height, one.height);
    EXPECT_GE(two.infoTop, two.chips.last().rect.bottom());
    EXPECT_EQ(BulkProductCell::heightFor(longRow, width), two.height);

    QImage img(width, two.height, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    BulkProductCell::paint(p, img.rect(), longRow);
    p.end();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    EXPECT_TRUE(testkit::savePicture(img, dir + QStringLiteral("/bulk_row_long_name.png")));
}

// The search word is lit wherever it stands in the name, also where it runs over the line break.
TEST(BulkProductCellLayoutTest, TheMatchIsLitAcrossTheNameLineBreak)
{
    const int width = 390;
    BulkProductCellData d;
    for (int i = 0; i < 34; ++i)
        d.name += QChar(0x4E00 + 37 * i); // distinct characters: each match stands once
    const BulkProductCellLayout l = BulkProductCell::layoutFor(d, width);
    ASSERT_EQ(l.nameLines.size(), 2);
    const qsizetype cut = l.nameLines[0].size();
    ASSERT_GT(cut, 4);
    ASSERT_LT(cut + 3, d.name.size());
    const auto paint = [&](const QString &match) {
        BulkProductCellData row = d;
        row.match = match;
        QImage img(width, l.height, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        BulkProductCell::paint(p, img.rect(), row);
        p.end();
        return img;
    };
    const QImage plain = paint(QString());
    // Whether the line's strip differs from the row painted without a match.
    const auto lit = [&](const QImage &img, int line) {
        const QRect r(l.nameRect.left(), l.nameRect.top() + line * BulkProductCell::kNameLine, l.nameRect.width(), BulkProductCell::kNameLine);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.pixel(x, y) != plain.pixel(x, y))
                    return true;
        return false;
    };
    const struct {
        const char *name;
        QString match;
        bool first, second;
    } cases[] = {
        {"acrossTheBreak", d.name.mid(cut - 2, 4), true, true},
        {"inTheFirstLine", d.name.mid(1, 2), true, false},
        {"inTheSecondLine", d.name.mid(cut + 1, 2), false, true},
        {"notInTheName", QStringLiteral("可乐"), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage img = paint(c.match);
        EXPECT_EQ(lit(img, 0), c.first);
        EXPECT_EQ(lit(img, 1), c.second);
    }
}

// The page that brings the rows up to the total ends the list at once: no pull-up is left to ask
// for an empty page.
TEST_F(BulkFixture, EditPageTheLastPageEndsTheListWhenItLands)
{
    cloud.setHandler(kGoodsList, [](const sandbox::RecordedRequest &r) {
        const int pageNum = r.json()["page_num"].get<int>();
        sandbox::Json answer = bulkEditRows(12);
        sandbox::Json &list = answer["data"]["list"];
        sandbox::Json part = sandbox::Json::array();
        for (int i = (pageNum - 1) * 10; i < std::min(12, pageNum * 10); ++i)
            part.push_back(list[size_t(i)]);
        list = part;
        return answer;
    });
    auto *page = openPage<MobileBulkEditProductPage>(QStringLiteral("/mobile_bulk_edit_product"), kGoodsList);
    ASSERT_NE(page, nullptr);
    BulkEditProductLogic *logic = page->logic();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() == 10; }));
    EXPECT_FALSE(logic->refreshController->isNoMoreData());
    logic->loadMore();
    ASSERT_TRUE(waitCount(kGoodsList, 2));
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() == 12; }));
    EXPECT_TRUE(logic->refreshController->isNoMoreData());
    EXPECT_EQ(logic->pageNum, 3);
    EXPECT_EQ(count(kGoodsList), 2u);
}

// Every element of the answer's list is read as a row, one that is not an object too: the rows
// held are what the answer counts, so its total ends the list.
TEST_F(BulkFixture, EditPageReadsEveryElementOfTheList)
{
    sandbox::Json answer = bulkEditRows(3);
    answer["data"]["list"][1] = 7;
    cloud.setEnvelope(kGoodsList, answer);
    auto *page = openPage<MobileBulkEditProductPage>(QStringLiteral("/mobile_bulk_edit_product"), kGoodsList);
    ASSERT_NE(page, nullptr);
    BulkEditProductLogic *logic = page->logic();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() == 3; }));
    EXPECT_EQ(logic->rowKeys().size(), 3);
    EXPECT_EQ(logic->items()[2].id, 5002);
    EXPECT_TRUE(logic->refreshController->isNoMoreData());
}

// A row whose specification names hold a number is still a row: the page keeps every row and
// ends its load; that row's cell shows no names, the others show theirs.
TEST_F(BulkFixture, EditPageKeepsARowWhoseNamesAreNoTexts)
{
    sandbox::Json answer = bulkEditRows(3);
    answer["data"]["list"][0]["spec_base_name_list"] = sandbox::Json::array({"颜色"});
    answer["data"]["list"][1]["spec_base_name_list"] = sandbox::Json::array({"颜色", 1});
    cloud.setEnvelope(kGoodsList, answer);
    auto *page = openPage<MobileBulkEditProductPage>(QStringLiteral("/mobile_bulk_edit_product"), kGoodsList);
    ASSERT_NE(page, nullptr);
    BulkEditProductLogic *logic = page->logic();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() == 3; }));
    EXPECT_TRUE(logic->refreshController->isNoMoreData());
    EXPECT_EQ(logic->items()[1].id, 5001);
    const auto names = [&](int row) { return MobileBulkEditProductCell(logic->items()[row], false, QString(), {}).data().specNames; };
    EXPECT_EQ(names(0), (QList<QString>{QStringLiteral("颜色")}));
    EXPECT_TRUE(names(1).isEmpty());
    settle(); // the list paints every row
    EXPECT_EQ(logic->rowKeys().size(), 3);
}

// The search bar's filter icon opens the goods list's filter sheet on the goods section; its
// "确定" asks for page 1 again with the sheet's switches, and the picks stay.
TEST_F(BulkFixture, EditPageFilterSheetReloadsWithItsSwitches)
{
    // The goods list keeps the filter state the page shares.
    const size_t lists = count(kGoodsList);
    ProductListLogic *list = ProductListLogic::obtain();
    ASSERT_TRUE(waitCount(kGoodsList, lists + 1));
    ASSERT_TRUE(testkit::waitUntil([list] { return !list->isRefreshing(); }));
    auto *page = openPage<MobileBulkEditProductPage>(QStringLiteral("/mobile_bulk_edit_product"), kGoodsList);
    ASSERT_NE(page, nullptr);
    BulkEditProductLogic *logic = page->logic();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->items().size() == 10; }));
    logic->toggleRow(0);
    page->searchBar()->tapTail();
    settle();
    auto *sheet = top<CommonFilterView>();
    ASSERT_NE(sheet, nullptr);
    sheet->workingCopy()->hideNoStockProduct = true;
    const size_t before = count(kGoodsList);
    sheet->tapSure();
    ASSERT_TRUE(waitCount(kGoodsList, before + 1));
    EXPECT_EQ(lastBody(kGoodsList)["page_num"], 1);
    EXPECT_EQ(lastBody(kGoodsList)["hide_no_stock"], true);
    EXPECT_EQ(logic->currentSelectCount(), 1);
}

TEST_F(BulkFixture, ANamelessCategoryReadsAllCategoriesOnlyOnTheStartStopPage)
{
    EXPECT_EQ(categoryItemForANamelessCategory<MobileBulkEditProductPage>(QStringLiteral("/mobile_bulk_edit_product"), kGoodsList),
              QStringLiteral("全部类别"));
}

TEST_F(BulkFixture, ANamelessCategoryShowsItsOwnEmptyNameOnTheLabelPage)
{
    EXPECT_EQ(categoryItemForANamelessCategory<MobileBulkPrintProductPage>(QStringLiteral("/mobile_bulk_print_product"), kSkuList),
              QString());
}
