/*
 * Drives the line return page and the whole-bill return pop-up with clicks and keys in a test
 * window, and checks what they show against the sale their controller holds. The fixture puts the
 * real open and close steps into the ports, so a return starts from the sale list and a saved one
 * really closes its page. A change in the controller reaches the widgets in a later turn, which is
 * why the cases act, wait with rebuilt() and then ask the page for its widgets again. Two cases
 * also count the requests that reach the test cloud, to prove that one return is sent once.
 */
#include "../sale_order_pages_fixture.h"
#include "animations.h"
#include "rebuilds.h"
#include "ui/pages/shared/bill_product_item.h"
#include "common/helper_center/process_state.h"
#include "router/i_build_page.h"

#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "common/style/i_colors.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/text/i_common_text_view.h"
#include "../../../page_window.h"
#include <QLabel>

#include <QInputMethodEvent>
#include <QLineEdit>
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include <QTest>
#include <QWindow>
#include <future>

namespace {

using namespace saletest;

class SaleReturnPages : public SaleOrderPagesFixture {
protected:
    // Set by openReturnPage(), or by a case that opens the page itself. Once a saved return has
    // closed the page, the cases ask top() and leave this pointer alone.
    HDSaleReturnPage *page = nullptr;

    // The return page, the whole-bill pop-up and the close after a saved return are the real
    // navigation here: the pages are the point.
    void swapPorts(SaleBillPorts &h) override
    {
        // Three entries are taken from the real ports; whatever else h holds stays as the base
        // fixture filled it.
        const SaleBillPorts real = saleScreenPorts();
        h.openReturnPage = real.openReturnPage;
        h.openReturnAllView = real.openReturnAllView;
        h.closeReturn = real.closeReturn;
    }

