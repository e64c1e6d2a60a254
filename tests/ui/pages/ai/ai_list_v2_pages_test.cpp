// The recognised goods list, the replace panel and the attribute chooser offscreen at 1366 x 768
// on their real controllers, the real router and the sandbox's demo shop; pictures go to
// <build>/pictures/ for a person to look at.
#include "ai_bill_fixture.h"
#include "common/utils/mono_clock.h"
#include "../page_window.h"

#include "router/i_build_page.h"
#include "router/i_router.h"
#include "router/i_router_observer.h"
#include "ui/view/router/navigator_view.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "common/style/i_colors.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/bill/pur/hd/hd_pur_edit_page.h"
#include "ui/pages/bill/pur/hd/stock_bill_routes.h"
#include "ui/pages/ai/recognition/ai_choose_product_spec_state.h"
#include "ui/pages/ai/recognition/ai_product_list_v2_logic.h"
#include "ui/pages/ai/recognition/ai_replace_product_dispatcher.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/ai/recognition/v2/ai_choose_product_spec_view.h"
#include "ui/pages/ai/recognition/v2/ai_product_list_v2_page.h"
#include "ui/pages/bill/common/stock_line_table.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_v2_list_pages.h"
#include "ui/pages/ai/recognition/v2/ai_replace_product_page.h"

#include <QInputMethodEvent>
#include <algorithm>
#include <cstdlib>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using namespace aibilltest;

// Named here because the cases both count the requests to this path and replace its answer.
const std::string kLv2pGoodsList = "/v1/baseinfo/product/query/list";

// A goods of two attributes (colour with pictures, size); red with S is stopped.
Json lv2pSpecGoods()
{
    // Status 0 is an SKU on sale and 1 a stopped one. Of the four pairs, red/S (30041) is stopped,
    // red/M (30042) and blue/S (30043) are on sale, and blue/M has no SKU. The chooser cases rely
    // on all three kinds.
    return Json{{"base", {{"id", 3004}, {"name", "可乐"}, {"picture1", ""}}},
                {"spec_list",
                 Json::array({{{"id", 1}, {"name", "颜色"}, {"show_picture", 1},
                               {"spec_details", Json::array({{{"id", 11}, {"name", "红色"}, {"picture", "red.png"}},
                                                             {{"id", 12}, {"name", "蓝色"}, {"picture", "blue.png"}}})}},
                              {{"id", 2}, {"name", "尺码"}, {"show_picture", 0},
                               {"spec_details", Json::array({{{"id", 21}, {"name", "S"}}, {{"id", 22}, {"name", "M"}}})}}})},
                {"spec_unit_sku_list",
                 Json::array({{{"product_sku_id", 30041}, {"spec_detail1st_id", 11}, {"spec_detail2nd_id", 21}, {"status", 1},
                               {"spec_detail1st_name", "红色"}, {"spec_detail2nd_name", "S"}, {"sku_number", "SP0004-1"}},
                              {{"product_sku_id", 30042}, {"spec_detail1st_id", 11}, {"spec_detail2nd_id", 22}, {"status", 0},
                               {"spec_detail1st_name", "红色"}, {"spec_detail2nd_name", "M"}, {"sku_number", "SP0004-2"}},
                              {{"product_sku_id", 30043}, {"spec_detail1st_id", 12}, {"spec_detail2nd_id", 21}, {"status", 0},
                               {"spec_detail1st_name", "蓝色"}, {"spec_detail2nd_name", "S"}, {"sku_number", "SP0004-3"}}})},
                {"unit_list", Json::array()}};
}

// Puts real pages in an offscreen window over the recognition fixture. The cloud and the clock
// stay under the test's control, while navigation goes through the real router. Cases open a page,
// tap at places worked out by the page's own geometry functions, let the pages settle and then
// read the controllers.
class AiListV2Pages : public AiBillFixture {
protected:
    static constexpr QSize kWindow{1366, 768};
    std::unique_ptr<QWidget> window;
    Navigator *main = nullptr;

    void SetUp() override
    {
        AiBillFixture::SetUp();
        if (HasFatalFailure())
            return;
        // aiPorts already holds the ports as changed by swapAiPorts, because the base calls that
        // before it stores them.
        registerAiRecognitionV2ListPages(aiPorts);
        // The recognition entry page is another area's: a stand-in holds its route.
        IBuildPage::registerPage(QStringLiteral("/ai_recognition_edit_v2"), [](const SendArguments &) {
            // Being a plain QLabel, it also lets a case tell by topPage<QLabel> that the entry
            // page is on top again.
            auto *w = new QLabel(QStringLiteral("AI stand-in"));
            w->setObjectName(QStringLiteral("aiEditStandIn"));
            return w;
        });
        // The observer is shared by the whole program, so each case starts it without the routes
        // of the one before.
        routerObserver().reset();
    }
    // Real navigation, recorded.
    void swapAiPorts(AIBillPorts &h) override
    {
        // The base ports only write the call down. These write it down and then carry it out, so a
        // case can check both the order of the calls and the page that ends up on top. openPage is
        // left as the base has it.
        h.popUntil = [this](const PopArguments &a) {
            aiNavigation << QStringLiteral("popUntil:") + a.removeToRouterKey;
            IRouter::popUntil(a);
        };
        h.pop = [this] {
            aiNavigation << QStringLiteral("pop");
            IRouter::pop();
        };
        h.popAndPushNamed = [this](const SendArguments &a) {
            aiNavigation << QStringLiteral("popAndPush:") + a.routerKey;
            IRouter::popAndPushNamed(a);
        };
        h.isPurEditOpen = aiBillScreenPorts().isPurEditOpen; // the router observer's own flag
    }
    void TearDown() override
    {
        // The window goes first, and settling lets its pages finish while the observer and the
        // fixture still exist. The observer is reset only when no page is left to report to it,
        // and the base comes last.
        window.reset();
        lv2pSettle();
        routerObserver().reset();
        AiBillFixture::TearDown();
    }

