// The purchase and stocktake pages offscreen at 1366 x 768 on their real controllers and the
// sandbox's demo shop; pictures go to <build>/pictures/ for a person to look at.
#include "../stock_bill_fixture.h"
#include "common/utils/mono_clock.h"
#include "../../../page_window.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/pages/basic_material/empty/hd_bill_empty_view.h"
#include "route_page.h"

#include "api_center/api/m_permission_api.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/i_router.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/picker/pickers.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/picker/time_date_picker_view.h"
#include "ui/pages/basic_material/supplier/hd_supplier_list_view.h"
#include "ui/pages/shared/hd_product_stock_input_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/bill/pdd/hd/hd_pdd_edit_page.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/pages/bill/common/bill_entry_views.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_choose_product_page.h"
#include "ui/pages/bill/pdd/hd/hd_pdd_page.h"
#include "ui/pages/bill/pdd/common/pdd_list_views.h"
#include "ui/pages/bill/common/common_product_items_view.h"
#include "ui/pages/bill/pur/hd/hd_pur_edit_page.h"
#include "ui/pages/bill/pur/hd/hd_pur_page.h"
#include "ui/pages/bill/pur/hd/stock_bill_routes.h"
#include "ui/pages/shared/ai_recognition_edit_send.h"
#include "ui/pages/bill/pur/mobile/mobile_stock_bill_pages.h"
#include "ui/pages/bill/common/stock_bill_views.h"
#include "ui/pages/bill/common/stock_line_table.h"
#include "ui/pages/filter/common_filter_view.h"
#include "common/style/i_colors.h"
#include "common/utils/number_bounds.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/shared/func_setting_center.h"
#include "text_shaping_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include "pictures.h"

using namespace stockbilltest;

// Opens the purchase and stocktake pages in an offscreen window through their routes, works them
// as a user would, and compares what they show with the controllers' state and the demo shop.
// Navigation is real; confirmations and inputs are answered from fixture fields such as
// answerConfirm, amountAnswer and remarkAnswer, which must be set before the tap. Painted cells
// are not widgets, so taps and measurements there are computed from the column layout the rows
// use. List controllers are shared by successive pages, while an editor's controller leaves with
// its route.
class StockBillPages : public StockBillFixture {
protected:
    static constexpr QSize kWindow{1366, 768};
    // openWindow makes the window at this size and shoot hands it on for the picture, so a test
    // that resizes an open window has to change this as well.
    QSize windowSize = kWindow; // the maximised window of a wide display is the other size
    std::unique_ptr<QWidget> window;
    // Set by openWindow and read by topPage, so a page can be asked for only once a window has
    // been opened.
    Navigator *main = nullptr;

    // Real navigation, still noted; the dialogs stay recorded.
    void swapPorts(StockBillPorts &h) override
    {
        // The opening is noted before the jump, so it stays on record whatever the navigation
        // returns. The callback is both kept in the note and given to the router, which lets a
        // test inspect it or call it by hand.
        h.openPage = [this](const SendArguments &a, IRouter::PopCallback cb) {
            opened << OpenedPage{a, cb};
            return IRouter::jumpToNextPage(a, NestNavID::appMain, cb);
        };
        h.closePage = [this](const std::optional<PopArguments> &r) {
            closed << r;
            IRouter::pop(r);
        };
    }
    // Through the pages' own registration, with the fixture's ports.

    void SetUp() override
    {
        StockBillFixture::SetUp();
        // An ASSERT that fails inside the base SetUp returns from that function only. Without this
        // check the rest would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // The AI pages are not built here: a stand-in holds their route.
        IBuildPage::registerPage(QStringLiteral("/ai_recognition_edit_v2"), [](const SendArguments &) {
            auto *w = new QLabel(QStringLiteral("AI stand-in"));
            w->setObjectName(QStringLiteral("aiStandIn"));
            return w;
        });
        // Both filters are given the wide demo range before any page exists, so a list that uses
        // them asks for that range from its first query. The two share the tag type purFilter, and
        // only the string tag keeps them apart.
        CommonFilterLogic::obtain(QStringLiteral("purFilter"), FilterLogicTagType::purFilter, &filterKeeper)->timeRange = stockWideRange();
        CommonFilterLogic::obtain(QStringLiteral("pddFilter"), FilterLogicTagType::purFilter, &filterKeeper)->timeRange = stockWideRange();
    }
    void TearDown() override
    {
        // The order matters: the pages go first, then their pending events run, and the fixture's
        // controllers and cloud are taken down last. Torn down the other way round, pages would
        // close on things already gone.
        window.reset();
        stockSettle();
        StockBillFixture::TearDown();
    }
    void openWindow(const QString &key)
    {
        QString error;
        main = pagetest::openPageWindow(window, key, windowSize, &error);
        // A failure here ends openWindow but not the test that called it, so callers still check
        // the page they expect.
        ASSERT_NE(main, nullptr) << error.toStdString();
        stockSettle();
    }
    // Called after steps that open, close or change a page, because pages and layouts finish their
    // work in the event loop. Geometry or children read before that may still be the earlier ones.
    static void stockSettle() { pagetest::settlePages(); }
    template <typename T>
    T *topPage() const
    {
        // Null when the page on top is of another type. The tests use this both ways: to get the
        // page they opened, and to prove that an editor has closed.
        return pagetest::topPage<T>(main);
    }
    void shoot(const QString &name) { pagetest::shootWindow(window.get(), name, windowSize); }
    // The stocktake editor opened from its list in a fresh window, handed these lines as its
    // chooser hands them; none when it did not open.
    HDPddEditPage *openPddEditorWith(const QList<PddItem> &lines)
    {
        // The earlier window goes first so that its editor, and the editor's controller with its
        // lines, cannot be taken for the new one.
        window.reset();
        stockSettle();
        openWindow(QStringLiteral("/hd_pdd"));
        stockBillLogic<PddLogic>(ports)->goToAddPdd();
        stockSettle();
        auto *pdd = topPage<HDPddEditPage>();
        if (!pdd)
            return nullptr;
        // Two steps, as the chooser does it: its selection is set, then the callback passes the
        // line touched last and the whole list to the editor. The list must not be empty, because
        // last() needs an element.
        pdd->logic()->chooser()->selectedPddProducts.set(lines);
        ChooseProductHelper::sendPddProductsCallback(lines.last(), lines);
        stockSettle();
        return pdd;
    }
    // One line of 矿泉水 counted at qty against the same book quantity.
    static PddItem countedWater(double qty)
    {
        // Counted and book quantity start equal, so the line has no difference until a test
        // changes the count. It has no list of units, which gives its row a plus and a minus
        // rather than the edit action.
        PddItem line;
        line.id = line.product_id = 3001;
        line.product_sku_id = 30010;
        line.product_name = QStringLiteral("矿泉水");
        line.unit_name = QStringLiteral("瓶");
        line.current_qty = line.actual_qty = qty;
        return line;
    }
    HDPurPage *openPurPage()
    {
        openWindow(QStringLiteral("/hd_pur"));
        HDPurPage *page = topPage<HDPurPage>();
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the null page is passed on for the caller to check.
        EXPECT_NE(page, nullptr);
        if (page) {
            // Waits for the first rows, which lets a test read items()[0] straight away.
            EXPECT_TRUE(testkit::waitUntil([page] { return !page->logic()->items().isEmpty(); }));
        }
        return page;
    }
    template <typename T>
    static QString textOf(QWidget *root, const char *name)
    {
        auto *w = root->findChild<T *>(QString::fromLatin1(name));
        return w ? w->text() : QStringLiteral("<none>");
    }
    // The stepper control standing in a line's count cell (the stocktake editor's rows), or none.
    static IAddSubInputCell *rowStepper(StockLineTable *table, int row)
    {
        // Column 3 is the quantity in both editors. The result is null where the row has no
        // control of its own and the stepper is only painted.
        QWidget *w = table->rows()->cellWidget(row, 3);
        return w ? w->findChild<IAddSubInputCell *>() : nullptr;
    }
    // Where a line's quantity stepper (column 3 of both editors) lies in the list's viewport: the
    // row's own control where it has one, else the painted box.
    static QRect stepperOf(StockLineTable *table, int row)
    {
        // A real control is preferred because its geometry is already in viewport coordinates. A
        // painted stepper is found the way the row draws it: the row's rectangle, its fourth cell,
        // the cell's content area, then the stepper's box inside that.
        if (QWidget *own = table->rows()->cellWidget(row, 3))
            return own->geometry();
        QListView *lv = table->list()->listView();
        const HDCommonListCell cell = table->rows()->row(row);
        const QRect visual = lv->visualRect(table->list()->model()->index(row, 0));
        return stockviews::stepperRect(HDCommonListItemCell::contentRect(cell.cellRects(visual).value(3), false));
    }
    // A finger on the minus, the number (the edit action of goods of several units) or the plus of
    // a line's stepper.
    static void tapStepper(StockLineTable *table, int row, stockviews::StepperPart part)
    {
        if (IAddSubInputCell *own = rowStepper(table, row)) {
            IAddSubTextField *f = own->field();
            // For the number part, goods of several units have an edit button and that is tapped;
            // the others have none, and the text field itself is tapped. The cast gives the last
            // two choices one common type.
            QWidget *target = part == stockviews::StepperPart::minus  ? f->subButton()
                              : part == stockviews::StepperPart::plus ? f->addButton()
                              : f->editButton()                       ? f->editButton()
                                                                      : static_cast<QWidget *>(f->textController);
            ASSERT_NE(target, nullptr);
            QTest::mouseClick(target, Qt::LeftButton);
            stockSettle();
            return;
        }
        const QRect box = stepperOf(table, row);
        // The painted stepper has no buttons to click, so the points are taken 10 pixels in from
        // each end and at the centre. For a box starting at x 300 and 120 wide these are 310, 409
        // and 359.
        const QPoint at = part == stockviews::StepperPart::minus  ? QPoint(box.left() + 10, box.center().y())
                          : part == stockviews::StepperPart::plus ? QPoint(box.right() - 10, box.center().y())
                                                                  : box.center();
        QTest::mouseClick(table->list()->listView()->viewport(), Qt::LeftButton, {}, at);
        stockSettle();
    }
};


TEST_F(StockBillPages, PurchaseListShowsRowsSumsAndTheOwnersButtons)
{
    HDPurPage *page = openPurPage();
    ASSERT_NE(page, nullptr);
    PurLogic *logic = page->logic();
    HDPurListPage *full = page->listPage();
    EXPECT_NE(full->findChild<QWidget *>(QStringLiteral("purAddButton")), nullptr);
    EXPECT_NE(full->findChild<QWidget *>(QStringLiteral("purSupplierButton")), nullptr);
    // The count is the controller's total for the whole query, while the table below it holds just
    // the rows loaded so far.
    EXPECT_EQ(full->listView()->sumCount()->text(), QStringLiteral("合计：共%1单").arg(logic->total()));
    EXPECT_EQ(full->listView()->sumAmount()->text(),
              QStringLiteral("￥ ") + INumber::formatDoubleNumber(2, logic->purTrans.sum_pay_amt));
    EXPECT_EQ(full->listView()->table()->fullList()->itemCount(), logic->items().size());
    const PurTransItem first = logic->items()[0];
    // The row writes the sign directly before the amount; the sum bar above puts a blank between
    // them and fixes two decimals.
    EXPECT_EQ(PurListCell::amountText(first), QStringLiteral("￥") + INumber::formatCurrency(first.pay_amt));
    // The cloud's dashes become dots on screen, so 2026-12-15 reads 2026.12.15.
    EXPECT_EQ(PurListCell::dateText(first), QString(first.bill_date).replace(QLatin1Char('-'), QLatin1Char('.')));
    // The copy differs from the first row in its status alone, which shows that the status decides
    // whether a row counts as voided.
    PurTransItem voided = first;
    voided.status = QStringLiteral("INVALID");
    EXPECT_TRUE(PurListCell::isVoided(voided));
    EXPECT_FALSE(PurListCell::isVoided(first));
    shoot(QStringLiteral("pur_list.png"));
}

namespace {

// What a painter drew on a white canvas three times the row's height, the row in the middle band:
// ink outside the row's content rect is ink the list's clip cuts off.
QRect stockInkBox(const CellPainter &paint, const QRect &row, const QRect &content)
{
    QImage canvas(row.width(), row.height() * 3, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read back.
        QPainter p(&canvas);
        p.translate(0, row.height());
        paint(p, content);
    }
    QRect ink;
    // Every pixel that is not pure white counts, including the faint edges of smoothed text. If
    // nothing was drawn the result is a null rectangle, which QRect::contains refuses, so an empty
    // cell fails the caller's check instead of passing it.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y - row.height(), 1, 1);
    return ink;
}

} // namespace

// The split view's compact rows at both window sizes: supplier and amount, date, and the bill code
// The date chips above the purchase and stocktake lists show the period chosen last, at both
// window sizes: 昨日, then 本月, each lit alone once tapped.
TEST_F(StockBillPages, DateChipsFollowTheChosenPeriodAtBothWindowSizes)
{
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        for (const char *route : {"/hd_pur", "/hd_pdd"}) {
            SCOPED_TRACE(std::string(route) + " " + std::to_string(size.width()));
            // The window of the previous round is destroyed and settled before the next one opens,
            // so that page and its controls do not mix with the new ones.
            window.reset();
            stockSettle();
            windowSize = size;
            openWindow(QString::fromLatin1(route));
            // The route is compared as text, not as a pointer. Both branches are cast because the
            // two list pages are different types and the conditional needs one.
            QWidget *list = route == std::string("/hd_pur") ? static_cast<QWidget *>(topPage<HDPurPage>()->listPage())
                                                            : static_cast<QWidget *>(topPage<HDPddPage>()->listPage());
            auto *dates = list->findChild<ICustomDateView *>();
            ASSERT_NE(dates, nullptr);
            ASSERT_EQ(dates->presets().size(), 4); // 今日, 昨日, 本月, the custom range
            auto *search = list->findChild<ISearchBar *>();
            ASSERT_NE(search, nullptr);
            // The product is cut to whole pixels: 1366 x 0.3 = 409.8 gives 409, and 1920 x 0.3
            // gives 576.
            EXPECT_EQ(search->width(), int(size.width() * 0.3)); // 0.3 of the window, whichever it is
            for (int chosen : {1, 2}) {
                // Two clocks have to move: the fixture's time of day and the monotonic clock that
                // taps are debounced on. If they stood still, the second chip's tap could be
                // swallowed as a repeat of the first.
                now = now.addSecs(2); // past the buttons' debounce
                MonoClock::advanceForTest(2000); // taps are debounced on the monotonic clock
                QTest::mouseClick(dates->presetButtons()[chosen], Qt::LeftButton);
                stockSettle();
                // Every chip is checked, not just the tapped one, so an earlier chip that stays
                // lit is caught as well.
                for (int i = 0; i < dates->presets().size(); ++i)
                    EXPECT_EQ(dates->isHighlighted(i), i == chosen) << "chip " << i << " after " << chosen;
            }
            // Skipping four characters removes "/hd_", so the route "/hd_pur" gives a name
            // beginning with "pur".
            shoot(QStringLiteral("%1_dates_this_month_%2x%3.png").arg(QString::fromLatin1(route + 4)).arg(size.width()).arg(size.height()));
        }
    }
}

// with its voided tag all stand inside the 96-high row.
TEST_F(StockBillPages, CompactRowsShowTheirThreeLinesWholeAtBothWindowSizes)
{
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window.reset();
        stockSettle();
        windowSize = size;
        HDPurPage *page = openPurPage();
        ASSERT_NE(page, nullptr);
        PurLogic *logic = page->logic();
        // The first row is opened so that the list changes to its compact form beside the bill;
        // the full list uses other rows.
        logic->goToDetail(logic->items()[0], 0, true);
        // Each condition covers a different stage: the view has split, the detail belongs to the
        // row asked for, and its loading has ended.
        ASSERT_TRUE(testkit::waitUntil([&] { return !logic->isFullList() && logic->purDetail().base.id == logic->items()[0].id &&
                                                    !logic->detailLoading(); }));
        stockSettle();
        shoot(QStringLiteral("pur_split_rows_%1x%2.png").arg(size.width()).arg(size.height()));

        CommonListDetailView *table = page->splitPage()->listView()->table();
        QListView *list = table->splitList()->listView();
        ASSERT_NE(list, nullptr);
        // A row-sized rectangle at the origin, as wide as the real viewport. The check after it
        // confirms that the list gives its rows this same height, so measuring in the free
        // rectangle says something about the list.
        const QRect rowRect(0, 0, list->viewport()->width(), PurListCell::kCompactHeight);
        EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).height(), PurListCell::kCompactHeight);
        // The rows as the list paints them, and a voided one with a long code.
        QList<HDCommonListCell> rows;
        for (int i = 0; i < std::min<int>(3, int(logic->items().size())); ++i)
            rows << table->rows(false)->row(i);
        // Built by hand from the first bill, because the demo rows need not include a voided one.
        // Its long code makes the last line, with the voided tag, the hardest to fit.
        PurListCell voided;
        voided.item = logic->items()[0];
        voided.item.status = QStringLiteral("INVALID");
        voided.item.code = QStringLiteral("JH-20261217-000000000001");
        voided.isFullList = false;
        rows << voided.row();
        for (const HDCommonListCell &row : rows) {
            ASSERT_EQ(row.items.size(), 1);
            // The painter gets the content area but may draw past it; the ink box then shows
            // whether it did. An overrun at the top or bottom would be cut off by the list.
            const QRect content = HDCommonListItemCell::contentRect(row.cellRects(rowRect)[0], true);
            const QRect ink = stockInkBox(row.items[0].cellView, rowRect, content);
            EXPECT_TRUE(content.contains(ink)) << "ink " << ink.top() << ".." << ink.bottom() << " in " << content.top() << ".."
                                                << content.bottom();
            EXPECT_GT(ink.bottom(), content.top() + content.height() * 2 / 3); // the code line is drawn
        }
    }
}