    // The line return of 张伟's cash sale, opened the way the list opens it.
    void openReturnPage()
    {
        // A fatal assertion ends just the function it stands in, so without this wrapper a failed
        // makeList() would go on to open a window without its list.
        ASSERT_NO_FATAL_FAILURE(makeList());
        openWindow(QStringLiteral("/mobile_sale_list"));
        list->gotoReturnBill(cashSaleOf("张伟").id, 1);
        // The assignment inside the condition keeps the page for the case; the wait goes on as
        // long as top() gives null.
        ASSERT_TRUE(testkit::waitUntil([this] { return (page = top<HDSaleReturnPage>()) != nullptr; }));
        // The refund ways come with the shop's accounts, which can land after the page has opened.
        // Waiting for the three of them keeps a late rebuild from replacing widgets between a
        // case's clicks.
        ASSERT_TRUE(testkit::waitUntil([this] { return page->wayTitles().size() == 3; }));
    }
    // The page and pop-up build again a turn after the controller's notice.
    void rebuilt() const { ASSERT_TRUE(testkit::waitRebuildsDone()); }
    // The window at both of its sizes, back at the first after.
    void shootBothSizes(const QString &name)
    {
        for (const QSize size : {QSize(1920, 1080), QSize(1366, 768)}) {
            window->resize(size);
            // The pages' container is given the window's new size by hand. Pages, posted layouts
            // and rebuilds are then worked off in turn, since a new size can set off each of them
            // and the grab has to come last.
            main->setGeometry(QRect(QPoint(0, 0), size));
            settlePages();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            rebuilt();
            // The name takes the width and then the height: sale_return_typed_%1x%2.png gives
            // sale_return_typed_1920x1080.png and then sale_return_typed_1366x768.png.
            pagetest::shootWindow(window.get(), name.arg(size.width()).arg(size.height()), size);
        }
    }
};

// Opens the return route with no controller registered. The page has to be built all the same,
// report exactly one fault, and leave the registry as empty as it found it.
TEST_F(SaleReturnPages, TheReturnRouteMakesNoControllerOfItsOwn)
{
    // The start-up's registration of the sale-order routes, with this test's ports.
    registerSaleOrderPages(ports);
    // The case proves something just when the registry is empty at the start; with a controller
    // left in it the route would have nothing to complain about.
    ASSERT_FALSE(DI::isRegistered<SaleReturnLogic>());
    QStringList faults;
    // Collects the faults of the one build below. The handler set right after it turns later
    // faults into test failures, and also lets go of the reference to the local list.
    ProcessState::setFaultHandler([&](const QString &what) { faults << what; });
    QString error;
    auto built = IBuildPage::createFullPageBindings(SendArguments(QStringLiteral("/sale_return")), false, &error);
    // No router takes this page, so the case owns it and deletes it at its end.
    std::unique_ptr<QWidget> shown(built ? built->page() : nullptr);
    ProcessState::setFaultHandler([](const QString &what) { ADD_FAILURE() << "program fault: " << what.toStdString(); });
    ASSERT_TRUE(shown) << error.toStdString();
    EXPECT_EQ(faults, QStringList{QStringLiteral("/sale_return opened without its SaleReturnLogic")});
    EXPECT_FALSE(DI::isRegistered<SaleReturnLogic>());
}

// Takes the first line's quantity from 0 to 1, back to 0 and once more down, then fills up each
// line with one button. After each step the texts are compared with amounts worked out here from
// the sale.
TEST_F(SaleReturnPages, SteppersAndFullQuantityDriveTheSumAndTotal)
{
    openReturnPage();
    SaleReturnLogic *ret = page->controller();
    ASSERT_EQ(page->cells().size(), ret->sale().items.size());
    ASSERT_GE(page->cells().size(), 2);
    // A copy from before the clicks: the expected amounts must not move with the controller's own
    // lines.
    const SaleItem first = ret->sale().items[0];
    EXPECT_EQ(page->cells()[0]->columnTexts()[1], INumber::formatDoubleInvalidDigits(2, first.origin_qty));
    EXPECT_EQ(page->otherAmtBox(), nullptr) << "no other charges, no switch";
    for (int i = 0; i < page->cells().size(); ++i) {
        const auto *photo = page->cells()[i]->findChild<IBrowserPhotosCell *>(QStringLiteral("saleReturnPhoto"));
        ASSERT_NE(photo, nullptr) << "each line shows its picture";
        EXPECT_EQ(photo->paths(), QStringList{ret->sale().items[i].picture1});
    }
    const int lines = int(ret->sale().items.size());
    EXPECT_EQ(page->sumText(), QStringLiteral("共退货%1种商品|￥ 0.00").arg(lines)) << "every line of the sale counts";

    QTest::mouseClick(page->cells()[0]->stepper()->addButton(), Qt::LeftButton);
    rebuilt();
    EXPECT_DOUBLE_EQ(ret->sale().items[0].qty, 1.0);
    // One piece at the refund price, brought to two decimals by the same helper as the line
    // amounts added up further down.
    const double one = INumber::toDoubleFromDoubleNumber(2, first.refund_prc);
    EXPECT_EQ(page->sumText(), QStringLiteral("共退货%1种商品|￥ %2").arg(lines).arg(INumber::formatDoubleNumber(2, one)))
        << "one line being returned still counts them all";
    EXPECT_EQ(page->totalText(), INumber::formatCurrency(one));
    const auto *totalLabel = page->findChild<QLabel *>(QStringLiteral("saleReturnTotalLabel"));
    ASSERT_NE(totalLabel, nullptr);
    EXPECT_EQ(totalLabel->text(), QStringLiteral("合计退款金额：¥ ")) << "the currency sign goes with the label";
    EXPECT_NE(totalLabel->palette().color(QPalette::WindowText), IColors::c_main_default())
        << "only the amount is in the main colour";
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("saleReturnTotal"))->palette().color(QPalette::WindowText),
              IColors::c_main_default());

    QTest::mouseClick(page->cells()[0]->stepper()->subButton(), Qt::LeftButton);
    rebuilt();
    EXPECT_DOUBLE_EQ(ret->sale().items[0].qty, 0.0);
    QTest::mouseClick(page->cells()[0]->stepper()->subButton(), Qt::LeftButton);
    rebuilt();
    EXPECT_DOUBLE_EQ(ret->sale().items[0].qty, 0.0) << "the stepper refuses to go below 0";
    EXPECT_EQ(page->sumText(), QStringLiteral("共退货%1种商品|￥ 0.00").arg(lines));

    QTest::mouseClick(page->header()->fullQtyButton(), Qt::LeftButton);
    rebuilt();
    double all = 0;
    for (int i = 0; i < ret->sale().items.size(); ++i) {
        const SaleItem &l = ret->sale().items[i];
        EXPECT_DOUBLE_EQ(l.qty, l.origin_qty);
        // Each line is brought to two decimals before it is added, because doing so at the end can
        // differ by a cent. Rounded to the nearest cent, two lines of 1.004 add up to 2.00, while
        // their exact sum 2.008 would give 2.01.
        all += INumber::toDoubleFromDoubleNumber(2, l.qty * l.refund_prc);
    }
    EXPECT_EQ(page->totalText(), INumber::formatCurrency(all));
    EXPECT_TRUE(page->sumText().startsWith(QStringLiteral("共退货%1种商品|").arg(ret->sale().items.size())));
    shoot(QStringLiteral("sale_return_page.png"));
}