    static void lv2pSettle() { pagetest::settlePages(); }
    void openWindow(const QString &key)
    {
        // Used both by openList and by cases directly. On failure the ASSERT leaves only this
        // function, so a caller that goes on must check HasFatalFailure or the page it gets.
        QString error;
        main = pagetest::openPageWindow(window, key, kWindow, &error, &routerObserver());
        ASSERT_NE(main, nullptr) << error.toStdString();
        lv2pSettle();
    }
    template <typename T>
    T *topPage() const
    {
        // Gives null when the page on top is of another type, which the cases use to see that a
        // panel has closed.
        return pagetest::topPage<T>(main);
    }
    // At both window sizes: <name>_1366x768.png and <name>_1920x1080.png.
    void shoot(const QString &name) { pagetest::shootBothSizes(window.get(), main, QString(name).remove(QStringLiteral(".png"))); }

    // The lines: the demo's water, unmatched sweets, a cola line with several attributes.
    static QList<AIProductModel> lv2pLines()
    {
        // The cola is found but not settled: it has several attributes, no SKU (id 0) and no goods
        // of its own yet, so its "replace" button opens the attribute chooser and not the replace
        // panel.
        AIProductModel spec = aiLine(3004, "可乐", 6, 1.5, false);
        spec.multiple_spec = true;
        spec.product_sku_id = 0;
        // The sweets are read with quantity 0 and product id 0, the water with 24 at 0.5. The
        // table case depends on these numbers.
        return {aiLine(3001, "矿泉水", 24, 0.5), aiLine(0, "进口榴莲糖", 0, 12, false), spec};
    }
    // The entry page with the list over it, its opening query answered.
    AIProductListV2Page *openList(const QList<AIProductModel> &lines, const QString &under = QStringLiteral("/ai_recognition_edit_v2"))
    {
        openWindow(under);
        if (HasFatalFailure())
            return nullptr;
        // With another page underneath, the entry page is pushed over it first, so the list always
        // lies directly on the entry page.
        if (under != QLatin1String("/ai_recognition_edit_v2")) {
            IRouter::jumpToNextPage(SendArguments(QStringLiteral("/ai_recognition_edit_v2")));
            lv2pSettle();
        }
        auto send = std::make_shared<AIProductListV2SendPop>();
        send->products = lines;
        // Counted before the list opens, so the wait below looks for this list's own query and not
        // an earlier one.
        const size_t before = cloud.requestCount(kAiSkus);
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/ai_product_list_v2"), ITransition::present, FromWhere::none, QString(),
                                              QString(), send));
        lv2pSettle();
        auto *page = topPage<AIProductListV2Page>();
        EXPECT_NE(page, nullptr);
        if (page) {
            // The request alone is not enough: the name of row 0 is filled from the answer, so a
            // name there means the answer has been handled. value(0) gives an empty line instead
            // of failing when there are no rows.
            EXPECT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kAiSkus) > before && !page->logic()->rows.value(0).name.isEmpty(); }));
        }
        lv2pSettle();
        return page;
    }
    // A tap at the centre of rect in the list's viewport.
    static void lv2pClick(QListView *lv, const QPoint &at)
    {
        // A void helper may use ASSERT; it stops the tap but not the case that called it.
        ASSERT_NE(lv, nullptr);
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, at);
        testkit::spin(30);
    }
    static void tapAction(AIProductListV2Page *page, int row, bool replace)
    {
        // The cell is given in the coordinates of the list's viewport and the button in those of
        // the cell. The button is therefore moved by the cell's top left corner before the tap.
        const QRect cell = page->cellRect(row, AIProductListV2Page::actions);
        ASSERT_FALSE(cell.isEmpty());
        const QRect button = (replace ? AIProductListV2Page::replaceRect(cell.size()) : AIProductListV2Page::deleteRect(cell.size()))
                                 .translated(cell.topLeft());
        lv2pClick(page->table()->list()->listView(), button.center());
    }
    static void tapWidget(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        testkit::spin(30);
    }
    // Moves the clock past the taps' debounce.
    void lv2pLater()
    {
        // Two clocks move together: now for the time of day and the monotonic one on which taps
        // are debounced. Neither runs on by itself here, so without this a second tap on the same
        // button could be swallowed.
        now = now.addSecs(2);
        MonoClock::advanceForTest(2000);
    }
};

