#pragma once
// The real logged-in frame in a 1366 x 768 window against the sandbox's demo shop, as the program
// starts it for a signed-in owner: the program's own start-up (route table, hooks, readers and
// overlays); only the devices (printer, drawer, speech, scale, second screen) are recorded. Flows open a tab of the menu and
// tap through it like a person, well apart so no debounce swallows a tap.
#include "../ui/mainstay/frame_fixture.h"
#include "common/utils/mono_clock.h"

#include "api_center/api/api_hooks.h"
#include "app/main_app.h"
#include "app/startup_ports.h"
#include "common/helper_center/win_screen_helper.h"
#include "storage/other_storage.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "storage/bill_storage.h"
#include "ui/base/base_helper.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_file.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/toast/i_toast.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/mainstay/common_tab_page.h"
#include "ui/mainstay/hd_mainstay_tab_bar.h"
#include "ui/pages/bill/sale/common/sale_bill_ports.h"
#include "ui/pages/bill/sale/common/sale_list_detail_logic.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/hd/hd_bottom_bar_view.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"
#include "ui/pages/setting/home_mine/hd_home_setting_page.h"
#include "ui/component/bar/i_tab_bar_view.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>
#include "pictures.h"

namespace frametest {

class FrameFlowFixture : public FrameFixture {
protected:
    static constexpr QSize kFlowWindow{1366, 768};
    std::unique_ptr<QWidget> window;
    Navigator *main = nullptr;
    qint64 keyMs = 5'000'000;
    QStringList spoken;
    int drawer = 0;
    ApiHooks _apiHooks;
    // Every toast shown in this case, in order: a short one can come and go between two looks
    // of a busy test.
    QStringList toasts;
    QMetaObject::Connection _toastWatch;

    void SetUp() override
    {
        FrameFixture::SetUp();
        if (HasFatalFailure())
            return;
        _toastWatch = QObject::connect(LoadingManager::instance(), &LoadingManager::toastShown,
                                       [this](const QString &text) { toasts << text; });
        // Everything is what the program's start-up installs, but the devices.
        _apiHooks = ApiHooks::instance();
        installStartup([this](StartupPorts &ports) { adjustPorts(ports); });
        // Swapped after it, each for its reason: files the program keeps in the documents folder
        // go to the test's folder; no network probe runs offscreen; the key dispatcher runs on a
        // clock the flow sets, so a barcode is typed at wedge speed without real sleeps.
        IFile::setDocumentsFolderForTest(storeDir.path());
        FrameworkHooks::instance().checkNetwork = [](std::function<void(bool)> done) { done(true); };
        IKeyEventHandlerBinding::resetForTest();
        IKeyEventHandlerBinding::setClockForTest([this] { return keyMs; });
        signIn(true);
        AIStorage::saveAIDisablePackOrigin(QStringLiteral("BLOCK_ALL"));
    }

    // What the start-up hands the features, swapped before they are made: the pop-ups of a first
    // opening (upgrade, agreements, guides) have tests of their own and flows start after them. A
    // flow's fixture adds its own swaps after these.
    virtual void adjustPorts(StartupPorts &ports)
    {
        ports.frame.startPopupChain = [] {};
        ports.frame.loadUpgradeInfo = [] {};
        // The cashier's devices are recorded (no printer, speech, scale or second screen here), and
        // so are its guide and the home's sale figure, which have tests of their own.
        CashierPorts &cashier = ports.cashier;
        cashier.ticketPrint = [](const Sale &) {};
        cashier.cashDrawerCommand = [](bool) {};
        cashier.isAutoPrint = [] { return false; };
        cashier.updateCashierHomeData = [](const Sale &, const QStringList &, double) {};
        cashier.speak = [](const QString &) {};
        cashier.initScale = [] {};
        cashier.sendDataToSecondScreen = [](bool) {};
        cashier.showGuide = [](int) {};
        cashier.loadHomeSaleValue = [] {};
        // The sale bills' devices are recorded too.
        SaleBillPorts &sale = ports.saleBills;
        sale.speak = [this](const QString &t) { spoken << t; };
        sale.cashDrawerCommand = [this](bool) { ++drawer; };
        sale.ticketPrint = [](const Sale &) {};
        // The member chooser has its own tests: a case that sets memberChosen gets that member at once.
        cashier.chooseMember = [this, real = std::move(cashier.chooseMember)](const Company &current,
                                                                              std::function<void(const Company &)> chosen) {
            if (memberChosen)
                chosen(*memberChosen);
            else if (real)
                real(current, std::move(chosen));
        };
    }
    std::optional<Company> memberChosen;
    // The sales tab's controller as the frame makes it.
    static SaleListDetailLogic *saleTabLogic() { return qobject_cast<SaleListDetailLogic *>(TabControllers::controller(MenuMark::sale)); }

