// The phone goods chooser offscreen at 390 x 844 with its real chooser against the sandbox: the
// page by bill type and by route alone, product rows (steps, typed quantities, sold out, the
// weight box), the bottom bar, the chosen-lines sheet, the line and stocktake sheets, scanning,
// the quick new-product page; and pictures under <build>/pictures/.
#include "segment_shadow.h"
#include "animations.h"
#include "rebuilds.h"
#include "../../../choose/chooser_fixture.h"
#include "../../../page_window.h"
#include "../../../choose/product/choose_fake_scale.h"

#include "api_center/model/bill/sale_item.h"
#include "common/style/i_colors.h"
#include "storage/setting_storage.h"
#include "ui/view/base/keyboard_insets.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "ui/pages/choose/product/common/cart_animation_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/common/choose_product_params.h"
#include "ui/pages/choose/product/common/choose_view_parts.h"
#include "ui/pages/choose/product/hd/hd_choose_product_detail_view.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_cell.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_detail_view.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_page.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_common_bottom_action_bar.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_did_choose_product_view.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_new_product_page.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_pdd_choose_product_detail_view.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_sheet_kit.h"
#include "ui/pages/func_module/scan/i_scan_code_view.h"
#include "stalled_scan.h"
#include "ui/pages/product/product_pages.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>
#include "pictures.h"

namespace {

using namespace choosertest;

// Tests read the count of this path before an action and wait for that count plus one after it.
// That proves a list request really went out, which the rows alone could not show when a search
// brings the same goods back.
const std::string kMobileGoodsPath = "/v1/baseinfo/product/query/list";
// Asked for when a chosen line is loaded for editing. One test counts these requests, and another
// makes the sandbox answer them with an error.
const std::string kMobileDetailPath = "/v1/baseinfo/product/query/detail";
// Several expectations follow from this size: the chosen-lines sheet may take 80 % of the height,
// int(844 * 0.8) = 675, and with a 300 high keyboard a sheet's bottom control must end at or above
// 844 - 300 = 544.
constexpr QSize kPhone{390, 844};

// Shared ground for the phone chooser tests. A test normally calls openPage, acts through real
// mouse clicks on the list viewport or on a row's stepper, settles, and then reads the result from
// the chooser logic rather than from the widgets alone. The logic is registered with
// ChooseProductHelper and can outlive the page, so state left in it matters when a test opens the
// page twice. Steppers and sheets are looked up again after changes because the list rebuilds
// them.
class MobileChooser : public ChooserFixture {
protected:
    // Set by openPage, or by the tests themselves when they show a sheet without the page.
    // waitGoods, indexOf, qtyOf and clickRow dereference it unchecked, so it must be set before
    // they are called.
    ChooseProductLogic *c = nullptr;
    // A plain pointer that is not cleared when goBack closes the page. After closing, look the
    // page up with top<MobileChooseProductPage>() or call openPage again instead of using this.
    MobileChooseProductPage *page = nullptr;

    // The base runs first because the window and main it provides are resized here. The helper and
    // the key binding are process-wide, so they are reset before any test touches them. The
    // settings fix figures the tests compare literally: two decimals give texts such as "2.00" and
    // the 99999999.99 limit, and the stock switch makes rows show their stock.
    void SetUp() override
    {
        ChooserFixture::SetUp();
        ChooseProductHelper::resetForTest();
        IKeyEventHandlerBinding::resetForTest();
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
        SettingStorage::saveProductSetting(Json{{"enable_product_stock", 1}});
        window->resize(kPhone);
        main->setGeometry(QRect(QPoint(0, 0), kPhone));
        settle();
    }
    // The reported keyboard height lives in a singleton, so it is withdrawn here too: a test that
    // stops at a failed assertion while the keyboard is up would otherwise pass its height on to
    // the next one. The chooser and the key binding are reset only after the base teardown has
    // run.
    void TearDown() override
    {
        page = nullptr;
        KeyboardInsets::instance().setReported(std::nullopt);
        ChooserFixture::TearDown();
        ChooseProductHelper::resetForTest();
        IKeyEventHandlerBinding::resetForTest();
    }
    // Succeeds once loading has ended and at least one row is there; it returns false if the wait
    // runs out. It cannot serve for a search that finds nothing, as the list would stay empty
    // until the timeout, so such tests wait on the request count instead.
    bool waitGoods()
    {
        const bool ok = testkit::waitUntil([this] { return !c->isLoadingProducts() && !c->products().isEmpty(); });
        testkit::spin(20);
        return ok;
    }
    // The chooser is registered before the route is pushed, since a page whose bill type has no
    // registered chooser builds no body. A failed assertion in here returns from this helper
    // alone, not from the test that called it, so the test would go on with whatever page holds.
    void openPage(BillType type, bool scan = false)
    {
        c = ChooseProductHelper::putChooseProductLogic(type);
        ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_choose_product"), ITransition::push, FromWhere::none,
                                                          QString(), QString(), std::make_shared<MobileChooseProductSend>(type, scan))));
        settle();
        page = top<MobileChooseProductPage>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(waitGoods());
        testkit::spin(300); // the list replaces its first-load placeholder
    }
    // Null when the page was opened without a registered chooser for its bill type; the helpers
    // here use it unchecked and so rely on openPage.
    MobileChooseProductView *body() const { return page->body(); }
    // Compares the whole name and gives the first match, or -1 when the goods are not among the
    // loaded rows. The index is a position in the current list, so it has to be looked up again
    // after a search, a category change or any other reload.
    int indexOf(const char *name) const
    {
        for (int i = 0; i < c->products().size(); ++i)
            if (c->products().at(i).name == QString::fromUtf8(name))
                return i;
        return -1;
    }
    // A real click on one part of a row.
    void clickRow(int index, MobileChooseProductCell::Action action)
    {
        // The row's rectangle is in the coordinates of the list's viewport, which is also the
        // widget that receives the click. rectOf answers relative to the row, so the row's top
        // left corner is added back before clicking.
        const QRect r = body()->rowRect(index);
        ASSERT_TRUE(r.isValid()) << index;
        // This cell is never shown. It is built only to ask where the parts of a row lie for this
        // bill type and row size, so the click follows the layout instead of fixed pixels.
        const MobileChooseProductCell cell(index, c->billType, false, nullptr);
        // The row itself has no rectangle of its own to ask for, so a 4 x 4 patch near its top is
        // used: its centre is 121, 21 from the row's corner, a spot that counts as a tap on the
        // row and on none of its controls.
        const QRect part = action == MobileChooseProductCell::Action::row ? QRect(QPoint(120, 20), QSize(4, 4))
                                                                           : cell.rectOf(action, r.size());
        ASSERT_TRUE(part.isValid());
        QTest::mouseClick(body()->list()->listView()->viewport(), Qt::LeftButton, {}, r.topLeft() + part.center());
        settle();
    }
    // The part of a stepper that clickStepper presses. Not each part exists in each state: goods
    // not yet in the cart have no minus button, and goods with attributes offer the spec button in
    // place of plus.
    enum class Step { plus, minus, qty, spec };
    // The library stepper laid over a row, found afresh: the list rebuilds it with the cart.
    // The list lays its steppers out a turn after a change: done once the posted events have gone.
    void settleSteppers()
    {
        settle();
        testkit::waitRebuildsDone();
        QCoreApplication::sendPostedEvents();
    }
    IAddSubTextField *stepperOf(int index)
    {
        // Scrolls only when the row has no stepper yet and the index lies inside the model, then
        // looks again. A row that shows the weight box has none even when in view, so null is a
        // valid answer that tests check for. Since this may scroll, row rectangles taken before
        // the call can be out of date.
        settleSteppers();
        QListView *v = body()->list()->listView();
        if (!body()->stepperAt(index) && v && index >= 0 && index < v->model()->rowCount()) {
            v->scrollTo(v->model()->index(index, 0)); // only the rows on screen have one
            settleSteppers();
        }
        return body()->stepperAt(index);
    }
    // A real click on one part of a row's stepper; the quantity field takes the focus.
    void clickStepper(int index, Step part)
    {
        // The stepper is fetched at the moment of the click, because an earlier click may have
        // replaced it. Callers that hold a stepper across a cart change must fetch it again or
        // watch it through a QPointer.
        IAddSubTextField *s = stepperOf(index);
        ASSERT_NE(s, nullptr) << index;
        // A part missing in the row's present state comes back null and fails the assertion below,
        // so asking for minus on goods outside the cart ends in a clear failure. The cast gives
        // the branches of the conditional one common type.
        QWidget *w = part == Step::plus    ? s->addButton()
                     : part == Step::minus ? s->subButton()
                     : part == Step::spec  ? s->onlyOneButton()
                                           : static_cast<QWidget *>(s->textController);
        ASSERT_NE(w, nullptr) << index;
        ASSERT_TRUE(w->isVisible()) << index;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        settle();
    }
    // Gives the first line with this name, and 0 when there is none, so a result of 0 can mean
    // that the line is gone. Where one goods has two lines at different prices, the tests read the
    // lines by index instead.
    double qtyOf(const char *name) const
    {
        for (const SaleItem &l : c->selectedProducts())
            if (l.product_name == QString::fromUtf8(name))
                return l.qty;
        return 0.0;
    }
    // The spin lasts 30 ms longer than a page transition. A button here often closes its sheet or
    // alert, and without the wait the caller could still find the closing one on top.
    void tapButton(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        advance(10);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        testkit::spin(IBuildPage::kTransitionMs + 30);
        settle();
    }
    // Pictures go to a folder beside the one that holds the test program, created when absent.
    // Without a widget the whole window is grabbed, which shows sheets and flying pictures
    // together with the page under them. The spin before the grab gives running animations time to
    // end.
    void picture(const QString &name, QWidget *w = nullptr)
    {
        const QString dir = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../pictures"));
        QDir().mkpath(dir);
        testkit::spin(200);
        testkit::savePicture((w ? w : window.get())->grab(), dir + QLatin1Char('/') + name);
    }
};

// The four bill types run through one test, each turn opening the page, searching for goods that
// do not exist and going back. A turn must therefore end with its page closed and its reload
// answered, or the next turn would count requests that are not its own.
TEST_F(MobileChooser, PageTitleSwitchAndEmptyViewByBillType)
{
    const struct {
        BillType type;
        bool hasSwitch;
        bool offersAdd;
    } cases[] = {{BillType::sale, false, false}, {BillType::pur, true, true}, {BillType::pdd, false, true}, {BillType::marketing, false, false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(enumName(k.type).toStdString());
        openPage(k.type);
        EXPECT_EQ(page->flagSwitch() != nullptr, k.hasSwitch);
        if (auto *flag = qobject_cast<ISlidingSegmentBase *>(page->flagSwitch())) {
            EXPECT_TRUE(testkit::thumbCastsItsShadow(flag));
        }
        // The purchase page puts its segment switch where the others have a title, so the title
        // text is expected to be empty exactly when the switch is there.
        EXPECT_EQ(page->titleText(), k.hasSwitch ? QString() : QStringLiteral("选商品"));
        EXPECT_EQ(body()->selectAllControl() != nullptr, k.type == BillType::marketing);
        EXPECT_EQ(body()->list()->itemCount(), 30);
        // Nothing found: the empty view, with "新增商品" only on purchase and stocktake for the right.
        c->mayAddGoods = [] { return true; };
        // Taken after the first load, so that the search is request before + 1 and the reload on
        // going back is before + 2. Being relative, it does not depend on how many requests the
        // earlier turns made.
        const size_t before = count(kMobileGoodsPath);
        c->searchText = QStringLiteral("没有这种商品");
        c->onRefresh();
        ASSERT_TRUE(waitCount(kMobileGoodsPath, before + 1));
        testkit::spin(300);
        EXPECT_EQ(body()->list()->itemCount(), 0);
        EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("mobileChooseEmpty")), nullptr);
        // The right to add goods was just granted for all four types, so whether the button
        // appears depends on the bill type alone: present for purchase and stocktake, absent for
        // sale and marketing.
        EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("mobileChooseAddProduct")) != nullptr, k.offersAdd);
        // Back clears the search, reloads and closes.
        page->goBack();
        settle();
        EXPECT_TRUE(c->searchText.isEmpty());
        EXPECT_EQ(top<MobileChooseProductPage>(), nullptr);
        ASSERT_TRUE(waitCount(kMobileGoodsPath, before + 2));
        testkit::spin(50);
    }
}