// The return quantity field empties when it takes focus; each typed change goes to the
// controller at once and the sum follows while the field is still open; left empty it shows the
// last input again.
TEST_F(SaleReturnPages, TypedReturnQuantityCountsAsItIsTyped)
{
    openReturnPage();
    SaleReturnLogic *ret = page->controller();
    const SaleItem first = ret->sale().items[0];
    ASSERT_GE(first.origin_qty, 1);
    // Asked for anew on each use, since a rebuild may replace the cells and a kept pointer would
    // then be stale.
    auto field = [this] { return page->cells()[0]->stepper()->textController; };
    QTest::mouseClick(field(), Qt::LeftButton);
    ASSERT_TRUE(field()->hasFocus());
    EXPECT_EQ(field()->text(), QString()) << "emptied on focus";
    // The field has to be empty here: typed beside a 0 that was still there, the digit would make
    // 01 or 10.
    QTest::keyClicks(field(), QStringLiteral("1"));
    rebuilt();
    EXPECT_DOUBLE_EQ(ret->sale().items[0].qty, 1.0) << "taken as typed, before the field is left";
    ASSERT_TRUE(field()->hasFocus()) << "the field being typed in stays";
    EXPECT_EQ(field()->text(), QStringLiteral("1"));
    const double one = INumber::toDoubleFromDoubleNumber(2, first.refund_prc);
    EXPECT_TRUE(page->sumText().endsWith(QStringLiteral("￥ ") + INumber::formatDoubleNumber(2, one)));
    QTest::keyClick(field(), Qt::Key_Return);
    rebuilt();
    EXPECT_FALSE(field()->hasFocus());
    EXPECT_EQ(field()->text(), QStringLiteral("1"));

    QTest::mouseClick(field(), Qt::LeftButton);
    EXPECT_EQ(field()->text(), QString());
    QTest::keyClick(field(), Qt::Key_Return);
    rebuilt();
    EXPECT_EQ(field()->text(), QStringLiteral("1")) << "left empty, the last input";
    EXPECT_DOUBLE_EQ(ret->sale().items[0].qty, 1.0);
    shootBothSizes(QStringLiteral("sale_return_typed_%1x%2.png"));
}

// Other charges: the square box and "其他费用退款 ￥…"; a tap on the box or anywhere on its row
// ticks it once. The demo shop's settled sales carry none, so the controller is handed some.
TEST_F(SaleReturnPages, OtherChargesRowAnswersATapAnywhere)
{
    openReturnPage();
    SaleReturnLogic *ret = page->controller();
    // The notice comes after the change, so that the page builds the row from the new amount.
    // Without other charges there is no row, and otherAmtBox() is null.
    ret->otherAmt = 5;
    emit ret->rebuild();
    rebuilt();
    ASSERT_NE(page->otherAmtBox(), nullptr);
    QWidget *row = page->findChild<QWidget *>(QStringLiteral("saleReturnOtherRow"));
    ASSERT_NE(row, nullptr);
    const QLabel *text = nullptr;
    // The label is found by its whole text, which checks the amount's format as well: 5 has to be
    // shown as 5.00.
    for (const QLabel *l : row->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("其他费用退款 ￥5.00"))
            text = l;
    ASSERT_NE(text, nullptr);
    struct Tap {
        const char *where;
        std::function<void()> tap;
    };
    const QList<Tap> taps = {
        {"the box", [this] { QTest::mouseClick(page->otherAmtBox(), Qt::LeftButton); }},
        {"the text", [&] { QTest::mouseClick(row, Qt::LeftButton, {}, text->geometry().center()); }},
        {"the row's empty end", [&] { QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 20, row->height() / 2)); }},
    };
    // The expected state turns over once a tap: ticked, clear, ticked. A tap taken by both the box
    // and its row would turn it twice and fail here.
    bool ticked = false;
    for (const Tap &t : taps) {
        SCOPED_TRACE(t.where);
        // A tick can build the row again, so it is looked up before each tap. The taps hold this
        // variable by reference and so use the new one.
        row = page->findChild<QWidget *>(QStringLiteral("saleReturnOtherRow"));
        t.tap();
        rebuilt();
        ticked = !ticked;
        EXPECT_EQ(ret->isCheckOtherAmt(), ticked);
    }
    shootBothSizes(QStringLiteral("sale_return_other_charges_%1x%2.png"));
}

