#pragma once
// The desktop cashier tab offscreen against the sandbox's demo shop: the chooser fixture's window
// and main navigator, the cashier registered with its page's screens and the choosers as the
// program hands them, the devices and the cashier's own dialogs recorded, the key dispatcher on a
// settable clock so a barcode can be typed at wedge speed.
#include "../../choose/chooser_fixture.h"

#include "storage/setting_storage.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/pages/cashier/common/model/cashier_registrar.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/cashier/cashier_pages.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"
#include "ui/pages/cashier/mobile/mobile_cashier_page.h"
#include "ui/pages/choose/member/hd_choose_member_page.h"
#include "ui/pages/choose/product/hd/hd_choose_product_detail_view.h"
#include "ui/pages/choose/product/hd/hd_choose_product_view.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"

#include <QDir>
#include <QApplication>
#include <QTest>
#include <QWindow>
#include "pictures.h"

namespace cashierpagetest {

inline const char *kWaterCode = "6952601815900"; // 矿泉水, 2.00

class CashierPageFixture : public choosertest::ChooserFixture {
protected:
    HDTabCashierPage *page = nullptr;
    CashierLogic *logic = nullptr;
    qint64 keyClock = 1'000'000;
    // What the devices and the dialogs built elsewhere were asked.
    QList<bool> drawer;
    QStringList spoken;
    int collectViews = 0;
    int discountViews = 0;
    // The dialogs with tests of their own, recorded so the cashier has every port it needs.
    int remarksAsked = 0;
    QStringList successViews;
    int waitPopups = 0;
    QList<SendArguments> webPages;
    int rechargesOpened = 0;
    QList<BillInputType> amountsAsked;
    std::function<void(BillInputType, double, std::function<void(double)>)> amountAnswer;
    // The guide's bubbles, shown only when a case sets it (the real ones, say).
    std::function<void(int)> showGuide;
    CashierPorts registered; // what the cashier's registration was handed

    void SetUp() override
    {
        ChooserFixture::SetUp();
        ChooseProductHelper::resetForTest();
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
        billSetting(Json::object());
        IKeyEventHandlerBinding::resetForTest();
        IKeyEventHandlerBinding::setClockForTest([this] { return keyClock; });
        // The page stands alone, without the tab frame whose selected menu the key scopes read at
        // start: here the cashier is the selected one.
        IKeyEventHandler::setMainTabMarkHook([] { return QStringLiteral("cashier"); });
        CashierPorts h = screenPorts();
        h.chooseMember = [](const Company &current, std::function<void(const Company &)> chosen) {
            HDChooseMemberPage::show(current, std::move(chosen));
        };
        h.editLine = &HDChooseProductDetailView::editSaleLine;
        // The member's recharge sheet is the member pages'; here it is only recorded.
        h.openRecharge = [this](const Company &, std::function<void(const Company &)>) { ++rechargesOpened; };
        h.cashDrawerCommand = [this](bool toast) { drawer.append(toast); };
        h.speak = [this](const QString &t) { spoken.append(t); };
        h.ticketPrint = [](const Sale &) {};
        h.isAutoPrint = [] { return false; };
        h.sendDataToSecondScreen = [](bool) {};
        h.updateCashierHomeData = [](const Sale &, const QStringList &, double) {};
        h.initScale = [] {};
        h.showGuide = [this](int step) {
            if (showGuide)
                showGuide(step);
        };
        h.loadHomeSaleValue = [] {};
        swapPorts(h);
        registered = h;
        registerCashierPages(std::move(h));
    }

    // What a case's cashier is handed differently (a device it looks at); called before the registration.
    virtual void swapPorts(CashierPorts &) {}

    // The cashier's screens: the page's own and the phone's, with the dialogs that have tests of
    // their own recorded. A test of the whole cashier takes the real dialogs too.
    virtual CashierPorts screenPorts()
    {
        CashierPorts h = cashierScreenPorts();
        h.inputRemark = [this](const QString &, std::function<void(const QString &)>) { ++remarksAsked; };
        h.showSuccessView = [this](const QString &t) { successViews.append(t); };
        h.showScanPayWaitPopup = [this](CollectMoneyLogic *) { ++waitPopups; };
        h.openWebPage = [this](const SendArguments &a, std::function<void()>) { webPages.append(a); };
        h.openCollectView = [this](CollectMoneyLogic *, std::function<void()>) { ++collectViews; };
        h.openDiscountView = [this] { ++discountViews; };
        h.inputAmount = [this](BillInputType t, double v, std::function<void(double)> done) {
            amountsAsked.append(t);
            if (amountAnswer)
                amountAnswer(t, v, std::move(done));
        };
        return h;
    }

