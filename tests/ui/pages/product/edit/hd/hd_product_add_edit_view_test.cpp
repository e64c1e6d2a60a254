// The desktop goods editor offscreen with its real controller against the sandbox: the add page's
// defaults, the barcode field per industry, "自动生成", the "新分类"/"新单位" marks, the multi-unit
// price table, clothing attribute rows, pictures, scanner input, the edit sheet's two-attribute
// stock table and the matching drop-down. Pictures under <build>/pictures/product_edit_*.png.
#include "../product_edit_fixture.h"
#include "../../../page_window.h"
#include "ui/component/text/i_common_text_view.h"
#include "common/utils/i_keyboard.h"
#include "storage/setting_storage.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/photos/i_photos.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "ui/pages/product/edit/hd/hd_product_add_edit_view.h"
#include "ui/pages/product/edit/hd/hd_product_add_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QSet>
#include <QTableView>

#include <future>

using namespace productedittest;

class HDProductEditScreens : public ProductEditFixture {
protected:
    HDProductAddPage *openAdd()
    {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_product_add")));
        settle();
        auto *page = top<HDProductAddPage>();
        if (!page)
            return nullptr;
        ProductAddEditLogic *l = page->logic();
        testkit::waitUntil([l] { return l && !l->goods().unit_list.isEmpty() && l->categoryChecker.value().id != 0 && !l->goods().stock_list.isEmpty(); });
        settle();
        return page;
    }
    static QWidget *lineOf(HDNormalInputCell *cell) { return cell && cell->field() ? cell->field()->editor() : nullptr; }
    static QString textOf(HDNormalInputCell *cell) { return cell && cell->field() ? cell->field()->text() : QString(); }
    static QString labelText(QWidget *row)
    {
        QStringList out;
        for (QLabel *l : row->findChildren<QLabel *>())
            out << l->text();
        return out.join(QLatin1Char('|'));
    }
};

TEST_F(HDProductEditScreens, TheAddPageShowsTheDefaultsAndTheBarcodeField)
{
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    HDProductAddEditView *form = page->form();
    EXPECT_TRUE(labelText(form->categoryRow()).contains(QStringLiteral("未分类")));
    EXPECT_TRUE(labelText(form->unitRow()).contains(QStringLiteral("瓶")));
    EXPECT_TRUE(form->categoryMark()->text().isEmpty());
    ASSERT_NE(form->barcodeCell(), nullptr);
    EXPECT_FALSE(form->autoCodeLink()->isHidden());
    ASSERT_NE(form->priceView()->priceField(product_edit::PriceLevel::retail), nullptr);
    shoot(window.get(), QStringLiteral("product_edit_add_page.png"));
    auto *tipIcon = form->findChild<QWidget *>(QStringLiteral("scanTipIcon"));
    ASSERT_NE(tipIcon, nullptr);
    EXPECT_TRUE(tipIcon->isVisible());

    QWidget *code = lineOf(form->barcodeCell());
    ASSERT_NE(code, nullptr);
    code->setFocus();
    typeText(code, QStringLiteral("条码"));
    QTest::keyClicks(code, QStringLiteral("69 01"));
    settle();
    EXPECT_EQ(textOf(form->barcodeCell()), QStringLiteral("6901")); // Chinese and blanks are refused as typed
    EXPECT_EQ(page->logic()->barcode.value(), QStringLiteral("6901"));
    EXPECT_TRUE(form->autoCodeLink()->isHidden());
    QTest::keyClicks(code, QString(60, QLatin1Char('1')));
    EXPECT_EQ(textOf(form->barcodeCell()).size(), 50);
}

// New goods without attributes: "初始库存" is the desktop number row, which empties on focus,
// shows the last figure again when left empty, and hands each figure to the record.
TEST_F(HDProductEditScreens, TheInitialStockIsTheDesktopNumberRow)
{
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    auto *cell = qobject_cast<HDNumberInputCell *>(page->form()->stockView()->initStockField());
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->titleLine(), nullptr);
    EXPECT_FALSE(page->form()->stockView()->editIcon()->isVisible()); // one unit: no per-unit dialog
    QLineEdit *edit = cell->field()->textController;
    page->form()->findChild<QScrollArea *>()->ensureWidgetVisible(cell);
    QTest::mouseClick(edit, Qt::LeftButton);
    settle();
    EXPECT_EQ(edit->text(), QString());
    QTest::keyClicks(edit, QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(page->logic()->goods().stock_list.value(0).init_stock, 12.0);
    edit->clearFocus();
    settle();
    edit->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_EQ(edit->text(), QString());
    edit->clearFocus();
    settle();
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(page->logic()->goods().stock_list.value(0).init_stock, 12.0);
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("product_edit_add_stock_field"));
}

