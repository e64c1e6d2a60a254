// Suspending and taking back sales at the desktop cashier: the suspend button and its badge, the
// single sale taken back at once, the list panel (cards, Esc, no other key), taking back with
// lines in the cart (asked first, also from the limit alert "去删除"), deleting, the 51st refused;
// and the picture of the list under <build>/pictures/.
#include "../../hd/cashier_page_fixture.h"
#include "common/utils/mono_clock.h"

#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/cashier/common/view/wait_finish_sale_page.h"
#include "ui/pages/cashier/hd/hd_bottom_bar_view.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include "pictures.h"

namespace {

using namespace cashierpagetest;

// Sales enter the list in two ways: suspend() goes through the real F4 key, one sale at a time,
// while keepSuspended() writes the list directly when a test needs many. The helpers that use
// ASSERT return void, as GoogleTest requires, and a failed ASSERT leaves only the helper, not the
// test that called it.
class WaitSaleList : public CashierPageFixture {
protected:
    // Suspends a sale of the given lines through F4.
    void suspend(const QList<SaleItem> &lines)
    {
        // The cart must hold its lines before F4 is pressed: on an empty cart the same key takes a
        // suspended sale back instead.
        putCart(lines);
        ASSERT_TRUE(waitLines(int(lines.size())));
        // Counted first so that the helper can be called repeatedly: a second call waits for the
        // list to go from 1 to 2.
        const int before = int(logic->waitFinishSales().size());
        key(Qt::Key_F4);
        ASSERT_TRUE(testkit::waitUntil([&] { return logic->waitFinishSales().size() == before + 1; }));
        ASSERT_TRUE(waitLines(0));
        now = now.addSecs(60); // each suspension its own time
        MonoClock::advanceForTest(60000); // taps are debounced on the monotonic clock
    }
    // Null whenever the list is not found on top, so the tests use it to check both opening and
    // closing.
    WaitFinishSalePage *list() const { return top<WaitFinishSalePage>(); }
    // Gives an empty string when there is no alert or its message is not an ICommonText, so
    // comparing with a real message also proves that an alert is open.
    QString alertMessage() const
    {
        ICommonAlertView *a = alert();
        if (!a)
            return QString();
        auto *text = qobject_cast<ICommonText *>(a->messageView());
        return text ? text->plainText() : QString();
    }
    // Makes n suspended sales at once, as a long day leaves them.
    void keepSuspended(int n)
    {
        QList<Sale> sales;
        for (int i = 0; i < n; ++i) {
            // Starts from a copy of the current sale, so the cashier must be open before this is
            // called.
            Sale s = logic->sale();
            // Product ids repeat every five sales: index 3 gives 3004, index 5 gives 3001 again.
            // The names keep the full index and stay distinct.
            s.items = {cartLine(3001 + i % 5, QStringLiteral("商品%1").arg(i), 1, 2)};
            s.sum_qty = 1;
            s.base.total_amt = 2;
            // The index becomes a two-digit minute, 7 giving 09:07:00. It must stay below 60 to be
            // a valid time, and as each time is unique a card can be matched to its sale by it.
            s.base.create_at = QStringLiteral("2026-12-15 09:%1:00").arg(i, 2, 10, QLatin1Char('0'));
            sales << s;
        }
        logic->waitFinishSales = sales;
        logic->_cacheWaitFinishSale();
        // Comes after the list is replaced, so that the badge is built from the new count.
        page->bottomBar()->rebuild();
    }
};

TEST_F(WaitSaleList, CardTexts)
{
    Sale walkIn;
    walkIn.base.company_is_sys = 1;
    walkIn.base.company_name = QStringLiteral("零售客户");
    walkIn.base.create_at = QStringLiteral("2026-12-15 10:30:00");
    walkIn.base.total_amt = 12;
    walkIn.sum_qty = 3;
    // Two decimals are set for both prices and quantities before any text is made: the amount 12
    // then reads 12.00, while the quantity 3 still reads 3.
    SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
    // The system customer gives no member text even though its name is filled in.
    EXPECT_EQ(WaitFinishSaleCell::memberText(walkIn), QString());
    EXPECT_EQ(WaitFinishSaleCell::timeText(walkIn), QStringLiteral("挂单时间：2026-12-15 10:30:00"));
    EXPECT_EQ(WaitFinishSaleCell::summaryText(walkIn), QStringLiteral("共3件，￥12.00"));
    Sale member = walkIn;
    member.base.company_is_sys = 0;
    member.base.company_name = QStringLiteral("王小明");
    EXPECT_EQ(WaitFinishSaleCell::memberText(member), QStringLiteral("会员：王小明"));
    // Tile prices keep at least one decimal and drop a needless second one: 12 gives 12.0, while
    // 1234567.25 keeps both, with no digit grouping or exponent.
    const struct {
        double prc;
        const char *text;
    } prices[] = {{12, "￥12.0"}, {12.5, "￥12.5"}, {0.1, "￥0.1"}, {1234567.25, "￥1234567.25"}};
    for (const auto &p : prices)
        EXPECT_EQ(WaitFinishSaleCell::tilePriceText(p.prc), QString::fromUtf8(p.text)) << p.prc;
}

TEST_F(WaitSaleList, SuspendTurnsTheButtonAndOneSaleComesBackAtOnce)
{
    openCashier();
    suspend({cartLine(3001, QStringLiteral("矿泉水"), 2, 2)});
    HDBottomBarView *bar = page->bottomBar();
    EXPECT_EQ(bar->suspendButton()->label().text, QStringLiteral("取单\n【F4】"));
    EXPECT_EQ(bar->badgeText(), QStringLiteral("1"));
    // A suspended sale exists, yet lines in the cart turn the button back to suspending; the badge
    // goes on counting the waiting sale.
    putCart({cartLine(3002, QStringLiteral("洗洁精"), 1, 9.9)});
    ASSERT_TRUE(waitLines(1));
    EXPECT_EQ(page->bottomBar()->suspendButton()->label().text, QStringLiteral("挂单\n【F4】"));
    EXPECT_EQ(page->bottomBar()->badgeText(), QStringLiteral("1"));
    // Emptied without suspending, so the next F4 takes back the one waiting sale.
    putCart({});
    ASSERT_TRUE(waitLines(0));
    key(Qt::Key_F4);
    ASSERT_TRUE(waitLines(1));
    EXPECT_EQ(list(), nullptr); // one suspended sale: no list
    EXPECT_EQ(logic->sale().items.first().product_name, QStringLiteral("矿泉水"));
    EXPECT_TRUE(logic->waitFinishSales().isEmpty());
    EXPECT_EQ(page->bottomBar()->badgeText(), QString());
}

TEST_F(WaitSaleList, ListShowsCardsEscClosesOtherKeysDoNothing)
{
    openCashier();
    suspend({cartLine(3001, QStringLiteral("矿泉水"), 2, 2)});
    suspend({cartLine(3002, QStringLiteral("洗洁精"), 1, 9.9), cartLine(3003, QStringLiteral("冰红茶"), 3, 3)});
    key(Qt::Key_F4);
    ASSERT_TRUE(testkit::waitUntil([this] { return list() != nullptr; }));
    testkit::spin(100);
    const QList<WaitFinishSaleCell *> cells = list()->cells();
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells.at(0)->tileCount(), 2); // the latest suspension first
    // The summary is the card's last text. Here 1 + 3 pieces make 4, and 9.90 + 3 x 3.00 make
    // 18.90.
    EXPECT_EQ(cells.at(0)->texts().last(), QStringLiteral("共4件，￥18.90"));
    EXPECT_EQ(cells.at(1)->tileCount(), 1);
    // The list must own the keys before F8 and the scan are sent, or the cashier beneath could
    // still receive them.
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::waitSale; }));
    key(Qt::Key_F8);
    scan(QString::fromLatin1(kWaterCode));
    EXPECT_TRUE(drawer.isEmpty());
    EXPECT_TRUE(logic->sale().items.isEmpty());
    EXPECT_NE(list(), nullptr);
    key(Qt::Key_Escape);
    ASSERT_TRUE(testkit::waitUntil([this] { return list() == nullptr; }));
}

