// Receipts and drawer kicks through a real CUPS queue whose backend copies every job to a file;
// the customer figures come from the sandbox cloud.
#include "../../../../mainstay/frame_fixture.h"
#include "cups_test_queue.h"

#include "api_center/model/bill/sale.h"
#include "api_center/model/company/company.h"
#include "bridge/work/bluetooth_printer_work.h"
#include "common/utils/mine_log_util.h"
#include "storage/print_storage.h"
#include "ui/component/toast/loading/loading_overlay.h"
#include "ui/component/toast/toast_view.h"
#include "ui/pages/func_module/print/common/bluetooth_format.h"
#include "ui/pages/func_module/print/common/print_worker.h"
#include "ui/pages/func_module/print/common/windows_printer_helper.h"
#include "platform/devices/printing_api.h"
#include "platform/printer/system_printer.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <atomic>
#include <stdexcept>

namespace {

// Prints tickets, documents and drawer kicks through PrintWorker and WindowsPrinterHelper, then
// judges them by the jobs the queue stored, the "Printing end: " log lines and the toast on show.
// Tickets and drawer kicks take their printer from the receipt setting in PrintStorage, while
// direct printReceipt calls take it from currentPrinter. Jobs finish on a print thread, so a test
// waits for a stored job, a logged end or waitForJobs before it checks results. One fixture makes
// a real queue per test; the other tests put a scripted interface in its place through
// SystemPrinter::setApiForTests.
const std::string kPwDetailPath = "/v1/baseinfo/customer/query/detail";

class PrintWorkerFixture : public frametest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        signIn(true);
        UserStorage::saveFullCorpInfo(Json{{"corp_id", 2001}, {"name", "收银台"}});
        installToastViews(); // as the start-up does: this area does not link it
        _page = new QPushButton(QStringLiteral("page"));
        _root.reset(static_cast<LoadingOverlayBuilder *>(LoadingManager::builder(_page)));
        _root->resize(800, 600);
        _root->show();
        // Sorts log records for the tests: an end line lands in both lists, any other only in
        // _logs. The lambda holds this, so TearDown has to take the sink out before the fixture is
        // destroyed.
        MineLogUtil::setRecordSink([this](const QDateTime &, qint64, const QString &m) {
            if (m.startsWith(QStringLiteral("Printing end: ")))
                _ends << m;
            _logs << m;
        });
        IBluetoothPrinterWork().autoDisConnect();
    }
    void TearDown() override
    {
        // Jobs still running may log or raise a toast, so they are drained while the sink and the
        // overlay still exist. A test that installs a ScriptedPrinting keeps it as a local,
        // already gone by now, so such a test must finish its own jobs before it returns.
        WindowsPrinterHelper::waitForJobs();
        SystemPrinter::setApiForTests(nullptr);
        MineLogUtil::setRecordSink({});
        IBluetoothPrinterWork().autoDisConnect();
        LoadingManager::dismiss();
        _root.reset();
        FrameFixture::TearDown();
    }
    // Stores the printer under the small ticket type, the setting that tickets and drawer kicks
    // follow. A later call replaces the earlier binding, which lets one test move from a working
    // queue to an unknown name.
    void bindReceipt(const QString &name)
    {
        PrintStorage::saveSettingPrinter(PrinterDevice{name, QString()}.toJson(), PrintType::smallTicket);
    }
    // Every field is fixed, so two calls with the same id give equal sales and a test can rebuild
    // the expected bytes from a fresh one. The figures agree: 3 at 2.5 makes 7.5, the line amount
    // and the total paid. The id matters only to the test of customer figures; the others leave it
    // at 0.
    static Sale pwSale(int64_t companyId = 0)
    {
        Sale sale;
        sale.base.code = QStringLiteral("XS001");
        sale.base.create_at = QStringLiteral("2026-12-15 10:00:00");
        sale.base.acct_name = QStringLiteral("现金");
        sale.base.company_id = companyId;
        sale.base.total_pay_amt = 7.5;
        SaleItem a;
        a.product_name = QStringLiteral("农夫山泉矿泉水550ml");
        a.qty = 3;
        a.prc = 2.5;
        a.amt = 7.5;
        sale.items = {a};
        return sale;
    }
    // Gives an empty string when no box is up, so comparing with QString() checks that nothing is
    // shown.
    QString shownToast() const
    {
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QString();
    }
    // The number is the total since the test began, not the ends still to come: after one ticket
    // and then three copies the call is waitEnds(4).
    bool waitEnds(int n) { return testkit::waitUntil([&] { return _ends.size() >= n; }, 10000); }

    // Filled only by PrintWorkerCups; tests on the plain fixture leave it empty.
    QString _queue;
    QStringList _ends;
    QStringList _logs;
    QPushButton *_page = nullptr;
    std::unique_ptr<LoadingOverlayBuilder> _root;
};

