// The cashier in the real main window, started by the program's own start-up for a machine with a
// stored sign-in, against the sandbox's demo shop, at both window sizes a shop uses: the goods
// panel has its width at once, and three sales in a row are rung up from the scanner with the
// line editor, the whole-bill discount and the collect panel opened and closed in between.
#include "frame_flow_fixture.h"
#include "rebuilds.h"

#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/cashier/common/view/discount_view.h"
#include "ui/pages/cashier/common/view/wait_finish_sale_page.h"
#include "ui/pages/cashier/common/model/discount_logic.h"
#include "ui/pages/cashier/hd/hd_cashier_main_view.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_detail_view.h"
#include "ui/pages/choose/product/hd/hd_choose_product_view.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/pages/setting/online_acct/online_acct_views.h"

#include <QDir>
#include <QLabel>
#include <QListView>
#include "pictures.h"

namespace {

using frametest::FrameFlowFixture;

const QString kCashierFlowWater = QStringLiteral("6952601815900"); // 矿泉水, 2.00 a bottle
const QString kCashierFlowTea = QStringLiteral("6960913909965");   // 冰红茶
const QString kCashierFlowGreen = QStringLiteral("6994821993518"); // 绿茶饮料
const std::string kCashierFlowSaveSale = "/v1/bill/sale/create";

class CashierFlow : public FrameFlowFixture, public ::testing::WithParamInterface<QSize> {
protected:
    HDTabCashierPage *page() const { return window ? window->findChild<HDTabCashierPage *>() : nullptr; }
    CashierLogic *logic() const { return page() ? page()->logic() : nullptr; }
    int lines() const { return logic() ? int(logic()->sale().items.size()) : -1; }
    QString sizeName() const { return QStringLiteral("%1x%2").arg(GetParam().width()).arg(GetParam().height()); }

    void shoot(const QString &step)
    {
        settle();
        testkit::spin(150);
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), GetParam());
        EXPECT_TRUE(testkit::savePicture(shot, dir + QStringLiteral("/cashier_flow_%1_%2.png").arg(sizeName(), step)));
    }

    // A key after a pause, as a person presses it (hot keys need 300 ms since the last key).
    void press(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        keyMs += 400;
        QTest::keyClick(window->windowHandle(), key, mods);
        testkit::spin(IBuildPage::kTransitionMs + 50);
        settle();
    }
    // A barcode from a scanner, then the cart holds n lines (or a line's quantity grew).
    void scanInto(const QString &code, int n, double qty = -1)
    {
        scan(code);
        ASSERT_TRUE(testkit::waitUntil([&] {
            if (lines() != n)
                return false;
            return qty < 0 || std::abs(logic()->sumQty() - qty) < 1e-6;
        })) << code.toStdString() << " lines " << lines() << " qty " << logic()->sumQty()
            << " scope " << enumName(IKeyEventHandlerBinding::currentType()).toStdString();
        // The cart's footer and bottom bar show the new sale once they have built again.
        ASSERT_TRUE(testkit::waitRebuildsDone());
    }
    // The cashier's keys are live again (after a pop-up closed or a sale ended).
    void waitCashierKeys()
    {
        ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::cashierHome; }, 3000))
            << enumName(IKeyEventHandlerBinding::currentType()).toStdString();
    }
    // The window at the test's size on the cashier, its goods loaded and its keys live.
    void openReadyCashier()
    {
        openMainWindow(GetParam());
        ASSERT_NE(page(), nullptr);
        ChooseProductLogic *chooser = logic()->saleChooser();
        ASSERT_TRUE(testkit::waitUntil([&] { return page()->isVisible() && !chooser->isLoadingProducts() && !chooser->products().isEmpty(); }));
        waitCashierKeys();
        settle();
    }
    // The "¥" and "%" of the line editor's price, discount and total fields are drawn inside their
    // boxes, a few pixels clear of the border on either side.
    static void expectSideGlyphsClearOfTheBorder(HDChooseProductDetailView *v)
    {
        ASSERT_NE(v, nullptr);
        int glyphs = 0;
        for (INumberTextField *f : {v->priceField(), v->discField(), v->amountField()}) {
            ASSERT_NE(f, nullptr);
            for (QLabel *l : f->findChildren<QLabel *>()) {
                if (!l->isVisible() || (l->text() != QStringLiteral("¥") && l->text() != QStringLiteral("%")))
                    continue;
                ++glyphs;
                const QRect ink = l->fontMetrics().boundingRect(l->contentsRect(), int(l->alignment()), l->text());
                const QRect inField(l->mapTo(f, ink.topLeft()), ink.size());
                EXPECT_GE(inField.left(), 4) << l->text().toStdString();
                EXPECT_LE(inField.right(), f->width() - 5) << l->text().toStdString();
            }
        }
        EXPECT_EQ(glyphs, 3);
    }
    void tapCartLine(int index)
    {
        HDCashierMainView *mv = page()->mainView();
        QListView *lv = mv->cartList()->listView();
        ASSERT_NE(lv, nullptr);
        const QRect r = mv->rowRect(index);
        ASSERT_TRUE(r.isValid());
        tap(lv->viewport(), QPoint(r.center().x(), r.center().y()));
        settle();
    }
    // The collect panel open, paid in cash for the amount due with its confirm key.
    void payInCash(const std::function<void()> &open)
    {
        const size_t saved = count(kCashierFlowSaveSale);
        open();
        HDCollectMoneyView *collect = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] { return (collect = shown<HDCollectMoneyView>()) != nullptr; }));
        testkit::spin(IBuildPage::kTransitionMs + 50);
        shoot(QStringLiteral("%1_collect").arg(_sale));
        auto *keys = collect->findChild<INumberKeyboardView *>(QStringLiteral("collectCashKeyboard"));
        ASSERT_NE(keys, nullptr);
        tap(keys, keys->keyRect(QStringLiteral("sure")).center().toPoint());
        ASSERT_TRUE(waitCount(kCashierFlowSaveSale, saved + 1)) << askedPaths() << " toasts: " << toasts.join(QLatin1Char('|')).toStdString();
        // The next sale starts empty once the success has been shown.
        ASSERT_TRUE(testkit::waitUntil([this] { return lines() == 0 && !shown<HDCollectMoneyView>(); }, 5000));
        testkit::spin(200);
        waitCashierKeys();
    }

    QString _sale;
};

