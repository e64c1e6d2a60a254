// The desktop goods detail sheet and the phone detail page offscreen with the real controller:
// sections, the price table per unit, the stock pair and the attribute table with merged cells, rights,
// deletion, the stock edit and label printing; and the phone goods list by route.
#include "../tab/product_tab_fixture.h"

#include "ui/component/bar/i_filter_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/photos/i_photos.h"
#include "ui/component/line/i_line_solid.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/view/router/navigator_view.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/pages/product/detail/common/product_detail_texts.h"
#include "ui/pages/product/detail/hd/hd_product_detail_view.h"
#include "ui/pages/product/detail/mobile/mobile_product_detail_view.h"
#include "ui/pages/product/edit/mobile/mobile_product_pages.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/pages/product/tab/mobile/mobile_product_list_page.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>

using namespace producttabtest;

namespace {

// Builds a goods record with two attributes, 2 x 3 = 6 combinations, but gives only one of them a
// stock row and a code. The other five have nothing to match, so a view has to fill in blanks and
// zeros for them. The tests hand the record straight to receiveProductDetail, so the server need
// not know it.
ProductDetail detailViewSpecGoods()
{
    ProductDetail d;
    d.base.id = 3001;
    d.base.name = QStringLiteral("T恤");
    d.base.spec_num = 2;
    auto spec = [](int64_t id, const char *name, QList<std::pair<int64_t, const char *>> values) {
        SpecItem s;
        s.id = id;
        s.name = QString::fromUtf8(name);
        for (const auto &[vid, vname] : values) {
            SpecDetail v;
            v.id = vid;
            v.name = QString::fromUtf8(vname);
            s.spec_details << v;
        }
        return s;
    };
    // The order matters: the first attribute is the outer one, whose cells the table merges, and
    // the second runs inside it. The value ids 11 and 22 are what the stock row and the code row
    // below refer to.
    d.spec_list = {spec(1, "颜色", {{11, "红"}, {12, "蓝"}}), spec(2, "尺码", {{21, "S"}, {22, "M"}, {23, "L"}})};
    Unit u;
    u.name = QStringLiteral("件");
    // With a single unit the SKU keys end in unit index 0, as in keys_11_22_0_0.
    d.unit_list = {u};
    StockListItem s;
    s.house_id = 1;
    s.product_sku_id = 77;
    // 11 and 22 are 红 and M, the second combination of the first group, so this row belongs at
    // table row 1.
    s.spec_detail1st_id = 11;
    s.spec_detail2nd_id = 22;
    s.cur_stock = 12;
    // The opening stock differs from the current stock, so swapped columns would show up as 12.0
    // and 3.5 the wrong way round.
    s.init_stock = 3.5;
    d.stock_list = {s};
    SpecUnitSkuItem sku;
    sku.spec_detail1st_id = 11;
    sku.spec_detail2nd_id = 22;
    sku.code = QStringLiteral("TX-RED-M");
    d.spec_unit_sku_list = {sku};
    return d;
}

} // namespace

// Adds the opening of the desktop sheet to the shared fixture. The tests work on the real
// controller, either with the record the sandbox serves or with one handed to receiveProductDetail
// after the load.
class ProductDetailViewTest : public ProductTabFixture {
protected:
    // Opens the sheet for one goods through the same show() call and arguments as a push from the
    // goods list, waits for the detail query and returns the sheet, or null when none is in the
    // window. findChild takes the first sheet it meets, so a test that opens a second one pops the
    // first before.
    HDProductDetailView *openDetail(int64_t id)
    {
        ProductListLogic::obtain();
        // Counted before show(), so the wait below can only be met by the query this opening
        // sends.
        const size_t before = count(kTabDetailRaw);
        HDProductDetailView::show(SendArguments(QStringLiteral("/hd_product_detail"), ITransition::push, FromWhere::none, QString(), QString(),
                                                std::make_shared<ProductDetailPop>(FromWhere::productListView, id, Operation::modify)));
        settle();
        waitCount(kTabDetailRaw, before + 1);
        // Two ways out: the record arrives, or a toast appears, as for an unknown id whose record
        // never comes. The result is not checked here, and a toast still showing also ends the
        // wait, so callers that need the record wait for its id themselves.
        testkit::waitUntil([this, id] { return ProductDetailViewLogic::obtain()->productDetail.base.id == id || !toast().isEmpty(); }, 2000);
        settle();
        return window->findChild<HDProductDetailView *>();
    }
};

