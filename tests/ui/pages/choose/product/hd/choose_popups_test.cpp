// The desktop line pop-ups offscreen with their real controllers and the sale or purchase chooser
// against the sandbox: attribute chooser, weighing (through a scanned weighed code), quick new
// product; pictures at 1366 x 768 under <build>/pictures/choose_*.png.
#include "../../chooser_fixture.h"
#include "../choose_fake_scale.h"
#include "../common/choose_fixture.h"
#include "../../../func_module/electronic_balance/scale_fixture.h"

#include "common/helper_center/global.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/common/choose_product_params.h"
#include "ui/pages/choose/product/common/choose_view_parts.h"
#include "ui/pages/choose/product/hd/hd_choose_product_detail_view.h"
#include "ui/pages/choose/product/hd/hd_choose_product_popups.h"
#include "ui/pages/choose/product/hd/hd_new_product_view.h"
#include "ui/pages/choose/product/hd/hd_simple_product_weighing.h"

#include <QDir>
#include <QLabel>
#include "pictures.h"

namespace {

using choosertest::ChooserFixture;

// Opens the desktop line pop-ups over a real chooser, works them with clicks, typed keys, hotkeys
// and scale readings, and checks both what they show and what reaches the cart. The fixture holds
// the sale chooser and a fake scale. HDChooseProductPopups::install() ties a chooser to the
// pop-ups, so that addSpecProduct, addWeightProduct or a barcode query opens one and a confirm
// sends the line back to the chooser's list. settle() lets a step take effect before top<T>()
// looks for the pop-up, which is null once it has closed, and advance() moves time past a button's
// double-tap guard.
const char *const kPopupApple = "2031672326868"; // 苹果, sold by the 斤

// Two attributes with two values each, sold in two units, but only three of the four combinations
// have a SKU: 蓝 / L has none, and the refusal test depends on that. Each SKU stands once per unit
// in the SKU and price lists, and once in the stock list.
ProductDetail popupShirt()
{
    ProductDetail d;
    d.base.id = 4001;
    d.base.name = QStringLiteral("纯棉T恤");
    d.base.bar_code = QStringLiteral("6900000040010");
    d.base.status = 1;
    d.base.spec_num = 2;
    d.base.unit_num = 2;
    SpecItem color;
    color.name = QStringLiteral("颜色");
    color.spec_details = {SpecDetail{11, QStringLiteral("红")}, SpecDetail{12, QStringLiteral("蓝")}};
    SpecItem size;
    size.name = QStringLiteral("尺码");
    size.spec_details = {SpecDetail{21, QStringLiteral("M")}, SpecDetail{22, QStringLiteral("L")}};
    d.spec_list = {color, size};
    Unit piece;
    piece.name = QStringLiteral("件");
    Unit box;
    box.name = QStringLiteral("箱");
    box.unit_index = 1;
    box.ratio_forward = 10;
    d.unit_list = {piece, box};
    // Colour id, size id, SKU, retail price per 件 and stock. The first row, 红 / M, is the
    // combination the pop-up opens on, so its values are the ones the tests meet first.
    const struct {
        int64_t c, s, sku;
        double retail, stock;
    } combos[] = {{11, 21, 40011, 59, 25}, {11, 22, 40012, 59, 8}, {12, 21, 40013, 69, 0}};
    for (const auto &k : combos) {
        for (int64_t u = 0; u < 2; ++u) {
            SpecUnitSkuItem s;
            s.product_sku_id = k.sku;
            s.spec_detail1st_id = k.c;
            s.spec_detail2nd_id = k.s;
            s.unit_index = u;
            // The code is 69, the SKU and the unit index: SKU 40011 in unit 0 gives 69400110, the
            // barcode in the pop-up's info text.
            s.code = QStringLiteral("69%1%2").arg(k.sku).arg(u);
            d.spec_unit_sku_list << s;
            PrcItem p;
            p.product_sku_id = k.sku;
            p.spec_detail1st_id = k.c;
            p.spec_detail2nd_id = k.s;
            p.unit_index = u;
            // A box of ten costs as much as nine pieces: 59 gives 531 and 69 gives 621. A price
            // left behind by a unit switch would therefore show.
            p.custom_prc1 = u ? k.retail * 9 : k.retail;
            p.custom_prc2 = 0.0;
            p.pur_prc = u ? 350.0 : 35.0;
            d.prc_list << p;
        }
        StockListItem st;
        st.product_sku_id = k.sku;
        st.spec_detail1st_id = k.c;
        st.spec_detail2nd_id = k.s;
        st.cur_stock = k.stock;
        d.stock_list << st;
    }
    return d;
}

class ChoosePopups : public ChooserFixture {
protected:
    // Answers for the scale through ChooseScale's instance. A test that sets another instance has
    // to set this one again before it ends.
    choosetest::FakeScale scale;
    ChooseProductLogic *c = nullptr;
    QString pictures;
    // weighSettings() hands out a reference to a shared hook. It is copied when the fixture is
    // built and put back in TearDown, so a test may replace it freely.
    std::function<void(std::function<void()>)> savedSettings = HDSimpleProductWeighing::weighSettings();

    // The registry is emptied before the chooser is made, so no cart of an earlier test comes back
    // with it. install() comes last because it needs the chooser.
    void SetUp() override
    {
        ChooserFixture::SetUp();
        ChooseProductHelper::resetForTest();
        // Two decimals for prices and quantities: expected values such as 0.91 and 6.19 come from
        // this rounding.
        SettingStorage::saveCommonSetting(Json{{"price_float_num", 2}, {"qty_float_num", 2}});
        c = ChooseProductHelper::putChooseProductLogic(BillType::sale);
        HDChooseProductPopups::install(c);
        pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(pictures);
    }
    // The registry is reset after the base teardown, so the chooser is still there for whatever
    // the base closes.
    void TearDown() override
    {
        HDSimpleProductWeighing::weighSettings() = savedSettings;
        ChooserFixture::TearDown();
        ChooseProductHelper::resetForTest();
    }
    // Delivers the pending layout requests and runs events for 300 ms before grabbing, so the
    // picture shows the finished layout. The size check holds for the default window only, so
    // tests that resize the window save their picture themselves.
    void shoot(const QString &name)
    {
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(300);
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), kWindow);
        EXPECT_TRUE(testkit::savePicture(shot, pictures + QLatin1Char('/') + name));
    }
    // Clicks the widget's centre and lets the effects run. The ASSERT leaves only this helper, so
    // a null widget is recorded as a failure while the calling test goes on.
    static void tap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        settle();
    }
    // Finds a value by its label. The group is the attribute's position in spec_list, 0 for 颜色 and
    // 1 for 尺码; null means that the group offers no such value.
    static ICustomButton *chip(HDChooseProductDetailView *v, int group, const char *name)
    {
        for (ICustomButton *b : v->specChips(group))
            if (b->label().text == QString::fromUtf8(name))
                return b;
        return nullptr;
    }
    // The text in the field, which can differ from the logic's value: a field that shows its hint
    // has empty text.
    static QString shown(INumberTextField *f) { return f->textController->text(); }
};