// The page can be reached by its route without anyone registering a chooser. It then has to stand
// with its title and no body, and a code from the scan gun must not lead to a lookup. Both turns
// avoid openPage, because that would register the chooser.
TEST_F(MobileChooser, RouteAloneShowsAnEmptyBodyAndTakesNoCodes)
{
    for (const bool withChooserType : {false, true}) {
        SCOPED_TRACE(withChooserType);
        // A payload for a bill type whose chooser is not registered, or none at all.
        IParamsPtr params = withChooserType ? IParamsPtr(std::make_shared<MobileChooseProductSend>(BillType::pdd, true)) : IParams::empty();
        ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_choose_product"), ITransition::push, FromWhere::none,
                                                          QString(), QString(), params)));
        settle();
        page = top<MobileChooseProductPage>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->titleText(), QStringLiteral("选商品"));
        EXPECT_EQ(page->body(), nullptr);
        // This is the barcode that finds the mineral water in other tests, so a zero count of code
        // lookups comes from the page taking no codes and not from an unknown code.
        IKeyEventHandlerBinding::callScanCodeFunction(QStringLiteral("6952601815900"));
        settle();
        EXPECT_EQ(count("/v1/baseinfo/product/query/code"), 0u);
        page->goBack();
        settle();
    }
}

TEST_F(MobileChooser, StepperAndTypedQuantityKeepTheLine)
{
    openPage(BillType::sale);
    QList<SaleItem> handed;
    // The callback receives the whole cart after a change, so handed is replaced and not added to.
    // It ends up empty when the last line is removed, which the end of the test checks.
    ChooseProductHelper::acceptNormalProductsCallback(BillType::sale, [&](const QList<SaleItem> &cart, const SaleItem &) { handed = cart; });
    const int water = indexOf("矿泉水"), tea = indexOf("冰红茶");
    ASSERT_GE(water, 0);
    ASSERT_GE(tea, 0);
    // Built once and asked again later: after the clicks the same object answers "addSubChange"
    // instead of "onlyAdd". A cell keeps its index and reads the chooser when asked, so it needs
    // no rebuilding after a cart change, but it would mean other goods if the list changed.
    const MobileChooseProductCell cell(water, BillType::sale, false, nullptr);
    EXPECT_EQ(cell.stepperState(), QStringLiteral("onlyAdd"));
    EXPECT_EQ(cell.priceText(), QStringLiteral("¥2.00"));
    EXPECT_EQ(cell.stockText(), QStringLiteral("库存：480瓶"));

    // The ball flies from the plus button the product's key names, to the cart.
    IAddSubTextField *teaStepper = stepperOf(tea);
    ASSERT_NE(teaStepper, nullptr);
    QWidget *teaPlus = teaStepper->addButton();
    ASSERT_NE(teaPlus, nullptr);
    EXPECT_EQ(teaPlus->objectName(), MobileChooseProductCell::plusButtonKey(c->products().at(tea).id));
    EXPECT_EQ(teaStepper->subButton(), nullptr); // the plus button alone
    // The button's centre is read before the click, because adding the goods rebuilds the row and
    // the button may be replaced or moved.
    const std::optional<QPointF> from = CartAnimationHelper::centreOf(teaPlus);
    ASSERT_TRUE(from.has_value());
    QTest::mouseClick(teaPlus, Qt::LeftButton, {}, teaPlus->rect().center());
    // Looked up straight after the click and before settle, while the ball is still in flight. Its
    // start must equal the centre taken above.
    auto *ball = window->findChild<CartParabolicCurve *>();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->tween().begin, *from);
    settle();
    clickStepper(water, Step::plus);
    clickStepper(water, Step::plus);
    ASSERT_EQ(c->selectedProducts().size(), 2);
    EXPECT_DOUBLE_EQ(qtyOf("矿泉水"), 2);
    EXPECT_EQ(handed.size(), 2);
    EXPECT_EQ(cell.stepperState(), QStringLiteral("addSubChange"));
    // A line priced by hand: a retyped quantity keeps its price, discount and place.
    c->changePrcFromItem(1, 1.5);
    // The key is put together from the goods, the SKU, the side, the unit and the hand-set price.
    // It is compared at the end with the key of the retyped line: had typing a quantity restored
    // the list price or replaced the line by a fresh one, the keys would differ.
    const QString key = ChooseProductLogic::installKey(c->selectedProducts().at(1).id, c->selectedProducts().at(1).product_sku_id,
                                                       QStringLiteral("z"), 0, 1.5);

    // The row's stepper is the library's: the plus key of its product, the quantity with its
    // decimals. Its field empties on focus with the quantity as the hint, and each keystroke goes
    // to the cart at once.
    QPointer<IAddSubTextField> stepper = stepperOf(water);
    // A QPointer, since the list may delete this stepper when it rebuilds its rows; it then turns
    // null instead of dangling. After the Return key the stepper is looked up anew.
    ASSERT_NE(stepper, nullptr);
    EXPECT_EQ(stepper->addButton()->objectName(), MobileChooseProductCell::plusButtonKey(c->products().at(water).id));
    EXPECT_EQ(stepper->textController->text(), QStringLiteral("2.00"));
    ASSERT_NE(stepper->subButton(), nullptr);
    clickStepper(water, Step::qty);
    QLineEdit *edit = stepper->textController;
    EXPECT_TRUE(stepper->focusNode->hasFocus());
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(stepper->provider()->hintText, QStringLiteral("2.00"));
    QTest::keyClicks(edit, QStringLiteral("7"));
    // Checked after a single keystroke to show that the cart does not wait for the editing to end:
    // 7 gives 7, the 5 after it gives 75, and a backspace gives 7 again.
    EXPECT_DOUBLE_EQ(qtyOf("矿泉水"), 7);
    QTest::keyClicks(edit, QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(qtyOf("矿泉水"), 75);
    picture(QStringLiteral("mobile_choose_stepper.png"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_DOUBLE_EQ(qtyOf("矿泉水"), 7);
    // The field holds 7 at this point. The digits 1 to 7 are accepted and make the eight digits
    // 71234567; the 8 and the 9 that follow are dropped, so the text stops there.
    QTest::keyClicks(edit, QStringLiteral("123456789")); // the ninth integer digit is refused
    EXPECT_EQ(edit->text(), QStringLiteral("71234567"));
    EXPECT_EQ(stepper->provider()->fontSize, std::optional<double>(12.0)); // longer than 5: the small font
    // Seven backspaces take 71234567 down to the leading 7. One more would empty the field, and an
    // empty field means 0 and removes the line.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Return); // ends the editing: the stepper shows the line again
    settle();
    stepper = stepperOf(water);
    ASSERT_NE(stepper, nullptr);
    EXPECT_FALSE(stepper->focusNode->hasFocus());
    EXPECT_EQ(stepper->textController->text(), QStringLiteral("7.00"));
    ASSERT_EQ(c->selectedProducts().size(), 2);
    const SaleItem &line = c->selectedProducts().at(1);
    EXPECT_EQ(line.product_name, QStringLiteral("矿泉水"));
    EXPECT_DOUBLE_EQ(line.qty, 7);
    EXPECT_DOUBLE_EQ(line.prc, 1.5);
    // The amount was worked out again from the kept price: 7 x 1.5 = 10.5.
    EXPECT_DOUBLE_EQ(line.amt, 10.5);
    EXPECT_EQ(ChooseProductLogic::installKey(line.id, line.product_sku_id, line.flag, line.unit_index, line.prc), key);

    // An empty text counts as 0 and removes the line; a typed quantity adds one again; leaving the
    // field empty brings its last figure back and applies it once more.
    clickStepper(water, Step::qty);
    stepper = stepperOf(water);
    ASSERT_NE(stepper, nullptr);
    ASSERT_TRUE(stepper->focusNode->hasFocus());
    edit = stepper->textController;
    // The lines column counts the tea as well. 3.5 keeps both lines, the empty text takes the
    // water out and leaves 1, 4 brings it back to make 2, and the last empty text leaves the water
    // out, which is the state the unfocus step below starts from.
    const struct {
        QString typed;
        double qty;
        int lines;
    } edits[] = {{QStringLiteral("3.5"), 3.5, 2}, {QString(), 0, 1}, {QStringLiteral("4"), 4, 2}, {QString(), 0, 1}};
    for (const auto &k : edits) {
        SCOPED_TRACE(k.typed.toStdString());
        // Each turn empties the field by key presses as a user would, so the cart also passes
        // through the shortened figures on the way. On the first turn there is nothing to delete,
        // as taking the focus already emptied the field.
        while (!edit->text().isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, k.typed);
        EXPECT_DOUBLE_EQ(qtyOf("矿泉水"), k.qty);
        EXPECT_EQ(c->selectedProducts().size(), k.lines);
    }
    EXPECT_TRUE(stepper->focusNode->hasFocus()); // the typed-into field stays while the line comes and goes
    // Leaving the field empty restores the 7.00 it showed before it took the focus, not the 3.5 or
    // 4 typed and deleted since. Applying that figure again puts the removed line back into the
    // cart.
    stepper->focusNode->unfocus();
    settle();
    EXPECT_DOUBLE_EQ(qtyOf("矿泉水"), 7); // the last figure the field held
    ASSERT_NE(stepperOf(water), nullptr);
    EXPECT_EQ(stepperOf(water)->textController->text(), QStringLiteral("7.00"));
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("mobile_choose_rows"));
    // A quantity of 0 set through the chooser removes the line, as an emptied field does. The
    // index is looked up because the water's line was removed and added again during the typing.
    c->changeQtyFromItem(c->cartIndexOfProduct(c->products().at(water).id), 0);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    // Plus at the largest quantity, 99999999 with both decimals 9: the stepper refuses the step.
    ASSERT_EQ(FuncSettingCenter::qtyDigit(), 2);
    clickStepper(water, Step::plus);
    ASSERT_EQ(c->selectedProducts().size(), 2);
    // Set directly in the chooser, as reaching it by clicks is not practical. The next plus would
    // go past the limit, so the quantity has to stay as it is while the toast names the limit.
    c->changeQtyFromItem(1, 99999999.99);
    clickStepper(water, Step::plus);
    EXPECT_TRUE(waitToast(QStringLiteral("不能大于99999999.99")));
    EXPECT_DOUBLE_EQ(qtyOf("矿泉水"), 99999999.99);
    c->changeQtyFromItem(1, 0);
    // Minus on 1 removes the line and the stepper is the plus button alone again.
    clickStepper(tea, Step::minus);
    EXPECT_TRUE(c->selectedProducts().isEmpty());
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(MobileChooseProductCell(tea, BillType::sale, false, nullptr).stepperState(), QStringLiteral("onlyAdd"));
}

// Two lines of one goods (at two prices): the row shows and steps the last one, the line the
// chooser's map keeps for the goods.
// Only the rows on screen carry a stepper: scrolling moves, makes and drops them so that each
// row in view has its own, in its row, with its product's plus key and quantity.
TEST_F(MobileChooser, SteppersFollowTheRowsOnScreenWhileScrolling)
{
    openPage(BillType::sale);
    const int water = indexOf("矿泉水");
    ASSERT_GE(water, 0);
    // One chosen row is enough to tell steppers apart during the scroll: the water's must have a
    // minus button and the steppers of all other rows must not. A stepper reused for the wrong row
    // would show up at once.
    clickStepper(water, Step::plus);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    QListView *v = body()->list()->listView();
    QScrollBar *bar = v->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page of goods fits the screen";
    // Moves down in steps of 37 pixels so that rows are caught in many partly visible positions.
    // The min makes the last step land exactly on the end, where the loop breaks: with a maximum
    // of 100 the positions are 0, 37, 74 and 100.
    for (int y = 0;; y = std::min(bar->maximum(), y + 37)) {
        SCOPED_TRACE(y);
        bar->setValue(y);
        settleSteppers();
        int inView = 0;
        for (int i = 0; i < c->products().size(); ++i) {
            const QRect r = body()->rowRect(i);
            const MobileChooseProductCell cell(i, BillType::sale, false, nullptr);
            IAddSubTextField *s = body()->stepperAt(i);
            // A row out of view must have given its stepper up, and goods whose cell shows none
            // must not have one even in view. A row that is only partly visible still counts as in
            // view.
            if (!r.isValid() || !r.intersects(v->viewport()->rect()) || !cell.showsStepper()) {
                EXPECT_EQ(s, nullptr) << i;
                continue;
            }
            ++inView;
            ASSERT_NE(s, nullptr) << i;
            EXPECT_TRUE(s->isVisible()) << i;
            // The stepper's geometry and the row's rectangle are compared in the viewport's
            // coordinates, so a stepper left behind at its place from before the scroll fails
            // here.
            EXPECT_TRUE(r.contains(s->geometry())) << i;
            ASSERT_NE(s->addButton(), nullptr) << i;
            EXPECT_EQ(s->addButton()->objectName(), MobileChooseProductCell::plusButtonKey(c->products().at(i).id)) << i;
            EXPECT_EQ(s->subButton() != nullptr, i == water) << i;
        }
        // The loop above checks only steppers the body assigns to a row. Counting the visible ones
        // inside the viewport also catches a leftover that belongs to no row any more but is still
        // painted.
        int shown = 0;
        for (const IAddSubTextField *f : v->viewport()->findChildren<IAddSubTextField *>())
            shown += f->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, inView);
        if (y == bar->maximum())
            break;
    }
    // Back at the top the chosen row's stepper shows its quantity again.
    bar->setValue(0);
    ASSERT_NE(stepperOf(water), nullptr);
    EXPECT_EQ(stepperOf(water)->textController->text(), QStringLiteral("1.00"));
}