// The warehouse and a second unit arrive while the clerk types the initial stock: the section
// follows them under the same field, which keeps its focus and every digit.
TEST_F(HDProductEditScreens, TheInitialStockFieldSurvivesTheLoadsArrivingWhileTyping)
{
    // The warehouse list is held until the first digit is in (opened at the latest when the test ends).
    struct Gate {
        std::promise<void> promise;
        bool done = false;
        void open()
        {
            if (!std::exchange(done, true))
                promise.set_value();
        }
        ~Gate() { open(); }
    } gate;
    std::shared_future<void> opened = gate.promise.get_future().share();
    cloud.setHandler(kEditHouseList, [this, opened](const sandbox::RecordedRequest &r) {
        opened.wait_for(std::chrono::seconds(20));
        return demo.answer(kEditHouseList, r.json());
    });
    const size_t houses = count(kEditHouseList);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_product_add")));
    settle();
    auto *page = top<HDProductAddPage>();
    ASSERT_NE(page, nullptr);
    ProductAddEditLogic *l = page->logic();
    waitCount(kEditHouseList, houses + 1);
    testkit::waitUntil([l] { return !l->goods().unit_list.isEmpty(); });
    settle();
    ASSERT_TRUE(l->goods().stock_list.isEmpty());
    QPointer<HDNumberInputCell> cell = qobject_cast<HDNumberInputCell *>(page->form()->stockView()->initStockField());
    ASSERT_FALSE(cell.isNull());
    QPointer<QLineEdit> edit = cell->field()->textController;
    page->form()->findChild<QScrollArea *>()->ensureWidgetVisible(cell);
    QTest::mouseClick(edit, Qt::LeftButton);
    settle();
    QTest::keyClicks(edit, QStringLiteral("1"));
    EXPECT_TRUE(l->goods().stock_list.isEmpty()); // no warehouse yet: nothing to store in

    gate.open(); // the warehouse answers: the stock row comes
    testkit::waitUntil([l] { return !l->goods().stock_list.isEmpty(); });
    settle();
    ASSERT_FALSE(cell.isNull());
    ASSERT_FALSE(edit.isNull());
    EXPECT_EQ(page->form()->stockView()->initStockField(), cell.data());
    EXPECT_TRUE(cell->field()->focusNode->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(l->goods().stock_list.value(0).init_stock, 12.0);

    Unit bottle, box; // a second unit: the per-unit dialog's icon comes beside the same field
    bottle.id = 1;
    bottle.name = QStringLiteral("瓶");
    box.id = 6;
    box.name = QStringLiteral("箱");
    box.unit_index = 1;
    box.ratio_forward = 24;
    l->chooseUnit({bottle, box});
    settle();
    ASSERT_FALSE(edit.isNull());
    EXPECT_EQ(page->form()->stockView()->initStockField(), cell.data());
    EXPECT_TRUE(page->form()->stockView()->editIcon()->isVisible());
    QTest::keyClicks(edit, QStringLiteral("3"));
    emit l->rebuild();
    emit l->rebuildKey(QStringLiteral("product_stock_builder_id"));
    settle();
    ASSERT_FALSE(edit.isNull());
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
    EXPECT_DOUBLE_EQ(l->goods().stock_list.value(0).init_stock, 123.0);
    edit->clearFocus();
    settle();
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
}

TEST_F(HDProductEditScreens, AFarmSuppliesMerchantGetsTheLongerQrField)
{
    setIndustry(QStringLiteral("农资农药"));
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    QWidget *code = lineOf(page->form()->barcodeCell());
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(labelText(page->form()->barcodeCell()->parentWidget()).contains(QStringLiteral("农资二维码/条形码")));
    code->setFocus();
    QTest::keyClicks(code, QString(120, QLatin1Char('7')));
    EXPECT_EQ(textOf(page->form()->barcodeCell()).size(), 100);
}

TEST_F(HDProductEditScreens, AutoGenerateFillsTheBarcode)
{
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    tap(page->form()->autoCodeLink());
    ASSERT_TRUE(waitCount(kEditGenCode, 1));
    ASSERT_TRUE(testkit::waitUntil([page] { return !page->logic()->barcode.value().isEmpty(); }));
    settle();
    EXPECT_EQ(textOf(page->form()->barcodeCell()), QStringLiteral("2000000000121"));
    EXPECT_TRUE(page->form()->autoCodeLink()->isHidden());
}

TEST_F(HDProductEditScreens, NamesNotYetInTheCloudAreMarkedNew)
{
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    ProductSearch hit;
    hit.name = QStringLiteral("桶装矿泉水");
    hit.unit = QStringLiteral("桶");
    hit.cate1 = QStringLiteral("饮用水");
    hit.price = QStringLiteral("15");
    page->logic()->handleIntelligentProduct(hit);
    ASSERT_TRUE(testkit::waitUntil([page] { return page->logic()->unitChecker.value().text == QStringLiteral("桶") && page->logic()->categoryChecker.value().text == QStringLiteral("饮用水"); }));
    settle();
    EXPECT_EQ(page->form()->unitMark()->text(), QStringLiteral("新单位"));
    EXPECT_EQ(page->form()->categoryMark()->text(), QStringLiteral("新分类"));
    EXPECT_EQ(page->form()->priceView()->rows().at(0).retail->textController->text(), QStringLiteral("15.00"));
    // Saving creates both first, then the goods with their ids.
    tap(page->saveButton());
    ASSERT_TRUE(waitCount(kEditCreate, 1, 8000));
    EXPECT_EQ(count(kEditUnitCreate), 1u);
    EXPECT_EQ(count(kEditTypeCreate), 1u);
    const sandbox::Json body = lastBody(kEditCreate);
    EXPECT_GT(body["unit_list"][0]["id"].get<int64_t>(), 0);
    EXPECT_GT(body["base"]["product_type_id"].get<int64_t>(), 0);
}

// New goods: the form's first price row is the one shown, edited and saved, alone.
TEST_F(HDProductEditScreens, NewGoodsShowAndSaveTheFormsOnePriceRow)
{
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    ProductAddEditLogic *l = page->logic();
    ASSERT_EQ(l->currentPrcList.value().size(), 1);
    EXPECT_EQ(l->goods().prc_list.size(), 1);
    ASSERT_EQ(page->form()->priceView()->rows().size(), 1);
    auto *retail = static_cast<QWidget *>(page->form()->priceView()->rows().at(0).retail->textController);
    QTest::mouseClick(retail, Qt::LeftButton);
    settle();
    QTest::keyClicks(retail, QStringLiteral("4.5"));
    EXPECT_DOUBLE_EQ(l->currentPrcList.value().at(0).custom_prc1, 4.5);
    l->goods().base.name = QStringLiteral("散装花生");
    tap(page->saveButton());
    ASSERT_TRUE(waitCount(kEditCreate, 1, 8000));
    const sandbox::Json body = lastBody(kEditCreate);
    ASSERT_EQ(body["prc_list"].size(), 1u);
    EXPECT_DOUBLE_EQ(body["prc_list"][0]["custom_prc1"].get<double>(), 4.5);
}

TEST_F(HDProductEditScreens, TwoUnitsMoveTheBarcodesIntoThePriceTable)
{
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    Unit bottle, box;
    bottle.id = 1;
    bottle.name = QStringLiteral("瓶");
    box.id = 6;
    box.name = QStringLiteral("箱");
    box.unit_index = 1;
    box.ratio_forward = 24;
    page->logic()->chooseUnit({bottle, box});
    testkit::spin(50);
    settle();
    EXPECT_EQ(page->form()->barcodeCell(), nullptr);
    ProductPriceView *prices = page->form()->priceView();
    ASSERT_TRUE(prices->isTable());
    ASSERT_EQ(prices->rows().size(), 2);
    EXPECT_EQ(prices->rows().at(1).unit->text(), QStringLiteral("箱（24瓶）"));
    EXPECT_TRUE(labelText(page->form()->unitRow()).contains(QStringLiteral("瓶, 箱(24瓶)")));
    EXPECT_TRUE(labelText(prices->findChild<QWidget *>(QStringLiteral("priceHead"))).contains(QStringLiteral("条形码")));
    ProductAddEditLogic *l = page->logic();
    auto editorOf = [](INumberTextField *f) { return static_cast<QWidget *>(f->textController); };

    // A retail price is the row's as it is typed; leaving the field fills the box's empty price.
    QWidget *retail = editorOf(prices->rows().at(0).retail);
    QTest::mouseClick(retail, Qt::LeftButton);
    settle();
    EXPECT_TRUE(prices->rows().at(0).retail->textController->text().isEmpty()); // emptied on focus
    QTest::keyClicks(retail, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(l->currentPrcList.value().at(0).custom_prc1, 2);
    EXPECT_DOUBLE_EQ(l->currentPrcList.value().at(1).custom_prc1, 0);
    // The member price keeps its text on focus, refuses letters and is the row's at each key.
    QWidget *member = editorOf(prices->rows().at(0).member);
    QTest::mouseClick(member, Qt::LeftButton);
    settle();
    EXPECT_DOUBLE_EQ(l->currentPrcList.value().at(1).custom_prc1, 48);
    EXPECT_EQ(prices->rows().at(1).retail->textController->text(), QStringLiteral("48.00"));
    QTest::keyClicks(member, QStringLiteral("1a.5x"));
    EXPECT_EQ(prices->rows().at(0).member->textController->text(), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(l->currentPrcList.value().at(0).custom_prc2.value_or(0), 1.5);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(member, Qt::Key_Backspace);
    EXPECT_FALSE(l->currentPrcList.value().at(0).custom_prc2.has_value()); // emptied: no member price
    // Nine integer digits at most, refused without a word.
    QWidget *purchase = editorOf(prices->rows().at(1).purchase);
    QTest::mouseClick(purchase, Qt::LeftButton);
    settle();
    QTest::keyClicks(purchase, QStringLiteral("1234567890"));
    EXPECT_EQ(prices->rows().at(1).purchase->textController->text(), QStringLiteral("123456789"));
    EXPECT_FALSE(toast().contains(QStringLiteral("不能超过")));
    // The box's code is its SKU row's as it is typed, at most 200 characters.
    QLineEdit *code = prices->rows().at(1).code;
    QTest::mouseClick(code, Qt::LeftButton);
    QTest::keyClicks(code, QStringLiteral("6901"));
    EXPECT_EQ(l->goods().spec_unit_sku_list.at(1).code, QStringLiteral("6901"));
    QTest::keyClicks(code, QString(210, QLatin1Char('1')));
    EXPECT_EQ(l->goods().spec_unit_sku_list.at(1).code.size(), 200);
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("product_edit_unit_price_table"));
    // The stock field offers the per-unit dialog.
    ASSERT_NE(page->form()->stockView()->editIcon(), nullptr);
    EXPECT_TRUE(page->form()->stockView()->editIcon()->isVisible());
    // Other units of the same count: the unit cells name the new ones, the fields stay.
    Unit pack = box;
    pack.id = 7;
    pack.name = QStringLiteral("盒");
    pack.ratio_forward = 6;
    INumberTextField *boxRetail = prices->rows().at(1).retail;
    l->chooseUnit({bottle, pack});
    settle();
    ASSERT_EQ(prices->rows().size(), 2);
    EXPECT_EQ(prices->rows().at(0).unit->text(), QStringLiteral("瓶"));
    EXPECT_EQ(prices->rows().at(1).unit->text(), QStringLiteral("盒（6瓶）"));
    EXPECT_EQ(prices->rows().at(1).retail, boxRetail);
}

// A price is shown as its shortest decimal rounded to the price decimals: a double just below a
// half (65874.65 is held as 65874.649999...) still rounds up as the decimal the clerk typed.
TEST_F(HDProductEditScreens, PricesShowTheirDecimalRoundedToThePriceDecimals)
{
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    ProductAddEditLogic *l = page->logic();
    ProductPriceView *prices = page->form()->priceView();
    const struct {
        int digits;
        double price;
        const char *shown;
    } cases[] = {{1, 65874.65, "65874.7"}, {1, 797.9499999999999, "797.9"}, {2, 2.675, "2.68"}, {2, 15, "15.00"}, {3, 0.1, "0.100"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        SettingStorage::saveCommonSetting(Json{{"price_float_num", c.digits}});
        l->toChangePrice(0, product_edit::PriceLevel::retail, c.price);
        l->toChangePrice(0, product_edit::PriceLevel::member, c.price);
        l->toChangePrice(0, product_edit::PriceLevel::purchase, c.price);
        settle();
        ASSERT_EQ(prices->rows().size(), 1);
        const ProductPriceView::RowFields &f = prices->rows().first();
        for (INumberTextField *field : {f.retail, f.member, f.purchase})
            EXPECT_EQ(field->textController->text(), QString::fromUtf8(c.shown));
    }
}

// The three prices of single-unit goods stand in a row, each the editor's cell width apart by its
// spacing, and wrap where the window is narrower: every price, the purchase price included, lies
// inside the window with no sideways scroll, and the base cells wrap at the visible width.
TEST_F(HDProductEditScreens, ThePriceFieldsWrapInsideTheWindow)
{
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    ProductAddEditLogic *l = page->logic();
    ProductPriceView *prices = page->form()->priceView();
    QScrollArea *scroll = page->form()->scrollArea();
    ASSERT_NE(scroll, nullptr);
    const int cell = int(l->cellWidth()), gap = int(l->spacingWidth());
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        settle();
        QList<QWidget *> fields;
        for (auto level : {product_edit::PriceLevel::retail, product_edit::PriceLevel::member, product_edit::PriceLevel::purchase})
            fields << prices->priceField(level);
        ASSERT_FALSE(fields.contains(nullptr));
        QWidget *content = scroll->widget();
        auto at = [content](QWidget *w) { return w->mapTo(content, QPoint(0, 0)); };
        for (int i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i]->width(), cell) << i;
            EXPECT_LE(at(fields[i]).x() + cell, scroll->viewport()->width()) << i;
            if (i == 0)
                continue;
            if (at(fields[i]).y() == at(fields[i - 1]).y()) {
                EXPECT_EQ(at(fields[i]).x(), at(fields[i - 1]).x() + cell + gap) << i;
            } else {
                // A new line, under the one before, at the line's start.
                EXPECT_GT(at(fields[i]).y(), at(fields[i - 1]).y()) << i;
                EXPECT_EQ(at(fields[i]).x(), at(fields[0]).x()) << i;
            }
        }
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
        for (QWidget *c : page->form()->baseCells())
            EXPECT_LE(c->mapTo(content, QPoint(c->width(), 0)).x(), scroll->viewport()->width());
    }
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("product_edit_price_line"));
}

