// The goods tab of the real frame against the sandbox's demo shop, as the owner works it: she
// searches, filters by a category, sorts by stock, opens an item's detail to check its prices,
// corrects its stock and prints its label, then ticks goods to move, stop and delete them, shows
// the stopped goods again and reads which could not be deleted.
#include "frame_flow_fixture.h"
#include "common/utils/mono_clock.h"
#include "answers.h"

#include "ui/pages/product/edit/hd/hd_product_add_page.h"
#include "ui/pages/product/edit/hd/hd_product_add_edit_view.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/textfield/i_text_controller.h"
#include "common/utils/i_keyboard.h"

#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/popup_menu/i_popup_menu.h"
#include "router/i_router.h"
#include "ui/base/refresh_controller.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/func_module/print/preview/print_pre_view_logic.h"
#include "ui/pages/func_module/print/preview/print_pre_view_view.h"
#include "ui/pages/product/category/category_mange_view.h"
#include "ui/pages/product/category/category_tree_view.h"
#include "ui/pages/product/detail/common/product_detail_view_logic.h"
#include "ui/pages/product/detail/hd/hd_product_detail_view.h"
#include "ui/pages/product/tab/hd/hd_product_list_dialogs.h"
#include "ui/pages/product/tab/hd/hd_product_list_page.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

using frametest::FrameFlowFixture;

const std::string kGoodsFlowList = "/v1/baseinfo/product/query/list";
const std::string kGoodsFlowDetail = "/v1/baseinfo/product/query/detail/raw";
const std::string kGoodsFlowAdjust = "/v1/bill/stock/adjust/create";
const std::string kGoodsFlowMove = "/v1/baseinfo/productbatch/movetype/by/id";
const std::string kGoodsFlowStop = "/v1/baseinfo/productbatch/stop/by/id";
const std::string kGoodsFlowDelete = "/v1/baseinfo/product/delete";

class GoodsFlow : public FrameFlowFixture {
protected:
    HDProductListPage *page() const { return shown<HDProductListPage>(); }
    ProductListLogic *logic() const { return page() ? page()->logic() : nullptr; }
    // The goods tab's own list queries: the cashier's goods chooser asks the same path, 30 a page,
    // and one of its loads may come in between.
    std::vector<Json> goodsQueries() const
    {
        std::vector<Json> out;
        for (const sandbox::RecordedRequest &r : cloud.requests())
            if (r.path == kGoodsFlowList)
                if (Json body = r.json(); body.value("page_size", 0) == ProductListLogic::kPageSize)
                    out.push_back(std::move(body));
        return out;
    }
    size_t goodsCount() const { return goodsQueries().size(); }
    Json lastList() const
    {
        const std::vector<Json> all = goodsQueries();
        return all.empty() ? Json() : all.back();
    }
    // The list after a change that reloads it: one more query, its rows in.
    bool reloaded(size_t before) const
    {
        if (!testkit::waitUntil([&] { return goodsCount() > before && logic(); }, 5000))
            return false;
        // Every list query answered and handed over, so the rows are those of the last one.
        const bool answered = testkit::waitAnswered(5000, kGoodsFlowList);
        auto *rc = dynamic_cast<RefreshController *>(logic()->refreshController().get());
        const bool idle = testkit::waitUntil([&] { return rc && !rc->isRefresh() && !rc->isLoading(); }, 5000);
        testkit::spin(50);
        return answered && idle;
    }
    // The same for a change whose query carries field = value (a typed search goes out after a
    // pause, behind any reload already under way): that query sent, its rows in.
    bool reloadedWith(size_t before, const char *field, const Json &value) const
    {
        const bool sent = testkit::waitUntil([&] {
            if (goodsCount() <= before)
                return false;
            const Json last = lastList();
            return last.contains(field) && last[field] == value;
        }, 5000);
        return sent && reloaded(before);
    }
    QListView *rows() const { return page()->listView()->refresher()->listView(); }
    QRect rowRect(int index) const { return rows()->visualRect(page()->listView()->refresher()->model()->index(index, 0)); }
    // The new-goods page opened from the goods tab in the main window as the program opens it.
    HDProductAddPage *openNewGoodsForm()
    {
        openMainWindow(kFlowWindow);
        if (testing::Test::HasFatalFailure())
            return nullptr;
        openMenu(QStringLiteral("商品"), MenuMark::product);
        if (testing::Test::HasFatalFailure())
            return nullptr;
        if (!testkit::waitUntil([&] { return logic() && !logic()->products().isEmpty(); }, 8000)) {
            ADD_FAILURE() << askedPaths();
            return nullptr;
        }
        settle();
        tap(page()->addButton());
        HDProductAddPage *add = nullptr;
        if (!testkit::waitUntil([&] { return (add = onTop<HDProductAddPage>()) != nullptr; })) {
            ADD_FAILURE() << "the new-goods page did not open";
            return nullptr;
        }
        testkit::spin(IBuildPage::kTransitionMs + 50);
        settle();
        return add;
    }
    void tapRow(int index, QPoint inRow)
    {
        const QRect r = rowRect(index);
        tap(rows()->viewport(), r.topLeft() + inRow);
    }
    void tickRow(int index)
    {
        const QRect row(0, 0, rows()->viewport()->width(), HDProductListCell::kHeight);
        tapRow(index, HDProductListCell::boxRect(row).center());
    }
    // Chooses a category in the open category sheet by its name.
    void chooseCategory(const QString &name)
    {
        CategoryTreeRow *found = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] {
            for (CategoryTreeRow *r : window->findChildren<CategoryTreeRow *>())
                if (r->isVisible() && r->category() && r->category()->name == name)
                    found = r;
            return found != nullptr;
        }, 5000)) << name.toStdString();
        tap(found);
        // The closed sheet goes on the next turn of the event loop; the test's own spinning does
        // not delete it, and a sheet left behind would lend its manager to the next one.
        ASSERT_TRUE(testkit::waitUntil([&] {
            settle();
            return window->findChildren<CategoryMangeView *>().isEmpty();
        }));
    }
    void chooseBulk(const QString &entry)
    {
        tap(page()->bottomView()->bulkButton());
        IPopupMenuController *menu = page()->bottomView()->menuController();
        ASSERT_TRUE(menu->isShowing());
        ICustomButton *found = nullptr;
        for (ICustomButton *b : menu->state()->menuWidget()->findChildren<ICustomButton *>())
            if (b->label().text == entry)
                found = b;
        tap(found);
        testkit::spin(50);
    }
};

