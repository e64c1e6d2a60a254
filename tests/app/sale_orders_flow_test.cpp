// The orders tab of the real frame against the sandbox's demo shop, as the owner works it: a
// barcode scanned at keyboard-wedge speed narrows the list, one line of a cash sale goes back for
// cash, the credit sale is settled in cash and a sale is voided.
#include "frame_flow_fixture.h"
#include "animations.h"
#include "answers.h"

#include "app/main_app.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "storage/bill_storage.h"
#include "common/utils/i_number.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/popup/popup_bulk_menu_view.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/mainstay/common_tab_page.h"
#include "ui/mainstay/hd_mainstay_tab_bar.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/bill/sale/common/sale_bill_ports.h"
#include "ui/pages/bill/sale/common/sale_list_detail_logic.h"
#include "ui/pages/bill/sale/hd/hd_sale_detail_page.h"
#include "ui/pages/bill/sale/hd/hd_sale_list_page.h"
#include "ui/pages/bill/sale/hd/hd_sale_return_page.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/pages/cashier/common/view/cashier_success_view.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/filter/common_filter_logic.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

namespace {

using frametest::FrameFlowFixture;

const QString kFlowWaterCode = QStringLiteral("6952601815900"); // 矿泉水
const std::string kFlowSaleList = "/v1/bill/sale/query/list";

class SaleOrdersFlow : public FrameFlowFixture {
protected:
    void SetUp() override
    {
        FrameFlowFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The clerk has widened the dates to the demo shop's last days.
        TimeItem days;
        days.begin = QStringLiteral("20000101");
        days.end = QStringLiteral("20991231");
        saleTabLogic()->saleFilter->timeRange = days;
    }

    SaleListDetailLogic *logic() const { return saleTabLogic(); }
    TabSalePage *tab() const { return window ? window->findChild<TabSalePage *>() : nullptr; }
    void tapRow(int row, QPoint at = {})
    {
        ICommonRefresher *list = tab()->listPage()->table()->currentList();
        QListView *lv = list->listView();
        const QRect r = lv->visualRect(list->model()->index(row, 0));
        tap(lv->viewport(), at.isNull() ? QPoint(40, r.center().y()) : r.topLeft() + at);
    }
    // Taps the more button of a full-list row; the menu it opens hangs under the button's
    // bottom-right corner, 3 below it; the window is saved as the clerk sees it.
    PopupBulkMenuView *openMoreMenu(int row, const QString &picture)
    {
        HDSaleListCell cell;
        cell._logic = logic();
        cell.index = row;
        ICommonRefresher *full = tab()->listPage()->table()->fullList();
        const QRect rowRect(0, 0, full->listView()->viewport()->width(), HDSaleListCell::kFullHeight);
        const QRect actions = cell.row().cellRects(rowRect).value(6);
        const QRect more = HDSaleListCell::moreRect(QRect(QPoint(), actions.size()), HDSaleListCell::showsPrint(cell.saleItem()));
        tapRow(row, actions.topLeft() + more.center());
        PopupBulkMenuView *menu = nullptr;
        testkit::waitUntil([&] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *m = qobject_cast<PopupBulkMenuView *>(w); m && m->isVisible() && m->box()->width() > 0)
                    menu = m;
            return menu != nullptr;
        });
        if (!menu)
            return nullptr;
        const QRect rowInView = full->listView()->visualRect(full->model()->index(row, 0));
        const QPoint corner = full->listView()->viewport()->mapTo(
            window.get(), rowInView.topLeft() + actions.topLeft() + more.bottomRight() + QPoint(1, 1));
        const QPoint boxCorner = menu->box()->mapTo(window.get(), QPoint(menu->box()->width(), 0));
        EXPECT_EQ(boxCorner.x(), corner.x());
        EXPECT_NEAR(boxCorner.y(), corner.y() + 3, 1);
        savePicture(picture);
        return menu;
    }
    int rowWhere(const std::function<bool(const SaleTransItem &)> &pick) const
    {
        const QList<SaleTransItem> rows = logic()->items();
        for (int i = 0; i < rows.size(); ++i)
            if (pick(rows[i]))
                return i;
        return -1;
    }
    bool listRequested(const std::function<bool(const Json &)> &pick) const
    {
        for (const auto &r : cloud.requests())
            if (r.path == kFlowSaleList && pick(r.json()))
                return true;
        return false;
    }

    // The frame as the program starts it for a signed-in owner, on the orders tab.
    void openOrders()
    {
        openFrame();
        if (HasFatalFailure())
            return;
        openMenu(QStringLiteral("订单"), MenuMark::sale);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(testkit::waitUntil([this] { return tab() && tab()->isVisible() && !logic()->items().isEmpty(); }));
        // The list's key scope becomes current a moment after it shows: the scanner is read there.
        ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::saleList; }));
    }

    // Opens the row in the detail beside the list.
    HDSaleDetailPage *openRow(int row)
    {
        const int64_t id = logic()->items().value(row).id;
        if (logic()->isFullList())
            tapRow(row);
        else
            tapRow(row, QPoint(40, HDSaleListCell::splitHeight() / 2));
        testkit::waitUntil([&] { return tab()->detailPage() && logic()->currentSale().base.id == id && !logic()->detailLoading(); });
        settle();
        return logic()->currentSale().base.id == id ? tab()->detailPage() : nullptr;
    }
    QString detailText(const char *name) const
    {
        HDSaleDetailPage *d = tab()->detailPage();
        QLabel *l = d ? d->label(QString::fromLatin1(name)) : nullptr;
        return l ? l->text() : QString();
    }
};

