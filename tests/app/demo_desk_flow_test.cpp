// The roads of the demo shop that leave the till, in the real main window at both sizes a shop
// uses: the customer-service card shows the cloud's hotline and its online consultation opens a page
// the sandbox serves; "帮助" opens the sandbox's help page; an export of the orders appears in
// 导出记录 and downloads through Qt's own save dialog as a file with its type, the dialog's type and
// date columns in Chinese although the machine's locale is C.
#include "frame_flow_fixture.h"
#include "rebuilds.h"

#include "common/utils/qt_own_texts.h"
#include "router/i_router.h"
#include "ui/component/popup/popup_bulk_menu_view.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/bill/sale/common/sale_list_detail_logic.h"
#include "ui/pages/bill/sale/hd/hd_sale_list_page.h"
#include "ui/pages/func_module/export/file_task_platform.h"
#include "ui/pages/func_module/export/hd_export_home_view.h"
#include "ui/pages/func_module/web/common_web_send.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "ui/pages/other/customer_service/hd_customer_service_pop_view.h"
#include "ui/pages/report/sale_analysis/sale_analysis_logic.h"
#include "ui/pages/report/sale_analysis/sale_analysis_page.h"
#include "ui/pages/report/tab/tab_report_page.h"
#include "api_center/model/bill/sale.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <QStackedWidget>
#include <QTreeView>

namespace {

using frametest::FrameFlowFixture;

// The test counts requests to this path: one once the export button is tapped, and still one after
// the file has been saved.
const std::string kDeskSaleExport = "/v1/bill/export/retail/sale";

// QDesktopServices calls a handler by slot name, so this has to be a QObject with Q_OBJECT and a
// slot called open. That is also why the file's own moc output is included at its end.
class DeskUrlCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};

// What Qt's save dialog showed in its detail view of a folder holding one folder and one file.
struct DeskSeenDialog {
    // Set on the first timer tick that finds the dialog visible, so the proposal is read and the
    // folder changed just once.
    bool shown = false;
    // Becomes true only when both rows are in the model and settled. The test waits on this flag
    // before comparing the fields below.
    bool listed = false;
    QString proposed;
    QStringList filters;
    QString folderType, folderDate, fileDate, dateHeader;
    bool dateFits = false;
    // Counts the ticks on which both rows were present, giving the view a few turns to lay out its
    // columns.
    int listedTicks = 0;
    // Grabbed while the dialog is still open; the test saves it after the dialog has been
    // accepted.
    QImage picture;
};

// The parameter is the main window's size, so each test below runs once per size and puts the
// width into its picture names.
class DemoDeskFlow : public FrameFlowFixture, public ::testing::WithParamInterface<QSize> {
protected:
    DeskUrlCatcher catcher;

    void SetUp() override
    {
        FrameFlowFixture::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function, so the failure is
        // checked here before more is installed.
        if (HasFatalFailure())
            return;
        FileTaskPlatform::resetForTest();
        QtOwnTexts::install(); // as the program's start puts in Qt's own words
        // The system browser is not started here: the address it would get is noted instead.
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    }
    void TearDown() override
    {
        // URL handlers are registered for the whole process and per scheme, so both come off
        // before the catcher is destroyed with the fixture.
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        FileTaskPlatform::resetForTest();
        QtOwnTexts::uninstall();
        // Switched off here rather than at the end of the test that allows it, so that a failed
        // ASSERT there cannot leave loopback allowed for the next test.
        CommonWebUrl::setLoopbackAllowed(false);
        FrameFlowFixture::TearDown();
    }
    // A 1366 by 768 window gives "w1366", so the service picture becomes
    // demo_desk_w1366_1_service.png and the two sizes don't overwrite each other.
    QString sizeName() const { return QStringLiteral("w%1").arg(GetParam().width()); }
    void shoot(const QString &step) { savePicture(QStringLiteral("demo_desk_%1_%2.png").arg(sizeName(), step)); }
    // For an image taken earlier, such as the dialog's, which is gone by the time it is saved;
    // shoot is for the window as it stands now.
    void saveImage(const QImage &image, const QString &step)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        EXPECT_TRUE(testkit::savePicture(image, dir + QStringLiteral("/demo_desk_%1_%2.png").arg(sizeName(), step)));
    }
    // Finds a button by its visible label and gives null while none is shown, so callers can poll
    // it until the bar is ready.
    ICustomButton *topBarButton(const QString &text) const
    {
        for (ICustomButton *b : frame()->tailing()->findChildren<ICustomButton *>())
            if (b->isVisible() && b->label().text == text)
                return b;
        return nullptr;
    }
    // A plain GET of an address, as the browser or the web page would load it.
    static std::pair<int, QString> get(const QString &url)
    {
        QNetworkAccessManager net;
        QNetworkReply *reply = net.get(QNetworkRequest(QUrl(url)));
        // The wait keeps the event loop turning so that the reply can arrive. With no answer at
        // all the status attribute is unset and reads as 0, which fails the callers' check for
        // 200.
        testkit::waitUntil([reply] { return reply->isFinished(); }, 5000);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString body = QString::fromUtf8(reply->readAll());
        delete reply;
        return {status, body};
    }
};