TEST_F(HDProductEditScreens, ClothingMerchantsPickAttributeValues)
{
    setIndustry(QStringLiteral("服装鞋帽"));
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testkit::waitUntil([page] { return page->form()->specRows().size() == 2; }));
    // 红色 ticked in the list; the form takes its new shape once the list closes.
    auto *colours = qobject_cast<ISelectiveCell *>(page->form()->specRows().first());
    ASSERT_NE(colours, nullptr);
    page->form()->tapSpecRow(401);
    settle();
    ASSERT_TRUE(colours->isCardOpen());
    QTest::mouseClick(colours->optionRows()[0], Qt::LeftButton, {}, QPoint(30, 25));
    settle();
    EXPECT_NE(page->form()->barcodeCell(), nullptr);
    QTest::mouseClick(colours->valueBox(), Qt::LeftButton);
    ASSERT_TRUE(testkit::waitUntil([page] { return page->form()->barcodeCell() == nullptr; }));
    EXPECT_TRUE(page->logic()->isUseSpec());
    ASSERT_NE(page->form()->stockView()->table(), nullptr);
    // Goods used by bills without attributes enable none.
    page->logic()->goods().base.has_bill = 1;
    page->logic()->goods().base.spec_num = 0;
    page->form()->tapSpecRow(402);
    EXPECT_EQ(toast(), QStringLiteral("已关联业务单据不可启用规格"));
}