TEST_F(MobileChooser, RowFollowsTheLastLineOfItsGoods)
{
    openPage(BillType::sale);
    const int water = indexOf("矿泉水");
    ASSERT_GE(water, 0);
    clickStepper(water, Step::plus);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    c->changePrcFromItem(0, 1.5);
    clickStepper(water, Step::plus);
    clickStepper(water, Step::plus);
    ASSERT_EQ(c->selectedProducts().size(), 2);
    EXPECT_DOUBLE_EQ(c->selectedProducts().at(0).qty, 1);
    EXPECT_DOUBLE_EQ(c->selectedProducts().at(1).qty, 2);
    const MobileChooseProductCell cell(water, BillType::sale, false, nullptr);
    // The row's figure comes from the chooser's map, which has one entry per goods, and that entry
    // is the later line. The row thus shows 2.00 and not the sum of 3.
    EXPECT_DOUBLE_EQ(cell.cartQty(), c->selectedProductsMap().value(c->products().at(water).id).qty);
    EXPECT_EQ(cell.qtyText(), QStringLiteral("2.00"));
    clickStepper(water, Step::minus);
    EXPECT_DOUBLE_EQ(c->selectedProducts().at(0).qty, 1);
    EXPECT_DOUBLE_EQ(c->selectedProducts().at(1).qty, 1);
    clickStepper(water, Step::minus);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_DOUBLE_EQ(c->selectedProducts().at(0).prc, 1.5);
    EXPECT_EQ(cell.qtyText(), QStringLiteral("1.00"));
}

TEST_F(MobileChooser, RowRulesForSoldOutWeighedAndAttributeGoods)
{
    openPage(BillType::sale);
    SettingStorage::saveBillSetting(Json{{"enable_zero_sale", 0}});
    // Works on a copy and hands the whole list back with set, so that the chooser tells its views
    // about the change. The copy is also used later to get the id of the weighed goods.
    QList<ProductTransItem> rows = c->products();
    ASSERT_GE(rows.size(), 3);
    rows[0].sum_stock = 0;                // sold out
    rows[1].unit_list.first().is_weighing = 1; // weighed, no attributes
    rows[2].unit_list.first().is_weighing = 1;
    // Weighed goods with attributes have no weight box in the row, because the attribute has to be
    // chosen first. They get the same single button as other attribute goods.
    rows[2].spec_num = 2; // weighed with attributes: the stepper
    c->products.set(rows);
    settle();
    const MobileChooseProductCell soldOut(0, BillType::sale, false, nullptr), weighed(1, BillType::sale, false, nullptr),
        spec(2, BillType::sale, false, nullptr);
    EXPECT_TRUE(soldOut.isSoldOut());
    EXPECT_EQ(soldOut.stockText(), QStringLiteral("已售罄"));
    EXPECT_TRUE(weighed.showsWeightBox());
    EXPECT_EQ(weighed.stepperState(), QString());
    EXPECT_FALSE(spec.showsWeightBox());
    EXPECT_EQ(spec.stepperState(), QStringLiteral("chooseSpec"));
    // The library's stepper in each row's state: none beside the weight box, "选规格" alone.
    EXPECT_EQ(stepperOf(1), nullptr);
    ASSERT_NE(stepperOf(2), nullptr);
    EXPECT_NE(stepperOf(2)->onlyOneButton(), nullptr);
    EXPECT_EQ(stepperOf(2)->addButton(), nullptr);
    ASSERT_NE(stepperOf(0), nullptr);
    EXPECT_NE(stepperOf(0)->addButton(), nullptr);

    clickStepper(0, Step::plus);
    EXPECT_TRUE(waitToast(QStringLiteral("商品已售罄")));
    EXPECT_TRUE(c->selectedProducts().isEmpty());
    // The stock setting off: no stock line, and the product can be added.
    SettingStorage::saveProductSetting(Json{{"enable_product_stock", 0}});
    // The same cell now answers differently because it reads the settings when asked. With the
    // stock setting off the stock of 0 no longer blocks the plus button, although selling below
    // zero is still forbidden.
    EXPECT_EQ(soldOut.stockText(), QString());
    clickStepper(0, Step::plus);
    EXPECT_EQ(c->selectedProducts().size(), 1);
    // Rows at each state: minus/figure/plus, the weight box, "选规格", the plus button alone.
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("mobile_choose_stepper_states"));
    // Selling below zero allowed: nothing is sold out.
    SettingStorage::saveBillSetting(Json{{"enable_zero_sale", 1}});
    // The two settings work apart: goods count as sold out only while selling below zero is off,
    // whatever the stock line shows.
    EXPECT_FALSE(soldOut.isSoldOut());

    // The weight box: an empty field or 0 changes nothing, a weight adds the line with it.
    const struct {
        const char *typed;
        double qty;
    } weights[] = {{"", 0.0}, {"1.25", 1.25}, {"0", 1.25}};
    for (const auto &k : weights) {
        SCOPED_TRACE(k.typed);
        clickRow(1, MobileChooseProductCell::Action::weight);
        auto *alert = top<ITextFieldAlertView>();
        ASSERT_NE(alert, nullptr);
        ASSERT_NE(alert->numberField(), nullptr);
        auto *field = alert->numberField()->findChild<QLineEdit *>();
        ASSERT_NE(field, nullptr);
        // Clears whatever the field opens with, so that the empty case is really empty and a later
        // figure is not joined to an earlier one.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromUtf8(k.typed));
        tapButton(alert->rightButton());
        // Both the empty field and the typed 0 are refused with the same toast. In the last turn
        // the line already exists, and it must keep its 1.25 instead of being removed, unlike a
        // row stepper whose field is emptied.
        if (k.qty == 0.0 || QByteArray(k.typed) == "0") {
            EXPECT_TRUE(waitToast(QStringLiteral("数量必须大于0")));
        }
        // The index is -1 as long as the weighed goods have no line, as after the first turn; this
        // counts as 0 here.
        const int i = c->cartIndexOfProduct(rows[1].id);
        EXPECT_DOUBLE_EQ(i >= 0 ? c->selectedProducts().at(i).qty : 0.0, k.qty);
        // An alert that is still open, as after a refused weight, is closed by hand. Otherwise the
        // next turn would type into the old one.
        if (top<ITextFieldAlertView>())
            IRouter::pop();
        settle();
    }
}

TEST_F(MobileChooser, BottomBarBadgeAmountsAndDifference)
{
    // A quantity too small to matter counts as nothing, so rounding remains leave no badge. Whole
    // numbers lose their decimals, and the cut to "99+" begins above 99 and not at it: 99 stays
    // "99" while 99.5 becomes "99+".
    const struct {
        double qty;
        const char *badge;
    } badges[] = {{0, ""}, {0.00000001, ""}, {1.5, "1.5"}, {99, "99"}, {99.5, "99+"}};
    for (const auto &k : badges)
        EXPECT_EQ(MobileCommonBottomActionBar::badgeFor(k.qty), QString::fromUtf8(k.badge)) << k.qty;
    // The second column tells whether the stocktake has lines. No lines give no text at all, while
    // lines without a difference give a plain "0". Other figures have their sign and at least one
    // decimal, so 2 reads "+2.0".
    const struct {
        double diff;
        bool lines;
        const char *text;
    } diffs[] = {{0, false, ""}, {0, true, "0"}, {2, true, "+2.0"}, {-2.5, true, "-2.5"}, {-3, true, "-3.0"}};
    for (const auto &k : diffs)
        EXPECT_EQ(MobileCommonBottomActionBar::diffFor(k.diff, k.lines), QString::fromUtf8(k.text)) << k.diff;

    openPage(BillType::pur);
    MobileCommonBottomActionBar *bar = body()->bar();
    EXPECT_EQ(bar->cartImage(), QStringLiteral("icon_empty_car"));
    // The bar writes the full-width ￥, while the rows write ¥. The comparisons are exact, so the
    // two must not be mixed up when an expectation is edited.
    EXPECT_EQ(bar->amountText(), QStringLiteral("￥0.00"));
    const int water = indexOf("矿泉水");
    clickStepper(water, Step::plus);
    EXPECT_EQ(bar->cartImage(), QStringLiteral("icon_shop_car"));
    EXPECT_EQ(bar->badgeText(), QStringLiteral("1"));
    EXPECT_EQ(bar->amountText(), QStringLiteral("￥20.00")); // the largest unit's purchase price
    settle();
    ASSERT_NE(bar->amountLine(), nullptr);
    EXPECT_DOUBLE_EQ(bar->amountLine()->scale(), 1.0);
    EXPECT_EQ(BarAmountLine::valueFont().weight(), QFont::Medium); // medium, not semi-bold
    EXPECT_EQ(BarAmountLine::valueFont().pixelSize(), 20);
    // A long amount shrinks as a whole to the line's width; a short one keeps its size.
    const struct {
        const char *value;
        int width;
        bool shrinks;
    } lines[] = {{"20.00", 200, false}, {"999,999,999,999.99", 120, true}};
    for (const auto &k : lines) {
        SCOPED_TRACE(k.value);
        // The line is measured without any page around it. Natural width times scale is the width
        // really painted, and it may exceed the given width by no more than half a pixel, which
        // leaves room for rounding.
        BarAmountLine amount;
        amount.resize(k.width, 28);
        amount.setParts(QStringLiteral("￥"), QString::fromUtf8(k.value));
        EXPECT_EQ(amount.scale() < 1.0, k.shrinks);
        EXPECT_LE(amount.naturalWidth() * amount.scale(), k.width + 0.5);
    }
    c->changeAmtFromItem(0, 999999999999.99);
    bar->refresh();
    picture(QStringLiteral("mobile_bar_long_amount.png"));
    // Brings the amount back to 20 after the picture. The checks on the purchase side at the end
    // of the test expect the cart as it was before.
    c->changeAmtFromItem(0, 20);
    bar->refresh();

    // The 退货 side shows only its own lines, with the sign; without the cost right "***".
    page->chooseFlag(1);
    settle();
    // The purchase line is still in the cart, but the badge, like the amount and the steppers,
    // counts only the side now chosen.
    EXPECT_EQ(bar->badgeText(), QString());
    EXPECT_EQ(MobileChooseProductCell(water, BillType::pur, false, nullptr).stepperState(), QStringLiteral("onlyAdd"));
    clickStepper(water, Step::plus);
    clickStepper(water, Step::plus);
    // Two return units at 20.00 make 40.00, and the minus stands before the currency sign.
    EXPECT_EQ(bar->amountText(), QStringLiteral("-￥40.00"));
    // The right is a function the chooser calls when it needs the answer. Replacing it announces
    // nothing, so the bar has to be refreshed by hand, while a newly built cell asks by itself.
    c->maySeePurchasePrice = [] { return false; };
    bar->refresh();
    EXPECT_EQ(bar->amountText(), QStringLiteral("-￥***"));
    EXPECT_EQ(MobileChooseProductCell(water, BillType::pur, false, nullptr).priceText(), QStringLiteral("***"));
    page->chooseFlag(0);
    settle();
    EXPECT_EQ(bar->badgeText(), QStringLiteral("1"));
    EXPECT_EQ(bar->amountText(), QStringLiteral("￥***"));
}