TEST_P(DemoDeskFlow, CustomerServiceAndHelpOpenWhatTheSandboxServes)
{
    // The demo runs in the development environment, whose pages may come from loopback.
    CommonWebUrl::setLoopbackAllowed(true);
    openMainWindow(GetParam());
    ASSERT_NE(frame(), nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return topBarButton(QStringLiteral("客服")) && topBarButton(QStringLiteral("帮助")); }));
    tap(topBarButton(QStringLiteral("客服")));
    HDCustomerServicePopView *service = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (service = window->findChild<HDCustomerServicePopView *>()) != nullptr; }));
    // The card is found first and its text polled separately, so a hotline that arrives after the
    // card has opened still passes.
    ASSERT_TRUE(testkit::waitUntil([&] { return service->hotlineText()->plainText() == QStringLiteral("客服热线：400-820-6688"); }))
        << service->hotlineText()->plainText().toStdString();
    EXPECT_FALSE(service->contentText()->plainText().isEmpty());
    shoot(QStringLiteral("1_service"));

    tap(service->consultButton());
    // No wait is needed, as QDesktopServices calls the registered slot directly. The count also
    // shows that one tap opened one address.
    ASSERT_EQ(catcher.opened.size(), 1);
    const QString consult = catcher.opened.first();
    // The slash closes the port number: without it, a base ending in port 80 would also match an
    // address on port 8080.
    EXPECT_TRUE(consult.startsWith(QString::fromStdString(cloud.baseUrl()) + QLatin1Char('/'))) << consult.toStdString();
    const auto [consultStatus, consultPage] = get(consult);
    EXPECT_EQ(consultStatus, 200);
    EXPECT_TRUE(consultPage.contains(QStringLiteral("400-820-6688"))) << consultPage.toStdString();
    ASSERT_NE(window->findChild<HDCustomerServicePopView *>(), nullptr) << "the card stays open";
    tap(service, QPoint(10, service->height() - 10)); // outside the card
    ASSERT_TRUE(testkit::waitUntil([&] {
        // A widget released with deleteLater stays findable until its deferred delete is handled,
        // and a nested wait may not do that by itself. Sending those events here lets findChild
        // turn null once the card has closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window->findChild<HDCustomerServicePopView *>() == nullptr;
    }));

    tap(topBarButton(QStringLiteral("帮助")));
    ASSERT_TRUE(testkit::waitUntil([&] { return main->topRoute() && main->topRoute()->name() == QStringLiteral("/common_web"); }));
    const std::optional<SendArguments> args = IRouter::topSendArguments();
    ASSERT_TRUE(args.has_value());
    // The route carries its arguments as a general pointer; the cast gives null if the page was
    // opened with another type, and the next line stops there.
    const auto send = std::dynamic_pointer_cast<const CommonWebSend>(args->params);
    ASSERT_NE(send, nullptr);
    EXPECT_TRUE(send->url.startsWith(QString::fromStdString(cloud.baseUrl()) + QLatin1Char('/'))) << send->url.toStdString();
    EXPECT_EQ(send->title, QStringLiteral("帮助中心"));
    const auto [helpStatus, helpPage] = get(send->url);
    EXPECT_EQ(helpStatus, 200);
    EXPECT_TRUE(helpPage.contains(QStringLiteral("帮助中心")));
    shoot(QStringLiteral("2_help"));
    EXPECT_FALSE(toasts.contains(QStringLiteral("无法打开此链接"))) << toasts.join(u'|').toStdString();
    // The one address is still the consultation's from above, so 帮助 has added none.
    EXPECT_TRUE(catcher.opened.size() == 1) << "帮助 opens in the program, not the browser";
}