TEST_F(GoodsFlow, SearchFilterSortDetailThenBulkMoveStopAndDelete)
{
    openFrame();
    openMenu(QStringLiteral("商品"), MenuMark::product);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic() && logic()->products().size() == 10; }, 8000)) << askedPaths();
    settle();

    // A search: typed text reloads once, after the pause.
    QLineEdit *search = page()->searchBar()->findChild<QLineEdit *>();
    ASSERT_NE(search, nullptr);
    size_t before = goodsCount();
    search->setFocus();
    QInputMethodEvent typed; // Chinese comes in as the input method commits it
    typed.setCommitString(QStringLiteral("饮料"));
    QCoreApplication::sendEvent(search, &typed);
    ASSERT_TRUE(reloadedWith(before, "strcmp", "饮料"));
    testkit::spin(400); // the pause again: nothing more is asked
    EXPECT_EQ(lastList()["strcmp"], "饮料");
    ASSERT_EQ(logic()->products().size(), 3); // 绿茶饮料, 橙汁饮料, 功能饮料
    for (const ProductTransItem &r : logic()->products())
        EXPECT_TRUE(r.name.contains(QStringLiteral("饮料"))) << r.name.toStdString();
    before = goodsCount();
    search->selectAll();
    QTest::keyClick(search, Qt::Key_Backspace);
    ASSERT_TRUE(reloadedWith(before, "strcmp", ""));
    testkit::spin(400);
    EXPECT_EQ(lastList()["strcmp"], "");

    // A category from the category sheet.
    before = goodsCount();
    tap(page()->categoryButton());
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<CategoryMangeView>() != nullptr; }));
    chooseCategory(QStringLiteral("零食"));
    ASSERT_TRUE(reloaded(before));
    EXPECT_EQ(lastList()["product_type_id"], 1002);
    EXPECT_EQ(lastList()["hide_stop"], true);
    EXPECT_EQ(logic()->productTrans.total, 12);
    EXPECT_EQ(page()->categoryButton()->label().text, QStringLiteral("零食 ›"));

    // Sorted by stock: up, as the icon shows.
    before = goodsCount();
    tap(page()->sortIcon());
    ASSERT_TRUE(reloaded(before));
    EXPECT_EQ(lastList()["sorting_type"], 4);
    EXPECT_EQ(page()->sortIconName(), QStringLiteral("icon_sort_asc"));
    ASSERT_GE(logic()->products().size(), 2);
    EXPECT_LE(logic()->products()[0].sum_stock, logic()->products()[1].sum_stock);
    EXPECT_EQ(logic()->products()[0].name, QStringLiteral("混合坚果")); // 18, the least in stock

    // The detail of the first row: its prices, a corrected stock, its label.
    const ProductTransItem first = logic()->products()[0];
    before = count(kGoodsFlowDetail);
    tapRow(0, QPoint(rowRect(0).width() - 40, HDProductListCell::kHeight / 2));
    ASSERT_TRUE(waitCount(kGoodsFlowDetail, before + 1));
    HDProductDetailView *detail = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] {
        return (detail = shown<HDProductDetailView>()) && detail->logic()->productDetail.base.id == first.id;
    }, 5000));
    settle();
    const QList<QPair<QString, QString>> prices = detail->pricePairs();
    EXPECT_EQ(prices, (QList<QPair<QString, QString>>{{QStringLiteral("零售价"), QStringLiteral("39.90")},
                                                       {QStringLiteral("进货价"), QStringLiteral("26.00")},
                                                       {QStringLiteral("会员价"), QStringLiteral("35.90")}}));
    EXPECT_TRUE(detail->stockView()->curText().startsWith(QStringLiteral("18.0"))) << detail->stockView()->curText().toStdString();
    detail->stockView()->tapCurrentStock();
    ITextFieldAlertView *stockAlert = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (stockAlert = shown<ITextFieldAlertView>()) != nullptr; }));
    QLineEdit *stockEdit = stockAlert->findChild<QLineEdit *>();
    ASSERT_NE(stockEdit, nullptr);
    stockEdit->setFocus();
    stockEdit->selectAll();
    QTest::keyClicks(stockEdit, QStringLiteral("20"));
    before = goodsCount();
    const size_t detailsBefore = count(kGoodsFlowDetail);
    tap(stockAlert->rightButton());
    ASSERT_TRUE(waitCount(kGoodsFlowAdjust, 1));
    const Json adjust = cloud.lastRequest(kGoodsFlowAdjust)->json();
    EXPECT_DOUBLE_EQ(adjust["base"]["actual_qty"].get<double>(), 20);
    EXPECT_DOUBLE_EQ(adjust["base"]["diff_qty"].get<double>(), 2);
    EXPECT_TRUE(testkit::waitUntil([&] { return toastText() == QStringLiteral("库存修改成功!"); }));
    // After the adjustment the detail asks for its goods again, and that reply refreshes the list behind it.
    ASSERT_TRUE(waitCount(kGoodsFlowDetail, detailsBefore + 1));
    EXPECT_EQ(cloud.lastRequest(kGoodsFlowDetail)->json()["id"], first.id);
    EXPECT_TRUE(reloaded(before)) << "the list refreshes behind the detail";
    detail = shown<HDProductDetailView>();
    ASSERT_NE(detail, nullptr);
    tap(detail->printButton());
    PrintPreViewView *preview = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (preview = shown<PrintPreViewView>()) != nullptr; }, 5000));
    ASSERT_EQ(preview->logic()->labelRows().size(), 1);
    EXPECT_EQ(preview->logic()->labelRows()[0].id, first.id);
    EXPECT_EQ(preview->logic()->labelRows()[0].bar_code, QStringLiteral("6954728038521"));
    IRouter::pop();
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<PrintPreViewView>() == nullptr; }));
    detail = shown<HDProductDetailView>();
    if (detail)
        tap(detail->backButton());
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDProductDetailView>() == nullptr; }));
    settle();

    // Two goods ticked and moved to 日用品; the list reloads and they stay ticked.
    tickRow(0);
    tickRow(1);
    const int64_t a = logic()->products()[0].id, b = logic()->products()[1].id;
    ASSERT_EQ(logic()->selectedIds(), (QList<int64_t>{a, b}));
    EXPECT_EQ(page()->bottomView()->countLabel()->text(), QStringLiteral("已选2个"));
    chooseBulk(QStringLiteral("移至分类"));
    HDMoveCategoryDialog *move = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (move = shown<HDMoveCategoryDialog>()) != nullptr; }));
    move->chooseTarget();
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<CategoryMangeView>() != nullptr; }));
    chooseCategory(QStringLiteral("日用品"));
    before = goodsCount();
    tap(shown<HDMoveCategoryDialog>()->sureButton());
    ASSERT_TRUE(waitCount(kGoodsFlowMove, 1));
    EXPECT_EQ(cloud.lastRequest(kGoodsFlowMove)->json(), (Json{{"target_type_id", 1003}, {"id_list", {a, b}}}));
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDMoveCategoryDialog>() == nullptr; }));
    ASSERT_TRUE(reloaded(before));
    EXPECT_EQ(logic()->selectedIds(), (QList<int64_t>{a, b}));

    // Stopped by their ids; with "隐藏停用" ticked they are gone from the whole list, unticked they show.
    before = goodsCount();
    tap(page()->categoryButton());
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<CategoryMangeView>() != nullptr; }));
    chooseCategory(QStringLiteral("全部类别"));
    ASSERT_TRUE(reloaded(before));
    chooseBulk(QStringLiteral("启用/停用"));
    HDStartProductDialog *startStop = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (startStop = shown<HDStartProductDialog>()) != nullptr; }));
    tap(startStop->statusCell()->valueBox());
    ASSERT_TRUE(testkit::waitUntil([&] { return startStop->statusCell()->optionRows().size() == 2; }));
    tap(startStop->statusCell()->optionRows()[1]);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->startStopStatus().id == 2; }));
    testkit::spin(200);
    before = goodsCount();
    tap(shown<HDStartProductDialog>()->sureButton());
    ASSERT_TRUE(waitCount(kGoodsFlowStop, 1));
    EXPECT_EQ(cloud.lastRequest(kGoodsFlowStop)->json(), (Json{{"id_list", {a, b}}}));
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDStartProductDialog>() == nullptr; }));
    ASSERT_TRUE(reloaded(before));
    EXPECT_TRUE(logic()->selectedIds().isEmpty());
    EXPECT_EQ(logic()->productTrans.total, 48);
    before = goodsCount();
    tap(page()->hideStopCell());
    ASSERT_TRUE(reloaded(before));
    EXPECT_EQ(lastList()["hide_stop"], false);
    EXPECT_EQ(logic()->productTrans.total, 50);

    // Two ticked and deleted: one has bills, and the result dialog names it.
    tickRow(0);
    tickRow(1);
    const QString kept = logic()->products()[1].name;
    cloud.setData(kGoodsFlowDelete, Json{{"success_count", 1}, {"failed_count", 1},
                                         {"failed_products", Json::array({{{"name", kept.toStdString()}, {"reason", "存在销售单"}}})}});
    chooseBulk(QStringLiteral("删除"));
    ICommonAlertView *ask = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (ask = shown<ICommonAlertView>()) != nullptr; }));
    tap(ask->rightButton());
    ASSERT_TRUE(waitCount(kGoodsFlowDelete, 1));
    HDFailedProductView *failed = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (failed = shown<HDFailedProductView>()) != nullptr; }, 5000));
    testkit::spin(100);
    EXPECT_TRUE(failed->resultLabel()->text().contains(QStringLiteral("1"))) << failed->resultLabel()->text().toStdString();
    ASSERT_EQ(failed->lineTexts().size(), 1);
    EXPECT_TRUE(failed->lineTexts()[0].contains(kept)) << failed->lineTexts()[0].toStdString();
    EXPECT_TRUE(failed->lineTexts()[0].contains(QStringLiteral("存在销售单")));
    tap(failed->okButton());
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDFailedProductView>() == nullptr; }));
}

} // namespace

