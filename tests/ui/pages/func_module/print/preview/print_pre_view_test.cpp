/*
 * Checks the label preview from the goods to the printer call. PrintPreViewLogic splits goods into
 * one label row per barcode and holds the copies and the chosen printer; PrintPreViewView shows
 * these and passes clicks and edits back. The early tests use the logic alone, the later ones put
 * it into DI, build the view in the fixture's window and let it settle before reading widgets.
 * Printing goes to a recorder set in the fixture, so no test needs a device. The last tests reach
 * the page through its route.
 */
#include "../print_fixture.h"
#include "common/utils/mono_clock.h"

#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/pages/func_module/print/preview/print_pre_view_logic.h"
#include "ui/component/file_image/i_image.h"
#include "ui/pages/func_module/print/preview/print_pre_view_view.h"

#include "common/utils/i_date_time.h"
#include "router/i_build_page.h"
#include "router/nest_navigator.h"
#include "ui/pages/setting/func_setting/print/hd_print_setting_view.h"
#include "ui/pages/func_module/print/setting/print_setting_send.h"
#include "ui/view/router/navigator_view.h"
#include <QTest>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

using printtest::PrintFixture;

// Starts from an empty JSON object to get the type's defaults. unitIndex ties the SKU to the unit,
// and so to the price, with the same index.
SpecUnitSkuItem previewSku(const QString &code, int unitIndex, const QString &colour = QString())
{
    SpecUnitSkuItem s = SpecUnitSkuItem::fromJson(Json::object());
    s.code = code;
    s.unit_index = unitIndex;
    s.spec1st_name = QStringLiteral("颜色");
    s.spec_detail1st_name = colour;
    return s;
}

// Makes one product with the given number of units. barcode is the product's own code, while
// barcode1 holds the codes of several units joined by "/", such as "A/B/C".
ProductTransItem previewGoods(const QString &barcode, const QString &barcode1, int units, QList<SpecUnitSkuItem> skus)
{
    ProductTransItem row = ProductTransItem::fromJson(Json::object());
    row.name = QStringLiteral("矿泉水");
    row.unit_name = QStringLiteral("瓶");
    row.bar_code = barcode;
    row.bar_code1 = barcode1;
    row.unit_num = units;
    row.spec_unit_sku_list = skus;
    row.min_custom_prc1 = 2;
    for (int i = 0; i < units; ++i) {
        Unit u;
        // Names exist for three units; value() gives an empty name beyond that instead of failing.
        u.name = QStringList{"瓶", "箱", "托"}.value(i);
        u.unit_index = i;
        row.unit_list << u;
        PrcItem p;
        p.unit_index = i;
        // Gives units 0, 1 and 2 the first prices 2, 24 and 48. Only units above 0 get a second
        // price, 20 and 40, so a row that took the wrong unit's price shows up.
        p.custom_prc1 = 2.0 * (i == 0 ? 1 : i * 12);
        if (i > 0)
            p.custom_prc2 = 20.0 * i;
        row.prc_list << p;
    }
    return row;
}

// Turns each label row into "barcode:unit", so one comparison covers the number of rows, their
// order and their units.
QStringList previewCodes(const PrintPreViewLogic &logic)
{
    QStringList out;
    for (const ProductTransItem &r : logic.labelRows.value())
        out << r.bar_code + ":" + r.unit_name;
    return out;
}

class PrintPreViewTest : public PrintFixture {
protected:
    std::vector<std::pair<int, int>> printed; // rows, copies
    void SetUp() override
    {
        PrintFixture::SetUp();
        // Replaces the print call with a recorder. The runner is reached through a static function
        // and outlives the test, and the lambda holds this fixture's pointer.
        PrintPreViewLogic::labelPrinterRunner() = [this](const QList<ProductTransItem> &rows, int n) {
            printed.emplace_back(int(rows.size()), n);
        };
    }
    void TearDown() override
    {
        // Must be cleared before the fixture is destroyed, or a later print would call into a dead
        // object.
        PrintPreViewLogic::labelPrinterRunner() = {};
        PrintFixture::TearDown();
    }
};

} // namespace