TEST_F(AiListV2Pages, TableShowsTheMatchedLinesAndDeletesOne)
{
    AIProductListV2Page *page = openList(lv2pLines());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->table()->count(), 3);
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("aiListV2Heading"))->text(), QStringLiteral("以下为匹配内容："));
    QStringList titles;
    // The titles are compared as one list, so their order is checked as well as their wording.
    for (const CommonListItem &c : AIProductListV2Page::headingColumns())
        titles << c.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("关键词"), QStringLiteral("商品"), QStringLiteral("数量"), QStringLiteral("单价"),
                                   QStringLiteral("金额"), QStringLiteral("单位"), QStringLiteral("状态说明"), QStringLiteral("操作")}));
    // The water took its goods' name and purchase price; the sweets show what was read.
    const HDCommonListCell water = page->getItemData(0);
    // Trimmed because the goods' text is the name, a space and the specification; without a
    // specification the space is left at the end.
    EXPECT_EQ(water.items[AIProductListV2Page::goods].text.trimmed(), QStringLiteral("矿泉水"));
    EXPECT_EQ(water.items[AIProductListV2Page::qty].text, QStringLiteral("24.0"));
    // The line was read with 0.5, but the price shown is the goods' own 0.90, and the amount
    // follows it: 24 x 0.90 = 21.60.
    EXPECT_EQ(water.items[AIProductListV2Page::prc].text, QStringLiteral("0.90 "));
    EXPECT_EQ(water.items[AIProductListV2Page::amt].text, QStringLiteral(" 21.60"));
    const HDCommonListCell sweets = page->getItemData(1);
    // The keyword keeps the quantity as read, 0, while the line itself counts as 1.0.
    EXPECT_EQ(sweets.items[AIProductListV2Page::keyword].text, QStringLiteral("进口榴莲糖  0瓶"));
    EXPECT_EQ(sweets.items[AIProductListV2Page::goods].text, QStringLiteral("进口榴莲糖"));
    EXPECT_EQ(sweets.items[AIProductListV2Page::qty].text, QStringLiteral("1.0"));
    shoot(QStringLiteral("ai_product_list_v2.png"));
    // The red "新" tag stands before the tip of every line without its goods, in the window as shot.
    const QImage rows = window->grab().toImage();
    QWidget *viewport = page->table()->list()->listView()->viewport();
    auto tagged = [&](int row) {
        // The cell is moved from the viewport's coordinates to the window's, because the grab is
        // of the whole window.
        const QRect r = page->cellRect(row, AIProductListV2Page::state).translated(viewport->mapTo(window.get(), QPoint(0, 0)));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = rows.pixelColor(x, y);
                // Strong red with little green and blue: wide enough for the smoothed edges of the
                // tag, while grey text and a white ground do not pass.
                if (c.red() > 230 && c.green() < 110 && c.blue() < 110)
                    return true;
            }
        return false;
    };
    EXPECT_FALSE(tagged(0));
    EXPECT_TRUE(tagged(1));
    EXPECT_TRUE(tagged(2));
    // The tip's text stands centred in its cell like the goods' name beside it: the middle of the
    // dark (grey) ink of both cells is on one height.
    auto inkMiddle = [&](int row, int column) {
        const QRect r = page->cellRect(row, column).translated(viewport->mapTo(window.get(), QPoint(0, 0)));
        // top keeps the first pixel row with ink and bottom the last one; their mean is the middle
        // of the text whatever its size.
        int top = -1, bottom = -1;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = rows.pixelColor(x, y);
                const int hi = std::max({c.red(), c.green(), c.blue()}), lo = std::min({c.red(), c.green(), c.blue()});
                // Dark, and with its channels close together, so the red tag in the same cell does
                // not count as ink.
                if (hi < 130 && hi - lo < 24) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    // One dark pixel settles this height; the scan goes on with the next one.
                    break;
                }
            }
        // A cell without ink gives a value far outside the tolerance of any real middle.
        return top < 0 ? -1000.0 : (top + bottom) / 2.0;
    };
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(inkMiddle(row, AIProductListV2Page::state), inkMiddle(row, AIProductListV2Page::goods), 2.5) << row;
    // One line or two, the tip's block is centred in the cell's height.
    const QRect cell(100, 40, 180, 64);
    for (const QString &tip : {QStringLiteral("有多个类似商品"), QStringLiteral("有多个规格商品，请先选择其中一个规格后再确认入库")}) {
        // 22 is the room kept free on the left. The cell runs from x = 100 to 280, so the text has
        // 122 to 280, which is 158 wide.
        const QRectF text = AIProductListV2Page::stateTextRect(cell, tip, 22);
        // The cell's middle is at 40 + 64 / 2 = 72; the tolerance admits half a pixel of rounding.
        EXPECT_NEAR(text.center().y(), QRectF(cell).center().y(), 0.51) << tip.toStdString();
        EXPECT_GE(text.left(), cell.left() + 22);
        EXPECT_LE(text.right(), QRectF(cell).right() + 0.01);
    }
    // Without this the loop above could pass with both tips on one line; the long tip must really
    // take more height.
    EXPECT_GT(AIProductListV2Page::stateTextRect(cell, QStringLiteral("有多个规格商品，请先选择其中一个规格后再确认入库"), 22).height(),
              AIProductListV2Page::stateTextRect(cell, QStringLiteral("有多个类似商品"), 22).height());

    tapAction(page, 1, false);
    EXPECT_EQ(page->table()->count(), 2);
    ASSERT_EQ(page->logic()->rows.size(), 2);
    // The cola has moved up from index 2, so the tap took away the sweets and not a neighbour.
    EXPECT_EQ(page->logic()->rows[1].product_id, 3004);
    // A tap elsewhere in the row does nothing.
    lv2pClick(page->table()->list()->listView(), page->cellRect(0, AIProductListV2Page::goods).center());
    EXPECT_EQ(page->table()->count(), 2);
    EXPECT_EQ(topPage<AIProductListV2Page>(), page);
}