// The attribute pop-up in the wide window: every value a plain chip, none faded.
TEST_F(ChoosePopups, AttributePopupInTheWideWindow)
{
    const QSize wide(1920, 1080);
    window->resize(wide);
    // The window and its main area are given the same size, as the pop-up has to be laid out in
    // the full width.
    main->setGeometry(QRect(QPoint(0, 0), wide));
    settle();
    c->toSelectCompany(choosetest::member(1));
    c->addSpecProduct(popupShirt());
    settle();
    auto *v = top<HDChooseProductDetailView>();
    ASSERT_NE(v, nullptr);
    for (const char *value : {"红", "蓝"})
        ASSERT_NE(chip(v, 0, value), nullptr) << value;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    testkit::spin(300);
    // Grabbed here and not through shoot(), which expects the default window size.
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.size(), wide);
    EXPECT_TRUE(testkit::savePicture(shot, pictures + QStringLiteral("/choose_spec_popup_1920.png")));
}

TEST_F(ChoosePopups, AttributePopupPicksACombinationAndRefusesOneWithoutGoods)
{
    // Sets the walk-in customer, so the info text names the retail price and the line starts at
    // 59.
    c->toSelectCompany(choosetest::member(1));
    c->addSpecProduct(popupShirt());
    settle();
    auto *v = top<HDChooseProductDetailView>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->titleText(), QStringLiteral("选择商品"));
    // The title bar is the title alone: its lead holds no arrow and closes nothing.
    QWidget *lead = v->findChild<QWidget *>(QStringLiteral("navLead"));
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->property("leadIconStyle").toString(), QStringLiteral("none"));
    tap(lead);
    ASSERT_EQ(top<HDChooseProductDetailView>(), v);
    // 红 / M is SKU 40011, so its piece code 69400110 stands here and not the product's own
    // barcode. The stock is 25, and the price is written with two decimals.
    EXPECT_EQ(v->infoText(), QStringLiteral("纯棉T恤\n条形码：69400110\n已选：红 / M\n库存：25\n零售价：59.00"));
    EXPECT_TRUE(v->weightBlock()->isHidden());
    ASSERT_EQ(v->unitSwitch()->buttons().size(), 2);
    EXPECT_EQ(v->unitSwitch()->buttons().at(1)->label().text, QStringLiteral("箱（10件）"));
    shoot(QStringLiteral("choose_spec_popup.png"));

    tap(chip(v, 0, "蓝"));
    // detailIds() holds one chosen value id per attribute, in the order of spec_list: 12 is 蓝 at
    // position 0, and 22 will be L at position 1.
    EXPECT_EQ(v->logic()->detailIds()[0], 12);
    EXPECT_TRUE(chip(v, 0, "蓝")->property("chosen").toBool());
    tap(chip(v, 1, "L"));
    EXPECT_EQ(v->logic()->detailIds()[1], 22); // chosen like any other value
    // No SKU pairs 12 with 22, and that is found out at saving, not while choosing. The refusal
    // leaves the pop-up open with its choice, so the clerk only has to change one value.
    tap(v->findChild<ICustomButton *>(QStringLiteral("detailSave")));
    EXPECT_EQ(toast(), QStringLiteral("该规格组合暂无商品，请重新选择"));
    ASSERT_EQ(top<HDChooseProductDetailView>(), v); // stays open
    EXPECT_TRUE(c->selectedProducts().isEmpty());

    // Back to M gives 蓝 / M, SKU 40013. Its stock of 0 does not stop this sale.
    tap(chip(v, 1, "M"));
    // The save button was tapped a moment ago for the refused combination; without the pause its
    // guard could swallow the second tap.
    advance(2);
    tap(v->qtyStepper()->addButton());
    EXPECT_EQ(v->qtyStepper()->findChild<ITextController *>()->text(), QStringLiteral("2.0"));
    tap(v->findChild<ICustomButton *>(QStringLiteral("detailSave")));
    EXPECT_EQ(top<HDChooseProductDetailView>(), nullptr);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    const SaleItem &line = c->selectedProducts().first();
    EXPECT_EQ(line.product_sku_id, 40013);
    EXPECT_EQ(line.spec_detail_names, QStringLiteral("蓝 / M"));
    EXPECT_DOUBLE_EQ(line.qty, 2);
    // Choosing other values keeps the price the line had (the clerk may have typed it).
    EXPECT_DOUBLE_EQ(line.amt, 118);
    // The pop-up opened on 红 / M at 59, hence the amount 2 × 59 = 118, while custom_prc1 already
    // follows the chosen SKU with 69.
    EXPECT_DOUBLE_EQ(line.custom_prc1, 69);
    EXPECT_FALSE(c->isPopupShowing);

    // The same combination again grows that line.
    c->addSpecProduct(popupShirt());
    settle();
    v = top<HDChooseProductDetailView>();
    ASSERT_NE(v, nullptr);
    // The pop-up opens on 红 / M again, so only the colour needs changing, and Enter saves as the
    // button does. The new line matches the one in the cart, price 59 included, so the quantity
    // goes from 2 to 3.
    tap(chip(v, 0, "蓝"));
    v->handleHotkey(Hotkey::enter);
    settle();
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().qty, 3);
}

