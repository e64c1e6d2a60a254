// Binding a system printer to a print role, against the private CUPS scheduler's queues.
#include "../common/cups_test_queue.h"
#include "../common/receipt_fixture.h"

#include "bridge/work/bluetooth_printer_work.h"
#include "common/utils/checked_file.h"
#include "common/helper_center/global.h"
#include "test_support.h"
#include "ui/base/di.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/func_module/print/bind/hd_printer_bind_view.h"
#include "ui/pages/func_module/print/common/windows_printer_helper.h"

#include <QCoreApplication>
#include <QDir>
#include <QListView>

namespace {

// Each test works on two queues of the shared scheduler and on one logic object made by openLogic.
// The printer choice lives in process-wide state and in storage, so both SetUp and TearDown drop
// it around the base fixture's own work.
class PrinterBind : public ReceiptStoreTest {
protected:
    void SetUp() override
    {
        ReceiptStoreTest::SetUp();
        DI::reset();
        // The temporary object is just a handle: the tests read currentPrinter through another
        // temporary. A printer left by an earlier test would therefore still be visible here.
        IBluetoothPrinterWork().autoDisConnect();
        // ensure() remembers its verdict, so after one failure the remaining tests skip without
        // trying to start the scheduler again. TearDown runs after a skip too.
        if (!CupsTestServer::ensure())
            GTEST_SKIP() << "CUPS cannot run here: " << CupsTestServer::why().toStdString();
        ASSERT_TRUE(CupsTestServer::addQueue(kBindA));
        ASSERT_TRUE(CupsTestServer::addQueue(kBindB));
    }
    void TearDown() override
    {
        // Waits for running print jobs before DI::reset removes the objects around them.
        WindowsPrinterHelper::waitForJobs();
        DI::reset();
        IBluetoothPrinterWork().autoDisConnect();
        ReceiptStoreTest::TearDown();
    }
    // Registers the logic with DI, which must happen before a view is built, because the view
    // takes its logic from there. Nothing here asks for the printers: the listing starts by itself
    // and answers later, so callers wait with listed(). An empty cb is allowed.
    PrinterBindLogic *openLogic(PrintType type, std::function<void(const PrinterDevice &)> cb = {})
    {
        auto *logic = DI::put<PrinterBindLogic>(new PrinterBindLogic());
        logic->printType = type;
        logic->bindCallback = std::move(cb);
        logic->closePanel = [this] { ++_closed; };
        return logic;
    }
    // Stops at the first row with this name and accepts it if it has no address, the mark of a
    // system printer. A missing name gives false, so it can be polled.
    static bool listed(const PrinterBindLogic *logic, const QString &name)
    {
        for (const PrinterDevice &d : logic->printers())
            if (d.name == name)
                return d.address.isEmpty();
        return false;
    }