TEST_F(HDProductEditScreens, AtMostFivePicturesAndScannerInputReachTheController)
{
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    QStringList five;
    for (int i = 1; i <= 5; ++i)
        five << QStringLiteral("https://retail.example/p/%1.png").arg(i);
    // The grid holds the controller's handle and shows the list when told through it, 0.1 s on.
    ASSERT_TRUE(page->logic()->photosController->onReload);
    page->logic()->pictureList.set(five);
    EXPECT_TRUE(page->form()->photos()->photos().isEmpty());
    ASSERT_TRUE(testkit::waitUntil([page] { return page->form()->photos()->photos().size() == 5; }, 2000));
    EXPECT_FALSE(page->form()->photos()->showsAddTile());

    const size_t lookups = count(kEditLibrary);
    IKeyEventHandlerBinding::callScanCodeFunction(QStringLiteral("6928804011142"));
    ASSERT_TRUE(waitCount(kEditLibrary, lookups + 1));
    ASSERT_TRUE(testkit::waitUntil([page] { return page->logic()->isCloudProductFound.value(); }));
    settle();
    ASSERT_NE(page->form()->foundLine(), nullptr);
    EXPECT_TRUE(page->form()->foundLine()->isVisible());
    EXPECT_EQ(page->form()->foundLine()->plainText(), QStringLiteral("查询到商品：可口可乐 500ml"));
    // A long name stops at two lines.
    page->logic()->goods().base.name = QString(200, QChar(0x5546));
    page->logic()->isCloudProductFound.set(false);
    page->logic()->isCloudProductFound.set(true);
    settle();
    ICommonText *found = page->form()->foundLine();
    ASSERT_NE(found, nullptr);
    TextSetArgs style;
    style.fontSize = IFontSize::s13;
    const int oneLine = ICommonText(TextSet::normal(QStringLiteral("商"), style)).heightForWidth(found->width());
    EXPECT_GT(found->heightForWidth(found->width()), oneLine);
    EXPECT_LE(found->heightForWidth(found->width()), 2 * oneLine + 1);
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("product_edit_found_line"));
    // The library's picture replaces the ones picked.
    EXPECT_EQ(page->logic()->pictureList.value().size(), 1);
}