namespace {

// In the program's own main window: a typed search and its clear button. The press on the ✕ is the
// button's, so the window does not take the focus (and the button) away before the release.
TEST_F(GoodsFlow, TheSearchClearButtonEmptiesTheTypedCodeAndReloadsEveryGoods)
{
    openMainWindow(kFlowWindow);
    openMenu(QStringLiteral("商品"), MenuMark::product);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic() && logic()->products().size() == 10; }, 8000)) << askedPaths();
    settle();
    ISearchBar *bar = page()->searchBar();
    QLineEdit *search = bar->findChild<QLineEdit *>();
    ASSERT_NE(search, nullptr);
    tap(search);
    ASSERT_TRUE(search->hasFocus());
    size_t before = goodsCount();
    for (QChar c : QStringLiteral("695260")) {
        keyMs += 300; // typed by hand, not at a scanner's pace
        QTest::keyClick(search, c.toLatin1());
    }
    ASSERT_TRUE(reloadedWith(before, "strcmp", "695260"));
    EXPECT_EQ(search->text(), QStringLiteral("695260"));
    ASSERT_TRUE(bar->isClearShown());

    before = goodsCount();
    tap(bar, bar->clearRect().center());
    EXPECT_EQ(search->text(), QString());
    EXPECT_EQ(logic()->searchText(), QString());
    EXPECT_TRUE(search->hasFocus()); // the focus stays in the field
    EXPECT_FALSE(bar->isClearShown());
    ASSERT_TRUE(reloadedWith(before, "strcmp", ""));
    EXPECT_EQ(logic()->products().size(), 10);
}

