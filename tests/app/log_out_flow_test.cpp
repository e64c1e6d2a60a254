// A whole working session in the real main window, started by the program's own start-up for a
// machine with a stored sign-in: every tab of the demo shop opened, a bill beside the orders list,
// the top bar's pop-ups shown and closed, a sale left saving at the cashier; then the client logs
// out while that save is under way, and the owner signs in again on the sign-in page.
// Every page of the first session goes with the log-out; none of them may touch a controller
// that went before it (the sanitizer run reports such a touch as a use of freed memory).
#include "frame_flow_fixture.h"

#include "common/utils/checked_file.h"
#include "storage/bill_storage.h"

#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/bill/sale/common/sale_list_detail_logic.h"
#include "ui/pages/bill/sale/hd/hd_sale_list_page.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/cashier/hd/hd_bottom_bar_view.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"
#include "ui/pages/other/customer_service/hd_customer_service_pop_view.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/login_register/hd/hd_login_view.h"
#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_view.h"

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>

namespace {

using frametest::FrameFlowFixture;

const QString kLogOutWater = QStringLiteral("6952601815900"); // 矿泉水
const std::string kLogOutSaveSale = "/v1/bill/sale/create";
const QString kLogOutPhone = QStringLiteral("13800000000");
const QString kLogOutPassword = QStringLiteral("Demo-123");

class LogOutFlow : public FrameFlowFixture {
protected:
    CommonTabLogic *tabs() const { return frame() ? frame()->logic() : nullptr; }
    QString topName() const { return main && main->topRoute() ? main->topRoute()->name() : QString(); }
    bool waitTop(const QString &name, int ms = 8000)
    {
        return testkit::waitUntil([&] { return topName() == name; }, ms);
    }
    // A press where a person presses: on the control that lies at that point of the widget.
    void tapInside(QWidget *area, QPoint at = {})
    {
        ASSERT_NE(area, nullptr);
        const QPoint p = at.isNull() ? area->rect().center() : at;
        QWidget *target = area->childAt(p);
        if (!target)
            target = area;
        tap(target, target->mapFrom(area, p));
    }
    void shoot(const QString &step) { savePicture(QStringLiteral("log_out_flow_%1.png").arg(step)); }
    void typeInto(LoginTextField *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        tapInside(field->edit());
        QTest::keyClicks(field->edit(), text);
        testkit::spin(20);
    }

    // The menu's entries once the rights have been read (the settings entry comes last).
    QList<IMenu> loadedMenus() const
    {
        QList<IMenu> out;
        testkit::waitUntil([&] {
            out = tabs() ? tabs()->menus() : QList<IMenu>();
            bool sale = false, setting = false;
            for (const IMenu &m : out) {
                sale = sale || m.mark == MenuMark::sale;
                setting = setting || m.mark == MenuMark::setting;
            }
            return sale && setting;
        });
        return out;
    }

    // Every tab opened once; each shows its own page.
    void openEveryTab(const QString &round)
    {
        const QList<IMenu> menus = loadedMenus();
        ASSERT_GE(menus.size(), 4) << askedPaths();
        for (const IMenu &m : menus) {
            openMenu(m.title, m.mark);
            if (HasFatalFailure())
                return;
            QWidget *shownPage = frame()->pageView()->currentWidget();
            ASSERT_NE(shownPage, nullptr) << m.title.toStdString();
            EXPECT_TRUE(shownPage->isVisible()) << m.title.toStdString();
            shoot(round + QStringLiteral("_tab_") + enumName(m.mark));
        }
    }