// A barcode typed in and left: the library's entry fills the name and its picture, whose tile shows
// the placeholder picture while the picture cannot be fetched, never an empty box.
TEST_F(HDProductEditScreens, ATypedBarcodesLibraryPictureShowsThePlaceholderUntilItLoads)
{
    // The editor takes only https pictures from the library; the sandbox speaks plain http, so this
    // one is asked for and never had: the tile stands on its placeholder whenever it is looked at.
    const QString picture = QStringLiteral("https://127.0.0.1:%1/lib/6901234567892.png").arg(cloud.port());
    cloud.setData(kEditLibrary, sandbox::Json{{"name", "苏打饼干"}, {"picture", picture.toStdString()}, {"price", "6.50"}, {"unit", ""}});
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    HDProductAddEditView *form = page->form();
    QWidget *code = lineOf(form->barcodeCell());
    ASSERT_NE(code, nullptr);
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("6901234567892"));
    const size_t lookups = count(kEditLibrary);
    lineOf(form->remarkCell())->setFocus(); // leaving the barcode looks it up
    ASSERT_TRUE(waitCount(kEditLibrary, lookups + 1));
    ASSERT_TRUE(testkit::waitUntil([form] { return form->photos()->photos().size() == 1; }, 3000));
    EXPECT_EQ(page->logic()->pictureList.value(), QStringList{picture});
    settle();
    const QImage shot = form->photos()->grab().toImage();
    const QRect tile = form->photos()->tileRect(0).toRect().adjusted(6, 6, -6, -6);
    QSet<QRgb> colours;
    for (int y = tile.top(); y <= tile.bottom(); ++y)
        for (int x = tile.left(); x <= tile.right(); ++x)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 2) << "an empty tile";
    shoot(window.get(), QStringLiteral("product_edit_typed_barcode.png"));
}