// A line's goods texts stop where their lines run out: the name after three, the attributes and
// the code (its spec code without a bar code, none without either) after two each, in black at
// 60 %; a long text never widens the goods column of its row.
TEST_F(SaleReturnPages, LineGoodsTextsStopAtTheirLines)
{
    openReturnPage();
    SaleReturnLogic *ret = page->controller();
    // The lines are changed on a copy and set back as one value; the notice below makes the page
    // build its cells from them.
    Sale s = ret->sale();
    ASSERT_GE(s.items.size(), 2);
    s.items[0].product_name = QStringLiteral("有机高山乌龙茶特级礼盒装").repeated(6);
    s.items[0].spec_detail_names = QStringLiteral("颜色:深红;尺码:XXL;款式:加厚;").repeated(6);
    s.items[0].bar_code = QStringLiteral("6901234567890").repeated(6);
    s.items[1].product_name = QStringLiteral("矿泉水");
    s.items[1].spec_detail_names.clear();
    s.items[1].bar_code.clear();
    s.items[1].spec_code = QStringLiteral("SP-500");
    ret->sale.set(s);
    emit ret->rebuild();
    rebuilt();
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        settlePages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        rebuilt();
        ASSERT_EQ(page->cells().size(), s.items.size());
        struct Want {
            const char *name;
            QString text;
            int lines;
        };
        // The long texts are far longer than their lines allow, the short ones fit in one. A count
        // of 0 stands for a text that must not be there: the second line has no attributes, so its
        // widget is expected to be missing and not just empty.
        const QList<QList<Want>> wants = {
            {{"saleReturnName", s.items[0].product_name, 3}, {"saleReturnSpec", s.items[0].spec_detail_names, 2},
             {"saleReturnCode", s.items[0].bar_code, 2}},
            {{"saleReturnName", QStringLiteral("矿泉水"), 1}, {"saleReturnSpec", {}, 0}, {"saleReturnCode", QStringLiteral("SP-500"), 1}},
        };
        for (int i = 0; i < wants.size(); ++i) {
            for (const Want &w : wants[i]) {
                SCOPED_TRACE(w.name);
                auto *t = page->cells()[i]->findChild<ICommonText *>(QString::fromLatin1(w.name));
                if (w.lines == 0) {
                    EXPECT_EQ(t, nullptr);
                    continue;
                }
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->plainText(), w.text);
                // At this width even the long texts need a single line, so the real height divided
                // by this one gives the lines shown: 60 over 20 is 3.
                const int oneLine = t->heightForWidth(100000);
                EXPECT_NEAR(double(t->height()) / oneLine, w.lines, 0.1); // lines of a fractional height
                // The colour is checked for the attributes and the code; the name is left out of
                // it.
                if (QByteArray(w.name) != "saleReturnName") {
                    EXPECT_EQ(t->spans().first().style.color, IColors::c_black(Opa::p60));
                }
            }
        }
        // The goods columns of the long line and of the short one are as wide as each other.
        auto goodsWidth = [&](int i) {
            // The picture sits in the goods column itself, so its parent's width is the column's
            // width.
            return page->cells()[i]->findChild<IBrowserPhotosCell *>(QStringLiteral("saleReturnPhoto"))->parentWidget()->width();
        };
        EXPECT_NEAR(goodsWidth(0), goodsWidth(1), 1);
        for (HDSaleReturnCell *cell : page->cells()) // no row takes more than its texts need
            EXPECT_EQ(cell->height(), cell->heightForWidth(cell->width()));
        // The column may take 40 parts in 142 of the row, with 8 pixels to spare: a row of 1420
        // allows anything below 408. The multiplication comes first, since 40 / 142 in whole
        // numbers is 0.
        EXPECT_LT(goodsWidth(0), page->cells()[0]->width() * 40 / 142 + 8);
        pagetest::shootWindow(window.get(), QStringLiteral("sale_return_long_lines_%1x%2.png").arg(size.width()).arg(size.height()),
                              size);
    }
}