    void TearDown() override
    {
        QObject::disconnect(_toastWatch);
        window.reset();
        settle();
        WinScreenHelper::mainWindowSize = QSize(1366, 768);
        WinScreenHelper::isMainWindowMaximized = false;
        ApiHooks::instance() = _apiHooks;
        IKeyEventHandlerBinding::resetForTest();
        IKeyEventHandlerBinding::setClockForTest({});
        IFile::setDocumentsFolderForTest(QString());
        FrameFixture::TearDown();
    }

    static void settle()
    {
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The window as the clerk sees it, saved under build/pictures; after the screen settled unless
    // the moment itself is the point (a view waiting on a slow answer).
    void savePicture(const QString &file, bool settleFirst = true)
    {
        if (settleFirst) {
            settle();
            testkit::spin(200);
        }
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), dir + QLatin1Char('/') + file)) << file.toStdString();
    }
    QWidget *topWidget() const { return main && main->topRoute() ? main->topRoute()->widget() : nullptr; }
    CommonTabPage *frame() const { return window ? window->findChild<CommonTabPage *>() : nullptr; }
    // The paths asked so far, for failure messages.
    std::string askedPaths() const
    {
        std::string out;
        for (const auto &r : cloud.requests())
            out += r.path + " ";
        return out;
    }
    template <typename W>
    W *shown() const
    {
        for (W *w : window->findChildren<W *>())
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // The shown widget of a type at the top route (a dialog or a pushed page).
    template <typename W>
    W *onTop() const
    {
        QWidget *t = topWidget();
        if (!t)
            return nullptr;
        if (auto *w = qobject_cast<W *>(t))
            return w;
        return t->findChild<W *>();
    }
    // A tap well after the earlier one, so no debounce swallows it.
    void tap(QWidget *w, QPoint at = {})
    {
        ASSERT_NE(w, nullptr);
        now = now.addSecs(5);
        MonoClock::advanceForTest(5000); // taps are debounced on the monotonic clock
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
        testkit::spin(30);
    }
    ICustomButton *alertButton(const QString &text) const
    {
        for (ICustomButton *b : window->findChildren<ICustomButton *>())
            if (b->isVisible() && b->label().text == text)
                return b;
        return nullptr;
    }
    static QString toastText()
    {
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QString();
    }

    // The frame as the program starts it for the signed-in user.
    void openFrame()
    {
        window = std::make_unique<QWidget>();
        window->resize(kFlowWindow);
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(QRect(QPoint(0, 0), kFlowWindow));
        QString error;
        ASSERT_TRUE(main->start(QStringLiteral("/common_tab"), &error)) << error.toStdString();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_NE(frame(), nullptr);
    }
    // The main window as the program opens it for a machine with a stored sign-in: sized for the
    // display, the navigator and the first route built before it shows, shown one turn later.
    void openMainWindow(QSize size)
    {
        WinScreenHelper::mainWindowSize = size;
        WinScreenHelper::isMainWindowMaximized = false;
        OtherStorage::setFirstWork(OtherCfgKey::firstAlertPrivacy); // the terms were accepted before
        auto shown = std::make_shared<bool>(false);
        MyApp *app = _openRootView([shown] { *shown = true; });
        window.reset(app);
        main = app->navigator();
        ASSERT_TRUE(testkit::waitUntil([shown] { return *shown; }));
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(testkit::waitUntil([this] { return frame() != nullptr; }));
        testkit::spin(IBuildPage::kTransitionMs + 50);
    }

    // Taps the menu entry with this title once the menu offers it.
    void openMenu(const QString &title, MenuMark expected)
    {
        CommonTabPage *f = frame();
        ASSERT_NE(f, nullptr);
        int index = -1;
        ASSERT_TRUE(testkit::waitUntil([&] {
            const QList<IMenu> menus = f->logic()->menus();
            for (int i = 0; i < menus.size(); ++i)
                if (menus[i].title == title)
                    index = i;
            return index >= 0;
        })) << title.toStdString();
        if (f->logic()->menus()[index].mark == MenuMark::setting) {
            tap(f->tabBar()->settingButton()); // the settings entry stands under the column
        } else {
            MainstayTabColumn *col = f->tabBar()->column();
            tap(col->tabColumn(), col->tabRect(index).center().toPoint());
        }
        ASSERT_TRUE(testkit::waitUntil([&] { return f->logic()->menu().mark == expected; }, 2000)) << title.toStdString();
        testkit::spin(80);
    }

    // The cashier tab chosen in the menu, once its page shows and its key scope is current (the
    // scanner is read there a moment after the page shows); null on a failure.
    HDTabCashierPage *openCashierTab()
    {
        openMenu(QStringLiteral("收银"), MenuMark::cashier);
        if (testing::Test::HasFatalFailure())
            return nullptr;
        HDTabCashierPage *page = nullptr;
        if (!testkit::waitUntil([&] { return (page = shown<HDTabCashierPage>()) != nullptr; })) {
            ADD_FAILURE() << "the cashier page did not show";
            return nullptr;
        }
        if (!testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::cashierHome; }, 3000)) {
            ADD_FAILURE() << "the cashier's key scope is not current: " << enumName(IKeyEventHandlerBinding::currentType()).toStdString();
            return nullptr;
        }
        return page;
    }
    // The frame opened on its settings tab; the hub once its menu is built (null on a failure).
    HDHomeSettingPage *openSettingsHub()
    {
        openFrame();
        if (testing::Test::HasFatalFailure())
            return nullptr;
        openMenu(QStringLiteral("设置"), MenuMark::setting);
        if (testing::Test::HasFatalFailure())
            return nullptr;
        HDHomeSettingPage *hub = nullptr;
        EXPECT_TRUE(testkit::waitUntil([&] { return (hub = shown<HDHomeSettingPage>()) && hub->tabBar(); }));
        return hub;
    }
    // Taps the hub's menu entry with this title.
    void chooseSettingsArea(HDHomeSettingPage *hub, const QString &title)
    {
        const int entry = int(hub->tabBar()->titles().indexOf(title));
        ASSERT_GE(entry, 0) << title.toStdString();
        tap(hub->tabBar()->tabColumn(), hub->tabBar()->tabRect(entry).center().toPoint());
    }

    // A barcode as a keyboard-wedge scanner types it: a few ms a key, then Enter.
    void scan(const QString &code)
    {
        keyMs += 2000;
        for (QChar c : code) {
            keyMs += 8;
            QTest::keyClick(window->windowHandle(), c.toLatin1());
        }
        keyMs += 8;
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        testkit::spin(20);
    }
};

// The frame opened on the cashier tab, with the page and its controller.
class CashierFrameFlow : public FrameFlowFixture {
protected:
    HDTabCashierPage *cashier = nullptr;
    CashierLogic *logic = nullptr;

    void openCashier()
    {
        openFrame();
        ASSERT_NE(cashier = openCashierTab(), nullptr);
        logic = DI::find<CashierLogic>();
        ASSERT_NE(logic, nullptr);
    }
    // 收款 on the bottom bar, once the bar has built it.
    void tapCollect()
    {
        ASSERT_TRUE(testkit::waitUntil([&] { return cashier->bottomBar() && cashier->bottomBar()->collectButton(); }));
        testkit::spin(50);
        tap(cashier->bottomBar()->collectButton());
    }
};

} // namespace frametest