TEST_F(MobileChooser, ChosenLinesSheetClearsAndDeletesThroughTheCallback)
{
    openPage(BillType::pur);
    QList<SaleItem> handed;
    // Counts the callbacks next to keeping the cart, so the delete step can show that one tap
    // reports exactly once.
    int calls = 0;
    ChooseProductHelper::acceptNormalProductsCallback(BillType::pur, [&](const QList<SaleItem> &cart, const SaleItem &) {
        handed = cart;
        ++calls;
    });
    // First with an empty cart: the cart button still opens the sheet, which then shows its hint
    // in place of lines.
    body()->bar()->tapCart();
    settle();
    auto *sheet = top<MobileDidChooseProductView>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->emptyText(), QStringLiteral("暂无已选商品"));
    IRouter::pop();
    settle();

    const int water = indexOf("矿泉水"), tea = indexOf("冰红茶"), cola = indexOf("可乐");
    clickStepper(water, Step::plus);
    clickStepper(tea, Step::plus);
    page->chooseFlag(1);
    clickStepper(cola, Step::plus);
    body()->bar()->tapCart();
    settle();
    sheet = top<MobileDidChooseProductView>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->lineCount(), 1); // the return side only
    // The cell's index counts within the chosen side. The cola is the third line of the cart but
    // the first return line, so index 0 means the cola here.
    EXPECT_EQ(MobileDidOtherProductCell(0, BillType::pur).texts().value(1), QStringLiteral("￥38.00"));

    // "清空" asks; it then empties only the return lines and closes the sheet.
    sheet->askClear();
    settle();
    auto *alert = top<ICommonAlertView>();
    ASSERT_NE(alert, nullptr);
    tapButton(alert->rightButton());
    // The two purchase lines survive. The sheet is gone as well, which the next check confirms, so
    // the test has to open it again for the delete step.
    EXPECT_EQ(c->selectedProducts().size(), 2);
    EXPECT_EQ(top<MobileDidChooseProductView>(), nullptr);

    // A purchase line's delete icon reaches the editor.
    page->chooseFlag(0);
    body()->bar()->tapCart();
    settle();
    sheet = top<MobileDidChooseProductView>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->lineCount(), 2);
    const int before = calls;
    const QRect r = sheet->lineRect(0);
    ASSERT_TRUE(r.isValid());
    // deleteRect answers relative to the line, so the line's corner is added, as clickRow does for
    // the rows of the page.
    QTest::mouseClick(sheet->list()->listView()->viewport(), Qt::LeftButton, {},
                      r.topLeft() + MobileDidOtherProductCell(0, BillType::pur).deleteRect(r.size()).center());
    settle();
    EXPECT_EQ(calls, before + 1);
    // The callback gets the cart after the deletion. The sheet stays open this time and shows the
    // one line left.
    EXPECT_EQ(handed.size(), 1);
    EXPECT_EQ(sheet->lineCount(), 1);
}

TEST_F(MobileChooser, LineSheetFromARowAndForACartLine)
{
    openPage(BillType::pur);
    const int water = indexOf("矿泉水");
    clickRow(water, MobileChooseProductCell::Action::row);
    auto *sheet = top<MobileChooseProductDetailView>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->showsSpecSection());
    EXPECT_EQ(sheet->nameText(), QStringLiteral("矿泉水"));
    // The row's goods carry no unit count: the sheet shows the row's own code.
    EXPECT_EQ(sheet->barCodeText(), QStringLiteral("条形码：6952601815900"));
    EXPECT_NE(sheet->qtyStepper(), nullptr);
    // The quantity is the titled stepper row with its line below.
    auto *qtyRow = sheet->findChild<IAddSubInputCell *>(QStringLiteral("mobileDetailQtyRow"));
    ASSERT_NE(qtyRow, nullptr);
    EXPECT_EQ(qtyRow->field(), sheet->qtyStepper());
    ASSERT_NE(qtyRow->titleView(), nullptr);
    EXPECT_EQ(qtyRow->titleView()->plainText(), QStringLiteral("数量"));
    EXPECT_NE(qtyRow->separator(), nullptr);
    EXPECT_EQ(sheet->weightField(), nullptr);
    EXPECT_FALSE(c->isPopupShowing); // a row's sheet takes no busy mark
    // Confirmed without touching a field, so the line takes the sheet's opening quantity of 1.
    sheet->confirm();
    settle();
    EXPECT_FALSE(c->isPopupShowing);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().qty, 1);

    // A cart line without the cost right: hidden prices show "***" and still take input.
    c->maySeePurchasePrice = [] { return false; };
    body()->bar()->tapCart();
    settle();
    auto *chosen = top<MobileDidChooseProductView>();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(MobileDidOtherProductCell(0, BillType::pur).texts(), (QStringList{QStringLiteral("*** x 1箱"), QStringLiteral("***")}));
    // The tap falls beside the delete icon, on the part of the line that opens it for editing. The
    // goods are loaded first, which is why the sheet is waited for instead of being expected after
    // settle.
    chosen->tapLine(0, QPoint(100, 60));
    ASSERT_TRUE(testkit::waitUntil([&] { return top<MobileChooseProductDetailView>() != nullptr; }));
    settle();
    sheet = top<MobileChooseProductDetailView>();
    EXPECT_FALSE(sheet->showsSpecSection());
    // Hiding the price is a matter of display only: the fields show "***" but are not locked.
    for (INumberTextField *f : {sheet->priceField(), sheet->amountField()}) {
        auto *edit = f->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("***"));
        EXPECT_FALSE(edit->isReadOnly());
    }
    sheet->qtyStepper()->_addOnTap();
    settle();
    sheet->confirm();
    settle();
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().qty, 2);
    // The price is still 20.0 after the confirm, so the masked text was not read back as a figure
    // and written into the line. This is the rule to keep when the field handling changes.
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().prc, 20.0);
}

// The sheet starts no reading itself, but a unit switch on weighed goods does; however the sheet
// goes, the scale's readings stop with it.
TEST_F(MobileChooser, LineSheetStopsTheScaleHoweverItCloses)
{
    // Stands in for the real scale for the whole test. It counts how often readings were started
    // and tells whether they are running now.
    choosetest::FakeScale scale;
    c = ChooseProductHelper::putChooseProductLogic(BillType::sale);
    // Goods with a weighed first unit and a second unit that is not weighed. Two units are needed
    // because only a switch to the weighed one starts the scale.
    ProductDetail sugar;
    sugar.base.id = 3040;
    sugar.base.name = QStringLiteral("散装白糖");
    sugar.base.status = 1;
    sugar.base.unit_num = 2;
    Unit jin;
    jin.name = QStringLiteral("斤");
    jin.is_weighing = 1;
    Unit bag;
    bag.name = QStringLiteral("袋");
    bag.unit_index = 1;
    bag.ratio_forward = 5;
    sugar.unit_list = {jin, bag};
    // One SKU sold in two units needs an entry per unit in both the SKU list and the price list: 5
    // for the weighed unit and 24 for the bag, which holds 5 of them.
    for (int64_t u = 0; u < 2; ++u) {
        SpecUnitSkuItem sku;
        sku.product_sku_id = 30400;
        sku.unit_index = u;
        sugar.spec_unit_sku_list << sku;
        PrcItem p;
        p.product_sku_id = 30400;
        p.unit_index = u;
        p.custom_prc1 = u ? 24 : 5;
        p.custom_prc2 = 0.0;
        sugar.prc_list << p;
    }
    StockListItem st;
    st.product_sku_id = 30400;
    st.cur_stock = 100;
    sugar.stock_list << st;

    // The ways out of the sheet, each run against a freshly opened one. They take different paths
    // in the code, so a stop tied to one button alone would be caught by the others.
    const struct {
        const char *way;
        std::function<void(MobileChooseProductDetailView *)> close;
    } ways[] = {
        {"取消", [](MobileChooseProductDetailView *v) { v->cancel(); }},
        {"close icon", [this](MobileChooseProductDetailView *v) { tapButton(v->closeButton()); }},
        {"确定", [](MobileChooseProductDetailView *v) { v->confirm(); }},
        {"back", [](MobileChooseProductDetailView *v) { mobileCloseRoute(v); }},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        const int starts = scale.starts;
        MobileChooseProductDetailView::show(BillType::sale, c->company(), [](const SaleItem &, Operation) {}, sugar);
        settle();
        auto *v = top<MobileChooseProductDetailView>();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(scale.starts, starts); // opening reads nothing
        ASSERT_NE(v->unitSwitch(), nullptr);
        ASSERT_EQ(v->unitSwitch()->buttons().size(), 2);
        // The sheet opens on the weighed unit without reading, so the switch has to go away from
        // it and back for the readings to start. The sheet is fetched again after each switch
        // instead of relying on the old pointer.
        v->unitSwitch()->tap(1);
        settle();
        v = top<MobileChooseProductDetailView>();
        ASSERT_NE(v, nullptr);
        v->unitSwitch()->tap(0); // back to the weighed unit: the readings start
        settle();
        ASSERT_TRUE(scale.reading);
        v = top<MobileChooseProductDetailView>();
        ASSERT_NE(v, nullptr);
        w.close(v);
        settle();
        // Waits past the closing transition, so the sheet is gone for good when the scale is
        // checked.
        testkit::spin(IBuildPage::kTransitionMs + 30);
        EXPECT_EQ(top<MobileChooseProductDetailView>(), nullptr);
        EXPECT_FALSE(scale.reading);
    }
}

TEST_F(MobileChooser, FailedLoadForEditingFreesTheChooser)
{
    openPage(BillType::pur);
    clickStepper(indexOf("矿泉水"), Step::plus);
    // The sandbox now answers the detail request with an error code and a message. The message is
    // the text the toast has to show.
    cloud.setEnvelope(kMobileDetailPath, sandbox::Json{{"code", "A0500"}, {"msg", "服务繁忙"}});
    SaleItem line = c->selectedProducts().first();
    // The busy mark is set before the request goes out, so it can be checked at once. If the
    // failed answer did not clear it, the chooser would go on refusing pop-ups although none is
    // open.
    c->modifyProductDetail(0, std::nullopt, line, line);
    EXPECT_TRUE(c->isPopupShowing);
    ASSERT_TRUE(testkit::waitUntil([&] { return !c->isPopupShowing; }));
    EXPECT_TRUE(waitToast(QStringLiteral("服务繁忙")));
    EXPECT_EQ(top<MobileChooseProductDetailView>(), nullptr);
}