// Goods with pictures: both detail views hand the cell its items, and the tiles draw the served pictures.
TEST_F(ProductDetailViewTest, DetailViewsShowTheGoodsPictures)
{
    // A fresh folder makes the pictures come from the sandbox server and not from an earlier run.
    // It is deleted when this object goes out of scope, so it has to live as long as the test.
    QTemporaryDir cache;
    IImage::setNetworkCacheFolder(cache.filePath("cache"));
    const QColor colours[] = {QColor(0xE5484D), QColor(0x30A46C)};
    for (int i = 0; i < 2; ++i) {
        // An opaque format and a lossless PNG keep the colour exact, which lets the tile check
        // compare pixels for equality.
        QImage img(120, 120, QImage::Format_RGB32);
        img.fill(colours[i]);
        QByteArray png;
        // The buffer writes into png itself, so the bytes are complete once save() returns.
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        sandbox::Behaviour b;
        b.rawBody = png.toStdString();
        b.contentType = "image/png";
        cloud.setBehaviour("/pics/" + std::to_string(i) + ".png", b);
    }
    const QString base = QString::fromStdString(cloud.baseUrl());
    // Takes the record by value, so the controller's own copy stays as it is until the changed one
    // is handed back.
    auto withPictures = [&](ProductDetail d) {
        d.base.picture1 = base + "/pics/0.png";
        // The third slot is filled and the second left alone, to show that tiles are numbered by
        // position among the filled slots: picture3 is expected as url1, not url2. The count of
        // two relies on the served record having its other slots empty.
        d.base.picture3 = base + "/pics/1.png";
        return d;
    };
    // The view may be built again while the pictures land: the cell is looked up each time.
    auto shows = [&](const std::function<IPhotosCell *()> &cellNow) {
        // The ASSERT lines leave only this lambda, not the test, which then goes on with its next
        // step.
        IPhotosCell *cell = cellNow();
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->photos().size(), 2);
        EXPECT_EQ(cell->photos()[0], (FileSource{"url0", base + "/pics/0.png", false}));
        EXPECT_EQ(cell->photos()[1], (FileSource{"url1", base + "/pics/1.png", false}));
        EXPECT_FALSE(cell->showsAddTile());
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(testkit::waitUntil([&] {
                // While the view is being rebuilt there may be no cell; that counts as not drawn
                // yet and the wait polls again.
                IPhotosCell *c = cellNow();
                return c && c->grab().toImage().pixelColor(c->tileRect(i).center().toPoint()) == colours[i];
            })) << "tile " << i;
    };

    HDProductDetailView *v = openDetail(3001);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return v->logic()->productDetail.base.id == 3001; }));
    settle();
    // The loaded record goes back in with its pictures added, after the query was answered, so
    // that no pending answer can overwrite it.
    v->logic()->receiveProductDetail(withPictures(v->logic()->productDetail));
    settle();
    ASSERT_TRUE(testkit::waitUntil([&] { return v->findChild<IPhotosCell *>() != nullptr; }))
        << ProductDetailTexts::pictures(v->logic()->productDetail.base).join(',').toStdString();
    shows([&] { return v->findChild<IPhotosCell *>(); });
    shootSizes(QStringLiteral("product_detail_pictures"));

    // The phone page shares the detail controller, which already holds 3001: wait for the page's own
    // query to be answered, or its late answer replaces the pictures handed below.
    const size_t queried = count(kTabDetailRaw);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_detail"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<ProductDetailPop>(FromWhere::none, 3001, Operation::modify)));
    settle();
    auto *page = top<MobileProductDetailView>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitCount(kTabDetailRaw, queried + 1));
    ASSERT_EQ(page->logic()->productDetail.base.id, 3001);
    settle();
    page->logic()->receiveProductDetail(withPictures(page->logic()->productDetail));
    settle();
    ASSERT_TRUE(testkit::waitUntil([&] { return page->findChild<IPhotosCell *>() != nullptr; }));
    shows([&] { return page->findChild<IPhotosCell *>(); });
    shootSizes(QStringLiteral("product_detail_phone_pictures"));
}

