// The phone goods editor pages opened by route on the real controller, with a stand-in camera
// scanner on "/scan_code": the add form, camera codes taken as read, SKU barcodes on
// a working copy, the attribute chooser and the edit page's save. Pictures under
// <build>/pictures/product_edit_mobile_*.png.
#include "common/style/i_size.h"
#include "../product_edit_fixture.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/product/detail/common/product_detail_view_logic.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/photos/i_photos.h"
#include "ui/pages/func_module/scan/i_scan_code_logic.h"
#include "ui/pages/product/edit/mobile/mobile_product_pages.h"

#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/pages/shared/auth_number.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/hd_product_stock_input_view.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/textfield/i_remark_text_field.h"
#include "ui/component/textfield/i_text_controller.h"

#include <QApplication>
#include <QLabel>
#include "ui/component/textfield/i_remark_text_field.h"
#include "ui/component/textfield/i_text_controller.h"

#include <QLineEdit>
#include <QScroller>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QWheelEvent>

#include <future>

using namespace productedittest;

namespace {

// Takes the place of the camera page and, 30 ms after it is built, pops with the given code as its
// result. The delay lets the route get onto the stack before it is popped. The widget is the
// timer's context object, so nothing fires once it has been destroyed.
class MobileEditScanStub : public QWidget {
public:
    explicit MobileEditScanStub(QString code)
    {
        QTimer::singleShot(30, this, [code] { IRouter::pop(PopArguments::make(std::make_shared<IScanCodePop>(code))); });
    }
};

// Holds a path's answer until the test opens it: the answer lands at a point the test chooses.
class AnswerGate {
public:
    // The handler copies the shared future and not the gate, so it remains valid after the gate
    // object is gone. Its wait blocks the thread that runs it, which therefore cannot be the one
    // that calls open(). The ten-second limit keeps a gate that nobody opens from holding the
    // answer for good.
    std::function<sandbox::Json(const sandbox::RecordedRequest &)> answer(sandbox::Json data)
    {
        return [opened = _opened, data](const sandbox::RecordedRequest &) {
            opened.wait_for(std::chrono::seconds(10));
            return sandbox::SandboxCloud::ok(data);
        };
    }
    // Works once per gate: a second set_value() on the same promise throws.
    void open() { _gate.set_value(); }
    // Releases a handler that is still waiting when a test ends early. Readiness is checked first
    // because set_value() would throw on a gate that is already open.
    ~AnswerGate()
    {
        if (_opened.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            _gate.set_value();
    }

private:
    // Has to stay above _opened, whose initialiser takes the future from it: members are
    // initialised in the order they are declared.
    std::promise<void> _gate;
    std::shared_future<void> _opened = _gate.get_future().share();
};

} // namespace

inline const std::string kStockAdjust = "/v1/bill/stock/adjust/create";

class MobileProductEditPages : public ProductEditFixture {
protected:
    // Read each time "/scan_code" is opened, so a test can change the code between two scans as
    // long as it does so before tapScan().
    QString scanned = QStringLiteral("6901234567892");

    void SetUp() override
    {
        ProductEditFixture::SetUp();
        // Shortens the pause before the scanner opens. The value belongs to the dispatcher and not
        // to this fixture, so TearDown() puts the normal one back.
        IScanCodeDispatcher::setOpenDelayForTest(0.01);
        IBuildPage::registerPage(QStringLiteral("/scan_code"), [this](const SendArguments &) { return new MobileEditScanStub(scanned); });
    }
    void TearDown() override
    {
        IScanCodeDispatcher::setOpenDelayForTest(IScanCodeDispatcher::kOpenDelaySeconds);
        ProductEditFixture::TearDown();
    }
    // Returns null when the route did not bring the add page to the top. It waits for units and
    // stock rows because the tests read the first stock row right away; a wait that runs out is
    // not reported, and the page is returned all the same.
    MobileProductAddPage *openAdd()
    {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_add")));
        settle();
        auto *page = top<MobileProductAddPage>();
        if (!page)
            return nullptr;
        ProductAddEditLogic *l = page->logic();
        testkit::waitUntil([l] { return !l->goods().unit_list.isEmpty() && !l->goods().stock_list.isEmpty(); });
        settle();
        return page;
    }
};

TEST_F(MobileProductEditPages, TheAddFormTakesACameraCodeAsReadAndTypedCodesByTheRule)
{
    MobileProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    ProductBarcodeCell *cell = page->form()->barcodeCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->field()->objectName(), QStringLiteral("barcodeField"));
    // isVisibleTo() asks whether the divider would show if the cell did, so the answer does not
    // depend on the cell being on screen at this moment.
    EXPECT_TRUE(cell->divider()->isVisibleTo(cell)); // no code yet
    shootSizes(QStringLiteral("product_edit_mobile_add"));