TEST_F(HDProductEditScreens, TheEditSheetShowsATwoAttributeStockTable)
{
    sandbox::Json g = demoGoods(3001);
    g["unit_list"] = sandbox::Json::array({g["unit_list"][0]});
    ProductDetail record = ProductDetail::fromJson(g);
    SpecItem colour, size;
    colour.id = 401;
    colour.name = QStringLiteral("颜色");
    size.id = 402;
    size.name = QStringLiteral("尺码");
    for (auto [id, name] : {std::pair{4011, "红色"}, std::pair{4012, "蓝色"}}) {
        SpecDetail d;
        d.id = id;
        d.name = QString::fromUtf8(name);
        colour.spec_details << d;
    }
    for (auto [id, name] : {std::pair{4021, "S"}, std::pair{4022, "M"}, std::pair{4023, "L"}}) {
        SpecDetail d;
        d.id = id;
        d.name = QString::fromUtf8(name);
        size.spec_details << d;
    }
    record.spec_list = {colour, size};
    record.base.spec_num = 2;
    record.base.has_bill = 0;
    record.stock_list.clear();
    for (const SpecDetail &c : colour.spec_details)
        for (const SpecDetail &s : size.spec_details) {
            StockListItem row;
            row.house_id = 1;
            row.spec_detail1st_id = c.id;
            row.spec_detail2nd_id = s.id;
            row.cur_stock = 10;
            record.stock_list << row;
        }
    iShowHalfScreenCommonAlert(SendArguments(QStringLiteral("/hd_product_edit"), ITransition::push, FromWhere::productDetailView, QString(), QString(),
                                             std::make_shared<ProductEditViewSendPop>(FromWhere::productDetailView, record, Operation::modify)));
    settle();
    ASSERT_TRUE(testkit::waitUntil([this] { return window->findChild<HDProductEditView *>() != nullptr; }));
    auto *sheet = window->findChild<HDProductEditView *>();
    ProductAddEditLogic *l = sheet->logic();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->operation, Operation::modify);
    QTableView *table = sheet->form()->stockView()->table();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->model()->rowCount(), 6);
    EXPECT_EQ(table->rowSpan(0, 0), 3);
    EXPECT_EQ(table->rowSpan(3, 0), 3);
    EXPECT_EQ(table->rowSpan(0, 1), 1);
    EXPECT_EQ(table->model()->index(4, 1).data().toString(), QStringLiteral("M"));
    EXPECT_EQ(table->model()->index(4, 4).data().toString(), QStringLiteral("10.0")); // current stock
    EXPECT_EQ(sheet->form()->stockView()->batchLink(), nullptr); // no batch edit when modifying
    if (auto *scroll = sheet->form()->findChild<QScrollArea *>())
        scroll->ensureWidgetVisible(table);
    shoot(window.get(), QStringLiteral("product_edit_sheet_two_specs.png"));
}

TEST_F(HDProductEditScreens, TheMatchingDropDownNeedsTheFocusedNameField)
{
    SettingStorage::saveProductSetting(Json{{"enable_intelligent_search", 1}});
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->form()->isShowMatches.value());
    QWidget *name = page->form()->nameCell()->editor();
    ASSERT_NE(name, nullptr);
    name->setFocus();
    typeText(name, QStringLiteral("农夫"));
    settle();
    ASSERT_TRUE(waitCount(kEditMatch, 1, 3000));
    EXPECT_EQ(lastBody(kEditMatch)["strcmp"], "农夫");
    ASSERT_TRUE(testkit::waitUntil([page] { return page->form()->nameCell()->isDropdownOpen(); }, 2000));
    shoot(window.get(), QStringLiteral("product_edit_matching.png"));
    shoot(page->form()->nameCell()->dropdownCard(), QStringLiteral("product_edit_matching_list.png"));
    auto *drop = page->form()->nameCell()->dropdownCard()->findChild<HDIntelligentSearchProductView *>();
    ASSERT_NE(drop, nullptr);
    drop->tapRow(0);
    settle();
    EXPECT_EQ(page->logic()->goods().base.name, QStringLiteral("农夫山泉饮用天然水 550ml"));
    EXPECT_FALSE(page->form()->nameCell()->isDropdownOpen());
}

// The open matches follow the name field when the form scrolls, and leaving the editor with
// them open takes the card off the window.
TEST_F(HDProductEditScreens, TheMatchesFollowTheNameFieldAndGoWithTheEditor)
{
    SettingStorage::saveProductSetting(Json{{"enable_intelligent_search", 1}});
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    HDInputDropdownCell *cell = page->form()->nameCell();
    QWidget *name = cell->editor();
    name->setFocus();
    typeText(name, QStringLiteral("农夫"));
    ASSERT_TRUE(testkit::waitUntil([cell] { return cell->isDropdownOpen(); }, 2000));
    QWidget *box = name->parentWidget();
    const auto underTheField = [&] { return box->mapTo(window.get(), QPoint(0, box->height())); };
    EXPECT_EQ(cell->dropdownCard()->pos(), underTheField());

    QScrollBar *bar = page->form()->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 40);
    const QPoint before = underTheField();
    bar->setValue(40);
    settle();
    ASSERT_NE(underTheField(), before);
    EXPECT_EQ(cell->dropdownCard()->pos(), underTheField());
    EXPECT_TRUE(cell->isDropdownOpen());
    shoot(window.get(), QStringLiteral("product_edit_matching_scrolled.png"));

    QPointer<HDProductAddPage> gone(page);
    IRouter::pop();
    pagetest::settlePages();
    ASSERT_TRUE(gone.isNull());
    EXPECT_EQ(window->findChild<QWidget *>(QStringLiteral("dropdownCard")), nullptr);
}