// The heading, the title row and the rows are one list, 16 in on every side, that scrolls as a
// whole; a row's buttons still act after the list has scrolled.
TEST_F(AiListV2Pages, HeadingTitlesAndRowsScrollAsOneList)
{
    // 3 lines and 20 more make 23, enough to overflow the window; the last row has index 22.
    QList<AIProductModel> lines = lv2pLines();
    for (int i = 0; i < 20; ++i)
        lines << aiLine(0, "新糖果", 2, 3, false);
    AIProductListV2Page *page = openList(lines);
    ASSERT_NE(page, nullptr);
    QScrollArea *scroll = page->scrollArea();
    ASSERT_NE(scroll, nullptr);
    QWidget *body = scroll->widget();
    auto *heading = page->findChild<QLabel *>(QStringLiteral("aiListV2Heading"));
    ASSERT_NE(heading, nullptr);
    StockLineTable *table = page->table();
    EXPECT_EQ(heading->geometry().topLeft(), QPoint(16, 16));
    EXPECT_EQ(table->x(), 16);
    // QRect::right() is the last column inside the rectangle, x + width - 1, hence the extra 1
    // when the margin is worked out. The same holds for bottom() below.
    EXPECT_EQ(body->width() - table->geometry().right() - 1, 16);
    EXPECT_EQ(body->height() - table->geometry().bottom() - 1, 16);
    // The table never scrolls by itself: every row is laid out at its full height.
    QListView *lv = table->list()->listView();
    // A maximum of 0 means the inner list has nothing to scroll, so the outer area is the only
    // thing that moves.
    EXPECT_EQ(lv->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(page->cellRect(22, AIProductListV2Page::actions).isEmpty());

    // Scrolled to its end, the list has taken the heading and the title row out of sight with
    // the first rows.
    QScrollBar *bar = scroll->verticalScrollBar();
    // Makes sure there is something to scroll; otherwise setting the bar to its end would change
    // nothing.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    lv2pSettle();
    // The point is the lower edge of the heading. Above 0 in the viewport's coordinates, no part
    // of it is visible any more.
    EXPECT_LT(heading->mapTo(scroll->viewport(), QPoint(0, heading->height())).y(), 0);
    auto *title = table->findChild<QWidget *>(QStringLiteral("stockLineHeading"));
    ASSERT_NE(title, nullptr);
    EXPECT_LT(title->mapTo(scroll->viewport(), QPoint(0, title->height())).y(), 0);

    // The last row is in sight and its "删除" takes it away.
    const QRect last = page->cellRect(22, AIProductListV2Page::actions);
    // cellRect answers in the inner list's coordinates, which do not change when the outer area
    // scrolls, so the point is mapped before it is compared with what is in sight.
    const QPoint inView = lv->viewport()->mapTo(scroll->viewport(), last.center());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inView));
    tapAction(page, 22, false);
    EXPECT_EQ(page->logic()->rows.size(), 22);
    // The table's height follows its rows: after the deletion it is the title row and 22 rows,
    // with no gap left for the removed one.
    EXPECT_EQ(table->height(), CommonListTitleView::kHeight + 22 * AIProductListV2Page::kRowHeight);
}

TEST_F(AiListV2Pages, ReplacePanelTicksAGoodsAndRebuildsTheLine)
{
    AIProductListV2Page *page = openList(lv2pLines());
    ASSERT_NE(page, nullptr);
    // The panel must send a query of its own, so the count is taken before it is opened.
    const size_t lists = cloud.requestCount(kLv2pGoodsList);
    tapAction(page, 1, true);
    lv2pSettle();
    AIReplaceProductPage *replace = topPage<AIReplaceProductPage>();
    ASSERT_NE(replace, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return !replace->dispatcher()->rows.isEmpty(); }));
    EXPECT_GT(cloud.requestCount(kLv2pGoodsList), lists);
    EXPECT_EQ(lastBody(kLv2pGoodsList)["strcmp"], ""); // an unmatched line has no name: every goods
    EXPECT_EQ(replace->refresher()->itemCount(), replace->dispatcher()->rows.size());
    shoot(QStringLiteral("ai_replace_product.png"));
    // The panel is a share of the window's width, rounded to a whole pixel as the page does it.
    EXPECT_EQ(replace->width(), int(std::lround(kWindow.width() * AIReplaceProductPage::kWidthShare)));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("ai_replace_product"));

    // Without a tick the confirm button only shows the toast, and the panel stays open.
    tapWidget(replace->confirmButton());
    EXPECT_EQ(aiToast(), QStringLiteral("请选择要更换的商品"));
    EXPECT_EQ(topPage<AIReplaceProductPage>(), replace);

    // Tick the second goods by a tap on its box, then confirm.
    const ProductTransItem goods = replace->dispatcher()->rows.at(1);
    const QRect row = replace->rowRect(1);
    // The box is given relative to its row, so it is moved to the row's place in the list.
    const QRect box = AIReplaceProductCell::boxRect(row.size()).translated(row.topLeft());
    lv2pClick(replace->refresher()->listView(), QPoint(box.center().x(), box.center().y()));
    EXPECT_TRUE(replace->dispatcher()->isChosen(goods));
    // The confirm button was tapped a moment ago, so the clock has to pass the debounce before it
    // is tapped again.
    lv2pLater();
    tapWidget(replace->confirmButton());
    lv2pSettle();
    EXPECT_EQ(topPage<AIProductListV2Page>(), page);
    ASSERT_EQ(page->logic()->rows.size(), 3);
    const AIProductModel &m = page->logic()->rows[1];
    // The line keeps its place, index 1, and takes its goods from the ticked row.
    EXPECT_EQ(m.product_id, goods.id);
    EXPECT_EQ(m.name, goods.name);
    EXPECT_TRUE(m.has_product);
    EXPECT_EQ(m.user_text->product_name, QStringLiteral("进口榴莲糖")); // the recognised text stays
    EXPECT_EQ(aiToast(), QStringLiteral("更换成功"));
    EXPECT_EQ(page->getItemData(1).items[AIProductListV2Page::goods].text, goods.name + QLatin1Char(' ') + goods.product_spec);

    // Closed with the back button: nothing changes.
    lv2pLater();
    tapAction(page, 0, true);
    lv2pSettle();
    ASSERT_NE(topPage<AIReplaceProductPage>(), nullptr);
    // A pop without a result stands for the back button. The water keeps its goods, and the
    // callback must cope with an answer that holds no choice.
    IRouter::pop();
    lv2pSettle();
    EXPECT_EQ(topPage<AIProductListV2Page>(), page);
    EXPECT_EQ(page->logic()->rows[0].product_id, 3001);
}