TEST_F(WaitSaleList, TakeBackFromTheListReplacesAnEmptyCartAndCloses)
{
    openCashier();
    suspend({cartLine(3001, QStringLiteral("矿泉水"), 2, 2)});
    suspend({cartLine(3002, QStringLiteral("洗洁精"), 1, 9.9)});
    key(Qt::Key_F4);
    ASSERT_TRUE(testkit::waitUntil([this] { return list() != nullptr; }));
    // Index 1 is the older sale, since the newest comes first; the product name checked below
    // tells the two apart.
    tap(list()->cells().at(1)->takeButton());
    ASSERT_TRUE(waitLines(1));
    EXPECT_EQ(logic->sale().items.first().product_name, QStringLiteral("矿泉水"));
    EXPECT_TRUE(testkit::waitUntil([this] { return list() == nullptr; }));
    EXPECT_EQ(logic->waitFinishSales().size(), 1);
}

TEST_F(WaitSaleList, DeleteAsksCancelKeepsDeletingTheLastCloses)
{
    openCashier();
    suspend({cartLine(3001, QStringLiteral("矿泉水"), 2, 2)});
    suspend({cartLine(3002, QStringLiteral("洗洁精"), 1, 9.9)});
    key(Qt::Key_F4);
    ASSERT_TRUE(testkit::waitUntil([this] { return list() != nullptr; }));
    // Kept to check later that the same panel survives both the cancel and the first deletion,
    // rather than a new one being opened.
    WaitFinishSalePage *panel = list();
    tap(panel->cells().at(0)->deleteButton());
    EXPECT_EQ(alertMessage(), QStringLiteral("确定删除挂单？"));
    tap(alert()->leftButton());
    EXPECT_EQ(logic->waitFinishSales().size(), 2);
    EXPECT_EQ(list(), panel);

    tap(panel->cells().at(0)->deleteButton());
    tapAlertRight();
    EXPECT_EQ(logic->waitFinishSales().size(), 1);
    ASSERT_EQ(list(), panel); // one left: the panel stays, its row moved up
    ASSERT_EQ(panel->cells().size(), 1);
    // 2 x 2.00 = 4.00 identifies the older sale, so it was the newest one that was deleted.
    EXPECT_EQ(panel->cells().at(0)->texts().last(), QStringLiteral("共2件，￥4.00"));

    tap(panel->cells().at(0)->deleteButton());
    tapAlertRight();
    EXPECT_TRUE(logic->waitFinishSales().isEmpty());
    EXPECT_TRUE(testkit::waitUntil([this] { return list() == nullptr; }));
    EXPECT_NE(top<HDTabCashierPage>(), nullptr); // the cashier itself stays
}