class PrintWorkerCups : public PrintWorkerFixture {
protected:
    void SetUp() override
    {
        PrintWorkerFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the queue would be made on a half-built fixture.
        if (HasFatalFailure())
            return;
        // A machine without a usable CUPS skips the test instead of failing it; the test body does
        // not run, but TearDown still does.
        if (!CupsTestServer::ensure())
            GTEST_SKIP() << "CUPS cannot run here: " << CupsTestServer::why().toStdString();
        // Named after the running test, so each test has its own queue and its job numbers start
        // at 0.
        _queue = QStringLiteral("p1_") + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(CupsTestServer::addQueue(_queue));
    }
};

// A printer interface that answers as told, or throws the way a broken spooler library can.
class ScriptedPrinting : public PrintingApi {
public:
    bool throws = false;
    QVariantMap props;
    // Atomic because the print thread raises it while the test thread resets and reads it.
    std::atomic<int> pdfJobs{0};

    QStringList printerNames() override
    {
        fail();
        return {QStringLiteral("p1_scripted")};
    }
    PrintingJobResult printRaw(const QString &, const QByteArray &, const QString &) override
    {
        fail();
        return {true, QString()};
    }
    PrintingJobResult printPdf(const QString &, const QByteArray &, const QSizeF &, double, const QString &) override
    {
        // Comes before the count, so a job that throws is not counted as printed.
        fail();
        ++pdfJobs;
        return {true, QString()};
    }
    QVariantMap properties(const QString &) override
    {
        fail();
        return props;
    }

private:
    // Each override calls this first, so one flag makes the whole interface throw.
    void fail() const
    {
        if (throws)
            throw std::runtime_error("spooler gone");
    }
};

using PrintWorkerInterface = PrintWorkerFixture;

TEST_F(PrintWorkerCups, SaleArrivesByteIdenticalAndCopiesMakeJobs)
{
    bindReceipt(_queue);
    PrintWorker::ticketPrint(BillType::sale, pwSale(), true);
    ASSERT_TRUE(CupsTestServer::waitJobs(_queue, 1));
    // Built from an equal sale, an empty company and the same printer, so the match covers the
    // whole ticket and not just a piece of it.
    const QByteArray expected = BluetoothFormat::fetchPrintData(pwSale(), CompanyDetail{}, PrinterDevice{_queue, QString()});
    EXPECT_EQ(CupsTestServer::jobs(_queue).value(0), expected);
    EXPECT_TRUE(expected.contains(QByteArray::fromHex("c5a9 b7f2 c9bd c8aa"))); // 农夫山泉 in GBK
    // The backend can have the bytes before the job's end is logged, so the toast is read only
    // after the end has come in.
    ASSERT_TRUE(waitEnds(1));
    EXPECT_EQ(shownToast(), WindowsPrinterHelper::kSuccessText);

    PrintStorage::savePrintCount(3);
    PrintWorker::ticketPrint(BillType::sale, pwSale(), true);
    // Counts run on from the first ticket: 1 job before plus 3 copies makes 4. Each copy is a job
    // of its own and logs its own end.
    ASSERT_TRUE(CupsTestServer::waitJobs(_queue, 4));
    ASSERT_TRUE(waitEnds(4));
    const QList<QByteArray> jobs = CupsTestServer::jobs(_queue);
    EXPECT_EQ(jobs.size(), 4);
    for (const QByteArray &job : jobs)
        EXPECT_EQ(job, expected);
    EXPECT_EQ(_ends.filter(QStringLiteral("true")).size(), 4);
}

