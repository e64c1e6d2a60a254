// The demo shop's figures agree end to end in the real frame, as a new user tries it: a discounted
// sale returned whole gives back what was paid and puts the goods back; goods made in the goods
// editor are found in the list and at the cashier's scanner and keep an edited price; a purchase
// bill made by typed quantities shows and saves each line's subtotal. The discounted sale is posted
// as the cashier sends it, and the purchase cart is handed over as the goods chooser hands it; the
// rest is taps and keys in the real window.
#include "frame_flow_fixture.h"

#include "api_center/model/bill/sale.h"
#include "api_center/model/product/product_detail.h"
#include "api_center/model/product/product_trans.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/base/refresh_controller.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/pages/basic_material/supplier/hd_supplier_list_view.h"
#include "ui/pages/bill/pur/common/pur_edit_logic.h"
#include "ui/pages/bill/pur/hd/hd_pur_edit_page.h"
#include "ui/pages/bill/pur/hd/hd_pur_page.h"
#include "ui/pages/bill/sale/common/sale_list_detail_logic.h"
#include "ui/pages/bill/sale/hd/hd_sale_detail_page.h"
#include "ui/pages/bill/sale/hd/hd_sale_list_page.h"
#include "ui/pages/bill/sale/hd/hd_sale_return_page.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/unit/choose_unit_view.h"
#include "ui/pages/filter/common_filter_logic.h"
#include "ui/pages/product/category/category_mange_view.h"
#include "ui/pages/product/category/category_tree_view.h"
#include "ui/pages/product/detail/common/product_detail_view_logic.h"
#include "ui/pages/product/detail/hd/hd_product_detail_view.h"
#include "ui/pages/product/edit/common/product_add_edit_logic.h"
#include "ui/pages/product/edit/hd/hd_product_add_edit_view.h"
#include "ui/pages/product/edit/hd/hd_product_add_page.h"
#include "ui/pages/product/tab/hd/hd_product_list_page.h"
#include "ui/pages/shared/common_list_view.h"

#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

