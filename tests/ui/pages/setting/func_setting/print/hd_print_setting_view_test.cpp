/*
 * Drives the print settings pages offscreen through a real navigator and checks what they show,
 * store and open. The fixture starts the navigator on the phone page, and openHub pushes the hub
 * above it by route, so a test that opens several pages pops each one before the next. Printer
 * role, paper size and switches reach the pages through route parameters or PrintStorage, and the
 * results are read back from the widgets and from the logic objects held in DI. Animations and
 * queued updates need event loop time, hence a spin and a settle after each navigation.
 */
#include "../../../func_module/print/print_fixture.h"

#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/pages/func_module/print/setting/hd_label_setting_page.h"
#include "ui/pages/func_module/print/common/view/print_preview_cell.h"
#include "ui/pages/func_module/print/setting/mobile_print_setting_pages.h"
#include "ui/pages/func_module/print/setting/hd_small_ticket_setting_page.h"
#include "ui/pages/func_module/print/setting/label_setting_logic.h"
#include "ui/pages/func_module/print/setting/small_ticket_setting_logic.h"
#include "ui/pages/setting/func_setting/print/hd_print_setting_view.h"
#include "ui/pages/setting/func_setting/print/print_setting_logic.h"

#include <QImage>
#include <QStackedWidget>
#include <QTest>

namespace {

class PrintSettingHubTest : public printtest::PrintFixture {
protected:
    Navigator *main = nullptr;
    void SetUp() override
    {
        // The base runs first because the navigator below is built on its window.
        PrintFixture::SetUp();
        registerPrintSettingPages();
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(QRect(QPoint(0, 0), QSize(1366, 768)));
        QString error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use main
        // without checking it.
        ASSERT_TRUE(main->start(QStringLiteral("/mobile_print_setting"), &error)) << error.toStdString();
        main->show();
        settle();
    }
    // Pushes the hub with the given parameters and looks it up inside the top route's widget. The
    // result is null when there is no top route or its page holds no hub, so callers assert on it
    // before use.
    HDPrintSettingView *openHub(IParamsPtr params)
    {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_print_setting"), ITransition::push, FromWhere::none, QString(),
                                              QString(), params));
        // Waits 50 ms longer than the page transition, so that the top route is read after the
        // animation.
        testkit::spin(IBuildPage::kTransitionMs + 50);
        settle();
        QWidget *top = main->topRoute() ? main->topRoute()->widget() : nullptr;
        return top ? top->findChild<HDPrintSettingView *>() : nullptr;
    }
};

} // namespace

TEST_F(PrintSettingHubTest, TabsFollowThePrinterRole)
{
    // The payload decides the tabs: a receipt or label role leaves one, while parameters of
    // another kind leave both, receipt first.
    const struct {
        IParamsPtr params;
        QStringList tabs;
    } rows[] = {
        {std::make_shared<PrintSettingSend>(PrintType::smallTicket), {"小票打印"}},
        {std::make_shared<PrintSettingSend>(PrintType::label), {"标签打印"}},
        {IParams::empty(), {"小票打印", "标签打印"}}, // another payload: both
    };
    for (const auto &r : rows) {
        HDPrintSettingView *hub = openHub(r.params);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->titles(), r.tabs);
        EXPECT_EQ(hub->pager()->count(), r.tabs.size());
        // Returns to the phone page, so that hubs of earlier rows don't pile up under the next
        // one.
        IRouter::pop();
        testkit::spin(IBuildPage::kTransitionMs + 50);
        settle();
    }
    // Built directly, without a route: the role none also gives both tabs. The pager holds the
    // pages in title order, so index 0 is the receipt page and index 1 the label page.
    HDPrintSettingView embedded(PrintType::none, window.get());
    EXPECT_EQ(embedded.titles(), (QStringList{"小票打印", "标签打印"}));
    EXPECT_NE(qobject_cast<HDSmallTicketSettingPage *>(embedded.pager()->widget(0)), nullptr);
    EXPECT_NE(qobject_cast<HDLabelSettingPage *>(embedded.pager()->widget(1)), nullptr);
    embedded.tabController()->animateTo(1);
    EXPECT_EQ(embedded.pager()->currentIndex(), 1);
}