TEST_P(DemoDeskFlow, AnExportAppearsInItsRecordsAndSavesAsAFileOfItsType)
{
    // The machine speaks C; the program's own locale is zh_CN whatever it is.
    ASSERT_NE(QLocale::system().language(), QLocale::Chinese) << "run under LC_ALL=C.UTF-8, as the CTest entry does";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("上月")));
    {
        // The inner block closes the file at its end, so its content and modification time are
        // settled before the dialog lists it and the test reads lastModified.
        QFile f(folder.filePath(QStringLiteral("旧账.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a,b\n");
    }
    // The clerk keeps the proposed name in the folder chosen.
    const QString savedTo =
        folder.filePath(QStringLiteral("销售单据_") + testkit::testDay(0, QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv"));

    openMainWindow(GetParam());
    openMenu(QStringLiteral("订单"), MenuMark::sale);
    TabSalePage *tab = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (tab = window->findChild<TabSalePage *>()) && tab->isVisible(); }));
    auto *entry = tab->listPage()->findChild<HdExportEntry *>(QStringLiteral("saleExport"));
    ASSERT_NE(entry, nullptr);
    tap(entry->exportButton());
    ASSERT_TRUE(waitCount(kDeskSaleExport, 1));

    tap(entry->arrowButton());
    PopupBulkMenuView *menu = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] {
        // The menu is looked for among all the application's widgets, since a popup need not be a
        // child of the main window.
        for (QWidget *w : QApplication::allWidgets())
            if (auto *m = qobject_cast<PopupBulkMenuView *>(w); m && m->isVisible())
                menu = m;
        return menu != nullptr;
    }));
    settle();
    // The tap goes to whichever child lies at the centre of the menu's box; childAt gives null if
    // nothing is there.
    QWidget *row = menu->box()->childAt(menu->box()->rect().center());
    ASSERT_NE(row, nullptr);
    tap(row);
    HDExportHomeView *records = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (records = window->findChild<HDExportHomeView *>()) != nullptr; }));
    HDExportDataLogic *logic = records->controller();
    ASSERT_NE(logic, nullptr);
    const QString today = testkit::testDay(0, QStringLiteral("yyyyMMdd"));
    ASSERT_TRUE(testkit::waitUntil([&] { return !logic->tasks.isEmpty(); })) << "the export is not in 导出记录";
    // A copy, so the button's place worked out further down rests on the same task that was
    // checked here, even if the list reloads.
    const ExportTask task = logic->tasks.first();
    EXPECT_EQ(task.file_name, QStringLiteral("销售单据_") + today);
    EXPECT_EQ(HDExportDataLogic::rowState(task), HDExportDataLogic::RowState::done);
    shoot(QStringLiteral("3_export_records"));

    DeskSeenDialog seen;
    // The dialog is handled from a timer because a modal dialog may run its own event loop inside
    // the tap that opens it, and the lines after the tap would wait for it to close. Timers keep
    // firing in that loop, so the watch has to start before the tap.
    auto *watch = new QTimer(records);
    watch->setInterval(10);
    QObject::connect(watch, &QTimer::timeout, [&seen, &folder, watch] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // First tick: the proposed name and the filters are read before setDirectory changes what
        // the dialog points at. Detail mode brings up the tree with its type and date columns. The
        // tick then returns, because the folder's rows are loaded in the background.
        if (!seen.shown) {
            seen.shown = true;
            const QStringList selected = dialog->selectedFiles();
            seen.proposed = selected.isEmpty() ? QString() : QFileInfo(selected.first()).fileName();
            seen.filters = dialog->nameFilters();
            dialog->setViewMode(QFileDialog::Detail);
            dialog->setDirectory(folder.path());
            return;
        }
        auto *tree = dialog->findChild<QTreeView *>();
        if (!tree || !tree->model())
            return;
        QAbstractItemModel *m = tree->model();
        // The model covers the file system, so rows are counted below the view's root, the folder
        // being shown.
        const QModelIndex root = tree->rootIndex();
        int folderRow = -1, fileRow = -1;
        for (int r = 0; r < m->rowCount(root); ++r) {
            const QString name = m->index(r, 0, root).data().toString();
            // Keeps the row already found when the name differs, so -1 after the loop means the
            // entry is not listed yet.
            folderRow = name == QStringLiteral("上月") ? r : folderRow;
            fileRow = name == QStringLiteral("旧账.csv") ? r : fileRow;
        }
        if (folderRow < 0 || fileRow < 0)
            return; // the folder is still being read
        // Ticks one to four return and the fifth reads, about 40 ms after both rows first appeared
        // at a 10 ms interval.
        if (++seen.listedTicks < 5)
            return; // the columns take their widths from the rows a turn later
        seen.listed = true;
        // The file system model's columns are name 0, size 1, type 2 and date modified 3.
        seen.folderType = m->index(folderRow, 2, root).data().toString();
        seen.folderDate = m->index(folderRow, 3, root).data().toString();
        seen.fileDate = m->index(fileRow, 3, root).data().toString();
        seen.dateHeader = m->headerData(3, Qt::Horizontal).toString();
        // Drawn whole: its column wider than the text and inside the view.
        const QHeaderView *header = tree->header();
        // Both conditions must hold. A 140 pixel column at position 400 with a 120 pixel text fits
        // a 600 pixel viewport, as 140 > 120 and 540 <= 600; in a 500 pixel viewport its right
        // edge would be cut off.
        seen.dateFits = header->sectionSize(3) > tree->fontMetrics().horizontalAdvance(seen.fileDate) &&
                        header->sectionViewportPosition(3) + header->sectionSize(3) <= tree->viewport()->width();
        seen.picture = dialog->grab().toImage();
        // Stopped before accept, so no later tick works on the dialog while it closes.
        watch->stop();
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, through the public slot
    });
    watch->start();
    QListView *lv = records->list()->listView();
    const QRect first = lv->visualRect(records->list()->model()->index(0, 0));
    // The button's place is computed for a row whose corner is at the origin, then moved to where
    // row 0 is drawn. With the row's corner at (0, 8) and the button's centre at (900, 24), the
    // tap lands at (900, 32).
    const QRect button = HDExportTaskListCell::downloadRect(QRect(0, 0, lv->viewport()->width(), HDExportTaskListCell::rowHeight()), task);
    ASSERT_FALSE(button.isEmpty());
    tap(lv->viewport(), first.topLeft() + button.center());
    ASSERT_TRUE(testkit::waitUntil([&] { return seen.listed; }, 8000)) << "no save dialog listing the folder";

    EXPECT_EQ(seen.proposed, QStringLiteral("销售单据_") + today + QStringLiteral(".csv"));
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("(*.csv)")});
    // The expected dates are formatted from the entries' real modification times with an explicit
    // Chinese locale, so neither the machine's locale nor the time of the run matters.
    const QLocale zh(QLocale::Chinese, QLocale::China);
    EXPECT_EQ(seen.folderType, QStringLiteral("文件夹"));
    EXPECT_EQ(seen.folderDate, zh.toString(QFileInfo(folder.filePath(QStringLiteral("上月"))).lastModified(), QLocale::ShortFormat));
    EXPECT_EQ(seen.fileDate, zh.toString(QFileInfo(folder.filePath(QStringLiteral("旧账.csv"))).lastModified(), QLocale::ShortFormat));
    EXPECT_TRUE(seen.dateFits) << seen.fileDate.toStdString() << " is clipped";
    // One Han character is enough: this checks the language of the header, not its exact wording.
    EXPECT_TRUE(std::any_of(seen.dateHeader.begin(), seen.dateHeader.end(), [](QChar c) { return c.script() == QChar::Script_Han; }))
        << seen.dateHeader.toStdString();
    saveImage(seen.picture, QStringLiteral("4_save_dialog"));

    // The file arrives, then the program offers to open it.
    ICommonAlertView *question = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (question = onTop<ICommonAlertView>()) != nullptr; }, 8000));
    tap(question->leftButton());
    QFile saved(savedTo);
    // Read back from disk under the name worked out before the export. On failure the message
    // lists the files that did arrive, along with the toasts.
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << QDir(folder.path()).entryList(QDir::Files).join(u' ').toStdString() << " | "
                                                 << toasts.join(u'|').toStdString();
    const QString csv = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(csv.contains(QStringLiteral("单据编号"))) << csv.left(200).toStdString();
    EXPECT_EQ(count(kDeskSaleExport), 1u);
}