TEST_F(PrintPreViewTest, OneLabelRowPerBarcode)
{
    // A product's own barcode gives a single row whatever its SKUs are. Without one, a product
    // with one unit gives a row per SKU, even for an empty code. With several units, each code
    // from bar_code1 is matched to the SKU that carries it, and that SKU's unit sets the name and
    // price. A code with no SKU, or whose unit has no price, is left out without disturbing the
    // others.
    const struct {
        const char *name;
        ProductTransItem row;
        QStringList codes;
    } rows[] = {
        {"own barcode wins over SKUs", previewGoods("6901", "", 1, {previewSku("A", 0), previewSku("B", 0)}), {"6901:瓶"}},
        {"one unit, SKUs in order", previewGoods("", "", 1, {previewSku("A", 0), previewSku("B", 0), previewSku("", 0)}),
         {"A:瓶", "B:瓶", ":瓶"}},
        {"no barcode, no SKU", previewGoods("", "", 1, {}), {}},
        {"codes of several units", previewGoods("", "A/B/C", 3, {previewSku("A", 0), previewSku("B", 1), previewSku("C", 2)}),
         {"A:瓶", "B:箱", "C:托"}},
        {"a code without SKU is skipped", previewGoods("", "A/X", 2, {previewSku("A", 0)}), {"A:瓶"}},
        {"a SKU of a unit without price", previewGoods("", "A/B", 2, {previewSku("A", 0), previewSku("B", 5)}), {"A:瓶"}},
    };
    for (const auto &r : rows) {
        // A new logic for each case, because the rows are added to those already there.
        PrintPreViewLogic logic;
        logic.splitAndAddProductTran({r.row});
        EXPECT_EQ(previewCodes(logic), r.codes) << r.name;
    }
    PrintPreViewLogic logic;
    logic.splitAndAddProductTran({previewGoods("", "A/B", 2, {previewSku("A", 0), previewSku("B", 1)})});
    const ProductTransItem &box = logic.labelRows.value().at(1);
    // The second row stands for unit 1, so the product's price of 2 is replaced by that unit's 2 x
    // 12 = 24, as both lowest and highest. The second price becomes 20.
    EXPECT_DOUBLE_EQ(box.min_custom_prc1, 24.0);
    EXPECT_DOUBLE_EQ(box.max_custom_prc1, 24.0);
    EXPECT_DOUBLE_EQ(box.min_custom_prc2, 20.0);
    // The row keeps only the SKU its code belongs to, out of the product's two.
    EXPECT_EQ(box.spec_unit_sku_list.size(), 1);
    // A copy shares nothing with the row it came from.
    EXPECT_EQ(logic.labelRows.value().at(0).spec_unit_sku_list.first().code, QStringLiteral("A"));
}

TEST_F(PrintPreViewTest, DetailWithoutBarcodeGivesNoLabel)
{
    PrintPreViewLogic logic;
    // Neither a missing detail nor one with an empty barcode adds a row, and neither fails. The
    // same detail gives its one row below, once it has a barcode.
    logic.productDetailAddTrans(std::nullopt);
    ProductDetail detail = ProductDetail::fromJson(Json::object());
    logic.productDetailAddTrans(detail);
    EXPECT_TRUE(logic.labelRows.value().isEmpty());
    detail.base.bar_code = QStringLiteral("6901234567892");
    detail.base.name = QStringLiteral("可口可乐");
    PrcItem p;
    p.custom_prc1 = 3;
    detail.prc_list = {p};
    Unit u;
    u.name = QStringLiteral("罐");
    detail.unit_list = {u};
    logic.productDetailAddTrans(detail);
    ASSERT_EQ(logic.labelRows.value().size(), 1);
    const BarcodeInfoValues card = logic.cardValues(logic.labelRows.value().first());
    EXPECT_EQ(card.retailPrice, QStringLiteral("3.00罐")); // the printed label puts "/" between them
    // Only the first price was set, and the member price still appears, as 0.00.
    EXPECT_EQ(card.memberPrice, QStringLiteral("0.00罐"));
    EXPECT_EQ(card.code, QStringLiteral("6901234567892"));
}