// The price block is one row that wraps where the pop-up runs out of width; the quantity and the
// weight take 8 integer digits, the price, discount and total the field's own 9.
TEST_F(ChoosePopups, PriceBlockWrapsAndEachFieldKeepsItsDigits)
{
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        settle();
        c->addSpecProduct(popupShirt());
        settle();
        auto *v = top<HDChooseProductDetailView>();
        ASSERT_NE(v, nullptr);
        // Wrapping is worked out when the layout request is handled; positions read before that
        // would not be the final ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        settle();
        // Price, discount, quantity and total, in the order expected on screen. All four must sit
        // directly in priceBlock(), because the positions compared below are relative to the
        // parent.
        const QList<QWidget *> order{v->priceField()->parentWidget(), v->discField()->parentWidget(), v->qtyBlock(),
                                     v->amountField()->parentWidget()};
        for (QWidget *w : order)
            ASSERT_EQ(w->parentWidget(), v->priceBlock());
        // Left to right in this order; a field that no longer fits starts the next line at the left.
        for (int i = 1; i < order.size(); ++i) {
            // The same y means the same row, so the block must lie to the right of its neighbour.
            // Otherwise it has to be wholly below it and start at x 0.
            const QRect before = order[i - 1]->geometry(), here = order[i]->geometry();
            if (here.y() == before.y())
                EXPECT_GT(here.x(), before.right()) << i;
            else
                EXPECT_TRUE(here.y() > before.bottom() && here.x() == 0) << i;
            EXPECT_LE(here.right(), v->priceBlock()->width()) << i;
        }
        // Each row starts with a block at x 0, so counting those blocks counts the rows: one in
        // the 1920 wide window, two at 1366.
        int lines = 0;
        for (QWidget *w : order)
            lines += w->geometry().x() == 0 ? 1 : 0;
        EXPECT_EQ(lines, size.width() == 1920 ? 1 : 2);

        // Ten digits go into each field and the surplus is dropped at the end: "1234567890" keeps
        // nine digits in price, discount and total, and eight in the quantity.
        const struct {
            const char *field;
            ITextController *edit;
            const char *kept;
        } fields[] = {{"单价", v->priceField()->textController, "123456789"},
                      {"折扣", v->discField()->textController, "123456789"},
                      {"数量", v->qtyStepper()->findChild<ITextController *>(), "12345678"},
                      {"总价", v->amountField()->textController, "123456789"}};
        for (const auto &f : fields) {
            SCOPED_TRACE(f.field);
            ASSERT_NE(f.edit, nullptr);
            f.edit->setFocus(Qt::MouseFocusReason);
            settle();
            f.edit->clear();
            QTest::keyClicks(f.edit, "1234567890");
            EXPECT_EQ(f.edit->text(), QString::fromUtf8(f.kept));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(300);
        EXPECT_TRUE(testkit::savePicture(window->grab().toImage(),
                                         pictures + QStringLiteral("/choose_spec_popup_price_block_%1.png").arg(size.width())));
        // Closed without saving, so the next window size can open its own pop-up; the chooser lets
        // only one show at a time.
        v->handleHotkey(Hotkey::esc);
        settle();
        ASSERT_EQ(top<HDChooseProductDetailView>(), nullptr);
    }
}

// The stored specification count is not what decides: every group of the product's list is offered
// when a product is added.
TEST_F(ChoosePopups, AddOffersEveryGroupWhateverTheStoredSpecCount)
{
    ProductDetail shirt = popupShirt();
    // The count now contradicts spec_list, which still has its two groups. Both chips looked for
    // below can only come from the list.
    shirt.base.spec_num = 0;
    c->addSpecProduct(shirt);
    settle();
    auto *v = top<HDChooseProductDetailView>();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(chip(v, 0, "红"), nullptr);
    ASSERT_NE(chip(v, 1, "L"), nullptr);
    tap(chip(v, 1, "L"));
    EXPECT_EQ(v->logic()->detailIds()[1], 22);
}

// The unit switch: one segmented row whose outer corners are rounded by the unit indexes, neighbours
// sharing one border line; nothing at all without a first unit name.
TEST_F(ChoosePopups, UnitSwitchCornersLabelsAndTap)
{
    // The ratio of 0 is for a first unit, which has nothing below it to be measured in.
    auto unit = [](const char *name, int64_t index, double ratio = 0) {
        Unit u;
        u.name = QString::fromUtf8(name);
        u.unit_index = index;
        u.ratio_forward = ratio;
        return u;
    };
    // Rounded means the very corner pixel shows the white behind the buttons, not a border line.
    auto rounded = [](const QImage &img, const QRect &r, bool left) {
        // The host behind the buttons is white, so a corner left free is nearly at full lightness,
        // while a border drawn into it is darker. topRight() is the last pixel inside the
        // rectangle, so both samples lie on the button.
        return img.pixelColor(left ? r.topLeft() : r.topRight()).lightness() > 245;
    };
    // A label gives the ratio in the unit one index lower: 盒 holds 6 个 and 箱 holds 2.5 盒, the
    // fraction kept. A single unit is rounded on both sides, a middle one on neither. An empty
    // first name or an empty list makes no buttons at all.
    const struct {
        QList<Unit> units;
        QStringList labels;
        QList<std::pair<bool, bool>> corners; // rounded left, rounded right, per button
    } cases[] = {
        {{unit("件", 0)}, {QStringLiteral("件")}, {{true, true}}},
        {{unit("件", 0), unit("箱", 1, 12)}, {QStringLiteral("件"), QStringLiteral("箱（12件）")}, {{true, false}, {false, true}}},
        {{unit("个", 0), unit("盒", 1, 6), unit("箱", 2, 2.5)},
         {QStringLiteral("个"), QStringLiteral("盒（6个）"), QStringLiteral("箱（2.5盒）")},
         {{true, false}, {false, false}, {false, true}}},
        // No unit one index lower: the name alone.
        {{unit("个", 0), unit("箱", 2, 24)}, {QStringLiteral("个"), QStringLiteral("箱")}, {{true, false}, {false, true}}},
        {{unit("", 0), unit("箱", 1, 12)}, {}, {}},
        {{}, {}, {}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.labels.join(QLatin1Char(',')).toStdString());
        // The host is white because rounded() judges by lightness, and 20 pixels larger than the
        // cell, which sits at (10, 10). That margin is why the button rectangles are shifted by 10
        // before the picture is read.
        QWidget host;
        host.setAutoFillBackground(true);
        QPalette pal = host.palette();
        pal.setColor(QPalette::Window, Qt::white);
        host.setPalette(pal);
        QList<int64_t> tapped;
        // Filled inside the handler with the cell's current unit at that moment. Setting the
        // current unit after calling the handler would leave the old index here.
        int64_t currentAtTap = -1;
        // Declared ahead of the constructor call because the handler captures the pointer itself
        // and reads it at the tap, when it has long been set.
        UnitSwitchCell *cell = nullptr;
        cell = new UnitSwitchCell(0, k.units, [&](const Unit &u) {
            tapped << u.unit_index;
            currentAtTap = cell->currentIndex();
        }, &host);
        cell->move(10, 10);
        cell->resize(cell->sizeHint());
        host.resize(cell->sizeHint() + QSize(20, 20));
        const auto &buttons = cell->buttons();
        ASSERT_EQ(buttons.size(), k.labels.size());
        // With no buttons there is nothing to grab or tap; the cell must then take no width
        // either.
        if (buttons.isEmpty()) {
            EXPECT_EQ(cell->sizeHint().width(), 0);
            continue;
        }
        const QImage img = host.grab().toImage();
        for (int i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons.at(i)->label().text, k.labels.at(i)) << i;
            const QRect r = buttons.at(i)->geometry().translated(10, 10);
            EXPECT_EQ(rounded(img, r, true), k.corners.at(i).first) << i;
            EXPECT_EQ(rounded(img, r, false), k.corners.at(i).second) << i;
            if (i > 0) { // one shared border line between neighbours
                // QRect::right() is the last column inside a button, so equality means the
                // neighbours overlap by one pixel column. Buttons placed merely side by side would
                // differ by 1.
                EXPECT_EQ(buttons.at(i)->geometry().left(), buttons.at(i - 1)->geometry().right()) << i;
            }
        }
        // The cell was built with unit 0 as current, so the first button carries the highlight
        // before any tap.
        EXPECT_EQ(buttons.first()->label().color.value_or(QColor()), IColors::c_main_default());
        // The tapped unit is current before the handler hears of it.
        cell->tap(int(buttons.size()) - 1);
        // Holds for a single unit too: there the last button is already the current one, and the
        // handler is still called once.
        ASSERT_EQ(tapped.size(), 1);
        EXPECT_EQ(tapped.first(), k.units.last().unit_index);
        EXPECT_EQ(currentAtTap, k.units.last().unit_index);
        EXPECT_EQ(cell->buttons().last()->label().color.value_or(QColor()), IColors::c_main_default());
        // The highlight moves and does not spread: the first button falls back to plain black.
        // With one button, the first is also the last and keeps its colour.
        if (cell->buttons().size() > 1) {
            EXPECT_EQ(cell->buttons().first()->label().color.value_or(QColor()), IColors::c_text_black());
        }
    }
}