TEST_F(ProductDetailViewTest, MultiUnitGoodsShowsThePriceTable)
{
    HDProductDetailView *v = openDetail(3001);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return v->logic()->productDetail.base.id == 3001; }));
    settle();
    const auto basic = v->basicPairs();
    // Guards the index just below; a shorter list stops the test here and not in an out-of-range
    // read.
    ASSERT_GE(basic.size(), 3);
    EXPECT_EQ(basic[0], qMakePair(QStringLiteral("商品名称"), QStringLiteral("矿泉水")));
    for (const auto &p : basic)
        EXPECT_NE(p.first, QStringLiteral("条形码")); // several units: the barcodes are in the table
    ASSERT_NE(v->priceTable(), nullptr);
    EXPECT_EQ(v->priceTable()->headings(), (QStringList{"单位", "条形码", "零售价", "会员价", "进货价"}));
    ASSERT_EQ(v->priceTable()->rowCount(), 2);
    EXPECT_EQ(v->priceTable()->rowTexts(0), (QStringList{"瓶", "6952601815900", "2.00", "1.80", "0.90"}));
    // The larger unit names its ratio to the base unit, 24 瓶 to one 箱.
    EXPECT_EQ(v->priceTable()->rowTexts(1), (QStringList{"箱（24瓶）", "6983016613188", "42.00", "39.00", "20.00"}));
    EXPECT_FALSE(v->stockView()->isTable());
    // Stock is given in the base unit even though the goods has two: 480.0瓶, which would be 20 箱.
    EXPECT_EQ(v->stockView()->curText(), QStringLiteral("480.0瓶"));
    EXPECT_TRUE(v->stockView()->showsEditIcon());
    // A band between each two of the three sections, across the whole sheet.
    const QList<QWidget *> bands = v->findChildren<QWidget *>(QStringLiteral("detailSectionBand"));
    ASSERT_EQ(bands.size(), 2);
    for (QWidget *band : bands)
        EXPECT_EQ(band->width(), band->parentWidget()->width());
    shoot(v, QStringLiteral("product_detail_multi_unit.png"));
    shootSizes(QStringLiteral("product_detail_multi_unit_sheet"));

    // Label printing: both units chosen, then the preview gets one row per chosen key.
    click(v->priceTable()->allBox());
    settle();
    // The header box must choose both unit rows, since the preview below counts on two chosen
    // keys.
    EXPECT_TRUE(v->logic()->isAllSelected());
    click(v->printButton());
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0].rows.size(), 2);
}