namespace {

using frametest::FrameFlowFixture;

// The tests wait on these paths with waitCount to learn that a tap in the window really sent its
// request. For the return and the purchase, the body is then read back through cloud.lastRequest.
const std::string kShopReturn = "/v1/bill/sale/return";
const std::string kShopGoodsCreate = "/v1/baseinfo/product/create";
const std::string kShopGoodsUpdate = "/v1/baseinfo/product/update";
const std::string kShopPurCreate = "/v1/bill/pur/create";

// Each test drives the window with taps and keys, then asks the demo shop for its own figures
// through cloudData, so a number is checked both where it is shown and where it is kept. goodsRow
// and stockOf build on cloudData. Figures that should come back to their old value must be read
// before the first change is made.
class DemoShopFlow : public FrameFlowFixture {
protected:
    void SetUp() override
    {
        FrameFlowFixture::SetUp();
    }
    // The demo cloud's own answer, as another client of the shop would read it.
    Json cloudData(const std::string &path, const Json &body = Json::object())
    {
        // The demo is asked directly, without passing through the window. A code other than
        // "00000" is only recorded as a failure: the call still returns, with a null Json where
        // the answer has no data, and the test runs on from there.
        const Json env = demo.answer(path, body);
        EXPECT_EQ(env.value("code", ""), "00000") << path << ": " << env.dump();
        return env.value("data", Json());
    }
    // Takes the first row of a ten-row page, so the needle has to bring the wanted goods to the
    // top by itself. When nothing matches the result is a null Json, which the goods test checks
    // with is_null before it reads any field.
    Json goodsRow(const QString &needle)
    {
        const Json rows = cloudData("/v1/baseinfo/product/query/list",
                                    {{"page_num", 1}, {"page_size", 10}, {"strcmp", needle.toStdString()}, {"hide_stop", true}})["list"];
        return rows.empty() ? Json() : rows[0];
    }
    // A row that carries no sum_stock reads as -1, which keeps a missing figure apart from a true
    // stock of 0.
    double stockOf(const QString &needle) { return goodsRow(needle).value("sum_stock", -1.0); }
    Json openShift() { return cloudData("/v1/system/operator/shift/query/nofinish"); }
    void shootFlow(const QString &name) { savePicture(name); }
    // The text goes in as an input method commit because simulated key presses do not carry
    // Chinese characters. It lands at the cursor and nothing is cleared first, so a field that
    // already holds text keeps it. The event is delivered at once; the short spin lets the work it
    // queued run.
    static void typeChinese(QWidget *field, const QString &text)
    {
        field->setFocus();
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QCoreApplication::sendEvent(field, &typed);
        testkit::spin(20);
    }
    // Taps row i of a refresher list at x within the row.
    void tapListRow(ICommonRefresher *list, int i, int x = 40)
    {
        // The assertions here leave only this helper, not the test that called it. visualRect
        // answers in viewport coordinates, hence the tap on the viewport rather than on the list.
        // A row scrolled out of sight can still have a valid rectangle, so the caller must see to
        // it that the row is on screen.
        ASSERT_NE(list, nullptr);
        QListView *lv = list->listView();
        ASSERT_NE(lv, nullptr);
        const QRect r = lv->visualRect(list->model()->index(i, 0));
        ASSERT_TRUE(r.isValid());
        tap(lv->viewport(), QPoint(x, r.center().y()));
    }
};

TEST_F(DemoShopFlow, DiscountedSaleReturnedWholeGivesBackWhatWasPaid)
{
    // The cashier sold 3 cans of cola and a bottle of water at 9.5折 on the whole bill, in cash:
    // 11.00 became 10.45. (The bill as the cashier sends it.)
    const double colaStock = stockOf(QStringLiteral("可乐"));
    const double waterStock = stockOf(QStringLiteral("矿泉水"));
    const Json shiftBefore = openShift();
    const QString today = testkit::testDay(0);
    const Json stats = {{"start_date", today.toStdString()}, {"end_date", today.toStdString()}, {"group_type", 1}};
    const double salesBefore = cloudData("/v1/report/sale/retail/query/statistics", stats)["sales_amt"].get<double>();
    Sale sale;
    sale.base.shop_id = 1;
    sale.base.acct_id = 501;
    sale.base.acct_name = QStringLiteral("现金");
    sale.base.bill_date = today;
    // 11.00 x 0.95 = 10.45, the amount paid. These figures are fixed while the line prices below
    // come from the demo shop, so 3 colas and 1 water at its prices must add up to 11.00; a change
    // to those prices has to be carried over here.
    sale.base.bill_amt = 11.0;
    sale.base.disc = 0.95;
    sale.base.disc_amt = sale.base.total_amt = sale.base.bill_pay_amt = 10.45;
    for (const auto &[needle, qty] : {std::pair{QStringLiteral("可乐"), 3.0}, std::pair{QStringLiteral("矿泉水"), 1.0}}) {
        const Json row = goodsRow(needle);
        SaleItem line;
        line.product_id = row.value("id", int64_t(0));
        line.product_name = needle;
        line.product_sku_id = row["product_sku_ids"][0].get<int64_t>();
        line.unit_name = QString::fromStdString(row.value("unit_name", ""));
        // The lines keep the full price, and only the bill's head carries the discount. Adding up
        // the returned lines therefore gives 11.00, and the return page has to bring in the bill's
        // 0.95 to arrive at 10.45.
        line.oprc = line.prc = row.value("min_custom_prc1", 0.0);
        line.qty = qty;
        line.amt = qty * line.prc;
        sale.items << line;
    }
    // An answer without an id gives 0, which the next assertion stops before the id is used to
    // find the order.
    const int64_t saleId = cloudData("/v1/bill/sale/create", sale.toJson(WhatJson::request)).value("id", int64_t(0));
    ASSERT_GT(saleId, 0);
    // Shows that the sale did move the stock. Without this, the later check that the stock is back
    // at colaStock would also pass if neither the sale nor the return had touched it.
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("可乐")), colaStock - 3);

    // The owner finds it in the orders tab and returns it whole, for cash.
    TimeItem days;
    // The range is set before the frame opens, so the orders tab starts with a filter wide enough
    // to hold today's sale.
    days.begin = QStringLiteral("20000101");
    days.end = QStringLiteral("20991231");
    saleTabLogic()->saleFilter->timeRange = days;
    openFrame();
    openMenu(QStringLiteral("订单"), MenuMark::sale);
    SaleListDetailLogic *orders = saleTabLogic();
    auto *tab = window->findChild<TabSalePage *>();
    ASSERT_NE(tab, nullptr);
    // The row is found by the sale's id rather than taken as the first, since the shop may list
    // other bills too. It stays -1 until the list has loaded the sale, and the wait ends on that.
    int row = -1;
    ASSERT_TRUE(testkit::waitUntil([&] {
        const QList<SaleTransItem> items = orders->items();
        for (int i = 0; i < items.size(); ++i)
            if (items[i].id == saleId)
                row = i;
        return row >= 0;
    }, 8000)) << askedPaths();
    testkit::spin(80);
    tapListRow(tab->listPage()->table()->currentList(), row);
    // Three things have to hold before the return button is tapped: the detail page exists, it is
    // on the tapped sale, and its loading is over. With the id alone, the tap could come while the
    // bill is still being filled.
    ASSERT_TRUE(testkit::waitUntil([&] { return tab->detailPage() && orders->currentSale().base.id == saleId && !orders->detailLoading(); }));
    settle();
    tap(tab->detailPage()->button(QStringLiteral("退货/退款")));
    HDSaleReturnPage *ret = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] {
        // findChild looks only below a widget and not at the widget itself, so the cast covers the
        // case where the return page is the top widget. The wait also asks for the refund ways,
        // which arrive later than the page and are indexed below.
        ret = topWidget() ? topWidget()->findChild<HDSaleReturnPage *>() : nullptr;
        if (!ret && topWidget())
            ret = qobject_cast<HDSaleReturnPage *>(topWidget());
        return ret && !ret->wayTitles().isEmpty();
    }));
    // One cell for each of the two lines sold, cola and water.
    ASSERT_EQ(ret->cells().size(), 2);
    tap(ret->header()->fullQtyButton()); // 全退
    EXPECT_EQ(ret->totalText(), QStringLiteral("10.45")); // what was paid, not the 11.00 listed
    // The titles and the boxes run in the same order, so the position of the cash title picks its
    // box.
    tap(ret->wayBoxes()[int(ret->wayTitles().indexOf(QStringLiteral("现金退款")))]);
    tap(ret->reasonBoxes()[0]);
    shootFlow(QStringLiteral("flow_demo_return_whole.png"));
    tap(ret->confirmButton());
    ASSERT_TRUE(waitCount(kShopReturn, 1));
    // The page closing marks the end of the return in the window; the demo's figures are read only
    // after that.
    ASSERT_TRUE(testkit::waitUntil([&] { return !topWidget() || !topWidget()->findChild<HDSaleReturnPage *>(); }));
    const Json answer = cloudData("/v1/bill/sale/query/detail", {{"id", saleId}});
    EXPECT_EQ(answer["base"].value("refund_status", 0), 3);

    // The cloud agrees: the goods are back, the drawer gave the cash back, the day's sales net out.
    const Json returned = cloud.lastRequest(kShopReturn)->json();
    // The return travels as a bill with a negative total, while the shift's refund_amt below grows
    // by the positive 10.45.
    EXPECT_DOUBLE_EQ(returned["base"]["total_amt"].get<double>(), -10.45);
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("可乐")), colaStock);
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("矿泉水")), waterStock);
    const Json shift = openShift();
    // The sale put 10.45 into the drawer and the return took 10.45 out, so the cash ends where it
    // began. refund_amt does not net out in this way: it keeps the 10.45 on top of what it held
    // before. The small tolerance is for sums of decimal fractions in doubles.
    EXPECT_NEAR(shift["cash_amt"].get<double>(), shiftBefore["cash_amt"].get<double>(), 1e-9);
    EXPECT_NEAR(shift["refund_amt"].get<double>(), shiftBefore["refund_amt"].get<double>() + 10.45, 1e-9);
    EXPECT_NEAR(cloudData("/v1/report/sale/retail/query/statistics", stats)["sales_amt"].get<double>(), salesBefore, 1e-9);
}