TEST_F(AiListV2Pages, AttributeChooserStartsOnAnActiveSkuAndHandsTheChoiceBack)
{
    // Replaces the demo's goods detail, so the ids and states below are those of lv2pSpecGoods.
    cloud.setHandler(kAiDetailRaw, [](const sandbox::RecordedRequest &) { return sandbox::SandboxCloud::ok(lv2pSpecGoods()); });
    AIProductListV2Page *page = openList(lv2pLines());
    ASSERT_NE(page, nullptr);
    tapAction(page, 2, true);
    ASSERT_TRUE(testkit::waitUntil([&] { return topPage<AIChooseProductSpecView>() != nullptr; }));
    lv2pSettle();
    AIChooseProductSpecView *view = topPage<AIChooseProductSpecView>();
    EXPECT_EQ(lastBody(kAiDetailRaw)["id"], 3004);
    // Each attribute starts on its first value that an active SKU uses: red and S, together stopped.
    ASSERT_EQ(view->chips(0).size(), 2);
    EXPECT_TRUE(view->chips(0)[0]->isHighlighted());
    EXPECT_FALSE(view->chips(0)[1]->isHighlighted());
    EXPECT_TRUE(view->chips(1)[0]->isHighlighted());
    // Red is taken because red/M is on sale and S because blue/S is. Each attribute is chosen on
    // its own, and together they meet the stopped SKU 30041, so nothing can be confirmed yet.
    EXPECT_EQ(view->state().selectedSku.product_sku_id, 30041);
    EXPECT_EQ(view->shownPicture(), QStringLiteral("red.png"));
    EXPECT_FALSE(view->confirmButton()->isEnable());
    // A tap on the disabled button must neither close the chooser nor hand anything back.
    tapWidget(view->confirmButton());
    EXPECT_EQ(topPage<AIChooseProductSpecView>(), view);
    // The second value of the second attribute is M; with red it makes SKU 30042, which is on
    // sale.
    tapWidget(view->chips(1)[1]);
    EXPECT_EQ(view->state().selectedSku.product_sku_id, 30042);
    EXPECT_TRUE(view->confirmButton()->isEnable());
    shoot(QStringLiteral("ai_choose_product_spec.png"));

    // Blue with M is no SKU of the goods: nothing to confirm; blue with S is.
    tapWidget(view->chips(0)[1]);
    EXPECT_EQ(view->state().selectedSku.product_sku_id, 0);
    // The picture belongs to the colour and not to the SKU, so it changes even when the pair has
    // no SKU.
    EXPECT_EQ(view->shownPicture(), QStringLiteral("blue.png"));
    EXPECT_FALSE(view->confirmButton()->isEnable());
    // Within one attribute a tap moves the choice: S becomes highlighted and M loses it.
    tapWidget(view->chips(1)[0]);
    EXPECT_TRUE(view->chips(1)[0]->isHighlighted());
    EXPECT_FALSE(view->chips(1)[1]->isHighlighted());
    EXPECT_TRUE(view->confirmButton()->isEnable());
    tapWidget(view->confirmButton());
    lv2pSettle();
    EXPECT_EQ(topPage<AIProductListV2Page>(), page);
    const AIProductModel &m = page->logic()->rows[2];
    // The SKU's id, its number, the joined names of both values and the colour's picture all reach
    // the line from one confirmation.
    EXPECT_EQ(m.product_sku_id, 30043);
    EXPECT_EQ(m.sku_number, QStringLiteral("SP0004-3"));
    EXPECT_EQ(m.spec_detail_names, QStringLiteral("蓝色/S"));
    EXPECT_EQ(m.picture1, QStringLiteral("blue.png"));
    EXPECT_EQ(aiToast(), QStringLiteral("更换成功"));

    // Closed above the sheet: no choice comes back.
    lv2pLater();
    tapAction(page, 2, true);
    ASSERT_TRUE(testkit::waitUntil([&] { return topPage<AIChooseProductSpecView>() != nullptr; }));
    lv2pSettle();
    view = topPage<AIChooseProductSpecView>();
    // Red is chosen and then dropped with the chooser; the line must still hold blue/S from
    // before.
    tapWidget(view->chips(0)[0]);
    tapWidget(view->topArea());
    lv2pSettle();
    EXPECT_EQ(topPage<AIProductListV2Page>(), page);
    EXPECT_EQ(page->logic()->rows[2].product_sku_id, 30043);
}