    // Whatever the camera reads goes in unchanged, without a lookup or a message.
    const size_t lookups = count(kEditLibrary);
    // 48 characters with Chinese text and a space: too long for the typing rule tested below,
    // which also drops spaces. Getting it through whole shows that camera codes do not pass that
    // rule.
    const QString longCode = QStringLiteral("条码 6901-") + QString(40, QLatin1Char('7'));
    for (const QString &code : {longCode, QStringLiteral("6901234567892")}) {
        scanned = code;
        advance(2);
        // The cell is asked from the form on each pass and not taken from `cell`, since a changed
        // code may make the form build a new one.
        page->form()->barcodeCell()->tapScan();
        ASSERT_TRUE(testkit::waitUntil([page, code] { return page->logic()->barcode.value() == code; })) << code.toStdString();
        EXPECT_TRUE(toast().isEmpty());
    }
    // A lookup that should not happen cannot be waited for, so the test gives it 100 ms to turn up
    // before comparing the counts.
    testkit::spin(100);
    EXPECT_EQ(count(kEditLibrary), lookups);
    settle();
    EXPECT_FALSE(page->form()->barcodeCell()->divider()->isVisibleTo(page->form()->barcodeCell()));
    // Typing keeps to 30 of the class.
    QLineEdit *input = page->form()->barcodeCell()->input();
    input->setFocus();
    input->selectAll();
    // The old code is selected, so the 45 keys replace it. The space is dropped and the text stops
    // at 30 characters.
    QTest::keyClicks(input, QStringLiteral("ab c#") + QString(40, QLatin1Char('9')));
    EXPECT_EQ(input->text().size(), 30);
    EXPECT_FALSE(input->text().contains(QLatin1Char(' ')));
    // Five pictures fill the grid.
    input->clearFocus();
    QStringList five;
    for (int i = 1; i <= 5; ++i)
        five << QStringLiteral("https://retail.example/p/%1.png").arg(i);
    // The barcode field gave up its focus just before. While a field is being typed in, the form
    // puts off its redraw, and the grid might not follow the new list.
    page->logic()->pictureList.set(five);
    ASSERT_TRUE(testkit::waitUntil([page] { return page->form()->photos() && page->form()->photos()->photos().size() == 5; }, 2000));
    EXPECT_FALSE(page->form()->photos()->showsAddTile());
}

TEST_F(MobileProductEditPages, TheMultiUnitStockSheetTotalShowsInTheStockRow)
{
    MobileProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    ProductAddEditLogic *l = page->logic();
    // The bottle keeps the default unit index and is the main unit; the box at index 1 holds 24 of
    // them.
    Unit bottle, box;
    bottle.id = 1;
    bottle.name = QStringLiteral("瓶");
    box.id = 6;
    box.name = QStringLiteral("箱");
    box.unit_index = 1;
    box.ratio_forward = 24;
    l->chooseUnit({bottle, box});
    settle();
    auto *edit = qobject_cast<QPushButton *>(page->form()->stockEditIcon());
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    settle();
    auto *sheet = page->window()->findChild<HdProductStockInputView *>();
    // The sheet may sit in a top-level window of its own and not under the page's window, so the
    // other windows are searched when the first lookup finds nothing.
    if (!sheet)
        for (QWidget *w : QApplication::topLevelWidgets())
            if ((sheet = w->findChild<HdProductStockInputView *>()))
                break;
    ASSERT_NE(sheet, nullptr);
    sheet->updateInputMap(box, 2);
    sheet->updateInputMap(bottle, 3);
    QTest::mouseClick(sheet->sureButton(), Qt::LeftButton);
    settle();
    // 2 boxes of 24 and 3 bottles: 48 + 3 = 51, stored in the main unit.
    EXPECT_DOUBLE_EQ(l->goods().stock_list.first().init_stock, 51.0);
    auto *row = qobject_cast<QLineEdit *>(page->form()->stockRow());
    ASSERT_NE(row, nullptr);
    // With every quantity decimal kept: "51.00" where quantities take two.
    const int digits = FuncSettingCenter::qtyDigit();
    // The number of decimals is read from the settings: with 2 the row reads "51.00", with 0 there
    // is no decimal point either.
    EXPECT_EQ(row->text(), digits > 0 ? QStringLiteral("51.") + QString(digits, QLatin1Char('0')) : QStringLiteral("51"));
    page->form()->findChild<QScrollArea *>()->ensureWidgetVisible(row);
    shootSizes(QStringLiteral("product_edit_mobile_stock_sheet_total"));

    // A figure typed in stays as typed while the record follows it.
    row->setFocus();
    row->selectAll();
    // The trailing point is what matters here. Writing the record's 7 back into the row would
    // remove it while the clerk is still on the way to a decimal.
    QTest::keyClicks(row, QStringLiteral("7."));
    EXPECT_EQ(row->text(), QStringLiteral("7."));
    EXPECT_DOUBLE_EQ(l->goods().stock_list.first().init_stock, 7.0);
    // The sheet opened right after starts from the figure just typed.
    QTest::mouseClick(page->form()->stockEditIcon(), Qt::LeftButton);
    settle();
    // The earlier pointer belonged to the sheet that was confirmed, so it is dropped before the
    // new sheet is looked for.
    sheet = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if ((sheet = w->findChild<HdProductStockInputView *>()))
            break;
    ASSERT_NE(sheet, nullptr);
    EXPECT_DOUBLE_EQ(sheet->qty(), 7.0);
    EXPECT_DOUBLE_EQ(sheet->totalQty.value(), 7.0);
}

// An answer that lands while the clerk types in another field is drawn once the field lets go;
// the field being typed in is kept meanwhile.
TEST_F(MobileProductEditPages, AnAnswerLandingWhileTypingIsShownOnceTheFieldLetsGo)
{
    MobileProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    ProductAddEditLogic *l = page->logic();
    AnswerGate gate;
    // The handler is set before the button is tapped and holds its answer until gate.open(). That
    // makes sure the name is being typed when the generated code lands.
    cloud.setHandler(kEditGenCode, gate.answer(sandbox::Json{{"code", "6900000000017"}}));
    ASSERT_NE(page->form()->barcodeCell(), nullptr);
    tap(page->form()->barcodeCell()->findChild<QPushButton *>(QStringLiteral("barcodeAuto")));
    auto *name = qobject_cast<QPlainTextEdit *>(page->form()->nameInput());
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("mineral"));
    gate.open();
    ASSERT_TRUE(testkit::waitUntil([l] { return l->barcode.value() == QStringLiteral("6900000000017"); }));
    settle();
    // The controller has the code already, but the form only notes that it owes a redraw. Until
    // then the name keeps its widget and focus, and the barcode field stays empty.
    EXPECT_TRUE(page->form()->isBehind());
    EXPECT_EQ(page->form()->nameInput(), name); // the name being typed was not rebuilt away
    EXPECT_TRUE(name->hasFocus());
    EXPECT_TRUE(page->form()->barcodeCell()->input()->text().isEmpty());
    name->clearFocus();
    // Giving up the focus lets the pending redraw run. It may replace cells, so each poll asks the
    // form for the barcode cell again and allows for there being none, and the name is also read
    // from a freshly fetched field below.
    ASSERT_TRUE(testkit::waitUntil([page] {
        return page->form()->barcodeCell() && page->form()->barcodeCell()->input()->text() == QStringLiteral("6900000000017");
    }));
    EXPECT_FALSE(page->form()->isBehind());
    EXPECT_EQ(qobject_cast<QPlainTextEdit *>(page->form()->nameInput())->toPlainText(), QStringLiteral("mineral"));
    EXPECT_FALSE(page->form()->barcodeCell()->divider()->isVisibleTo(page->form()->barcodeCell()));
}