TEST_F(StockBillPages, PurchaseListMasksWithoutTheRights)
{
    // The rights are taken away before the page is built, so this covers the first build. The next
    // test covers rights that change under an open page.
    asStockClerk({AuthNumber::purSee});
    HDPurPage *page = openPurPage();
    ASSERT_NE(page, nullptr);
    HDPurListPage *full = page->listPage();
    EXPECT_EQ(full->findChild<QWidget *>(QStringLiteral("purAddButton")), nullptr);
    EXPECT_EQ(full->findChild<QWidget *>(QStringLiteral("purSupplierButton")), nullptr);
    EXPECT_EQ(full->listView()->sumAmount()->text(), QStringLiteral("***"));
    // The row still holds the real amount and supplier; the masking happens when the cell's text
    // is made. The masks differ: the amount keeps its sign before three stars, the supplier gets
    // four.
    const PurTransItem first = page->logic()->items()[0];
    EXPECT_EQ(PurListCell::amountText(first), QStringLiteral("￥***"));
    EXPECT_EQ(PurListCell::supplierText(first), QStringLiteral("****"));
    // The count is taken before the tap, so an unchanged number shows that the box did not even
    // ask for the suppliers.
    const size_t suppliers = cloud.requestCount(kSupplierList);
    QTest::mouseClick(full->supplierBox(), Qt::LeftButton);
    stockSettle();
    EXPECT_EQ(cloud.requestCount(kSupplierList), suppliers); // inert
}

// The rights follow the permission reload: after the next controller update a right the cloud
// took away leaves the page (the add buttons, the "供应商" button, the supplier box's tap and its
// black), and one it gives back returns.
TEST_F(StockBillPages, PurchaseRightsFollowThePermissionReload)
{
    // Changes what the cloud grants and then queries it, since a new answer at the cloud means
    // nothing to the program until it is fetched. The page follows at the next controller update,
    // which is why each grant is followed by refreshed().
    const auto grant = [this](std::initializer_list<AuthNumber> rights) {
        Json list = Json::array();
        for (AuthNumber r : rights)
            list.push_back({{"permission_id", authNumberValue(r)}});
        cloud.setData("/v1/corporation/role/permission/get", Json{{"list", list}});
        bool reloaded = false;
        MPermissionApi::queryOneUserPermission(ApiContext::none(), {}, [&reloaded](BackCode, const QString &, const Json &) {
            reloaded = true;
        });
        return testkit::waitUntil([&reloaded] { return reloaded; });
    };
    asStockClerk({AuthNumber::purSee, AuthNumber::purAdd, AuthNumber::purSupplierSee});
    HDPurPage *page = openPurPage();
    ASSERT_NE(page, nullptr);
    PurLogic *logic = page->logic();
    HDPurListPage *full = page->listPage();
    HDPurLisAndDetailPage *split = page->splitPage();
    // Runs the whole way of a list refresh: the call, the steps the fixture may have queued for
    // it, the request, and its answer. Only after the answer does the controller update that makes
    // the page look at the rights again.
    const auto refreshed = [&] {
        const size_t asked = cloud.requestCount(kPurList);
        logic->onRefresh();
        runListSteps();
        ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kPurList) > asked; }));
        ASSERT_TRUE(testkit::waitAnswered(5000, kPurList));
        stockSettle();
    };
    // Looks for the object itself. findChild also finds hidden widgets, so a button must really be
    // removed, not merely hidden, for this to be false.
    const auto shown = [&](const char *name, QWidget *in) { return in->findChild<QWidget *>(QString::fromLatin1(name)) != nullptr; };
    const auto nameColour = [full] { return full->supplierName()->palette().color(QPalette::WindowText); };
    EXPECT_TRUE(shown("purAddButton", full));
    EXPECT_TRUE(shown("purSupplierButton", full));
    EXPECT_TRUE(shown("purSplitAdd", split));
    EXPECT_EQ(nameColour(), IColors::c_text_black());

    ASSERT_TRUE(grant({AuthNumber::purSee}));
    refreshed();
    EXPECT_FALSE(shown("purAddButton", full));
    EXPECT_FALSE(shown("purSupplierButton", full));
    EXPECT_FALSE(shown("purSplitAdd", split));
    EXPECT_EQ(nameColour(), IColors::c_text_gray());
    const size_t suppliers = cloud.requestCount(kSupplierList);
    QTest::mouseClick(full->supplierBox(), Qt::LeftButton);
    stockSettle();
    EXPECT_EQ(cloud.requestCount(kSupplierList), suppliers); // inert

    ASSERT_TRUE(grant({AuthNumber::purSee, AuthNumber::purAdd, AuthNumber::purSupplierSee}));
    refreshed();
    // The buttons are looked up afresh, because those seen at the start were removed when the
    // right was taken away and their addresses must not be used.
    QWidget *supplierButton = full->findChild<QWidget *>(QStringLiteral("purSupplierButton"));
    QWidget *addButton = full->findChild<QWidget *>(QStringLiteral("purAddButton"));
    ASSERT_NE(supplierButton, nullptr);
    ASSERT_NE(addButton, nullptr);
    EXPECT_TRUE(addButton->isVisible());
    EXPECT_LT(supplierButton->geometry().right(), addButton->geometry().left()); // "供应商" first, at the row's end
    // The gap at the end of the row is 16 pixels. QRect's right() is the last pixel inside, hence
    // the width less one: on a page 1000 wide the button ends at 983.
    EXPECT_EQ(addButton->geometry().right() + 16, full->width() - 1);
    EXPECT_TRUE(shown("purSplitAdd", split));
    EXPECT_EQ(nameColour(), IColors::c_text_black());
    const qsizetype pages = opened.size();
    // Checks that the button created after the rights came back is also connected, not just drawn
    // in the right place.
    QTest::mouseClick(addButton, Qt::LeftButton, {}, addButton->rect().center());
    EXPECT_TRUE(testkit::waitUntil([&] { return opened.size() > pages; })); // the new button opens the editor
}

TEST_F(StockBillPages, SplitViewShowsTheDetailWithItsActions)
{
    HDPurPage *page = openPurPage();
    ASSERT_NE(page, nullptr);
    PurLogic *logic = page->logic();
    logic->goToDetail(logic->items()[0], 0, true);
    // Both conditions are needed: the id shows which bill is held, the flag that its loading is
    // over. The labels are read after that.
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->purDetail().base.id == logic->items()[0].id && !logic->detailLoading(); }));
    stockSettle();
    HDPurDetailView *detail = page->splitPage()->detail();
    EXPECT_EQ(textOf<QLabel>(detail, "purDetailCode"), QStringLiteral("单据编号：") + logic->purDetail().base.code);
    EXPECT_EQ(textOf<QLabel>(detail, "purDetailHeading"), QStringLiteral("进退货单"));
    EXPECT_NE(detail->findChild<QWidget *>(QStringLiteral("purInvalidButton")), nullptr);
    EXPECT_NE(detail->findChild<QWidget *>(QStringLiteral("purModifyButton")), nullptr);
    EXPECT_NE(detail->findChild<QWidget *>(QStringLiteral("purDetailPurLines")), nullptr);
    EXPECT_NE(detail->findChild<QWidget *>(QStringLiteral("purDetailReturnLines")), nullptr); // the newest seed returns a line
    EXPECT_EQ(detail->findChild<QWidget *>(QStringLiteral("billInvalidStamp")), nullptr);
    shoot(QStringLiteral("pur_split_view.png"));

    // The void goes through the controller, and the wait is for the bill read back as voided,
    // since that is what makes the pane change.
    logic->toInvalidThisBill();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->isInvalid() && !logic->detailLoading(); }));
    stockSettle();
    // The pane is fetched again because it may have been rebuilt with the voided bill; the earlier
    // pointer is not relied on.
    detail = page->splitPage()->detail();
    QWidget *stamp = detail->findChild<QWidget *>(QStringLiteral("billInvalidStamp"));
    ASSERT_NE(stamp, nullptr);
    EXPECT_TRUE(stamp->isVisible());
    // A voided bill loses the whole bar of actions, not just the void button.
    EXPECT_EQ(detail->findChild<QWidget *>(QStringLiteral("purDetailActions")), nullptr);

    // Closing the detail is what brings the full list back.
    QTest::mouseClick(detail->findChild<QWidget *>(QStringLiteral("purDetailClose")), Qt::LeftButton);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->isFullList(); }));
}

// The sum's amount stands under its heading in both forms of the list, whichever form showed when
// the page was made: count, amount and a gap by 9:2:2 in the full list, count and amount by halves
// beside the bill, at both window sizes.
TEST_F(StockBillPages, PurchaseSumStandsUnderItsHeadingInBothViews)
{
    // The sum bar and the heading have different parents, so their positions can be compared only
    // after mapping both into the window.
    const auto xOf = [this](QWidget *w, int x) { return w->mapTo(window.get(), QPoint(x, 0)).x(); };
    const auto check = [&](HDPurPage *page, bool full, const QString &what) {
        SCOPED_TRACE(what.toStdString());
        stockSettle();
        PurListView *view = full ? page->listPage()->listView() : page->splitPage()->listView();
        QWidget *bar = view->sumBar();
        ASSERT_TRUE(bar->isVisible());
        // The space the layout really divides: the bar without its frame and without the layout's
        // margins. Measuring against the bar's full width would put the ratios off by those
        // margins.
        const QRect inner = bar->contentsRect().marginsRemoved(bar->layout()->contentsMargins());
        const QRect count = view->sumCount()->geometry();
        const QRect amount = view->sumAmount()->geometry();
        // Each form of the list has a heading of its own, so the one that goes with the visible
        // form must be picked; the visibility check confirms the choice.
        auto *heading = page->findChild<QWidget *>(full ? QStringLiteral("purAmountHead") : QStringLiteral("purSplitHeadAmount"));
        ASSERT_NE(heading, nullptr);
        ASSERT_TRUE(heading->isVisible());
        if (full) {
            // Nine of 13 parts and two of 13: an inner width of 1300 gives 900 and 200. The
            // tolerance covers the rounding to whole pixels.
            EXPECT_NEAR(count.width(), inner.width() * 9 / 13.0, 2);
            EXPECT_NEAR(amount.width(), inner.width() * 2 / 13.0, 2);
            EXPECT_EQ(amount.left(), count.right() + 1);
            // The amount's part of the bar lies under the heading's text.
            EXPECT_LT(xOf(view->sumAmount(), 0), xOf(heading, heading->width()));
            EXPECT_GT(xOf(view->sumAmount(), amount.width()), xOf(heading, 0));
        } else {
            EXPECT_NEAR(count.width(), amount.width(), 1);
            EXPECT_EQ(amount.right(), inner.right());
            // Beside the bill the two are compared by their right ends instead, and may differ by
            // up to 10 pixels.
            EXPECT_NEAR(xOf(view->sumAmount(), amount.width()), xOf(heading, heading->width()), 10);
        }
    };
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window.reset();
        stockSettle();
        windowSize = size;
        HDPurPage *page = openPurPage(); // made while the full list shows
        ASSERT_NE(page, nullptr);
        PurLogic *logic = page->logic();
        check(page, true, QStringLiteral("full list"));
        logic->goToDetail(logic->items()[0], 0, true);
        ASSERT_TRUE(testkit::waitUntil([&] { return !logic->isFullList() && !logic->detailLoading(); }));
        check(page, false, QStringLiteral("beside the bill"));
        shoot(QStringLiteral("pur_split_sum_%1x%2.png").arg(size.width()).arg(size.height()));

        // A page made while the bill is open, on the same controller.
        ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_pur"))));
        stockSettle();
        HDPurPage *later = topPage<HDPurPage>();
        ASSERT_TRUE(later && later != page);
        ASSERT_EQ(later->logic(), logic);
        check(later, false, QStringLiteral("made beside the bill"));
        // The later page was built in the split form, so this makes it show the full list for the
        // first time and checks that the bar takes the other ratio.
        logic->closeDetail();
        ASSERT_TRUE(testkit::waitUntil([&] { return logic->isFullList(); }));
        check(later, true, QStringLiteral("made beside the bill, then the full list"));
        shoot(QStringLiteral("pur_full_sum_%1x%2.png").arg(size.width()).arg(size.height()));
    }
}

TEST_F(StockBillPages, EditorTabsTotalsAndLeaveConfirmation)
{
    openWindow(QStringLiteral("/hd_pur"));
    stockBillLogic<PurLogic>(ports)->goToAddPur();
    stockSettle();
    HDPurEditPage *editor = topPage<HDPurEditPage>();
    ASSERT_NE(editor, nullptr);
    PurEditLogic *logic = editor->logic();
    // The editor loads its starting data after it opens. The buttons and labels are read once that
    // is done, because they depend on it.
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->isInitFinished(); }));
    EXPECT_EQ(editor->titleText(), QStringLiteral("新增进退货单"));
    EXPECT_FALSE(editor->clearButton()->isVisible());
    EXPECT_EQ(editor->payLabel()->text(), QStringLiteral("￥0.00"));
    EXPECT_EQ(editor->aiEntry()->text(), QStringLiteral("AI入库"));
    // The question mark beside the amount to pay explains it in a bubble.
    auto *question = editor->findChild<IPopUpFollowerView *>(QStringLiteral("purEditPayQuestion"));
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(question, Qt::LeftButton);
    stockSettle();
    ASSERT_NE(question->bubble(), nullptr);
    // The texts are gathered from the whole bubble, so the check does not depend on how the bubble
    // splits its content into labels.
    QStringList bubbleTexts;
    for (ICommonText *t : question->bubble()->findChildren<ICommonText *>())
        bubbleTexts << t->plainText();
    EXPECT_TRUE(bubbleTexts.contains(QStringLiteral("本单实付=进货金额-退货金额-优惠金额"))) << bubbleTexts.join('|').toStdString();
    shoot(QStringLiteral("pur_editor_pay_bubble.png"));
    question->hideBubble();
    stockSettle();
    // No line: the empty view under the headings, no totals bar.
    {
        // The argument picks the side: false for the purchase lines, true for the return lines.
        StockLineTable *table = editor->table(false);
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(table->isShowingEmpty());
        auto *heading = table->findChild<QWidget *>(QStringLiteral("stockLineHeading"));
        ASSERT_NE(heading, nullptr);
        EXPECT_TRUE(heading->isVisible());
        auto *empty = table->findChild<HdBillEmptyView *>();
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->isVisible());
        auto *total = editor->findChild<QWidget *>(QStringLiteral("purListTotal"));
        ASSERT_NE(total, nullptr);
        EXPECT_FALSE(total->isVisible());
    }
    shoot(QStringLiteral("pur_editor_empty.png"));

    // Back with an empty cart leaves at once.
    editor->goBack();
    stockSettle();
    EXPECT_EQ(topPage<HDPurEditPage>(), nullptr);
    // No question was noted, so the empty cart left through the direct path and not through a
    // confirmation that was answered with yes.
    EXPECT_TRUE(confirms.isEmpty());

    stockBillLogic<PurLogic>(ports)->goToAddPur();
    stockSettle();
    // The first editor is gone, so the page and controller pointers must both be fetched again
    // before use.
    editor = topPage<HDPurEditPage>();
    ASSERT_NE(editor, nullptr);
    logic = editor->logic();
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->isInitFinished(); }));
    EXPECT_TRUE(logic->products().isEmpty()); // the earlier editor's cart left with its route
    logic->changeCompany(demoSupplier());
    // One purchase line and, by its flag "f", one return line. The purchase comes to 10 x 3 = 30
    // and the return to 2 x 2.75 = 5.50, so 24.50 is left to pay.
    putPurCart(logic, {purLine(3001, 10, 3), purLine(3002, 2, 2.75, "f")});
    stockSettle();
    EXPECT_TRUE(editor->clearButton()->isVisible());
    ASSERT_NE(editor->table(false), nullptr);
    EXPECT_EQ(editor->table(false)->count(), 1);
    EXPECT_EQ(editor->table(true), nullptr); // the return list is built when its tab shows
    EXPECT_EQ(editor->totalLeft(false)->text(), QStringLiteral("进货数量共 10"));
    EXPECT_EQ(editor->totalRight(false)->text(), QStringLiteral("进货金额 ￥30.00"));
    EXPECT_EQ(editor->payLabel()->text(), QStringLiteral("￥24.50"));
    EXPECT_EQ(editor->supplierLabel()->text(), QStringLiteral("华东饮品批发"));
    shoot(QStringLiteral("pur_editor_purchase_tab.png"));

    // Switching the tab also changes the chooser's flag to "f", so goods chosen from now on are
    // added as returns.
    editor->tabBar()->setCurrentIndex(1);
    stockSettle();
    EXPECT_EQ(logic->tabIndex(), 1);
    EXPECT_EQ(logic->chooser()->flag, QStringLiteral("f"));
    EXPECT_EQ(editor->aiEntry()->text(), QStringLiteral("AI退货"));
    ASSERT_NE(editor->table(true), nullptr);
    EXPECT_EQ(editor->table(true)->count(), 1);
    EXPECT_EQ(editor->table(false), nullptr);
    // The line holds a quantity of 2 without a sign; the minus belongs to the total's text on the
    // return side.
    EXPECT_EQ(editor->totalLeft(true)->text(), QStringLiteral("退货数量共 -2"));
    EXPECT_EQ(editor->totalRight(true)->text(), QStringLiteral("退货金额 ￥ -5.50"));
    shoot(QStringLiteral("pur_editor_return_tab.png"));
    QTest::mouseClick(editor->aiEntry(), Qt::LeftButton);
    stockSettle();
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.last().arguments.routerKey, QStringLiteral("/ai_recognition_edit_v2"));
    // The flag has to travel with the request, so that lines recognised from here are known as
    // returns.
    const auto *ai = opened.last().arguments.paramsAs<AIRecognitionEditV2Send>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->flag, QStringLiteral("f"));
    EXPECT_EQ(ai->source, AISource::txt);
    EXPECT_TRUE(ai->content.isEmpty());
    // The opened page is left again, because the steps below need the editor on top.
    IRouter::pop();
    stockSettle();

    // First the refusal, then the consent: after a "no" the editor must still be there, and only
    // the second goBack may close it.
    answerConfirm = false;
    editor->goBack();
    EXPECT_EQ(confirms.value(0), QStringLiteral("单据未保存|单据尚未保存，确认要离开本页面吗？"));
    stockSettle();
    EXPECT_NE(topPage<HDPurEditPage>(), nullptr);
    answerConfirm = true;
    editor->goBack();
    stockSettle();
    EXPECT_EQ(topPage<HDPurEditPage>(), nullptr);
}