TEST_F(PrintPreViewTest, PanelCountsLabelsAndPrintsWithCopies)
{
    auto *logic = DI::put<PrintPreViewLogic>();
    logic->splitAndAddProductTran({previewGoods("6901", "", 1, {}), previewGoods("6902", "", 1, {})});
    auto *view = new PrintPreViewView(logic, window.get());
    view->resize(800, 700);
    view->QWidget::show();
    settle();
    EXPECT_TRUE(view->counter()->isVisible());
    EXPECT_EQ(view->counter()->text(), QStringLiteral("1/2"));
    view->swipeTo(1);
    settle();
    EXPECT_EQ(view->counter()->text(), QStringLiteral("2/2"));
    EXPECT_EQ(view->pager()->currentIndex(), 1);

    // The copies start at 1, so two clicks make 3.
    QTest::mouseClick(view->countField()->addButton(), Qt::LeftButton);
    QTest::mouseClick(view->countField()->addButton(), Qt::LeftButton);
    EXPECT_EQ(logic->printCount.value(), 3);
    settle();
    // The number is matched with the tag around it, so 2 can't be mistaken for the end of 12. 2
    // barcodes x 3 copies make the 6 labels checked next.
    EXPECT_TRUE(view->summary()->text().contains(QStringLiteral(">2</span>个条码，")));
    EXPECT_TRUE(view->summary()->text().contains(QStringLiteral(">6</span>张标签")));

    // Without a printer the tap ends in a message and the runner isn't called.
    QTest::mouseClick(view->printButton(), Qt::LeftButton);
    EXPECT_EQ(toast(), QStringLiteral("请选择打印机"));
    EXPECT_TRUE(printed.empty());
    logic->labelPrinter.set(PrinterDevice{QStringLiteral("标签机"), QString()});
    // A second tap within a second is held back: this one comes later.
    MonoClock::advanceForTest(5000);
    QTest::mouseClick(view->printButton(), Qt::LeftButton);
    ASSERT_EQ(printed.size(), 1u);
    // The runner gets the rows once and the copies as a number; the rows aren't repeated for each
    // copy.
    EXPECT_EQ(printed[0], std::make_pair(2, 3));
}

TEST_F(PrintPreViewTest, OneRowHasNoCounterAndZeroCopiesReadAsOne)
{
    auto *logic = DI::put<PrintPreViewLogic>();
    logic->splitAndAddProductTran({previewGoods("6901", "", 1, {})});
    auto *view = new PrintPreViewView(logic, window.get());
    view->QWidget::show();
    settle();
    // With one row there is nothing to page through, so both the counter and the dots are hidden.
    EXPECT_FALSE(view->counter()->isVisible());
    EXPECT_FALSE(view->dots()->isVisible());
    logic->printCount.set(4);
    // Editing ends on 0 (or on no number): one copy and a message.
    for (const char *typed : {"0", "abc"}) {
        // Set back to 4 each time; otherwise the second input would find the 1 left by the first
        // and prove nothing.
        logic->printCount.set(4);
        view->onCountEditEnd(QString::fromLatin1(typed));
        EXPECT_EQ(toast(), QStringLiteral("打印数量不能小于1")) << typed;
        EXPECT_EQ(logic->printCount.value(), 1) << typed;
    }
    ASSERT_TRUE(logic->countController);
    // The field has to follow the corrected count, or it would go on showing what was typed.
    EXPECT_EQ(logic->countController->text(), QStringLiteral("1"));
    view->onCountEditEnd(QStringLiteral("12"));
    EXPECT_EQ(logic->printCount.value(), 12);
}