TEST_F(ProductDetailViewTest, AttributeTableMergesTheFirstAttributeCells)
{
    HDProductDetailView *v = openDetail(3003);
    ASSERT_NE(v, nullptr);
    // The served record 3003 only gets the sheet open; the six-combination record replaces it
    // before anything is checked.
    v->logic()->receiveProductDetail(detailViewSpecGoods());
    settle();
    HDProductDetailStockView *s = v->stockView();
    ASSERT_TRUE(s->isTable());
    EXPECT_EQ(s->headings(), (QStringList{"", "颜色", "尺码", "条形码", "初始库存", "当前库存"}));
    ASSERT_EQ(s->rowCount(), 6);
    // Arguments are row, then attribute. 红 covers its three sizes, 3 x 50 = 150, and 蓝 does the
    // same from row 3. A row under a merged cell reports 0, as row 1 does, while the second
    // attribute keeps a cell of 50 in each row checked.
    EXPECT_EQ(s->specCellHeight(0, 0), 150);
    EXPECT_EQ(s->specCellHeight(3, 0), 150);
    EXPECT_EQ(s->specCellHeight(1, 0), 0);
    EXPECT_EQ(s->specCellHeight(1, 1), 50);
    {
        // Row lines stop at a merged cell that goes on below and run under the group's last row.
        const QImage img = s->grab().toImage();
        // Here the column comes first and counts the tick box as column 0, so column 1 is 颜色,
        // which specCellHeight calls attribute 0.
        const auto lineAt = [&](int column, int row) {
            const QRect c = s->columnRect(column, row);
            // columnRect is in logical pixels and the grabbed image in device pixels, so the
            // coordinates are scaled before reading a pixel.
            const qreal dpr = img.devicePixelRatio();
            const int x = int(c.center().x() * dpr);
            // The line is a light grey against the white cell just above it.
            return img.pixelColor(x, int(c.bottom() * dpr)) != img.pixelColor(x, int((c.bottom() - 3) * dpr));
        };
        // Rows 0 to 2 form the 红 group. Its merged cell has no line under rows 0 and 1 and gets
        // one under row 2, while the size and barcode columns have lines inside the group too.
        EXPECT_FALSE(lineAt(1, 0));
        EXPECT_FALSE(lineAt(1, 1));
        EXPECT_TRUE(lineAt(1, 2));
        EXPECT_TRUE(lineAt(2, 0));
        EXPECT_TRUE(lineAt(3, 1));
    }
    // The texts leave out the tick box, so there are five for six headings. 红 S has neither stock
    // nor code and shows an empty code with two zeros.
    EXPECT_EQ(s->rowTexts(0), (QStringList{"红", "S", "", "0.0", "0.0"}));
    // The first text is empty because the merged 红 cell above covers this row.
    EXPECT_EQ(s->rowTexts(1), (QStringList{"", "M", "TX-RED-M", "3.5", "12.0"}));
    EXPECT_EQ(s->rowTexts(3)[0], QStringLiteral("蓝"));
    s->tapRowBox(1);
    // Row 1 is 红 M, so the key carries value ids 11 and 22, then 0, then unit index 0.
    EXPECT_EQ(v->logic()->selectedSpecKeys, QStringList{"keys_11_22_0_0"});
    shoot(v, QStringLiteral("product_detail_spec.png"));
    shootSizes(QStringLiteral("product_detail_spec_sheet"));

    // A combination without a stock row edits its all-zero stand-in; a matched one its own row.
    s = v->stockView(); // the choice rebuilt the sections
    s->tapCurrentStock(0);
    settle();
    auto *standIn = top<ITextFieldAlertView>();
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->subtitleView()->plainText(), QStringLiteral("当前库存0.0"));
    // The first dialog has to go before the second tap, or top() could find it again and the check
    // would read the wrong row.
    IRouter::pop();
    settle();
    s->tapCurrentStock(1);
    settle();
    auto *alert = top<ITextFieldAlertView>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->titleView()->plainText(), QStringLiteral("修改当前库存"));
    EXPECT_EQ(alert->subtitleView()->plainText(), QStringLiteral("当前库存12.0"));
    ASSERT_NE(alert->findChild<QLineEdit *>(), nullptr);
    // The field starts with the current stock already filled in, which is why the edit tests
    // select all before typing.
    EXPECT_EQ(alert->findChild<QLineEdit *>()->text(), QStringLiteral("12.0"));
}