// Picks the reason that carries a remark and checks how the remark looks, goes back to a reason
// without one, and then saves a return of one piece with two clicks on the confirm button.
TEST_F(SaleReturnPages, OtherReasonShowsItsRemarkAndTwoQuickConfirmsSendOnce)
{
    openReturnPage();
    SaleReturnLogic *ret = page->controller();
    EXPECT_EQ(page->wayTitles(), (QStringList{QStringLiteral("现金退款"), QStringLiteral("微信转账"), QStringLiteral("支付宝转账")}));
    ASSERT_EQ(page->reasonBoxes().size(), 3);
    QTest::mouseClick(page->reasonBoxes()[2], Qt::LeftButton);
    rebuilt();
    // The stored reason is not the box's place in the row: the third box gives 5, while the first
    // gives 1 in the case after this one.
    EXPECT_EQ(ret->sale().base.refund_reason_type, 5);
    ASSERT_NE(page->remarkLabel(), nullptr);
    // The remark and its edit icon take the disabled-text colour.
    EXPECT_EQ(page->remarkLabel()->palette().color(QPalette::WindowText), IColors::c_text_stop());
    auto *edit = page->findChild<QLabel *>(QStringLiteral("saleReturnRemarkEdit"));
    ASSERT_NE(edit, nullptr);
    // Read as ARGB, black at 60 % has colour channels near 0 and an alpha of 153 (0.6 of 255),
    // which keeps within the limits of 20 and 160 below.
    const QImage icon = edit->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    int painted = 0, maxHue = 0, maxAlpha = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QColor px = icon.pixelColor(x, y);
            // Transparent pixels say nothing about the colour. The count of the others guards the
            // limits below, which an empty icon would meet as well.
            if (px.alpha() == 0)
                continue;
            ++painted;
            maxHue = std::max({maxHue, px.red(), px.green(), px.blue()});
            maxAlpha = std::max(maxAlpha, px.alpha());
        }
    ASSERT_GT(painted, 0);
    EXPECT_LT(maxHue, 20) << "black, not grey";
    EXPECT_LE(maxAlpha, 160) << "at 60 %";
    QTest::mouseClick(page->reasonBoxes()[0], Qt::LeftButton);
    rebuilt();
    EXPECT_EQ(page->remarkLabel(), nullptr);

    QTest::mouseClick(page->cells()[0]->stepper()->addButton(), Qt::LeftButton);
    rebuilt();
    QTest::mouseClick(page->wayBoxes()[0], Qt::LeftButton);
    rebuilt();
    EXPECT_EQ(ret->returnPayWay.type, CollectMoneyType::cash);
    // The button is fetched once and clicked twice with no wait between, as a quick double tap
    // would do it.
    QWidget *confirm = page->confirmButton();
    QTest::mouseClick(confirm, Qt::LeftButton);
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDSaleReturnPage>() == nullptr; })) << "a saved return closes the page";
    // A second request could still be on its way when the page closes; it is given time to arrive
    // before the count.
    testkit::spin(100);
    EXPECT_EQ(cloud.requestCount(kSaleReturn), 1u);
}

