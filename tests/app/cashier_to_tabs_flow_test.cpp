// From the cashier to the other tabs of the real main window, started by the program's own start-up
// against the sandbox's demo shop: the goods tab shows the stock the cashier's sales left once it is
// pulled down, and with goods in the cart the side menu asks before leaving, its highlight
// staying on 收银 while the clerk stays.
#include "frame_flow_fixture.h"

#include "ui/base/refresh_controller.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/view/cashier_success_view.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/product/tab/common/product_list_logic.h"
#include "ui/pages/product/tab/hd/hd_product_list_page.h"

#include <QDir>
#include <QVariantAnimation>
#include <cmath>

namespace {

using frametest::FrameFlowFixture;

const std::string kToTabsGoodsList = "/v1/baseinfo/product/query/list";
const std::string kToTabsSaleCreate = "/v1/bill/sale/create";
const QString kToTabsLeaveQuestion = QStringLiteral("离开收银台将清空已添加的内容，确定离开吗？");

class CashierToTabsFlow : public FrameFlowFixture {
protected:
    HDTabCashierPage *cashier() const { return window ? window->findChild<HDTabCashierPage *>() : nullptr; }
    int cartLines() const { return cashier() && cashier()->logic() ? int(cashier()->logic()->sale().items.size()) : -1; }
    HDProductListPage *goodsPage() const { return shown<HDProductListPage>(); }

    void shootStep(const QString &name) { savePicture(QStringLiteral("cashier_to_tabs_") + name + QStringLiteral(".png")); }
    // The main window for the stored sign-in, on the cashier with its goods and keys ready.
    void openOnTheCashier()
    {
        openMainWindow(kFlowWindow);
        if (HasFatalFailure())
            return;
        ASSERT_NE(cashier(), nullptr);
        ChooseProductLogic *chooser = cashier()->logic()->saleChooser();
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(testkit::waitUntil([&] {
            return cashier()->isVisible() && cashier()->logic()->retailCompany.id > 0 && !chooser->isLoadingProducts() &&
                   !chooser->products().isEmpty();
        })) << askedPaths();
        waitCashierKeys();
        settle();
    }
    void waitCashierKeys()
    {
        ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::cashierHome; }, 3000))
            << enumName(IKeyEventHandlerBinding::currentType()).toStdString();
    }
    void scanIntoCart(const QString &code, int lines)
    {
        scan(code);
        ASSERT_TRUE(testkit::waitUntil([&] { return cartLines() == lines; })) << code.toStdString() << " lines " << cartLines();
        testkit::spin(30);
    }
    // Enter opens the collect panel; its keypad's confirm key takes the amount due in cash.
    void payInCash()
    {
        const size_t saved = count(kToTabsSaleCreate);
        keyMs += 400; // hot keys need a pause after the scanner's last key
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        HDCollectMoneyView *collect = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] { return (collect = shown<HDCollectMoneyView>()) != nullptr; }));
        testkit::spin(IBuildPage::kTransitionMs + 50);
        auto *keys = collect->findChild<INumberKeyboardView *>(QStringLiteral("collectCashKeyboard"));
        ASSERT_NE(keys, nullptr);
        tap(keys, keys->keyRect(QStringLiteral("sure")).center().toPoint());
        ASSERT_TRUE(waitCount(kToTabsSaleCreate, saved + 1)) << askedPaths();
        ASSERT_TRUE(testkit::waitUntil([this] { return cartLines() == 0 && !shown<HDCollectMoneyView>(); }, 5000));
        // The success view goes by itself; the menu takes taps again after it.
        ASSERT_TRUE(testkit::waitUntil([&] { return shown<CashierSuccessView>() == nullptr; }, 8000));
        testkit::spin(200);
        waitCashierKeys();
    }
    // The goods tab's own list queries (the cashier's chooser asks the same path, 30 a page).
    size_t goodsListQueries() const
    {
        size_t n = 0;
        for (const sandbox::RecordedRequest &r : cloud.requests())
            if (r.path == kToTabsGoodsList && r.json().value("page_size", 0) == ProductListLogic::kPageSize)
                ++n;
        return n;
    }
    // The goods list shown with the rows of its last query.
    void waitGoodsRows()
    {
        ASSERT_TRUE(testkit::waitUntil([&] { return goodsPage() && !goodsPage()->logic()->products().isEmpty(); })) << askedPaths();
        ASSERT_TRUE(testkit::waitAnswered(5000, kToTabsGoodsList));
        settle();
    }
    double cloudStock(int64_t goodsId)
    {
        const Json rows = demo.answer(kToTabsGoodsList, {{"page_num", 1}, {"page_size", 100}, {"hide_stop", true}})["data"]["list"];
        for (const Json &r : rows)
            if (r.value("id", int64_t(0)) == goodsId)
                return r.value("sum_stock", -1.0);
        return -1;
    }
    // The stock the goods page shows in the row of the goods (empty when the row is not shown).
    QString shownStock(int64_t goodsId) const
    {
        HDProductListPage *page = goodsPage();
        if (!page)
            return QString();
        for (int i = 0; i < page->logic()->products().size(); ++i) {
            const HDProductListCell cell = page->listView()->cellAt(i);
            if (cell.item.id == goodsId)
                return cell.stockText(cell.getCurrentUnit(page->logic()));
        }
        return QString();
    }
    int menuIndex(const QString &title) const
    {
        const QList<IMenu> menus = frame()->logic()->menus();
        for (int i = 0; i < menus.size(); ++i)
            if (menus[i].title == title)
                return i;
        return -1;
    }
    ICommonAlertView *leaveQuestion() const
    {
        for (ICommonAlertView *a : window->findChildren<ICommonAlertView *>())
            if (auto *text = qobject_cast<ICommonText *>(a->messageView()); a->isVisible() && text && text->plainText() == kToTabsLeaveQuestion)
                return a;
        return nullptr;
    }
    // Whether the side menu draws the tab at index highlighted (its tint over the bar's colour).
    bool drawnHighlighted(int index) const
    {
        MainstayTabColumn *col = frame()->tabBar()->column();
        const QImage shot = col->tabColumn()->grab().toImage();
        const QRectF r = col->tabRect(index);
        return shot.pixelColor(QPoint(int(r.left()) + 20, int(r.top()) + 4)) != QColor(0x1E, 0x28, 0x33);
    }
};