    // The orders tab with a bill open beside the list: the list, its search bar and the detail
    // page all hold the sale controller.
    void openSaleBeside()
    {
        openMenu(QStringLiteral("订单"), MenuMark::sale);
        if (HasFatalFailure())
            return;
        auto *tab = window->findChild<TabSalePage *>();
        ASSERT_NE(tab, nullptr);
        SaleListDetailLogic *logic = tab->listPage()->logic();
        ASSERT_NE(logic, nullptr);
        // The clerk has widened the dates to the demo shop's days.
        TimeItem days;
        days.begin = QStringLiteral("20000101");
        days.end = QStringLiteral("20991231");
        logic->saleFilter->timeRange = days;
        logic->onRefresh(std::nullopt, true);
        ASSERT_TRUE(testkit::waitUntil([&] { return !logic->items().isEmpty(); })) << askedPaths();
        settle();
        ICommonRefresher *list = tab->listPage()->table()->currentList();
        ASSERT_NE(list, nullptr);
        QListView *lv = list->listView();
        const QRect r = lv->visualRect(list->model()->index(0, 0));
        tap(lv->viewport(), QPoint(40, r.center().y()));
        ASSERT_TRUE(testkit::waitUntil([&] { return tab->detailPage() && !logic->detailLoading(); })) << askedPaths();
        shoot(QStringLiteral("orders_beside"));
    }

    // The top bar's pop-ups: each opens over the frame and closes with a tap beside its card.
    void openTopBarPopUps()
    {
        tapInside(frame()->tailing()->userArea());
        HDMainstayPopupView *account = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] { return (account = onTop<HDMainstayPopupView>()) != nullptr; }));
        shoot(QStringLiteral("account_popup"));
        tapInside(topWidget(), QPoint(20, topWidget()->height() - 20));
        ASSERT_TRUE(testkit::waitUntil([&] { return topName() == QStringLiteral("/common_tab"); }));

        ICustomButton *service = nullptr;
        for (ICustomButton *b : frame()->tailing()->findChildren<ICustomButton *>())
            if (b->label().text == QStringLiteral("客服"))
                service = b;
        ASSERT_NE(service, nullptr);
        tap(service);
        ASSERT_TRUE(testkit::waitUntil([&] { return onTop<HDCustomerServicePopView>() != nullptr; })) << askedPaths();
        shoot(QStringLiteral("service_popup"));
        tapInside(topWidget(), QPoint(20, topWidget()->height() - 20));
        ASSERT_TRUE(testkit::waitUntil([&] { return topName() == QStringLiteral("/common_tab"); }));
    }

    // One bottle scanned and 收款 confirmed in cash; the cloud keeps the answer back, so the
    // save is still under way at the log-out.
    void startCashierSave()
    {
        HDTabCashierPage *cashier = openCashierTab();
        ASSERT_NE(cashier, nullptr);
        CashierLogic *logic = cashier->logic();
        ASSERT_NE(logic, nullptr);
        scan(kLogOutWater);
        ASSERT_TRUE(testkit::waitUntil([&] { return logic->sale().items.size() == 1; })) << askedPaths();
        ASSERT_TRUE(testkit::waitUntil([&] { return cashier->bottomBar() && cashier->bottomBar()->collectButton(); }));
        tap(cashier->bottomBar()->collectButton());
        HDCollectMoneyView *collect = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] { return (collect = shown<HDCollectMoneyView>()) != nullptr; }));
        testkit::spin(IBuildPage::kTransitionMs + 50);
        cloud.setNoAnswer(kLogOutSaveSale);
        auto *keys = collect->findChild<INumberKeyboardView *>(QStringLiteral("collectCashKeyboard"));
        ASSERT_NE(keys, nullptr);
        tap(keys, keys->keyRect(QStringLiteral("sure")).center().toPoint());
        ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kLogOutSaveSale) == 1; })) << askedPaths();
        shoot(QStringLiteral("saving"));
    }

    // The log-out as the program starts it while the save's box covers the window (the cloud's
    // word that the sign-in ended, a password changed elsewhere): the reminder's road, and
    // 确定 where an alert asks first.
    void logOutWhileSaving()
    {
        LoginCenter::instance().loginReminder.logout();
        ICustomButton *ok = nullptr;
        testkit::waitUntil([&] { return topName() == QStringLiteral("/login_register") || (ok = alertButton(QStringLiteral("确定"))); }, 3000);
        if (ok) {
            shoot(QStringLiteral("log_out_alert"));
            tap(ok);
        }
    }
};

} // namespace