TEST_F(MobileProductEditPages, ScrollingTheFormPutsTheKeyboardAway)
{
    MobileProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    auto *scroll = page->form()->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    // A wheel turn and a finger's drag reach the scroll area by different ways, an event to the
    // viewport and a QScroller, so both are tried. The field is fetched and focused again on each
    // pass.
    enum class How { wheel, contentDrag };
    for (How how : {How::wheel, How::contentDrag}) {
        SCOPED_TRACE(how == How::wheel ? "wheel" : "content drag");
        QLineEdit *input = page->form()->barcodeCell()->input();
        input->setFocus();
        settle();
        ASSERT_TRUE(input->hasFocus());
        const QPoint at = scroll->viewport()->rect().center();
        if (how == How::wheel) {
            // One notch downwards: Qt counts wheel angles in eighths of a degree, so 120 is 15
            // degrees. It is sent to the viewport, where a scroll area takes its wheel events.
            QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(scroll->viewport(), &wheel);
        } else {
            // scroller() returns the one QScroller bound to this viewport, so the drag runs
            // through the same object that a finger on the form would use.
            QScroller *scroller = QScroller::scroller(scroll->viewport());
            // The times are made up; only their differences count. The two moves cover 200 px in
            // 100 ms, enough to turn the press into a drag, which the state check confirms before
            // the release.
            const qint64 t = 1000;
            scroller->handleInput(QScroller::InputPress, QPointF(at), t);
            scroller->handleInput(QScroller::InputMove, QPointF(at) - QPointF(0, 100), t + 50);
            scroller->handleInput(QScroller::InputMove, QPointF(at) - QPointF(0, 200), t + 100);
            EXPECT_EQ(scroller->state(), QScroller::Dragging);
            scroller->handleInput(QScroller::InputRelease, QPointF(at) - QPointF(0, 200), t + 120);
            // Ends any motion the release has set going, so the form is at rest when the focus is
            // checked.
            scroller->stop();
        }
        settle();
        EXPECT_FALSE(input->hasFocus());
    }
}

// The picture grid is the controller's: its reload handle is the grid's while the form shows it.
TEST_F(MobileProductEditPages, ThePictureGridUsesTheControllersPhotosController)
{
    MobileProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    ProductAddEditLogic *l = page->logic();
    ASSERT_TRUE(l->photosController);
    // The handle is already set with no picture in the list, since the form shows its grid from
    // the start.
    EXPECT_TRUE(l->photosController->onReload);
    l->pictureList.set({QStringLiteral("https://retail.example/a.png")});
    settle();
    ASSERT_TRUE(testkit::waitUntil([&] { return page->form()->findChild<IPhotosCell *>() != nullptr; }));
    // Looks the grid up on each poll, as a new picture list may lead to a new cell, and compares
    // its items as addresses, the form in which the controller keeps them.
    ASSERT_TRUE(testkit::waitUntil([&] {
        auto *cell = page->form()->findChild<IPhotosCell *>();
        return cell && IPhotosDispatcher::transferToUrls(cell->allItems()) == l->pictureList.value();
    }));
    // Checked again after the list has changed: if the grid was rebuilt, the old cell going away
    // must not take the handle from the new one.
    EXPECT_TRUE(l->photosController->onReload);
}