TEST_F(StockBillPages, TypedQuantityRefreshesTheLineSubtotalAndSaveChecksItsDigits)
{
    openWindow(QStringLiteral("/hd_pur"));
    stockBillLogic<PurLogic>(ports)->goToAddPur();
    stockSettle();
    HDPurEditPage *editor = topPage<HDPurEditPage>();
    ASSERT_NE(editor, nullptr);
    PurEditLogic *logic = editor->logic();
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->isInitFinished(); }));
    logic->changeCompany(demoSupplier());
    putPurCart(logic, {purLine(3001, 1, 20)});
    stockSettle();
    // The row's editors open over its price, quantity and subtotal cells.
    ASSERT_TRUE(editor->table(false)->rows()->editRow(0, 3));
    stockSettle();
    auto *qty = editor->findChild<QLineEdit *>(QStringLiteral("purQtyField"));
    auto *amount = editor->findChild<QLineEdit *>(QStringLiteral("purAmountField"));
    ASSERT_NE(qty, nullptr);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text(), QStringLiteral("20"));
    qty->setFocus();
    // Selecting the old text first makes the key replace the 1 instead of extending it to 12. The
    // subtotal is then 2 x 20 = 40.
    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("2"));
    stockSettle();
    EXPECT_EQ(amount->text(), QStringLiteral("40")); // the subtotal beside the typed quantity follows it
    EXPECT_EQ(editor->payLabel()->text(), QStringLiteral("￥40.00"));
    shoot(QStringLiteral("pur_editor_typed_qty.png"));

    // No sign: a minus is not taken.
    qty->selectAll();
    // The text is selected again, so a minus that was taken would have replaced the 2. The 2
    // staying in the field and on the line shows that the key was refused.
    QTest::keyClicks(qty, QStringLiteral("-"));
    stockSettle();
    EXPECT_EQ(qty->text(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(logic->products()[0].qty, 2);

    // Nine integer digits reach the line; saving names the eight the bill holds.
    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("123456789"));
    stockSettle();
    EXPECT_EQ(qty->text(), QStringLiteral("123456789"));
    // The field accepts nine digits and the line takes them at once; the limit of eight is applied
    // when the bill is saved. The refusal must come before anything is posted, which the count of
    // create requests shows.
    EXPECT_DOUBLE_EQ(logic->products()[0].qty, 123456789);
    logic->saveBill();
    EXPECT_EQ(toast(), QStringLiteral("商品数量整数部分最多支持8位请修改商品数量"));
    EXPECT_EQ(cloud.requestCount(kPurCreate), 0u);
}

TEST_F(StockBillPages, EditorUnitOptionsAndMaskingWithoutCostAndSupplierRights)
{
    SaleItem l = purLine(3001, 1, 0.9);
    Unit bottle;
    bottle.name = QStringLiteral("个");
    bottle.unit_index = 0;
    Unit box;
    box.name = QStringLiteral("箱");
    box.unit_index = 1;
    box.ratio_forward = 12;
    // The ratio reads whole, with at least one decimal.
    for (const auto &[ratio, text] : std::vector<std::pair<double, const char *>>{
             {12, "12.0"}, {2.5, "2.5"}, {0.123456789012, "0.123456789012"}, {1e-11, "0.00000000001"}}) {
        SCOPED_TRACE(text);
        box.ratio_forward = ratio;
        l.units = {bottle, box};
        // The unit with index 0 shows its name alone. The other adds how many of that unit it
        // holds, for example one box = 12.0.
        EXPECT_EQ(PurEditViews::unitOptions(l),
                  (QStringList{QStringLiteral("个"), QStringLiteral("箱（1箱 = ") + QString::fromLatin1(text) + QStringLiteral("个）")}));
    }

    // This clerk may change a bill but sees neither cost nor supplier, so the editor opens with
    // real figures that it has to hide.
    asStockClerk({AuthNumber::purSee, AuthNumber::purModify});
    openWindow(QStringLiteral("/hd_pur"));
    PurLogic *list = stockBillLogic<PurLogic>(ports);
    ASSERT_TRUE(testkit::waitUntil([list] { return !list->items().isEmpty(); }));
    openPurDetail(list, list->items()[0].id);
    list->toModifyThisBill();
    stockSettle();
    HDPurEditPage *editor = topPage<HDPurEditPage>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(testkit::waitUntil([editor] { return editor->logic()->isInitFinished(); }));
    stockSettle();
    EXPECT_EQ(editor->titleText(), QStringLiteral("修改进退货单"));
    EXPECT_EQ(editor->supplierLabel()->text(), QStringLiteral("****"));
    EXPECT_EQ(editor->payLabel()->text(), QStringLiteral("￥***"));
    // The preferential amount stays readable; only its edit needs the cost right.
    EXPECT_EQ(editor->discountLabel()->text(),
              QStringLiteral("优惠金额：") + INumber::formatCurrency(editor->logic()->preferentialAmt()));
    // Without the right the pencil is not built at all, so a caller has to expect null from
    // discountEdit().
    EXPECT_EQ(editor->discountEdit(), nullptr);
    const PurEditViews views = editor->views();
    // The columns count from zero: 2 is the price, 3 the quantity and 4 the subtotal. An empty
    // cellEditor means the cell cannot be opened for typing.
    const HDCommonListCell row = views.getItemData(editor->logic()->products()[0], 0);
    EXPECT_EQ(row.items[2].text, QStringLiteral("***"));
    EXPECT_FALSE(bool(row.items[2].cellEditor));
    EXPECT_EQ(row.items[4].text, QStringLiteral("***"));
    EXPECT_TRUE(bool(row.items[3].cellEditor)); // the quantity stays editable
}

// With the cost right the preferential amount's text and its pencil both open its input; without
// the right a tap on the text changes nothing.
TEST_F(StockBillPages, PreferentialAmountTakesTheTapOnItsTextAndPencil)
{
    struct Case {
        const char *name;
        bool seeCost;
        bool onPencil;
        double expected;
    };
    // The case without the right stands last because the clerk's rights stay in force for the rest
    // of the test; nothing in the loop gives the owner's back.
    for (const Case &c : {Case{"text", true, false, 5}, Case{"pencil", true, true, 5}, Case{"no right", false, false, 0}}) {
        SCOPED_TRACE(c.name);
        window.reset();
        stockSettle();
        if (!c.seeCost)
            asStockClerk({AuthNumber::purSee, AuthNumber::purAdd});
        // What the amount input will answer when it opens. It is 5 in the case without the right
        // as well, so an amount of 0 there shows that the input did not open.
        amountAnswer = 5;
        openWindow(QStringLiteral("/hd_pur"));
        stockBillLogic<PurLogic>(ports)->goToAddPur();
        stockSettle();
        HDPurEditPage *editor = topPage<HDPurEditPage>();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(testkit::waitUntil([editor] { return editor->logic()->isInitFinished(); }));
        QLabel *discount = editor->discountLabel();
        ASSERT_NE(discount, nullptr);
        // Both points are in the label's own coordinates, and the click goes to the label in both
        // cases. The pencil's geometry can be used as it is because it lies inside the label; the
        // other point is 8 pixels in, on the text.
        const QPoint at = c.onPencil ? editor->discountEdit()->geometry().center() : QPoint(8, discount->height() / 2);
        QTest::mouseClick(discount, Qt::LeftButton, {}, at);
        stockSettle();
        EXPECT_DOUBLE_EQ(editor->logic()->preferentialAmt(), c.expected);
        EXPECT_EQ(discount->text(), QStringLiteral("优惠金额：") + INumber::formatCurrency(c.expected));
        if (editor->discountEdit()) {
            stockSettle();
            // The pencil stands after the amount, never over its last digit, and beside it.
            const int textEnd = discount->fontMetrics().horizontalAdvance(discount->text());
            EXPECT_GE(editor->discountEdit()->geometry().left(), textEnd);
            EXPECT_LE(editor->discountEdit()->geometry().left(), textEnd + 8);
        }
    }
}

// A tap on a line's unit opens its unit choice: every unit by its label, the current one in the
// accent colour; the unit tapped there takes its purchase price and code.
TEST_F(StockBillPages, UnitCellOpensTheChoiceAndTheTappedUnitTakesItsPrice)
{
    SaleItem l = purLine(3001, 2, 0.9);
    Unit bottle;
    bottle.name = QStringLiteral("瓶");
    bottle.unit_index = 0;
    Unit box;
    box.name = QStringLiteral("箱");
    box.unit_index = 1;
    box.ratio_forward = 24;
    l.units = {bottle, box};
    // One price entry for each unit, matched by unit_index. Each has its own code and purchase
    // price, so taking the wrong entry would show in both fields.
    PrcItem p0;
    p0.unit_index = 0;
    p0.code = QStringLiteral("6952601815900");
    p0.pur_prc = 0.9;
    PrcItem p1;
    p1.unit_index = 1;
    p1.code = QStringLiteral("6983016613188");
    p1.pur_prc = 20;
    l.prcs = {p0, p1};

    for (const QSize &size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window.reset();
        stockSettle();
        windowSize = size;
        openWindow(QStringLiteral("/hd_pur"));
        stockBillLogic<PurLogic>(ports)->goToAddPur();
        stockSettle();
        HDPurEditPage *editor = topPage<HDPurEditPage>();
        ASSERT_NE(editor, nullptr);
        PurEditLogic *logic = editor->logic();
        ASSERT_TRUE(testkit::waitUntil([logic] { return logic->isInitFinished(); }));
        logic->changeCompany(demoSupplier());
        // The second line has a single unit and serves as the counterpart: it must show plain text
        // where the first shows a choice box.
        putPurCart(logic, {l, purLine(3002, 1, 2)});
        stockSettle();
        StockLineTable *table = editor->table(false);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rows()->row(0).items[1].text, QStringLiteral("瓶"));

        QListView *lv = table->list()->listView();
        // The unit is painted, not a widget, so the spot to tap is worked out from the row's
        // rectangle and its second column.
        const QRect visual = lv->visualRect(table->list()->model()->index(0, 0));
        const QRect unitCell = table->rows()->row(0).cellRects(visual)[1];
        // The line of two units shows its unit in a choice box; the line of one shows plain text.
        {
            const QImage shot = lv->viewport()->grab().toImage();
            // Walks along the middle of a cell and counts pixels in the border colour. A box is
            // crossed at its left and right edge, which gives at least 2; plain text without a box
            // gives 0.
            auto boxEdges = [&shot](const QRect &cell) {
                int n = 0;
                const int y = cell.center().y();
                for (int x = cell.left(); x <= cell.right(); ++x)
                    if (shot.pixelColor(x, y) == IColors::c_border_color())
                        ++n;
                return n;
            };
            const QRect single = table->rows()->row(1).cellRects(lv->visualRect(table->list()->model()->index(1, 0)))[1];
            const QRect box = stockviews::choiceRect(unitCell);
            EXPECT_TRUE(unitCell.contains(box));
            EXPECT_GE(boxEdges(unitCell), 2);
            EXPECT_EQ(boxEdges(single), 0);
        }
        // The list paints these cells itself, so the click is sent to its viewport at the cell's
        // centre.
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, unitCell.center());
        stockSettle();
        // The choice is a window of its own, not a child of the test's window, so it is searched
        // for among the application's top-level widgets. The visibility check skips a choice that
        // was closed earlier but not yet deleted.
        QWidget *choice = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("purUnitChoice") && w->isVisible())
                choice = w;
        ASSERT_NE(choice, nullptr);
        const QList<QLabel *> options = choice->findChildren<QLabel *>(QStringLiteral("purUnitOption"));
        ASSERT_EQ(options.size(), 2);
        EXPECT_EQ(options[0]->text(), QStringLiteral("瓶"));
        EXPECT_EQ(options[1]->text(), QStringLiteral("箱（1箱 = 24.0瓶）"));
        // The accent colour marks the unit the line has now, before anything is tapped.
        EXPECT_EQ(options[0]->palette().color(QPalette::WindowText), IColors::c_main_default());
        EXPECT_EQ(options[1]->palette().color(QPalette::WindowText), QColor(Qt::black));
        // The choice floats over the window: its picture is its own.
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        EXPECT_TRUE(testkit::savePicture(choice->grab(), dir + QStringLiteral("/pur_editor_unit_choice_%1x%2.png").arg(size.width()).arg(size.height())));

        QTest::mouseClick(options[1], Qt::LeftButton);
        stockSettle();
        EXPECT_EQ(logic->products()[0].unit_name, QStringLiteral("箱"));
        // Name, code and price must change together. Changing the unit leaves the quantity at 2,
        // so the bill becomes 2 x 20 + 1 x 2 = 42.
        EXPECT_EQ(logic->products()[0].bar_code, QStringLiteral("6983016613188"));
        EXPECT_DOUBLE_EQ(logic->products()[0].prc, 20);
        EXPECT_DOUBLE_EQ(logic->billAmount, 42); // 2 cases at 20 and the single-unit line's 2
        // The table is asked again for its row, to show that the painted text follows the cart.
        EXPECT_EQ(editor->table(false)->rows()->row(0).items[1].text, QStringLiteral("箱"));
        shoot(QStringLiteral("pur_editor_unit_chosen_%1x%2.png").arg(size.width()).arg(size.height()));
    }
}

namespace {
// Pixels of the main colour in what a widget shows (the stepper icons are the only ones in a
// line table).
int mainColourPixels(QWidget *w)
{
    const QImage shot = w->grab().toImage();
    const QColor main = IColors::c_main_default();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Each channel may be off by up to 23, so that the smoothed edges of an icon count as
            // well as its solid parts.
            if (std::abs(c.red() - main.red()) < 24 && std::abs(c.green() - main.green()) < 24 && std::abs(c.blue() - main.blue()) < 24)
                ++n;
        }
    return n;
}
} // namespace

// The purchase and stocktake lines' quantity steppers show their minus and plus icons in the
// main colour, at both window sizes.
TEST_F(StockBillPages, LineSteppersShowTheirIconsAtBothWindowSizes)
{
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window.reset();
        stockSettle();
        windowSize = size;
        openWindow(QStringLiteral("/hd_pur"));
        stockBillLogic<PurLogic>(ports)->goToAddPur();
        stockSettle();
        HDPurEditPage *pur = topPage<HDPurEditPage>();
        ASSERT_NE(pur, nullptr);
        ASSERT_TRUE(testkit::waitUntil([pur] { return pur->logic()->isInitFinished(); }));
        pur->logic()->changeCompany(demoSupplier());
        putPurCart(pur->logic(), {purLine(3001, 10, 3)});
        stockSettle();
        // The threshold asks for more than a few stray pixels; a table whose icons failed to load
        // would show next to none in this colour.
        EXPECT_GT(mainColourPixels(pur->table(false)), 60);
        shoot(QStringLiteral("pur_editor_steppers_%1x%2.png").arg(size.width()).arg(size.height()));

        // Opening the stocktake editor replaces the window, so the purchase editor's pointer must
        // not be used after this.
        HDPddEditPage *pdd = openPddEditorWith({countedWater(5)});
        ASSERT_NE(pdd, nullptr);
        ASSERT_EQ(pdd->logic()->products().size(), 1);
        EXPECT_GT(mainColourPixels(pdd->table()), 60);
        shoot(QStringLiteral("pdd_editor_steppers_%1x%2.png").arg(size.width()).arg(size.height()));
    }
}