TEST_F(ProductDetailViewTest, RightsDecideButtonsAndStockEdit)
{
    // Signed in before the sheet opens, so it is built under the limited rights from the start.
    signIn(false, {38});
    HDProductDetailView *v = openDetail(3003);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return v->logic()->productDetail.base.id == 3003; }));
    settle();
    // Without the right the button is not created at all, so callers of these getters must expect
    // null.
    EXPECT_EQ(v->deleteButton(), nullptr);
    EXPECT_EQ(v->editButton(), nullptr);
    EXPECT_NE(v->printButton(), nullptr);
    EXPECT_FALSE(v->stockView()->showsEditIcon());
    // No purchase price without its right.
    for (const auto &p : v->pricePairs())
        EXPECT_NE(p.first, QStringLiteral("进货价"));
    v->logic()->receiveProductDetail(detailViewSpecGoods());
    settle();
    // The last text is the current stock. Under these rights it comes out empty, where a full
    // sign-in reads 12.0 from the same record.
    EXPECT_EQ(v->stockView()->rowTexts(1).last(), QString());

    // A goods without stock rows: 0.0 twice, and the right edits the stand-in row.
    signIn(true);
    // This record has no units, attributes, prices or stock rows, so the stock view has to work
    // from a zero row alone.
    ProductDetail bare;
    bare.base.id = 5;
    bare.base.name = QStringLiteral("散装糖");
    v->logic()->receiveProductDetail(bare);
    settle();
    EXPECT_EQ(v->stockView()->initText(), QStringLiteral("0.0"));
    EXPECT_EQ(v->stockView()->curText(), QStringLiteral("0.0"));
    EXPECT_TRUE(v->stockView()->showsEditIcon());
    v->stockView()->tapCurrentStock();
    settle();
    auto *alert = top<ITextFieldAlertView>();
    ASSERT_NE(alert, nullptr);
    QLineEdit *edit = alert->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    // Typing replaces the selection. Without it the 4 would join the prefilled 0.0 and another
    // figure would be posted.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("4"));
    click(alert->rightButton());
    ASSERT_TRUE(waitCount(kTabAdjust, 1));
    EXPECT_EQ(lastBody(kTabAdjust)["base"]["house_id"], 0);
    EXPECT_EQ(lastBody(kTabAdjust)["items"][0]["product_sku_id"], 0);
    EXPECT_EQ(lastBody(kTabAdjust)["items"][0]["product_id"], 5);
}

TEST_F(ProductDetailViewTest, EmptyRecordButtonsAnswerAndDeleteClosesOnSuccessOnly)
{
    HDProductDetailView *v = openDetail(424242); // not found: the empty record stays
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(waitToast(QStringLiteral("商品不存在")));
    for (ICustomButton *b : {v->deleteButton(), v->printButton(), v->editButton()}) {
        // All three buttons give the same message, so the last one is cleared first; otherwise a
        // silent button would pass on its neighbour's toast.
        LoadingManager::dismiss();
        click(b);
        // Read right after the click without waiting: the empty record is refused on the spot.
        EXPECT_EQ(toast(), QStringLiteral("商品信息为空"));
    }
    // The empty sheet is popped so that the next openDetail finds the new one.
    IRouter::pop();
    settle();

    v = openDetail(3003);
    ASSERT_TRUE(testkit::waitUntil([&] { return v->logic()->productDetail.base.id == 3003; }));
    // One failed goods with a name and a reason. The toast puts them together after the prefix:
    // 删除失败 绿茶饮料 存在销售单.
    cloud.setData(kTabDelete, sandbox::Json{{"failed_count", 1}, {"failed_products", {{{"name", "绿茶饮料"}, {"reason", "存在销售单"}}}}});
    click(v->deleteButton());
    auto *ask = top<ICommonAlertView>();
    ASSERT_NE(ask, nullptr);
    // The right button of the question is the one that confirms; the delete request goes out only
    // from here.
    click(ask->rightButton());
    EXPECT_TRUE(waitToast(QStringLiteral("删除失败 绿茶饮料 存在销售单")));
    // After a failure the sheet stays, so the same button can be tried again below.
    EXPECT_NE(window->findChild<HDProductDetailView *>(), nullptr);
    // A successful reply with null data names no failure, and the deletion counts as done.
    cloud.setData(kTabDelete, nullptr);
    // Taken before the second attempt, so the extra list request can be put down to the successful
    // deletion.
    const size_t lists = count(kTabGoodsList);
    click(v->deleteButton());
    click(top<ICommonAlertView>()->rightButton());
    EXPECT_TRUE(waitToast(QStringLiteral("删除成功")));
    EXPECT_TRUE(waitCount(kTabGoodsList, lists + 1));
    EXPECT_TRUE(testkit::waitUntil([&] { return window->findChild<HDProductDetailView *>() == nullptr; }));
}