TEST_F(MobileProductEditPages, SkuBarcodesAreEditedOnACopyUntilSaved)
{
    MobileProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    ProductAddEditLogic *l = page->logic();
    Unit bottle, box;
    bottle.id = 1;
    bottle.name = QStringLiteral("瓶");
    box.id = 6;
    box.name = QStringLiteral("箱");
    box.unit_index = 1;
    box.ratio_forward = 24;
    l->chooseUnit({bottle, box});
    settle();
    // With two units chosen and no attributes, the goods have one code per unit. That is also why
    // the barcode page shows two cells, the bottle's at 0 and the box's at 1.
    ASSERT_FALSE(page->form()->skuBarcodeRows().isEmpty());
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_barcode")));
    settle();
    auto *codes = top<MobileProductBarcodePage>();
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->logic(), l); // the editor's own controller
    ASSERT_EQ(codes->cells().size(), 2);
    for (ProductBarcodeCell *cell : codes->cells())
        EXPECT_GE(cell->height(), int(ISize::s_cell_height));
    QLineEdit *boxCode = codes->cells().at(1)->input();
    boxCode->setFocus();
    QTest::keyClicks(boxCode, QStringLiteral("BOX24"));
    // Typing reaches tempSpecUnitSkuList only; the goods' own list keeps its empty code until
    // save(). Both lists have the same order, so index 1 is the box in either.
    EXPECT_TRUE(l->goods().spec_unit_sku_list.at(1).code.isEmpty());
    EXPECT_EQ(l->tempSpecUnitSkuList.value().at(1).code, QStringLiteral("BOX24"));
    // The bar's "自动生成" answers while the clerk types in a cell again: the generated code shows
    // in the empty cell, and the cell being typed in keeps its text and its focus.
    AnswerGate gate;
    cloud.setHandler(kEditGenCodes, gate.answer(sandbox::Json{{"codes", {"G1", "G2"}}}));
    tap(codes->findChild<QWidget *>(QStringLiteral("navTail_batch")));
    // Fetched again because the page may have redrawn its cells since the first typing. From here
    // on this pointer also serves to prove that the cell was not replaced.
    boxCode = codes->cells().at(1)->input();
    // A press at the code's start gives the focus; the caret goes after the last character.
    QTest::mouseClick(boxCode, Qt::LeftButton, {}, QPoint(2, boxCode->height() / 2));
    ASSERT_TRUE(testkit::waitUntil([boxCode] { return boxCode->hasFocus() && boxCode->cursorPosition() == boxCode->text().size(); }));
    QTest::keyClicks(boxCode, QStringLiteral("X"));
    gate.open();
    // The answer brings two codes for two rows, but only the bottle's empty row takes one, G1. The
    // box keeps "BOX24X", the code being typed.
    ASSERT_TRUE(testkit::waitUntil([l] { return l->tempSpecUnitSkuList.value().at(0).code == QStringLiteral("G1"); }));
    settle();
    EXPECT_EQ(codes->cells().at(0)->input()->text(), QStringLiteral("G1"));
    EXPECT_EQ(codes->cells().at(1)->input(), boxCode);
    EXPECT_TRUE(boxCode->hasFocus());
    EXPECT_EQ(boxCode->text(), QStringLiteral("BOX24X"));
    // Generated codes go to the working copy just as typed ones do, so the goods are still without
    // a code here.
    EXPECT_TRUE(l->goods().spec_unit_sku_list.at(0).code.isEmpty());
    shootSizes(QStringLiteral("product_edit_mobile_barcodes"));
    // Saving hands the copy to the goods and leaves the page, which brings the add page, the same
    // object as before, back to the top.
    codes->save();
    settle();
    EXPECT_EQ(l->goods().spec_unit_sku_list.at(0).code, QStringLiteral("G1"));
    EXPECT_EQ(l->goods().spec_unit_sku_list.at(1).code, QStringLiteral("BOX24X"));
    EXPECT_EQ(top<MobileProductAddPage>(), page);
}

TEST_F(MobileProductEditPages, TheAttributeChooserTicksValuesForTheEditor)
{
    setIndustry(QStringLiteral("服装鞋帽"));
    MobileProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    ProductAddEditLogic *l = page->logic();
    ASSERT_TRUE(testkit::waitUntil([l] { return l->allSpecList.value().size() == 2; }));
    // 401 is the attribute to choose values for. The empty list is the selection to start from, so
    // no box is ticked at first.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_choose_spec"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<ChooseSpecPageSend>(401, QList<SpecDetail>())));
    settle();
    auto *chooser = top<MobileChooseSpecPage>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->values().size(), 2);
    EXPECT_NE(chooser->findChild<IImageView *>(), nullptr); // the bar's add icon
    // A click on the second value's square box, then on the first row, ticks both.
    auto boxes = [chooser] { return chooser->findChildren<ICheckBox *>(QStringLiteral("specValueBox")); };
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_EQ(boxes().at(0)->isSelected(), false);
    // boxes() searches anew at every use: a tick may redraw the rows, and box pointers kept from
    // before could then be stale.
    QTest::mouseClick(boxes().at(1), Qt::LeftButton, {}, boxes().at(1)->rect().center());
    settle();
    // 200 px into the row is away from its square box, so this tick comes from the row itself.
    QTest::mouseClick(chooser->findChild<QWidget *>(QStringLiteral("specValue0")), Qt::LeftButton, {}, QPoint(200, 24));
    settle();
    EXPECT_TRUE(chooser->specLogic()->isSelected(4011));
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_TRUE(boxes().at(0)->isSelected());
    EXPECT_TRUE(boxes().at(1)->isSelected());
    shoot(window.get(), QStringLiteral("product_edit_mobile_spec.png"));
    chooser->sure();
    settle();
    const SpecItem *colour = nullptr;
    for (const SpecItem &s : l->goods().spec_list)
        if (s.id == 401)
            colour = &s;
    ASSERT_NE(colour, nullptr);
    // The second row, 4012, was ticked first and so leads the list, although it stands second on
    // the page.
    ASSERT_EQ(colour->spec_details.size(), 2);
    EXPECT_EQ(colour->spec_details.first().id, 4012); // ticking order
    // Two colours in one unit give two combinations.
    EXPECT_EQ(l->goods().spec_unit_sku_list.size(), 2);
    // An attribute the merchant does not have shows the empty view.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_choose_spec"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<ChooseSpecPageSend>(999, QList<SpecDetail>())));
    settle();
    chooser = top<MobileChooseSpecPage>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_NE(chooser->findChild<IEmptyView *>(), nullptr);
    shoot(window.get(), QStringLiteral("product_edit_mobile_spec_empty.png"));
    // A value used by bills can be neither ticked nor unticked.
    SpecPageLogic spec;
    SpecListItem used;
    used.id = 9;
    used.has_bill = 1;
    // The controller runs here without a page, so the has_bill flag alone decides. The refusal
    // shows at once, and the selection stays empty.
    spec.chooseSpecItem(used);
    EXPECT_EQ(toast(), QStringLiteral("规格内容已关联单据，不可删除"));
    EXPECT_TRUE(spec.selectedDetails.value().isEmpty());
}