TEST_F(WaitSaleList, FiftyFirstRefusedTakingBackFromItsAlertReplacesTheCart)
{
    openCashier();
    keepSuspended(CashierLogic::kMaxWaitFinishSales);
    EXPECT_EQ(page->bottomBar()->badgeText(), QStringLiteral("50"));
    putCart({cartLine(3006, QStringLiteral("混合坚果"), 1, 29.9)});
    ASSERT_TRUE(waitLines(1));
    // The cart has a line, so F4 tries to suspend it; at the limit the count stays at 50 and an
    // alert opens.
    key(Qt::Key_F4);
    EXPECT_EQ(logic->waitFinishSales().size(), 50);
    EXPECT_EQ(alertMessage(), QStringLiteral("挂单数量已达上限"));
    EXPECT_EQ(alert()->rightButton()->label().text, QStringLiteral("去删除"));
    tapAlertRight();
    ASSERT_TRUE(testkit::waitUntil([this] { return list() != nullptr; }));
    WaitFinishSalePage *panel = list();
    // The rows are made as they come into view: a screen and a little more at first, the rest
    // while the list is scrolled down.
    settle();
    const int first = int(panel->cells().size());
    // At least four rows are needed because the fourth card is tapped below; fewer than 50 shows
    // that the rows are not all made at once.
    EXPECT_GE(first, 4);
    EXPECT_LT(first, 50);
    auto *scroll = panel->findChild<QScrollArea *>(QStringLiteral("waitSaleList"));
    ASSERT_NE(scroll, nullptr);
    // The limit of 100 turns ends the loop even if no more rows appear. Each event scrolls down by
    // 360, three usual wheel steps of 120.
    for (int i = 0; i < 100 && panel->cells().size() < 50; ++i) {
        QWheelEvent wheel(QPointF(50, 50), scroll->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -360),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(scroll->viewport(), &wheel);
        settle();
    }
    ASSERT_EQ(panel->cells().size(), 50);
    // Cards follow the order of the suspended sales, so card i must show the time of sale i.
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(panel->cells().at(i)->texts().contains(WaitFinishSaleCell::timeText(logic->waitFinishSales().at(i)))) << i;
    // Back to the top, so that the fourth card is in view when it is tapped.
    scroll->verticalScrollBar()->setValue(0);
    settle();

    // The cart has lines: 取单 replaces them at once and the panel closes.
    tap(panel->cells().at(3)->takeButton());
    EXPECT_EQ(alert(), nullptr);
    ASSERT_TRUE(testkit::waitUntil([this] { return logic->waitFinishSales().size() == 49; }));
    EXPECT_TRUE(testkit::waitUntil([this] { return list() == nullptr; }));
    ASSERT_TRUE(waitLines(1));
    EXPECT_EQ(logic->sale().items.first().product_id, 3004); // the fourth card's sale, the cart's 3006 dropped
}