// Opening the hub reads the bound label printer again; the label's paper and switches stay as
// their rows read them when they were made, also when the tab is shown again.
TEST_F(PrintSettingHubTest, OpeningTheHubRefreshesRegisteredSettings)
{
    // Both logic objects exist before the hub opens, so the test sees what opening does to
    // instances already registered.
    auto *ticket = DI::put<SmallTicketSettingLogic>(QString(), true);
    auto *label = DI::put<LabelSettingLogic>(QString(), true);
    settle();
    ticket->previewRows.set({}); // as before its first appearance
    // Copies taken before storage changes; they are the reference for the unchanged check below.
    const QList<PrintContentItem> made = label->contentItems.value();
    const QString paper = label->selectedPaper.value().text;
    ASSERT_FALSE(made.isEmpty());
    // These writes go to storage and not through the logic, so the logic shows them only if it
    // reads again. The switch is flipped: a first row made as enabled is now stored as disabled,
    // yet must still show enabled.
    PrintStorage::saveSettingPrinter(Json{{"name", "标签机"}, {"address", ""}}, PrintType::label);
    PrintStorage::savePrintSetting(made[0].key, !made[0].enabled);
    PrintStorage::saveLabelPaperSize(LabelPaperSize::size6040);
    ASSERT_NE(openHub(std::make_shared<PrintSettingSend>(PrintType::label)), nullptr);
    // The hub was opened for labels only, but the receipt rows emptied above are filled again too.
    EXPECT_FALSE(ticket->previewRows.value().isEmpty());
    EXPECT_EQ(label->printer.value().name, QStringLiteral("标签机"));
    const auto unchanged = [&] {
        const QList<PrintContentItem> rows = label->contentItems.value();
        EXPECT_EQ(rows.size(), made.size());
        // The size check above doesn't stop the test, so the loop is bounded by both lists.
        for (int i = 0; i < rows.size() && i < made.size(); ++i)
            EXPECT_EQ(rows[i].enabled, made[i].enabled) << int(rows[i].key);
        EXPECT_EQ(label->selectedPaper.value().text, paper);
    };
    unchanged();
    auto *tab = main->topRoute()->widget()->findChild<HDLabelSettingPage *>();
    ASSERT_NE(tab, nullptr);
    // Hiding, storing another printer name and showing again tells a read on show apart from the
    // read on opening.
    tab->hide();
    PrintStorage::saveSettingPrinter(Json{{"name", "另一台"}, {"address", ""}}, PrintType::label);
    tab->show();
    settle();
    unchanged();
    EXPECT_EQ(label->printer.value().name, QStringLiteral("标签机")) << "showing the tab reads nothing";
}

// The receipt tab at both window sizes, on 58 mm paper and on 110 mm (the strip the whole panel).
TEST_F(PrintSettingHubTest, ReceiptTabPictures)
{
    for (const PaperSize paper : {PaperSize::size58mm, PaperSize::size110mm}) {
        // Stored before the hub opens, so that the page is built for this paper. Two papers at two
        // window sizes give four pictures.
        PrintStorage::savePaperSize(paper);
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            window->resize(size);
            // The navigator is given the new size explicitly, along with the window.
            main->setGeometry(QRect(QPoint(0, 0), size));
            HDPrintSettingView *hub = openHub(std::make_shared<PrintSettingSend>(PrintType::smallTicket));
            ASSERT_NE(hub, nullptr);
            auto *page = qobject_cast<HDSmallTicketSettingPage *>(hub->pager()->widget(0));
            ASSERT_NE(page, nullptr);
            settle();
            if (paper == PaperSize::size110mm) {
                QWidget *panel = page->findChild<QWidget *>(QStringLiteral("ticketPreviewPanel"));
                ASSERT_NE(panel, nullptr);
                EXPECT_EQ(page->preview()->width(), panel->width()) << "no margin around the 110 mm strip";
                EXPECT_GE(page->preview()->paper()->width(), panel->width() - 20); // at most a scroll bar beside it
            }
            // For example hub_print_receipt_58mm_1366x768.png.
            const QString name = QStringLiteral("hub_print_receipt_%1_%2x%3.png")
                                     .arg(paper == PaperSize::size58mm ? "58mm" : "110mm")
                                     .arg(size.width())
                                     .arg(size.height());
            // Loading the saved file back proves that a readable image was written.
            EXPECT_FALSE(QImage(savePicture(main, name)).isNull());
            IRouter::pop();
            testkit::spin(IBuildPage::kTransitionMs + 50);
            settle();
        }
    }
}

// The phone page: two arrow rows, each with its separator, each opening its own settings page.
TEST_F(PrintSettingHubTest, PhonePageRowsOpenTheirSettings)
{
    // The routes behind the two rows are registered here, before the first click needs them.
    registerMobilePrintSettingPages();
    QWidget *page = main->topRoute()->widget();
    ASSERT_NE(page, nullptr);
    const QList<IArrowChooseCell *> cells = page->findChildren<IArrowChooseCell *>();
    ASSERT_EQ(cells.size(), 2);
    for (IArrowChooseCell *cell : cells) {
        ASSERT_NE(cell->separator(), nullptr) << cell->objectName().toStdString();
        // Visibility is asked relative to the cell, so a hidden ancestor further up doesn't affect
        // the answer.
        EXPECT_TRUE(cell->separator()->isVisibleTo(cell));
    }
    const struct {
        const char *title, *route;
    } rows[] = {{"小票打印", "/mobile_small_ticket_setting"}, {"标签打印", "/mobile_label_setting"}};
    for (const auto &r : rows) {
        // Cells are found by object name, which equals the row's title.
        auto *cell = page->findChild<IArrowChooseCell *>(QString::fromUtf8(r.title));
        ASSERT_NE(cell, nullptr) << r.title;
        QWidget *box = cell->box();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        testkit::spin(IBuildPage::kTransitionMs + 50);
        settle();
        ASSERT_NE(main->topRoute(), nullptr);
        EXPECT_EQ(main->topRoute()->name(), QString::fromLatin1(r.route));
        // The phone page stays on the stack under the opened one, so page is still valid for the
        // next row.
        IRouter::pop();
        testkit::spin(IBuildPage::kTransitionMs + 50);
        settle();
    }
}