// "新增规格内容" against a slow cloud: the answer closes that dialog only. Cancelled meanwhile, or
// confirmed twice, a late answer leaves the chooser and its ticks where they are.
TEST_F(MobileProductEditPages, ALateNewValueAnswerClosesOnlyItsDialog)
{
    setIndustry(QStringLiteral("服装鞋帽"));
    MobileProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    ProductAddEditLogic *l = page->logic();
    ASSERT_TRUE(testkit::waitUntil([l] { return l->allSpecList.value().size() == 2; }));
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_choose_spec"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<ChooseSpecPageSend>(401, QList<SpecDetail>())));
    settle();
    auto *chooser = top<MobileChooseSpecPage>();
    ASSERT_NE(chooser, nullptr);
    chooser->tapValue(0); // 红色 ticked
    // Counts up by one per answer, starting with 4101. Every value the cloud makes gets its own
    // id, so one name confirmed twice really gives two values.
    int64_t nextId = 4100;
    sandbox::Behaviour slow;
    // Half a second leaves time for the second tap before the first answer arrives.
    slow.delayMs = 500;
    slow.handler = [&nextId](const sandbox::RecordedRequest &r) {
        return sandbox::SandboxCloud::ok(sandbox::Json{{"has_bill", 0}, {"id", ++nextId}, {"name", r.json().value("name", "")}, {"pinyin", ""}});
    };
    cloud.setBehaviour(kEditSpecCreate, slow);
    // Searches the topmost route only and gives null when no dialog is there. It therefore tells
    // both that the dialog is open and that it is what the clerk sees.
    auto dialog = [this] { return topWidget() ? topWidget()->findChild<ITextFieldAlertView *>() : nullptr; };
    auto valuesNamed = [chooser](const QString &name) {
        int n = 0;
        for (const SpecListItem &v : chooser->values())
            n += v.name == name ? 1 : 0;
        return n;
    };
    // Opens the dialog from the bar and types into it. When no dialog came up it returns the null
    // `a` and not nullptr, because all returns of the lambda must have one type; callers assert on
    // it.
    auto openDialog = [&](const QString &typed) {
        tap(chooser->findChild<QWidget *>(QStringLiteral("navTail_add")));
        ITextFieldAlertView *a = dialog();
        if (!a)
            return a;
        EXPECT_EQ(a->titleView()->plainText(), QStringLiteral("新增规格内容"));
        typeText(a->normalField()->editor(), typed);
        return a;
    };
    // A trimmed name the attribute has is refused before anything is sent.
    ITextFieldAlertView *a = openDialog(QStringLiteral(" 红色 "));
    ASSERT_NE(a, nullptr);
    tap(a->rightButton());
    EXPECT_TRUE(waitToast(QStringLiteral("规格名称已存在")));
    EXPECT_EQ(dialog(), a);
    // Nothing has reached the cloud, so the comparison with the existing names happens on the
    // phone, after the spaces around the name are removed.
    EXPECT_EQ(count(kEditSpecCreate), 0u);
    // Closes the route that holds this dialog, so that the chooser is on top again before the slow
    // cases begin.
    IRouter::popPageOf(a);
    settle();
    ASSERT_EQ(top<MobileChooseSpecPage>(), chooser);

    // Cancelling leaves one request on its way, and a second "确定" sends another. The cloud answers
    // each, so 绿色 appears once in the list and 黄色 twice.
    const struct {
        const char *name;
        bool cancel; // else 确定 a second time
    } cases[] = {{"绿色", true}, {"黄色", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const size_t sent = count(kEditSpecCreate);
        ITextFieldAlertView *asked = openDialog(name);
        ASSERT_NE(asked, nullptr);
        tap(asked->rightButton());
        ASSERT_EQ(dialog(), asked); // stays open while the cloud works
        tap(c.cancel ? asked->leftButton() : asked->rightButton());
        ASSERT_TRUE(waitCount(kEditSpecCreate, sent + (c.cancel ? 1 : 2)));
        // Every answer has landed (the cloud made the second value asked for as well).
        ASSERT_TRUE(testkit::waitUntil([&] { return valuesNamed(name) == (c.cancel ? 1 : 2); }));
        settle();
        // An answer that simply popped whatever was on top would have closed the chooser here,
        // because its dialog was already gone.
        EXPECT_EQ(top<MobileChooseSpecPage>(), chooser);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_TRUE(chooser->specLogic()->isSelected(4011));
    }
    chooser->sure();
    settle();
    // Only 红色, ticked at the start, reaches the goods. The values added late are in the list but
    // were not ticked.
    for (const SpecItem &s : l->goods().spec_list)
        if (s.id == 401) {
            ASSERT_EQ(s.spec_details.size(), 1);
            EXPECT_EQ(s.spec_details.first().id, 4011);
        }
    EXPECT_EQ(top<MobileProductAddPage>(), page);
}

TEST_F(MobileProductEditPages, TheEditPageLoadsDisablesStockAndPopsWithAResult)
{
    // Empty until the page's result arrives, which keeps "not popped yet" apart from both possible
    // results.
    std::optional<bool> emptyResult;
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_edit"), ITransition::push, FromWhere::productDetailView, QString(),
                                          QString(), std::make_shared<MobileProductSendArguments>(Operation::modify, 3001)),
                            NestNavID::appMain, [&emptyResult](const PopArguments &r) { emptyResult = r.isEmpty; });
    settle();
    auto *page = top<MobileProductEditPage>();
    ASSERT_NE(page, nullptr);
    ProductAddEditLogic *l = page->logic();
    // The goods are loaded by their id, so the controller holds 3001 only once the answer is in.
    // Saving earlier would not send the loaded goods.
    ASSERT_TRUE(testkit::waitUntil([l] { return l->goods().base.id == 3001; }));
    settle();
    EXPECT_EQ(l->operation, Operation::modify);
    auto *stock = page->form()->findChild<QLineEdit *>(QStringLiteral("mobileInitStock"));
    ASSERT_NE(stock, nullptr);
    EXPECT_TRUE(stock->isReadOnly()); // the number row, disabled
    EXPECT_NE(page->form()->findChild<INumberInputCell *>(), nullptr);
    page->save();
    ASSERT_TRUE(waitCount(kEditUpdate, 1));
    // Only the route's callback fills this in, so the wait also covers the page closing after the
    // update. A result that is not empty tells the opener that something was saved.
    ASSERT_TRUE(testkit::waitUntil([&emptyResult] { return emptyResult.has_value(); }));
    EXPECT_FALSE(*emptyResult);
}