TEST_F(CashierToTabsFlow, GoodsTabShowsTheStockASaleLeftWhenPulled)
{
    openOnTheCashier();
    if (HasFatalFailure())
        return;

    // The goods tab opened once before any sale; a goods item of its first page with a barcode.
    openMenu(QStringLiteral("商品"), MenuMark::product);
    waitGoodsRows();
    if (HasFatalFailure())
        return;
    ProductTransItem goods;
    for (const ProductTransItem &p : goodsPage()->logic()->products())
        if (goods.id == 0 && !p.bar_code.isEmpty() && p.unit_list.size() == 1 && p.unit_list[0].is_weighing == 0 && p.sum_stock >= 2 &&
            p.sum_stock == std::floor(p.sum_stock))
            goods = p; // one unit sold by the piece: a scan adds one to the cart
    ASSERT_GT(goods.id, 0);
    const double stock = cloudStock(goods.id);
    ASSERT_EQ(stock, goods.sum_stock);
    EXPECT_EQ(shownStock(goods.id), QString::number(stock));
    shootStep(QStringLiteral("1_goods_before"));

    // Each sale at the cashier, then the goods tab again: it shows the list it had until the clerk
    // pulls it down, and then what is left.
    for (int sold = 1; sold <= 2; ++sold) {
        SCOPED_TRACE(sold);
        ASSERT_NE(openCashierTab(), nullptr);
        // The cashier's goods may reload as it shows again; the scanner is read once they are in.
        ChooseProductLogic *chooser = cashier()->logic()->saleChooser();
        ASSERT_TRUE(testkit::waitUntil([&] { return !chooser->isLoadingProducts() && !LoadingManager::currentBox(); }, 5000));
        scanIntoCart(goods.bar_code, 1);
        payInCash();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(cloudStock(goods.id), stock - sold);

        const size_t queries = goodsListQueries();
        openMenu(QStringLiteral("商品"), MenuMark::product);
        ASSERT_TRUE(testkit::waitUntil([&] { return goodsPage() != nullptr; }));
        settle();
        EXPECT_EQ(goodsListQueries(), queries) << "a sale marks only the reports and the member pages";
        EXPECT_EQ(shownStock(goods.id), QString::number(stock - sold + 1));
        auto *pull = dynamic_cast<RefreshController *>(goodsPage()->logic()->refreshController().get());
        ASSERT_NE(pull, nullptr);
        pull->requestRefresh();
        ASSERT_TRUE(testkit::waitUntil([&] { return goodsListQueries() > queries; }, 5000)) << "the pull asked nothing";
        waitGoodsRows();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(testkit::waitUntil([&] { return shownStock(goods.id) == QString::number(stock - sold); }, 3000))
            << shownStock(goods.id).toStdString() << " shown, " << stock - sold << " left";
        shootStep(QStringLiteral("%1_goods_after_sale_%2").arg(sold + 1).arg(sold));
    }
}