// Both editors' line tables: the heading and every row share one set of columns, the quantity's
// stepper fills its wide column, and a finger on its minus, plus or number does what it shows.
TEST_F(StockBillPages, EditorLineColumnsAndTheirSteppers)
{
    // A column has either a fixed width in pixels or a share of what is left. Where width is set,
    // flex is not compared.
    struct Column {
        QString title;
        int flex;
        std::optional<double> width;
    };
    const QList<Column> pur = {{QStringLiteral("商品名称/条码"), 5, {}}, {QStringLiteral("单位"), 2, {}}, {QStringLiteral("单价"), 2, {}},
                               {QStringLiteral("数量"), 5, {}},          {QStringLiteral("小计"), 2, {}}, {QString(), 1, {}}};
    // The book stock and the difference are fixed at 80 and the last column at 30, so the flexible
    // columns share the remainder 5:2:5 and the count keeps a wide cell.
    const QList<Column> pdd = {{QStringLiteral("商品名称/条码"), 5, {}}, {QStringLiteral("单位"), 2, {}},
                               {QStringLiteral("账面库存"), 1, 80},      {QStringLiteral("实际库存"), 5, {}},
                               {QStringLiteral("盈亏数量"), 1, 80},      {QString(), 1, 30}};
    // The table's heading and its first row against the columns, and the stepper's wide column.
    auto checkTable = [](StockLineTable *table, const QList<Column> &want) {
        auto *heading = table->findChild<CommonListTitleView *>(QStringLiteral("stockLineHeading"));
        ASSERT_NE(heading, nullptr);
        const HDCommonListCell row = table->rows()->row(0);
        ASSERT_EQ(heading->columns().size(), want.size());
        ASSERT_EQ(row.items.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(heading->columns()[i].title, want[i].title);
            // The heading and the first row go through the same comparison, so the two cannot
            // drift apart while each looks plausible alone.
            for (const CommonListItem &c : {heading->columns()[i], row.items[i]}) {
                EXPECT_EQ(c.width, want[i].width);
                if (!want[i].width) {
                    EXPECT_EQ(c.flex, want[i].flex);
                }
            }
        }
        QListView *lv = table->list()->listView();
        const QRect visual = lv->visualRect(table->list()->model()->index(0, 0));
        const QRect qty = row.cellRects(visual)[3];
        // The heading's columns are laid out inside 12 pixels of padding at each side. Running the
        // shared layout function over that inner rectangle gives the place where the row's
        // quantity cell has to stand.
        const QRect headingQty = HDCommonListItemCell::layout(heading->columns(), heading->rect().adjusted(12, 0, -12, 0))[3];
        EXPECT_EQ(qty.left(), headingQty.left() + visual.left());
        EXPECT_EQ(qty.width(), headingQty.width());
        const QRect box = stepperOf(table, 0);
        EXPECT_TRUE(qty.contains(box));
        // A narrower box would bring the tap points at its ends too near the number in the middle.
        EXPECT_GE(box.width(), 120); // room for both buttons and the number between them
    };

    openWindow(QStringLiteral("/hd_pur"));
    stockBillLogic<PurLogic>(ports)->goToAddPur();
    stockSettle();
    HDPurEditPage *editor = topPage<HDPurEditPage>();
    ASSERT_NE(editor, nullptr);
    PurEditLogic *logic = editor->logic();
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->isInitFinished(); }));
    logic->changeCompany(demoSupplier());
    putPurCart(logic, {purLine(3001, 10, 3)});
    stockSettle();
    {
        SCOPED_TRACE("purchase");
        checkTable(editor->table(false), pur);
    }
    // The steps are followed on the line itself: 10 goes to 11, and two taps on minus bring it to
    // 9. The total under the table has to read 9 as well.
    tapStepper(editor->table(false), 0, stockviews::StepperPart::plus);
    EXPECT_DOUBLE_EQ(logic->products()[0].qty, 11);
    tapStepper(editor->table(false), 0, stockviews::StepperPart::minus);
    tapStepper(editor->table(false), 0, stockviews::StepperPart::minus);
    EXPECT_DOUBLE_EQ(logic->products()[0].qty, 9);
    EXPECT_EQ(editor->totalLeft(false)->text(), QStringLiteral("进货数量共 9"));
    // The number opens the line's own stepper over the painted one, its minus and plus working.
    tapStepper(editor->table(false), 0, stockviews::StepperPart::field);
    // After the tap a real control lies over the painted stepper. The painted box is still
    // measured below, to check that the control covers it and the row does not seem to jump.
    auto *purStepper = editor->findChild<QWidget *>(QStringLiteral("purQtyEditor"));
    ASSERT_NE(purStepper, nullptr);
    auto *purCell = purStepper->findChild<IAddSubInputCell *>(QStringLiteral("purQtyStepper"));
    ASSERT_NE(purCell, nullptr);
    {
        // Over the painted stepper, as wide, centred on it, and the whole add-subtract row shown.
        const QRect painted = stepperOf(editor->table(false), 0);
        EXPECT_EQ(purStepper->geometry().left(), painted.left());
        EXPECT_EQ(purStepper->width(), painted.width());
        EXPECT_LE(std::abs(purStepper->geometry().center().y() - painted.center().y()), 1);
        EXPECT_GE(purStepper->height(), purCell->minimumSizeHint().height());
    }
    auto *field = editor->findChild<QLineEdit *>(QStringLiteral("purQtyField"));
    ASSERT_NE(field, nullptr);
    // The field found by its name is the very one inside the stepper, so typing and the buttons
    // work on the same number.
    EXPECT_EQ(field, purCell->field()->textController);
    EXPECT_TRUE(field->hasFocus());
    shoot(QStringLiteral("pur_editor_stepper_field.png"));
    // Two clicks on plus raise the quantity by one: the first ends the typing, which leaves the 9
    // as it was, and the second steps to 10.
    QTest::mouseClick(purCell->field()->addButton(), Qt::LeftButton); // ends the typing the focus emptied
    stockSettle();
    QTest::mouseClick(purCell->field()->addButton(), Qt::LeftButton);
    stockSettle();
    EXPECT_DOUBLE_EQ(logic->products()[0].qty, 10);
    // The stepper's own limits: its messages, the line unchanged.
    struct Limit {
        const char *name;
        double qty;
        stockviews::StepperPart part;
        QString toast;
        // The quantity expected afterwards; -1 is a mark that the line is expected to be gone, not
        // a quantity.
        double after;
    };
    const Limit limits[] = {
        {"a fraction goes to nothing", 0.5, stockviews::StepperPart::minus, QString(), -1},
        {"no more than the field holds", 999999999, stockviews::StepperPart::plus, QStringLiteral("不能大于"), 999999999},
    };
    for (const Limit &l : limits) {
        SCOPED_TRACE(l.name);
        // Closes the message of the previous case, so that a box found after the tap belongs to
        // this one.
        LoadingManager::dismiss();
        putPurCart(logic, {purLine(3001, l.qty, 3)});
        stockSettle();
        tapStepper(editor->table(false), 0, l.part);
        stockSettle();
        const auto &box = LoadingManager::currentBox();
        EXPECT_TRUE((box ? box->text : QString()).startsWith(l.toast)) << (box ? box->text.toStdString() : "");
        if (l.after < 0) {
            EXPECT_TRUE(logic->products().isEmpty()); // 0 deletes the line
        } else {
            ASSERT_EQ(logic->products().size(), 1);
            EXPECT_DOUBLE_EQ(logic->products()[0].qty, l.after);
        }
    }

    // A count of 0.4 shows how minus treats a fraction: it stops at 0 first instead of going to
    // -0.6, and the next tap gives -1. A count may go below zero, while in the purchase editor a
    // line that reaches zero is removed.
    HDPddEditPage *pddEditor = openPddEditorWith({countedWater(0.4)});
    ASSERT_NE(pddEditor, nullptr);
    {
        SCOPED_TRACE("stocktake");
        checkTable(pddEditor->table(), pdd);
    }
    PddEditLogic *e = pddEditor->logic();
    tapStepper(pddEditor->table(), 0, stockviews::StepperPart::minus);
    EXPECT_DOUBLE_EQ(e->products()[0].actual_qty, 0);
    tapStepper(pddEditor->table(), 0, stockviews::StepperPart::minus);
    EXPECT_DOUBLE_EQ(e->products()[0].actual_qty, -1);
    tapStepper(pddEditor->table(), 0, stockviews::StepperPart::plus);
    EXPECT_DOUBLE_EQ(e->products()[0].actual_qty, 0);
    // The row's stepper is the add-subtract control itself, standing whole and centred in its
    // cell before anything is tapped; the number takes the focus.
    StockLineTable *pddTable = pddEditor->table();
    // Taken before the number is tapped: the control is already in its cell, unlike the purchase
    // row, where it appears with the tap.
    auto *stepper = pddTable->rows()->cellWidget(0, 3);
    ASSERT_NE(stepper, nullptr);
    EXPECT_EQ(stepper->objectName(), QStringLiteral("pddActualEditor"));
    auto *cell = rowStepper(pddTable, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->objectName(), QStringLiteral("pddActualStepper"));
    {
        QListView *lv = pddTable->list()->listView();
        const QRect visual = lv->visualRect(pddTable->list()->model()->index(0, 0));
        const QRect qty = pddTable->rows()->row(0).cellRects(visual)[3];
        EXPECT_TRUE(qty.contains(stepper->geometry()));
        // The centres may differ by 3 pixels across and 1 down. The minimum height that follows
        // makes sure the buttons are not squeezed.
        EXPECT_LE(std::abs(stepper->geometry().center().x() - qty.center().x()), 3);
        EXPECT_LE(std::abs(stepper->geometry().center().y() - qty.center().y()), 1);
        EXPECT_GE(stepper->height(), cell->minimumSizeHint().height());
        EXPECT_TRUE(stepper->isVisible());
    }
    tapStepper(pddTable, 0, stockviews::StepperPart::field);
    EXPECT_TRUE(cell->field()->textController->hasFocus());
    shoot(QStringLiteral("pdd_editor_stepper_field.png"));
    // A tap on plus first ends the typing in the field its focus emptied; the next one steps.
    QTest::mouseClick(cell->field()->addButton(), Qt::LeftButton);
    stockSettle();
    // Ending the typing puts the last count back into the emptied field with two decimals; the
    // count itself has not moved yet.
    EXPECT_EQ(cell->field()->textController->text(), QStringLiteral("0.00"));
    QTest::mouseClick(cell->field()->addButton(), Qt::LeftButton);
    stockSettle();
    EXPECT_DOUBLE_EQ(e->products()[0].actual_qty, 1);
    EXPECT_EQ(cell->field()->textController->text(), QStringLiteral("1.00"));
}

// The count field empties when it takes focus; each typed change is the count at once, the input
// rule refuses what it does not allow, and a field left empty shows the last input formatted.
TEST_F(StockBillPages, StocktakeCountFieldEmptiesOnFocusAndShowsTheLastInputWhenLeftEmpty)
{
    struct Case {
        const char *typed;
        double count;  // while the field still has focus, and after
        QString shown; // once it has given up focus
    };
    // Characters are refused one at a time while typing. Of "1.234" the last key is dropped and
    // 1.23 stays; of "123456789" the ninth digit is dropped. Nothing typed keeps the 0.4 the line
    // began with.
    const QList<Case> cases = {
        {"4", 4, QStringLiteral("4.00")},
        {"", 0.4, QStringLiteral("0.40")},
        {"-1.5", -1.5, QStringLiteral("-1.50")},
        {"1.234", 1.23, QStringLiteral("1.23")},     // the third decimal is refused
        {"123456789", 12345678, QStringLiteral("12345678.00")}, // so is a ninth integer digit
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case gets a new editor, so it starts from 0.4 and not from the count the case
        // before left.
        HDPddEditPage *editor = openPddEditorWith({countedWater(0.4)});
        ASSERT_NE(editor, nullptr);
        PddEditLogic *e = editor->logic();
        tapStepper(editor->table(), 0, stockviews::StepperPart::field);
        auto *field = editor->findChild<QLineEdit *>(QStringLiteral("pddActualField"));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->hasFocus());
        EXPECT_EQ(field->text(), QString()) << "emptied on focus";
        EXPECT_DOUBLE_EQ(e->products()[0].actual_qty, 0.4) << "focus alone changes nothing";
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        stockSettle();
        // Checked before Return is pressed: the count changes with each key, not when the field is
        // left. The text is formatted later, when the focus goes.
        EXPECT_DOUBLE_EQ(e->products()[0].actual_qty, c.count);
        QTest::keyClick(field, Qt::Key_Return);
        stockSettle();
        EXPECT_FALSE(field->hasFocus());
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_DOUBLE_EQ(e->products()[0].actual_qty, c.count);
        // The difference is taken against the book quantity 0.4, so a count of 4 gives 3.6 and one
        // of -1.5 gives -1.9.
        EXPECT_EQ(editor->difLabel()->text(), stockviews::signedQty(c.count - 0.4, 2));
    }
    // The open stepper, with a long remark beside it, at both window sizes.
    remarkAnswer = QStringLiteral("年终盘点，仓库二楼货架全部清点，含退货区与样品区的所有商品").repeated(4);
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        windowSize = size;
        HDPddEditPage *editor = openPddEditorWith({countedWater(2)});
        ASSERT_NE(editor, nullptr);
        // The remark input is answered with remarkAnswer, which therefore has to be filled before
        // this call.
        editor->logic()->gotoInputRemark();
        tapStepper(editor->table(), 0, stockviews::StepperPart::field);
        QTest::keyClicks(editor->findChild<QLineEdit *>(QStringLiteral("pddActualField")), QStringLiteral("3"));
        stockSettle();
        PddRemarkView *remark = editor->remarkView();
        EXPECT_TRUE(remark->shownText().endsWith(QStringLiteral("…")));
        QWidget *left = editor->findChild<QWidget *>(QStringLiteral("pddEditLeft"));
        ASSERT_NE(left, nullptr);
        // The icon's right edge is mapped into the left pane. A long remark must be shortened to
        // leave it room instead of pushing it out.
        EXPECT_LE(remark->icon()->mapTo(left, QPoint(remark->icon()->width(), 0)).x(), left->width()) << "the icon stays in the pane";
        shoot(QStringLiteral("pdd_editor_stepper_open_%1x%2.png").arg(size.width()).arg(size.height()));
    }
}

// Both editors' goods cells: the picture, then the name on up to two lines, and under it the
// purchase line's code (its spec code before its bar code) then its spec names in their tag, or
// the stocktake line's spec names in their tag then its bar code; a text left empty takes no
// room. Each row is as high as its texts, none of them overlaps another or is cut off, the
// steppers of a tall row still count, and painting the rows again lays nothing out.
// Both editors empty (the empty state under the headings) and the purchase editor with its line's
// stepper open, at both window sizes.
TEST_F(StockBillPages, EditorsEmptyAndWithTheOpenStepperAtBothSizes)
{
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        // One ending for the four pictures of a round, so each size keeps files of its own.
        const QString suffix = QStringLiteral("_%1x%2.png").arg(size.width()).arg(size.height());
        windowSize = size;
        window.reset();
        stockSettle();
        openWindow(QStringLiteral("/hd_pur"));
        stockBillLogic<PurLogic>(ports)->goToAddPur();
        stockSettle();
        HDPurEditPage *editor = topPage<HDPurEditPage>();
        ASSERT_NE(editor, nullptr);
        PurEditLogic *logic = editor->logic();
        ASSERT_TRUE(testkit::waitUntil([logic] { return logic->isInitFinished(); }));
        EXPECT_TRUE(editor->table(false)->isShowingEmpty());
        shoot(QStringLiteral("pur_editor_empty_state") + suffix);
        logic->changeCompany(demoSupplier());
        // The remark is held both by the controller and by its bill, so the two are set to the
        // same text.
        logic->remark = QStringLiteral("周三到货");
        logic->pur.base.remark = QStringLiteral("周三到货");
        putPurCart(logic, {purLine(3001, 3, 2.5)});
        stockSettle();
        // The number is tapped, not a button, because that is what turns the painted stepper into
        // the open control shown in the second picture.
        tapStepper(editor->table(false), 0, stockviews::StepperPart::field);
        stockSettle();
        ASSERT_NE(editor->findChild<IAddSubInputCell *>(QStringLiteral("purQtyStepper")), nullptr);
        shoot(QStringLiteral("pur_editor_open_stepper") + suffix);

        // The purchase window is dropped here; the editor and its controller from above must not
        // be touched from this point on.
        window.reset();
        stockSettle();
        openWindow(QStringLiteral("/hd_pdd"));
        stockBillLogic<PddLogic>(ports)->goToAddPdd();
        stockSettle();
        HDPddEditPage *pdd = topPage<HDPddEditPage>();
        ASSERT_NE(pdd, nullptr);
        EXPECT_TRUE(pdd->isShowingEmpty());
        shoot(QStringLiteral("pdd_editor_empty_state") + suffix);
    }
}

