// The desktop goods chooser offscreen with its real chooser against the sandbox: the grid by bill
// type and screen, tile taps into the cart and the chosen list, categories, search as you type,
// the tile's faces, the empty view, the marketing page; and pictures at 1366 x 768 under
// <build>/pictures/.
#include "common/utils/mono_clock.h"
#include "../../chooser_fixture.h"

#include "api_center/model/bill/sale_item.h"
#include "storage/setting_storage.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/common/choose_view_parts.h"
#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "ui/pages/choose/product/hd/hd_ai_balance_product_view.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/choose/product/hd/hd_choose_product_page.h"
#include "ui/pages/choose/product/hd/hd_choose_product_view.h"
#include "ui/pages/choose/product/hd/hd_did_choose_product_view.h"
#include "ui/pages/func_module/scan/i_scan_code_view.h"
#include "ui/pages/shared/bill_product_item.h"

#include <QApplication>
#include <QBuffer>
#include <QScrollBar>
#include <QDir>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include "pictures.h"

namespace {

using namespace choosertest;

// Path of the goods query. The tests read its request count before an action and then wait for
// that number plus one, so a reload is proved by the request itself.
const std::string kHdGoodsPath = "/v1/baseinfo/product/query/list";

// Fixture for the page tests. openPage fills page and c, and the helpers below read them, so a
// test calls openPage before indexOf, clickTile, countText or reloadWith. Tests that need no page
// build their choosers and views themselves and leave both null.
class HDChooseProduct : public ChooserFixture {
protected:
    // The chooser behind the open page, looked up in ChooseProductHelper and not owned here.
    ChooseProductLogic *c = nullptr;
    // The page on top of the navigation after openPage. It is a plain pointer, so it must not be
    // used once the page has been closed.
    HDChooseProductPage *page = nullptr;

    void SetUp() override
    {
        // The base set-up runs first. The settings after it fix what the expected texts rely on:
        // two decimals for prices (25 shows as ¥25.00) and the stock line switched on.
        ChooserFixture::SetUp();
        // Drops choosers left from an earlier test, so that no cart or search text carries over.
        ChooseProductHelper::resetForTest();
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
        SettingStorage::saveProductSetting(Json{{"enable_product_stock", 1}});
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the page pointer goes first, then the base
        // fixture, and the choosers last.
        page = nullptr;
        ChooserFixture::TearDown();
        ChooseProductHelper::resetForTest();
    }
    // Waits until the chooser's page of goods has been answered.
    bool waitGoods(ChooseProductLogic *logic = nullptr)
    {
        // Falls back to the open page's chooser. Tests that make their own chooser pass it in,
        // because c is null there.
        ChooseProductLogic *l = logic ? logic : c;
        const bool ok = testkit::waitUntil([l] { return !l->isLoadingProducts(); });
        // A short turn of the event loop after the answer, so that views fed by the chooser can
        // catch up before they are checked.
        testkit::spin(10);
        return ok;
    }
    // The page as its openers open it: the sale chooser exists already (the cashier made it);
    // a ChooseProductSendPop makes it the marketing page.
    void openPage(bool marketing)
    {
        // On the marketing path no chooser is made here, so the one found further down has to come
        // from opening the page itself.
        if (!marketing)
            ChooseProductHelper::putChooseProductLogic(BillType::sale);
        IParamsPtr params = marketing ? std::make_shared<ChooseProductSendPop>(BillType::marketing) : IParams::empty();
        // Read before the jump. Read afterwards, it could already include the page's first
        // request, and the wait for one more would time out.
        const size_t asked = count(kHdGoodsPath);
        // An ASSERT returns from the current function only and needs it to be void, which is why
        // this helper hands its results over in the members page and c and not as a return value.
        ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_choose_product"), ITransition::push,
                                                          FromWhere::none, QString(), QString(), params)));
        settle();
        page = top<HDChooseProductPage>();
        ASSERT_NE(page, nullptr);
        // Looked up by the type the page reports, not by the marketing argument, so a page that
        // took the wrong type from its parameters shows up in the tests that check billType.
        c = ChooseProductHelper::findChooseProductLogic(page->billType());
        ASSERT_NE(c, nullptr);
        // The request is awaited before the answer. Straight after opening, the loading flag may
        // not be set yet, and waitGoods alone could then return too early.
        ASSERT_TRUE(waitCount(kHdGoodsPath, asked + 1));
        ASSERT_TRUE(waitGoods());
        // The grid replaces its first-load placeholder with the list.
        ASSERT_TRUE(testkit::waitUntil([this] { return page->panel()->grid()->listView() != nullptr; }));
        settle();
    }
    int indexOf(const char *name) const
    {
        // Gives the first exact match by name among the loaded goods, or -1. The result serves as
        // the tile index too, so it is good only until the next reload changes the list.
        for (int i = 0; i < c->products().size(); ++i)
            if (c->products().at(i).name == QString::fromUtf8(name))
                return i;
        return -1;
    }
    // A real click on the tile in the grid.
    void clickTile(int index)
    {
        HDChooseProductView *panel = page->panel();
        // The rectangle is used in the coordinates of the list's viewport, the widget that gets
        // the click below.
        const QRect r = panel->tileRect(index);
        ASSERT_TRUE(r.isValid()) << index;
        QTest::mouseClick(panel->grid()->listView()->viewport(), Qt::LeftButton, {}, r.center());
        settle();
    }
    // Takes the first QLabel found inside the chosen list, so it relies on the count label being
    // found before other labels there.
    QString countText() const { return page->chosenList()->findChild<QLabel *>()->text(); }
    void reloadWith(const QString &text)
    {
        // Sets the search text on the chooser and refreshes directly, which leaves out the search
        // field and its typing pause. As in openPage, the count is taken first, then the request
        // and the answer are awaited in that order.
        const size_t before = count(kHdGoodsPath);
        c->searchText = text;
        c->onRefresh();
        ASSERT_TRUE(waitCount(kHdGoodsPath, before + 1));
        ASSERT_TRUE(waitGoods());
        testkit::spin(30);
    }
};