    inline static const QString kBindA = QStringLiteral("p1_bind_receipt");
    inline static const QString kBindB = QStringLiteral("p1_bind_label");
    // Counts calls of closePanel: one is expected for each printer tapped.
    int _closed = 0;
};

TEST_F(PrinterBind, ListsTheSystemPrintersAndBindsOneRole)
{
    QList<PrinterDevice> told;
    PrinterBindLogic *logic = openLogic(PrintType::smallTicket, [&told](const PrinterDevice &d) { told << d; });
    ASSERT_TRUE(logic->isWindows());
    ASSERT_TRUE(testkit::waitUntil([&] { return listed(logic, kBindA) && listed(logic, kBindB); }, 10000));

    // Gives the other role a printer first, so that the checks below can show that binding
    // smallTicket leaves label alone.
    PrintStorage::saveSettingPrinter(PrinterDevice{QStringLiteral("old label"), QString()}.toJson(), PrintType::label);
    logic->onTapItemWindows(PrinterDevice{kBindA, QString()});
    EXPECT_EQ(PrintStorage::getSettingPrinter(PrintType::smallTicket).name, kBindA);
    EXPECT_EQ(PrintStorage::getSettingPrinter(PrintType::label).name, QStringLiteral("old label"));
    // The extra parentheses are needed: braces do not stop the preprocessor from taking the comma
    // as a separator between macro arguments.
    EXPECT_EQ(IBluetoothPrinterWork().currentPrinter, (PrinterDevice{kBindA, QString()}));
    // Told once the binding is on the disk.
    EXPECT_TRUE(testkit::waitUntil([&] { return !told.isEmpty(); }));
    EXPECT_EQ(told, QList<PrinterDevice>{(PrinterDevice{kBindA, QString()})});
    EXPECT_EQ(_closed, 1);
    // A system printer has no address: the bound-device list stays as it was, and so do the rows.
    EXPECT_TRUE(PrintStorage::getAllBoundedBlueDeviceList().empty());
    EXPECT_TRUE(logic->printers().isEmpty());
    EXPECT_EQ(Storage::getMap(Storage::storeKeyBind(QStringLiteral("lastConnectedBluetooth"), true, true)),
              (PrinterDevice{kBindA, QString()}.toJson()));
}

// The disk refuses the binding: the page that asked is not told (it says "保存成功" when it is),
// the role keeps the printer its file holds, and the store tells the failure once.
TEST_F(PrinterBind, ABindingTheDiskRefusesIsNotToldAsSaved)
{
    int failed = 0;
    Storage::setWriteFailedHandler([&failed] { ++failed; });
    PrintStorage::saveSettingPrinter(PrinterDevice{kBindA, QString()}.toJson(), PrintType::smallTicket);
    // The first binding has to be in the file before space runs out, since that is the value the
    // role must fall back to.
    ASSERT_TRUE(Storage::flush());
    QList<PrinterDevice> told;
    PrinterBindLogic *logic = openLogic(PrintType::smallTicket, [&told](const PrinterDevice &d) { told << d; });
    // Set after the logic is open and the first binding flushed, so the write refused is the one
    // made by the tap.
    CheckedFile::setSpaceLeftForTest(0);
    logic->onTapItemWindows(PrinterDevice{kBindB, QString()});
    EXPECT_TRUE(testkit::waitUntil([&] { return failed == 1; }));
    // Checked after the failure was reported, when the outcome of the write is known; earlier, an
    // empty list would prove nothing.
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(PrintStorage::getSettingPrinter(PrintType::smallTicket).name, kBindA);
    // The panel closes even though the write failed.
    EXPECT_EQ(_closed, 1);
    CheckedFile::setSpaceLeftForTest(std::nullopt);
    // The handler refers to the local counter and must be removed before this function returns.
    Storage::setWriteFailedHandler({});
}

TEST_F(PrinterBind, SamePrinterForBothRolesAndRebinding)
{
    PrinterBindLogic *logic = openLogic(PrintType::label); // no callback: still stored and closed
    logic->onTapItemWindows(PrinterDevice{kBindA, QString()});
    // The role is read at the tap, so one logic can bind both roles in turn. Three taps follow the
    // pattern label A, smallTicket A, smallTicket B, which gives three closings and leaves B as
    // the current printer.
    logic->printType = PrintType::smallTicket;
    logic->onTapItemWindows(PrinterDevice{kBindA, QString()});
    EXPECT_EQ(PrintStorage::getSettingPrinter(PrintType::label).name, kBindA);
    EXPECT_EQ(PrintStorage::getSettingPrinter(PrintType::smallTicket).name, kBindA);
    logic->onTapItemWindows(PrinterDevice{kBindB, QString()});
    EXPECT_EQ(PrintStorage::getSettingPrinter(PrintType::smallTicket).name, kBindB);
    EXPECT_EQ(PrintStorage::getSettingPrinter(PrintType::label).name, kBindA);
    EXPECT_EQ(IBluetoothPrinterWork().currentPrinter->name, kBindB);
    EXPECT_EQ(_closed, 3);
}

TEST_F(PrinterBind, PanelShowsOneRowPerPrinterAndATapBinds)
{
    PrinterBindLogic *logic = openLogic(PrintType::label);
    HDPrinterBindView view;
    view.resize(500, 700);
    view.setVisible(true);
    // Proves that the view found the logic registered by openLogic, without which the row counts
    // below would compare two unrelated lists.
    ASSERT_EQ(view.logic(), logic);
    ASSERT_TRUE(testkit::waitUntil([&] { return listed(logic, kBindB); }, 10000));
    testkit::spin(50);
    EXPECT_EQ(view.refresher()->itemCount(), logic->printers().size());
    // Listing order is up to CUPS, so the row is looked up by name. It cannot stay -1 here,
    // because the wait above already saw kBindB.
    qsizetype row = -1;
    for (qsizetype i = 0; i < logic->printers().size(); ++i)
        if (logic->printers()[i].name == kBindB)
            row = i;
    view.tapRow(int(row));
    EXPECT_EQ(PrintStorage::getSettingPrinter(PrintType::label).name, kBindB);
    EXPECT_EQ(_closed, 1);
    // A pull-down lists again and ends the refresh at once.
    const int before = logic->refreshController->refreshCompletedCount();
    // The completion count rises inside this call, before the new rows are there. The tap had
    // emptied the rows, so kBindA showing up afterwards comes from this new listing.
    logic->onRefresh();
    EXPECT_EQ(logic->refreshController->refreshCompletedCount(), before + 1);
    EXPECT_TRUE(testkit::waitUntil([&] { return listed(logic, kBindA); }, 10000));
}

// A name longer than two lines stops at the second line's end (looked at in the picture).
TEST_F(PrinterBind, LongNameShowsTwoLines)
{
    // 8 + 90 + 4 = 102 characters, too many for two lines in a view 360 pixels wide; the tail
    // makes it visible where the text is cut.
    const QString longName = QStringLiteral("p1_bind_") + QString(90, QLatin1Char('x')) + QStringLiteral("_end");
    ASSERT_TRUE(CupsTestServer::addQueue(longName));
    PrinterBindLogic *logic = openLogic(PrintType::label);
    HDPrinterBindView view;
    view.resize(360, 700);
    view.setVisible(true);
    ASSERT_TRUE(testkit::waitUntil([&] { return listed(logic, longName); }, 10000));
    testkit::spin(50);
    const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(dir);
    EXPECT_TRUE(testkit::savePicture(view.grab().toImage(), dir + "/printer_bind_long_name.png"));
}

// The panel is the list alone: before the listing answers, offline, and with no printer at all
// (the rows after a binding are the stored devices, none for a system printer) it shows no
// spinner, no "暂无数据" and no bad-network view.
TEST_F(PrinterBind, NoPrinterIsAnEmptyListAndNothingElse)
{
    // Puts the network state back when the scope ends, including when an ASSERT leaves the test
    // early.
    const struct KeepNetwork {
        ConnectivityResult was = Global::instance().connectivityResult;
        ~KeepNetwork() { Global::instance().connectivityResult = was; }
    } keepNetwork;
    PrinterBindLogic *logic = openLogic(PrintType::label);
    HDPrinterBindView view;
    view.resize(500, 700);
    view.setVisible(true);
    // Two conditions: the list view is the content on show, and its model has exactly as many rows
    // as there are printers, so no extra row for a spinner or a message slipped in.
    const auto showsTheListAlone = [&view] {
        return view.refresher()->currentContent() == view.refresher()->listView()
               && view.refresher()->listView()->model()->rowCount() == view.refresher()->itemCount();
    };
    EXPECT_TRUE(showsTheListAlone()) << "before the listing answers";
    ASSERT_TRUE(testkit::waitUntil([&] { return listed(logic, kBindA); }, 10000));
    // Replaces the rows with the stored devices at once. None are stored, which gives the empty
    // list without removing the queues.
    logic->getBondedBluetoothList();
    ASSERT_TRUE(logic->printers().isEmpty());
    // Waits past the delayed rebuild of the first refresh, since a placeholder could appear as
    // late as that.
    testkit::spin(ICommonRefresher::kFirstRefreshRebuildMs + 50);
    EXPECT_TRUE(showsTheListAlone()) << "no printer";
    EXPECT_EQ(view.refresher()->itemCount(), 0);

    Global::instance().connectivityResult = ConnectivityResult::none;
    logic->onRefresh();
    testkit::spin(ICommonRefresher::kFirstRefreshRebuildMs + 50);
    // Forces a rebuild while the state is still offline, so the check does not depend on the
    // refresh having caused one.
    view.refresher()->rebuild();
    EXPECT_TRUE(showsTheListAlone()) << "offline, after a pull-down";
    // The scheduler is local, so the listing still answers with the network state set to none.
    EXPECT_TRUE(testkit::waitUntil([&] { return listed(logic, kBindA); }, 10000));
}

} // namespace