TEST_F(PrintWorkerCups, StoppedQueueGivesTheMessageAndTheNextSaleGoesOn)
{
    bindReceipt(_queue);
    ASSERT_TRUE(CupsTestServer::stopQueue(_queue));
    QElapsedTimer t;
    t.start();
    PrintWorker::ticketPrint(BillType::sale, pwSale(), true);
    PrintWorker::ticketPrint(BillType::sale, pwSale(), true);
    EXPECT_LT(t.elapsed(), 1000); // handed to the print thread, not printed here
    ASSERT_TRUE(waitEnds(2));
    EXPECT_EQ(_ends.filter(QStringLiteral("false")).size(), 2);
    EXPECT_EQ(shownToast(), WindowsPrinterHelper::kFailureText);
    // Leaves time for a late job to turn up; checking at once could pass merely because it had not
    // arrived yet.
    testkit::spin(300);
    EXPECT_TRUE(CupsTestServer::jobs(_queue).isEmpty()); // nothing was left waiting in the queue

    ASSERT_TRUE(CupsTestServer::startQueue(_queue));
    PrintWorker::ticketPrint(BillType::sale, pwSale(), true);
    ASSERT_TRUE(CupsTestServer::waitJobs(_queue, 1));
    ASSERT_TRUE(waitEnds(3));
    EXPECT_TRUE(_ends.last().endsWith(QStringLiteral("true")));

    // A name the system does not know fails like a stopped queue, with an end and the same toast.
    // The sale that succeeded just before keeps this from matching the older failure text.
    bindReceipt(QStringLiteral("p1_no_such_printer"));
    PrintWorker::ticketPrint(BillType::sale, pwSale(), true);
    ASSERT_TRUE(waitEnds(4));
    EXPECT_EQ(shownToast(), WindowsPrinterHelper::kFailureText);
}

TEST_F(PrintWorkerCups, DrawerKickGoesToTheReceiptPrinter)
{
    bindReceipt(_queue);
    // A label job last chose another printer: the drawer still follows the receipt printer.
    IBluetoothPrinterWork().currentPrinter = PrinterDevice{QStringLiteral("label-printer"), QString()};
    PrintWorker::cashDrawerCommand(false);
    ASSERT_TRUE(CupsTestServer::waitJobs(_queue, 1));
    // fromHex skips the spaces, so the job must be exactly these five bytes.
    EXPECT_EQ(CupsTestServer::jobs(_queue).value(0), QByteArray::fromHex("1b70 0032 fa"));
    ASSERT_TRUE(waitEnds(1));
    EXPECT_EQ(shownToast(), QString()); // a kick that worked says nothing

    ASSERT_TRUE(CupsTestServer::stopQueue(_queue));
    PrintWorker::cashDrawerCommand(true);
    ASSERT_TRUE(waitEnds(2));
    EXPECT_EQ(shownToast(), WindowsPrinterHelper::kDrawerFailureText);
}

TEST_F(PrintWorkerCups, NothingBound)
{
    PrintWorker::ticketPrint(BillType::sale, pwSale(), true);
    EXPECT_EQ(shownToast(), PrintWorker::kNotConnectedAutoText);
    // Takes down the ticket's message, or the next check would see it instead of the drawer's
    // silence.
    LoadingManager::dismiss();
    // With no printer bound, the flag decides whether the user is told: false stays silent, true
    // shows the message.
    PrintWorker::cashDrawerCommand(false);
    EXPECT_EQ(shownToast(), QString());
    PrintWorker::cashDrawerCommand(true);
    EXPECT_EQ(shownToast(), PrintWorker::kNotConnectedDrawerText);
    EXPECT_FALSE(PrintWorker::checkIsConnected());
    testkit::spin(100);
    EXPECT_TRUE(_ends.isEmpty());
}