TEST_F(HDChooseProduct, GridAndHintFollowBillTypeAndScreen)
{
    // The two sale widths sit on either side of the limit: 1360 still gives two columns of 160
    // high tiles, 1361 gives three of 180. Purchase, purchase return and pdd keep one column of 90
    // at the widths tried, even at 1920.
    const struct {
        BillType type;
        double width;
        int columns;
        double height;
    } cases[] = {{BillType::sale, 1360, 2, 160},      {BillType::sale, 1361, 3, 180}, {BillType::saleReturn, 1366, 3, 180},
                 {BillType::marketing, 1280, 2, 160}, {BillType::pur, 1366, 1, 90},   {BillType::purReturn, 1920, 1, 90},
                 {BillType::pdd, 1366, 1, 90}};
    for (const auto &k : cases) {
        SCOPED_TRACE(enumName(k.type).toStdString() + " " + std::to_string(int(k.width)));
        const GridDelegate g = HDChooseProductView::gridFor(k.type, k.width);
        EXPECT_EQ(g.crossAxisCount, k.columns);
        EXPECT_DOUBLE_EQ(g.mainAxisExtent, k.height);
        EXPECT_DOUBLE_EQ(g.crossAxisSpacing, 10);
    }
    EXPECT_EQ(HDChooseProductView::hintFor(BillType::sale), QStringLiteral("商品名称/简拼/条形码/备注【F3】"));
    EXPECT_EQ(HDChooseProductView::hintFor(BillType::pur), QStringLiteral("商品名称/简拼/条形码/备注"));
    // The industry changes the wording from 条形码 to 二维码. It is saved after the two checks above
    // because they expect the wording without it.
    UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"industry", "农资农药"}});
    EXPECT_EQ(HDChooseProductView::hintFor(BillType::pdd), QStringLiteral("商品名称/简拼/二维码/备注"));
}

TEST_F(HDChooseProduct, TileTapsFillTheCartAndTheChosenList)
{
    openPage(false);
    EXPECT_EQ(page->billType(), BillType::sale);
    EXPECT_EQ(page->panel()->grid()->itemCount(), 30);
    // The panel takes the golden share of the window: 1366 x 0.618 is 844.188, cut to 844.
    EXPECT_EQ(page->panel()->width(), int(1366 * 0.618));
    EXPECT_EQ(countText(), QStringLiteral("已选0件"));
    QList<SaleItem> handed;
    // The callback gets the whole cart on each call, so handed is replaced and not added to; its
    // size can be compared directly with the number of lines.
    ChooseProductHelper::acceptNormalProductsCallback(BillType::sale,
                                                      [&](const QList<SaleItem> &cart, const SaleItem &) { handed = cart; });

    const int water = indexOf("矿泉水"), tea = indexOf("冰红茶");
    ASSERT_GE(water, 0);
    ASSERT_GE(tea, 0);
    clickTile(water);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_EQ(handed.size(), 1);
    EXPECT_EQ(countText(), QStringLiteral("已选1件"));
    // A second tap on the same goods raises the quantity of its line and adds no new one: three
    // taps leave two lines, the first with quantity 2.
    clickTile(water);
    clickTile(tea);
    ASSERT_EQ(c->selectedProducts().size(), 2);
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().qty, 2);
    // Two waters at 2.00 and one tea at 3.50 make 7.50.
    EXPECT_DOUBLE_EQ(c->totalAmt(), 2 * 2.0 + 3.5);
    EXPECT_EQ(countText(), QStringLiteral("已选2件")); // lines, not quantities
    EXPECT_EQ(page->chosenList()->list()->itemCount(), 2);
    EXPECT_EQ(HDDidChooseProductCell::priceText(c->selectedProducts().last()), QStringLiteral("￥3.50 /瓶"));

    // Only the delete icon of a line acts.
    const QRect line = page->chosenList()->lineRect(0);
    ASSERT_TRUE(line.isValid());
    QWidget *viewport = page->chosenList()->list()->listView()->viewport();
    // A point on the line well away from its delete icon; the cart must still hold both lines
    // afterwards.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, line.topLeft() + QPoint(120, line.height() / 2));
    settle();
    EXPECT_EQ(c->selectedProducts().size(), 2);
    // deleteRect is relative to the line, so the line's own top left corner is added to get a
    // point in the viewport.
    QTest::mouseClick(viewport, Qt::LeftButton, {},
                      line.topLeft() + HDDidChooseProductCell::deleteRect(line.size()).center());
    settle();
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_EQ(c->selectedProducts().first().product_name, QStringLiteral("冰红茶"));
    EXPECT_EQ(countText(), QStringLiteral("已选1件"));
    // The receiver of the callback has to end up with the shortened cart as well, not just the
    // chooser.
    EXPECT_TRUE(handed.size() == 1);

    QTest::mouseClick(page->chosenList()->clearButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(c->selectedProducts().isEmpty());
    EXPECT_EQ(countText(), QStringLiteral("已选0件"));
}

TEST_F(HDChooseProduct, CategoryColumnSwitchesTheGoods)
{
    MonoClock::holdForTest(); // the taps are as far apart as advance() says, whatever the load
    openPage(false);
    HDChooseCategoryColumn *column = page->panel()->categoryColumn();
    // Seven rows is the collapsed state. The categories are waited for separately, since openPage
    // waits for the goods only.
    ASSERT_TRUE(testkit::waitUntil([&] { return column->rows().size() == 7; }));
    // Looks the row up afresh on each call, because opening or closing a category shifts the rows
    // below it and an index kept from earlier would hit another one.
    const auto rowOf = [&](const char *name) {
        const auto rows = column->rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).category->name == QString::fromUtf8(name))
                return i;
        return -1;
    };
    size_t before = count(kHdGoodsPath);
    column->tapRow(rowOf("生鲜"));
    ASSERT_TRUE(waitCount(kHdGoodsPath, before + 1));
    ASSERT_TRUE(waitGoods());
    EXPECT_EQ(column->rows().size(), 9); // its two sub-categories show
    EXPECT_EQ(page->panel()->grid()->itemCount(), 8);

    // Taps closer than 0.4 s to the last one do nothing.
    advance(0.3);
    // The count is taken again here and then left alone, so the later waits for one, two and three
    // more requests are all measured from this point.
    before = count(kHdGoodsPath);
    column->tapRow(rowOf("水果"));
    // Gives an unwanted request real time to arrive; checking at once would pass even if the tap
    // had been accepted.
    testkit::spin(100);
    EXPECT_EQ(count(kHdGoodsPath), before);
    // Now 0.8 s after the accepted tap and 0.5 s after the ignored one, so the next tap is beyond
    // the 0.4 s limit whichever of the two it is measured from.
    advance(0.5);
    column->tapRow(rowOf("水果"));
    ASSERT_TRUE(waitCount(kHdGoodsPath, before + 1));
    ASSERT_TRUE(waitGoods());
    EXPECT_EQ(c->selectedCategoryId(), 1041);
    // Choosing a sub-category keeps its parent open, so the nine rows stay.
    EXPECT_EQ(column->rows().size(), 9);
    EXPECT_EQ(page->panel()->grid()->itemCount(), 3);

    advance(1);
    // A tap on the open parent does two things at once: it loads the parent's goods again and
    // folds its two sub-categories away, from nine rows back to seven.
    column->tapRow(rowOf("生鲜"));
    ASSERT_TRUE(waitCount(kHdGoodsPath, before + 2));
    EXPECT_EQ(column->rows().size(), 7); // collapsed again
    advance(1);
    column->tapRow(rowOf("全部商品"));
    ASSERT_TRUE(waitCount(kHdGoodsPath, before + 3));
    ASSERT_TRUE(waitGoods());
    EXPECT_EQ(page->panel()->grid()->itemCount(), 30);
}