TEST_F(GoodsFlow, TheListKeepsTheScannerAfterTheNewGoodsPageCloses)
{
    openFrame();
    openMenu(QStringLiteral("商品"), MenuMark::product);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic() && !logic()->products().isEmpty(); }, 8000)) << askedPaths();
    settle();
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::productList; }));

    tap(page()->addButton());
    HDProductAddPage *add = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (add = onTop<HDProductAddPage>()) != nullptr; }));
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::productEdit; }));
    testkit::spin(IBuildPage::kTransitionMs + 50);

    // Back without a change: the page closes and the list has its scanner again.
    QWidget *back = nullptr;
    for (QWidget *w : add->findChildren<QWidget *>(QStringLiteral("navLead")))
        if (w->isVisible())
            back = w;
    ASSERT_NE(back, nullptr);
    tap(back);
    if (ICustomButton *leave = alertButton(QStringLiteral("确定")))
        tap(leave);
    ASSERT_TRUE(testkit::waitUntil([&] { return onTop<HDProductAddPage>() == nullptr; }));
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::productList; }))
        << enumName(IKeyEventHandlerBinding::currentType()).toStdString();
    const size_t before = goodsCount();
    const QString code = QStringLiteral("6952601815900");
    scan(code);
    EXPECT_EQ(logic()->searchText(), code);
    EXPECT_TRUE(reloaded(before));
}