TEST_F(ChoosePopups, ModifyingAWeighedLineAndSwitchingToACountedUnit)
{
    // One SKU in two units: 斤, index 0, is weighed and costs 5; 袋, index 1, holds 5 斤, is counted
    // and costs 24. There is no spec_list, so the pop-up offers no attribute chips.
    ProductDetail sugar;
    {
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
        for (int64_t u = 0; u < 2; ++u) {
            SpecUnitSkuItem s;
            s.product_sku_id = 30400;
            s.unit_index = u;
            sugar.spec_unit_sku_list << s;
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
    }
    // A cart line written by hand whose parts agree: 1.2 × 5 = 6 at a discount of 100. The pop-up
    // has to start from this 1.2 and not from an empty weight.
    SaleItem cartLine;
    cartLine.id = cartLine.product_id = 3040;
    cartLine.product_sku_id = 30400;
    cartLine.unit_name = QStringLiteral("斤");
    cartLine.qty = 1.2;
    cartLine.prc = cartLine.oprc = 5;
    cartLine.amt = 6;
    cartLine.disc = 100;
    cartLine.trust_column = QStringLiteral("DISC");
    bool cancelled = false;
    QList<SaleItem> returned;
    HDChooseProductDetailShowArgs args;
    args.operation = Operation::modify;
    args.saleItem = cartLine;
    // The flag must stay false to the end, as Esc is meant to close without calling this hook.
    args.onCancel = [&] { cancelled = true; };
    // Opened directly and not through the chooser, so a result would land in the local list and
    // not in the cart.
    HDChooseProductDetailView::show(
        BillType::sale, c->company(), [&](const ChooseLine &l, Operation op) {
            EXPECT_EQ(op, Operation::add);
            returned << std::get<SaleItem>(l);
        },
        sugar, args);
    settle();
    auto *v = top<HDChooseProductDetailView>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->titleText(), QStringLiteral("修改已选商品"));
    EXPECT_TRUE(v->specChips(0).isEmpty());
    // The weight and quantity blocks exclude each other: a weighed unit shows the weight, a
    // counted one the stepper.
    EXPECT_FALSE(v->weightBlock()->isHidden());
    EXPECT_TRUE(v->qtyBlock()->isHidden());
    EXPECT_EQ(shown(v->weightField()), QStringLiteral("1.2"));
    // The weight is the desktop number row; the scale's state has its icon.
    EXPECT_NE(qobject_cast<HDNumberInputCell *>(v->weightField()->parentWidget()), nullptr);
    ASSERT_NE(v->scaleIcon(), nullptr);
    // The icon has to agree with the connect link: a warning while the link is offered, the normal
    // icon otherwise.
    EXPECT_EQ(v->scaleIcon()->property("icon").toString(),
              v->connectLink()->isVisibleTo(v) ? QStringLiteral("icon_warning") : QStringLiteral("icon_normal"));
    EXPECT_FALSE(v->scaleIcon()->pixmap().isNull());

    // The scale fills the weight until the clerk types in the field.
    scale.put(0.9);
    // The scale reports kilograms and the field counts 斤, two to the kilogram: 0.9 becomes 1.8 and
    // replaces the 1.2 from the cart.
    EXPECT_EQ(shown(v->weightField()), QStringLiteral("1.8"));
    // Once the clerk is in the field, 2.5 replaces the 1.8 and is not appended to it. The next
    // reading of 0.4 would be 0.8 斤, but it is dropped and the typed weight stays.
    v->weightField()->textController->setFocus(Qt::MouseFocusReason);
    settle();
    QTest::keyClicks(v->weightField()->textController, "2.5");
    scale.put(0.4);
    EXPECT_DOUBLE_EQ(v->logic()->saleItem.qty, 2.5);

    // A counted unit hides the weight and steps from 1.
    tap(v->unitSwitch()->buttons().at(1));
    settle();
    EXPECT_TRUE(v->weightBlock()->isHidden());
    EXPECT_FALSE(v->qtyBlock()->isHidden());
    // The typed 2.5 is not carried over as a number of bags: the quantity starts again at 1, and
    // the price moves from 5 to the bag's 24.
    EXPECT_EQ(v->qtyStepper()->findChild<ITextController *>()->text(), QStringLiteral("1.0"));
    EXPECT_DOUBLE_EQ(v->logic()->saleItem.prc, 24);

    // Esc closes without the cancel hook and stops the scale.
    const int stops = scale.stops;
    v->handleHotkey(Hotkey::esc);
    settle();
    EXPECT_EQ(top<HDChooseProductDetailView>(), nullptr);
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(returned.isEmpty());
    // Compared with the count taken just before Esc, since earlier steps may already have stopped
    // the scale.
    EXPECT_GT(scale.stops, stops);
    EXPECT_FALSE(scale.reading);
}