// After the steps the copies field holds the count: on a mouse-and-keyboard till, clicking into it
// and away without typing gives that count back, not the opening 1.
TEST_F(PrintPreViewTest, CountAfterStepsSurvivesAnEmptyEdit)
{
    // The flag is global, so the destructor puts it back even when a failed ASSERT leaves the test
    // early. Otherwise later tests would run with the wrong input mode.
    const struct KeepTouch {
        bool was = Global::instance().isTouchScreen;
        ~KeepTouch() { Global::instance().isTouchScreen = was; }
    } keepTouch;
    Global::instance().isTouchScreen = false;
    auto *logic = DI::put<PrintPreViewLogic>();
    logic->splitAndAddProductTran({previewGoods("6901", "", 1, {})});
    auto *view = new PrintPreViewView(logic, window.get());
    view->resize(800, 700);
    view->QWidget::show();
    QApplication::setActiveWindow(window.get());
    // A widget has keyboard focus only in an active window, and the focus check below depends on
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    settle();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(view->countField()->addButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(logic->printCount.value(), 4);
    ITextController *edit = view->countField()->textController;
    ASSERT_EQ(edit->text(), QStringLiteral("4"));
    QTest::mouseClick(edit, Qt::LeftButton);
    settle();
    ASSERT_TRUE(edit->hasFocus());
    // Entering the field empties it, so leaving without typing ends the edit on empty text. That
    // is the case this test is about.
    ASSERT_EQ(edit->text(), QString());
    QTest::mouseClick(view->summary(), Qt::LeftButton); // away
    // Ends the edit even if the click on the summary didn't take the focus away.
    edit->clearFocus();
    settle();
    EXPECT_EQ(logic->printCount.value(), 4);
    EXPECT_EQ(edit->text(), QStringLiteral("4"));
    EXPECT_TRUE(view->summary()->text().contains(QStringLiteral(">4</span>张标签")));
    // Empty text here means "unchanged": it isn't reported as a count below 1, unlike the "0" and
    // "abc" of the test above.
    EXPECT_EQ(toast(), QString());
}

// The body scrolls: on a short panel the copies and the printer are reached under the preview.
TEST_F(PrintPreViewTest, BodyScrollsOnAShortPanel)
{
    auto *logic = DI::put<PrintPreViewLogic>();
    logic->splitAndAddProductTran({previewGoods("6901", "", 1, {})});
    auto *view = new PrintPreViewView(logic, window.get());
    // The height is chosen so that the content doesn't fit; a taller view might have nothing to
    // scroll, and the checks below would fail.
    view->resize(800, 420);
    view->QWidget::show();
    settle();
    QScrollArea *body = view->body();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->verticalScrollBar()->maximum(), 0);
    // Measures how much of the printer cell can be seen, by mapping it into the viewport's
    // coordinates and cutting it there. A cell 60 high that starts 20 above the viewport's lower
    // edge gives 20, and one wholly below gives 0.
    const auto shownHeight = [&] {
        const QRect cell(view->printerCell()->mapTo(body->viewport(), QPoint()), view->printerCell()->size());
        return cell.intersected(body->viewport()->rect()).height();
    };
    // Part of the cell must be hidden at first, or the full height after scrolling would show
    // nothing.
    EXPECT_LT(shownHeight(), view->printerCell()->height());
    body->ensureWidgetVisible(view->printerCell());
    settle();
    EXPECT_EQ(shownHeight(), view->printerCell()->height());
}

// Nothing opens "/print_preview_view"; opened without its controller it makes one instead of an
// empty page.
TEST_F(PrintPreViewTest, RouteWithoutItsControllerMakesOne)
{
    registerPrintPreviewPages();
    // Makes sure no controller was left in DI, so the one found below was made by opening the
    // route.
    ASSERT_FALSE(DI::isRegistered<PrintPreViewLogic>());
    QString error;
    auto built = IBuildPage::createFullPageBindings(SendArguments(QStringLiteral("/print_preview_view")), false, &error);
    ASSERT_TRUE(built.has_value()) << error.toStdString();
    // The test owns the page built here, as it has no parent window to delete it.
    std::unique_ptr<QWidget> page(built->page());
    auto *view = qobject_cast<PrintPreViewView *>(page.get());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->logic(), nullptr);
    // The view must use the very instance registered in DI; with a second one, other code would
    // change a controller that the page doesn't show.
    EXPECT_EQ(view->logic(), DI::find<PrintPreViewLogic>());
    // Both figures, barcodes and labels, read 0 when there are no rows.
    EXPECT_EQ(view->summary()->text().count(QStringLiteral(">0</span>")), 2);
}