// In the main window as the program opens it, the clerk types a name on the new-goods page,
// then drags the form up with her finger to reach the prices: the list scrolls and the keyboard
// goes away (the name field gives up its focus). Dragging the list's bar with the mouse does the same.
TEST_F(GoodsFlow, DraggingTheNewGoodsFormPutsTheKeyboardAway)
{
    HDProductAddPage *add = nullptr;
    ASSERT_NO_FATAL_FAILURE(add = openNewGoodsForm());
    QLineEdit *name = add->form()->nameCell()->editor();
    ASSERT_NE(name, nullptr);
    tap(name);
    QTest::keyClicks(name, QStringLiteral("abc"));
    ASSERT_TRUE(name->hasFocus());

    auto *scroll = add->form()->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    QWidget *viewport = scroll->viewport();
    QScrollBar *bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the form fits the window: nothing to drag";
    // The touch keyboard's plug-in call is recorded: it is how the keyboard goes away.
    const KeyboardBridge::Call kept = KeyboardBridge::instance().disableKeyboard;
    int hides = 0;
    KeyboardBridge::instance().disableKeyboard = [&hides](const QString &, KeyboardBridge::Next) { ++hides; };
    static QPointingDevice *finger = QTest::createTouchDevice();
    // A finger on the form, put down and then moved up; within the offscreen screen, which is
    // smaller than the window, so that the touch finds its window.
    const QPoint from = viewport->mapFrom(window.get(), QPoint(700, 450));
    ASSERT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(viewport->mapToGlobal(from - QPoint(0, 300))));
    ASSERT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(viewport->mapToGlobal(from)));
    now = now.addSecs(5);
    MonoClock::advanceForTest(5000); // taps are debounced on the monotonic clock
    QTest::touchEvent(viewport, finger).press(0, from, viewport);
    testkit::spin(10);
    const int hidesOnPress = hides;
    for (int i = 1; i <= 12; ++i) {
        QTest::touchEvent(viewport, finger).move(0, from - QPoint(0, 25 * i), viewport);
        testkit::spin(16);
    }
    QTest::touchEvent(viewport, finger).release(0, from - QPoint(0, 300), viewport);
    testkit::spin(50);
    EXPECT_EQ(hidesOnPress, 0); // a finger put down is no drag
    EXPECT_EQ(hides, 1);
    EXPECT_GT(bar->value(), 0);
    EXPECT_FALSE(name->hasFocus());
    savePicture(QStringLiteral("product_add_dragged_1366.png"));

    // Back in the name field, the clerk drags the bar's handle down with the mouse.
    QScroller::scroller(viewport)->stop();
    bar->setValue(0);
    tap(name);
    ASSERT_TRUE(name->hasFocus());
    hides = 0;
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    opt.singleStep = bar->singleStep();
    const QPoint handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar).center();
    now = now.addSecs(5);
    MonoClock::advanceForTest(5000); // taps are debounced on the monotonic clock
    QTest::mousePress(bar, Qt::LeftButton, {}, handle);
    QTest::mouseMove(bar, handle + QPoint(0, 120));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, handle + QPoint(0, 120));
    testkit::spin(30);
    KeyboardBridge::instance().disableKeyboard = kept;
    EXPECT_EQ(hides, 1);
    EXPECT_GT(bar->value(), 0);
    EXPECT_FALSE(name->hasFocus());
}