TEST_F(MobileChooser, StocktakeRowsAndCountSheet)
{
    openPage(BillType::pdd);
    QList<PddItem> handed;
    // A stocktake has its own cart and its own callback, apart from the one for sale and purchase
    // lines. The check further down that selectedProducts stays empty rests on the same division.
    ChooseProductHelper::pddProductsCallback = [&](const QList<PddItem> &cart, const PddItem &) { handed = cart; };
    const int tea = indexOf("绿茶饮料"); // one unit, 132 in stock
    ASSERT_GE(tea, 0);
    EXPECT_EQ(MobileChooseProductCell(tea, BillType::pdd, false, nullptr).priceText(), QString());
    // A row tap opens the line sheet, without a price line; its "确定" counts the goods as plus
    // does (book and counted equal), and the stepper stays at plus alone.
    clickRow(tea, MobileChooseProductCell::Action::row);
    auto *lineSheet = top<MobileChooseProductDetailView>();
    ASSERT_NE(lineSheet, nullptr);
    EXPECT_EQ(lineSheet->nameText(), QStringLiteral("绿茶饮料"));
    EXPECT_TRUE(c->selectedPddProducts().isEmpty());
    lineSheet->confirm();
    settle();
    EXPECT_EQ(top<MobileChooseProductDetailView>(), nullptr);
    ASSERT_EQ(c->selectedPddProducts().size(), 1);
    EXPECT_TRUE(c->selectedProducts().isEmpty());
    // The counted quantity starts at the book stock of 132. A line just added therefore has no
    // difference, and the bar shows "0" and not an empty text.
    EXPECT_DOUBLE_EQ(c->selectedPddProducts().first().actual_qty, 132);
    EXPECT_DOUBLE_EQ(c->selectedPddProducts().first().current_qty, 132);
    ASSERT_EQ(handed.size(), 1);
    // The same goods again: refused as a stocktake holds each SKU once.
    clickRow(tea, MobileChooseProductCell::Action::row);
    ASSERT_NE(top<MobileChooseProductDetailView>(), nullptr);
    top<MobileChooseProductDetailView>()->confirm();
    settle();
    // The refusal comes from the chooser when the sheet is confirmed; opening the sheet for goods
    // already counted is allowed.
    EXPECT_EQ(toast(), QStringLiteral("该商品已加入列表，不能重复添加"));
    EXPECT_EQ(c->selectedPddProducts().size(), 1);
    EXPECT_EQ(MobileChooseProductCell(tea, BillType::pdd, false, nullptr).stepperState(), QStringLiteral("onlyAdd"));
    EXPECT_EQ(body()->bar()->cartImage(), QStringLiteral("icon_shop_car"));
    EXPECT_EQ(body()->bar()->diffText(), QStringLiteral("0"));

    c->modifyProductDetail(0, c->selectedPddProducts().first());
    ASSERT_TRUE(testkit::waitUntil([&] { return top<MobilePddChooseProductDetailView>() != nullptr; }));
    auto *sheet = top<MobilePddChooseProductDetailView>();
    ChooseProductDetailLogic *l = sheet->logic();
    ASSERT_NE(sheet->actualStepper(), nullptr);
    EXPECT_EQ(sheet->unitInput(), nullptr);
    EXPECT_TRUE(sheet->specChips().isEmpty());
    // Each figure is the counted quantity less the book stock of 132: 122 gives -10.0, 134 gives
    // +2.0 and 0 gives -132.0. The last row depends on the one before it, as minus from 0 gives -1
    // and so -133.0. Red stands for a shortage only; no difference and a surplus are not red.
    const struct {
        OperationType op;
        std::optional<double> value;
        const char *bar;
        bool red;
    } steps[] = {{OperationType::change, 122, "-10.0", true}, {OperationType::change, 134, "+2.0", false},
                 {OperationType::change, 132, "0.0", false},  {OperationType::change, 0, "-132.0", true},
                 {OperationType::min, std::nullopt, "-133.0", true}};
    for (const auto &k : steps) {
        SCOPED_TRACE(k.bar);
        l->toChangeActualQty(k.op, k.value);
        settle();
        EXPECT_EQ(sheet->barDiffText(), QString::fromUtf8(k.bar));
        EXPECT_EQ(sheet->barDiffColor() == IColors::c_text_red(), k.red);
    }
    EXPECT_DOUBLE_EQ(l->pddItem.actual_qty, -1); // minus at 0 goes below it
    // The field takes a sign: its bounds are ±999999999 with the decimals filled with nines.
    const double bound = 999999999.0 + (1.0 - std::pow(10.0, -FuncSettingCenter::qtyDigit()));
    EXPECT_NEAR(sheet->actualStepper()->maxValue(), bound, 1e-6);
    EXPECT_NEAR(sheet->actualStepper()->minValue(), -bound, 1e-6);
    // The corner icon leaves the line as it was.
    auto *close = qobject_cast<MobileTapLabel *>(sheet->closeButton());
    ASSERT_NE(close, nullptr);
    close->tap();
    settle();
    // The steps above changed only the sheet's own copy. The cart still holds 132 after the sheet
    // is closed, and the busy mark is released so that the sheet can be opened again.
    EXPECT_DOUBLE_EQ(c->selectedPddProducts().first().actual_qty, 132);
    EXPECT_FALSE(c->isPopupShowing);

    // The field shows the counted quantity cut to the quantity decimals, as plain number text.
    PddItem stored = c->selectedPddProducts().first();
    stored.actual_qty = 3.456;
    c->modifyProductDetail(0, stored);
    ASSERT_TRUE(testkit::waitUntil([&] { return top<MobilePddChooseProductDetailView>() != nullptr; }));
    sheet = top<MobilePddChooseProductDetailView>();
    // 3.456 becomes 3.45 and not 3.46: the surplus decimals are cut, not rounded.
    EXPECT_EQ(sheet->actualStepper()->textController->text(), QStringLiteral("3.45"));
    sheet->logic()->toChangeActualQty(OperationType::change, 130);
    settle();
    // Plain number text keeps at least one decimal, so a whole 130 reads "130.0", unlike the row
    // steppers, which fill up to the set decimals.
    EXPECT_EQ(sheet->actualStepper()->textController->text(), QStringLiteral("130.0"));
    // The stock, book and difference rows show plain number text with the line's unit.
    const QString unit = sheet->logic()->pddItem.unit_name;
    // 130 counted against 132 in the book gives -2, followed by the unit's name.
    EXPECT_EQ(sheet->diffText(), QStringLiteral("-2.0 ") + unit);
    EXPECT_EQ(sheet->bookText(), MobilePddChooseProductDetailView::plainNumber(sheet->logic()->stockNum()) + QStringLiteral(" ") + unit);
    EXPECT_TRUE(sheet->bookText().contains(QLatin1Char('.'))) << sheet->bookText().toStdString();
    picture(QStringLiteral("mobile_pdd_sheet.png"));
    sheet->confirm();
    settle();
    EXPECT_DOUBLE_EQ(c->selectedPddProducts().first().diff_qty, -2);
    // The edit replaced the line in place. The cart handed over still has one line, now with the
    // new count.
    ASSERT_EQ(handed.size(), 1);
    EXPECT_DOUBLE_EQ(handed.first().actual_qty, 130);
    EXPECT_EQ(body()->bar()->diffText(), QStringLiteral("-2.0"));
}

// The sheet names the goods by the product's own name, on at most two lines; everything above the
// bottom bar scrolls inside the sheet's 500, the bar stays at its foot.
TEST_F(MobileChooser, PddSheetNameTakesTwoLinesAndTheBarStaysAtTheFoot)
{
    // Opens the sheet directly with made-up goods, with no page or chooser needed. The line is
    // given another name than the product, so the name check later shows which of the two the
    // sheet takes. It waits out the transition, as sizes are measured afterwards.
    const auto open = [&](const QString &name) -> MobilePddChooseProductDetailView * {
        ProductDetail d;
        d.base.id = 77;
        d.base.name = name;
        Unit bottle;
        bottle.name = QStringLiteral("瓶");
        d.unit_list = {bottle};
        PddItem line;
        line.id = line.product_id = 77;
        line.product_name = QStringLiteral("货架上的旧名字");
        line.units = d.unit_list;
        line.unit_name = bottle.name;
        line.actual_qty = line.current_qty = 5;
        MobilePddChooseProductDetailView::show([](const PddItem &, Operation) {}, line, d);
        settle();
        testkit::spin(IBuildPage::kTransitionMs + 30);
        return top<MobilePddChooseProductDetailView>();
    };
    MobilePddChooseProductDetailView *sheet = open(QStringLiteral("绿茶"));
    ASSERT_NE(sheet, nullptr);
    // The width and the height of a one-line name are measured on the first sheet and serve as the
    // yardstick for the second, so no font size has to be written into the test.
    const int width = sheet->nameView()->width();
    const int oneLine = sheet->nameView()->heightForWidth(width);
    ASSERT_GT(oneLine, 0);
    sheet->cancel();
    settle();
    testkit::spin(IBuildPage::kTransitionMs + 30);

    const QString longName = QStringLiteral("康师傅冰红茶柠檬味茶饮料大瓶装家庭分享装").repeated(3);
    sheet = open(longName);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->nameView()->plainText(), longName);
    // Two lines, the rest behind "…".
    const int shown = sheet->nameView()->heightForWidth(width);
    // Between one and a half and two and a half lines leaves only two whole lines possible. With a
    // line of 20 the height must lie between 30 and 50, and two lines take about 40.
    EXPECT_GT(shown, oneLine * 3 / 2);
    EXPECT_LT(shown, oneLine * 5 / 2);
    EXPECT_GE(sheet->nameView()->height(), shown);
    EXPECT_LE(sheet->height(), 500);
    auto *bar = sheet->findChild<QWidget *>(QStringLiteral("mobilePddBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry().bottom(), sheet->rect().bottom());
    // The bar must not be part of the scrolled body, or it would move out of sight as soon as the
    // content grew past the sheet's height.
    EXPECT_FALSE(sheet->scrolledBody()->isAncestorOf(bar));
    // Below the 500 the body shows whole, nothing scrolled away.
    EXPECT_EQ(sheet->scrolledBody()->visibleRegion().boundingRect(), sheet->scrolledBody()->rect());
    picture(QStringLiteral("mobile_pdd_sheet_long_name.png"));
    sheet->cancel();
    settle();
}

TEST(PddSheetNumbers, PlainNumberTextAndSignedDifference)
{
    // Negative zero is listed on its own because a plain conversion would print it with a minus.
    // Zero gets no plus sign either, and figures keep the decimals they have, with at least one.
    const struct {
        double value;
        const char *plain;
        const char *signedText;
    } cases[] = {{132, "132.0", "+132.0"}, {-2, "-2.0", "-2.0"}, {0, "0.0", "0.0"}, {-0.0, "0.0", "0.0"},
                 {2.5, "2.5", "+2.5"},     {0.125, "0.125", "+0.125"}, {-10.75, "-10.75", "-10.75"}};
    for (const auto &c : cases) {
        EXPECT_EQ(MobilePddChooseProductDetailView::plainNumber(c.value), QString::fromUtf8(c.plain)) << c.value;
        EXPECT_EQ(MobilePddChooseProductDetailView::signedDiff(c.value), QString::fromUtf8(c.signedText)) << c.value;
    }
}

TEST_F(MobileChooser, ScannedCodesAddFilterOrFly)
{
    // The camera view is given this clock in place of the real one, so the time between sightings
    // is set by the test and does not depend on how fast it runs. The lambda holds a reference to
    // it.
    qint64 clock = 1000;
    IScanCodeView::setClockForTest([&clock] { return clock; });
    IScanCodeView::setFeedbackForTest([] {});
    // Puts the real clock and feedback back even when an assertion ends the test early. It is
    // declared after the clock, so it is destroyed first, and the view never keeps a function that
    // refers to a dead variable.
    struct Restore {
        ~Restore()
        {
            IScanCodeView::setClockForTest({});
            IScanCodeView::setFeedbackForTest({});
        }
    } restore;
    openPage(BillType::pdd, true);
    ASSERT_NE(body()->scanView(), nullptr);
    ASSERT_NE(body()->scanChosenView(), nullptr);
    EXPECT_EQ(body()->scanChosenView()->emptyText(), QStringLiteral("请用相机对准商品条形码，\n扫码开始收银"));
    picture(QStringLiteral("mobile_chooser_scan.png"));
    // The list under the camera shows its hint, not the first-load placeholder.
    EXPECT_EQ(body()->scanChosenView()->findChild<QWidget *>(QStringLiteral("refresherLoading")), nullptr);
    // A camera code adds and flies to the cart under the camera.
    const QList<ScanDetectedCode> water{{QStringLiteral("6952601815900"), ScanCodeFormat::ean13}};
    // One sighting is not enough for a camera code. The same code is shown as often as the rules
    // ask, 150 ms apart on the test's clock, and all the sightings together add the goods just
    // once.
    for (int i = 0; i < IScanCodeRules::kSightingsNeeded; ++i) {
        clock += 150;
        body()->scanView()->handleDetection(water);
    }
    ASSERT_TRUE(testkit::waitUntil([&] { return c->selectedPddProducts().size() == 1 && !c->isScanQuerying(); }));
    ASSERT_TRUE(testkit::waitUntil([&] { return body()->scanFlights() == 1; }));
    // The picture flies to the fixed point of the bar's cart icon under the camera.
    EXPECT_EQ(body()->lastScanFlightEnd(), QPointF(30, body()->window()->height() - 78 + 36));
    // The camera takes a quarter of the page's height, 211 of 844, and leaves the rest to the
    // chosen lines.
    EXPECT_EQ(body()->findChild<QWidget *>(QStringLiteral("mobileChooseCamera"))->height(), main->height() / 4);
    EXPECT_EQ(body()->scanChosenView()->lineCount(), 1);
    // The camera's back button brings the list back.
    QTest::mouseClick(body()->scanView()->backButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(c->isShowScanView());
    EXPECT_EQ(body()->scanView(), nullptr);
    EXPECT_TRUE(body()->mainView()->isVisible());

    // A scan-gun code adds on a stocktake.
    IKeyEventHandlerBinding::callScanCodeFunction(QStringLiteral("6960913909965"));
    ASSERT_TRUE(testkit::waitUntil([&] { return c->selectedPddProducts().size() == 2; }));

    // The search bar's scan only filters.
    const size_t before = count(kMobileGoodsPath);
    // Goes through the search path, not through the scan gun's. The code lands in the search text
    // and the list is asked for again, while the two lines in the cart stay as they are.
    body()->onScannedSearch(QStringLiteral("6994821993518"));
    ASSERT_TRUE(waitCount(kMobileGoodsPath, before + 1));
    testkit::spin(300);
    EXPECT_EQ(c->searchText, QStringLiteral("6994821993518"));
    EXPECT_EQ(body()->searchBar()->labelText(), QStringLiteral("6994821993518"));
    EXPECT_EQ(c->selectedPddProducts().size(), 2);
    // An empty code changes nothing; any other, a blank one too, is searched as it came.
    body()->onScannedSearch(QString());
    testkit::spin(300);
    EXPECT_EQ(count(kMobileGoodsPath), before + 1);
    EXPECT_EQ(c->searchText, QStringLiteral("6994821993518"));
    body()->onScannedSearch(QStringLiteral(" "));
    ASSERT_TRUE(waitCount(kMobileGoodsPath, before + 2));
    EXPECT_EQ(c->searchText, QStringLiteral(" "));
    EXPECT_EQ(c->selectedPddProducts().size(), 2);
}

// A scan handled after the UI thread stalled reaches the phone chooser whole (its keys carry the
// times they were pressed).
TEST_F(MobileChooser, AScanAfterAStalledLoopAddsTheWholeCode)
{
    openPage(BillType::pdd);
    // The keys must not be sent before the chooser has taken over key handling, or they would
    // reach another handler. The fixture's own clock is then taken away so that the time stamps of
    // the keys count.
    ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::chooseProductView; }));
    IKeyEventHandlerBinding::setClockForTest({}); // the keys' own time stamps, not the fixture's key clock
    ulong stamp = 70'000'000;
    testkit::stalledScan(window.get(), QStringLiteral("6960913909965"), stamp);
    // Looks for the complete code in the cart. Had the stall made the handler split the scan into
    // pieces, no piece would match these goods.
    EXPECT_TRUE(testkit::waitUntil([&] {
        for (const PddItem &l : c->selectedPddProducts())
            if (l.bar_code == QStringLiteral("6960913909965"))
                return true;
        return false;
    }));
}