TEST_F(DemoShopFlow, NewGoodsFoundInTheListAndByTheScannerThenRepriced)
{
    openFrame();
    openMenu(QStringLiteral("商品"), MenuMark::product);
    HDProductListPage *list = nullptr;
    // The list pointer is fetched again on every pass of the wait, so products() is asked only of
    // a page that is shown at that moment.
    ASSERT_TRUE(testkit::waitUntil([&] { return (list = shown<HDProductListPage>()) && !list->logic()->products().isEmpty(); }, 8000));
    settle();
    tap(list->addButton());
    HDProductAddPage *add = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (add = shown<HDProductAddPage>()) != nullptr; }, 5000));
    testkit::spin(200);
    HDProductAddEditView *form = add->form();

    typeChinese(form->nameCell()->editor(), QStringLiteral("海苔脆片"));
    // The name's library suggestion arrives after a pause and fills its price; ours comes after it.
    testkit::spin(1500);
    settle();
    // The unit chooser: a tap on "袋" takes it and closes the panel, and nothing reaches the
    // editor's 保存 below.
    tap(form->unitRow());
    ChooseUnitView *units = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (units = shown<ChooseUnitView>()) && !units->listView()->rows().isEmpty(); }, 5000));
    settle();
    int bag = -1;
    for (int i = 0; i < units->listView()->rows().size(); ++i)
        if (units->listView()->rows()[i].name == QStringLiteral("袋"))
            bag = i;
    ASSERT_GE(bag, 0);
    tapListRow(units->listView()->refresher(), bag);
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<ChooseUnitView>() == nullptr; }));
    settle();
    // The chosen unit must have reached the goods being edited, not just the row's label, and it
    // must be the single unit there.
    ASSERT_EQ(add->logic()->goods().unit_list.size(), 1);
    EXPECT_EQ(add->logic()->goods().unit_list[0].name, QStringLiteral("袋"));
    EXPECT_EQ(count(kShopGoodsCreate), 0u) << "the row tap saved nothing";

    tap(form->categoryRow());
    CategoryTreeRow *snacks = nullptr;
    // The tree's rows are looked for throughout the window because the panel is built only after
    // the tap. A row may have no category, so that is checked before its name is read.
    ASSERT_TRUE(testkit::waitUntil([&] {
        for (CategoryTreeRow *r : window->findChildren<CategoryTreeRow *>())
            if (r->isVisible() && r->category() && r->category()->name == QStringLiteral("零食"))
                snacks = r;
        return snacks != nullptr;
    }, 5000));
    tap(snacks);
    // findChildren also returns hidden widgets, so this waits until the category panel is gone
    // altogether and not merely out of sight. The price and barcode fields are filled in after
    // that.
    ASSERT_TRUE(testkit::waitUntil([&] {
        settle();
        return window->findChildren<CategoryMangeView *>().isEmpty();
    }));
    QLineEdit *retail = form->priceView()->priceField(product_edit::PriceLevel::retail)->findChild<QLineEdit *>();
    ASSERT_NE(retail, nullptr);
    retail->setFocus();
    // The name's suggestion may already have put a price here. With everything selected, the first
    // key replaces it; otherwise 2.50 would be typed into the suggested figure.
    retail->selectAll();
    QTest::keyClicks(retail, QStringLiteral("2.50"));
    QWidget *code = form->barcodeCell()->field()->editor();
    code->setFocus();
    // The same code is scanned at the cashier at the end of the test, so the two must be changed
    // together.
    QTest::keyClicks(code, QStringLiteral("6930000000017"));
    settle();
    shootFlow(QStringLiteral("flow_demo_goods_new.png"));
    tap(add->saveButton());
    ASSERT_TRUE(waitCount(kShopGoodsCreate, 1, 8000)) << askedPaths();
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDProductAddPage>() == nullptr; }, 5000));

    // The goods list has it, with the price as saved.
    const Json made = goodsRow(QStringLiteral("海苔脆片"));
    ASSERT_FALSE(made.is_null());
    EXPECT_DOUBLE_EQ(made["min_custom_prc1"].get<double>(), 2.5);
    EXPECT_EQ(made["type_name"], "零食");
    // Searched by its name, the list shows it.
    ASSERT_TRUE(testkit::waitUntil([&] { return (list = shown<HDProductListPage>()) != nullptr; }, 5000));
    settle();
    typeChinese(list->searchBar()->findChild<QLineEdit *>(), QStringLiteral("海苔"));
    ASSERT_TRUE(testkit::waitUntil([&] {
        for (const ProductTransItem &r : list->logic()->products())
            if (r.name == QStringLiteral("海苔脆片"))
                return true;
        return false;
    }, 8000)) << "the list shows the new goods";
    testkit::spin(300);
    settle();

    // Its detail from the row, its editor from the detail: a new price reads back as saved.
    int index = -1;
    for (int i = 0; i < list->logic()->products().size(); ++i)
        if (list->logic()->products()[i].name == QStringLiteral("海苔脆片"))
            index = i;
    ASSERT_GE(index, 0);
    ICommonRefresher *rows = list->listView()->refresher();
    // The row is scrolled into view before its rectangle is read, since a rectangle taken earlier
    // would point to where the row no longer stands. The tap is then made 40 pixels in from the
    // row's right end, whereas tapListRow counts x from the left.
    rows->listView()->scrollTo(rows->model()->index(index, 0));
    settle();
    const QRect rowRect = rows->listView()->visualRect(rows->model()->index(index, 0));
    tap(rows->listView()->viewport(), QPoint(rowRect.width() - 40, rowRect.center().y()));
    HDProductDetailView *detail = nullptr;
    // The shown detail must already hold the new goods' name, so that the edit button opens the
    // editor on these goods and not on a page still loading.
    ASSERT_TRUE(testkit::waitUntil([&] {
        return (detail = shown<HDProductDetailView>()) && detail->editButton() &&
               detail->logic()->productDetail.base.name == QStringLiteral("海苔脆片");
    }, 5000));
    settle();
    tap(detail->editButton());
    HDProductEditView *edit = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (edit = shown<HDProductEditView>()) != nullptr; }, 5000));
    // The editor appears before its prices do. Waiting for the price list keeps the check for 2.50
    // from reading an empty field, and keeps a late answer from replacing the typed 3.2.
    ASSERT_TRUE(testkit::waitUntil([&] { return edit->logic() && !edit->logic()->currentPrcList.value().isEmpty(); }, 5000));
    testkit::spin(200);
    QLineEdit *price = edit->form()->priceView()->priceField(product_edit::PriceLevel::retail)->findChild<QLineEdit *>();
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->text(), QStringLiteral("2.50"));
    price->setFocus();
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("3.2"));
    tap(edit->saveButton());
    ASSERT_TRUE(waitCount(kShopGoodsUpdate, 1, 8000)) << askedPaths() << " " << toastText().toStdString();
    // Read back by the id the goods had in the list, so the new price is checked on the same goods
    // and from the demo's own record, independent of what the window shows.
    const ProductDetail after = ProductDetail::fromJson(cloudData("/v1/baseinfo/product/query/detail", {{"id", made["id"]}}));
    ASSERT_FALSE(after.prc_list.isEmpty());
    EXPECT_DOUBLE_EQ(after.prc_list[0].custom_prc1, 3.2);
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDProductEditView>() == nullptr; }, 5000));
    // Closing the editor may leave the detail open. It is closed only if it is still there, to
    // clear the way to the cashier.
    if (HDProductDetailView *d = shown<HDProductDetailView>())
        tap(d->backButton());
    settle();

    // The scanner at the cashier finds it, at the new price.
    HDTabCashierPage *cashier = openCashierTab();
    ASSERT_NE(cashier, nullptr);
    scan(QStringLiteral("6930000000017"));
    // product_id serves as the mark: it stays 0 until a line of the sale bears the goods' name,
    // and the copy then keeps that line's figures for the checks below.
    SaleItem scanned;
    ASSERT_TRUE(testkit::waitUntil([&] {
        for (const SaleItem &l : cashier->logic()->sale().items)
            if (l.product_name == QStringLiteral("海苔脆片"))
                scanned = l;
        return scanned.product_id != 0;
    }, 5000)) << askedPaths();
    EXPECT_DOUBLE_EQ(scanned.prc, 3.2);
    EXPECT_DOUBLE_EQ(scanned.qty, 1);
    shootFlow(QStringLiteral("flow_demo_goods_scanned.png"));
}