TEST_F(MobileProductEditPages, PhonePricesCarryTheSignAndTheRemarkCountsToTwoHundred)
{
    MobileProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    int signs = 0;
    for (QLabel *l : page->form()->findChildren<QLabel *>(QStringLiteral("mobileCurrencySign")))
        signs += l->text() == QStringLiteral("￥") ? 1 : 0;
    EXPECT_EQ(signs, 3); // retail, member and, with the cost right, purchase
    // The remark is the remark field: its title and counter above the box.
    auto *field = page->form()->findChild<IRemarkTextField *>(QStringLiteral("mobileRemark"));
    ASSERT_NE(field, nullptr);
    QPlainTextEdit *remark = field->editor();
    ASSERT_NE(remark, nullptr);
    EXPECT_EQ(field->counterText(), QStringLiteral("0/200"));
    remark->setFocus();
    remark->insertPlainText(QStringLiteral("新品"));
    EXPECT_EQ(field->counterText(), QStringLiteral("2/200"));
    EXPECT_EQ(page->logic()->goods().base.remark, QStringLiteral("新品"));
    // The limit holds for text set in one go and not just for single keys: 205 characters are cut
    // to 200 in the field, in the counter and in the goods' remark.
    remark->setPlainText(QString(205, QLatin1Char('x')));
    EXPECT_EQ(remark->toPlainText().size(), 200);
    EXPECT_EQ(field->counterText(), QStringLiteral("200/200"));
    EXPECT_EQ(page->logic()->goods().base.remark.size(), 200);
}

namespace {

// The goods detail's argument of the stock page, as the detail sends it.
class MobileStockDetailSend : public IParams {
public:
    explicit MobileStockDetailSend(Json sent) : _sent(std::move(sent)) {}
    // The name returned is not this class's own. With toJson() it offers the data under that name,
    // so the receiver does not need this C++ type.
    QString typeName() const override { return QStringLiteral("MobileProductStockSendPop"); }
    Json toJson() const override { return _sent; }

private:
    Json _sent;
};

// One attribute with two values and a single unit. Initial and current stock differ in each row, 3
// and 5 for 红色, 2 and 7 for 蓝色, so a test can tell which figure is drawn. The SKU id is the
// value's id times 10.
Json mobileStockGoods()
{
    Json spec = {{"id", 401}, {"name", "颜色"}, {"has_bill", 0}, {"bind_bundle", 0}, {"show_picture", 0},
                 {"spec_details", Json::array({{{"id", 4011}, {"name", "红色"}}, {{"id", 4012}, {"name", "蓝色"}}})}};
    auto row = [](int64_t value, double init, double cur) {
        return Json{{"house_id", 1}, {"spec_detail1st_id", value}, {"unit_index", 0}, {"init_stock", init}, {"cur_stock", cur},
                    {"product_sku_id", value * 10}};
    };
    return Json{{"base", {{"id", 3101}, {"name", "卫衣"}, {"spec_num", 1}}},
                {"unit_list", Json::array({{{"id", 1}, {"name", "件"}, {"unit_index", 0}}})},
                {"spec_list", Json::array({spec})},
                {"stock_list", Json::array({row(4011, 3, 5), row(4012, 2, 7)})}};
}

} // namespace