TEST_F(MobileChooser, ScanAnimationGoesWithItsView)
{
    openPage(BillType::pdd, true);
    // The view puts this function into the chooser while it is up. The chooser lives longer than
    // the view, so the function has to be taken out again when the page closes, or a later scan
    // would call into a deleted widget.
    ASSERT_TRUE(bool(c->scanAddAnimation));
    page->goBack();
    settle();
    testkit::spin(50);
    EXPECT_FALSE(bool(c->scanAddAnimation));
    // A later code under the camera flag reaches no destroyed view.
    c->isShowScanView = true;
    // The camera flag was set by hand to take the path that would use the animation. The goods
    // must still be added, only without a flight.
    c->queryProductDetailFromBarcode(QStringLiteral("6952601815900"));
    ASSERT_TRUE(testkit::waitUntil([&] { return c->selectedPddProducts().size() == 1; }));
}

TEST_F(MobileChooser, CategoryChipsKeepTheirParentMarked)
{
    openPage(BillType::sale);
    MobileChooseCategoryColumn *column = body()->categoryColumn();
    ASSERT_TRUE(testkit::waitUntil([&] { return c->categories().size() > 2; }));
    int fresh = -1;
    // Runs to the end without a break, so the last category that has children is used; the chips
    // appear only for such a category.
    for (int i = 0; i < c->categories().size(); ++i)
        if (!c->categories().at(i)->children.isEmpty())
            fresh = i;
    ASSERT_GE(fresh, 0);
    size_t before = count(kMobileGoodsPath);
    column->tapRow(fresh);
    ASSERT_TRUE(waitCount(kMobileGoodsPath, before + 1));
    ASSERT_FALSE(body()->subCategoryChips().isEmpty());
    // Counted anew, because choosing the parent already caused one request and the chip has to
    // cause another of its own.
    before = count(kMobileGoodsPath);
    body()->subCategoryChips().first()->tap();
    ASSERT_TRUE(waitCount(kMobileGoodsPath, before + 1));
    settle();
    EXPECT_TRUE(column->isMarked(fresh));
    // The chips are read again after the reload instead of being kept from before, since they may
    // have been rebuilt. The first one must carry the selected mark while the column still marks
    // its parent.
    ASSERT_FALSE(body()->subCategoryChips().isEmpty());
    EXPECT_TRUE(body()->subCategoryChips().first()->property("selected").toBool());
    picture(QStringLiteral("mobile_chooser.png"));
}

// The bar is handed the scan suffix and its callback, which this desktop system keeps without a scan
// control: nothing inside the bar or beside it offers one.
TEST_F(MobileChooser, TheSearchBarShowsNoScanControl)
{
    openPage(BillType::pur);
    ISearchBar *bar = body()->searchBar();
    ASSERT_NE(bar, nullptr);
    const QRect barRect(bar->mapTo(page, QPoint(0, 0)), bar->size());
    // Both rectangles are taken in the page's coordinates. A visible picture fails the check when
    // it shares the bar's height band and starts at or beyond its right edge, which is where a
    // scan icon would stand. Pictures inside the list lie lower and pass.
    for (QLabel *l : page->findChildren<QLabel *>())
        if (l->isVisibleTo(page) && !l->pixmap().isNull()) {
            const QRect r(l->mapTo(page, QPoint(0, 0)), l->size());
            EXPECT_FALSE(r.top() < barRect.bottom() && r.bottom() > barRect.top() && r.left() >= barRect.right())
                << l->objectName().toStdString();
        }
    picture(QStringLiteral("mobile_chooser_search.png"));
}

// The purchase chooser outlives its page: opened again, the page is on the purchase side, so the
// switch's "进货" never stands over the return lines chosen last time.
TEST_F(MobileChooser, PurchasePageOpensOnThePurchaseSideAgain)
{
    openPage(BillType::pur);
    page->chooseFlag(1);
    IAddSubTextField *stepper = stepperOf(indexOf("矿泉水"));
    ASSERT_NE(stepper, nullptr);
    QTest::mouseClick(stepper->addButton(), Qt::LeftButton, {}, stepper->addButton()->rect().center());
    settle();
    ASSERT_EQ(c->selectedProducts().size(), 1);
    // Lines added on the return side carry the flag "f", those of the purchase side "z". The badge
    // and the chosen-lines sheet pick their lines by it.
    EXPECT_EQ(c->selectedProducts().first().flag, QStringLiteral("f"));
    page->goBack();
    settle();
    ASSERT_EQ(top<MobileChooseProductPage>(), nullptr);

    openPage(BillType::pur);
    // A class template cannot have Qt's own type information, so qobject_cast does not work for
    // this control and dynamic_cast is needed.
    auto *sw = dynamic_cast<ISlidingSegmentControl<int> *>(page->flagSwitch());
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->value(), 0);
    EXPECT_EQ(c->flag, QStringLiteral("z"));
    // The return line does not count on the purchase side, so the badge is empty, and the sheet
    // opened below shows no line for the same reason.
    EXPECT_EQ(body()->bar()->badgeText(), QString());
    body()->bar()->tapCart();
    settle();
    auto *chosen = top<MobileDidChooseProductView>();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->lineCount(), 0);
    IRouter::pop();
    settle();
}

TEST_F(MobileChooser, MarketingSelectAllIsUntickedOnAnEmptyList)
{
    openPage(BillType::marketing);
    EXPECT_FALSE(body()->isSelectAllTicked());
    body()->tapSelectAll();
    settle();
    // Goods of other activities stay out.
    EXPECT_EQ(c->selectedProducts().size(), c->filterStopProducts().size());
    EXPECT_FALSE(c->selectedProducts().isEmpty());
    EXPECT_TRUE(body()->isSelectAllTicked());
    c->products.set({});
    settle();
    // Without rows the test "all rows are chosen" would hold trivially, so an empty list has to be
    // treated as not ticked.
    EXPECT_FALSE(body()->isSelectAllTicked());
}

TEST_F(MobileChooser, NewProductPageAddsWhatTheEditorSaved)
{
    registerProductPages(StockBillPorts(), {}); // no stock bill's dialog is reached, nothing above the goods is told
    c = ChooseProductHelper::putChooseProductLogic(BillType::pur);
    ProductDetail offered;
    offered.base.name = QStringLiteral("新到的茶饮");
    offered.base.bar_code = QStringLiteral("6900000000017");
    // The route carries the goods found for the code, the place they came from and the bill type.
    // The chooser was registered just before, as the saved goods are to end up in its cart.
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_new_product_add"), ITransition::push, FromWhere::none,
                                                      QString(), QString(),
                                                      std::make_shared<NewProductViewSendPop>(offered, FromWhere::cashierView, BillType::pur))));
    settle();
    auto *newPage = top<MobileNewProductPage>();
    ASSERT_NE(newPage, nullptr);
    // The body is the quick new-product view: its picture and lines, the price as "0.0".
    ASSERT_NE(newPage->productView(), nullptr);
    // One text made of the name, the barcode and the price, each on its own line. Goods without a
    // price show 0.0, with a blank after the sign.
    EXPECT_EQ(newPage->shownText(), QStringLiteral("新到的茶饮\n条形码：6900000000017\n￥ 0.0"));
    picture(QStringLiteral("mobile_new_product.png"));
    // Left without saving: the page stays.
    newPage->onEditorPopped(PopArguments::emptyResult());
    EXPECT_EQ(top<MobileNewProductPage>(), newPage);
    newPage->addProduct();
    settle();
    Route *editor = main->topRoute();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->settings().name, QStringLiteral("/mobile_product_add"));
    // The route keeps its arguments in a std::any. The pointer form of any_cast gives null on
    // another type instead of throwing, so the assertion below can report it.
    const auto *args = std::any_cast<SendArguments>(&editor->settings().arguments);
    ASSERT_NE(args, nullptr);
    const auto *sent = args->paramsAs<NewProductViewSendPop>();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->product.base.bar_code, offered.base.bar_code);
    EXPECT_EQ(sent->billType, BillType::pur);
    // Its JSON form leaves the bill type out.
    const Json sentJson = sent->toJson();
    EXPECT_EQ(sentJson.size(), 2u);
    EXPECT_TRUE(sentJson.contains("product") && sentJson.contains("where"));
    // Plays the editor's part: it closes with the result the real editor would return after
    // saving. The page then has the goods added to the chooser, which takes a while and is
    // therefore waited for, marks the line as new and closes itself.
    IRouter::pop(PopArguments::make(std::make_shared<ProductAddViewCallback>(FromWhere::cashierView, 3001)));
    ASSERT_TRUE(testkit::waitUntil([&] { return c->selectedProducts().size() == 1; }));
    settle();
    EXPECT_TRUE(c->selectedProducts().first().is_new);
    EXPECT_EQ(top<MobileNewProductPage>(), nullptr);
}