// The window closed while the name field holds the focus, with and without the matching list open:
// the focus the field gives up while the window goes builds nothing inside that window (the
// process ended there), and the form goes with it.
class HDProductEditClosing : public HDProductEditScreens, public ::testing::WithParamInterface<bool> {};

TEST_P(HDProductEditClosing, ClosingTheWindowWithTheNameFieldFocusedBuildsNothingInIt)
{
    const bool matching = GetParam();
    SettingStorage::saveProductSetting(Json{{"enable_intelligent_search", matching ? 1 : 0}});
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    QPointer<HDProductAddEditView> form(page->form());
    HDInputDropdownCell *cell = form->nameCell();
    QWidget *name = cell->editor();
    ASSERT_NE(name, nullptr);
    window->activateWindow();
    name->setFocus();
    ASSERT_TRUE(testkit::waitUntil([name] { return name->hasFocus(); }));
    if (matching) {
        typeText(name, QStringLiteral("农夫"));
        ASSERT_TRUE(testkit::waitUntil([cell] { return cell->isDropdownOpen(); }, 2000));
    }
    settle();
    window.reset();
    EXPECT_TRUE(form.isNull());
    settle();
    testkit::spin(50);
}

INSTANTIATE_TEST_SUITE_P(Matching, HDProductEditClosing, ::testing::Bool(),
                         [](const auto &info) { return info.param ? std::string("listOpen") : std::string("plainField"); });

// The base cells flow left to right at their fixed width and wrap where the next does not fit:
// from the cashier (500 units) three stand on a line at 1920, two at 1366.
TEST_F(HDProductEditScreens, TheBaseCellsFlowLeftToRightAndWrap)
{
    auto send = std::make_shared<ProductAddViewSendPop>(FromWhere::cashierFromSearchAdd, ProductDetail());
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_product_add"), ITransition::push, FromWhere::none, QString(), QString(), send));
    settle();
    auto *page = top<HDProductAddPage>();
    ASSERT_NE(page, nullptr);
    ProductAddEditLogic *l = page->logic();
    ASSERT_TRUE(testkit::waitUntil([l] { return !l->goods().unit_list.isEmpty() && l->categoryChecker.value().id != 0; }));
    ASSERT_EQ(l->cellWidth(), 500);
    const struct {
        QSize window;
        int firstLine;
    } sizes[] = {{QSize(1366, 768), 2}, {QSize(1920, 1080), 3}};
    for (const auto &sz : sizes) {
        SCOPED_TRACE(sz.window.width());
        window->resize(sz.window);
        main->setGeometry(QRect(QPoint(0, 0), sz.window));
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QList<QWidget *> cells = page->form()->baseCells();
        ASSERT_EQ(cells.size(), 5); // name, category, barcode, unit, remark
        const int gap = int(l->spacingWidth());
        const int available = cells.first()->parentWidget()->width();
        int onFirstLine = 0;
        for (int i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i]->width(), 500) << i;
            if (cells[i]->y() == cells.first()->y())
                ++onFirstLine;
            if (i == 0) {
                EXPECT_EQ(cells[i]->x(), 0);
                continue;
            }
            const QWidget *prev = cells[i - 1];
            const bool fits = prev->x() + prev->width() + gap + cells[i]->width() <= available;
            EXPECT_EQ(cells[i]->x(), fits ? prev->x() + prev->width() + gap : 0) << i;
            if (fits)
                EXPECT_EQ(cells[i]->y(), prev->y()) << i;
            else
                EXPECT_GT(cells[i]->y(), prev->y()) << i;
        }
        EXPECT_EQ(onFirstLine, sz.firstLine);
    }
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("product_edit_cashier_cells"));
}