// A line in a running activity carries the activity's corner image with its word; a full reduction
// leaves no discount field.
TEST_F(ChoosePopups, ActivityBadgeShowsItsImageAndWord)
{
    // The activity type decides the word and the discount field: type 1 shows 折扣 and keeps the
    // field, type 2 shows 满减 and drops it.
    const struct {
        int type;
        const char *word;
        bool disc;
    } cases[] = {{1, "折扣", true}, {2, "满减", false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.word);
        SaleItem line;
        line.id = line.product_id = 4001;
        line.product_sku_id = 40011;
        line.unit_name = QStringLiteral("件");
        line.qty = 1;
        line.prc = line.oprc = 59;
        line.amt = 59;
        line.disc = 100;
        // The activity hangs on the cart line, with the line's product id, and not on the product,
        // so the same shirt serves both cases.
        MarketingProductDetail a;
        a.product_id = 4001;
        a.in_activity = true;
        a.activity_id = 900;
        Marketing m;
        m.activity_base.type = k.type;
        a.activity_info = m;
        line.activity = a;
        HDChooseProductDetailShowArgs args;
        args.operation = Operation::modify;
        args.saleItem = line;
        // The result hook is empty because the pop-up is only looked at and then closed with Esc.
        HDChooseProductDetailView::show(BillType::sale, c->company(), [](const ChooseLine &, Operation) {}, popupShirt(), args);
        settle();
        auto *v = top<HDChooseProductDetailView>();
        ASSERT_NE(v, nullptr);
        auto *badge = qobject_cast<ChooseActivityBadge *>(v->activityBadge());
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->isVisibleTo(v));
        EXPECT_EQ(badge->text(), QString::fromUtf8(k.word));
        EXPECT_EQ(badge->isDisc(), k.disc);
        // For a full reduction the field is not merely hidden but absent, so code that uses
        // discField() has to allow for null.
        EXPECT_EQ(v->discField() != nullptr, k.disc);
        if (!k.disc)
            shoot(QStringLiteral("choose_spec_popup_full_reduction.png"));
        v->handleHotkey(Hotkey::esc);
        settle();
        ASSERT_EQ(top<HDChooseProductDetailView>(), nullptr);
    }
}

TEST_F(ChoosePopups, PurchasePricesStayHiddenWithoutTheRight)
{
    ChooseProductLogic *pur = ChooseProductHelper::putChooseProductLogic(BillType::pur);
    // Set before the pop-up opens, so the first texts it builds already carry the mask.
    pur->maySeePurchasePrice = [] { return false; };
    // install() works for one chooser. SetUp connected the sale chooser, so this one needs its own
    // call before addSpecProduct can open anything.
    HDChooseProductPopups::install(pur);
    pur->addSpecProduct(popupShirt());
    settle();
    auto *v = top<HDChooseProductDetailView>();
    ASSERT_NE(v, nullptr);
    // The price goes under the mask, but its label 进货价 stays, at the end of the info text.
    EXPECT_TRUE(v->infoText().endsWith(QStringLiteral("进货价：***")));
    EXPECT_EQ(shown(v->priceField()), QStringLiteral("***"));
    EXPECT_EQ(shown(v->amountField()), QStringLiteral("***"));
    // With no focus, neither a click nor the Tab key leads into the field, so the mask cannot be
    // typed over.
    EXPECT_EQ(v->priceField()->textController->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(v->discField(), nullptr);
    EXPECT_EQ(v->logic()->saleItem.unit_index, 1); // purchases enter in the largest unit
}

TEST_F(ChoosePopups, ScannedWeighedCodeGoesThroughTheWeighingPopup)
{
    // Without this the placeholder customer would price as a member, at the member price of the
    // goods, and the amount checked at the end would differ.
    Company walkIn; // retail prices: the walk-in customer is set
    walkIn.is_sys = 1;
    c->toSelectCompany(walkIn);
    c->queryProductDetailFromBarcode(QString::fromLatin1(kPopupApple));
    // The code is looked up in the sandbox and answered later, so the pop-up has to be waited for;
    // a single settle() might look too early.
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDSimpleProductWeighing>() != nullptr; }));
    auto *w = top<HDSimpleProductWeighing>();
    EXPECT_EQ(w->titleText(), QStringLiteral("苹果"));
    EXPECT_EQ(shown(w->field()), QStringLiteral("0"));
    // Opening the pop-up starts the reading by itself, in the unit the goods are sold by.
    ASSERT_TRUE(scale.reading);
    EXPECT_EQ(scale.unit, QStringLiteral("斤"));
    EXPECT_EQ(w->statusText(), QStringLiteral("电子秤已就绪"));

    // Confirming nothing weighed is refused, the scale keeps reading.
    tap(w->findChild<ICustomButton *>(QStringLiteral("weighConfirm")));
    EXPECT_EQ(toast(), QStringLiteral("数量必须大于0"));
    ASSERT_EQ(top<HDSimpleProductWeighing>(), w);
    EXPECT_TRUE(scale.reading);

    // 0.4567 kg is 0.9134 斤, shown and handed over as 0.91. The amount comes from the rounded
    // weight: 0.91 × 6.8 = 6.188, so 6.19.
    scale.put(0.4567);
    EXPECT_EQ(shown(w->field()), QStringLiteral("0.91"));
    shoot(QStringLiteral("choose_weighing_popup.png"));
    advance(2); // past the button's double-tap guard
    tap(w->findChild<ICustomButton *>(QStringLiteral("weighConfirm")));
    EXPECT_EQ(top<HDSimpleProductWeighing>(), nullptr);
    // The confirm has to stop the scale as well; otherwise readings would go on arriving for a
    // pop-up that has closed.
    EXPECT_FALSE(scale.reading);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    const SaleItem &line = c->selectedProducts().first();
    EXPECT_EQ(line.product_name, QStringLiteral("苹果"));
    EXPECT_DOUBLE_EQ(line.qty, 0.91);
    EXPECT_DOUBLE_EQ(line.amt, 6.19);
    EXPECT_EQ(line.unit_name, QStringLiteral("斤"));
    EXPECT_FALSE(c->isPopupShowing);
}