    void TearDown() override
    {
        page = nullptr;
        logic = nullptr;
        window.reset();
        settle();
        // The route table is the process's: other tests find the keys as they were.
        for (const char *key : {"/hd_tab_cashier", "/wait_finish_sale"}) {
            const QString k = QString::fromLatin1(key);
            IBuildPage::registerPage(k, [k](const SendArguments &) { return new RoutePlaceholderPage(k, IBuildPage::pageNameOf(k)); });
        }
        IKeyEventHandlerBinding::resetForTest();
        IKeyEventHandlerBinding::setClockForTest({});
        IKeyEventHandler::setMainTabMarkHook({});
        ChooseProductHelper::resetForTest();
        ChooserFixture::TearDown();
    }

    static void billSetting(Json extra)
    {
        Json s{{"enable_zero_sale", 1}, {"small_change_type", 1}, {"enable_small_change", 1}, {"receipt_voice", 0}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            s[it.key()] = it.value();
        SettingStorage::saveBillSetting(s);
    }

    // The cashier tab on the main navigator, its walk-in customer and first goods page loaded and
    // its key scope current.
    void openCashier()
    {
        QString error;
        ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_tab_cashier")))) << error.toStdString();
        testkit::spin(IBuildPage::kTransitionMs + 50);
        page = top<HDTabCashierPage>();
        ASSERT_NE(page, nullptr);
        logic = page->logic();
        ASSERT_NE(logic, nullptr);
        ASSERT_TRUE(testkit::waitUntil([this] { return logic->retailCompany.id > 0 && logic->sale().base.company_id > 0; }));
        ChooseProductLogic *chooser = logic->saleChooser();
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(testkit::waitUntil([chooser] { return !chooser->isLoadingProducts() && !chooser->products().isEmpty(); }));
        focusWindow();
        ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::cashierHome; }));
    }

    void focusWindow()
    {
        QApplication::setActiveWindow(window.get());
        window->setFocus();
        testkit::spin(80);
    }
    QWindow *win() const { return window->windowHandle(); }

    // One key through the dispatcher, afterMs after the previous one (a hot key needs more than
    // 300 ms since the last key).
    void key(Qt::Key k, int afterMs = 400, Qt::KeyboardModifiers mods = {})
    {
        keyClock += afterMs;
        QTest::keyClick(win(), k, mods);
        testkit::spin(10);
    }
    // A barcode as a keyboard-wedge scanner types it: 10 ms a key, then Enter.
    void scan(const QString &code)
    {
        keyClock += 2000;
        for (QChar c : code) {
            keyClock += 10;
            QTest::keyClick(win(), c.toLatin1());
        }
        keyClock += 10;
        QTest::keyClick(win(), Qt::Key_Return);
        testkit::spin(20);
    }
    bool waitLines(int n)
    {
        const bool ok = testkit::waitUntil([this, n] { return logic->sale().items.size() == n; });
        testkit::spin(20);
        return ok;
    }

    // The chooser hands its whole cart over, as after tile taps.
    void putCart(const QList<SaleItem> &lines)
    {
        ChooseProductLogic *chooser = logic->saleChooser();
        chooser->selectedProducts.set(lines);
        ChooseProductHelper::sendNormalProductsCallback(BillType::sale, lines.isEmpty() ? SaleItem{} : lines.last(), lines);
        testkit::spin(10);
    }
    static SaleItem cartLine(int64_t productId, const QString &name, double qty, double prc)
    {
        SaleItem l;
        l.id = l.product_id = productId;
        l.product_sku_id = productId * 10;
        l.product_name = name;
        l.qty = qty;
        l.prc = l.oprc = l.custom_prc1 = prc;
        l.amt = qty * prc;
        l.flag = QStringLiteral("z");
        l.trust_column = QStringLiteral("DISC");
        l.disc = 100;
        l.unit_name = QStringLiteral("件");
        return l;
    }
    // Taps the chooser's tile of the named goods.
    bool tapGoods(const QString &name)
    {
        ChooseProductLogic *chooser = logic->saleChooser();
        for (int i = 0; i < chooser->products().size(); ++i)
            if (chooser->products().at(i).name == name) {
                page->chooserView()->tapTile(i);
                testkit::spin(20);
                return true;
            }
        return false;
    }

    // The alert on top, if any.
    ICommonAlertView *alert() const { return top<ICommonAlertView>(); }
    void tap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        testkit::spin(IBuildPage::kTransitionMs + 30);
        settle();
    }
    void tapAlertRight()
    {
        ICommonAlertView *a = alert();
        ASSERT_NE(a, nullptr);
        tap(a->rightButton());
    }

    static QString picturesDir()
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        return dir;
    }
    void shoot(const QString &name)
    {
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(300);
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), kWindow);
        EXPECT_TRUE(testkit::savePicture(shot, picturesDir() + QLatin1Char('/') + name));
    }
};

} // namespace cashierpagetest