// The category row shows the chooser's text alone, and dragging the list puts the keyboard away.
TEST_F(HDProductEditScreens, TheCategoryRowShowsTheCheckerAndADragHidesTheKeyboard)
{
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    ProductAddEditLogic *l = page->logic();
    l->goods().base.product_type_name = QStringLiteral("旧分类");
    FilterChecker none;
    l->categoryChecker.set(none);
    settle();
    EXPECT_FALSE(labelText(page->form()->categoryRow()).contains(QStringLiteral("旧分类")));
    FilterChecker drinks;
    drinks.text = QStringLiteral("饮料");
    drinks.id = 7;
    l->categoryChecker.set(drinks);
    settle();
    EXPECT_TRUE(labelText(page->form()->categoryRow()).contains(QStringLiteral("饮料")));

    // The bar of the list dragged with the mouse puts the keyboard away; the content's drag is the
    // start-up's (every list drags with the mouse) and has its flow in the goods flows.
    auto *scroll = page->form()->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar *bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    opt.singleStep = bar->singleStep();
    const QPoint handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar).center();
    // The touch keyboard's plug-in call is recorded: it is how the keyboard goes away.
    const KeyboardBridge::Call kept = KeyboardBridge::instance().disableKeyboard;
    int hides = 0;
    KeyboardBridge::instance().disableKeyboard = [&hides](const QString &, KeyboardBridge::Next) { ++hides; };
    QTest::mousePress(bar, Qt::LeftButton, {}, handle);
    ASSERT_TRUE(bar->isSliderDown());
    QTest::mouseMove(bar, handle + QPoint(0, 80));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, handle + QPoint(0, 80));
    KeyboardBridge::instance().disableKeyboard = kept;
    EXPECT_EQ(hides, 1);
    EXPECT_GT(bar->value(), 0);
}

// New goods with two attributes: every barcode and initial-stock field writes the record as it is
// typed, and "批量" shows its figure in every row of the table, not only in the record.
TEST_F(HDProductEditScreens, TheAddPagesStockTableWritesEachKeyAndShowsTheBatchFigure)
{
    HDProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    ProductAddEditLogic *l = page->logic();
    ASSERT_TRUE(testkit::waitUntil([l] { return l->goods().spec_list.size() == 2; }));
    auto values = [](std::initializer_list<std::pair<int64_t, const char *>> list) {
        QList<SpecDetail> out;
        for (auto [id, name] : list) {
            SpecDetail d;
            d.id = id;
            d.name = QString::fromUtf8(name);
            out << d;
        }
        return out;
    };
    l->chooseSpec(values({{4011, "红色"}, {4012, "蓝色"}}), 401);
    l->chooseSpec(values({{4021, "S"}, {4022, "M"}, {4023, "L"}}), 402);
    l->toUpdateSpec(); // as the value chooser does on "确定"
    settle();
    HDProductStockView *view = page->form()->stockView();
    QTableView *table = view->table();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->model()->rowCount(), 6);
    EXPECT_EQ(table->rowSpan(0, 0), 3);
    EXPECT_EQ(table->height(), 6 * HDProductStockView::kRowHeight + 2 * table->frameWidth());

    auto *code = qobject_cast<QLineEdit *>(view->codeField(4));
    auto *init = qobject_cast<QLineEdit *>(view->initStockField(4));
    ASSERT_NE(code, nullptr);
    ASSERT_NE(init, nullptr);
    const StockListItem row = view->boundRow(4);
    EXPECT_EQ(row.spec_detail1st_id, 4012);
    EXPECT_EQ(row.spec_detail2nd_id, 4022);
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("69"));
    EXPECT_EQ(l->getStockBarcodeFromSku(row), QStringLiteral("69")); // before the field is left
    QTest::keyClicks(code, QString(210, QLatin1Char('1')));
    EXPECT_EQ(l->getStockBarcodeFromSku(row).size(), 200);

    init->setFocus();
    init->selectAll();
    QTest::keyClicks(init, QStringLiteral("-3a"));
    EXPECT_EQ(init->text(), QStringLiteral("-3")); // signed, letters refused as typed
    // Nine whole digits, as on the phone form; a tenth is refused.
    init->selectAll();
    QTest::keyClicks(init, QStringLiteral("1234567890"));
    EXPECT_EQ(init->text(), QStringLiteral("123456789"));
    init->selectAll();
    QTest::keyClicks(init, QStringLiteral("-3"));
    ASSERT_EQ(init->text(), QStringLiteral("-3"));
    for (const StockListItem &s : l->goods().stock_list)
        EXPECT_EQ(s.init_stock, s.spec_detail1st_id == 4012 && s.spec_detail2nd_id == 4022 ? -3.0 : 0.0);
    init->clearFocus();

    tap(view->batchLink());
    auto *alert = top<ITextFieldAlertView>();
    ASSERT_NE(alert, nullptr);
    tap(alert->rightButton()); // nothing typed: the hint is told and the dialog stays
    EXPECT_TRUE(waitToast(QStringLiteral("请输入库存")));
    ASSERT_EQ(top<ITextFieldAlertView>(), alert);
    // The dialog's own number rule: no sign.
    QTest::keyClicks(alert->findChild<QLineEdit *>(), QStringLiteral("-7"));
    EXPECT_EQ(alert->findChild<QLineEdit *>()->text(), QStringLiteral("7"));
    tap(alert->rightButton());
    settle();
    for (const StockListItem &s : l->goods().stock_list)
        EXPECT_EQ(s.init_stock, 7.0);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(qobject_cast<QLineEdit *>(view->initStockField(r))->text(), QStringLiteral("7")) << r;
    if (auto *scroll = page->form()->findChild<QScrollArea *>())
        scroll->ensureWidgetVisible(table);
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("product_edit_add_stock_table"));
}