TEST_F(SaleOrdersFlow, ScanReturnSettleAndVoidInTheOrdersTab)
{
    openOrders();
    ASSERT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::saleList);

    // The scanned barcode becomes the goods filter of the list.
    scan(kFlowWaterCode);
    EXPECT_EQ(tab()->listPage()->searchBar()->labelText(), kFlowWaterCode);
    ASSERT_TRUE(testkit::waitUntil([&] {
        return listRequested([&](const Json &b) { return b.is_object() && b.value("product_code", "") == kFlowWaterCode.toStdString(); });
    }));
    // The rows are those of the filtered query only once its answer is in: until then the list
    // still holds every sale.
    ASSERT_TRUE(testkit::waitAnswered(5000, kFlowSaleList));
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->productCode == kFlowWaterCode && !logic()->items().isEmpty(); }));
    testkit::spin(50);

    // One line of a settled sale goes back for cash.
    const int cashRow = rowWhere([](const SaleTransItem &r) {
        return r.type == QStringLiteral("SALE") && r.status != QStringLiteral("INVALID") && r.settlement_status == 1 && r.refund_status == 0;
    });
    ASSERT_GE(cashRow, 0);
    const int64_t saleId = logic()->items()[cashRow].id;
    QSet<int64_t> returnsBefore;
    for (const SaleTransItem &r : logic()->items())
        if (r.type == QStringLiteral("RETURN"))
            returnsBefore.insert(r.id);
    HDSaleDetailPage *detail = openRow(cashRow);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detailText("saleDetailSettle"), QStringLiteral("已结清"));
    tap(detail->button(QStringLiteral("退货/退款")));
    HDSaleReturnPage *ret = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] {
        ret = topWidget() ? topWidget()->findChild<HDSaleReturnPage *>() : nullptr;
        if (!ret && topWidget())
            ret = qobject_cast<HDSaleReturnPage *>(topWidget());
        return ret && !ret->wayTitles().isEmpty();
    }));
    ASSERT_FALSE(ret->cells().isEmpty());
    tap(ret->cells()[0]->stepper()->addButton());
    const int cashWay = int(ret->wayTitles().indexOf(QStringLiteral("现金退款")));
    ASSERT_GE(cashWay, 0);
    tap(ret->wayBoxes()[cashWay]);
    ASSERT_FALSE(ret->reasonBoxes().isEmpty());
    tap(ret->reasonBoxes()[0]); // "顾客不想要了"
    tap(ret->confirmButton());
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/bill/sale/return") == 1; }));
    ASSERT_TRUE(testkit::waitUntil([&] { return !topWidget() || !topWidget()->findChild<HDSaleReturnPage *>(); }))
        << "a saved return closes its page";
    // The list comes back from page 1 with the returned sale open beside it and the return listed.
    ASSERT_TRUE(testkit::waitUntil([&] {
        return logic()->currentSale().base.id == saleId && !logic()->detailLoading() &&
               rowWhere([&](const SaleTransItem &r) { return r.type == QStringLiteral("RETURN") && !returnsBefore.contains(r.id); }) >= 0;
    }));

    // The credit sale is settled in cash through the collect view.
    const int creditRow = rowWhere([](const SaleTransItem &r) {
        return r.type == QStringLiteral("SALE") && r.status != QStringLiteral("INVALID") && r.settlement_status == 2;
    });
    ASSERT_GE(creditRow, 0);
    const int64_t creditId = logic()->items()[creditRow].id;
    detail = openRow(creditRow);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detailText("saleDetailSettle"), QStringLiteral("未结清"));
    tap(detail->button(QStringLiteral("收尾款")));
    HDCollectMoneyView *collect = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (collect = shown<HDCollectMoneyView>()) != nullptr; }));
    EXPECT_EQ(collect->headerText(),
              QStringLiteral("应收: ￥") + INumber::formatDoubleNumber(2, logic()->currentSale().base.total_amt));
    collect->tapTab(1);
    testkit::spin(20);
    ASSERT_NE(collect = shown<HDCollectMoneyView>(), nullptr);
    const size_t listsBeforeSettle = cloud.requestCount(kFlowSaleList);
    collect->tapCashKey(QStringLiteral("sure"));
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/bill/sale/update/settle") == 1; }));
    CashierSuccessView *success = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (success = shown<CashierSuccessView>()) != nullptr; }));
    EXPECT_EQ(success->shownText(), QStringLiteral("收款成功"));
    EXPECT_EQ(shown<HDCollectMoneyView>(), nullptr) << "the collect view has closed";
    EXPECT_EQ(drawer, 1);
    ASSERT_TRUE(testkit::waitUntil([&] {
        return logic()->currentSale().base.id == creditId && logic()->currentSale().base.settlement_status == 1 &&
               detailText("saleDetailSettle") == QStringLiteral("已结清");
    }, 5000));

    // The list reloads beside the detail after the settlement; let it land before closing.
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kFlowSaleList) > listsBeforeSettle; }));
    ASSERT_TRUE(testkit::waitAnswered(5000, kFlowSaleList)); // its answer opens the sale beside the list again
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->currentSale().base.id == creditId && !logic()->detailLoading(); }));
    ASSERT_TRUE(testkit::waitTransitionsDone());
    testkit::spin(100);

    // The settled sale is voided from its row's menu in the full list.
    QTest::mouseClick(tab()->detailPage()->findChild<QWidget *>(QStringLiteral("saleDetailClose")), Qt::LeftButton);
    // The table shows its full list a moment after the logic has switched: taps go to it only then.
    ASSERT_TRUE(testkit::waitUntil([&] {
        return logic()->isFullList() && !tab()->detailPage() &&
               tab()->listPage()->table()->currentList() == tab()->listPage()->table()->fullList();
    }));
    settle();
    // The full list stands where the tap aims: its rows answered, no slide under way.
    ASSERT_TRUE(testkit::waitAnswered(5000, kFlowSaleList));
    ASSERT_TRUE(testkit::waitTransitionsDone());
    const int voidRow = rowWhere([&](const SaleTransItem &r) { return r.id == creditId; });
    ASSERT_GE(voidRow, 0);
    PopupBulkMenuView *menu = openMoreMenu(voidRow, QStringLiteral("flow_sale_list_more_menu_1366x768.png"));
    ASSERT_NE(menu, nullptr);
    int voidEntry = -1;
    for (int i = 0; i < menu->items().size(); ++i)
        if (menu->items()[i].name == QStringLiteral("作废"))
            voidEntry = i;
    ASSERT_GE(voidEntry, 0);
    const QList<QWidget *> entries = menu->findChildren<QWidget *>(QStringLiteral("bulkMenuRow"));
    ASSERT_EQ(entries.size(), menu->items().size());
    tap(entries[voidEntry]);
    ICustomButton *sure = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (sure = alertButton(QStringLiteral("确定"))) != nullptr; }));
    const size_t listsBeforeVoid = cloud.requestCount(kFlowSaleList);
    tap(sure);
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount("/v1/bill/sale/invalid") == 1; }));
    // The list hides voided bills by default: the sale leaves it.
    ASSERT_TRUE(testkit::waitUntil([&] {
        return cloud.requestCount(kFlowSaleList) > listsBeforeVoid && rowWhere([&](const SaleTransItem &i) { return i.id == creditId; }) < 0;
    }));
    // With voided bills shown it is back, tagged as voided.
    logic()->saleFilter->hideInvalid = false;
    logic()->onRefresh();
    ASSERT_TRUE(testkit::waitUntil([&] {
        const int r = rowWhere([&](const SaleTransItem &i) { return i.id == creditId; });
        return r >= 0 && logic()->items()[r].status == QStringLiteral("INVALID");
    }));
    EXPECT_EQ(HDSaleListCell::stateTag(logic()->items()[rowWhere([&](const SaleTransItem &i) { return i.id == creditId; })]),
              QStringLiteral("已作废"));

    // In the larger window the menu hangs under its button as well.
    window->resize(1920, 1080);
    main->setGeometry(QRect(0, 0, 1920, 1080));
    settle();
    ASSERT_TRUE(testkit::waitTransitionsDone());
    const int withMenu = rowWhere([](const SaleTransItem &r) {
        return HDSaleListCell::hasActions(r) && !HDSaleListCell::moreActions(r).isEmpty();
    });
    ASSERT_GE(withMenu, 0);
    QPointer<PopupBulkMenuView> large(openMoreMenu(withMenu, QStringLiteral("flow_sale_list_more_menu_1920x1080.png")));
    ASSERT_FALSE(large.isNull());
    tap(large, QPoint(5, 5)); // beside the menu: it closes
    ASSERT_TRUE(testkit::waitUntil([&] { return large.isNull() || !large->isVisible(); }));
}

} // namespace