// The panel at the width it takes on both window sizes: the gear beside "打印设置", the printer row
// with the bound printer as its one option.
TEST_F(PrintPreViewTest, PanelPictures)
{
    auto *logic = DI::put<PrintPreViewLogic>();
    // Two rows are needed, because the counter that the title is placed against is hidden for a
    // single one.
    logic->splitAndAddProductTran({previewGoods("6901", "", 1, {}), previewGoods("6902", "", 1, {})});
    logic->labelPrinter.set(PrinterDevice{QStringLiteral("标签机"), QString()});
    auto *view = new PrintPreViewView(logic, window.get());
    auto *setting = view->findChild<QWidget *>(QStringLiteral("setting"));
    ASSERT_NE(setting, nullptr);
    EXPECT_NE(setting->findChild<IImageView *>(), nullptr) << "the settings control carries its icon";
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        // The width is cut to whole pixels: 844 for the 1366 window and 1186 for the 1920 one.
        view->resize(int(size.width() * 0.618), size.height());
        view->QWidget::show();
        testkit::spin(150); // the choice row takes its owner's value a moment later
        settle();
        // "预览" sits at the top centre while the counter shows; copies and printer share the row equally.
        auto *area = view->findChild<QWidget *>(QStringLiteral("labelPreviewArea"));
        auto *title = view->findChild<QWidget *>(QStringLiteral("labelPreviewTitle"));
        ASSERT_TRUE(area && title);
        ASSERT_TRUE(view->counter()->isVisible());
        // One pixel of difference is allowed here and for the two halves below, since an odd width
        // can't be divided evenly.
        EXPECT_NEAR(title->geometry().center().x(), area->rect().center().x(), 1);
        auto *countHalf = view->findChild<QWidget *>(QStringLiteral("labelPreviewCountHalf"));
        ASSERT_NE(countHalf, nullptr);
        ASSERT_NE(view->printerCell(), nullptr);
        EXPECT_NEAR(countHalf->width(), view->printerCell()->width(), 1);
        // The picture only has to exist and not be null; it isn't compared with a stored one.
        EXPECT_FALSE(QImage(savePicture(view, QStringLiteral("label_preview_panel_%1x%2.png").arg(size.width()).arg(size.height())))
                         .isNull());
    }
}

// A click on the bar's "打印设置" opens the label print settings over the preview.
TEST_F(PrintPreViewTest, BarSettingOpensTheLabelPrintSettings)
{
    // Both sets of pages have to be registered before the navigator starts: it builds the preview
    // first, and the settings when the click asks for them.
    registerPrintPreviewPages();
    registerPrintSettingPages();
    auto *nav = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
    nav->resize(window->size());
    QString error;
    ASSERT_TRUE(nav->start(QStringLiteral("/print_preview_view"), &error)) << error.toStdString();
    nav->show();
    settle();
    auto *view = qobject_cast<PrintPreViewView *>(nav->topRoute()->widget());
    ASSERT_NE(view, nullptr);
    QWidget *setting = view->findChild<QWidget *>(QStringLiteral("navTail_setting"));
    ASSERT_NE(setting, nullptr);
    QTest::mouseClick(setting, Qt::LeftButton, {}, setting->rect().center());
    // Waits for the route's name instead of reading it at once, as the new page need not be on top
    // when the click returns.
    ASSERT_TRUE(testkit::waitUntil([nav] { return nav->topRoute()->name() == QStringLiteral("/hd_print_setting"); }));
    // A depth of 2 shows that the settings were put over the preview and didn't replace it.
    EXPECT_EQ(nav->depth(), 2);
    // The pointer form of any_cast gives nullptr for another type instead of throwing, so a
    // mismatch ends in the ASSERT below.
    const auto *args = std::any_cast<SendArguments>(&nav->topRoute()->settings().arguments);
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->where, FromWhere::labelPrintPreView);
    const auto *send = args->paramsAs<PrintSettingSend>();
    ASSERT_NE(send, nullptr);
    // The settings page is told to open on labels, not on another print type.
    EXPECT_EQ(send->printTtype, PrintType::label);
}