// The chooser offering a new product stays busy until its page is gone: a second offer meanwhile
// opens nothing.
TEST_F(MobileChooser, NewProductOfferKeepsTheChooserBusyUntilItsPageCloses)
{
    registerProductPages(StockBillPorts(), {});
    openPage(BillType::pur);
    ProductDetail offered;
    offered.base.name = QStringLiteral("新到的茶饮");
    offered.base.bar_code = QStringLiteral("6900000000017");
    c->_goToAddProductPage(offered);
    settle();
    auto *newPage = top<MobileNewProductPage>();
    ASSERT_NE(newPage, nullptr);
    EXPECT_TRUE(c->isPopupShowing);
    // The same page on top would not be proof enough, as a second route could have been pushed and
    // closed or put below. The unchanged depth shows that the second offer opened nothing.
    const auto depth = main->depth();
    c->_goToAddProductPage(offered);
    settle();
    EXPECT_EQ(top<MobileNewProductPage>(), newPage);
    EXPECT_EQ(main->depth(), depth);
    IRouter::pop();
    settle();
    EXPECT_EQ(top<MobileNewProductPage>(), nullptr);
    // Leaving the page without adding anything must release the chooser too, otherwise no later
    // offer or sheet would open.
    EXPECT_FALSE(c->isPopupShowing);
}

TEST_F(MobileChooser, SaleSheetLinesGoInPastTheLineCap)
{
    openPage(BillType::sale);
    QList<SaleItem> full;
    // Fills the cart straight up to the limit. The ids are made up and all different, so the lines
    // stay apart, and none of them is the water that is added afterwards.
    for (int i = 0; i < ChooseProductLogic::kMaxSaleLines; ++i) {
        SaleItem s;
        s.id = s.product_id = 90000 + i;
        s.flag = QStringLiteral("z");
        s.qty = 1;
        full.push_back(s);
    }
    c->selectedProducts.set(full);
    clickRow(indexOf("矿泉水"), MobileChooseProductCell::Action::row);
    auto *sheet = top<MobileChooseProductDetailView>();
    ASSERT_NE(sheet, nullptr);
    picture(QStringLiteral("mobile_line_sheet.png"));
    sheet->confirm();
    settle();
    // The cap binds the chooser's own adds; a line back from the sheet is appended.
    EXPECT_EQ(c->selectedProducts().size(), ChooseProductLogic::kMaxSaleLines + 1);
    EXPECT_EQ(c->selectedProducts().last().product_name, QStringLiteral("矿泉水"));
    EXPECT_EQ(toast(), QString());
}

const QString kMobilePhoto = QStringLiteral("icon_place_holder"); // a packaged picture the browser opens

TEST_F(MobileChooser, PicturesOpenThePhotoBrowser)
{
    openPage(BillType::pur);
    const int water = indexOf("矿泉水"), tea = indexOf("冰红茶");
    // Only the water gets a picture. The tea stays without one and serves as the counterexample
    // below, where a tap on the empty picture must open neither the browser nor the line sheet.
    c->products.update([&](QList<ProductTransItem> &rows) { rows[water].picture1 = kMobilePhoto; });
    // A row's picture is a photo cell: it opens the browser and nothing else.
    clickRow(water, MobileChooseProductCell::Action::picture);
    EXPECT_NE(top<IBrowserPhotosPage>(), nullptr);
    EXPECT_EQ(top<MobileChooseProductDetailView>(), nullptr);
    EXPECT_FALSE(c->isPopupShowing);
    IRouter::pop();
    settle();
    clickRow(tea, MobileChooseProductCell::Action::picture); // no picture: the photo cell opens nothing
    EXPECT_EQ(top<IBrowserPhotosPage>(), nullptr);
    EXPECT_EQ(top<MobileChooseProductDetailView>(), nullptr);
    // The line sheet's header picture is a photo cell too.
    clickRow(water, MobileChooseProductCell::Action::row);
    auto *sheet = top<MobileChooseProductDetailView>();
    ASSERT_NE(sheet, nullptr);
    auto *photo = sheet->findChild<IBrowserPhotosCell *>(QStringLiteral("mobileSheetPicture"));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->paths(), QStringList{kMobilePhoto});
    EXPECT_TRUE(photo->tap());
    settle();
    EXPECT_NE(top<IBrowserPhotosPage>(), nullptr);
    IRouter::pop();
    settle();
    sheet->cancel();
    settle();

    // A chosen purchase line's picture is part of the row: its tap loads the goods for editing.
    clickStepper(water, Step::plus);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    c->selectedProducts.update([](QList<SaleItem> &lines) { lines[0].picture1 = kMobilePhoto; });
    body()->bar()->tapCart();
    settle();
    auto *chosen = top<MobileDidChooseProductView>();
    ASSERT_NE(chosen, nullptr);
    // Read after the sheet is open, so that the one request expected next belongs to the tap on
    // the picture.
    const size_t loads = count(kMobileDetailPath);
    chosen->tapLine(0, mobileDidPictureRect().center());
    ASSERT_TRUE(waitCount(kMobileDetailPath, loads + 1));
    ASSERT_TRUE(testkit::waitUntil([&] { return top<MobileChooseProductDetailView>() != nullptr; }));
    // The same kind of picture behaves differently here: in the chosen lines it is part of the
    // row, so the tap leads to editing and must not open the browser.
    EXPECT_EQ(top<IBrowserPhotosPage>(), nullptr);
    top<MobileChooseProductDetailView>()->cancel();
    settle();
    EXPECT_FALSE(c->isPopupShowing);
}

// The marketing rows carry the library's circular check box; ticking and unticking go through the row.
TEST_F(MobileChooser, MarketingRowsTickWithTheLibraryCheckBox)
{
    openPage(BillType::marketing);
    // Looks for the first row that is free to be chosen. Goods already bound to another activity
    // ignore the check box, so a fixed index could make the test fail for a reason of its data.
    int free = -1;
    for (int i = 0; i < c->products().size() && free < 0; ++i)
        if (!MobileChooseProductCell(i, BillType::marketing, false, nullptr).isInOtherActivity())
            free = i;
    ASSERT_GE(free, 0);
    clickRow(free, MobileChooseProductCell::Action::check);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    // This cell is built as chosen, by its third argument, to read how a ticked box is drawn. The
    // box must still be enabled, because the next click unticks it.
    const ICheckBoxArgs ticked = MobileChooseProductCell(free, BillType::marketing, true, nullptr).checkBoxArgs();
    EXPECT_TRUE(ticked.selected);
    EXPECT_TRUE(ticked.enable);
    EXPECT_EQ(ticked.iconStyle, CheckIconStyle::circle);
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("mobile_choose_marketing_rows"));
    clickRow(free, MobileChooseProductCell::Action::check);
    EXPECT_TRUE(c->selectedProducts().isEmpty());
}

TEST_F(MobileChooser, MarketingDetailOpensTheActivityBubble)
{
    openPage(BillType::marketing);
    const size_t before = count(kMobileGoodsPath);
    c->searchText = QStringLiteral("抽纸"); // in the running full-reduction activity
    c->onRefresh();
    ASSERT_TRUE(waitCount(kMobileGoodsPath, before + 1));
    // Waits for exactly one row. The rows of the first load would satisfy waitGoods at once,
    // before the search had replaced them.
    ASSERT_TRUE(testkit::waitUntil([this] { return !c->isLoadingProducts() && c->products().size() == 1; }));
    testkit::spin(300);
    const MobileChooseProductCell cell(0, BillType::marketing, false, nullptr);
    ASSERT_TRUE(cell.isInOtherActivity());
    // The row and its box take no taps; "详情" still opens.
    clickRow(0, MobileChooseProductCell::Action::row);
    clickRow(0, MobileChooseProductCell::Action::check);
    EXPECT_TRUE(c->selectedProducts().isEmpty());
    EXPECT_EQ(body()->activityBubble(), nullptr);
    picture(QStringLiteral("mobile_chooser_other_activity_row.png")); // the box beside no price
    clickRow(0, MobileChooseProductCell::Action::detail);
    ASSERT_NE(body()->activityBubble(), nullptr);
    QWidget *bubble = body()->activityBubble()->bubble();
    ASSERT_NE(bubble, nullptr);
    const struct {
        const char *name;
        const char *text;
    } parts[] = {{"activityLabel", "满减"}, {"activityName", "日用品满50减5"}, {"activityState", "已开始"}};
    for (const auto &part : parts) {
        auto *label = bubble->findChild<QLabel *>(QString::fromLatin1(part.name));
        ASSERT_NE(label, nullptr) << part.name;
        EXPECT_EQ(label->text(), QString::fromUtf8(part.text));
    }
    picture(QStringLiteral("mobile_chooser_activity.png"));
    // It sits above its link.
    const QRect r = body()->rowRect(0);
    const QPoint link = body()->list()->listView()->viewport()->mapTo(window.get(),
                                                                     r.topLeft() + cell.rectOf(MobileChooseProductCell::Action::detail, r.size()).topLeft());
    // Compares the bubble's lower edge with the upper edge of the link, both in window
    // coordinates, since the two belong to different parents.
    EXPECT_LE(bubble->mapTo(window.get(), QPoint(0, bubble->height())).y(), link.y());
    body()->activityBubble()->hideBubble();
    EXPECT_TRUE(c->selectedProducts().isEmpty());
}

TEST_F(MobileChooser, SheetsMoveUpWithTheKeyboard)
{
    openPage(BillType::pur);
    clickStepper(indexOf("矿泉水"), Step::plus);
    const int tall = int(kPhone.height() * 0.8);
    // Each entry names a sheet, how to open it, its greatest height and the control at its foot.
    // The line sheet stops at 500, the chosen lines at 80 % of the window, which is 675 here.
    const struct {
        const char *what;
        std::function<QWidget *()> open;
        int maxHeight;
        const char *bottomControl;
    } sheets[] = {
        {"line sheet",
         [this]() -> QWidget * {
             clickRow(indexOf("冰红茶"), MobileChooseProductCell::Action::row);
             return top<MobileChooseProductDetailView>();
         },
         500, "mobileDetailSure"},
        {"chosen lines",
         [this]() -> QWidget * {
             body()->bar()->tapCart();
             settle();
             return top<MobileDidChooseProductView>();
         },
         tall, "MobileCommonBottomActionBar"},
    };
    for (const auto &k : sheets) {
        SCOPED_TRACE(k.what);
        QWidget *sheet = k.open();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(testkit::waitTransitionsDone()); // the sheet stands
        const int base = sheet->layout()->contentsMargins().bottom();
        EXPECT_EQ(sheet->maximumHeight(), k.maxHeight);
        KeyboardInsets::instance().setReported(300);
        settle();
        // The bottom margin and the greatest height grow by the same 300. The line sheet may now
        // be 800 high, of which the keyboard covers 300, so the 500 for its content remain.
        // Growing the margin alone would squeeze the content.
        EXPECT_EQ(sheet->layout()->contentsMargins().bottom(), base + 300);
        EXPECT_EQ(sheet->maximumHeight(), k.maxHeight + 300);
        // Its bottom controls stay above the keyboard.
        QWidget *bottom = sheet->findChild<QWidget *>(QString::fromLatin1(k.bottomControl));
        ASSERT_NE(bottom, nullptr);
        EXPECT_LE(bottom->mapTo(window.get(), QPoint(0, bottom->height())).y(), kPhone.height() - 300);
        // The keyboard goes away again, and margin and height must return to their first values. A
        // sheet that added the inset up on each change would fail here.
        KeyboardInsets::instance().setReported(std::nullopt);
        settle();
        EXPECT_EQ(sheet->layout()->contentsMargins().bottom(), base);
        EXPECT_EQ(sheet->maximumHeight(), k.maxHeight);
        IRouter::pop();
        settle();
    }
}