TEST_F(StockBillPages, EditorGoodsCellsStackTheirTextsAndRowsFollowThem)
{
    // Twelve characters repeated six times make 72, far more than two lines hold at either window
    // size, so the limit of two lines is reached in both.
    const QString longName = QStringLiteral("有机高山乌龙茶特级礼盒装").repeated(6);
    const QString longSpec = QStringLiteral("颜色:深红;尺码:XXL;款式:加厚;").repeated(6);
    // nameLines and specLines are the lines a text is expected to take, where 0 means that it is
    // empty and must leave no gap.
    struct Case {
        const char *what;
        QString name, spec, specCode, bar;
        int nameLines, specLines;
        QString purCode; // the purchase line's code; the stocktake line shows its bar code
    };
    // Each case isolates one rule: the two-line limit for the name, the spec code winning over the
    // bar code on a purchase line, a spec text long enough for two lines, and a line with neither
    // spec nor code.
    const QList<Case> cases = {
        {"long name", longName, {}, {}, QStringLiteral("6901234567890"), 2, 0, QStringLiteral("6901234567890")},
        {"spec code before bar code", QStringLiteral("矿泉水"), QStringLiteral("500ml"), QStringLiteral("SP-500"),
         QStringLiteral("6901234567891"), 1, 1, QStringLiteral("SP-500")},
        {"long spec names", QStringLiteral("运动袜"), longSpec, {}, QStringLiteral("6901234567892"), 1, 2,
         QStringLiteral("6901234567892")},
        {"no spec and no code", QStringLiteral("散装花生"), {}, {}, {}, 1, 0, {}},
    };
    // A table's rows against the cases: the parts in their order, their lines, where they stand.
    // parts: the case's texts in the order the editor shows them.
    auto checkRows = [&](StockLineTable *table, const QList<CommonListItem> &columns,
                         const std::function<stockviews::GoodsCell(int)> &cell,
                         const std::function<QList<std::pair<QString, int>>(const Case &)> &parts) {
        QListView *lv = table->list()->listView();
        const int rowWidth = lv->viewport()->width();
        // The width left for the texts follows from the columns and the viewport, so the number of
        // lines is checked for the real window size.
        const int width = stockviews::goodsTextsWidth(columns, rowWidth);
        int bottom = 0;
        for (int i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            // An empty store for each row makes goodsTexts lay the texts out anew, independent of
            // what the table has already kept.
            stockviews::GoodsTextRows fresh;
            const TextStack &texts = stockviews::goodsTexts(fresh, 0, width, cell(i));
            const QList<std::pair<QString, int>> want = parts(cases[i]);
            int prevBottom = -1;
            for (int k = 0; k < want.size(); ++k) {
                SCOPED_TRACE(k);
                EXPECT_EQ(texts.block(k).plainText(), want[k].first);
                EXPECT_EQ(texts.lines(k), want[k].second);
                const QRect r = texts.rect(k);
                // An empty text has an empty rectangle and is skipped. prevBottom stays as it is,
                // and the next text is compared with the last one that really shows.
                if (r.isEmpty())
                    continue;
                EXPECT_GT(r.top(), prevBottom) << "overlaps the text above it";
                EXPECT_LE(r.right(), width - 1) << "wider than the cell";
                prevBottom = r.bottom();
            }
            const QRect row = lv->visualRect(table->list()->model()->index(i, 0));
            // Each row must begin where the one before ended. A wrong height in any row would show
            // as a gap or an overlap in the next.
            EXPECT_EQ(row.top(), bottom) << "rows follow each other";
            bottom = row.bottom() + 1;
            EXPECT_EQ(row.height(), stockviews::goodsRowHeight(texts));
            EXPECT_LE(texts.height() + 2 * HDCommonListCell::kDefaultPadding, row.height()) << "texts cut off";
            // Up to two lines of name and spec fit into the least height; the code line is already
            // allowed for. The first two cases add up to 2, the third to 1 + 2 = 3, and so only
            // that row has to grow.
            if (cases[i].nameLines + cases[i].specLines <= 2)
                EXPECT_EQ(row.height(), stockviews::kEditorRowLeast) << "a short line keeps the least height";
            else
                EXPECT_GT(row.height(), stockviews::kEditorRowLeast);
            // The stepper stands whole in its cell of a row of any height.
            const QRect qty = table->rows()->row(i).cellRects(row).value(3);
            // The stepper is measured in the row's actual rectangle, so the tall row shows whether
            // it is still whole there.
            EXPECT_TRUE(qty.contains(stepperOf(table, i)));
        }
        // Drawn from the kept texts: the last line of the tallest row has ink inside the row,
        // and painting again lays nothing out.
        const QImage shot = lv->viewport()->grab().toImage();
        // Row 2 is the one with the long spec names, the single case that grows beyond the least
        // height.
        const QRect tall = lv->visualRect(table->list()->model()->index(2, 0));
        const QRect goods = HDCommonListItemCell::contentRect(table->rows()->row(2).cellRects(tall).value(0), false);
        int ink = 0;
        // Looks at a band 14 pixels high just above the bottom padding, to the right of the
        // picture. The last text line has to leave dark pixels there; a row measured too low would
        // lose that line.
        for (int y = tall.bottom() - HDCommonListCell::kDefaultPadding - 14; y < tall.bottom() - HDCommonListCell::kDefaultPadding; ++y)
            for (int x = goods.left() + stockviews::kGoodsPicture + 8; x < goods.right(); ++x)
                if (qGray(shot.pixel(x, y)) < 200)
                    ++ink;
        EXPECT_GT(ink, 20) << "the last text line of the tall row";
        EXPECT_EQ(lv->viewport()->grab().toImage(), shot);
        // The rows themselves (not the controls standing in their cells, which draw their own text).
        QImage rows(lv->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        // The flag for drawing children is left out, so the list's own painting is measured
        // without the controls standing in the rows.
        lv->viewport()->render(&rows, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        // Read after a first full painting, when the texts have been laid out. A rise during the
        // second would mean that every repaint does the work again.
        const long shaped = testkit::textShapings();
        lv->viewport()->render(&rows, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        EXPECT_EQ(testkit::textShapings(), shaped) << "painted again, nothing is laid out";
    };

    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window.reset();
        stockSettle();
        windowSize = size;
        openWindow(QStringLiteral("/hd_pur"));
        stockBillLogic<PurLogic>(ports)->goToAddPur();
        stockSettle();
        HDPurEditPage *pur = topPage<HDPurEditPage>();
        ASSERT_NE(pur, nullptr);
        ASSERT_TRUE(testkit::waitUntil([pur] { return pur->logic()->isInitFinished(); }));
        pur->logic()->changeCompany(demoSupplier());
        QList<SaleItem> lines;
        for (int i = 0; i < cases.size(); ++i) {
            // Neighbouring ids keep the lines apart, and the texts then overwrite what the helper
            // filled in.
            SaleItem l = purLine(3001 + i, 10, 3);
            l.product_name = cases[i].name;
            l.spec_detail_names = cases[i].spec;
            l.spec_code = cases[i].specCode;
            l.bar_code = cases[i].bar;
            lines << l;
        }
        putPurCart(pur->logic(), lines);
        stockSettle();
        StockLineTable *purTable = pur->table(false);
        ASSERT_EQ(purTable->count(), cases.size());
        {
            SCOPED_TRACE("purchase");
            checkRows(
                purTable, PurEditViews::headingColumns(),
                [pur](int i) { return PurEditViews::goodsCell(pur->logic()->products()[i]); },
                [](const Case &c) {
                    // The purchase cell has the code before the spec names. The code's expected
                    // count is 0 lines when there is none.
                    return QList<std::pair<QString, int>>{{c.name, c.nameLines},
                                                          {c.purCode, c.purCode.isEmpty() ? 0 : 1},
                                                          {c.spec, c.specLines}};
                });
        }
        // The plus of the tall row counts its line.
        tapStepper(purTable, 2, stockviews::StepperPart::plus);
        EXPECT_DOUBLE_EQ(pur->logic()->products()[2].qty, 11);
        // Marked short of stock (as the save's check marks it), a line keeps its count and its
        // texts: the save's own alert names the shortage, the row adds nothing.
        QListView *purRows = purTable->list()->listView();
        // Asks the list for the rectangle each time, since a stored one would miss the layout this
        // part is waiting for.
        const auto rowRect = [purTable, purRows](int i) { return purRows->visualRect(purTable->list()->model()->index(i, 0)); };
        const int secondTop = rowRect(1).top();
        // Set in the cart itself, so the editor is told of the change as it would be by the save's
        // check. Lines keep their order, so index 0 is still the first case.
        pur->logic()->chooser()->selectedProducts.update([](QList<SaleItem> &cart) { cart[0].is_short_stock = true; });
        stockviews::GoodsTextRows fresh;
        const stockviews::GoodsCell shortCell = PurEditViews::goodsCell(pur->logic()->products()[0]);
        EXPECT_FALSE(shortCell.texts.contains(QStringLiteral("库存不足")));
        const TextStack &texts =
            stockviews::goodsTexts(fresh, 0, stockviews::goodsTextsWidth(PurEditViews::headingColumns(), purRows->viewport()->width()),
                                   shortCell);
        // The list measures a row's height when asked and places the rows after it when laid out.
        EXPECT_TRUE(testkit::waitUntil([&] { return rowRect(1).top() == rowRect(0).bottom() + 1; }));
        EXPECT_EQ(rowRect(0).height(), stockviews::goodsRowHeight(texts));
        // The second row must not move when the first is marked; an added warning line would have
        // pushed it down.
        EXPECT_EQ(rowRect(1).top(), secondTop);
        shoot(QStringLiteral("pur_editor_goods_cells_%1x%2.png").arg(size.width()).arg(size.height()));

        QList<PddItem> counted;
        for (int i = 0; i < cases.size(); ++i) {
            PddItem line;
            line.id = line.product_id = 3001 + i;
            // The same rule as elsewhere in the demo goods: 3001 has 30010.
            line.product_sku_id = line.product_id * 10;
            line.product_name = cases[i].name;
            line.spec_detail_names = cases[i].spec;
            line.spec_code = cases[i].specCode;
            line.bar_code = cases[i].bar;
            line.unit_name = QStringLiteral("瓶");
            line.current_qty = line.actual_qty = 5;
            counted << line;
        }
        HDPddEditPage *pdd = openPddEditorWith(counted);
        ASSERT_NE(pdd, nullptr);
        StockLineTable *pddTable = pdd->table();
        ASSERT_EQ(pddTable->count(), cases.size());
        {
            SCOPED_TRACE("stocktake");
            checkRows(
                pddTable, PddEditViews::headingColumns(),
                [pdd](int i) { return PddEditViews::goodsCell(pdd->logic()->products()[i]); },
                [](const Case &c) {
                    // The stocktake cell puts the spec names before the code and shows the bar
                    // code even where a spec code exists, the reverse of the purchase cell.
                    return QList<std::pair<QString, int>>{
                        {c.name, c.nameLines}, {c.spec, c.specLines}, {c.bar, c.bar.isEmpty() ? 0 : 1}};
                });
        }
        tapStepper(pddTable, 2, stockviews::StepperPart::minus);
        EXPECT_DOUBLE_EQ(pdd->logic()->products()[2].actual_qty, 4);
        shoot(QStringLiteral("pdd_editor_goods_cells_%1x%2.png").arg(size.width()).arg(size.height()));
    }
}

// A bill whose detail cannot be read leaves the pane on its loading placeholder: the bill shown
// before, with its "作废", is not left beside the newly chosen row.
TEST_F(StockBillPages, StocktakeDetailThatFailsShowsNoEarlierBill)
{
    openWindow(QStringLiteral("/hd_pdd"));
    HDPddPage *page = topPage<HDPddPage>();
    ASSERT_NE(page, nullptr);
    PddLogic *logic = page->logic();
    ASSERT_TRUE(testkit::waitUntil([logic] { return !logic->items().isEmpty(); }));
    const PddTransItem first = logic->items()[0];
    logic->goToDetail(first, 0, true);
    // The first bill is loaded completely, so that the pane holds something that could be left
    // behind.
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->pddDetail().base.id == first.id && !logic->detailLoading(); }));
    stockSettle();
    QWidget *pane = page->splitPage()->detail();
    ASSERT_NE(pane->findChild<QWidget *>(QStringLiteral("pddInvalidButton")), nullptr);

    cloud.setEnvelope(kPddDetail, Json{{"code", "B0001"}, {"msg", "单据读取失败"}, {"data", nullptr}});
    const size_t before = cloud.requestCount(kPddDetail);
    const int last = int(logic->items().size()) - 1; // the same bill again when the shop has one
    logic->goToDetail(logic->items()[last], last, false);
    ASSERT_TRUE(waitCount(kPddDetail, before + 1));
    // The wait is for the message. Waiting for loading to end would time out, because a failed
    // read leaves it set here.
    ASSERT_TRUE(testkit::waitUntil([&] { return toast() == QStringLiteral("单据读取失败"); }));
    stockSettle();
    // This flag is what keeps the placeholder up. The selection has moved on to the new row all
    // the same, so showing the earlier bill would pair it with the wrong row.
    EXPECT_TRUE(logic->detailLoading());
    EXPECT_EQ(logic->selectedIndex(), last);
    pane = page->splitPage()->detail();
    EXPECT_NE(pane->findChild<QWidget *>(QStringLiteral("pddDetailLoading")), nullptr);
    EXPECT_EQ(pane->findChild<QWidget *>(QStringLiteral("pddInvalidButton")), nullptr);
    EXPECT_EQ(pane->findChild<QWidget *>(QStringLiteral("pddDetailLines")), nullptr);
    shoot(QStringLiteral("pdd_detail_failed_1366x768.png"));
    windowSize = QSize(1920, 1080);
    // The resize makes the pane lay itself out again, and the earlier bill must not come back with
    // that.
    window->resize(windowSize);
    stockSettle();
    EXPECT_EQ(page->splitPage()->detail()->findChild<QWidget *>(QStringLiteral("pddInvalidButton")), nullptr);
    shoot(QStringLiteral("pdd_detail_failed_1920x1080.png"));

    // The next bill that loads replaces the placeholder.
    cloud.clearBehaviours();
    // With the failing answer lifted, an ordinary open is enough to recover; no reset is needed
    // between the two.
    logic->goToDetail(logic->items()[0], 0, false);
    ASSERT_TRUE(testkit::waitUntil([&] { return !logic->detailLoading(); }));
    stockSettle();
    EXPECT_NE(page->splitPage()->detail()->findChild<QWidget *>(QStringLiteral("pddInvalidButton")), nullptr);
}

// The purchase and stocktake lines tables take their quantity decimals from the bill, none
// included, and a bill without lines has no table.
TEST_F(StockBillPages, DetailLinesUseTheBillsQuantityDecimals)
{
    // Made on the stack and declared before the views that hold its address, so it outlives them.
    PurLogic purLogic(ports);
    const PurDetailViews purViews(&purLogic);
    // Zero is a real setting and must not be taken for "not set"; three differs from the two
    // decimals used elsewhere.
    for (int digits : {0, 3}) {
        SCOPED_TRACE(digits);
        Pur bill;
        bill.base.qty_float_num = digits;
        bill.items = {purLine(3001, 2, 1.5), purLine(3002, 1, 2, "f")};
        purLogic.purDetail.set(bill);
        for (bool isPositive : {true, false}) {
            // Built without a parent, so the unique_ptr is the owner and deletes the table at the
            // end of each round.
            std::unique_ptr<QWidget> table(purViews.layoutPurList(nullptr, isPositive));
            auto *view = qobject_cast<CommonProductItemsView *>(table.get());
            ASSERT_NE(view, nullptr);
            ASSERT_FALSE(view->rows().isEmpty());
            EXPECT_EQ(view->rows()[0].qtyDigits, digits);
        }
    }
    purLogic.purDetail.set(Pur{});
    // A bill without lines gives a null pointer rather than an empty table, and callers have to
    // allow for that.
    EXPECT_EQ(purViews.layoutPurList(nullptr, true), nullptr);

    PddItem line;
    line.id = line.product_id = 3001;
    line.product_name = QStringLiteral("矿泉水");
    line.current_qty = 5;
    line.actual_qty = 6.5;
    line.diff_qty = 1.5;
    for (int digits : {0, 3}) {
        Pdd bill;
        bill.base.qty_float_num = digits;
        bill.items = {line};
        std::unique_ptr<QWidget> table(MobilePddDetailViews::getList(bill, nullptr));
        auto *view = qobject_cast<CommonProductItemsView *>(table.get());
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->rows().size(), 1);
        EXPECT_EQ(view->rows()[0].qtyDigits, digits);
    }
    EXPECT_EQ(MobilePddDetailViews::getList(Pdd{}, nullptr), nullptr);
}