TEST_F(HDChooseProduct, TypingReloadsOnceAfterAPauseAndEnterAtOnce)
{
    openPage(false);
    QLineEdit *field = page->panel()->searchBar()->field();
    field->setFocus();
    // The field selects its text after taking focus. If that happened between two key strokes, the
    // next letter would replace the ones before it, so typing waits until it is done.
    ASSERT_TRUE(testkit::waitUntil([&] { return page->panel()->searchBar()->isSelectAllDone(); }, 1000));
    const size_t before = count(kHdGoodsPath);
    for (const char *key : {"k", "q", "s"}) {
        QTest::keyClicks(field, QString::fromLatin1(key));
        // 60 ms between keys is well under the 300 ms pause, so each key restarts the wait and no
        // request may go out while the three letters are typed.
        testkit::spin(60);
    }
    // The search text follows each key at once; it is just the reload that waits for the pause.
    EXPECT_EQ(c->searchText, QStringLiteral("kqs"));
    EXPECT_EQ(count(kHdGoodsPath), before);
    ASSERT_TRUE(waitCount(kHdGoodsPath, before + 1));
    ASSERT_TRUE(waitGoods());
    // Longer than the 300 ms pause, so a second reload left over from one of the earlier keys
    // would be counted by the next check.
    testkit::spin(350);
    EXPECT_EQ(count(kHdGoodsPath), before + 1);
    ASSERT_EQ(page->panel()->grid()->itemCount(), 1);
    // "kqs" finds 矿泉水 by the first letters of its pinyin, which shows that the typed letters are
    // matched against more than the name.
    EXPECT_EQ(c->products().first().name, QStringLiteral("矿泉水"));

    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_FALSE(c->isLoadingProducts()); // the change waits for its pause
    // Sent right after the "x" without turning the event loop in between, so the pause of that
    // change cannot have run out and the loading flag that follows belongs to Enter.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(c->isLoadingProducts()); // Enter reloads at once
    ASSERT_TRUE(waitCount(kHdGoodsPath, before + 2));
    EXPECT_EQ(cloud.lastRequest(kHdGoodsPath)->json()["strcmp"], "kqsx");
    // The change's own reload still comes 300 ms after it, and only that one.
    ASSERT_TRUE(waitCount(kHdGoodsPath, before + 3));
    EXPECT_EQ(cloud.lastRequest(kHdGoodsPath)->json()["strcmp"], "kqsx");
    // Again more than one pause, to show that Enter and the typed change cause two requests
    // together and no third.
    testkit::spin(450);
    EXPECT_EQ(count(kHdGoodsPath), before + 3);
    ASSERT_TRUE(waitGoods());
    EXPECT_EQ(page->panel()->grid()->itemCount(), 0);
    EXPECT_NE(page->panel()->findChild<QWidget *>(QStringLiteral("chooseProductEmpty")), nullptr);
    EXPECT_EQ(page->panel()->findChild<ICustomButton *>(QStringLiteral("chooseAddProduct")), nullptr); // never on sale
}