TEST_P(CashierFlow, StoredSignInSellsThreeSalesInARowFromTheScanner)
{
    const QSize size = GetParam();
    openMainWindow(size);
    ASSERT_NE(page(), nullptr);
    ChooseProductLogic *chooser = logic()->saleChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] {
        return page()->isVisible() && logic()->retailCompany.id > 0 && !chooser->isLoadingProducts() &&
               !chooser->products().isEmpty();
    })) << askedPaths();
    waitCashierKeys();
    settle();

    // The goods panel has its share of the window, and its tiles are where a tap lands.
    HDChooseProductView *goods = page()->chooserView();
    EXPECT_EQ(goods->width(), int(size.width() * HDChooseProductView::kGolden));
    EXPECT_EQ(goods->grid()->listView()->viewport()->width() > 300, true) << goods->grid()->listView()->viewport()->width();
    shoot(QStringLiteral("0_start"));
    int green = -1;
    for (int i = 0; i < chooser->products().size(); ++i)
        if (chooser->products().at(i).name == QStringLiteral("绿茶饮料"))
            green = i;
    ASSERT_GE(green, 0);
    const QRect tile = goods->tileRect(green);
    ASSERT_TRUE(tile.isValid() && tile.width() > 100) << tile.width();
    tap(goods->grid()->listView()->viewport(), tile.center());
    ASSERT_TRUE(testkit::waitUntil([this] { return lines() == 1; })) << lines();
    shoot(QStringLiteral("0_tile_tapped"));
    // Ctrl+Q asks before clearing the cart.
    press(Qt::Key_Q, Qt::ControlModifier);
    tap(alertButton(QStringLiteral("确定")));
    ASSERT_TRUE(testkit::waitUntil([this] { return lines() == 0; }));
    waitCashierKeys();

    // Sale 1: the scanner, the line editor in between, the collect panel opened and closed.
    _sale = QStringLiteral("1");
    scanInto(kCashierFlowWater, 1);
    tapCartLine(0);
    ASSERT_TRUE(testkit::waitUntil([this] { return shown<HDChooseProductDetailView>() != nullptr; }));
    shoot(QStringLiteral("1_line_editor"));
    expectSideGlyphsClearOfTheBorder(shown<HDChooseProductDetailView>());
    tap(alertButton(QStringLiteral("保存")));
    ASSERT_TRUE(testkit::waitUntil([this] { return shown<HDChooseProductDetailView>() == nullptr; }));
    waitCashierKeys();
    scanInto(kCashierFlowTea, 2);
    press(Qt::Key_Return);
    ASSERT_TRUE(testkit::waitUntil([this] { return shown<HDCollectMoneyView>() != nullptr; }));
    press(Qt::Key_Escape);
    ASSERT_TRUE(testkit::waitUntil([this] { return shown<HDCollectMoneyView>() == nullptr; }));
    waitCashierKeys();
    scanInto(kCashierFlowGreen, 3);
    shoot(QStringLiteral("1_cart"));
    payInCash([this] { press(Qt::Key_Return); });
    if (HasFatalFailure())
        return;

    // Sale 2: a whole-bill discount from its preset, then cash.
    _sale = QStringLiteral("2");
    scanInto(kCashierFlowWater, 1);
    scanInto(kCashierFlowTea, 2);
    press(Qt::Key_F5);
    DiscountView *disc = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (disc = shown<DiscountView>()) != nullptr; }));
    shoot(QStringLiteral("2_discount"));
    QWidget *chip = nullptr;
    for (QWidget *w : disc->findChildren<QWidget *>(QStringLiteral("discountChip")))
        if (w->isVisible() && !chip)
            chip = w;
    ASSERT_NE(chip, nullptr);
    tap(chip);
    ASSERT_TRUE(testkit::waitUntil([this] { return shown<DiscountView>() == nullptr; }));
    waitCashierKeys();
    ASSERT_FALSE(page()->mainView()->tagTexts().isEmpty());
    scanInto(kCashierFlowWater, 2, 3); // a second bottle
    shoot(QStringLiteral("2_cart_discounted"));
    payInCash([this] { press(Qt::Key_Return); });
    if (HasFatalFailure())
        return;

    // The empty cart after the discounted sale: no count, no discount tag.
    HDCashierMainView *cart = page()->mainView();
    EXPECT_TRUE(cart->showsEmptyState());
    EXPECT_EQ(cart->qtyLabel(), nullptr);
    EXPECT_TRUE(cart->tagTexts().isEmpty()) << cart->tagTexts().join(' ').toStdString();
    shoot(QStringLiteral("2_after_sale"));

    // Sale 3: the amount due in view at once; the collect panel opened with Enter.
    _sale = QStringLiteral("3");
    scanInto(kCashierFlowTea, 1);
    QLabel *due = cart->dueLabel();
    ASSERT_NE(due, nullptr);
    ASSERT_TRUE(due->isVisible());
    const QRect dueInCart(due->mapTo(cart, QPoint(0, 0)), due->size());
    EXPECT_TRUE(cart->rect().contains(dueInCart)) << dueInCart.y() << " of " << cart->height();
    EXPECT_TRUE(cart->tagTexts().isEmpty());
    scanInto(kCashierFlowGreen, 2);
    shoot(QStringLiteral("3_cart"));
    payInCash([this] { press(Qt::Key_Return); });
    if (HasFatalFailure())
        return;
    shoot(QStringLiteral("3_after_sale"));
    EXPECT_EQ(count(kCashierFlowSaveSale), 3u);
}