TEST_F(PrintWorkerCups, DirectJobsCheckPrinterAndContent)
{
    const struct {
        std::optional<PrinterDevice> printer;
        QByteArray bytes;
        QString toast;
    } cases[] = {
        {std::nullopt, "x", QStringLiteral("打印机为空，请选择打印机！")},
        {PrinterDevice{}, "x", QStringLiteral("打印机为空，请选择打印机！")},
        {PrinterDevice{_queue, QString()}, QByteArray(), QStringLiteral("发送打印机内容为空！")},
    };
    for (const auto &c : cases) {
        IBluetoothPrinterWork().currentPrinter = c.printer;
        std::optional<bool> result;
        WindowsPrinterHelper::printReceipt(c.bytes, [&result](bool ok) { result = ok; });
        // Read without waiting, so a refused job must call back before printReceipt returns. An
        // unset optional does not equal false, so this also fails when the callback never ran.
        EXPECT_EQ(result, false);
        EXPECT_EQ(shownToast(), c.toast);
    }
    // A raw job goes once whatever the count; a document goes once per copy.
    IBluetoothPrinterWork().currentPrinter = PrinterDevice{_queue, QString()};
    WindowsPrinterHelper::printReceipt("raw", {}, false, false, 2);
    const QByteArray pdf = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
    std::optional<bool> pdfResult;
    WindowsPrinterHelper::printReceipt(pdf, [&pdfResult](bool ok) { pdfResult = ok; }, false, true, 2);
    ASSERT_TRUE(testkit::waitUntil([&] { return pdfResult.has_value(); }, 10000));
    EXPECT_TRUE(*pdfResult);
    // One raw job plus two document copies makes 3, though both calls ask for a count of 2.
    ASSERT_TRUE(CupsTestServer::waitJobs(_queue, 3));
    const QList<QByteArray> jobs = CupsTestServer::jobs(_queue);
    EXPECT_EQ(jobs.size(), 3);
    EXPECT_EQ(jobs.value(0), QByteArray("raw"));
    EXPECT_EQ(jobs.value(1), pdf);
    EXPECT_EQ(jobs.value(2), pdf);
}

TEST_F(PrintWorkerCups, CustomerFiguresComeFromTheCloudOnlyWhenShown)
{
    bindReceipt(_queue);
    // Only the balance is switched on later in this test, so prepaid_amt is the figure looked for
    // in the ticket; cur_bonus is not checked.
    cloud.setHandler(kPwDetailPath, [](const sandbox::RecordedRequest &) {
        return sandbox::SandboxCloud::ok(Json{{"id", 5}, {"name", "张三"}, {"prepaid_amt", 88.5}, {"cur_bonus", 12.7}});
    });
    PrintWorker::ticketPrint(BillType::sale, pwSale(5), true); // both figures off
    ASSERT_TRUE(CupsTestServer::waitJobs(_queue, 1));
    EXPECT_EQ(count(kPwDetailPath), 0u);

    PrintStorage::savePrintSetting(PrintContentKey::czye, true);
    PrintWorker::ticketPrint(BillType::pur, pwSale(5), true); // not a sale: no figures asked for
    ASSERT_TRUE(CupsTestServer::waitJobs(_queue, 2));
    EXPECT_EQ(count(kPwDetailPath), 0u);

    PrintWorker::ticketPrint(BillType::saleReturn, pwSale(5), true);
    ASSERT_TRUE(CupsTestServer::waitJobs(_queue, 3));
    EXPECT_EQ(count(kPwDetailPath), 1u);
    // The cloud's 88.5 is printed with two decimals at the end of its line.
    EXPECT_TRUE(CupsTestServer::jobs(_queue).value(2).contains(" 88.50\n"));

    // A failed answer still prints, with zero figures.
    cloud.setEnvelope(kPwDetailPath, Json{{"code", "B0001"}, {"msg", "系统繁忙"}, {"data", nullptr}});
    PrintWorker::ticketPrint(BillType::sale, pwSale(5), true);
    ASSERT_TRUE(CupsTestServer::waitJobs(_queue, 4));
    EXPECT_TRUE(CupsTestServer::jobs(_queue).value(3).contains(" 0.00\n"));
}