TEST_F(MobileProductEditPages, TheStockPageFromTheGoodsDetailShowsAndAdjustsItsFigure)
{
    // The goods detail's controller, registered as the detail page registers it.
    auto *detail = DI::put<ProductDetailViewLogic>();
    detail->productDetail = ProductDetail::fromJson(mobileStockGoods());
    struct Case {
        int displayType;
        QString title;
        QStringList figures;
        bool icons;
    };
    // Display type 1 shows the initial stock, read only; type 0 shows the current stock with edit
    // icons and enabled entries. Neither has a save button when the page is opened from the
    // detail.
    for (const Case &c : {Case{1, QStringLiteral("初始库存详情"), {QStringLiteral("3"), QStringLiteral("2")}, false},
                          Case{0, QStringLiteral("当前库存详情"), {QStringLiteral("5"), QStringLiteral("7")}, true}}) {
        SCOPED_TRACE(c.displayType);
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_stock"), ITransition::push, FromWhere::none, QString(), QString(),
                                              std::make_shared<MobileStockDetailSend>(
                                                  Json{{"productDetail", mobileStockGoods()}, {"displayType", c.displayType}})));
        settle();
        auto *page = top<MobileProductStockPage>();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isFromDetail());
        EXPECT_EQ(page->titleText(), c.title);
        EXPECT_EQ(page->saveButton(), nullptr);
        ASSERT_EQ(page->detailEntries().size(), 2);
        QStringList figures;
        for (QWidget *e : page->detailEntries())
            figures << e->findChild<QLabel *>(QStringLiteral("stockDetailFigure"))->text();
        EXPECT_EQ(figures, c.figures);
        EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("stockDetailEdit")) != nullptr, c.icons);
        EXPECT_EQ(page->detailEntries().first()->isEnabled(), c.icons);
        if (c.icons) {
            page->openAdjust(1);
            settle();
            auto *alert = window->findChild<ITextFieldAlertView *>();
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->subtitleView()->plainText(), QStringLiteral("蓝色 当前库存: 7"));
            // The dialog was opened only to read its text. It is closed unused and adjust() is
            // called directly, so just one request may follow.
            IRouter::pop();
            settle();
            const size_t before = count(kStockAdjust);
            page->adjust(1, QStringLiteral("9"));
            ASSERT_TRUE(waitCount(kStockAdjust, before + 1));
            const sandbox::Json body = lastBody(kStockAdjust);
            // Entry 1 is 蓝色, whose SKU id is 4012 x 10 = 40120. The quantity sent is the new
            // figure, 9, and not the difference of 2 from the old 7.
            EXPECT_EQ(body["items"][0]["product_sku_id"], 40120);
            EXPECT_DOUBLE_EQ(body["items"][0]["actual_qty"].get<double>(), 9.0);
            // The number of entries is checked before indexing, since the list may be in the
            // middle of a redraw when this is polled.
            ASSERT_TRUE(testkit::waitUntil([page] {
                return page->detailEntries().size() == 2 &&
                       page->detailEntries()[1]->findChild<QLabel *>(QStringLiteral("stockDetailFigure"))->text() == QStringLiteral("9");
            }));
            EXPECT_EQ(count(kStockAdjust), before + 1);
        }
        // Leaves the stock page, so the next case opens it from the same place and top<> finds the
        // new page.
        IRouter::pop();
        settle();
    }
    // Without the right to modify goods the current figure is shown only.
    signIn(false, {authNumberValue(AuthNumber::productSee)});
    // This is display type 0, which did show the icons above, so only the missing right can
    // explain why they are gone.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_stock"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<MobileStockDetailSend>(Json{{"productDetail", mobileStockGoods()}, {"displayType", 0}})));
    settle();
    auto *page = top<MobileProductStockPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("stockDetailEdit")), nullptr);
}

TEST_F(MobileProductEditPages, TheStockPageGroupsTwoAttributesByTheFirstOnesValues)
{
    Json goods = mobileStockGoods();
    goods["base"]["spec_num"] = 2;
    goods["spec_list"].push_back({{"id", 402}, {"name", "尺码"}, {"has_bill", 0}, {"bind_bundle", 0}, {"show_picture", 0},
                                  {"spec_details", Json::array({{{"id", 4021}, {"name", "S"}}, {{"id", 4022}, {"name", "M"}},
                                                                {{"id", 4023}, {"name", "L"}}})}});
    // Each pair gets its own SKU id, colour x 10 + size, so the id in a request tells which
    // combination was adjusted.
    auto row = [](int64_t colour, int64_t size, double cur) {
        return Json{{"house_id", 1}, {"spec_detail1st_id", colour}, {"spec_detail2nd_id", size}, {"unit_index", 0},
                    {"init_stock", 0}, {"cur_stock", cur}, {"product_sku_id", colour * 10 + size}};
    };
    // 蓝色 L has no stock row: it shows 0.
    goods["stock_list"] = Json::array({row(4011, 4021, 1), row(4011, 4022, 2), row(4011, 4023, 3), row(4012, 4021, 4),
                                       row(4012, 4022, 5)});
    // The page gets the goods as its argument, while the adjustment goes through this controller,
    // so both are given the same goods.
    DI::put<ProductDetailViewLogic>()->productDetail = ProductDetail::fromJson(goods);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_stock"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<MobileStockDetailSend>(Json{{"productDetail", goods}, {"displayType", 0}})));
    settle();
    auto *page = top<MobileProductStockPage>();
    ASSERT_NE(page, nullptr);
    QStringList names;
    QList<int> nameHeights;
    for (QLabel *l : page->findChildren<QLabel *>(QStringLiteral("stockBlockName"))) {
        names << l->text();
        nameHeights << l->height();
    }
    EXPECT_EQ(names, (QStringList{"红色", "蓝色"}));
    // A colour's name is as high as its whole block: three sizes of 60 px each make 180.
    EXPECT_EQ(nameHeights, (QList<int>{180, 180}));
    QStringList labels;
    QStringList figures;
    for (QWidget *e : page->detailEntries()) {
        EXPECT_EQ(e->height(), 60);
        QStringList texts;
        // The size's label has no object name, while the figure's label has one and is left out.
        // Joining the texts would expose any further unnamed label in an entry.
        for (QLabel *l : e->findChildren<QLabel *>())
            if (l->objectName().isEmpty())
                texts << l->text();
        labels << texts.join(QLatin1Char('|'));
        figures << e->findChild<QLabel *>(QStringLiteral("stockDetailFigure"))->text();
    }
    EXPECT_EQ(labels, (QStringList{"S", "M", "L", "S", "M", "L"}));
    EXPECT_EQ(figures, (QStringList{"1", "2", "3", "4", "5", "0"}));
    // Each block's entries stand beside its name, the blocks 8 apart.
    const QList<QWidget *> blocks = page->findChildren<QWidget *>(QStringLiteral("stockBlock"));
    ASSERT_EQ(blocks.size(), 2);
    // QRect::bottom() is the last row inside the rectangle, one less than y plus height, hence the
    // extra 1. Entry 3 is the first of the second colour, as each block holds three.
    EXPECT_EQ(blocks[1]->y() - blocks[0]->geometry().bottom() - 1, 8);
    EXPECT_EQ(page->detailEntries()[3]->parentWidget(), blocks[1]);
    shoot(window.get(), QStringLiteral("product_edit_mobile_stock_blocks.png"));

    // An entry adjusts the row of its own combination, through the detail's controller.
    const size_t before = count(kStockAdjust);
    // Entries count from 0 across the blocks, so 4 is 蓝色 M, the second entry of the second block.
    page->adjust(4, QStringLiteral("9"));
    ASSERT_TRUE(waitCount(kStockAdjust, before + 1));
    EXPECT_EQ(lastBody(kStockAdjust)["items"][0]["product_sku_id"], 4012 * 10 + 4022);
    ASSERT_TRUE(testkit::waitUntil([page] {
        return page->detailEntries().size() == 6 &&
               page->detailEntries()[4]->findChild<QLabel *>(QStringLiteral("stockDetailFigure"))->text() == QStringLiteral("9");
    }));
}