// A question without keys of its own (清空's) takes the cashier's keys while it is up: a scan or F4
// behind it acts on nothing, and once it is answered with 取消 the scanner reaches the cart again.
TEST_P(CashierFlow, AQuestionOverTheCashierHoldsItsKeys)
{
    openReadyCashier();
    if (HasFatalFailure())
        return;
    scanInto(kCashierFlowWater, 1);

    press(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_NE(alertButton(QStringLiteral("取消")), nullptr);
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::none; }))
        << enumName(IKeyEventHandlerBinding::currentType()).toStdString();
    const std::string byCode = "/v1/baseinfo/product/query/by/code";
    const size_t asked = count(byCode);
    scan(kCashierFlowTea);
    press(Qt::Key_F4);
    ASSERT_TRUE(testkit::waitRebuildsDone());
    EXPECT_EQ(count(byCode), asked);
    EXPECT_EQ(lines(), 1);
    EXPECT_TRUE(logic()->waitFinishSales().isEmpty());
    EXPECT_FALSE(toasts.contains(QStringLiteral("挂单成功")));
    ASSERT_NE(alertButton(QStringLiteral("取消")), nullptr); // the question is still up
    shoot(QStringLiteral("question_holds_keys"));

    tap(alertButton(QStringLiteral("取消")));
    waitCashierKeys();
    scanInto(kCashierFlowTea, 2);
}