TEST_F(DemoShopFlow, PurchaseBillByTypedQuantitiesShowsAndSavesEachSubtotal)
{
    openFrame();
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_pur"), ITransition::push, FromWhere::none),
                                        NestNavID::appMain));
    HDPurPage *pur = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (pur = onTop<HDPurPage>()) != nullptr; }, 5000));
    testkit::spin(300);
    QWidget *addButton = nullptr;
    // Several widgets may bear this object name, so the visible one is picked, as a tap on a
    // hidden one would test nothing. The save button further down is found in the same way.
    for (QWidget *w : pur->findChildren<QWidget *>(QStringLiteral("purAddButton")))
        if (w->isVisible())
            addButton = w;
    ASSERT_NE(addButton, nullptr);
    tap(addButton);
    HDPurEditPage *editor = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (editor = onTop<HDPurEditPage>()) && editor->logic()->isInitFinished(); }, 8000));
    testkit::spin(200);

    // The supplier from its list.
    tap(editor->supplierLabel());
    HDSupplierListView *suppliers = nullptr;
    // More than one supplier is needed because the second row is the one taken. The supplier is
    // copied before the tap, as the list closes with it and the id is still needed afterwards.
    ASSERT_TRUE(testkit::waitUntil([&] { return (suppliers = shown<HDSupplierListView>()) && suppliers->shownRows().size() > 1; }, 5000));
    settle();
    const Company supplier = suppliers->shownRows()[1];
    suppliers->tapRow(1);
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDSupplierListView>() == nullptr; }));
    EXPECT_EQ(editor->logic()->pur.base.company_id, supplier.id);

    // Two goods into the cart as the chooser hands a tapped goods over, then their quantities
    // typed in the rows.
    QList<SaleItem> cart;
    // The order matters: the first row gets the first typed quantity, so water is bought 24 times
    // and cola 12 times.
    for (const QString &needle : {QStringLiteral("矿泉水"), QStringLiteral("可乐")}) {
        const Json row = goodsRow(needle);
        SaleItem l;
        l.product_id = row.value("id", int64_t(0));
        l.product_sku_id = row["product_sku_ids"][0].get<int64_t>();
        l.product_name = needle;
        l.unit_name = QString::fromStdString(row.value("unit_name", ""));
        l.prc = l.oprc = row.value("min_pur_prc", 0.0);
        // Both lines start at quantity 1 with the price as their amount. Typing 24 or 12 must
        // therefore make the editor work the amount out anew; a stale one would still equal a
        // single price.
        l.qty = 1;
        l.amt = l.prc;
        l.disc = 100;
        l.trust_column = QStringLiteral("PRC");
        l.flag = QStringLiteral("z");
        cart << l;
    }
    ChooseProductLogic *chooser = editor->logic()->chooser();
    ASSERT_NE(chooser, nullptr);
    // The chooser's own selection is set before the callback, so both hold the same cart when the
    // editor takes the goods over. The callback gets the last line as the goods just tapped,
    // together with the whole cart.
    chooser->selectedProducts.set(cart);
    ChooseProductHelper::sendNormalProductsCallback(BillType::pur, cart.last(), cart);
    ASSERT_TRUE(testkit::waitUntil([&] { return editor->logic()->products().size() == 2; }, 5000));
    settle();
    struct Typed {
        const char *qty;
    } typed[] = {{"24"}, {"12"}};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(editor->table(false)->rows()->editRow(i, 3));
        settle();
        // The fields are looked up again for each row, after its editing has opened, so that no
        // pointer from the row before is used. Being visible is what tells the fields in use from
        // others of the same name.
        QLineEdit *qty = nullptr, *amount = nullptr;
        for (QLineEdit *e : editor->findChildren<QLineEdit *>())
            if (e->isVisible() && e->objectName() == QStringLiteral("purQtyField"))
                qty = e;
            else if (e->isVisible() && e->objectName() == QStringLiteral("purAmountField"))
                amount = e;
        ASSERT_NE(qty, nullptr);
        ASSERT_NE(amount, nullptr);
        qty->setFocus();
        qty->selectAll();
        QTest::keyClicks(qty, QString::fromLatin1(typed[i].qty));
        settle();
        // Only the quantity was typed. The amount has to follow in two places, in the line held by
        // the logic and in the amount field beside it, and the field is compared as text because
        // its two-digit form is part of what is checked.
        const SaleItem line = editor->logic()->products()[i];
        EXPECT_DOUBLE_EQ(line.qty, QString::fromLatin1(typed[i].qty).toDouble());
        EXPECT_EQ(amount->text(), INumber::formatDoubleInvalidDigits(2, line.amt)) << "row " << i;
        // Amounts are held to whole cents, so half a cent is the most that rounding may put
        // between the amount and quantity times price.
        EXPECT_NEAR(line.amt, line.qty * line.prc, 0.005);
    }
    shootFlow(QStringLiteral("flow_demo_pur_typed.png"));
    // The same sum is checked twice, against the pay label here and against the total in the saved
    // request at the end, which ties the figure shown to the one sent.
    const double lines = editor->logic()->products()[0].amt + editor->logic()->products()[1].amt;
    EXPECT_EQ(editor->payLabel()->text(), QStringLiteral("￥") + INumber::formatCurrency(lines));

    QWidget *save = nullptr;
    for (QWidget *w : editor->findChildren<QWidget *>(QStringLiteral("purEditSave")))
        if (w->isVisible())
            save = w;
    ASSERT_NE(save, nullptr);
    tap(save);
    ASSERT_TRUE(waitCount(kShopPurCreate, 1, 8000)) << askedPaths() << " " << toastText().toStdString();
    const Json bill = cloud.lastRequest(kShopPurCreate)->json();
    // The bill's numbers travel as numbers or as texts ("24.000000").
    auto number = [](const Json &v) { return v.is_string() ? QString::fromStdString(v.get<std::string>()).toDouble() : v.get<double>(); };
    ASSERT_EQ(bill["items"].size(), 2u);
    // Rows are compared by position, so the request has to keep the order of the cart. Each amount
    // is checked against the quantity and price in the same request, so the saved bill must agree
    // with itself and not only with the screen.
    for (int i = 0; i < 2; ++i) {
        const Json &it = bill["items"][size_t(i)];
        EXPECT_DOUBLE_EQ(number(it["qty"]), QString::fromLatin1(typed[i].qty).toDouble());
        EXPECT_NEAR(number(it["amt"]), number(it["qty"]) * number(it["prc"]), 0.005);
    }
    EXPECT_NEAR(number(bill["base"]["total_amt"]), lines, 0.005);
}

} // namespace