TEST_F(ProductDetailViewTest, StockEditPostsTheEnteredStock)
{
    HDProductDetailView *v = openDetail(3003);
    ASSERT_TRUE(testkit::waitUntil([&] { return v->logic()->productDetail.base.id == 3003; }));
    settle();
    // The edit icon after the figure opens the edit; the label, the figure and the room after the
    // icon do not.
    HDProductDetailStockView *stock = v->stockView();
    const QRect icon = stock->editIconRect();
    // The clicks below are sent to the stock view at positions taken from this rectangle, which
    // therefore has to lie inside it.
    ASSERT_TRUE(stock->rect().contains(icon));
    const int line = icon.center().y();
    // In turn the label, the figure and the empty room 60 pixels right of the icon, all at the
    // icon's height, so only the horizontal position decides.
    for (const QPoint at : {QPoint(20, line), QPoint(110, line), QPoint(icon.right() + 60, line)}) {
        QTest::mouseClick(stock, Qt::LeftButton, {}, at);
        // Gives a wrongly opened dialog the time to appear before its absence is checked.
        settle();
        EXPECT_EQ(top<ITextFieldAlertView>(), nullptr) << at.x();
    }
    QTest::mouseClick(stock, Qt::LeftButton, {}, icon.center());
    settle();
    auto *alert = top<ITextFieldAlertView>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->subtitleView()->plainText(), QStringLiteral("当前库存132.0"));
    QLineEdit *edit = alert->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("120"));
    click(alert->rightButton());
    ASSERT_TRUE(waitCount(kTabAdjust, 1));
    EXPECT_DOUBLE_EQ(lastBody(kTabAdjust)["base"]["actual_qty"].get<double>(), 120);
    // The difference is entered minus current stock: 120 - 132 = -12.
    EXPECT_DOUBLE_EQ(lastBody(kTabAdjust)["base"]["diff_qty"].get<double>(), -12);
    EXPECT_TRUE(waitToast(QStringLiteral("库存修改成功!")));
}

TEST_F(ProductDetailViewTest, OnlyTheBackControlClosesTheSheet)
{
    ProductListLogic::obtain();
    // The callback keeps a reference to this list, so it is declared before the sheet is shown.
    QStringList changes;
    HDProductDetailView::show(SendArguments(QStringLiteral("/hd_product_detail"), ITransition::push, FromWhere::none, QString(), QString(),
                                            std::make_shared<ProductDetailPop>(FromWhere::productListView, 3001, Operation::modify)),
                              [&changes](const QString &c) { changes << c; });
    HDProductDetailView *v = nullptr;
    // The predicate also assigns v, so once the wait succeeds the pointer is set.
    ASSERT_TRUE(testkit::waitUntil([&] { return (v = window->findChild<HDProductDetailView *>()) != nullptr; }));
    ASSERT_TRUE(testkit::waitUntil([&] { return v->logic()->productDetail.base.id == 3001; }));
    settle();
    // The back key on the sheet, and a back request to the page's own route.
    auto *layer = window->findChild<ICommonAlertLayer *>();
    ASSERT_NE(layer, nullptr);
    // The key goes to the layer that holds the sheet, where a dialog would take it as a request to
    // close.
    QTest::keyClick(layer, Qt::Key_Escape);
    settle();
    Route *route = Route::of(v);
    ASSERT_NE(route, nullptr);
    // False means the navigator refused to pop; the sheet found below must still be the same
    // object.
    EXPECT_FALSE(route->navigator()->maybePop());
    settle();
    EXPECT_EQ(window->findChild<HDProductDetailView *>(), v);
    EXPECT_TRUE(changes.isEmpty());
    advance(2); // past the bar's tap debounce
    QTest::mouseClick(v->backButton(), Qt::LeftButton);
    // Closing may delete the sheet. The QPointer then turns null, so the wait can accept a deleted
    // sheet as well as a hidden one without touching a dead pointer.
    QPointer<HDProductDetailView> shown(v);
    ASSERT_TRUE(testkit::waitUntil([&] { return !shown || !shown->isVisible(); }));
    // Exactly one report: the refused attempts above must not have called back.
    EXPECT_EQ(changes, QStringList{"back"});
}