// 挂单 and 取单 from the keyboard and the list: F4 puts a sale with its whole-bill discount aside,
// a second one joins it, F4 on the empty cart opens the list, and 取单 brings the chosen sale
// back with its goods reloaded and its discount kind, while the other stays suspended.
TEST_P(CashierFlow, SuspendedSalesGoAsideAndComeBackFromTheList)
{
    openMainWindow(GetParam());
    ASSERT_NE(page(), nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return page()->isVisible() && logic()->retailCompany.id > 0; })) << askedPaths();
    waitCashierKeys();
    scanInto(kCashierFlowWater, 1);
    scanInto(kCashierFlowWater, 1, 2);
    press(Qt::Key_F5);
    DiscountView *disc = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (disc = shown<DiscountView>()) != nullptr; }));
    QWidget *chip = nullptr;
    for (QWidget *w : disc->findChildren<QWidget *>(QStringLiteral("discountChip")))
        if (w->isVisible() && !chip)
            chip = w;
    ASSERT_NE(chip, nullptr);
    tap(chip);
    ASSERT_TRUE(testkit::waitUntil([this] { return shown<DiscountView>() == nullptr; }));
    waitCashierKeys();
    ASSERT_EQ(logic()->discountLogic->discountType, DiscountType::disc);
    const double firstTotal = logic()->sale().base.total_amt;
    EXPECT_LT(firstTotal, 4.0);
    press(Qt::Key_F4);
    ASSERT_TRUE(testkit::waitUntil([this] { return lines() == 0; }));
    // Told once the suspended sale is on the disk.
    EXPECT_TRUE(testkit::waitUntil([this] { return toasts.contains(QStringLiteral("挂单成功")); }))
        << toasts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(logic()->discountLogic->discountType, DiscountType::none);
    scanInto(kCashierFlowTea, 1);
    press(Qt::Key_F4);
    ASSERT_TRUE(testkit::waitUntil([this] { return lines() == 0 && logic()->waitFinishSales().size() == 2; }));
    waitCashierKeys();

    press(Qt::Key_F4);
    WaitFinishSalePage *list = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (list = shown<WaitFinishSalePage>()) != nullptr && list->cells().size() == 2; }));
    shoot(QStringLiteral("suspended_list"));
    // Newest first: the water sale is the second card.
    tap(list->cells().at(1)->takeButton());
    ASSERT_TRUE(testkit::waitUntil([this] { return lines() == 1 && shown<WaitFinishSalePage>() == nullptr; })) << askedPaths();
    ASSERT_TRUE(testkit::waitRebuildsDone());
    EXPECT_EQ(logic()->sale().items.first().product_name, QStringLiteral("矿泉水"));
    EXPECT_DOUBLE_EQ(logic()->sale().items.first().qty, 2.0);
    EXPECT_EQ(logic()->discountLogic->discountType, DiscountType::disc);
    EXPECT_DOUBLE_EQ(logic()->sale().base.total_amt, firstTotal);
    ASSERT_EQ(logic()->waitFinishSales().size(), 1);
    EXPECT_EQ(logic()->waitFinishSales().first().items.first().product_name, QStringLiteral("冰红茶"));
    shoot(QStringLiteral("suspended_taken_back"));
}

// A shop without an online payment account: the scan tab of the collect panel shows the
// application panel with the shop's link as its QR code, and no button.
TEST_P(CashierFlow, AShopWithoutAnOnlineAccountSeesTheApplicationOnTheScanTab)
{
    const std::string merchant = "/v1/pay/merchant/get";
    const QString link = QString::fromStdString(cloud.baseUrl()) + QStringLiteral("/apply/index.html");
    cloud.setHandler(merchant, [](const sandbox::RecordedRequest &) { return sandbox::SandboxCloud::ok(sandbox::Json{{"has_merchant", 0}}); });
    cloud.setHandler("/v1/pay/merchant/apply", [link](const sandbox::RecordedRequest &) {
        return sandbox::SandboxCloud::ok(sandbox::Json{{"mer_entry_url", link.toStdString()}});
    });
    openMainWindow(GetParam());
    ASSERT_NE(page(), nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return page()->isVisible() && logic()->retailCompany.id > 0; })) << askedPaths();
    waitCashierKeys();
    scanInto(kCashierFlowWater, 1);
    press(Qt::Key_Return);
    HDCollectMoneyView *collect = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (collect = shown<HDCollectMoneyView>()) != nullptr; }));
    CollectMoneyLogic *c = logic()->collectMoneyLogic;
    ASSERT_TRUE(testkit::waitUntil([&] { return !c->hasMerchant() && c->merEntryUrl() == link; })) << askedPaths();
    // The demo shop opens on the cash tab: arrow left to the scan tab.
    for (int i = 0; i < 3 && c->currentTabIndex() != 0; ++i)
        press(Qt::Key_Left);
    ASSERT_EQ(c->currentTabIndex(), 0);
    ASSERT_TRUE(testkit::waitRebuildsDone());
    OnlineAcctApplyView *panel = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (panel = collect->findChild<OnlineAcctApplyView *>()) && panel->isVisible(); }));
    EXPECT_FALSE(panel->isDialog());
    EXPECT_EQ(panel->url(), link);
    EXPECT_EQ(panel->findChild<QWidget *>(QStringLiteral("onlineAcctApplyClose")), nullptr);
    QLabel *qr = panel->findChild<QLabel *>(QStringLiteral("onlineAcctApplyQr"));
    ASSERT_NE(qr, nullptr);
    EXPECT_FALSE(qr->pixmap().isNull());
    const QWidget *scanTab = panel->parentWidget();
    for (const ICustomButton *b : scanTab->findChildren<ICustomButton *>())
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    shoot(QStringLiteral("apply_scan_tab"));
}