// The picture is the square of the tile height where the tile leaves the text column its room;
// on a narrower tile the square gives way (centred on the height) so the text keeps that room.
TEST_F(HDChooseProduct, PictureIsTheSquareOfTheTileHeightWhereTheTextKeepsItsRoom)
{
    // Drawn without a picture: the tinted square with the first character, then the text's margin.
    ProductTransItem row;
    row.name = QStringLiteral("苹果");
    // In these cases the side is the smaller of the tile's height and its width less 141. Width
    // 321 leaves exactly 180, 310 leaves 169, 230 leaves 89 and 220 leaves 79. At 338 and 700 the
    // height is the limit, giving 180 and 90.
    const struct {
        QSize tile;
        int side;
    } tiles[] = {{{338, 180}, 180}, {{321, 180}, 180}, {{310, 180}, 169}, {{230, 180}, 89}, {{220, 160}, 79}, {{700, 90}, 90}};
    for (const auto &k : tiles) {
        const QSize tile = k.tile;
        QImage img(tile, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        HDChooseProductCell(tile.height(), BillType::sale, false, false, row).paint(p, img.rect());
        p.end();
        // A square smaller than the height is centred on it: for the 230 x 180 tile the side is 89
        // and the top is (180 - 89) / 2 = 45.
        const int side = k.side, top = (tile.height() - side) / 2;
        const QString at = QStringLiteral("%1x%2").arg(tile.width()).arg(tile.height());
        EXPECT_EQ(HDChooseProductCell::pictureRect(img.rect()).width(), side) << at.toStdString();
        // The three samples lie 4 pixels off an edge of the square. Those near the right and
        // bottom edges must have the tint and stay clear of the character in the middle; the one
        // just outside must still be white, which proves the text's margin.
        EXPECT_EQ(img.pixelColor(side - 4, top + side / 2), IColors::c_sub_background()) << at.toStdString();
        EXPECT_EQ(img.pixelColor(side / 2, top + side - 4), IColors::c_sub_background()) << at.toStdString();
        EXPECT_EQ(img.pixelColor(side + 4, top + side / 2), QColor(Qt::white)) << at.toStdString();
    }
}

// The name's lines as text, marked runs in brackets, lines joined by "|".
std::string runsText(const QList<QList<MarkedRun>> &lines)
{
    QStringList out;
    for (const QList<MarkedRun> &line : lines) {
        QString l;
        // Each marked run gets its own brackets, so a match that is wrongly split into two marked
        // runs reads as "[红][烧]" and fails the comparison.
        for (const MarkedRun &run : line)
            l += run.marked ? QLatin1Char('[') + run.text + QLatin1Char(']') : run.text;
        out << l;
    }
    return out.join(QLatin1Char('|')).toStdString();
}

TEST(HDChooseProductTile, NameMarksTheMatchesItShowsAndNeverTheEllipsis)
{
    QFont font;
    font.setPixelSize(15);
    // The widths are measured with the same font that is passed to markedTextRuns, so the cuts and
    // breaks fall in the same places whatever font the machine supplies.
    const QFontMetricsF fm(font);
    const QString name = QStringLiteral("方便面红烧牛肉面");
    const auto w = [&fm](const char *shown) { return fm.horizontalAdvance(QString::fromUtf8(shown)); };
    // Half a character of slack: enough to absorb rounding in the widths, too little to let one
    // more character fit on the line.
    const double half = fm.horizontalAdvance(QStringLiteral("牛")) / 2;
    // "方便面红烧" and the ellipsis on one line; "方便面红" on each of two lines.
    const double cut = w("方便面红烧") + w("…") + half, broken = w("方便面红") + half, all = w("方便面红烧牛肉面") + half;
    // Each case gives the text to mark, the width and number of lines, and the result in the
    // notation of runsText. With the width "cut", five characters and the ellipsis fit, so of the
    // match 烧牛 just 烧 is shown and marked.
    const struct {
        const char *mark;
        double width;
        int lines;
        const char *shown;
        const char *name = nullptr; // else the noodles
    } cases[] = {
        {"红烧", all, 1, "方便面[红烧]牛肉面"},
        {"面", all, 1, "方便[面]红烧牛肉[面]"},
        {"", all, 1, "方便面红烧牛肉面"},
        {"牛肉", cut, 1, "方便面红烧…"},    // past the cut: nothing marked
        {"烧牛", cut, 1, "方便面红[烧]…"},  // over the cut: its shown part
        {"红烧", broken, 2, "方便面[红]|[烧]牛肉面"}, // broken over two lines: marked on both
        // Exact matches of the text as typed: letter case and spaces count.
        {"abc", 1000, 1, "ABC [abc]", "ABC abc"},
        {"ABC", 1000, 1, "[ABC] abc", "ABC abc"},
        {"Abc", 1000, 1, "ABC abc", "ABC abc"},
        {" 红烧", all, 1, "方便面红烧牛肉面"},
        {"红烧 ", 1000, 1, "[红烧 ]牛肉面", "红烧 牛肉面"},
        {" ", 1000, 1, "红烧[ ]牛肉面", "红烧 牛肉面"},
    };
    for (const auto &k : cases) {
        const QString in = k.name ? QString::fromUtf8(k.name) : name;
        SCOPED_TRACE("'" + std::string(k.mark) + "' in " + in.toStdString() + " at " + std::to_string(k.width));
        EXPECT_EQ(runsText(markedTextRuns(in, QString::fromUtf8(k.mark), font, k.width, k.lines)), k.shown);
    }
}

TEST_F(HDChooseProduct, TileFacesAndTheirTaps)
{
    // One chooser for each bill type in the table, since each tap below is checked in the chooser
    // of the cell's own type.
    ChooseProductHelper::putChooseProductLogic(BillType::sale);
    // The right to see purchase prices is refused for both purchase types, yet the table expects
    // "***" on the purchase and ¥18.00 on the return: the refusal hides the price on purchases but
    // not on returns.
    ChooseProductHelper::putChooseProductLogic(BillType::pur)->maySeePurchasePrice = [] { return false; };
    ChooseProductHelper::putChooseProductLogic(BillType::purReturn)->maySeePurchasePrice = [] { return false; };
    ChooseProductHelper::putChooseProductLogic(BillType::pdd);
    ProductTransItem row;
    row.id = 4242;
    row.name = QStringLiteral("散装大米");
    row.unit_name = QStringLiteral("袋");
    Unit bag;
    bag.name = QStringLiteral("袋");
    row.unit_list = {bag};
    row.product_sku_ids = {42420};
    // The sale price 25 and the purchase price 18 differ, so the text on the tile tells which of
    // the two was used.
    PrcItem p;
    p.custom_prc1 = 25;
    p.pur_prc = 18;
    row.prc_list = {p};
    // The first three rows take zero stock apart: the tap is refused when zero sale is off and
    // stock is shown, and goes through when either setting is the other way. The pdd row has its
    // stock line although the stock setting is off, and shows no price.
    const struct {
        BillType type;
        double stock;
        int zeroSale, showStock;
        const char *stockText; // "" when no stock line
        const char *price;
        bool added;
        const char *toastText;
    } cases[] = {
        {BillType::sale, 0, 0, 1, "已售罄", "¥25.00", false, "商品已售罄"},
        {BillType::sale, 0, 0, 0, "", "¥25.00", true, ""},
        {BillType::sale, 0, 1, 1, "库存：0袋", "¥25.00", true, ""},
        {BillType::sale, 3, 0, 1, "库存：3袋", "¥25.00", true, ""},
        {BillType::pur, 3, 0, 1, "库存：3袋", "***", true, ""},
        {BillType::purReturn, 3, 0, 0, "", "¥18.00", true, ""},
        {BillType::pdd, 3, 0, 0, "库存：3袋", "", true, ""},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(enumName(k.type).toStdString() + " stock " + std::to_string(k.stock) + " show " + std::to_string(k.showStock));
        // Both settings are written before the cell is built and tapped, so each row runs under
        // its own pair and not the one before.
        SettingStorage::saveBillSetting(Json{{"enable_zero_sale", k.zeroSale}});
        SettingStorage::saveProductSetting(Json{{"enable_product_stock", k.showStock}});
        // Clears the message of the previous row, so the toast read at the end comes from this tap
        // or is empty.
        LoadingManager::dismiss();
        ChooseProductLogic *logic = ChooseProductHelper::findChooseProductLogic(k.type);
        // Four rows share the sale chooser. Without emptying the cart, goods added by one row
        // would still be found in the next, and a refused tap would look accepted.
        logic->toClearProduct();
        ProductTransItem item = row;
        item.sum_stock = k.stock;
        const HDChooseProductCell cell(180, k.type, false, false, item);
        EXPECT_EQ(cell.face(), HDChooseProductCell::Face::normal);
        // The text is compared just when the tile shows its stock line; an empty string in the
        // table stands for a tile without one.
        EXPECT_EQ(cell.showsStockLine() ? cell.stockText() : QString(), QString::fromUtf8(k.stockText));
        // The stock line takes the place of the name's second line.
        EXPECT_EQ(cell.nameMaxLines(), cell.showsStockLine() ? 1 : 2);
        EXPECT_EQ(cell.priceText(), QString::fromUtf8(k.price));
        cell.tap();
        EXPECT_EQ(logic->isExistProduct(item), k.added);
        EXPECT_EQ(toast(), QString::fromUtf8(k.toastText));
    }
    // The AI scale's tile: price per unit and the amount of the weight on the scale.
    ProductTransItem rice = row;
    rice.unit_name = QStringLiteral("斤");
    rice.prc_list.first().custom_prc1 = 12.5;
    // 0.15 kg on the scale is 0.3 斤.
    ChooseAiBalanceProductLogic *scale = ChooseProductHelper::findChooseProductLogic(BillType::sale)->chooseAiProductLogic;
    ASSERT_NE(scale, nullptr);
    scale->isUnitKg.set(true);
    scale->weight.set(0.15);
    const HDChooseProductCell ai(180, BillType::sale, false, true, rice);
    EXPECT_EQ(ai.priceText(), QStringLiteral("12.50元/斤"));
    // 0.3 斤 at 12.50 is 3.75.
    EXPECT_EQ(ai.amountText(), QStringLiteral("¥3.75"));
    scale->weight.set(0.5); // the amount follows the scale
    // 0.5 kg is 1 斤, so the amount equals the unit price. The cell is the same object as before,
    // which shows that it reads the weight on each call and keeps no copy from its construction.
    EXPECT_EQ(ai.amountText(), QStringLiteral("¥12.50"));
}

TEST_F(HDChooseProduct, EmptyViewOffersNewGoodsOnPurchasesWithTheRight)
{
    // The button needs both a purchase type or pdd and the right to add goods. The last row has
    // the right and still gets no button, because it is a sale.
    const struct {
        BillType type;
        bool mayAdd;
        bool button;
    } cases[] = {{BillType::pur, true, true},  {BillType::pur, false, false}, {BillType::pdd, true, true},
                 {BillType::purReturn, true, true}, {BillType::sale, true, false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(enumName(k.type).toStdString() + (k.mayAdd ? " may add" : ""));
        advance(2); // past the button's double-tap guard
        // Each round starts with a fresh chooser, so neither the search text nor the stubs of the
        // round before can affect it.
        ChooseProductHelper::resetForTest();
        DI::reset();
        ChooseProductLogic *logic = ChooseProductHelper::putChooseProductLogic(k.type);
        logic->mayAddGoods = [k] { return k.mayAdd; };
        ProductDetail opened;
        // Stands in for opening the page for new goods and records what it would be filled with.
        logic->openProductAddPage = [&](const ProductDetail &d, std::function<void(int64_t)>) { opened = d; };
        // Set before the view exists, because the view's first load searches with it; a text that
        // matches no goods is what brings up the empty view.
        logic->searchText = QStringLiteral("没有这种货");
        // The view belongs to this round and is destroyed at its end, before the next round resets
        // the choosers it works on.
        auto view = std::make_unique<HDChooseProductView>(k.type, 1366, window.get());
        view->setGeometry(0, 0, view->width(), 700);
        view->show();
        const size_t before = count(kHdGoodsPath);
        ASSERT_TRUE(waitCount(kHdGoodsPath, before + 1));
        ASSERT_TRUE(waitGoods(logic));
        testkit::spin(300);
        auto *button = view->findChild<ICustomButton *>(QStringLiteral("chooseAddProduct"));
        EXPECT_NE(view->findChild<QWidget *>(QStringLiteral("chooseProductEmpty")), nullptr);
        EXPECT_EQ(button != nullptr, k.button);
        if (button) {
            QTest::mouseClick(button, Qt::LeftButton);
            // The text searched for in vain is handed on as the name of the new goods.
            EXPECT_EQ(opened.base.name, QStringLiteral("没有这种货"));
        }
    }
}

TEST_F(HDChooseProduct, MarketingPageMarksChosenAndCoversOtherActivities)
{
    openPage(true);
    EXPECT_EQ(page->billType(), BillType::marketing);
    // openPage made no chooser for marketing, so its presence here shows that the page registered
    // one for itself.
    EXPECT_TRUE(ChooseProductHelper::_tags().contains(BillType::marketing));
    const int free = indexOf("矿泉水");
    ASSERT_GE(free, 0);
    QLineEdit *field = page->panel()->searchBar()->field();
    // Focus in the search field is used as the sign that the clerk is still typing.
    const auto searching = [field] { return QApplication::focusWidget() == field; };
    field->setFocus();
    ASSERT_TRUE(testkit::waitUntil(searching));
    clickTile(free); // a tap on a normal tile hides the keyboards
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_FALSE(searching());
    EXPECT_EQ(countText(), QStringLiteral("已选1件"));
    const ProductTransItem freeRow = c->products().at(free);
    // The third argument tells the cell whether its goods are chosen. It is taken from the chooser
    // here, so the check covers the lookup as well as the face.
    EXPECT_EQ(HDChooseProductCell(180, BillType::marketing, c->isExistProduct(freeRow), false, freeRow).face(),
              HDChooseProductCell::Face::chosen);
    field->setFocus();
    ASSERT_TRUE(testkit::waitUntil(searching));
    page->panel()->tapTile(free); // a chosen tile does nothing: the clerk types on
    settle();
    EXPECT_TRUE(searching());
    // On marketing a second tap neither adds a line nor removes the first, unlike the sale page,
    // where it raises the quantity.
    clickTile(free);
    EXPECT_EQ(c->selectedProducts().size(), 1);

    reloadWith(QStringLiteral("抽纸")); // in the running full-reduction activity
    ASSERT_EQ(c->products().size(), 1);
    const ProductTransItem covered = c->products().first();
    const HDChooseProductCell cell(180, BillType::marketing, false, false, covered);
    EXPECT_EQ(cell.face(), HDChooseProductCell::Face::covered);
    // The bubble's three parts in order: the kind of activity, its name, and whether it has
    // started.
    EXPECT_EQ(cell.activityBubble(), (QStringList{"满减", "日用品满50减5", "已开始"}));
    // A click in the middle of a covered tile must neither choose the goods nor open the bubble.
    // The bubble opens from the tile's detail area, which is tapped next.
    clickTile(0);
    EXPECT_EQ(c->selectedProducts().size(), 1);
    EXPECT_EQ(page->panel()->activityBubble(), nullptr);
    const QRect tile = page->panel()->tileRect(0);
    // The point is given relative to the tile, so the detail area is computed from the tile's size
    // alone.
    page->panel()->tapTile(0, cell.detailRect(tile.size()).center());
    settle();
    ASSERT_NE(page->panel()->activityBubble(), nullptr);
    ASSERT_NE(page->panel()->activityBubble()->bubble(), nullptr);
    // The corner label is the full-reduction image with its word.
    auto *label = page->panel()->activityBubble()->bubble()->findChild<ChooseActivityBadge *>(QStringLiteral("activityLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("满减"));
    EXPECT_FALSE(label->isDisc());
    page->panel()->activityBubble()->hideBubble();

    // The goods of the activity being edited are not covered.
    c->activityProductIds = {covered.id};
    // The same row that was covered a moment ago is now normal, with just the list of the edited
    // activity changed.
    EXPECT_EQ(HDChooseProductCell(180, BillType::marketing, false, false, covered).face(), HDChooseProductCell::Face::normal);

    // A discount that has not started yet.
    ProductTransItem later = covered;
    // Has its own id, because the list of the edited activity now names the covered goods and
    // would exempt them.
    later.id = 3045;
    MarketingProductDetail soon;
    soon.activity_id = 803;
    soon.activity_name = QStringLiteral("会员周末酒水9折");
    // This flag, not a date, turns the last part of the bubble to 未开始; type 1 below gives the word
    // 折扣.
    soon.in_activity = false;
    Marketing discount;
    discount.activity_base.type = 1;
    soon.activity_info = discount;
    later.activity = soon;
    EXPECT_EQ(HDChooseProductCell(180, BillType::marketing, false, false, later).activityBubble(),
              (QStringList{"折扣", "会员周末酒水9折", "未开始"}));

    // Without an activity editor "确定" only closes; the stand-in editor below is what the
    // activity editor registers (its own tests cover the goods entries it then takes).
    QObject editor;
    // The editor has to be set before "确定" is clicked, as without one the click just closes the
    // page and stores nothing.
    c->activityEditor = &editor;
    // "确定" stores the selection; above 1000 goods it says so and the page stays.
    c->selectedProducts.update([](QList<SaleItem> &cart) {
        // The cart holds one line already, so 1000 are added. The size grows with each one, which
        // keeps the ids different from one another.
        while (cart.size() < 1001) {
            SaleItem s;
            s.id = s.product_id = 100000 + cart.size();
            cart.push_back(s);
        }
    });
    QTest::mouseClick(page->sureButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(toast(), QStringLiteral("最多选择1000个商品"));
    EXPECT_EQ(top<HDChooseProductPage>(), page);
    // The selection is stored even when the limit keeps the page open: all 1001 are in it.
    EXPECT_EQ(c->confirmedProducts().size(), 1001);
    // Leaves exactly 1000, which the limit still allows, so the next click closes the page.
    c->selectedProducts.update([](QList<SaleItem> &cart) { cart.removeLast(); });
    advance(2); // past the button's double-tap guard
    QTest::mouseClick(page->sureButton(), Qt::LeftButton);
    settle();
    // Time for the page to leave the navigation. From here on the member page must not be used any
    // more.
    testkit::spin(400);
    EXPECT_EQ(top<HDChooseProductPage>(), nullptr);
    // The chooser stays for the editor's next opening, with what was confirmed.
    settle();
    ASSERT_EQ(ChooseProductHelper::findChooseProductLogic(BillType::marketing), c);
    EXPECT_EQ(c->confirmedProducts().size(), 1000);
}

TEST_F(HDChooseProduct, MarketingSelectAllBoxAndText)
{
    openPage(true);
    QWidget *control = page->panel()->selectAllControl();
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(page->panel()->isSelectAllTicked());
    // A function and not a pointer, because the box is built anew when the selection changes and a
    // pointer kept from before the click would no longer be valid.
    auto box = [control] { return control->findChild<QWidget *>(QStringLiteral("chooseSelectAllBox")); };
    ASSERT_NE(box(), nullptr);
    QTest::mouseClick(box(), Qt::LeftButton);
    settle();
    // Select all takes the goods that filterStopProducts returns, so the count is compared with
    // that list and not with all the loaded goods.
    EXPECT_EQ(c->selectedProducts().size(), c->filterStopProducts().size());
    EXPECT_TRUE(page->panel()->isSelectAllTicked());
    ASSERT_NE(box(), nullptr); // built again, ticked
    auto *text = control->findChild<QLabel *>(QStringLiteral("chooseSelectAllText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("全选"));
    // The text acts like the box: with everything ticked, a click on it empties the selection.
    QTest::mouseClick(text, Qt::LeftButton);
    settle();
    EXPECT_TRUE(c->selectedProducts().isEmpty());
    EXPECT_FALSE(page->panel()->isSelectAllTicked());
}

// Counterpart of the test above: on a sale the control is not built at all, so the accessor gives
// null and not a hidden widget.
TEST_F(HDChooseProduct, SaleChooserHasNoSelectAll)
{
    openPage(false);
    EXPECT_EQ(page->panel()->selectAllControl(), nullptr);
}

TEST_F(HDChooseProduct, TilesPaintTheirWebPictureOnceLoaded)
{
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // A plain red square served by the sandbox, a colour that neither the tint nor the white
    // background could be mistaken for.
    cloud.setFile("/pictures/apple.png", png.toStdString());
    ProductTransItem row;
    row.name = QStringLiteral("苹果");
    row.picture1 = QString::fromStdString(cloud.baseUrl()) + QStringLiteral("/pictures/apple.png");
    QWidget target;
    // Paints the tile from scratch on each call and samples a point inside the picture's square,
    // which is 120 wide on this 300 x 120 tile. The painting itself starts the download, so
    // calling this is also what asks for the picture.
    const auto pictureColour = [&] {
        QImage img(300, 120, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        HDChooseProductCell(120, BillType::sale, false, false, row).paint(p, img.rect(), &target);
        p.end();
        return img.pixelColor(50, 60);
    };
    EXPECT_NE(pictureColour(), QColor(Qt::red)); // the first character until the picture lands
    // Repaints until the download has arrived; each try is a full paint of a new cell, so the
    // loaded picture must be kept outside the cell.
    ASSERT_TRUE(testkit::waitUntil([&] { return pictureColour() == QColor(Qt::red); }));
    // A missing picture keeps the character and is not asked for on every repaint.
    row.picture1 = QString::fromStdString(cloud.baseUrl()) + QStringLiteral("/pictures/missing.png");
    // The number of requests before the first paint, so that the last check counts just those
    // caused here.
    const size_t asked = cloud.requestCount("/pictures/missing.png");
    pictureColour();
    testkit::spin(200);
    // By now the failed answer has had 200 ms to arrive. This repaint and the one in the check
    // below must not ask again, which leaves one request for three paints.
    pictureColour();
    testkit::spin(50);
    EXPECT_NE(pictureColour(), QColor(Qt::red));
    EXPECT_EQ(cloud.requestCount("/pictures/missing.png") - asked, 1u);
}

TEST_F(HDChooseProduct, CameraScanViewTakesThePanelAndAddsScannedGoods)
{
    // The scanner's time is driven by hand, so the spacing of the sightings does not depend on how
    // fast the machine is.
    qint64 clock = 1000;
    IScanCodeView::setClockForTest([&clock] { return clock; });
    IScanCodeView::setFeedbackForTest([] {});
    // Puts the scanner's hooks back even when an ASSERT leaves the test early. It is declared
    // after clock and so destroyed before it, which matters because the installed function holds a
    // reference to that variable.
    struct Restore {
        ~Restore()
        {
            IScanCodeView::setClockForTest({});
            IScanCodeView::setFeedbackForTest({});
        }
    } restore;
    openPage(false);
    EXPECT_EQ(page->panel()->scanView(), nullptr);
    c->toScan(true);
    settle();
    IScanCodeView *scan = page->panel()->scanView();
    ASSERT_NE(scan, nullptr);
    EXPECT_FALSE(page->panel()->grid()->isVisible());
    const QList<ScanDetectedCode> water{{QStringLiteral("6952601815900"), ScanCodeFormat::ean13}};
    // One sighting of a code is not enough. The same code is reported the required number of
    // times, 150 ms apart on the test clock, before it counts as scanned.
    for (int i = 0; i < IScanCodeRules::kSightingsNeeded; ++i) {
        clock += 150;
        scan->handleDetection(water);
    }
    // The goods for the code arrive some time after the last sighting, so the cart is waited for.
    ASSERT_TRUE(testkit::waitUntil([this] { return c->selectedProducts().size() == 1; }));
    EXPECT_EQ(c->selectedProducts().first().product_name, QStringLiteral("矿泉水"));
    // Going back clears the chooser's flag, removes the scan view from the panel and shows the
    // grid again.
    QTest::mouseClick(scan->backButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(c->isShowScanView());
    EXPECT_EQ(page->panel()->scanView(), nullptr);
    EXPECT_TRUE(page->panel()->grid()->isVisible());
}

// Scanner first, else the AI scale's panel, else the goods area, whichever flag changes.
TEST_F(HDChooseProduct, PanelShowsTheScannerFirstThenTheAiScale)
{
    IScanCodeView::setFeedbackForTest([] {});
    struct Restore {
        ~Restore() { IScanCodeView::setFeedbackForTest({}); }
    } restore;
    openPage(false);
    HDChooseProductView *panel = page->panel();
    ChooseAiBalanceProductLogic *ai = c->chooseAiProductLogic;
    ASSERT_NE(ai, nullptr);
    enum Shown { scanner, aiScale, goods };
    // Changes the flags one step at a time and in both directions. In step 5 the scanner wins
    // although the scale's goods are confirmed; in step 6 the scale is open but confirmed, so the
    // goods show; in step 7 it is no longer confirmed and its panel returns.
    const struct {
        bool scan, aiOpen, aiConfirmed;
        Shown shown;
    } steps[] = {
        {true, false, false, scanner}, {true, true, false, scanner},  {false, true, false, aiScale},
        {true, true, false, scanner},  {true, true, true, scanner},   {false, true, true, goods},
        {false, true, false, aiScale}, {false, false, false, goods},
    };
    int n = 0;
    for (const auto &k : steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        // Called just when the state differs, so a step that keeps the scanner open does not start
        // it again.
        if (c->isShowScanView() != k.scan)
            c->toScan(k.scan);
        ai->isShowAiBalance = k.aiOpen;
        ai->isConfirmProduct = k.aiConfirmed;
        settle();
        // A widget removed with deleteLater remains a child until its deferred delete is handled.
        // Handling those now lets the child count below see just the panels that are really left.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(panel->scanView() != nullptr, k.shown == scanner);
        EXPECT_EQ(panel->aiPanel() != nullptr, k.shown == aiScale);
        // Counts the children themselves, so a second AI panel left behind by an earlier step is
        // noticed even if the accessor points to the right one.
        EXPECT_EQ(panel->findChildren<HDAiBalanceProductView *>(QString(), Qt::FindDirectChildrenOnly).size(),
                  k.shown == aiScale ? 1 : 0);
        EXPECT_EQ(panel->grid()->isVisible(), k.shown == goods);
    }
}

// The grid's tiles are as wide as the grid rule makes them, whether the list scrolls or not.
TEST_F(HDChooseProduct, TilesKeepTheirWidthWhenTheGridScrolls)
{
    openPage(false);
    QListView *list = page->panel()->grid()->listView();
    const GridDelegate g = HDChooseProductView::gridFor(BillType::sale, 1366);
    // Room for the grid: the panel's 844 pixels less the category column and the padding on both
    // sides. The gaps between the columns come off next, and the rest is shared out and rounded
    // down.
    const double available = int(1366 * HDChooseProductView::kGolden) - HDChooseCategoryColumn::kWidth - 2 * ISize::padding_lr;
    const int width = int((available - (g.crossAxisCount - 1) * g.crossAxisSpacing) / g.crossAxisCount);
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0); // thirty goods scroll
    EXPECT_EQ(page->panel()->tileRect(0).width(), width);
    // One tile needs no scrolling. Its width must be the same as before, so a scroll bar may not
    // take any room from the tiles.
    reloadWith(QStringLiteral("矿泉水"));
    ASSERT_EQ(c->products().size(), 1);
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(page->panel()->tileRect(0).width(), width);
}

TEST_F(HDChooseProduct, ChosenListClearsOnlyTheCurrentDirection)
{
    ChooseProductLogic *pur = ChooseProductHelper::putChooseProductLogic(BillType::pur);
    // The chosen list is built on its own here, without a page, and finds its chooser by the bill
    // type.
    HDDidChooseProductView view(BillType::pur, window.get());
    view.setGeometry(0, 0, 500, 600);
    view.show();
    settle();
    EXPECT_EQ(view.findChild<QLabel *>()->text(), QStringLiteral("已选0件"));
    QTest::mouseClick(view.clearButton(), Qt::LeftButton); // nothing to clear
    EXPECT_TRUE(pur->selectedProducts().isEmpty());

    // Builds a line with a direction flag; lines with "z" and "f" can stand in the same purchase
    // cart.
    const auto line = [](int64_t id, const char *flag, const char *unit) {
        SaleItem s;
        s.id = s.product_id = id;
        s.product_name = QStringLiteral("退货测试商品%1").arg(id);
        s.flag = QString::fromUtf8(flag);
        s.unit_name = QString::fromUtf8(unit);
        s.prc = 4.5;
        return s;
    };
    pur->selectedProducts.set({line(1, "z", "瓶"), line(2, "f", ""), line(3, "z", "箱"), line(4, "f", "瓶")});
    settle();
    EXPECT_EQ(view.findChild<QLabel *>()->text(), QStringLiteral("已选4件"));
    EXPECT_EQ(view.list()->itemCount(), 4);
    // A line without a unit shows the price alone, without the slash.
    EXPECT_EQ(HDDidChooseProductCell::priceText(pur->selectedProducts().at(1)), QStringLiteral("￥4.50"));
    EXPECT_EQ(HDDidChooseProductCell::priceText(pur->selectedProducts().at(2)), QStringLiteral("￥4.50 /箱"));

    // The flag picks the direction that clearing acts on: of the four lines, 2 and 4 carry "f" and
    // go, while 1 and 3 stay.
    pur->flag = QStringLiteral("f");
    // Moves the clock on from the first click on this button, so the next one is not taken for a
    // double tap.
    advance(2);
    QTest::mouseClick(view.clearButton(), Qt::LeftButton);
    settle();
    QList<int64_t> left;
    for (const SaleItem &s : pur->selectedProducts())
        left << s.id;
    EXPECT_EQ(left, (QList<int64_t>{1, 3}));
    EXPECT_EQ(view.findChild<QLabel *>()->text(), QStringLiteral("已选2件"));
    EXPECT_EQ(view.list()->itemCount(), 2);
}

// A chosen line's picture is the photo cell: a tap on it opens the photo browser; a long name
// takes three lines, cut with "…", above the price line.
TEST_F(HDChooseProduct, ChosenLinePictureOpensTheBrowserAndLongNamesTakeThreeLines)
{
    ChooseProductLogic *pur = ChooseProductHelper::putChooseProductLogic(BillType::pur);
    HDDidChooseProductView view(BillType::pur, window.get());
    view.setGeometry(0, 0, 420, 600);
    view.show();
    SaleItem s;
    s.id = s.product_id = 1;
    // Six times eleven characters, 66 in all, more than three lines can hold at this width, so the
    // name has to be cut.
    s.product_name = QString(QStringLiteral("特浓鲜榨橙汁饮料家庭装")).repeated(6);
    s.picture1 = QStringLiteral("https://img.example.com/orange.png");
    s.prc = 4.5;
    pur->selectedProducts.set({s});
    settle();

    const QRect line = view.lineRect(0);
    ASSERT_TRUE(line.isValid());
    QWidget *viewport = view.list()->listView()->viewport();
    // The picture's rectangle is relative to the line and has fractions, hence the added corner
    // and the rounding to whole pixels.
    const QPoint picture = line.topLeft() + HDDidChooseProductCell::pictureRect(line.size()).center().toPoint();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, picture);
    settle();
    // The browser may be the top widget itself or sit inside it, so both are accepted.
    ASSERT_TRUE(testkit::waitUntil([this] { return topWidget() && (qobject_cast<IBrowserPhotosPage *>(topWidget()) || topWidget()->findChild<IBrowserPhotosPage *>()); }));
    EXPECT_EQ(pur->selectedProducts().size(), 1);

    // The name's ink lies in three bands of rows between the top and the price line.
    QImage img(line.size(), QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&img);
        HDDidChooseProductCell(BillType::pur, 0).paint(p, QRect(QPoint(), line.size()));
    }
    // The columns searched start 14 pixels right of the picture and stop 14 pixels left of the
    // delete icon, so neither of them can be taken for text.
    const int left = int(HDDidChooseProductCell::pictureRect(line.size()).right()) + 14;
    const int right = HDDidChooseProductCell::deleteRect(line.size()).left() - 14;
    int bands = 0;
    bool inInk = false;
    for (int y = 0; y < img.height(); ++y) {
        bool ink = false;
        for (int x = left; x < right && !ink; ++x) {
            const QColor c = img.pixelColor(x, y);
            ink = c.red() < 90 && c.green() < 90 && c.blue() < 90; // the name is black, the price red
        }
        // A band begins where a row with ink follows one without. Three lines of text with blank
        // rows between them start three bands; a fourth line, or lines that touch, would change
        // the count.
        if (ink && !inInk)
            ++bands;
        inInk = ink;
    }
    EXPECT_EQ(bands, 3);
}

// A tapped tile on the marketing page brings its line into the chosen list's view.
TEST_F(HDChooseProduct, MarketingTapScrollsTheChosenListToTheLine)
{
    openPage(true);
    QList<SaleItem> lines;
    for (int i = 0; i < 40; ++i) {
        SaleItem l;
        l.id = l.product_id = 90000 + i;
        l.product_name = QStringLiteral("活动货%1").arg(i);
        // Gives the lines the chooser's current direction, the one that a tapped tile's line gets
        // too.
        l.flag = c->flag;
        lines << l;
    }
    c->selectedProducts.set(lines);
    settle();
    // Without content to scroll, the offset would stay at 0 and the last check could not be met.
    ASSERT_GT(c->didChooseScrollController.maxScrollExtent(), 0);
    EXPECT_DOUBLE_EQ(c->didChooseScrollController.offset(), 0);
    page->panel()->tapTile(indexOf("矿泉水"));
    // The forty prepared lines have the indexes 0 to 39, so the tapped goods come in at the end as
    // 40.
    EXPECT_EQ(c->currentDidChooseIndex(), 40);
    ASSERT_TRUE(testkit::waitUntil([this] { return c->didChooseScrollController.offset() > 0; }));
}

// The wide window, with a name long enough for three lines in the chosen list.
TEST_F(HDChooseProduct, PictureOfTheChosenListInTheWideWindow)
{
    // The window and the main widget are resized before the page opens, because the number of
    // columns follows the width.
    const QSize wide(1920, 1080);
    window->resize(wide);
    main->setGeometry(QRect(QPoint(0, 0), wide));
    settle();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    // The sale chooser's tiles there, with their square pictures.
    openPage(false);
    for (const char *name : {"矿泉水", "薯片 番茄味"})
        page->panel()->tapTile(indexOf(name));
    settle();
    // Carries out pending layout requests before the grab, so the picture shows the final
    // positions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    testkit::spin(300);
    EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), dir + QStringLiteral("/hd_choose_product_sale_1920.png")));
    // The sale page is closed and given time to leave before the marketing page opens, so that the
    // top page found by openPage is the new one.
    page->cancel();
    settle();
    testkit::spin(400);
    openPage(true);
    for (const char *name : {"矿泉水", "混合坚果"})
        page->panel()->tapTile(indexOf(name));
    // Renames the second line in the cart, the one from the second tap; five times eleven
    // characters are enough to fill its three lines.
    c->selectedProducts.update([](QList<SaleItem> &l) { l[1].product_name = QString(QStringLiteral("混合坚果每日坚果礼盒装")).repeated(5); });
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    testkit::spin(300);
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.size(), wide);
    EXPECT_TRUE(testkit::savePicture(shot, dir + QStringLiteral("/hd_choose_product_marketing_1920.png")));
}

TEST_F(HDChooseProduct, PicturesOfTheChooserWithACart)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    // Shared steps for each picture: let the page settle, finish the layouts, wait for what still
    // arrives, then grab and save. The size check catches a window that has changed its size on
    // the way.
    const auto shoot = [&](const QString &name) {
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(300);
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), kWindow);
        EXPECT_TRUE(testkit::savePicture(shot, dir + QLatin1Char('/') + name));
    };
    openPage(false);
    for (const char *name : {"矿泉水", "薯片 番茄味", "牛肉干 五香", "方便面 红烧牛肉", "洗洁精", "混合坚果"}) {
        const int i = indexOf(name);
        ASSERT_GE(i, 0) << name;
        page->panel()->tapTile(i);
    }
    // A second tap on goods already in the cart, so that the picture has a line with quantity 2.
    page->panel()->tapTile(indexOf("矿泉水"));
    c->currentDidChooseIndex = 1;
    shoot(QStringLiteral("hd_choose_product_sale.png"));
    reloadWith(QStringLiteral("牛"));
    shoot(QStringLiteral("hd_choose_product_search.png"));
    page->cancel();
    settle();
    testkit::spin(400);

    openPage(true);
    for (const char *name : {"矿泉水", "冰红茶", "纯牛奶"})
        page->panel()->tapTile(indexOf(name));
    // Each row of the grid's model holds a whole row of three tiles, so the goods index is divided
    // by three: the tile with index 7 is in row 2.
    page->panel()->grid()->listView()->scrollTo(page->panel()->grid()->model()->index(indexOf("薯片 原味") / 3, 0));
    shoot(QStringLiteral("hd_choose_product_marketing.png"));
}

} // namespace