TEST_F(StockBillPages, StocktakeListDetailAndEditorStepper)
{
    openWindow(QStringLiteral("/hd_pdd"));
    HDPddPage *page = topPage<HDPddPage>();
    ASSERT_NE(page, nullptr);
    PddLogic *logic = page->logic();
    ASSERT_TRUE(testkit::waitUntil([logic] { return !logic->items().isEmpty(); }));
    EXPECT_NE(page->listPage()->findChild<QWidget *>(QStringLiteral("pddAddButton")), nullptr);
    EXPECT_EQ(page->listPage()->listView()->sumCount()->text(), QStringLiteral("合计：共%1单").arg(logic->total()));
    shoot(QStringLiteral("pdd_list.png"));
    logic->goToDetail(logic->items()[0], 0, true);
    // The detail is compared with the row that was opened, since the pane is filled by a request
    // of its own.
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->pddDetail().base.id == logic->items()[0].id && !logic->detailLoading(); }));
    stockSettle();
    EXPECT_NE(page->splitPage()->detail()->findChild<QWidget *>(QStringLiteral("pddInvalidButton")), nullptr);
    EXPECT_NE(page->splitPage()->detail()->findChild<QWidget *>(QStringLiteral("pddDetailLines")), nullptr);
    shoot(QStringLiteral("pdd_detail.png"));

    logic->goToAddPdd();
    stockSettle();
    HDPddEditPage *editor = topPage<HDPddEditPage>();
    ASSERT_NE(editor, nullptr);
    // This is the first thing to hold for a new stocktake; the same state has to return at the
    // end, when both lines have been deleted.
    EXPECT_TRUE(editor->isShowingEmpty());
    {
        // The empty state lies under the lines' heading, which stays.
        auto *heading = editor->table()->findChild<QWidget *>(QStringLiteral("stockLineHeading"));
        auto *empty = editor->table()->findChild<HdBillEmptyView *>();
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(heading->isVisible());
        EXPECT_TRUE(empty->isVisible());
        EXPECT_GE(empty->geometry().top(), heading->geometry().bottom());
    }
    PddEditLogic *e = editor->logic();
    PddItem a;
    a.id = a.product_id = 3001;
    a.product_sku_id = 30010;
    a.product_name = QStringLiteral("矿泉水");
    a.unit_name = QStringLiteral("瓶");
    a.current_qty = a.actual_qty = 5;
    // A copy of the first line with ids and a name of its own. The two units added below are the
    // difference that matters, since they decide which kind of stepper the row gets.
    PddItem b = a;
    b.id = b.product_id = 3002;
    b.product_sku_id = 30020;
    b.product_name = QStringLiteral("冰红茶");
    Unit u1;
    u1.name = QStringLiteral("瓶");
    Unit u2;
    u2.name = QStringLiteral("箱");
    u2.unit_index = 1;
    b.units = {u1, u2};
    e->chooser()->selectedPddProducts.set({a, b});
    ChooseProductHelper::sendPddProductsCallback(b, {a, b});
    stockSettle();
    EXPECT_FALSE(editor->isShowingEmpty());
    const PddEditViews views(e);
    // Decides between the two kinds of stepper: a line with two units has to be counted in a
    // dialog, because one plus or minus would not say which unit is meant.
    EXPECT_FALSE(PddEditViews::isEditMore(a));
    EXPECT_TRUE(PddEditViews::isEditMore(b));
    // Each row holds its own stepper: plus and minus for goods of one unit, the edit action for
    // goods of two.
    {
        IAddSubInputCell *one = rowStepper(editor->table(), 0);
        IAddSubInputCell *two = rowStepper(editor->table(), 1);
        ASSERT_NE(one, nullptr);
        ASSERT_NE(two, nullptr);
        EXPECT_NE(one->field()->addButton(), nullptr);
        EXPECT_NE(one->field()->subButton(), nullptr);
        EXPECT_EQ(one->field()->editButton(), nullptr);
        EXPECT_NE(two->field()->editButton(), nullptr);
        EXPECT_EQ(two->field()->addButton(), nullptr);
        EXPECT_EQ(two->field()->subButton(), nullptr);
        EXPECT_EQ(two->field()->textController->text(), QStringLiteral("5.00"));
    }
    // The count goes from 5 to 4 against a book stock of 5, so the difference under the table is
    // -1.
    tapStepper(editor->table(), 0, stockviews::StepperPart::minus);
    EXPECT_DOUBLE_EQ(e->products()[0].actual_qty, 4);
    EXPECT_EQ(editor->difLabel()->text(), QStringLiteral("-1"));
    // The rule allows a leading minus, eight integer digits and two decimals. The two refused
    // texts each break one part of it: a third decimal, and a ninth integer digit.
    EXPECT_TRUE(PddEditViews::acceptsActual(QStringLiteral("-12345678.12")));
    EXPECT_FALSE(PddEditViews::acceptsActual(QStringLiteral("1.234")));
    EXPECT_FALSE(PddEditViews::acceptsActual(QStringLiteral("123456789")));
    EXPECT_EQ(PddEditViews::actualText(e->products()[0]), QStringLiteral("4.00"));
    shoot(QStringLiteral("pdd_editor.png"));

    answerConfirm = false;
    editor->goBack();
    EXPECT_EQ(confirms.value(0), QStringLiteral("单据未保存|单据尚未保存，确认要离开本页面吗？"));
    // The last line goes first, so that index 0 still names the other one afterwards.
    e->deleteItem(1);
    e->deleteItem(0);
    stockSettle();
    EXPECT_TRUE(editor->isShowingEmpty());
    // The answer to confirmations is still "no" here, so the editor can close only because an
    // empty stocktake does not ask.
    editor->goBack();
    stockSettle();
    EXPECT_EQ(topPage<HDPddEditPage>(), nullptr);
    EXPECT_FALSE(DI::isRegistered<PddEditLogic>()); // removed with its route
}

TEST_F(StockBillPages, PhonePagesShowTheBills)
{
    openWindow(QStringLiteral("/hd_pur"));
    PurLogic *pur = stockBillLogic<PurLogic>(ports);
    ASSERT_TRUE(testkit::waitUntil([pur] { return !pur->items().isEmpty(); }));
    openPurDetail(pur, pur->items()[0].id);
    // The phone page opens on the controller that has just loaded the bill and shows what it
    // holds.
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_pur_detail"))));
    stockSettle();
    MobilePurDetailPage *purPage = topPage<MobilePurDetailPage>();
    ASSERT_NE(purPage, nullptr);
    EXPECT_EQ(textOf<QLabel>(purPage, "mobilePurCode"), pur->purDetail().base.code);
    EXPECT_EQ(textOf<QLabel>(purPage, "mobilePurCodeLabel"), QStringLiteral("单据编号："));
    // The void then the modify button, at the bar's right end.
    {
        QWidget *bar = purPage->findChild<QWidget *>(QStringLiteral("purDetailActions"));
        QWidget *invalid = purPage->findChild<QWidget *>(QStringLiteral("purInvalidButton"));
        QWidget *modify = purPage->findChild<QWidget *>(QStringLiteral("purModifyButton"));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(invalid, nullptr);
        ASSERT_NE(modify, nullptr);
        EXPECT_LT(invalid->geometry().right(), modify->geometry().left());
        // The second button ends within 24 pixels of the bar's end, and the first still lies in
        // the right half, so the pair stands together on that side.
        EXPECT_GE(modify->geometry().right(), bar->width() - 24);
        EXPECT_GT(invalid->geometry().left(), bar->width() / 2);
    }
    shoot(QStringLiteral("pur_phone_detail.png"));
    // A bill without a code shows no code row text at all.
    {
        Pur noCode = pur->purDetail();
        // The code is removed from the loaded bill alone, and setting the detail makes the page
        // show it again.
        noCode.base.code.clear();
        pur->purDetail.set(noCode);
        stockSettle();
        purPage = topPage<MobilePurDetailPage>();
        ASSERT_NE(purPage, nullptr);
        EXPECT_EQ(textOf<QLabel>(purPage, "mobilePurCodeLabel"), QString());
        EXPECT_EQ(textOf<QLabel>(purPage, "mobilePurCode"), QString());
    }
    IRouter::pop();
    stockSettle();

    PddLogic *pdd = stockBillLogic<PddLogic>(ports);
    ASSERT_TRUE(testkit::waitUntil([pdd] { return !pdd->items().isEmpty(); }));
    PddTransItem row;
    // A row with nothing but an id is enough to open the detail; the rest comes from the cloud.
    row.id = pdd->items()[0].id;
    pdd->splitScrollController.attach(1000);
    pdd->goToDetail(row, 0, false);
    ASSERT_TRUE(testkit::waitUntil([pdd, row] { return pdd->pddDetail().base.id == row.id && !pdd->detailLoading(); }));
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_pdd_detail"))));
    stockSettle();
    MobilePddDetailPage *pddPage = topPage<MobilePddDetailPage>();
    ASSERT_NE(pddPage, nullptr);
    EXPECT_EQ(textOf<QLabel>(pddPage, "mobilePddDif"), QStringLiteral(" -2"));
    shoot(QStringLiteral("pdd_phone_detail.png"));
    {
        // A long remark starts beside its label and wraps inside the body instead of widening it.
        Pdd longer = pdd->pddDetail();
        longer.base.remark = QStringLiteral("年终盘点，仓库二楼货架全部清点，含退货区与样品区的所有商品").repeated(4);
        pdd->pddDetail.set(longer);
        stockSettle();
        pddPage = topPage<MobilePddDetailPage>();
        auto *label = pddPage->findChild<QLabel *>(QStringLiteral("mobilePddRemarkLabel"));
        auto *remark = pddPage->findChild<QLabel *>(QStringLiteral("mobilePddRemark"));
        auto *body = pddPage->findChild<QWidget *>(QStringLiteral("mobilePddDetailBody"));
        ASSERT_TRUE(label && remark && body);
        EXPECT_EQ(remark->text(), longer.base.remark);
        // Beside the label means at most 12 pixels after it. The checks that follow hold the text
        // inside the body and the body inside the page, so a long remark has to grow downwards.
        EXPECT_LE(remark->geometry().left() - label->geometry().right(), 12);
        EXPECT_LE(remark->mapTo(body, QPoint(remark->width(), 0)).x(), body->width());
        EXPECT_LE(body->width(), pddPage->width());
        EXPECT_GE(remark->height(), 2 * remark->fontMetrics().height());
        shoot(QStringLiteral("pdd_phone_detail_long_remark.png"));
    }
    IRouter::pop();
    stockSettle();

    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_pdd_edit"))));
    stockSettle();
    MobilePddEditPage *edit = topPage<MobilePddEditPage>();
    ASSERT_NE(edit, nullptr);
    // The bar with the totals and the save action appears with the first line and goes with the
    // last; the steps below follow it both ways.
    EXPECT_FALSE(edit->bottomBar()->isVisible());
    PddItem a;
    a.id = a.product_id = 3001;
    a.product_sku_id = 30010;
    a.product_name = QStringLiteral("矿泉水");
    a.current_qty = a.actual_qty = 5;
    edit->logic()->chooser()->selectedPddProducts.set({a});
    ChooseProductHelper::sendPddProductsCallback(a, {a});
    stockSettle();
    EXPECT_TRUE(edit->bottomBar()->isVisible());
    edit->logic()->deleteItem(0);
    stockSettle();
    EXPECT_FALSE(edit->bottomBar()->isVisible());
}

// The phone stocktake editor: a system back with counted lines asks before it leaves and never
// pops by itself, and leaves at once with none; the entry row opens the phone chooser for the
// stocktake, the scan half with its scanner on; the remark stays on one line before its icon.
TEST_F(StockBillPages, PhoneStocktakeEditorAsksOnSystemBackAndOpensTheChooser)
{
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        windowSize = size;
        window.reset();
        stockSettle();
        openWindow(QStringLiteral("/hd_pdd"));
        ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_pdd_edit"))));
        stockSettle();
        MobilePddEditPage *edit = topPage<MobilePddEditPage>();
        ASSERT_NE(edit, nullptr);
        EXPECT_FALSE(edit->linesBox()->isVisible());
        // The scanner reaches the phone stocktake's key scope, the stocktake editor's as on the desktop.
        EXPECT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::pddEdit; }));

        // One half of the entry row and whether a tap on it must open the chooser with its scanner
        // running.
        struct Entry {
            QWidget *half;
            bool scanner;
        };
        auto *entry = edit->findChild<ChooseProductEntryCell *>();
        ASSERT_NE(entry, nullptr);
        for (const Entry &en : {Entry{entry->chooseHalf(), false}, Entry{entry->scanHalf(), true}}) {
            SCOPED_TRACE(en.scanner);
            // Emptied for each half, so index 0 is the page this tap opened and a second opening
            // would show in the count.
            opened.clear();
            QTest::mouseClick(en.half, Qt::LeftButton);
            stockSettle();
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened[0].arguments.routerKey, QStringLiteral("/mobile_choose_product"));
            const auto *send = opened[0].arguments.paramsAs<MobileChooseProductSend>();
            ASSERT_NE(send, nullptr);
            EXPECT_EQ(send->billType, BillType::pdd);
            EXPECT_EQ(send->isOpenScan, en.scanner);
            IRouter::pop();
            stockSettle();
            // The same object as before, not just another editor, so the stocktake begun here is
            // kept while the chooser is visited.
            ASSERT_EQ(topPage<MobilePddEditPage>(), edit);
        }

        PddItem line = countedWater(5);
        edit->logic()->chooser()->selectedPddProducts.set({line});
        ChooseProductHelper::sendPddProductsCallback(line, {line});
        remarkAnswer = QStringLiteral("年终盘点，仓库二楼货架全部清点，含退货区与样品区的所有商品").repeated(6);
        edit->logic()->gotoInputRemark();
        stockSettle();
        ASSERT_TRUE(edit->linesBox()->isVisible());
        PddRemarkView *remark = edit->remarkView();
        // text() gives the whole remark after its label, while shownText() is what fits on the
        // line and so ends in an ellipsis.
        EXPECT_EQ(remark->text(), QStringLiteral("备注 :") + remarkAnswer);
        EXPECT_TRUE(remark->shownText().endsWith(QStringLiteral("…"))) << remark->shownText().toStdString();
        ASSERT_NE(remark->icon(), nullptr);
        EXPECT_TRUE(remark->icon()->isVisible());
        EXPECT_LE(remark->icon()->mapTo(edit, QPoint(remark->icon()->width(), 0)).x(), edit->width());
        EXPECT_LT(remark->height(), 2 * remark->fontMetrics().height()) << "one line";
        // Bands in the page colour stand above and below the entry row and between the lines and the remark.
        const QRect entryBox(entry->mapTo(edit, QPoint(0, 0)), entry->size());
        const QRect remarkBox(remark->mapTo(edit, QPoint(0, 0)), remark->size());
        const QRect tableBox(edit->table()->mapTo(edit, QPoint(0, 0)), edit->table()->size());
        QList<int> bands;
        for (QWidget *band : edit->findChildren<QWidget *>(QStringLiteral("pddMobileDivider")))
            if (band->isVisible())
                bands << band->mapTo(edit, QPoint(0, 0)).y();
        // Widgets are found in the order of the object tree, not from top to bottom, so the
        // positions are sorted before each band is matched with its neighbours.
        std::sort(bands.begin(), bands.end());
        ASSERT_EQ(bands.size(), 3);
        EXPECT_LT(bands[0], entryBox.top());
        EXPECT_GE(bands[1], entryBox.bottom());
        EXPECT_LE(bands[1], tableBox.top());
        EXPECT_GE(bands[2], tableBox.bottom());
        EXPECT_LT(bands[2], remarkBox.top());
        shoot(QStringLiteral("pdd_phone_editor_%1x%2.png").arg(size.width()).arg(size.height()));

        // The system back, as the device's Back key sends it.
        answerConfirm = false;
        confirms.clear();
        // The key goes to the window, not to the page, so the whole way of a system back is
        // covered.
        QTest::keyClick(window.get(), Qt::Key_Back);
        stockSettle();
        ASSERT_EQ(confirms.size(), 1);
        EXPECT_EQ(confirms[0], QStringLiteral("单据未保存|单据尚未保存，确认要离开本页面吗？"));
        ASSERT_EQ(topPage<MobilePddEditPage>(), edit) << "the counted lines were dropped unasked";
        // Staying on the page is not enough: the counted line must still be there after a refusal.
        EXPECT_EQ(edit->logic()->products().size(), 1);
        answerConfirm = true;
        QTest::keyClick(window.get(), Qt::Key_Back);
        stockSettle();
        EXPECT_EQ(topPage<MobilePddEditPage>(), nullptr);
        // The editor's controller has to leave with its page, or the next stocktake would begin
        // with these lines.
        EXPECT_FALSE(DI::isRegistered<PddEditLogic>());

        // No lines: the back leaves without asking.
        ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_pdd_edit"))));
        stockSettle();
        ASSERT_NE(topPage<MobilePddEditPage>(), nullptr);
        confirms.clear();
        QTest::keyClick(window.get(), Qt::Key_Back);
        // No answer was prepared for this back, and none is noted, so it left by itself.
        stockSettle();
        EXPECT_TRUE(confirms.isEmpty());
        EXPECT_EQ(topPage<MobilePddEditPage>(), nullptr);
    }
}