// Goods with four attribute groups, a name too long for two lines and a weighed first unit.
ProductDetail fourGroupGoods()
{
    ProductDetail d;
    d.base.id = 4101;
    d.base.name = QString(QStringLiteral("精选纯棉圆领短袖T恤男女同款")).repeated(4);
    d.base.status = 1;
    d.base.spec_num = 4;
    d.base.unit_num = 2;
    const char *groups[] = {"颜色", "尺码", "款式", "面料"};
    // The value ids are built from the group: the first group has 100 to 105, the second 200 to
    // 205 and so on. The SKU, price and stock entries below refer to the first values by these
    // ids, so the scheme and those entries must be changed together.
    for (int g = 0; g < 4; ++g) {
        SpecItem item;
        item.id = 10 + g;
        item.name = QString::fromUtf8(groups[g]);
        for (int v = 0; v < 6; ++v)
            item.spec_details << SpecDetail{100 * (g + 1) + v, QStringLiteral("%1值%2").arg(item.name).arg(v + 1)};
        d.spec_list << item;
    }
    Unit jin;
    jin.name = QStringLiteral("斤");
    jin.is_weighing = 1;
    Unit bag;
    bag.name = QStringLiteral("袋");
    bag.unit_index = 1;
    bag.ratio_forward = 5;
    d.unit_list = {jin, bag};
    // One SKU in two units, with an entry per unit in both lists. The prices fit the ratio: the
    // bag holds 5 of the weighed unit, and 5 x 8 = 40. The attribute ids in the price and stock
    // entries must equal the SKU's.
    for (int64_t u = 0; u < 2; ++u) {
        SpecUnitSkuItem sku;
        sku.product_sku_id = 41011;
        sku.spec_detail1st_id = 100;
        sku.spec_detail2nd_id = 200;
        sku.spec_detail3rd_id = 300;
        sku.unit_index = u;
        d.spec_unit_sku_list << sku;
        PrcItem p;
        p.product_sku_id = 41011;
        p.spec_detail1st_id = 100;
        p.spec_detail2nd_id = 200;
        p.spec_detail3rd_id = 300;
        p.unit_index = u;
        p.custom_prc1 = u ? 40 : 8;
        p.custom_prc2 = 0.0;
        d.prc_list << p;
    }
    StockListItem st;
    st.product_sku_id = 41011;
    st.spec_detail1st_id = 100;
    st.spec_detail2nd_id = 200;
    st.spec_detail3rd_id = 300;
    st.cur_stock = 50;
    d.stock_list << st;
    return d;
}

// On the phone, goods with attributes are picked in the desktop attribute pop-up.
TEST_F(MobileChooser, AttributeGoodsOpenTheDesktopAttributePopup)
{
    openPage(BillType::sale);
    // Handed straight to the chooser instead of being clicked in the list, since the sandbox's
    // rows do not include these goods.
    c->addSpecProduct(fourGroupGoods());
    settle();
    EXPECT_EQ(top<MobileChooseProductDetailView>(), nullptr);
    auto *v = top<HDChooseProductDetailView>();
    ASSERT_NE(v, nullptr);
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(v->specChips(g).size(), 6) << g;
    picture(QStringLiteral("mobile_attribute_popup.png"));
    // The pop-up must release the chooser's busy mark on Escape as well, or the phone page would
    // open nothing more.
    v->handleHotkey(Hotkey::esc);
    settle();
    EXPECT_FALSE(c->isPopupShowing);
}

// The line sheet offering attributes: every group in a scrolling row of chips at least 83 wide,
// the chosen one filled; the activity badge; the name cut after two lines; the weight title
// following the line's unit.
TEST_F(MobileChooser, LineSheetShowsEveryGroupTheBadgeAndACutName)
{
    openPage(BillType::sale);
    ProductDetail d = fourGroupGoods();
    SaleItem line;
    // Puts the goods into a running activity so that the badge appears. Its text, checked further
    // down, follows from the type given here.
    MarketingProductDetail a;
    a.product_id = d.base.id;
    a.in_activity = true;
    a.activity_id = 901;
    Marketing m;
    m.activity_base.type = 2;
    a.activity_info = m;
    d.activity = a;
    // Left at its defaults, so the attributes can be chosen and the section with the groups is
    // shown. The tests for cart lines set canModifySpec to false and get a tag in its place.
    MobileChooseProductDetailShowArgs args;
    ASSERT_NE(MobileChooseProductDetailView::show(BillType::sale, c->company(), [](const SaleItem &, Operation) {}, d, args), nullptr);
    settle();
    ASSERT_TRUE(testkit::waitTransitionsDone());
    auto *sheet = top<MobileChooseProductDetailView>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->showsSpecSection());
    for (int g = 0; g < 4; ++g) {
        SCOPED_TRACE(g);
        const QList<MobileTapLabel *> chips = sheet->specChips(g);
        ASSERT_EQ(chips.size(), 6);
        for (MobileTapLabel *chip : chips)
            EXPECT_GE(chip->minimumWidth(), 83);
    }
    // One scrolling row per group: six chips of at least 83 need 498, more than the 390 of the
    // phone, so a row that did not scroll would cut some of them off.
    EXPECT_EQ(sheet->findChildren<QScrollArea *>(QStringLiteral("mobileDetailChipRow")).size(), 4);
    EXPECT_TRUE(sheet->specChips(0).first()->property("chosen").toBool());
    EXPECT_TRUE(sheet->specChips(0).first()->styleSheet().contains(QStringLiteral("#1400c9dd"))); // the selection hue at 8 %
    auto *badge = qobject_cast<ChooseActivityBadge *>(sheet->activityBadge());
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisibleTo(sheet));
    EXPECT_EQ(badge->width(), 28);
    EXPECT_EQ(badge->text(), QStringLiteral("满减"));
    ICommonText *name = sheet->nameView();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->plainText(), d.base.name);
    const QFontMetrics fm(name->font());
    // Measured with the name's own font, plus 8 pixels of slack. A third line would go beyond it
    // as long as a line is higher than that.
    EXPECT_LE(name->height(), 2 * fm.lineSpacing() + 8); // two lines, the rest behind "…"
    ASSERT_NE(sheet->weightTitle(), nullptr);
    EXPECT_EQ(sheet->weightTitle()->text(), QStringLiteral("重量（斤）"));
    picture(QStringLiteral("mobile_line_sheet_groups.png"));
    // Changes the unit through the sheet's logic and not by a tap. The title takes its unit from
    // the line, so it has to follow a change from either side.
    sheet->logic()->toChangeUnit(d.unit_list.at(1));
    settle();
    EXPECT_EQ(sheet->weightTitle()->text(), QStringLiteral("重量（袋）"));
    sheet->cancel();
    settle();
}

// A cart line's sheet: its attribute names in a bordered tag cut after two lines; the quantity
// stepper shows the quantity decimals, the weight field drops trailing zeros.
// The weight and the quantity take 8 integer digits; the price, discount and total the field's own 9.
TEST_F(MobileChooser, LineSheetFieldsKeepTheirIntegerDigits)
{
    openPage(BillType::sale);
    // The same goods are shown once by piece and once by weight. The switch on the first unit
    // decides whether the sheet has the quantity stepper or the weight field; the other one is
    // missing, so each turn types into the one that is there.
    for (const bool weighed : {false, true}) {
        SCOPED_TRACE(weighed);
        ProductDetail d = fourGroupGoods();
        d.unit_list[0].is_weighing = weighed ? 1 : 0;
        SaleItem line;
        line.id = line.product_id = d.base.id;
        line.product_name = d.base.name;
        line.product_sku_id = 41011;
        line.unit_name = QStringLiteral("斤");
        line.qty = 1;
        line.prc = line.oprc = line.amt = 8;
        line.disc = 100;
        MobileChooseProductDetailShowArgs args;
        // Opens the sheet as for a line already in the cart, with its attributes fixed and its
        // figures filled in: 1 x 8 at a discount of 100 gives the amount 8.
        args.canModifySpec = false;
        args.saleItem = line;
        ASSERT_NE(MobileChooseProductDetailView::show(BillType::sale, c->company(), [](const SaleItem &, Operation) {}, d, args),
                  nullptr);
        settle();
        ASSERT_TRUE(testkit::waitTransitionsDone());
        auto *sheet = top<MobileChooseProductDetailView>();
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(sheet->discField(), nullptr);
        // Ten digits are typed into each field, and the text kept shows the limit: 123456789 where
        // nine integer digits are allowed, 12345678 where eight are.
        const struct {
            const char *field;
            QLineEdit *edit;
            const char *kept;
        } fields[] = {{"单价", sheet->priceField()->textController, "123456789"},
                      {"折扣", sheet->discField()->textController, "123456789"},
                      {"数量或重量", weighed ? sheet->weightField()->textController : sheet->qtyStepper()->textController, "12345678"},
                      {"总价", sheet->amountField()->textController, "123456789"}};
        for (const auto &f : fields) {
            SCOPED_TRACE(f.field);
            f.edit->setFocus(Qt::MouseFocusReason);
            settle();
            // Cleared before typing, because the fields depend on each other: a figure typed into
            // one may have filled in the others, and leftover digits would use up part of the
            // limit.
            f.edit->clear();
            QTest::keyClicks(f.edit, "1234567890");
            EXPECT_EQ(f.edit->text(), QString::fromUtf8(f.kept));
        }
        sheet->cancel();
        settle();
    }
}

TEST_F(MobileChooser, CartLineSheetCutsItsAttributeTagAndShowsTheQuantityDecimals)
{
    openPage(BillType::sale);
    for (const bool weighed : {false, true}) {
        SCOPED_TRACE(weighed);
        ProductDetail d = fourGroupGoods();
        d.unit_list[0].is_weighing = weighed ? 1 : 0;
        SaleItem line;
        line.id = line.product_id = d.base.id;
        line.product_name = d.base.name;
        line.product_sku_id = 41011;
        line.spec_detail1st_id = 100;
        line.spec_detail2nd_id = 200;
        line.spec_detail3rd_id = 300;
        line.unit_name = QStringLiteral("斤");
        line.qty = 1;
        line.prc = line.oprc = line.amt = 8;
        // Six repeats make the names far longer than two lines of the tag. The full text is still
        // expected from specTagText, so only the display is cut, not the stored names.
        line.spec_detail_names = QString(QStringLiteral("颜色值1 / 尺码值1 / 款式值1加长加宽特别款 / ")).repeated(6);
        MobileChooseProductDetailShowArgs args;
        args.canModifySpec = false;
        args.saleItem = line;
        ASSERT_NE(MobileChooseProductDetailView::show(BillType::sale, c->company(), [](const SaleItem &, Operation) {}, d, args),
                  nullptr);
        settle();
        ASSERT_TRUE(testkit::waitTransitionsDone());
        auto *sheet = top<MobileChooseProductDetailView>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_FALSE(sheet->showsSpecSection());
        EXPECT_EQ(sheet->specTagText(), line.spec_detail_names);
        EXPECT_TRUE(sheet->specTag()->styleSheet().contains(QStringLiteral("border: 1px solid")));
        ICommonText *tag = sheet->specTagView();
        ASSERT_NE(tag, nullptr);
        // A text of one line in the tag's font size serves as the measure. The tag must be two
        // such lines high, give or take one pixel for rounding.
        const ICommonText oneLine(TextSet::normal(QStringLiteral("颜色值1"), {.fontSize = IFontSize::s12}));
        const int lineHeight = oneLine.sizeHint().height();
        EXPECT_GE(tag->height(), 2 * lineHeight - 1); // two lines shown, the rest behind "…"
        EXPECT_LE(tag->height(), 2 * lineHeight + 1);
        // The tag's right edge has to stay inside the sheet: a long text must wrap and be cut, not
        // widen the tag.
        EXPECT_LE(sheet->specTag()->mapTo(sheet, QPoint(sheet->specTag()->width(), 0)).x(), sheet->width());
        // The same quantity of 1 reads "1" in the weight field and "1.00" in the stepper. Exactly
        // one of the two controls exists, so code that uses the sheet must check for null before
        // touching either.
        if (weighed) {
            EXPECT_EQ(sheet->qtyStepper(), nullptr);
            ASSERT_NE(sheet->weightField(), nullptr);
            EXPECT_EQ(sheet->weightField()->textController->text(), QStringLiteral("1"));
        } else {
            EXPECT_EQ(sheet->weightField(), nullptr);
            ASSERT_NE(sheet->qtyStepper(), nullptr);
            EXPECT_EQ(sheet->qtyStepper()->textController->text(), QStringLiteral("1.00"));
            sheet->qtyStepper()->_addOnTap();
            settle();
            EXPECT_EQ(sheet->qtyStepper()->textController->text(), QStringLiteral("2.00"));
            pagetest::shootBothSizes(window.get(), main, QStringLiteral("mobile_cart_line_sheet"));
        }
        sheet->cancel();
        settle();
    }
}

} // namespace