// A tap on the goods panel's category column, which could take the focus, leaves the scanner
// ringing up the next barcode.
TEST_P(CashierFlow, TheScannerRingsUpAfterATapOnTheCategories)
{
    openReadyCashier();
    if (HasFatalFailure())
        return;
    auto *column = page()->chooserView()->findChild<HDChooseCategoryColumn *>();
    ASSERT_NE(column, nullptr);
    ASSERT_GE(column->rows().size(), 1);
    tap(column, column->rows().first().rect.center());
    ASSERT_TRUE(testkit::waitRebuildsDone());
    waitCashierKeys();
    EXPECT_FALSE(IKeyEventHandlerBinding::hasFocus());
    scanInto(kCashierFlowWater, 1);
}

// The clerk takes a quick amount, clicks into the cash field and presses Enter there: the emptied
// field's hint is the amount it was built with, Enter gives it that amount back, and the amount
// the field then shows is what is charged and what the change line tells.
TEST_P(CashierFlow, TheCashFieldChargesWhatItShowsAfterAClickAndEnter)
{
    openReadyCashier();
    if (HasFatalFailure())
        return;
    scanInto(kCashierFlowWater, 1);
    const double due = logic()->sale().base.total_amt;
    ASSERT_GT(due, 0.0);
    ASSERT_LT(due, 10.0);
    press(Qt::Key_Return);
    HDCollectMoneyView *collect = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (collect = shown<HDCollectMoneyView>()) != nullptr; }));
    testkit::spin(IBuildPage::kTransitionMs + 50);
    for (int i = 0; i < 2 && collect->logic()->currentTabIndex() < 1; ++i)
        press(Qt::Key_Right);
    ASSERT_EQ(collect->logic()->currentTabIndex(), 1);
    auto *keys = collect->findChild<INumberKeyboardView *>(QStringLiteral("collectCashKeyboard"));
    auto *field = collect->findChild<INumberTextField *>(QStringLiteral("collectCashField"));
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(field, nullptr);
    const auto change = [&](double paid) { return QStringLiteral("找零：￥ ") + QString::number(paid - due, 'f', 2); };
    const QString built = QString::number(due, 'f', 2);

    const struct {
        const char *quick;
        double paid;
    } rows[] = {{"q10", 10}, {"q50", 50}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.quick);
        tap(keys, keys->keyRect(QString::fromLatin1(r.quick)).center().toPoint());
        ASSERT_EQ(collect->cashFieldText(), QString::number(r.paid, 'f', 2));
        EXPECT_EQ(collect->changeText(), change(r.paid));
        tap(field->textController);
        ASSERT_TRUE(field->textController->hasFocus());
        EXPECT_EQ(collect->cashFieldText(), QString());
        EXPECT_EQ(field->textController->placeholderText(), field->normalise(built));
        shoot(QStringLiteral("cash_field_clicked_%1").arg(QString::fromLatin1(r.quick)));
        QTest::keyClick(field->textController, Qt::Key_Return);
        testkit::spin(150);
        EXPECT_EQ(collect->cashFieldText(), built);
        EXPECT_DOUBLE_EQ(collect->logic()->payAmt(), due);
        EXPECT_EQ(collect->changeText(), change(due));
    }
    shoot(QStringLiteral("cash_field_entered"));

    const size_t saved = count(kCashierFlowSaveSale);
    tap(keys, keys->keyRect(QStringLiteral("sure")).center().toPoint());
    ASSERT_TRUE(waitCount(kCashierFlowSaveSale, saved + 1)) << " toasts: " << toasts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(toasts.contains(QStringLiteral("实收金额不能小于应收金额")));
    ASSERT_TRUE(testkit::waitUntil([this] { return lines() == 0 && !shown<HDCollectMoneyView>(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, CashierFlow, ::testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return "w" + std::to_string(info.param.width());
                         });

} // namespace