// A name longer than two lines stops at the second with an ellipsis, and the header keeps its
// height for the tip and the attributes below it.
TEST_F(AiListV2Pages, AttributeChooserCutsALongNameAtTwoLines)
{
    // The shared goods with only its name replaced, so that its attributes still fill the area
    // under the header.
    Json goods = lv2pSpecGoods();
    std::string longName;
    for (int i = 0; i < 4; ++i)
        longName += "进口精选特级无糖低脂高纤维全麦饼干家庭分享超大装礼盒限定款新年特别版附赠精美收纳罐一只";
    goods["base"]["name"] = longName;
    // Where the text wraps depends on the width, so the limit is checked at both window sizes.
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        QString error;
        main = pagetest::openPageWindow(window, QStringLiteral("/ai_recognition_edit_v2"), size, &error, &routerObserver());
        ASSERT_NE(main, nullptr) << error.toStdString();
        lv2pSettle();
        // Shown directly over the entry page, without a list. The callback does nothing because no
        // choice is made here.
        AIChooseProductSpecView::show([](const SpecUnitSkuItem &) {}, goods);
        lv2pSettle();
        AIChooseProductSpecView *view = topPage<AIChooseProductSpecView>();
        ASSERT_NE(view, nullptr);
        auto *name = view->findChild<ICommonText *>(QStringLiteral("aiSpecName"));
        ASSERT_NE(name, nullptr);
        // Only the drawing is cut; the widget still holds the full name.
        EXPECT_EQ(name->plainText(), QString::fromStdString(goods["base"]["name"].get<std::string>()));
        // At such a width the text needs no wrapping, so this is the height of a single line in
        // the widget's own font.
        const int oneLine = name->heightForWidth(100000);
        // More than one line shows that the name really wraps; at most two, with 1 for rounding,
        // shows that it is cut.
        EXPECT_GT(name->heightForWidth(name->width()), oneLine) << size.width();
        EXPECT_LE(name->heightForWidth(name->width()), 2 * oneLine + 1) << size.width();
        EXPECT_LE(name->height(), 2 * oneLine + 1) << size.width();
        pagetest::shootWindow(window.get(), QStringLiteral("ai_choose_product_spec_long_name_%1.png").arg(size.width()), size);
        tapWidget(view->closeButton());
        lv2pSettle();
        // The next round opens a window of its own, so this one and its pages are taken down
        // first.
        window.reset();
        lv2pSettle();
    }
}

TEST_F(AiListV2Pages, AttributeChooserWithEveryValueStoppedOffersNothing)
{
    Json goods = lv2pSpecGoods();
    // Taken by reference, so the change reaches goods itself; with every SKU stopped there is no
    // value to start on.
    for (Json &sku : goods["spec_unit_sku_list"])
        sku["status"] = 1;
    openWindow(QStringLiteral("/ai_recognition_edit_v2"));
    // Stays empty as long as the callback is not called, which tells "no choice" from a choice
    // with id 0.
    std::optional<SpecUnitSkuItem> chosen;
    AIChooseProductSpecView::show([&chosen](const SpecUnitSkuItem &s) { chosen = s; }, goods);
    lv2pSettle();
    AIChooseProductSpecView *view = topPage<AIChooseProductSpecView>();
    ASSERT_NE(view, nullptr);
    // Chips not chosen are white with a border in the line colour.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
    };
    for (int i = 0; i < 2; ++i)
        for (AISpecChip *chip : view->chips(i)) {
            EXPECT_FALSE(chip->isHighlighted());
            const QImage face = chip->grab().toImage();
            // The middle of the top edge lies on the border.
            EXPECT_TRUE(near(face.pixelColor(face.width() / 2, 0), IColors::c_line())) << face.pixelColor(face.width() / 2, 0).name().toStdString();
            // Four pixels in from the left at half height is past the border and before the text,
            // so the chip's ground shows there.
            EXPECT_TRUE(near(face.pixelColor(4, face.height() / 2), QColor(Qt::white)));
        }
    EXPECT_FALSE(view->confirmButton()->isEnable()); // no SKU: its id would be 0
    tapWidget(view->confirmButton());
    EXPECT_FALSE(chosen.has_value());
    // A tap beside the panel leaves it open; the close button closes it without a choice.
    QWidget *layerWidget = main->topRoute()->widget();
    QTest::mouseClick(layerWidget, Qt::LeftButton, {}, QPoint(20, 300));
    lv2pSettle();
    EXPECT_EQ(topPage<AIChooseProductSpecView>(), view);
    tapWidget(view->closeButton());
    lv2pSettle();
    EXPECT_EQ(topPage<AIChooseProductSpecView>(), nullptr);
    EXPECT_FALSE(chosen.has_value());
}