TEST_F(ChoosePopups, WeighingTypedWeightHiddenSettingsAndEsc)
{
    int settingsOpened = 0;
    // Replaces the settings page: it counts the call and reports itself closed at once, so the
    // pop-up gets control back within the same tap.
    HDSimpleProductWeighing::weighSettings() = [&](std::function<void()> closed) {
        ++settingsOpened;
        closed();
    };
    ProductDetail apples = choosetest::goods(3036, "苹果", {{"斤", 1, kPopupApple, 6.8, 6.2, 4.2, true}}, 80);
    // Shut before the pop-up opens, so the pop-up starts without a reading and offers the connect
    // link.
    scale.open = false;
    c->addWeightProduct(apples);
    settle();
    auto *w = top<HDSimpleProductWeighing>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->statusText(), QStringLiteral("未检测到电子秤，去连接"));
    // Six taps on the hidden area do nothing. The seventh opens the settings and puts the count
    // back to 0, so a second opening takes seven more.
    for (int i = 1; i <= 6; ++i)
        tap(w->hiddenArea());
    EXPECT_EQ(settingsOpened, 0);
    tap(w->hiddenArea());
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(w->hiddenTaps(), 0);
    for (int i = 1; i <= 7; ++i)
        tap(w->hiddenArea());
    EXPECT_EQ(settingsOpened, 2);

    // "去连接" connects the scale and the reading starts.
    advance(5);
    // The whole status row is the link. The scale is initialised once, and the reading begins
    // without a further tap.
    tap(w->statusRow());
    EXPECT_EQ(scale.inits, 1);
    EXPECT_EQ(w->statusText(), QStringLiteral("电子秤已就绪"));
    ASSERT_TRUE(scale.reading);

    // Typed digits: at most 8 before the point, no sign; typed weights win over the scale.
    ITextController *edit = w->field()->textController;
    edit->setFocus(Qt::MouseFocusReason);
    settle();
    // The minus is refused and the ninth digit is dropped, so ten characters leave eight.
    QTest::keyClicks(edit, "-123456789");
    EXPECT_EQ(edit->text(), QStringLiteral("12345678"));
    edit->clear();
    QTest::keyClicks(edit, "1.5");
    // 2.0 kg would be 4 斤. Both the field and the logic keep the typed 1.5, so what is shown and
    // what would be sold agree.
    scale.put(2.0);
    EXPECT_EQ(edit->text(), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(w->logic()->saleItem.qty, 1.5);

    // Esc closes while reading: the reading stops and nothing reaches the cart.
    w->handleHotkey(Hotkey::esc);
    settle();
    EXPECT_EQ(top<HDSimpleProductWeighing>(), nullptr);
    EXPECT_FALSE(scale.reading);
    // The weight of 1.5 was valid and would have been accepted by a confirm; Esc drops it all the
    // same.
    EXPECT_TRUE(c->selectedProducts().isEmpty());
    EXPECT_FALSE(c->isPopupShowing);
}

// A confirm refused while the clerk's cursor is in the field hands the field back to the scale:
// the field shows the weight the scale puts there, and that weight is what is handed over.
TEST_F(ChoosePopups, WeighingFieldShowsTheWeightItHandsOverAfterARefusedConfirm)
{
    Company walkIn;
    walkIn.is_sys = 1;
    c->toSelectCompany(walkIn);
    // Both ways of leaving the field give 0 and are refused. With "0" typed, the next reading
    // replaces the text; with nothing typed, the text stays empty and the reading appears as the
    // hint. Either way 0.91 is what the line gets.
    const struct {
        const char *typed; // what the clerk leaves in the field before confirming
        const char *text;  // the field's text after the scale's reading
        const char *hint;  // its hint then ("" when not looked at)
    } cases[] = {{"0", "0.91", ""}, {"", "", "0.91"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.typed);
        // Without this the second round's 0.91 would merge into the first round's line and make it
        // 1.82.
        c->selectedProducts.set({});
        c->addWeightProduct(choosetest::goods(3036, "苹果", {{"斤", 1, kPopupApple, 6.8, 6.2, 4.2, true}}, 80));
        settle();
        auto *w = top<HDSimpleProductWeighing>();
        ASSERT_NE(w, nullptr);
        ITextController *edit = w->field()->textController;
        edit->setFocus(Qt::MouseFocusReason);
        settle();
        // Taking the focus is enough to mark the weight as the clerk's own, even before a key is
        // pressed. While the mark stands, readings are not taken over.
        ASSERT_TRUE(w->logic()->saleItem.is_modify_weight);
        QTest::keyClicks(edit, k.typed);
        // The confirm is refused for a quantity of 0. The cursor stays in the field, so it is the
        // refusal that lets the scale back in, not a loss of focus.
        w->handleHotkey(Hotkey::enter);
        settle();
        ASSERT_EQ(top<HDSimpleProductWeighing>(), w);
        EXPECT_EQ(toast(), QStringLiteral("数量必须大于0"));
        ASSERT_TRUE(edit->hasFocus());

        scale.put(0.4567);
        EXPECT_DOUBLE_EQ(w->logic()->saleItem.qty, 0.91);
        EXPECT_EQ(edit->text(), QString::fromUtf8(k.text));
        // Looked at only in the case with empty text, where the hint is the one place the weight
        // can be seen.
        if (*k.hint) {
            EXPECT_EQ(edit->placeholderText(), QString::fromUtf8(k.hint));
        }
        // The same reading again changes nothing under the caret.
        scale.put(0.4567);
        EXPECT_EQ(edit->text(), QString::fromUtf8(k.text));

        // The same key now succeeds without any typing, because the reading has set the quantity.
        w->handleHotkey(Hotkey::enter);
        settle();
        EXPECT_EQ(top<HDSimpleProductWeighing>(), nullptr);
        ASSERT_EQ(c->selectedProducts().size(), 1);
        EXPECT_DOUBLE_EQ(c->selectedProducts().first().qty, 0.91);
    }
}