TEST_F(StockBillPages, PhoneListsByTheLayoutFlagOpenThePhoneDetails)
{
    PurLogic *pur = stockBillLogic<PurLogic>(ports);
    // Set before the window opens, since the page picks its phone or desktop form when it is
    // built. In the phone form it has no desktop list page, so listPage() is null.
    pur->isPhone = true;
    openWindow(QStringLiteral("/hd_pur"));
    HDPurPage *page = topPage<HDPurPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(qobject_cast<MobilePurListPage *>(page->mobilePage()), nullptr);
    EXPECT_EQ(page->listPage(), nullptr);
    // A click on the bar's "+" opens a new purchase.
    {
        QWidget *add = page->mobilePage()->findChild<QWidget *>(QStringLiteral("navTail_add"));
        ASSERT_NE(add, nullptr);
        // Cleared first, so that the one entry found afterwards is the editor opened by the bar
        // and not a page from before.
        opened.clear();
        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        stockSettle();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].arguments.routerKey, QStringLiteral("/pur_edit"));
        opened.clear();
    }
    ASSERT_TRUE(testkit::waitUntil([pur] { return !pur->items().isEmpty(); }));
    const int64_t id = pur->items()[0].id;
    pur->openRow(pur->items()[0], 0, false);
    stockSettle();
    ASSERT_NE(topPage<MobilePurDetailPage>(), nullptr);
    ASSERT_TRUE(testkit::waitUntil([pur, id] { return pur->purDetail().base.id == id && !pur->detailLoading(); }));
    IRouter::pop();
    stockSettle();

    PddLogic *pdd = stockBillLogic<PddLogic>(ports);
    // The stocktake controller has a flag of its own; setting the purchase one does not carry
    // over.
    pdd->isPhone = true;
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_pdd"))));
    stockSettle();
    HDPddPage *pddPage = topPage<HDPddPage>();
    ASSERT_NE(pddPage, nullptr);
    auto *phoneList = qobject_cast<MobilePddListPage *>(pddPage->mobilePage());
    ASSERT_NE(phoneList, nullptr);
    ASSERT_TRUE(testkit::waitUntil([pdd] { return !pdd->items().isEmpty(); }));
    stockSettle();
    // The date view follows the filter's range, whoever changes it.
    auto *dates = phoneList->findChild<MobileTimeView *>();
    ASSERT_NE(dates, nullptr);
    TimeItem week;
    week.begin = QStringLiteral("20261201");
    week.end = QStringLiteral("20261207");
    week.timeSubType = TimeSubType::custom;
    // The range is assigned at the filter, not through the date view, so the view can only know it
    // by listening.
    pdd->filter->timeRange = week;
    const QStringList shown = FilterDateDispatcher::formatShowDateTimeMay2Lines(week);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(dates->filter().name, shown[0] + QStringLiteral(" ~ ") + shown[1]);
    // Puts the wide range back, because the rows tapped next have to come from it, and waits until
    // the list has some again.
    pdd->filter->timeRange = stockWideRange();
    ASSERT_TRUE(testkit::waitUntil([pdd] { return !pdd->items().isEmpty(); }));
    stockSettle();

    // A finger on the first row: the base's phone path opens the one bill on its own page.
    QListView *rows = nullptr;
    // The phone page may hold more than one list view, and only the one on screen can be tapped.
    for (QListView *lv : phoneList->findChildren<QListView *>())
        if (lv->isVisible())
            rows = lv;
    ASSERT_NE(rows, nullptr);
    // Copied out before the tap, because the list may be read again later and the id is still
    // needed then.
    const int64_t billId = pdd->items()[0].id;
    opened.clear();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(0, 0)).center());
    stockSettle();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].arguments.routerKey, QStringLiteral("/mobile_pdd_detail"));
    // The phone path switches the list's own controller to a single bill instead of making a
    // second one.
    EXPECT_TRUE(pdd->isDetailMode);
    MobilePddDetailPage *detail = topPage<MobilePddDetailPage>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(testkit::waitUntil([pdd, billId] { return pdd->pddDetail().base.id == billId && !pdd->detailLoading(); }));
    stockSettle();

    // Voided there, the page shows the same bill again, stamped in its body's top right corner;
    // no second detail page is opened.
    detail = topPage<MobilePddDetailPage>();
    QTest::mouseClick(detail->findChild<QWidget *>(QStringLiteral("pddInvalidButton")), Qt::LeftButton);
    // The id was right before the void too; together with the voided status and the ended loading
    // it shows that this page read the same bill again.
    ASSERT_TRUE(testkit::waitUntil([pdd, billId] { return pdd->pddDetail().base.id == billId && pdd->isInvalid() && !pdd->detailLoading(); }));
    stockSettle();
    // Still the one opening noted for the row's tap. A void that opened the detail anew would
    // raise this to two.
    EXPECT_EQ(opened.size(), 1);
    detail = topPage<MobilePddDetailPage>();
    ASSERT_NE(detail, nullptr);
    auto *body = detail->findChild<QWidget *>(QStringLiteral("mobilePddDetailBody"));
    ASSERT_NE(body, nullptr);
    QWidget *stamp = body->findChild<QWidget *>(QStringLiteral("billInvalidStamp"));
    ASSERT_NE(stamp, nullptr);
    EXPECT_TRUE(stamp->isVisible());
    EXPECT_EQ(stamp->geometry().top(), body->layout()->contentsMargins().top());
    // right() names the last pixel inside, hence the extra 1: in a body 400 wide with a right
    // margin of 12 the stamp ends at 387.
    EXPECT_EQ(stamp->geometry().right(), body->width() - body->layout()->contentsMargins().right() - 1);
    shoot(QStringLiteral("pdd_phone_detail_voided.png"));
}

TEST_F(StockBillPages, ReportPopUpsShowOneBillReadOnlyAndLeaveWithTheirController)
{
    openWindow(QStringLiteral("/hd_pur"));
    PurLogic *list = stockBillLogic<PurLogic>(ports);
    ASSERT_TRUE(testkit::waitUntil([list] { return !list->items().isEmpty(); }));
    const int64_t id = list->items()[0].id;
    // Builds the pop-up with a controller registered under the tag "report_pur", so the bill on
    // show is independent of what the list has open.
    HDPurDetailView::showView(ports, id);
    stockSettle();
    ASSERT_TRUE(DI::isRegistered<PurLogic>(QStringLiteral("report_pur")));
    PurLogic *report = DI::find<PurLogic>(QStringLiteral("report_pur"));
    ASSERT_TRUE(testkit::waitUntil([report, id] { return report->purDetail().base.id == id && !report->detailLoading(); }));
    stockSettle();
    HDPurDetailView *pop = nullptr;
    // The list page has a detail view of the same type, so the pop-up's one is recognised by its
    // controller.
    for (HDPurDetailView *v : window->findChildren<HDPurDetailView *>())
        if (v->logic() == report)
            pop = v;
    ASSERT_NE(pop, nullptr);
    // A purchase opened from a report can only be read, so the close button, the heading and the
    // actions are not built.
    EXPECT_FALSE(report->showActions);
    EXPECT_EQ(pop->findChild<QWidget *>(QStringLiteral("purDetailClose")), nullptr);
    EXPECT_EQ(pop->findChild<QWidget *>(QStringLiteral("purDetailHeading")), nullptr);
    EXPECT_EQ(pop->findChild<QWidget *>(QStringLiteral("purDetailActions")), nullptr);
    EXPECT_EQ(textOf<QLabel>(pop, "purDetailCode"), QStringLiteral("单据编号：") + report->purDetail().base.code);
    IRouter::pop();
    stockSettle();
    // If the tagged controller stayed registered, the next report could find this bill instead of
    // its own.
    EXPECT_FALSE(DI::isRegistered<PurLogic>(QStringLiteral("report_pur")));

    PddLogic *pdd = stockBillLogic<PddLogic>(ports);
    ASSERT_TRUE(testkit::waitUntil([pdd] { return !pdd->items().isEmpty(); }));
    HDPddDetailView::showView(ports, pdd->items()[0].id);
    stockSettle();
    ASSERT_TRUE(DI::isRegistered<PddLogic>(QStringLiteral("report_pdd")));
    PddLogic *pddReport = DI::find<PddLogic>(QStringLiteral("report_pdd"));
    // A positive id is enough here, since the pop-up was asked for one bill and a fresh controller
    // has none.
    ASSERT_TRUE(testkit::waitUntil([pddReport] { return pddReport->pddDetail().base.id > 0 && !pddReport->detailLoading(); }));
    IRouter::pop();
    stockSettle();
    EXPECT_FALSE(DI::isRegistered<PddLogic>(QStringLiteral("report_pdd")));
}

// Log-out deletes the list controllers before the pages that hold them; the next sign-in's
// controllers often take the very memory the old ones had. Pages going late must touch neither.
TEST_F(StockBillPages, ListPagesOutlivingTheirControllerLeaveTheNextOneAlone)
{
    // The pages are made directly from their routes and held by the test, which decides the order
    // in which pages and controllers are destroyed.
    std::unique_ptr<HDPurPage> oldPur(testkit::routePage<HDPurPage>(QStringLiteral("/hd_pur")));
    std::unique_ptr<HDPddPage> oldPdd(testkit::routePage<HDPddPage>(QStringLiteral("/hd_pdd")));
    ASSERT_TRUE(DI::remove<PurLogic>(QString(), true));
    ASSERT_TRUE(DI::remove<PddLogic>(QString(), true));
    // Objects marked for later deletion go when their event is delivered. Sending those events now
    // makes sure the old controllers are really gone before the new ones are made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::unique_ptr<HDPurPage> pur(testkit::routePage<HDPurPage>(QStringLiteral("/hd_pur")));
    std::unique_ptr<HDPddPage> pdd(testkit::routePage<HDPddPage>(QStringLiteral("/hd_pdd")));
    PurLogic *freshPur = pur->logic();
    PddLogic *freshPdd = pdd->logic();
    // The new pages have just attached their search boxes to the new controllers; this is the
    // state the old pages must leave alone.
    ASSERT_TRUE(freshPur->searchBarController.setText && freshPdd->searchBarController.setText);
    // The old pages go last. If one of them cleared the hooks through the address it remembered,
    // it could hit the new controller, and its search box would stop following.
    oldPur.reset();
    oldPdd.reset();
    EXPECT_TRUE(freshPur->searchBarController.setText);
    EXPECT_TRUE(freshPur->searchBarController.setLabelText);
    EXPECT_TRUE(freshPdd->searchBarController.setText);
    EXPECT_TRUE(freshPdd->searchBarController.setLabelText);
}

// End to end on the real pages and the demo cloud, as the owner clicks: a purchase bill with a
// purchase and a return line made through the goods chooser, saved, opened in the list, modified
// and voided; a stocktake of two goods with one counted lower, saved, and voided from the report
// pop-up.
TEST_F(StockBillPages, AcceptanceMakeModifyAndVoidBothBills)
{
    // An assertion in here ends only the lambda, so the checks after each click are what show that
    // it took effect.
    auto click = [](QWidget *w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    };
    // Picks goods through the chooser's own selection, as a tap on the tile would. It waits for
    // the goods to load and reports a missing one as a failure instead of doing nothing.
    auto tapGoods = [](ChooseProductLogic *chooser, int64_t id) {
        ASSERT_TRUE(testkit::waitUntil([chooser] { return !chooser->products().isEmpty(); }));
        for (const ProductTransItem &row : chooser->products())
            if (row.id == id) {
                // Returns straight after the selection and does not continue the loop, since
                // selecting may change the list being walked.
                chooser->handleSelectProduct(row.id, row);
                return;
            }
        ADD_FAILURE() << "no goods " << id;
    };

    // ---- purchase ----
    openWindow(QStringLiteral("/hd_pur"));
    HDPurPage *page = topPage<HDPurPage>();
    ASSERT_NE(page, nullptr);
    PurLogic *list = page->logic();
    list->filter->timeRange = stockWideRange();
    ASSERT_TRUE(testkit::waitUntil([list] { return !list->items().isEmpty(); }));
    // Kept as the base for the whole purchase part: the stock is compared with it after the save,
    // the change and the void.
    const double waterBefore = demo.goodsStock(3001);
    click(page->listPage()->findChild<QWidget *>(QStringLiteral("purAddButton")));
    stockSettle();
    HDPurEditPage *editor = topPage<HDPurEditPage>();
    ASSERT_NE(editor, nullptr);
    PurEditLogic *e = editor->logic();
    ASSERT_TRUE(testkit::waitUntil([e] { return e->isInitFinished(); }));
    e->changeCompany(demoSupplier()); // as chosen in the supplier list
    tapGoods(e->chooser(), 3001);
    // The tab decides what the next goods become: the same kind of tap that gave a purchase line
    // now gives a return line.
    editor->tabBar()->setCurrentIndex(1);
    stockSettle();
    tapGoods(e->chooser(), 3002);
    ASSERT_EQ(e->purItems().size(), 1);
    ASSERT_EQ(e->returnItems().size(), 1);
    click(editor->findChild<QWidget *>(QStringLiteral("purEditSave")));
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kPurCreate) == 1; }));
    stockSettle();
    ASSERT_EQ(topPage<HDPurEditPage>(), nullptr);
    ASSERT_TRUE(testkit::waitUntil([list] { return !list->isFullList() && list->purDetail().base.id > 0 && !list->detailLoading(); }));
    const int64_t billId = list->purDetail().base.id;
    // The effect on the stock is measured, not assumed, because the unit the tile adds may hold
    // several stock units.
    const double boughtStock = demo.goodsStock(3001) - waterBefore; // the tile adds one of its unit
    EXPECT_GT(boughtStock, 0);
    EXPECT_EQ(list->selectedIndex(), 0);
    // The saved bill is the first row and selected, so the list was read again after the save and
    // did not just open the detail.
    EXPECT_EQ(list->items()[0].id, billId);
    EXPECT_EQ(list->purDetail().items.size(), 2);

    // Modify: one more of the purchase line.
    stockSettle();
    click(page->splitPage()->detail()->findChild<QWidget *>(QStringLiteral("purModifyButton")));
    stockSettle();
    editor = topPage<HDPurEditPage>();
    ASSERT_NE(editor, nullptr);
    e = editor->logic();
    ASSERT_TRUE(testkit::waitUntil([e] { return e->isInitFinished(); }));
    EXPECT_EQ(editor->titleText(), QStringLiteral("修改进退货单"));
    // The table shows the purchase lines alone, while the cart holds both kinds. This gives the
    // cart position of each table row, which need not be the same number.
    const QList<int> purchase = editor->views().cartIndexes(false);
    ASSERT_EQ(purchase.size(), 1);
    const double qty = e->products()[purchase[0]].qty;
    tapStepper(editor->table(false), 0, stockviews::StepperPart::plus);
    EXPECT_DOUBLE_EQ(e->products()[purchase[0]].qty, qty + 1);
    click(editor->findChild<QWidget *>(QStringLiteral("purEditSave")));
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kPurUpdate) == 1; }));
    stockSettle();
    ASSERT_EQ(topPage<HDPurEditPage>(), nullptr);
    // Waiting for the id alone would be satisfied by the detail from before the change, so the end
    // of loading and both lines are asked for too.
    ASSERT_TRUE(testkit::waitUntil([&] {
        const Pur &d = list->purDetail();
        return d.base.id == billId && !list->detailLoading() && d.items.size() == 2;
    }));
    double bought = 0;
    for (const SaleItem &l : list->purDetail().items)
        if (l.product_id == 3001)
            bought = l.qty;
    EXPECT_DOUBLE_EQ(bought, qty + 1);
    // The changed bill must replace its earlier effect, not add to it. If one unit held 24 and the
    // quantity went from 1 to 2, the stock would be 24 / 1 x 2 = 48 above the start, not 72.
    EXPECT_DOUBLE_EQ(demo.goodsStock(3001), waterBefore + boughtStock / qty * (qty + 1));

    // Void.
    stockSettle();
    click(page->splitPage()->detail()->findChild<QWidget *>(QStringLiteral("purInvalidButton")));
    ASSERT_TRUE(testkit::waitUntil([list, billId] { return list->purDetail().base.id == billId && list->isInvalid(); }));
    stockSettle();
    EXPECT_NE(page->splitPage()->detail()->findChild<QWidget *>(QStringLiteral("billInvalidStamp")), nullptr);
    // The void takes back exactly what the changed bill had added, so the stock is where it began.
    EXPECT_DOUBLE_EQ(demo.goodsStock(3001), waterBefore);

    // ---- stocktake ----
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_pdd"))));
    stockSettle();
    HDPddPage *pddPage = topPage<HDPddPage>();
    ASSERT_NE(pddPage, nullptr);
    PddLogic *pdd = pddPage->logic();
    ASSERT_TRUE(testkit::waitUntil([pdd] { return !pdd->items().isEmpty(); }));
    click(pddPage->listPage()->findChild<QWidget *>(QStringLiteral("pddAddButton")));
    stockSettle();
    HDPddEditPage *pddEditor = topPage<HDPddEditPage>();
    ASSERT_NE(pddEditor, nullptr);
    PddEditLogic *pe = pddEditor->logic();
    const double teaBefore = demo.goodsStock(3003);
    tapGoods(pe->chooser(), 3003); // goods of one unit each: counted with the stepper
    tapGoods(pe->chooser(), 3005);
    ASSERT_EQ(pe->products().size(), 2);
    // The book quantity is read from the line the chooser made, so the test does not depend on the
    // demo shop's figures.
    const double book = pe->products()[0].current_qty;
    stockSettle();
    tapStepper(pddEditor->table(), 0, stockviews::StepperPart::minus); // one fewer counted
    EXPECT_DOUBLE_EQ(pe->products()[0].actual_qty, book - 1);
    EXPECT_EQ(pddEditor->difLabel()->text(), QStringLiteral("-1"));
    click(pddEditor->findChild<QWidget *>(QStringLiteral("pddEditSave")));
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kPddCreate) == 1; }));
    stockSettle();
    ASSERT_EQ(topPage<HDPddEditPage>(), nullptr);
    ASSERT_TRUE(testkit::waitUntil([pdd] { return pdd->pddDetail().base.id > 0 && !pdd->detailLoading(); }));
    const int64_t pddId = pdd->pddDetail().base.id;
    EXPECT_DOUBLE_EQ(pdd->pddDetail().base.diff_qty, -1);
    // The lower count has reached the shop's stock, which is the base for the void below.
    EXPECT_DOUBLE_EQ(demo.goodsStock(3003), teaBefore - 1);

    // The stocktake is opened again as a report, with a second controller, while the list keeps
    // its own. Unlike the purchase pop-up, this one still offers the void.
    HDPddDetailView::showView(ports, pddId);
    stockSettle();
    PddLogic *report = DI::find<PddLogic>(QStringLiteral("report_pdd"));
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(testkit::waitUntil([report, pddId] { return report->pddDetail().base.id == pddId && !report->detailLoading(); }));
    stockSettle();
    HDPddDetailView *pop = nullptr;
    for (HDPddDetailView *v : window->findChildren<HDPddDetailView *>())
        if (v->logic() == report)
            pop = v;
    ASSERT_NE(pop, nullptr);
    click(pop->findChild<QWidget *>(QStringLiteral("pddInvalidButton")));
    ASSERT_TRUE(testkit::waitUntil([report, pddId] { return report->pddDetail().base.id == pddId && report->isInvalid(); }));
    EXPECT_FALSE(report->detailLoading());
    // Voiding from the pop-up undoes the correction, and the stock returns to its value before the
    // count.
    EXPECT_DOUBLE_EQ(demo.goodsStock(3003), teaBefore);
    stockSettle();
    {
        // The stamp stands in the body's top right corner, clear of the bill number above it.
        auto *body = pop->findChild<QWidget *>(QStringLiteral("pddDetailBody"));
        ASSERT_NE(body, nullptr);
        QWidget *stamp = body->findChild<QWidget *>(QStringLiteral("billInvalidStamp"));
        ASSERT_NE(stamp, nullptr);
        EXPECT_TRUE(stamp->isVisible());
        EXPECT_EQ(stamp->geometry().right(), body->width() - body->layout()->contentsMargins().right() - 1);
        EXPECT_EQ(stamp->geometry().top(), body->layout()->contentsMargins().top());
        auto *code = pop->findChild<QLabel *>(QStringLiteral("pddDetailCode"));
        ASSERT_NE(code, nullptr);
        // The stamp lies in the body and the number above it, so both are mapped into the pop-up
        // before they are tested for overlap.
        const QRect stampInPop(stamp->mapTo(pop, QPoint(0, 0)), stamp->size());
        const QRect codeInPop(code->mapTo(pop, QPoint(0, 0)), code->size());
        EXPECT_FALSE(stampInPop.intersects(codeInPop));
    }
    shoot(QStringLiteral("pdd_report_voided.png"));
}

