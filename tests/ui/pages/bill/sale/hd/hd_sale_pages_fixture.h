#pragma once
// The desktop sale pages against the sandbox's demo shop: the chooser fixture's window, cloud and
// signed-in owner, with the sale filter opened wide enough for the demo bills.
#include "../../../choose/chooser_fixture.h"
#include "ui/pages/bill/sale/common/sale_list_detail_logic.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/pages/cashier/common/model/cashier_registrar.h"
#include "ui/pages/bill/sale/hd/hd_sale_detail_page.h"
#include "ui/pages/bill/sale/hd/hd_sale_list_page.h"
#include "ui/pages/bill/sale/hd/hd_sale_return_page.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/shared/auth_number.h"
#include "ui/pages/shared/common_list_view.h"

namespace hdsaletest {

class HDSalePagesFixture : public choosertest::ChooserFixture {
protected:
    SaleListDetailLogic *logic = nullptr;
    QList<int64_t> printed; // the reprints asked for, by sale id
    SaleBillPorts salePorts; // what the sale bills' registration was handed
    int collectWaitPopups = 0;
    int collectWebPages = 0;

    void SetUp() override
    {
        ChooserFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The reprint is recorded (no printer here); the rest of the sale bills' screen stays out.
        CommonTabHelper::install(); // as the start-up does: the list's staff load goes through it
        SaleBillPorts &ports = salePorts;
        ports.ticketPrint = [this](const Sale &s) { printed << s.base.id; };
        // The cashier's collection as its registration lends it; its screens are not looked at here,
        // and the two it cannot be made without (the scan-pay wait pop-up, the web page) are recorded.
        ports.collectMoney = [this] {
            CashierPorts cashier;
            cashier.showScanPayWaitPopup = [this](CollectMoneyLogic *) { ++collectWaitPopups; };
            cashier.openWebPage = [this](const SendArguments &, std::function<void()>) { ++collectWebPages; };
            return CashierControllers::collectMoney(cashier);
        };
        ports.exportSaleList = saleScreenPorts().exportSaleList; // the real export, to the sandbox
        registerSaleOrderPages(ports);
        logic = TabSalePage::saleLogic(ports);
        TimeItem wide;
        wide.begin = QStringLiteral("20000101");
        wide.end = QStringLiteral("20991231");
        logic->saleFilter->timeRange = wide;
    }

    // The sales tab on the main navigator's page, as the tab frame holds it, its first page loaded.
    TabSalePage *openTab()
    {
        auto *tab = new TabSalePage(TabSalePage::saleLogic(salePorts), main->topRoute()->widget());
        tab->setGeometry(QRect(QPoint(0, 0), kWindow));
        tab->show();
        EXPECT_TRUE(testkit::waitUntil([&] { return !logic->items().isEmpty(); })) << toast().toStdString();
        settle();
        return tab;
    }

    // A clerk holding only these sale rights.
    void clerkWith(std::initializer_list<AuthNumber> rights)
    {
        Json map = Json::object();
        for (AuthNumber r : rights)
            map[std::to_string(authNumberValue(r))] = authNumberValue(r);
        signIn(false);
        AuthStorage::savePermissionInfo(map);
    }

    static void clickRow(ICommonRefresher *list, int row, QPoint at = {})
    {
        QListView *lv = list->listView();
        ASSERT_NE(lv, nullptr);
        const QRect r = lv->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, at.isNull() ? r.center() : r.topLeft() + at);
    }
};

} // namespace hdsaletest