// The serial scale itself, its library lacking a function, after the cashier's start made its
// binding: the weighing pop-up still opens (the reading it starts ends in the guarded handler), the
// start "去连接" asks for ends there too, its check takes the overlay down, and Esc closes the pop-up.
TEST_F(ChoosePopups, WeighingOpensOnTheSerialScaleWhoseLibraryFails)
{
    // Takes the fixture's fake out, so the pop-up talks to the serial scale, whose library the
    // scope below replaces.
    ChooseScale::setInstance(nullptr);
    FakeScaleScope serial;
    // Names IsOpened as a function the library lacks, so each step that needs it ends in an error:
    // the reading, the start and the check after the start.
    serial.library->missing = {QStringLiteral("IsOpened")};
    IElectronicBalance *balance = IElectronicBalance::instance();
    balance->serialPort = std::make_unique<WinSerialPort>();
    // Shortens the delay before the check that follows a start, so the wait of 2 seconds further
    // down is ample.
    balance->startupCheckSeconds = 0.05;
    // Has to exist before the pop-up opens, because the first error comes while it is opening.
    GuardedErrors errors;
    ProductDetail apples = choosetest::goods(3036, "苹果", {{"斤", 1, kPopupApple, 6.8, 6.2, 4.2, true}}, 80);
    c->addWeightProduct(apples);
    settle();
    auto *w = top<HDSimpleProductWeighing>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(errors.count(), 1) << "the reading";
    EXPECT_EQ(w->statusText(), QStringLiteral("未检测到电子秤，去连接"));

    advance(5);
    tap(w->statusRow());
    EXPECT_EQ(errors.count(), 2) << "the start";
    // The first two errors are there once the taps have settled. The check runs later by itself,
    // so the third one is waited for.
    EXPECT_TRUE(testkit::waitUntil([&errors] { return errors.count() == 3; }, 2000)) << "the start's check";
    EXPECT_FALSE(LoadingManager::currentBox().has_value());
    // A failed start leaves the link in place, so the clerk can try again.
    EXPECT_EQ(w->statusText(), QStringLiteral("未检测到电子秤，去连接"));
    w->handleHotkey(Hotkey::esc);
    settle();
    EXPECT_EQ(top<HDSimpleProductWeighing>(), nullptr);
    // The fixture's scale becomes the instance again before the local scope goes away.
    ChooseScale::setInstance(&scale);
}

// A touch-only till types the weight on the on-screen number keys; the typed weight is handed over.
TEST_F(ChoosePopups, WeighingFieldTakesTheNumberKeysOnATouchScreen)
{
    // The destructor puts the flag back, so it is restored even when an ASSERT leaves the test
    // early and later tests see the old value.
    struct Restore {
        bool was = Global::instance().isTouchScreen;
        ~Restore() { Global::instance().isTouchScreen = was; }
    } restore;
    // Set before the pop-up is built, as the field picks its keyboard and focus behaviour from it.
    Global::instance().isTouchScreen = true;
    Company walkIn;
    walkIn.is_sys = 1;
    c->toSelectCompany(walkIn);
    c->addWeightProduct(choosetest::goods(3036, "苹果", {{"斤", 1, kPopupApple, 6.8, 6.2, 4.2, true}}, 80));
    settle();
    auto *w = top<HDSimpleProductWeighing>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->field()->width(), 264);
    // The field brings its own number keys and keeps the system keyboard shut, so the two never
    // compete for the screen.
    EXPECT_TRUE(w->field()->usesCustomKeyboard());
    EXPECT_FALSE(w->field()->focusNode->allowSystemKeyboard());
    // Gives the field 0.91 before the clerk touches it, so the keys have a reading to replace,
    // beginning with "clear".
    scale.put(0.4567);
    ASSERT_EQ(shown(w->field()), QStringLiteral("0.91"));

    QTest::mouseClick(w->field()->textController, Qt::LeftButton);
    settle();
    // Searches the open overlays for the number keys and gives null when none are up. It is asked
    // again for each key, so no pointer to the keyboard is kept across the events that run between
    // two presses.
    const auto keys = [] {
        for (const auto &e : Global::instance().overlayEntries)
            if (e)
                if (auto *k = e->findChild<INumberKeyboardView *>())
                    return k;
        return static_cast<INumberKeyboardView *>(nullptr);
    };
    ASSERT_NE(keys(), nullptr);
    for (const char *id : {"clear", "1", ".", "5"}) {
        INumberKeyboardView *k = keys();
        ASSERT_NE(k, nullptr) << id;
        // keyRect() is in the keyboard's own coordinates, which is what mouseClick() expects for
        // the widget it is given.
        QTest::mouseClick(k, Qt::LeftButton, {}, k->keyRect(QString::fromLatin1(id)).center().toPoint());
        settle();
    }
    // The reading would be 4 斤; the weight entered with the on-screen keys wins, just as one typed
    // on a real keyboard does.
    scale.put(2.0);
    EXPECT_EQ(shown(w->field()), QStringLiteral("1.5"));
    shoot(QStringLiteral("choose_weighing_popup_number_keys.png"));

    advance(2); // past the button's double-tap guard
    w->handleHotkey(Hotkey::enter);
    settle();
    EXPECT_EQ(top<HDSimpleProductWeighing>(), nullptr);
    EXPECT_FALSE(scale.reading);
    ASSERT_EQ(c->selectedProducts().size(), 1);
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().qty, 1.5);
    // 1.5 × 6.8 = 10.2, so the line is priced from the typed weight and not from a reading.
    EXPECT_DOUBLE_EQ(c->selectedProducts().first().amt, 10.2);
}

TEST_F(ChoosePopups, QuickNewProductAddsWhatTheEditorSaved)
{
    // Holds only a name, a barcode and one price. It has no id, since these goods are an offer and
    // are not saved yet.
    ProductDetail offered;
    offered.base.name = QStringLiteral("可口可乐 500ml");
    offered.base.bar_code = QStringLiteral("6928804011142");
    PrcItem p;
    p.custom_prc1 = 3.5;
    offered.prc_list = {p};
    c->_goToAddProductPage(offered);
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDNewProductView>() != nullptr; }));
    auto *v = top<HDNewProductView>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->shownText(), QStringLiteral("可口可乐 500ml\n条形码：6928804011142\n￥ 3.5"));
    // The chooser keeps the offer for as long as the question is open.
    EXPECT_EQ(c->newProduct.base.bar_code, QStringLiteral("6928804011142"));
    shoot(QStringLiteral("choose_new_product.png"));

    // The editor is cancelled: nothing is added and the offer stays.
    tap(v->findChild<ICustomButton *>(QStringLiteral("newProductAdd")));
    // The editor opens in a navigator of its own, so the pop-up stays where it is underneath.
    // Popping the page without arguments is how a cancelled edit looks to the chooser.
    Navigator *golden = IRouter::navigatorOf(NestNavID::goldenDivide);
    ASSERT_NE(golden, nullptr);
    ASSERT_NE(golden->topRoute(), nullptr);
    EXPECT_EQ(golden->topRoute()->settings().name, QStringLiteral("/hd_product_add"));
    IRouter::pop(std::nullopt, NestNavID::goldenDivide);
    settle();
    EXPECT_EQ(top<HDNewProductView>(), v);

    // The editor saved goods 3001: they come into the cart as a new line and the pop-up closes.
    advance(2);
    tap(v->findChild<ICustomButton *>(QStringLiteral("newProductAdd")));
    // Plays the editor's part: it closes its page with a callback naming goods 3001. The line
    // comes into the cart only later, so the cart is waited for and not read at once.
    IRouter::pop(PopArguments::make(std::make_shared<ProductAddViewCallback>(FromWhere::cashierView, 3001)), NestNavID::goldenDivide);
    ASSERT_TRUE(testkit::waitUntil([this] { return !c->selectedProducts().isEmpty(); }));
    EXPECT_EQ(c->selectedProducts().first().product_id, 3001);
    EXPECT_TRUE(c->selectedProducts().first().is_new);
    settle();
    EXPECT_EQ(top<HDNewProductView>(), nullptr);
    EXPECT_FALSE(c->isPopupShowing);
}