namespace {

TEST_F(SaleOrdersFlow, TheListKeepsTheScannerAfterTheCollectViewOverItCloses)
{
    openOrders();
    ASSERT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::saleList);
    const int creditRow = rowWhere([](const SaleTransItem &r) {
        return r.type == QStringLiteral("SALE") && r.status != QStringLiteral("INVALID") && r.settlement_status == 2;
    });
    ASSERT_GE(creditRow, 0);
    HDSaleDetailPage *detail = openRow(creditRow);
    ASSERT_NE(detail, nullptr);
    tap(detail->button(QStringLiteral("收尾款")));
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDCollectMoneyView>() != nullptr; }));
    // The collect view takes the keys a moment after it shows, and keeps them.
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::cashierCollectMoney; }))
        << enumName(IKeyEventHandlerBinding::currentType()).toStdString();
    testkit::spin(200);
    EXPECT_EQ(IKeyEventHandlerBinding::currentType(), KeyEventHandlerType::cashierCollectMoney);

    // Esc closes the collect view; the list has its scanner back.
    keyMs += 400;
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDCollectMoneyView>() == nullptr; }));
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::saleList; }))
        << enumName(IKeyEventHandlerBinding::currentType()).toStdString();
    scan(kFlowWaterCode);
    EXPECT_EQ(tab()->listPage()->searchBar()->labelText(), kFlowWaterCode);
    EXPECT_TRUE(testkit::waitUntil([&] {
        return listRequested([&](const Json &b) { return b.is_object() && b.value("product_code", "") == kFlowWaterCode.toStdString(); });
    }));
}

} // namespace