// Confirming first goes back to the entry page. With an editor underneath, that page is popped and
// the editor appears; without one, the editor takes its place. Either way the editor alone is
// left, holding the confirmed lines.
TEST_F(AiListV2Pages, ConfirmOpensThePurchaseEditorWithTheLines)
{
    struct Case {
        const char *what;
        bool editorUnder;
        QStringList navigation;
    };
    const Case cases[] = {
        {"no editor open", false, {QStringLiteral("popUntil:/ai_recognition_edit_v2"), QStringLiteral("popAndPush:/pur_edit")}},
        {"editor under the entry page", true, {QStringLiteral("popUntil:/ai_recognition_edit_v2"), QStringLiteral("pop")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The rows of the table share one clock, and the earlier row's taps would still be within
        // the debounce.
        lv2pLater();
        aiNavigation.clear();
        cloud.clearRequests();
        QList<AIProductModel> lines = lv2pLines();
        // lv2pLines leaves the cola without an SKU; with an id its attribute counts as chosen, so
        // the line can go to the editor.
        lines[2].product_sku_id = 30040;
        AIProductListV2Page *page = openList(lines, c.editorUnder ? QStringLiteral("/pur_edit") : QStringLiteral("/ai_recognition_edit_v2"));
        ASSERT_NE(page, nullptr);
        tapWidget(page->confirmButton());
        // Both navigation calls must have been made before their order is compared.
        ASSERT_TRUE(testkit::waitUntil([this] { return aiNavigation.size() >= 2; }));
        lv2pSettle();
        EXPECT_EQ(aiNavigation, c.navigation);
        HDPurEditPage *editor = topPage<HDPurEditPage>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(main->routes().size(), 1u); // only the editor is left
        ChooseProductLogic *chooser = ChooseProductHelper::findChooseProductLogic(BillType::pur);
        ASSERT_NE(chooser, nullptr);
        // The sweets have no goods, so confirming creates one at the cloud; the lines arrive in
        // the editor through the chooser found above.
        ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/baseinfo/product/create") > 0; }));
        // The result is not checked here: if the time runs out, the id checks below say which
        // goods is missing.
        testkit::waitUntil([&] { return chooser->selectedProducts().size() >= 2; });
        QList<int64_t> ids;
        for (const SaleItem &s : chooser->selectedProducts())
            ids << s.product_id;
        EXPECT_TRUE(ids.contains(3001));
        EXPECT_TRUE(ids.contains(3004));
        const auto created = cloud.lastRequest("/v1/baseinfo/product/create"); // the sweets as new goods
        ASSERT_TRUE(created.has_value());
        EXPECT_NE(created->body.find("进口榴莲糖"), std::string::npos);
        // The second row must find no editor, chooser or route of the first. The window goes
        // before the shared objects its pages use, and the observer is reset last.
        window.reset();
        lv2pSettle();
        DI::reset();
        ChooseProductHelper::resetForTest();
        routerObserver().reset();
    }
}

TEST_F(AiListV2Pages, ReplaceRouteSearchesAndTakesAnAttributeOfAGoods)
{
    // The two goods differ in spec_num: the water with 0 can be ticked, the cola with 2 has to be
    // chosen through its attributes.
    cloud.setHandler(kLv2pGoodsList, [](const sandbox::RecordedRequest &r) {
        Json list = Json::array({{{"id", 3001}, {"name", "矿泉水"}, {"unit_name", "瓶"}, {"spec_num", 0}, {"sku_number", "SP0001"},
                                  {"product_sku_ids", Json::array({30010})}},
                                 {{"id", 3004}, {"name", "可乐"}, {"unit_name", "罐"}, {"spec_num", 2}, {"product_spec", "颜色/尺码"},
                                  {"product_sku_ids", Json::array({30041, 30042})}}});
        if (r.json().value("strcmp", std::string()) == "水")
            list.erase(1);
        return sandbox::SandboxCloud::ok(Json{{"total", list.size()}, {"list", list}});
    });
    cloud.setHandler(kAiDetailRaw, [](const sandbox::RecordedRequest &) { return sandbox::SandboxCloud::ok(lv2pSpecGoods()); });
    openWindow(QStringLiteral("/ai_recognition_edit_v2"));
    AIProductModel line = aiLine(3099, "可乐", 6, 1.5, false);
    // The first search takes its word from name and not from the recognised text; aiLine fills
    // only the latter, so without this the word would be empty.
    line.name = QStringLiteral("可乐");
    // Filled by the callback when the page is popped; still empty, it would mean that the page
    // never answered.
    std::optional<PopArguments> result;
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/ai_replace_product"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<AIReplaceProductSendPop>(line)),
                            NestNavID::appMain, [&result](const PopArguments &r) { result = r; });
    lv2pSettle();
    AIReplaceProductPage *replace = topPage<AIReplaceProductPage>();
    ASSERT_NE(replace, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return replace->dispatcher()->rows.size() == 2; }));
    EXPECT_EQ(lastBody(kLv2pGoodsList)["strcmp"], "可乐"); // the keyword the line was read with

    // Ticking the water, then "选规格" of the cola: the tick goes, the chooser opens.
    QListView *lv = replace->refresher()->listView();
    const QRect water = replace->rowRect(0);
    lv2pClick(lv, AIReplaceProductCell::checkRect(water.size()).translated(water.topLeft()).center());
    EXPECT_EQ(replace->dispatcher()->chosen.id, 3001);
    const QRect cola = replace->rowRect(1);
    lv2pClick(lv, AIReplaceProductCell::boxRect(cola.size()).translated(cola.topLeft()).center() + QPoint(-40, 0));
    EXPECT_EQ(replace->dispatcher()->chosen.id, 3001); // the box of a goods with attributes does nothing
    lv2pClick(lv, AIReplaceProductCell::specButtonRect(cola.size()).translated(cola.topLeft()).center());
    // Id 0 stands for no ticked goods: opening the chooser of one row drops the tick on another.
    EXPECT_EQ(replace->dispatcher()->chosen.id, 0);
    ASSERT_TRUE(testkit::waitUntil([&] { return topPage<AIChooseProductSpecView>() != nullptr; }));
    lv2pSettle();
    AIChooseProductSpecView *view = topPage<AIChooseProductSpecView>();
    tapWidget(view->chips(1)[1]); // red with M
    tapWidget(view->confirmButton());
    lv2pSettle();
    ASSERT_TRUE(result.has_value());
    // A result that carries a choice, as opposed to a plain pop of the page.
    EXPECT_FALSE(result->isEmpty);
    const auto *pop = result->paramsAs<AIReplaceProductSendPop>();
    ASSERT_NE(pop, nullptr);
    // The ids, the attribute names, the picture and the unit come from the chosen goods; the line
    // was sent with product id 3099 and the unit "瓶".
    EXPECT_EQ(pop->product.product_id, 3004);
    EXPECT_EQ(pop->product.product_sku_id, 30042);
    EXPECT_EQ(pop->product.spec_detail_names, QStringLiteral("红色/M"));
    EXPECT_EQ(pop->product.picture1, QStringLiteral("red.png"));
    EXPECT_EQ(pop->product.unit_name, QStringLiteral("罐"));
    // The quantity is the customer's own and survives the replacement.
    EXPECT_EQ(pop->product.qty, 6.0);
    EXPECT_NE(topPage<QLabel>(), nullptr); // back on the entry page
}