// The offered price is the cloud's first retail price as plain text, always with a decimal part.
TEST_F(ChoosePopups, QuickNewProductPriceText)
{
    // No price entry at all looks the same as a price of 0. The setting of two decimals plays no
    // part: 3.5 stays 3.5 and is not padded to 3.50, while 2.25 keeps both digits.
    const struct {
        std::optional<double> price;
        const char *shown;
    } cases[] = {{std::nullopt, "￥ 0.0"}, {0.0, "￥ 0.0"}, {12.0, "￥ 12.0"}, {3.5, "￥ 3.5"}, {2.25, "￥ 2.25"}};
    for (const auto &k : cases) {
        ProductDetail offered;
        offered.base.name = QStringLiteral("青岛啤酒");
        offered.base.bar_code = QStringLiteral("6901035603331");
        if (k.price) {
            PrcItem p;
            p.custom_prc1 = *k.price;
            offered.prc_list = {p};
        }
        // Built from the route arguments alone and never shown, as the text is complete once the
        // constructor has run.
        HDNewProductView v(HDNewProductView::arguments(offered, BillType::sale));
        // The text has three lines, name, barcode and price; the part from index 2 on is the
        // price.
        EXPECT_EQ(v.shownText().section(QLatin1Char('\n'), 2), QString::fromUtf8(k.shown)) << k.shown;
    }
}

// A long name takes two lines and no more; the rest goes behind "…".
TEST_F(ChoosePopups, QuickNewProductNameTakesAtMostTwoLines)
{
    const auto offered = [](const QString &name) {
        ProductDetail p;
        p.base.name = name;
        p.base.bar_code = QStringLiteral("6901035603331");
        return HDNewProductView::arguments(p, BillType::sale);
    };
    // The height of a short name at a width of 300 is the measure for one line, so the test does
    // not depend on the font's size.
    const int oneLine = HDNewProductView(offered(QStringLiteral("青岛啤酒"))).nameView()->heightForWidth(300);
    ASSERT_GT(oneLine, 0);
    // 24 characters repeated six times make 144, far more than two lines can hold.
    const QString longName = QStringLiteral("青岛啤酒经典十度醇厚麦香罐装五百毫升整箱二十四罐").repeated(6);
    HDNewProductView::show(offered(longName));
    ASSERT_TRUE(testkit::waitUntil([this] { return top<HDNewProductView>() != nullptr; }));
    auto *v = top<HDNewProductView>();
    settle();
    // The text itself is kept whole; only what is painted gets cut.
    EXPECT_EQ(v->nameView()->plainText(), longName);
    // Two lines, the rest behind "…".
    const int shown = v->nameView()->heightForWidth(v->nameView()->width());
    // Between one and a half and two and a half times one line, only two lines fit. The slack
    // allows for line spacing that is not exactly double.
    EXPECT_GT(shown, oneLine * 3 / 2);
    EXPECT_LT(shown, oneLine * 5 / 2);
    // The limit counts lines, not characters, so the height is the same at the width used for the
    // measure.
    EXPECT_EQ(v->nameView()->heightForWidth(300), shown);
    shoot(QStringLiteral("choose_new_product_long_name.png"));
    v->close();
    settle();
}

TEST_F(ChoosePopups, StocktakeCountsASkuOnce)
{
    ChooseProductLogic *pdd = ChooseProductHelper::putChooseProductLogic(BillType::pdd);
    // SetUp connected only the sale chooser, so the stocktake chooser is connected here.
    HDChooseProductPopups::install(pdd);
    pdd->addSpecProduct(popupShirt());
    settle();
    auto *v = top<HDChooseProductDetailView>();
    ASSERT_NE(v, nullptr);
    // A stocktake line has a stepper for the counted quantity in place of the sale quantity; the
    // one not in use is null.
    ASSERT_NE(v->actualStepper(), nullptr);
    EXPECT_EQ(v->qtyStepper(), nullptr);
    // The count starts at the stock on record, 25 for 红 / M. One press makes it 26, so the
    // difference is 26 − 25 = 1.
    tap(v->actualStepper()->addButton());
    EXPECT_DOUBLE_EQ(v->logic()->pddItem.current_qty, 25);
    EXPECT_DOUBLE_EQ(v->logic()->pddItem.actual_qty, 26);
    EXPECT_DOUBLE_EQ(v->logic()->pddItem.diff_qty, 1);
    v->handleHotkey(Hotkey::enter);
    settle();
    ASSERT_EQ(pdd->selectedPddProducts().size(), 1);
    EXPECT_EQ(pdd->selectedPddProducts().first().product_sku_id, 40011);
    EXPECT_DOUBLE_EQ(pdd->selectedPddProducts().first().diff_qty, 1);

    // The same SKU again is refused and the pop-up stays.
    pdd->addSpecProduct(popupShirt());
    settle();
    v = top<HDChooseProductDetailView>();
    ASSERT_NE(v, nullptr);
    // The pop-up opens on 红 / M again, SKU 40011, which the list already holds. A sale would add
    // to that line, but a stocktake keeps one count per SKU and refuses, leaving the pop-up open
    // for another choice.
    v->handleHotkey(Hotkey::enter);
    settle();
    EXPECT_EQ(toast(), QStringLiteral("该商品已加入列表，不能重复添加"));
    EXPECT_EQ(top<HDChooseProductDetailView>(), v);
    EXPECT_EQ(pdd->selectedPddProducts().size(), 1);
}

} // namespace