TEST_F(LogOutFlow, WholeSessionThenLogOutWhileSavingAndSignInAgain)
{
    openMainWindow(kFlowWindow);
    ASSERT_NE(frame(), nullptr);
    openEveryTab(QStringLiteral("first"));
    openSaleBeside();
    openTopBarPopUps();
    startCashierSave();
    if (HasFatalFailure())
        return;
    const int controllersSignedIn = DI::count();
    // A suspended sale of this sign-in, as F4 leaves it: the log-out removes it.
    BillStorage::saveWaitFinishSale(Json{{"list", Json::array({Json{{"base", Json{{"company_phone", "13800000000"}}}}})}});
    ASSERT_FALSE(BillStorage::getWaitFinishSale().empty());

    logOutWhileSaving();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitTop(QStringLiteral("/login_register"))) << topName().toStdString() << " " << askedPaths();
    settle();
    EXPECT_FALSE(UserStorage::isLogin());
    EXPECT_EQ(frame(), nullptr) << "the frame went with the log-out";
    EXPECT_EQ(window->findChild<HDSaleListPage *>(), nullptr);
    EXPECT_LT(DI::count(), controllersSignedIn);
    EXPECT_FALSE(DI::isRegistered<SaleListDetailLogic>()) << "the orders tab's controller went with the frame";
    shoot(QStringLiteral("signed_out"));

    // Signed in again by password, typed as a person types it.
    HDLoginView *login = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (login = shown<HDLoginView>()) != nullptr; }));
    testkit::spin(IBuildPage::kTransitionMs + 50);
    if (QPushButton *way = login->findChild<QPushButton *>(QStringLiteral("wayPassword")); way && way->isVisible())
        tap(way);
    typeInto(login->phoneField(), kLogOutPhone);
    typeInto(login->passwordField(), kLogOutPassword);
    auto *agree = login->findChild<ICheckBox *>(QStringLiteral("agree"));
    ASSERT_NE(agree, nullptr);
    if (!agree->isSelected())
        tap(agree);
    // The tick builds the box again.
    agree = login->findChild<ICheckBox *>(QStringLiteral("agree"));
    ASSERT_TRUE(agree && agree->isSelected());
    shoot(QStringLiteral("sign_in_typed"));
    tap(login->findChild<QPushButton *>(QStringLiteral("login")));
    ASSERT_TRUE(waitTop(QStringLiteral("/common_tab"), 15000)) << topName().toStdString() << " " << askedPaths();
    ASSERT_TRUE(testkit::waitUntil([&] { return frame() != nullptr && frame()->isVisible(); }));
    EXPECT_TRUE(UserStorage::isLogin());
    EXPECT_TRUE(BillStorage::getWaitFinishSale().empty()) << "the log-out left the suspended sales";

    // The second session builds its own pages and controllers, the orders tab among them.
    openEveryTab(QStringLiteral("second"));
    openSaleBeside();
}

// "交接班并退出" on a full disk: the hand-over reaches the cloud once and the client signs out,
// and the clerk reads on the sign-in page that the store could not be saved.
TEST_F(LogOutFlow, HandOverOnAFullDiskTellsTheFailedSave)
{
    openMainWindow(kFlowWindow);
    ASSERT_NE(frame(), nullptr);
    tapInside(frame()->tailing()->userArea());
    HDMainstayPopupView *account = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (account = onTop<HDMainstayPopupView>()) != nullptr; }));
    auto *last = qobject_cast<ICustomButton *>(account->lastButton());
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->label().text, QStringLiteral("交接班")) << "the demo shop hands shifts over";
    tap(last);
    HDChangeShiftsView *shifts = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (shifts = shown<HDChangeShiftsView>()) != nullptr; })) << askedPaths();
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/system/operator/shift/query/nofinish") > 0; }));
    settle();
    shoot(QStringLiteral("hand_over"));

    const QString told = QStringLiteral("磁盘空间不足，保存失败，请清理磁盘后重试");
    CheckedFile::setSpaceLeftForTest(0);
    tap(shifts->finishButton());
    ASSERT_TRUE(waitTop(QStringLiteral("/login_register"))) << topName().toStdString() << " " << askedPaths();
    EXPECT_TRUE(testkit::waitUntil([&] { return toasts.contains(told); })) << toasts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(toastText(), told) << "still on the sign-in page";
    EXPECT_EQ(cloud.requestCount("/v1/system/operator/shift/finish"), 1u);
    shoot(QStringLiteral("hand_over_full_disk"));
    CheckedFile::setSpaceLeftForTest(std::nullopt);
}