TEST_F(ProductDetailViewTest, PhoneDetailShowsCardsByRoute)
{
    // The phone page shares the detail controller, which already holds 3001: wait for the page's own
    // query to be answered, or its late answer replaces the pictures handed below.
    const size_t queried = count(kTabDetailRaw);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_detail"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<ProductDetailPop>(FromWhere::none, 3001, Operation::modify)));
    settle();
    auto *page = top<MobileProductDetailView>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitCount(kTabDetailRaw, queried + 1));
    ASSERT_EQ(page->logic()->productDetail.base.id, 3001);
    settle();
    // Two units, no attributes: the barcode row and the price table.
    EXPECT_TRUE(page->rows().contains(qMakePair(QStringLiteral("条形码"), QStringLiteral("查看详情"))));
    EXPECT_NE(page->priceTable(), nullptr);
    EXPECT_TRUE(page->rows().contains(qMakePair(QStringLiteral("备注"), QStringLiteral("这里是备注"))));
    EXPECT_TRUE(page->canEditStock());
    page->logic()->receiveProductDetail(detailViewSpecGoods());
    settle();
    // The value names of an attribute are joined into one row, in the order of the record.
    EXPECT_TRUE(page->rows().contains(qMakePair(QStringLiteral("颜色"), QStringLiteral("红、蓝"))));
    // Each attribute row stands over its own separator line.
    EXPECT_EQ(page->findChildren<ILineSolid *>(QStringLiteral("specSeparator")).size(), 2);
    shootSizes(QStringLiteral("product_detail_phone_spec"));
    // The phone page drops the empty decimal: the same stock reads 12 here and 12.0 in the desktop
    // table.
    EXPECT_TRUE(page->rows().contains(qMakePair(QStringLiteral("当前库存"), QStringLiteral("12"))));
    // The handed record has no price list, so the member price is shown as a dash.
    EXPECT_TRUE(page->rows().contains(qMakePair(QStringLiteral("会员价"), QStringLiteral("-"))));
    // Attributes, one unit: no SKU choice here, so printing asks for one.
    page->onPrint();
    EXPECT_EQ(toast(), QStringLiteral("请先选择商品"));
}