TEST_F(CashierToTabsFlow, StayingAtTheCashierKeepsTheMenuOnIt)
{
    openOnTheCashier();
    if (HasFatalFailure())
        return;
    const int cashierTab = menuIndex(QStringLiteral("收银"));
    ASSERT_GE(cashierTab, 0);
    // A look at the orders first and back, as a shop does during the day (the frame rebuilds its
    // menu with each switch).
    openMenu(QStringLiteral("订单"), MenuMark::sale);
    ASSERT_NE(openCashierTab(), nullptr);
    scanIntoCart(QStringLiteral("6952601815900"), 1); // 矿泉水
    MainstayTabColumn *col = frame()->tabBar()->column();
    ASSERT_TRUE(drawnHighlighted(cashierTab));

    for (const QString &title : {QStringLiteral("商品"), QStringLiteral("订单")}) {
        SCOPED_TRACE(title.toStdString());
        const int other = menuIndex(title);
        ASSERT_GE(other, 0);
        col = frame()->tabBar()->column();
        // The tap only asks: the cashier's indicator neither moves nor springs again meanwhile.
        ASSERT_TRUE(testkit::waitUntil([&] { return col->indicatorScale() == 1.0; }));
        int springs = 0;
        const QMetaObject::Connection watch = QObject::connect(
            col->indicatorSpring(), &QAbstractAnimation::stateChanged, col,
            [&springs](QAbstractAnimation::State s) { springs += s == QAbstractAnimation::Running; });
        tap(col->tabColumn(), col->tabRect(other).center().toPoint());
        ASSERT_TRUE(testkit::waitUntil([&] { return leaveQuestion() != nullptr; })) << "no question before leaving";
        EXPECT_EQ(springs, 0) << "the cashier's indicator sprang again under the question";
        EXPECT_EQ(col->selectedIndex(), cashierTab);
        EXPECT_EQ(col->indicatorScale(), 1.0);
        EXPECT_TRUE(drawnHighlighted(cashierTab));
        EXPECT_FALSE(drawnHighlighted(other));
        shootStep(QStringLiteral("leave_asked_") + (title == QStringLiteral("商品") ? "goods" : "orders"));
        ASSERT_EQ(leaveQuestion()->leftButton()->label().text, QStringLiteral("取消"));
        tap(leaveQuestion()->leftButton());
        ASSERT_TRUE(testkit::waitUntil([&] { return leaveQuestion() == nullptr; }));
        testkit::spin(300);
        EXPECT_EQ(springs, 0) << "declining moved the highlight";
        QObject::disconnect(watch);
        shootStep(QStringLiteral("stayed_") + (title == QStringLiteral("商品") ? "goods" : "orders"));

        EXPECT_EQ(frame()->logic()->menu().mark, MenuMark::cashier);
        EXPECT_EQ(cartLines(), 1) << "the cart stays";
        EXPECT_TRUE(cashier()->isVisible());
        col = frame()->tabBar()->column();
        EXPECT_EQ(frame()->tabBar()->selectedIndex(), cashierTab);
        EXPECT_EQ(col->selectedIndex(), cashierTab);
        EXPECT_TRUE(drawnHighlighted(cashierTab));
        EXPECT_FALSE(drawnHighlighted(other)) << "the menu marks a tab that is not shown";
    }

    // Leaving confirmed: the goods tab with its mark, the cart emptied.
    const int goodsTab = menuIndex(QStringLiteral("商品"));
    tap(col->tabColumn(), col->tabRect(goodsTab).center().toPoint());
    ASSERT_TRUE(testkit::waitUntil([&] { return leaveQuestion() != nullptr; }));
    ASSERT_EQ(leaveQuestion()->rightButton()->label().text, QStringLiteral("确定"));
    tap(leaveQuestion()->rightButton());
    ASSERT_TRUE(testkit::waitUntil([&] { return frame()->logic()->menu().mark == MenuMark::product; }));
    testkit::spin(300);
    col = frame()->tabBar()->column();
    EXPECT_EQ(col->selectedIndex(), goodsTab);
    EXPECT_TRUE(drawnHighlighted(goodsTab));
    EXPECT_FALSE(drawnHighlighted(cashierTab));
    EXPECT_EQ(cartLines(), 0);
    shootStep(QStringLiteral("left_for_goods"));
}

} // namespace