// In the main window, the clerk clicks the name field of the new-goods form, then drags the form
// up with the mouse from that field: it scrolls and the keyboard goes away once. The press reaches
// the field at once (it takes the focus before the button comes up) and a click scrolls nothing.
TEST_F(GoodsFlow, TheNewGoodsFormDragsWithTheMouseAndAPressInItActsAtOnce)
{
    HDProductAddPage *add = nullptr;
    ASSERT_NO_FATAL_FAILURE(add = openNewGoodsForm());
    ASSERT_NE(add, nullptr);
    auto *scroll = add->form()->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    QWidget *viewport = scroll->viewport();
    QScrollBar *bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the form fits the window: nothing to drag";
    QLineEdit *name = add->form()->nameCell()->editor();
    ASSERT_NE(name, nullptr);

    const QPoint at = name->rect().center();
    now = now.addSecs(5);
    MonoClock::advanceForTest(5000); // taps are debounced on the monotonic clock
    QTest::mousePress(name, Qt::LeftButton, {}, at);
    EXPECT_TRUE(name->hasFocus());
    QTest::mouseRelease(name, Qt::LeftButton, {}, at);
    testkit::spin(30);
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(bar->value(), 0);

    const KeyboardBridge::Call kept = KeyboardBridge::instance().disableKeyboard;
    int hides = 0;
    KeyboardBridge::instance().disableKeyboard = [&hides](const QString &, KeyboardBridge::Next) { ++hides; };
    const QPoint from = name->mapTo(viewport, at);
    now = now.addSecs(5);
    MonoClock::advanceForTest(5000); // taps are debounced on the monotonic clock
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    testkit::spin(10);
    const int hidesOnPress = hides; // the field's own, as on any press in it
    for (int i = 1; i <= 12; ++i) {
        QTest::mouseMove(viewport, from - QPoint(0, 25 * i));
        testkit::spin(16);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from - QPoint(0, 300));
    testkit::spin(50);
    KeyboardBridge::instance().disableKeyboard = kept;
    EXPECT_EQ(hides - hidesOnPress, 1);
    // A 300-unit drag scrolls 150 or, on a form shorter than that, to its end.
    EXPECT_GE(bar->value(), std::min(150, bar->maximum())) << bar->maximum();
    EXPECT_FALSE(name->hasFocus());
    savePicture(QStringLiteral("product_add_mouse_dragged_1366.png"));
}

} // namespace