// A throw from the printer interface is a failed job: told, logged and ended like any other, so
// nothing waits for a job that never reports back.
TEST_F(PrintWorkerInterface, AThrowingInterfaceCountsAsAFailedJob)
{
    ScriptedPrinting printing;
    printing.throws = true;
    // The helper keeps using this object until TearDown clears it, so no job may outlive the test
    // body.
    SystemPrinter::setApiForTests(&printing);
    PrintStorage::saveSettingPrinter(PrinterDevice{QStringLiteral("p1_scripted"), QString()}.toJson(), PrintType::smallTicket);

    PrintWorker::ticketPrint(BillType::sale, pwSale(), true);
    ASSERT_TRUE(waitEnds(1));
    EXPECT_EQ(_ends.value(0).trimmed(), QStringLiteral("Printing end: false"));
    EXPECT_EQ(shownToast(), WindowsPrinterHelper::kFailureText);
    EXPECT_TRUE(_logs.contains(QStringLiteral("Printer interface threw: spooler gone")));

    PrintWorker::cashDrawerCommand(true);
    ASSERT_TRUE(waitEnds(2));
    EXPECT_EQ(shownToast(), WindowsPrinterHelper::kDrawerFailureText);

    // The three callbacks write to locals by reference, so waitForJobs has to come before the
    // checks and before those locals go. Each optional starts unset, which tells a failed answer
    // (false or an empty list) from no answer at all.
    std::optional<bool> pdf;
    WindowsPrinterHelper::printReceipt("%PDF-1.4", [&pdf](bool ok) { pdf = ok; }, false, true, 2);
    std::optional<QStringList> names;
    WindowsPrinterHelper::loadPrinters([&names](const QStringList &n) { names = n; });
    std::optional<QList<int>> dpi;
    WindowsPrinterHelper::getPrinterDpi(QStringLiteral("p1_scripted"), [&dpi](const QList<int> &d) { dpi = d; });
    WindowsPrinterHelper::waitForJobs(); // every job reported back
    EXPECT_EQ(pdf, false);
    EXPECT_EQ(names, QStringList());
    EXPECT_EQ(dpi, QList<int>());
}

TEST_F(PrintWorkerInterface, DocumentCopiesAndTheDpiLog)
{
    ScriptedPrinting printing;
    SystemPrinter::setApiForTests(&printing);
    IBluetoothPrinterWork().currentPrinter = PrinterDevice{QStringLiteral("p1_scripted"), QString()};
    // A count of 0 or below prints nothing and reports false; 3 makes three jobs but reports once,
    // with true.
    const struct {
        int count;
        int jobs;
        bool ok;
    } copies[] = {{0, 0, false}, {-1, 0, false}, {3, 3, true}};
    for (const auto &c : copies) {
        SCOPED_TRACE(c.count);
        // The same object serves every case, so the count starts again from 0.
        printing.pdfJobs = 0;
        std::optional<bool> result;
        WindowsPrinterHelper::printReceipt("%PDF-1.4", [&result](bool ok) { result = ok; }, false, true, c.count);
        WindowsPrinterHelper::waitForJobs();
        EXPECT_EQ(printing.pdfJobs.load(), c.jobs);
        EXPECT_EQ(result, c.ok);
    }

    // The first case turns x 203 and y 300 into the list 203, 300. An empty resolutions list and a
    // missing key both give an empty list, and the log line is still written, with nothing after
    // its prefix.
    const struct {
        QVariantMap props;
        QList<int> dpi;
        QString logged;
    } dpis[] = {
        {QVariantMap{{QStringLiteral("resolutions"), QVariantList{QVariantMap{{QStringLiteral("x"), 203}, {QStringLiteral("y"), 300}}}}},
         {203, 300},
         QStringLiteral("dpi ------ 203,300")},
        {QVariantMap{{QStringLiteral("resolutions"), QVariantList{}}}, {}, QStringLiteral("dpi ------ ")},
        {QVariantMap{}, {}, QStringLiteral("dpi ------ ")},
    };
    QStringList console; // the dpi line is a console line
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&console](const QString &l) { console << l.trimmed(); });
    for (const auto &d : dpis) {
        SCOPED_TRACE(d.logged.toStdString());
        printing.props = d.props;
        console.clear();
        std::optional<QList<int>> got;
        WindowsPrinterHelper::getPrinterDpi(QStringLiteral("p1_scripted"), [&got](const QList<int> &v) { got = v; });
        WindowsPrinterHelper::waitForJobs();
        EXPECT_EQ(got, d.dpi);
        // Comparing with a one-item list requires exactly one dpi line per call. Both sides are
        // trimmed, as the line for an empty list ends in a space.
        EXPECT_EQ(console.filter(QStringLiteral("dpi ------")), QStringList{d.logged.trimmed()});
    }
    // The sink writes to the local console list, so it is removed before that list goes out of
    // scope.
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(false);
}

} // namespace