TEST_F(StockBillPages, StocktakeCountOfManyUnitsGoesThroughTheStockInputDialog)
{
    openWindow(QStringLiteral("/hd_pdd"));
    HDPddPage *page = topPage<HDPddPage>();
    ASSERT_NE(page, nullptr);
    page->logic()->goToAddPdd();
    stockSettle();
    HDPddEditPage *editor = topPage<HDPddEditPage>();
    ASSERT_NE(editor, nullptr);
    PddEditLogic *e = editor->logic();
    Unit bottle;
    bottle.name = QStringLiteral("瓶");
    Unit box;
    box.name = QStringLiteral("箱");
    box.unit_index = 1;
    box.ratio_forward = 12;
    PddItem single;
    single.id = single.product_id = 3001;
    single.product_sku_id = 30010;
    single.product_name = QStringLiteral("矿泉水");
    single.unit_name = QStringLiteral("瓶");
    single.current_qty = single.actual_qty = 3;
    // Taken from the single-unit line and changed. With the bottle and a box of 12 it becomes the
    // line that needs the dialog.
    PddItem tea = single;
    tea.id = tea.product_id = 3002;
    tea.product_sku_id = 30020;
    tea.product_name = QStringLiteral("冰红茶");
    tea.current_qty = tea.actual_qty = 5;
    tea.units = {bottle, box};
    e->chooser()->selectedPddProducts.set({single, tea});
    ChooseProductHelper::sendPddProductsCallback(tea, {single, tea});
    stockSettle();

    // The stepper line opens its field, no dialog.
    tapStepper(editor->table(), 0, stockviews::StepperPart::field);
    EXPECT_NE(editor->findChild<QLineEdit *>(QStringLiteral("pddActualField")), nullptr);
    // No dialog may appear for the line of one unit, although the same part of its stepper was
    // tapped.
    EXPECT_EQ(window->findChild<HdProductStockInputView *>(), nullptr);

    // A tap on the number of the second line presses its edit button, which opens the dialog. Null
    // is returned when it did not open, and the caller checks that.
    auto openInput = [&]() -> HdProductStockInputView * {
        tapStepper(editor->table(), 1, stockviews::StepperPart::field);
        return window->findChild<HdProductStockInputView *>();
    };
    // "取消" keeps the count whatever was typed.
    HdProductStockInputView *input = openInput();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->isDialog());
    EXPECT_DOUBLE_EQ(input->qty(), 5);
    ASSERT_EQ(input->units().size(), 2);
    EXPECT_EQ(input->totalText(), QStringLiteral("5瓶"));
    // Two boxes would make 24 and more, so a cancel that still handed the total over could not
    // pass for the old count of 5.
    input->updateInputMap(box, 2);
    QTest::mouseClick(input->cancelButton(), Qt::LeftButton);
    stockSettle();
    EXPECT_EQ(window->findChild<HdProductStockInputView *>(), nullptr);
    EXPECT_DOUBLE_EQ(e->products()[1].actual_qty, 5);

    // "确定" hands the total in bottles to the count; the difference and the total follow.
    now = now.addSecs(2); // past the buttons' debounce
    MonoClock::advanceForTest(2000); // taps are debounced on the monotonic clock
    input = openInput();
    ASSERT_NE(input, nullptr);
    // The numbers are held for each unit: 1 box of 12 and 2 bottles make 14. The 2 replaces the 5
    // bottles the dialog started with.
    input->updateInputMap(box, 1);
    input->updateInputMap(bottle, 2);
    EXPECT_EQ(input->totalText(), QStringLiteral("14瓶"));
    shoot(QStringLiteral("pdd_editor_stock_input.png"));
    QTest::mouseClick(input->sureButton(), Qt::LeftButton);
    stockSettle();
    EXPECT_EQ(window->findChild<HdProductStockInputView *>(), nullptr);
    EXPECT_DOUBLE_EQ(e->products()[1].actual_qty, 14);
    // Against a book stock of 5, a count of 14 is 9 over. The other line has no difference, so the
    // total reads +9 too.
    EXPECT_DOUBLE_EQ(e->products()[1].diff_qty, 9);
    EXPECT_DOUBLE_EQ(e->products()[0].actual_qty, 3); // the other line is untouched
    EXPECT_EQ(editor->difLabel()->text(), QStringLiteral("+9"));

    // A line deleted while the dialog is open takes nothing from it.
    now = now.addSecs(2);
    MonoClock::advanceForTest(2000); // taps are debounced on the monotonic clock
    input = openInput();
    ASSERT_NE(input, nullptr);
    input->updateInputMap(bottle, 40);
    // The line goes while its dialog is still open. The confirmed 40 has no line to go to and must
    // not end up on the one that remains.
    e->deleteItem(1);
    QTest::mouseClick(input->sureButton(), Qt::LeftButton);
    stockSettle();
    ASSERT_EQ(e->products().size(), 1);
    EXPECT_DOUBLE_EQ(e->products()[0].actual_qty, 3);
}

TEST_F(StockBillPages, EditorSupplierDateAndAccountChoicesReachTheBill)
{
    // The online account, type 2, stands between the other two on purpose for the order: leaving
    // it out moves the last one up, so a position in the box is not a position in the cloud's
    // list.
    cloud.setData(kPayee, Json::array({{{"account_id", 11}, {"account_name", "现金"}, {"account_type", 1}},
                                       {{"account_id", 16}, {"account_name", "在线账户"}, {"account_type", 2}},
                                       {{"account_id", 12}, {"account_name", "微信"}, {"account_type", 1}}}));
    openWindow(QStringLiteral("/hd_pur"));
    stockBillLogic<PurLogic>(ports)->goToAddPur();
    stockSettle();
    HDPurEditPage *editor = topPage<HDPurEditPage>();
    ASSERT_NE(editor, nullptr);
    PurEditLogic *logic = editor->logic();
    ASSERT_TRUE(testkit::waitUntil([logic] { return logic->isInitFinished(); }));
    stockSettle();

    // Supplier: the list opens in bill mode; the row picked becomes the bill's supplier.
    QTest::mouseClick(editor->supplierLabel(), Qt::LeftButton);
    stockSettle();
    HDSupplierListView *suppliers = window->findChild<HDSupplierListView *>();
    ASSERT_NE(suppliers, nullptr);
    ASSERT_TRUE(testkit::waitUntil([suppliers] { return suppliers->shownRows().size() > 1; }));
    // Copied before the tap, because the list view closes and takes its rows with it.
    const Company picked = suppliers->shownRows()[1];
    suppliers->tapRow(1);
    stockSettle();
    EXPECT_EQ(window->findChild<HDSupplierListView *>(), nullptr);
    EXPECT_EQ(logic->pur.base.company_id, picked.id);
    EXPECT_EQ(editor->supplierLabel()->text(), picked.name);

    // Date: the sheet starts on the bill's day and goes no later than a week after today.
    auto *date = editor->findChild<QLabel *>(QStringLiteral("purEditDate"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->text(), QStringLiteral("2026-12-15"));
    QTest::mouseClick(date, Qt::LeftButton);
    stockSettle();
    auto *sheet = window->findChild<DatePickerSheet *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->selectData(), PDuration(2026, 12, 15));
    PickerWheel *days = sheet->startView()->wheel(DatePickerType::Day);
    ASSERT_NE(days, nullptr);
    // The wheel is pushed 31 days on, far beyond what is allowed, and stops at the last day
    // offered: 15 + 7 = 22 December.
    days->scrollBy(31);
    sheet->confirm();
    stockSettle();
    EXPECT_EQ(logic->pur.base.bill_date, QStringLiteral("2026-12-22"));
    EXPECT_EQ(date->text(), QStringLiteral("2026-12-22"));
    QTest::mouseClick(date, Qt::LeftButton);
    stockSettle();
    sheet = window->findChild<DatePickerSheet *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->selectData(), PDuration(2026, 12, 22));
    PickerWheel *years = sheet->startView()->wheel(DatePickerType::Year);
    ASSERT_NE(years, nullptr);
    // Counting 364 days back from 2026-12-15 gives 2025-12-16, so the sheet spans exactly two
    // calendar years.
    EXPECT_EQ(years->items().size(), 2); // from 364 days back: last year and this one
    // Leaving the sheet by cancel must keep the date confirmed before.
    sheet->cancel();
    stockSettle();
    EXPECT_EQ(logic->pur.base.bill_date, QStringLiteral("2026-12-22"));
    // The calendar icon and the remark's pencil lie inside their buttons: a tap on them is theirs.
    for (const char *names : {"purEditDate|purEditDateIcon", "purEditRemark|purEditRemarkIcon"}) {
        SCOPED_TRACE(names);
        const QStringList n = QString::fromLatin1(names).split(u'|');
        auto *button = editor->findChild<QWidget *>(n[0]);
        auto *icon = editor->findChild<QWidget *>(n[1]);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->parentWidget(), button);
        EXPECT_TRUE(button->rect().contains(icon->geometry()));
        QWidget *top = button->window();
        const QPoint at = top->mapFromGlobal(icon->mapToGlobal(icon->rect().center()));
        // childAt gives the widget a mouse press at this point would reach. It has to be the
        // button and not the icon drawn on it, or the tap would be lost.
        EXPECT_EQ(top->childAt(at), button);
    }
    QWidget *dateIcon = editor->findChild<QWidget *>(QStringLiteral("purEditDateIcon"));
    QTest::mouseClick(date, Qt::LeftButton, {}, dateIcon->geometry().center());
    stockSettle();
    sheet = window->findChild<DatePickerSheet *>();
    ASSERT_NE(sheet, nullptr);
    sheet->cancel();
    stockSettle();

    // Account: every account but the online one; the one chosen goes on the bill.
    QComboBox *accounts = editor->accountBox();
    QStringList names;
    for (int i = 0; i < accounts->count(); ++i)
        names << accounts->itemText(i);
    EXPECT_EQ(names, (QStringList{QStringLiteral("现金"), QStringLiteral("微信")}));
    EXPECT_EQ(accounts->currentText(), QStringLiteral("现金"));
    accounts->setFocus();
    // One key down goes from the first account to the second of those shown, which is id 12 and
    // not the online account that follows in the cloud's list.
    QTest::keyClick(accounts, Qt::Key_Down);
    stockSettle();
    EXPECT_EQ(logic->pur.base.acct_id, 12);
    EXPECT_EQ(logic->acctName(), QStringLiteral("微信"));
    EXPECT_EQ(accounts->currentText(), QStringLiteral("微信"));

    // An account the list does not hold is shown by its name and offered nowhere.
    Acct gone;
    gone.account_id = 99;
    gone.account_name = QStringLiteral("旧账户");
    // A bill may carry an account that is no longer offered. The box then selects nothing and
    // shows the name as its placeholder, so the name is readable but cannot be chosen again.
    logic->changeAcct(gone);
    stockSettle();
    names.clear();
    for (int i = 0; i < accounts->count(); ++i)
        names << accounts->itemText(i);
    EXPECT_EQ(names, (QStringList{QStringLiteral("现金"), QStringLiteral("微信")}));
    EXPECT_EQ(accounts->currentIndex(), -1);
    EXPECT_EQ(accounts->placeholderText(), QStringLiteral("旧账户"));
}

TEST_F(StockBillPages, EditorSupplierBoxDoesNothingWithoutTheSupplierRight)
{
    asStockClerk({AuthNumber::purSee, AuthNumber::purAdd});
    openWindow(QStringLiteral("/hd_pur"));
    stockBillLogic<PurLogic>(ports)->goToAddPur();
    stockSettle();
    HDPurEditPage *editor = topPage<HDPurEditPage>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(testkit::waitUntil([editor] { return editor->logic()->isInitFinished(); }));
    // The tap is aimed at the same label as in the test above, where it opens the supplier list;
    // the missing right is the difference.
    QTest::mouseClick(editor->supplierLabel(), Qt::LeftButton);
    stockSettle();
    EXPECT_EQ(window->findChild<HDSupplierListView *>(), nullptr);
}

// The filter sheet itself opens from the split view's funnel: the full list's ticks must follow it.
class StockBillPagesWithSheet : public StockBillPages {
protected:
    void swapPorts(StockBillPorts &h) override
    {
        // The base is called first so that navigation stays real, and then the recorded filter
        // port is replaced by the real sheet.
        StockBillPages::swapPorts(h);
        h.showFilter = [](CommonFilterLogic *filter, const QList<FilterType> &types, std::function<void()> onSure) {
            CommonFilterView::show(filter, std::move(onSure), types);
        };
    }
    // Each tap comes later than the last, so the controls' double-tap guards let it through.
    void tapLater(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        // Ten seconds on both clocks, since a guard may measure by either of them.
        now = now.addSecs(10);
        MonoClock::advanceForTest(10000); // taps are debounced on the monotonic clock
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        stockSettle();
    }
    CommonFilterView *sheet() const
    {
        // The sheet lives in a window of its own, so the top-level widgets are searched. A sheet
        // that is closed but not yet deleted is skipped by its visibility.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = w->findChild<CommonFilterView *>(); v && v->isVisible())
                return v;
        return nullptr;
    }
    // The sheet's hide-voided switch turned, then "确定".
    void turnHideInvalidInTheSheet()
    {
        CommonFilterView *v = sheet();
        ASSERT_NE(v, nullptr);
        QWidget *section = v->sectionWidget(FilterType::hideInvalid);
        // The section can be the switch cell itself or a widget around it, so both are tried.
        auto *cell = qobject_cast<FilterSwitchCell *>(section);
        if (!cell && section)
            cell = section->findChild<FilterSwitchCell *>();
        ASSERT_NE(cell, nullptr);
        tapLater(cell->switcher());
        tapLater(v->toolBar()->sureButton());
        // The change takes effect with the sure button, so the step is complete when the sheet has
        // gone.
        EXPECT_TRUE(testkit::waitUntil([this] { return sheet() == nullptr; }));
    }
};

TEST_F(StockBillPagesWithSheet, FullListTicksFollowTheFilterSheet)
{
    openWindow(QStringLiteral("/hd_pdd"));
    HDPddPage *page = topPage<HDPddPage>();
    ASSERT_NE(page, nullptr);
    PddLogic *logic = page->logic();
    ASSERT_TRUE(testkit::waitUntil([logic] { return !logic->items().isEmpty(); }));
    auto *tick = page->listPage()->findChild<QCheckBox *>(QStringLiteral("pddHideInvalid"));
    ASSERT_NE(tick, nullptr);
    // The hide flag starts set. The tick is kept by pointer through the whole test, because the
    // point is that this same box follows.
    EXPECT_TRUE(tick->isChecked());

    logic->goToDetail(logic->items()[0], 0, true);
    ASSERT_TRUE(testkit::waitUntil([logic] { return !logic->detailLoading(); }));
    stockSettle();
    auto *funnel = page->splitPage()->findChild<QWidget *>(QStringLiteral("pddFilterButton"));
    ASSERT_NE(funnel, nullptr);
    // Counted before the sheet opens, so the request waited for below comes from confirming it.
    const size_t lists = cloud.requestCount(kPddList);
    tapLater(funnel);
    turnHideInvalidInTheSheet();
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kPddList) > lists; }));
    EXPECT_EQ(lastBody(kPddList).value("status", ""), "ALL");
    // The full list was out of sight while the filter changed. Its tick must already be right when
    // it comes back, without a rebuild.
    logic->closeDetail();
    stockSettle();
    EXPECT_FALSE(tick->isChecked()); // as the list now asks
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("pdd_list_after_sheet"));

    // A tap on the tick still sets the flag and asks again, once.
    const size_t before = cloud.requestCount(kPddList);
    tapLater(tick);
    ASSERT_TRUE(testkit::waitUntil([&] { return cloud.requestCount(kPddList) > before; }));
    stockSettle();
    // Exactly one more request: the tick changes the filter and the filter changes the tick, and
    // that circle must not ask twice.
    EXPECT_EQ(cloud.requestCount(kPddList), before + 1);
    EXPECT_TRUE(logic->filter->hideInvalid());
    EXPECT_EQ(lastBody(kPddList).value("status", ""), "NORMAL");
}

TEST_F(StockBillPagesWithSheet, PurchaseTicksFollowTheFilterSheet)
{
    HDPurPage *page = openPurPage();
    ASSERT_NE(page, nullptr);
    PurLogic *logic = page->logic();
    auto *hide = window->findChild<QCheckBox *>(QStringLiteral("purHideInvalid"));
    auto *pur = window->findChild<QCheckBox *>(QStringLiteral("purKindPur"));
    ASSERT_NE(hide, nullptr);
    ASSERT_NE(pur, nullptr);
    // The starting state is read rather than assumed, since changing the kind flips it and the
    // check needs just the difference.
    const bool purBefore = pur->isChecked();
    logic->showFilter();
    stockSettle();
    turnHideInvalidInTheSheet();
    EXPECT_FALSE(hide->isChecked());
    // A kind set elsewhere shows on its tick too.
    logic->filter->changePurStatus(PurStatus::onlyPur);
    // The kind is changed at the filter, not by a tap, so the tick can have moved only by
    // following it.
    EXPECT_NE(pur->isChecked(), purBefore);
}