TEST_F(ProductDetailViewTest, PhoneDetailBarcodeRowShowsTheGoodsCodesReadOnly)
{
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_detail"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<ProductDetailPop>(FromWhere::none, 3001, Operation::modify)));
    settle();
    auto *page = top<MobileProductDetailView>();
    ASSERT_NE(page, nullptr);
    // No sheet was opened before in this test, so the id alone tells that the page's own query was
    // answered. Only then is the record replaced.
    ASSERT_TRUE(testkit::waitUntil([&] { return page->logic()->productDetail.base.id == 3001; }));
    page->logic()->receiveProductDetail(detailViewSpecGoods());
    settle();
    // The row is tapped as a clerk taps it.
    QWidget *row = nullptr;
    for (QLabel *l : page->findChildren<QLabel *>())
        if (l->text().startsWith(QStringLiteral("查看详情")))
            row = l->parentWidget();
    // The tap goes to the label's parent, since the row widget as a whole is what answers.
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    settle();
    auto *codes = top<MobileProductBarcodePage>();
    ASSERT_NE(codes, nullptr);
    // The detail page was opened with modify, yet its barcode page must be opened for reading.
    EXPECT_EQ(codes->logic()->operation, Operation::detail);
    // Two colours × three sizes, the shown goods' own code in 红 M, nothing to change or save.
    ASSERT_EQ(codes->cells().size(), 6);
    QStringList shown;
    for (ProductBarcodeCell *c : codes->cells()) {
        shown << c->input()->text();
        EXPECT_FALSE(c->field()->isEditable());
        EXPECT_EQ(c->scanIcon(), nullptr);
        EXPECT_EQ(c->autoGenerateLink(), nullptr);
    }
    // The cells run through the sizes inside each colour, so 红 M is second and the other five have
    // no code.
    EXPECT_EQ(shown, (QStringList{"", "TX-RED-M", "", "", "", ""}));
    EXPECT_EQ(codes->findChild<QWidget *>(QStringLiteral("barcodeSave")), nullptr);
    for (QAbstractButton *b : codes->findChildren<QAbstractButton *>()) {
        EXPECT_NE(b->text(), QStringLiteral("自动生成"));
    }
    shootSizes(QStringLiteral("product_mobile_detail_barcodes"));
    IRouter::pop();
    settle();
    // Popping must lead back to the same page object, not to a newly built one.
    EXPECT_EQ(top<MobileProductDetailView>(), page);
}

TEST_F(ProductDetailViewTest, PhoneListOpensByRouteWithItsBars)
{
    signIn(false, {38});
    const size_t before = count(kTabGoodsList);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_list")));
    settle();
    ASSERT_TRUE(waitCount(kTabGoodsList, before + 1));
    auto *page = top<MobileProductListPage>();
    ASSERT_NE(page, nullptr);
    settle();
    // Under these limited rights the setting entry is the only one in the app bar.
    EXPECT_EQ(page->appBarTags(), QStringList{"setting"});
    QStringList names;
    for (const Filter &f : page->filterBar()->filters())
        names << f.name;
    EXPECT_EQ(names, (QStringList{"全部分类", "排序", "批量操作"}));
    EXPECT_EQ(MobileProductListPage::bulkEntries().size(), 1);
    // Waits for the refresh to end, so the picture is not taken in the middle of its animation.
    waitIdle(page->logic()->refreshController());
    shoot(page, QStringLiteral("product_mobile_list.png"));

    // The sort panel: stock afresh starts at descending, again ascending.
    page->tapFilter(QStringLiteral("sort"));
    settle();
    auto *sort = window->findChild<MobileSortDropView *>();
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->rowTexts(), (QStringList{"按时间", "按库存"}));
    // Counted again here, because the opening of the page has already sent a list request.
    const size_t lists = count(kTabGoodsList);
    sort->tapRow(1);
    ASSERT_TRUE(waitCount(kTabGoodsList, lists + 1));
    // Row 1 is 按库存. Choosing a field that was not active starts it at descending, and the request
    // carries that as sorting_type 5.
    EXPECT_EQ(page->logic()->currentListSortType(), (ListSortType{SortType::desc, SortTypeName::productStock}));
    EXPECT_EQ(lastBody(kTabGoodsList)["sorting_type"], 5);
    settle();
    page->tapFilter(QStringLiteral("sort"));
    settle();
    // Looked up again, since the panel of the first choice need not be the one now open.
    sort = window->findChild<MobileSortDropView *>();
    ASSERT_NE(sort, nullptr);
    sort->tapRow(1);
    ASSERT_TRUE(waitCount(kTabGoodsList, lists + 2));
    // Choosing the active field a second time turns the direction round and sends another list
    // request.
    EXPECT_EQ(page->logic()->currentListSortType().type, SortType::asc);

    // The management page's two rows.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_manage")));
    settle();
    EXPECT_NE(top<MobileProductManagePage>(), nullptr);
}