// A row is as high as what its box holds: a short goods keeps the least box, a two-line name over
// a two-line attribute tag grows the box so its number line stays inside, with or without "选规格".
TEST_F(AiListV2Pages, ReplaceRowsGrowWithTheirTexts)
{
    // More than two lines of each at either window size: both are cut at two.
    const QString longName = QStringLiteral("进口特级手工精选混合坚果大礼包").repeated(8);
    const QString longSpec = QStringLiteral("每盒三十小袋独立包装/原味与盐焗双拼/").repeated(8);
    // Three goods for three layouts: a short one, a long one without attributes to choose, and a
    // long one with the "选规格" button.
    cloud.setHandler(kLv2pGoodsList, [&](const sandbox::RecordedRequest &) {
        const Json list = Json::array({{{"id", 3101}, {"name", "矿泉水"}, {"unit_name", "瓶"}, {"spec_num", 0}, {"sku_number", "SP0001"}},
                                       {{"id", 3102}, {"name", longName.toStdString()}, {"unit_name", "盒"}, {"spec_num", 0},
                                        {"product_spec", longSpec.toStdString()}, {"sku_number", "SP0002"}},
                                       {{"id", 3103}, {"name", longName.toStdString()}, {"unit_name", "盒"}, {"spec_num", 2},
                                        {"product_spec", longSpec.toStdString()}, {"sku_number", "SP0003"}}});
        return sandbox::SandboxCloud::ok(Json{{"total", list.size()}, {"list", list}});
    });
    openWindow(QStringLiteral("/ai_recognition_edit_v2"));
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/ai_replace_product"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<AIReplaceProductSendPop>(aiLine(0, "坚果", 1, 1, false))));
    lv2pSettle();
    AIReplaceProductPage *replace = topPage<AIReplaceProductPage>();
    ASSERT_NE(replace, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return replace->dispatcher()->rows.size() == 3; }));
    lv2pSettle();
    shoot(QStringLiteral("ai_replace_product_tall_rows.png"));

    // The row index and whether its box has to be higher than the least height.
    const struct {
        int row;
        bool grows;
    } rows[] = {{0, false}, {1, true}, {2, true}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        const QRect rect = replace->rowRect(r.row);
        const int boxHeight = AIReplaceProductCell::boxRect(rect.size()).height();
        if (r.grows)
            EXPECT_GT(boxHeight, AIReplaceProductCell::kLeastBoxHeight);
        else
            EXPECT_EQ(boxHeight, AIReplaceProductCell::kLeastBoxHeight);
        // Painted at the height the list gives it, the cell draws nothing below its own row.
        const QColor outside(0xFF, 0x00, 0xFF);
        // 40 pixels are added below the row and filled with a colour the cell does not use, so
        // whatever is drawn past the row shows up as a changed pixel.
        QImage image(rect.width(), rect.height() + 40, QImage::Format_ARGB32);
        image.fill(outside);
        {
            // The painter lives in its own block, so painting has ended before the pixels are
            // read.
            QPainter p(&image);
            AIReplaceProductCell(replace->dispatcher()->rows.at(r.row), false, QString(), {}, {}).paint(p, QRect(QPoint(0, 0), rect.size()));
        }
        // Counts the changed pixels below the row; each comparison adds 1 when it is true and 0
        // when not.
        int strayPixels = 0;
        for (int y = rect.height(); y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                strayPixels += image.pixelColor(x, y) != outside;
        EXPECT_EQ(strayPixels, 0);
    }
}

TEST_F(AiListV2Pages, ReplaceSearchWaitsForTypingToPause)
{
    openWindow(QStringLiteral("/ai_recognition_edit_v2"));
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/ai_replace_product"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<AIReplaceProductSendPop>(aiLine(0, "香蕉", 1, 1, false))));
    lv2pSettle();
    AIReplaceProductPage *replace = topPage<AIReplaceProductPage>();
    ASSERT_NE(replace, nullptr);
    // The page's opening query is the first request; the counts below start from it.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kLv2pGoodsList) == 1; }));
    QLineEdit *field = replace->searchBar()->findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // Chinese arrives from the input method, one committed character at a time.
    for (const QString &ch : {QStringLiteral("香"), QStringLiteral("蕉")}) {
        QInputMethodEvent commit;
        commit.setCommitString(ch);
        // sendEvent delivers at once and no event loop runs between the two characters, so no
        // timer can fire before the count is read below.
        QCoreApplication::sendEvent(field, &commit);
    }
    EXPECT_EQ(replace->dispatcher()->searchText, QStringLiteral("香蕉"));
    EXPECT_EQ(cloud.requestCount(kLv2pGoodsList), 1u); // still typing
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kLv2pGoodsList) == 2; }));
    // Waits on in real time after the search, so that a second one for the other character would
    // be seen.
    testkit::spin(400);
    EXPECT_EQ(cloud.requestCount(kLv2pGoodsList), 2u); // one search for the pause
    EXPECT_EQ(lastBody(kLv2pGoodsList)["strcmp"], "香蕉");
    // A new word starts again from the first page of results.
    EXPECT_EQ(lastBody(kLv2pGoodsList)["page_num"], 1);
}

} // namespace