// Another till of the shop sold 3 colas and 2 waters and took one cola back: the sales report's
// rows give what each order kept after its returns, so their profit adds up to the overview's.
TEST_P(DemoDeskFlow, TheSalesReportsRowsAddUpToItsOverviewAfterAPartReturn)
{
    const QString today = testkit::testDay(0);
    // Asks the demo shop directly, without the window, as another till would. A code other than
    // 00000 fails the test but doesn't stop it, and a missing data member comes back as null.
    const auto cloudData = [this](const std::string &path, const Json &body) {
        const Json env = demo.answer(path, body);
        EXPECT_EQ(env.value("code", ""), "00000") << path << ": " << env.dump();
        return env.value("data", Json());
    };
    Sale sale;
    sale.base.shop_id = 1;
    sale.base.acct_id = 501;
    sale.base.acct_name = QStringLiteral("现金");
    sale.base.bill_date = today;
    double total = 0;
    for (const auto &[needle, qty] : {std::pair{"可乐", 3.0}, std::pair{"矿泉水", 2.0}}) {
        const Json row = cloudData("/v1/baseinfo/product/query/list",
                                   {{"page_num", 1}, {"page_size", 10}, {"strcmp", needle}, {"hide_stop", true}})["list"][0];
        SaleItem line;
        line.product_id = row.value("id", int64_t(0));
        line.product_name = QString::fromUtf8(needle);
        line.product_sku_id = row["product_sku_ids"][0].get<int64_t>();
        line.unit_name = QString::fromStdString(row.value("unit_name", ""));
        // Original and actual price are the same, so the line has no discount and its amount is
        // simply quantity times price.
        line.oprc = line.prc = row.value("min_custom_prc1", 0.0);
        line.qty = qty;
        line.amt = qty * line.prc;
        // If a cola cost 3.00 and a water 2.00, the lines would be 9.00 and 4.00, and the 13.00
        // would go into all four bill amounts below.
        total += line.amt;
        sale.items << line;
    }
    sale.base.bill_amt = sale.base.disc_amt = sale.base.total_amt = sale.base.bill_pay_amt = total;
    const int64_t saleId = cloudData("/v1/bill/sale/create", sale.toJson(WhatJson::request)).value("id", int64_t(0));
    ASSERT_GT(saleId, 0);
    // The stored sale is read back because the return is built from its lines and their
    // refund_prc, which the request above did not set.
    const Sale sold = Sale::fromJson(cloudData("/v1/bill/sale/query/detail", {{"id", saleId}}), WhatJson::response);
    ASSERT_EQ(sold.items.size(), 2);
    Sale back = sold;
    back.items = {sold.items[0]};
    // Quantity and amount are negative while the price stays positive, so they still multiply out:
    // at a refund price of 3.00, -1 times 3.00 is -3.00.
    back.items[0].qty = -1;
    back.items[0].amt = -sold.items[0].refund_prc;
    back.items[0].prc = back.items[0].oprc = sold.items[0].refund_prc;
    back.items[0].trust_column = QStringLiteral("DISC");
    back.base.type = QStringLiteral("RETURN");
    // Ties the return to its sale. The id and code copied from the sale are cleared next, so that
    // the return goes up as a new bill.
    back.base.bind_sale_id = saleId;
    back.base.id = 0;
    back.base.code.clear();
    back.base.disc = 1.0;
    back.base.bill_amt = back.base.disc_amt = back.base.total_amt = back.base.bill_pay_amt = -sold.items[0].refund_prc;
    back.base.prepaid_amt = back.base.preferential_amt = 0;
    cloudData("/v1/bill/sale/return", back.toJson(WhatJson::request));

    // Opened only after both bills are stored, so the report's first query already covers the sale
    // and its return.
    openMainWindow(GetParam());
    openMenu(QStringLiteral("报表"), MenuMark::report);
    SaleAnalysisPage *sales = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] {
        TabReportPage *tab = shown<TabReportPage>();
        return tab && (sales = qobject_cast<SaleAnalysisPage *>(tab->pager()->currentWidget())) != nullptr;
    }));
    ASSERT_TRUE(testkit::waitUntil([&] {
        const auto rows = sales->logic()->items();
        // Waits for the row of this very sale; a list that merely has rows could be one without
        // it.
        return std::any_of(rows.begin(), rows.end(), [&](const CustomerSaleCensusItem &r) { return r.id == saleId; });
    }));
    ASSERT_TRUE(testkit::waitRebuildsDone());
    double rowsProfit = 0;
    for (const CustomerSaleCensusItem &r : sales->logic()->items())
        rowsProfit += r.profit_amt;
    // The tolerance lets a difference of one cent from rounding pass, while two cents fail.
    EXPECT_NEAR(rowsProfit, sales->logic()->profit(), 0.011) << "the rows against the overview";
    shoot(QStringLiteral("5_report_after_part_return"));
}

// The width names each case, w1366 and w1920. GoogleTest needs these names to be unique and made
// of letters, digits or underscores, so a further size of the same width would need the height in
// its name too.
INSTANTIATE_TEST_SUITE_P(WindowSizes, DemoDeskFlow, ::testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize> &info) { return "w" + std::to_string(info.param.width()); });

} // namespace

#include "demo_desk_flow_test.moc"
#include "pictures.h"