// The shop's accounts land after the page opened (a slow cloud, a slow till), while the clerk's
// finger is on a reason: the page is built again only after the lift, so the reason is taken, and
// the return then goes once. The press and the lift come through the window, as a screen's do.
TEST_F(SaleReturnPages, AReasonTappedAsTheAccountsLandIsTakenAndTheReturnGoesOnce)
{
    // The steps of openReturnPage() are repeated here, because that helper waits for the three
    // refund ways and this case holds them back.
    ASSERT_NO_FATAL_FAILURE(makeList());
    openWindow(QStringLiteral("/mobile_sale_list"));
    // The shop's accounts are held until the finger is down, however long the page takes to open.
    const std::string payees = "/v1/baseinfo/accountshop/payee/list";
    std::promise<void> fingerDown;
    const std::shared_future<void> down = fingerDown.get_future().share();
    cloud.setHandler(payees, [this, down, payees](const sandbox::RecordedRequest &r) {
        // The wait ends with set_value(), and also when a case that stops early destroys the
        // promise; otherwise 30 seconds are the limit.
        down.wait_for(std::chrono::seconds(30));
        return demo.answer(payees, r.json());
    });
    list->gotoReturnBill(cashSaleOf("张伟").id, 1);
    ASSERT_TRUE(testkit::waitUntil([this] { return (page = top<HDSaleReturnPage>()) != nullptr; }));
    SaleReturnLogic *ret = page->controller();
    ASSERT_TRUE(page->wayTitles().isEmpty()) << "the accounts are still on their way";
    ASSERT_EQ(page->reasonBoxes().size(), 3);
    ASSERT_TRUE(testkit::waitTransitionsDone()); // the page has slid in

    QWidget *reason = page->reasonBoxes()[0];
    // The handle is null as long as the window has no native one, hence the check before it is
    // used.
    QWindow *screen = reason->window()->windowHandle();
    ASSERT_NE(screen, nullptr);
    // Worked out once, before the press, so that the lift lands on the same spot whatever becomes
    // of the page in between.
    const QPoint at = reason->mapTo(reason->window(), reason->rect().center());
    QTest::mousePress(screen, Qt::LeftButton, {}, at);
    fingerDown.set_value();
    // The controller is asked here and not the page: it has the accounts while the finger is still
    // down, and the page shows them after the lift.
    ASSERT_TRUE(testkit::waitUntil([ret] { return !ret->offeredReturnPayWays().isEmpty(); }, 5000));
    // These turns give the page the chance to build itself again under the finger. Without them
    // the lift could come too soon for a lost tap to show up.
    testkit::spin(50);
    QTest::mouseRelease(screen, Qt::LeftButton, {}, at);
    ASSERT_TRUE(testkit::waitUntil([this] { return page->wayTitles().size() == 3; }));
    EXPECT_EQ(ret->sale().base.refund_reason_type, 1) << "the tap on the reason was lost";

    QTest::mouseClick(page->cells()[0]->stepper()->addButton(), Qt::LeftButton);
    rebuilt();
    QTest::mouseClick(page->wayBoxes()[0], Qt::LeftButton);
    rebuilt();
    QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDSaleReturnPage>() == nullptr; })) << "a saved return closes the page";
    testkit::spin(100);
    EXPECT_EQ(cloud.requestCount(kSaleReturn), 1u);
}

// Taking back a whole credit sale pays nothing back, yet the pop-up counts each of its lines. The
// third reason brings a remark field, whose text has to reach the controller without the spaces
// around it.
TEST_F(SaleReturnPages, WholeBillPopUpShowsNothingToPayBack)
{
    ASSERT_NO_FATAL_FAILURE(makeList());
    openWindow(QStringLiteral("/mobile_sale_list"));
    // The second argument chooses the kind of return: 1 opens the line return page in the cases
    // above, 2 opens this pop-up.
    list->gotoReturnBill(creditSale().id, 2);
    HDSaleReturnAllView *view = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (view = window->findChild<HDSaleReturnAllView *>()) != nullptr; }));
    rebuilt();
    EXPECT_EQ(view->amountText(), QStringLiteral("￥ 0.00"));
    EXPECT_EQ(view->countText(), QString::number(view->sale().items.size()));
    EXPECT_EQ(view->remarkField(), nullptr);
    QTest::mouseClick(view->reasonBoxes()[2], Qt::LeftButton);
    rebuilt();
    ASSERT_NE(view->remarkField(), nullptr);
    QWidget *editor = view->remarkField()->editor();
    QTest::mouseClick(editor, Qt::LeftButton);
    QInputMethodEvent typed; // Chinese comes through the input method
    typed.setCommitString(QStringLiteral("  不要了 "));
    QCoreApplication::sendEvent(editor, &typed);
    // Taken as soon as it is committed, without the two spaces before it and the one after; Return
    // then leaves it as it is.
    EXPECT_EQ(view->controller()->sale().base.refund_reason_remark, QStringLiteral("不要了"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(view->controller()->sale().base.refund_reason_remark, QStringLiteral("不要了"));
    EXPECT_EQ(view->remarkField()->hint(), QStringLiteral("请输入"));
    // The reasons go on in a further row where the panel is too narrow for them.
    QWidget *reasons = view->findChild<QWidget *>(QStringLiteral("saleReturnAllReasons"));
    ASSERT_NE(reasons, nullptr);
    ASSERT_TRUE(reasons->layout()->hasHeightForWidth());
    // The reasons wrap as words do: 160 pixels have to need more height than the panel's own width
    // does.
    EXPECT_GT(reasons->layout()->heightForWidth(160), reasons->layout()->heightForWidth(reasons->width()));
    // Each box's right edge, mapped into the panel, has to stay within it; a box that was cut off
    // instead of wrapped would lie beyond.
    for (ICheckBox *box : view->reasonBoxes())
        EXPECT_LE(box->mapTo(reasons, QPoint(box->width(), 0)).x(), reasons->width());
    shootBothSizes(QStringLiteral("sale_return_all_%1x%2.png"));
}

} // namespace