// New goods whose two attributes make more entries than the window holds: every entry and "保存"
// stay in reach, "批量" and typed figures go to the copy, and "保存" hands it to the goods.
TEST_F(MobileProductEditPages, TheEditorsStockPageReachesEveryEntryAndSavesItsCopy)
{
    sandbox::Json specs = editSpecList();
    sandbox::Json sizes = sandbox::Json::array();
    QList<SpecDetail> sizeValues;
    // Builds the ten sizes twice, as the cloud's JSON and as values for chooseSpec(). The ids,
    // 4021 to 4030, must match in both, so that the chosen values are ones the attribute list
    // knows.
    for (int i = 1; i <= 10; ++i) {
        const std::string name = "码" + std::to_string(i);
        sizes.push_back({{"has_bill", 0}, {"has_product", 0}, {"id", 4020 + i}, {"name", name}, {"pinyin", ""}, {"details", sandbox::Json::array()}});
        SpecDetail d;
        d.id = 4020 + i;
        d.name = QString::fromStdString(name);
        sizeValues << d;
    }
    specs["list"][1]["details"] = sizes;
    cloud.setData(kEditSpecList, specs);
    MobileProductAddPage *page = openAdd();
    ASSERT_NE(page, nullptr);
    ProductAddEditLogic *l = page->logic();
    ASSERT_TRUE(testkit::waitUntil([l] { return l->allSpecList.value().size() == 2; }));
    SpecDetail red, blue;
    red.id = 4011;
    red.name = QStringLiteral("红色");
    blue.id = 4012;
    blue.name = QStringLiteral("蓝色");
    l->chooseSpec({red, blue}, 401);
    l->chooseSpec(sizeValues, 402);
    // The two choices only set the attributes' values; after this call the stock list is expected
    // to hold every combination, 2 colours x 10 sizes = 20 rows.
    l->toUpdateSpec();
    settle();
    ASSERT_EQ(l->goods().stock_list.size(), 20);
    page->form()->openStock();
    settle();
    auto *stock = top<MobileProductStockPage>();
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->titleText(), QStringLiteral("初始库存"));
    ASSERT_EQ(stock->entries().size(), 20);
    auto *scroll = stock->findChild<QScrollArea *>(QStringLiteral("mobileBodyScroll"));
    ASSERT_NE(scroll, nullptr);
    // True only when the whole widget lies within the visible part of the scroll area. inPage
    // below measures against the page instead, as the save button has to stay put while the
    // entries scroll.
    auto inView = [scroll](QWidget *w) {
        return scroll->viewport()->rect().contains(QRect(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size()));
    };
    auto inPage = [stock](QWidget *w) { return stock->rect().contains(QRect(w->mapTo(stock, QPoint(0, 0)), w->size())); };
    ASSERT_NE(stock->saveButton(), nullptr);
    EXPECT_TRUE(inPage(stock->saveButton()));
    EXPECT_FALSE(inView(stock->entries().last())); // below the window until scrolled to
    scroll->ensureWidgetVisible(stock->entries().last());
    settle();
    EXPECT_TRUE(inView(stock->entries().last()));
    EXPECT_TRUE(inPage(stock->saveButton()));

    // "批量": the dialog's own number rule, then every working row; the goods keep theirs.
    tap(stock->findChild<QWidget *>(QStringLiteral("navTail_batch")));
    // The batch dialog is a route of its own, so top<> finds it, and after "确定" the stock page
    // must be on top again.
    auto *alert = top<ITextFieldAlertView>();
    ASSERT_NE(alert, nullptr);
    QTest::keyClicks(alert->findChild<QLineEdit *>(), QStringLiteral("-7"));
    EXPECT_EQ(alert->findChild<QLineEdit *>()->text(), QStringLiteral("7"));
    tap(alert->rightButton());
    ASSERT_EQ(top<MobileProductStockPage>(), stock);
    ASSERT_EQ(stock->entries().size(), 20);
    for (QLineEdit *e : stock->entries())
        EXPECT_EQ(e->text(), QStringLiteral("7"));
    for (const StockListItem &s : l->goods().stock_list)
        EXPECT_EQ(s.init_stock, 0.0);
    // The last combination, typed after scrolling to it.
    QLineEdit *last = stock->entries().last();
    scroll->ensureWidgetVisible(last);
    last->setFocus();
    last->selectAll();
    QTest::keyClicks(last, QStringLiteral("5"));
    shootSizes(QStringLiteral("product_edit_mobile_stock_editor"));
    tap(stock->saveButton());
    EXPECT_EQ(top<MobileProductAddPage>(), page);
    // The last entry is the last colour with the last size, 4012 and 4020 + 10 = 4030. It keeps
    // the 5 typed after the batch, and the other 19 rows keep the batch's 7.
    for (const StockListItem &s : l->goods().stock_list)
        EXPECT_EQ(s.init_stock, s.spec_detail1st_id == 4012 && s.spec_detail2nd_id == 4030 ? 5.0 : 7.0)
            << s.spec_detail1st_id << "/" << s.spec_detail2nd_id;
}