TEST_F(WaitSaleList, EmptyListShowsNoData)
{
    openCashier();
    // Opened directly, with nothing suspended, to reach the empty state without the F4 key.
    WaitFinishSalePage::show(logic);
    testkit::spin(IBuildPage::kTransitionMs + 30);
    ASSERT_NE(list(), nullptr);
    EXPECT_TRUE(list()->showsEmptyView());
}

TEST_F(WaitSaleList, PictureOfTheList)
{
    openCashier();
    suspend({cartLine(3001, QStringLiteral("矿泉水"), 2, 2), cartLine(3002, QStringLiteral("洗洁精"), 1, 9.9)});
    suspend({cartLine(3003, QStringLiteral("薯片 番茄味"), 1, 6.5), cartLine(3004, QStringLiteral("纯牛奶"), 6, 3.5),
             cartLine(3005, QStringLiteral("方便面 红烧牛肉"), 2, 4.5), cartLine(3006, QStringLiteral("混合坚果"), 1, 29.9)});
    suspend({cartLine(3007, QStringLiteral("冰红茶"), 3, 3)});
    key(Qt::Key_F4);
    ASSERT_TRUE(testkit::waitUntil([this] { return list() != nullptr; }));
    shoot(QStringLiteral("hd_cashier_wait_sale_list.png"));
    // Opened in the larger window: the rows made fill its panel.
    key(Qt::Key_Escape);
    ASSERT_TRUE(testkit::waitUntil([this] { return list() == nullptr; }));
    // The window and the main widget are both resized while the list is closed, so the list is
    // laid out for the new size when it opens.
    window->resize(1920, 1080);
    main->setGeometry(QRect(0, 0, 1920, 1080));
    settle();
    key(Qt::Key_F4);
    ASSERT_TRUE(testkit::waitUntil([this] { return list() != nullptr; }));
    settle();
    // Delivers the layout requests still queued for any widget, so the picture is taken after the
    // cards have their final places.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    testkit::spin(300);
    EXPECT_EQ(list()->cells().size(), 3);
    EXPECT_TRUE(testkit::savePicture(window->grab(), picturesDir() + QStringLiteral("/hd_cashier_wait_sale_list_1920x1080.png")));
}

} // namespace
