/*
 * Checks the scale service from the bottom up: first the static functions that turn library text
 * into bytes, bytes into a frame and a frame into a weight, then the service over an in-memory
 * serial library, last its alert in a window. The service is one shared instance, and the storage
 * folder, library path and close-window hook are static too, so tests put back what they change.
 * Bytes fed to the fake library reach a reader's callback through a timer, so the service tests
 * must run the event loop, by waiting or spinning, before they look at results.
 */
#include "../../../component/dialog/dialog_fixture.h"
#include "scale_fixture.h"

#include "common/helper_center/helper.h"
#include "common/utils/mine_log_util.h"
#include "storage/bill_storage.h"
#include "storage/storage.h"
#include "test_support.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Frames and what they read as ------------------------------------------------------------------

struct BalanceFrameRow {
    const char *frame;
    // An empty optional differs from a weight of 0.0: the frame "ST GS +000.000kg" is a real
    // reading of zero and must still be delivered.
    std::optional<double> value; // none: the frame is dropped
    // Tells the two frame forms apart: "GKG" for the form with a status and a decimal number, "KG"
    // for the form of bare digits.
    const char *unit;
};

TEST(IElectronicBalanceParse, FramesReadAsWeightsOrAreDropped)
{
    // Two forms are accepted. In "ST GS +001.250kg" the third piece carries the number with its
    // decimal point, giving 1.25. In "001250 0 0" the first piece counts thousandths, so 1250 /
    // 1000 = 1.25, and a leading minus is kept. One piece ("1250") or two ("001250 0") make no
    // frame.
    const BalanceFrameRow rows[] = {
        {"ST GS +001.250kg", 1.25, "GKG"},
        {"US GS +000.905kg", 0.905, "GKG"},
        {"  ST GS -000.120kg  ", -0.12, "GKG"},
        {"ST GS +000.000kg", 0.0, "GKG"},
        {"001250 0 0", 1.25, "KG"},
        {"-01250 0 0", -1.25, "KG"},
        {"1250", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"125 0 0", std::nullopt, ""},
        {"001250 0", std::nullopt, ""},
        // Number texts that are not one number: dropped rather than read as 0.
        {"ST,GS,+001.250kg", std::nullopt, ""},
        {"1.250 0 0", std::nullopt, ""},
        {"ST GS -kg", std::nullopt, ""},
        {"ST GS +1..250kg", std::nullopt, ""},
        {"ABCDE", std::nullopt, ""},
        {"\xEF\xBF\xBD\xEF\xBF\xBD kg", std::nullopt, ""},
        {"ST GS +100000.001kg", 100000.001, "GKG"},
    };
    // 400 digits read as infinity: no weight either.
    EXPECT_FALSE(IElectronicBalance::parseWeight(QStringLiteral("ST GS +") + QString(400, QLatin1Char('9')) + QStringLiteral("kg")));
    EXPECT_FALSE(IElectronicBalance::parseWeight(QString(400, QLatin1Char('9')) + QStringLiteral(" 0 0")));
    for (const BalanceFrameRow &r : rows) {
        SCOPED_TRACE(r.frame);
        const auto w = IElectronicBalance::parseWeight(QString::fromUtf8(r.frame));
        // Must be an assertion that ends the test: the lines below dereference both optionals, and
        // they are filled only if the two sides agree.
        ASSERT_EQ(w.has_value(), r.value.has_value());
        if (!w)
            continue;
        EXPECT_DOUBLE_EQ(w->value, *r.value);
        EXPECT_EQ(w->unit, QString::fromUtf8(r.unit));
        EXPECT_EQ(w->raw, QString::fromUtf8(r.frame)); // untrimmed
    }
}

TEST(IElectronicBalanceParse, WeightConvertsToTheProductUnit)
{
    // The input is 1.25 in every row. From kilograms, 斤 doubles it (2.5), 两 multiplies by 20 (25),
    // grams by 1000 (1250) and 吨 divides by 1000 (0.00125). Units of count such as 个, and an empty
    // unit, leave the kilogram figure unchanged.
    struct Row {
        const char *productUnit;
        const char *weightUnit;
        double expected;
    } rows[] = {
        {"斤", "GKG", 2.5}, {"G", "GKG", 1250}, {"g", "KG", 1250}, {"吨", "KG", 0.00125},
        {"两", "KG", 25},   {"KG", "KG", 1.25}, {"公斤", "KG", 1.25}, {"", "KG", 1.25},
        {"个", "KG", 1.25}, {"斤", "G", 1.25},   // a weight unit other than KG stays as it is
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.productUnit) + " / " + r.weightUnit);
        Weight w;
        w.value = 1.25;
        w.unit = QString::fromUtf8(r.weightUnit);
        EXPECT_DOUBLE_EQ(IElectronicBalance::transformWeightByUnit(QString::fromUtf8(r.productUnit), w), r.expected);
    }
}

// The length limit guards against half-received frames: in the row ending with "ST G" that tail
// has four bytes, so the complete frame before it wins. Where two full frames arrive together,
// only the newer one, "BBBBBB", is used.
TEST(IElectronicBalanceParse, TheLastPieceOfFiveBytesOrMoreIsTheFrame)
{
    struct Row {
        // The literals are split because a hex escape takes in every hex digit that follows:
        // "\x02ABCD" unsplit would be one oversized escape, not the byte 2 and four letters.
        QByteArray bytes;
        QString frame;
    } rows[] = {
        {QByteArray(), QString()},
        {QByteArray(1, '\0'), QString()}, // an empty read of the library
        {QByteArray("\x02" "ABCD" "\r"), QString()},
        {QByteArray("\x02" "AAAAA" "\x03\x02" "BBBBBB" "\r\n"), QStringLiteral("BBBBBB")},
        {QByteArray("\x01" "12345" "\x14" "abc"), QStringLiteral("12345")},
        {QByteArray("\x02" "ST GS +001.250kg" "\r" "\x02" "ST G"), QStringLiteral("ST GS +001.250kg")},
        {QByteArray("tail without separator"), QStringLiteral("tail without separator")},
        {QByteArray("\x02" "A\xB0\xFF" "BC" "\x03"), QStringLiteral("A\uFFFD\uFFFDBC")},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.bytes.toHex().toStdString());
        EXPECT_EQ(IElectronicBalance::dealWithData(r.bytes), r.frame);
    }
    // The raw text is the frame, a blank line, then all bytes read in decimal, separators
    // included: the leading 2 is in the list though it is not part of the frame.
    EXPECT_EQ(IElectronicBalance::rawTextOf(QStringLiteral("12345"), QByteArray("\x02" "12345")),
              QStringLiteral("12345\n\n [2, 49, 50, 51, 52, 53]"));
}

// Numbers keep only their low byte, so 300 becomes 300 - 256 = 44, which is 0x2C. Text that is no
// number, the empty text too, gives one zero byte, while a null pointer gives no bytes. Empty
// names between commas are skipped.
TEST(WinSerialPortText, LibraryTextsBecomeNamesAndBytes)
{
    EXPECT_EQ(WinSerialPort::splitPortsText(",COM3,,COM5,"), (QStringList{"COM3", "COM5"}));
    EXPECT_EQ(WinSerialPort::splitPortsText(nullptr), QStringList());
    EXPECT_EQ(WinSerialPort::bytesFromText("2,43,48"), QByteArray("\x02\x2B\x30"));
    EXPECT_EQ(WinSerialPort::bytesFromText("300"), QByteArray("\x2C"));
    EXPECT_EQ(WinSerialPort::bytesFromText("ab"), QByteArray(1, '\0'));
    EXPECT_EQ(WinSerialPort::bytesFromText(""), QByteArray(1, '\0'));
    EXPECT_EQ(WinSerialPort::bytesFromText(nullptr), QByteArray());
}

// A library that is not there: every use tries to load it again and tells the clerk, and the
// operation that needed it fails as a whole.
TEST(WinSerialPortLibrary, AMissingLibraryIsToastedAtEveryUseAndFailsTheOperation)
{
    // The folder exists but holds no library file, so loading fails for a plain reason on any
    // machine.
    QTemporaryDir dir;
    WinSerialPort::setLibraryPath(dir.filePath(QStringLiteral("serial_port.so")));
    auto toast = [] {
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QString();
    };
    WinSerialPort port;
    const std::function<void()> uses[] = {
        [&] { port.openPort(3); }, [&] { port.closePort(); }, [&] { port.isOpened(); },
        [&] { port.readPortData(); }};
    for (const auto &use : uses) {
        // Clears the toast of the use before; otherwise its text would satisfy the check even if
        // this use showed nothing.
        LoadingManager::dismiss();
        EXPECT_THROW(use(), SerialPortError);
        EXPECT_TRUE(toast().startsWith(QStringLiteral("getOpenedDll  "))) << toast().toStdString();
    }
    // The port list is guarded: empty, still told.
    LoadingManager::dismiss();
    EXPECT_TRUE(port.getPortsList().isEmpty());
    EXPECT_TRUE(toast().startsWith(QStringLiteral("getOpenedDll  ")));
    LoadingManager::dismiss();

    // The scale's operations hand the error to their callers: a start ends at the failing close
    // (its check still comes, ends the overlay and fails before the callback, in the guarded
    // handler), and a reading starts nothing.
    GuardedErrors errors;
    IElectronicBalance::resetInstance();
    IElectronicBalance *scale = IElectronicBalance::instance();
    // Shortens the wait before the start-up check to 50 ms, so the 200 ms spin below is long
    // enough for it to run.
    scale->startupCheckSeconds = 0.05;
    scale->serialPort = std::make_unique<WinSerialPort>();
    bool called = false;
    EXPECT_THROW(scale->init({.initCallBack = [&called] { called = true; }, .isSilent = false}), SerialPortError);
    EXPECT_TRUE(scale->portList.isEmpty());
    testkit::spin(200);
    EXPECT_FALSE(called);
    // Just one error is collected here: the failure of init itself was thrown to the caller and
    // caught above, so this one comes from the delayed check.
    EXPECT_EQ(errors.count(), 1) << errors.lines.join('\n').toStdString();
    EXPECT_TRUE(toast().startsWith(QStringLiteral("getOpenedDll  "))) << "the check's toast, no overlay";
    EXPECT_FALSE(scale->readTimer);
    EXPECT_THROW(scale->readWeight([&called](double) { called = true; }, QString()), SerialPortError);
    EXPECT_EQ(scale->readTimer, nullptr);

    // The program's exit goes on: the port's error is logged and the window closes.
    bool windowClosed = false, exited = false;
    Helper::setCloseWindow([&windowClosed] { windowClosed = true; });
    // Drops the start-up check's error, so that the count below covers the exit alone.
    errors.lines.clear();
    Helper::manualExit([&exited](bool started) { exited = started; });
    EXPECT_TRUE(windowClosed);
    EXPECT_TRUE(exited);
    EXPECT_EQ(errors.lines.filter(QStringLiteral("error: no serial-port library")).size(), 1)
        << errors.lines.join('\n').toStdString();
    // The hook holds a reference to a local variable and would outlive it, so it is removed before
    // the test returns.
    Helper::setCloseWindow({});
    IElectronicBalance::resetInstance();
    WinSerialPort::setLibraryPath(QString());
    LoadingManager::dismiss();
}

// The service over the library in memory --------------------------------------------------------

class BalanceServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the folder is set before the storage is reset and opened, so stored
        // ports go to the temporary folder and not to real data.
        ASSERT_TRUE(storeDir.isValid());
        Storage::setFolderForTest(storeDir.path());
        Storage::resetForTest();
        Storage::init();
        scale = IElectronicBalance::instance();
        scale->startupCheckSeconds = 0.05;
    }
    void TearDown() override
    {
        // The service goes first, while the fake library and the temporary storage still exist;
        // the fixture's members are destroyed only after this method.
        IElectronicBalance::resetInstance();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }

    QTemporaryDir storeDir;
    FakeScaleScope fake;
    IElectronicBalance *scale = nullptr;
};

// With COM1, COM3 and COM4 listed and nothing stored, the search tries 4, which is refused, then
// 3, which opens, and never reaches 1. A stored port that is no longer listed is ignored and costs
// no attempt.
TEST_F(BalanceServiceTest, PortSearchTriesTheStoredPortFirstThenTheOthersFromTheLast)
{
    struct Row {
        const char *name;
        QStringList listed;
        QString stored;
        QList<int> refused;
        QList<int> tried;
        QString opened;
    } rows[] = {
        {"stored port listed", {"COM1", "COM3"}, "COM3", {}, {3}, "COM3"},
        {"nothing stored", {"COM1", "COM3", "COM4"}, "", {4}, {4, 3}, "COM3"},
        {"stored port gone", {"COM1", "COM2"}, "COM9", {2}, {2, 1}, "COM1"},
        // A listed stored port that does not open ends the search.
        {"stored port dead", {"COM1", "COM3"}, "COM3", {3}, {3}, ""},
        {"nothing opens", {"COM1"}, "", {1}, {1}, ""},
        {"no ports", {}, "COM3", {}, {}, ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        fake.library->ports = r.listed;
        fake.library->refused = QSet<int>(r.refused.begin(), r.refused.end());
        fake.library->openCalls.clear();
        // The rows share one scale and one library, so a port left open by the row before must be
        // marked closed (-1) before the next search.
        fake.library->openNumber = -1;
        // Written for each row because a successful search stores the port it opened, which would
        // otherwise steer the next row.
        BillStorage::saveElectronicBalancePort(r.stored);
        scale->init();
        // As vectors: Qt's list comparison hands memcmp a null pointer when one side is empty.
        EXPECT_EQ(std::vector<int>(fake.library->openCalls.begin(), fake.library->openCalls.end()),
                  std::vector<int>(r.tried.begin(), r.tried.end()));
        EXPECT_EQ(scale->checkOpened(), !r.opened.isEmpty());
        if (!r.opened.isEmpty()) {
            EXPECT_EQ(scale->portName, r.opened);
            EXPECT_EQ(BillStorage::getElectronicBalancePort(), r.opened);
        }
        // The service keeps the list reversed, last port first, even when the search fails or a
        // stored port opens at once.
        QStringList reversed = r.listed;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(scale->portList, reversed);
    }
}

// The port number comes from the whole digit part of the name, so "COM10" opens 10. A name without
// a number fails before the library is asked to open anything.
TEST_F(BalanceServiceTest, OpeningAPortByName)
{
    fake.library->ports = {"COM3", "COM10"};
    scale->portList = fake.library->ports;
    EXPECT_FALSE(scale->openWinBalance(""));
    EXPECT_FALSE(scale->openWinBalance("USB"));
    EXPECT_TRUE(fake.library->openCalls.isEmpty());
    // Queued before the open, because opening also reads once: that read fills the raw text
    // checked below.
    fake.library->feedFrame("ST GS +001.250kg");
    QStringList logFile;
    MineLogUtil::setRecordSink([&logFile](const QDateTime &, qint64, const QString &line) { logFile << line; });
    const bool opened = scale->openWinBalance("COM10");
    // The sink is removed before the assertion, which may leave the test early while the sink
    // still refers to the local list.
    MineLogUtil::setRecordSink({});
    ASSERT_TRUE(opened);
    EXPECT_EQ(fake.library->openCalls, QList<int>{10});
    EXPECT_EQ(scale->rawText, IElectronicBalance::rawTextOf("ST GS +001.250kg", QByteArray("\x02ST GS +001.250kg\r")));
    // Both lines of an open go to the log file.
    EXPECT_TRUE(logFile.contains("openWinBalance  COM10  " + scale->rawText)) << logFile.join('\n').toStdString();
    EXPECT_TRUE(logFile.contains("连接成功  COM10  " + scale->rawText)) << logFile.join('\n').toStdString();
    // Another port: the open one is closed first.
    ASSERT_TRUE(scale->openWinBalance("COM3"));
    EXPECT_EQ(fake.library->openNumber, 3);
    EXPECT_GE(fake.library->closeCalls, 1);
    EXPECT_EQ(BillStorage::getElectronicBalancePort(), "COM3");
    scale->close();
    EXPECT_FALSE(scale->checkOpened());
    EXPECT_FALSE(scale->isOpen);
}

// Of the four pieces of input, two give weights. In 斤 they are 1.25 * 2 = 2.5 and 0.5 * 2 = 1.0,
// in the order fed.
TEST_F(BalanceServiceTest, ReadingDeliversParsedWeightsOnlyAndStops)
{
    QList<double> got;
    QObject reader;
    // Asked while no port is open: nothing starts, not even zeros.
    scale->readWeight([&got](double w) { got.append(w); }, QStringLiteral("斤"), &reader);
    EXPECT_EQ(scale->readTimer, nullptr);
    testkit::spin(150);
    EXPECT_TRUE(got.isEmpty());

    scale->portList = fake.library->ports; // as a start lists them
    ASSERT_TRUE(scale->openWinBalance("COM3"));
    scale->readWeight([&got](double w) { got.append(w); }, QStringLiteral("斤"), &reader);
    fake.library->feedFrame("ST GS +001.250kg");
    // One piece is long enough to count as a frame but does not parse; the other, "12", is below
    // the five-byte limit.
    fake.library->feed("\x02garbage\xff\xfe\r\x02" "12\r");
    fake.library->feedFrame("ST,GS,+001.250kg");
    fake.library->feedFrame("US GS +000.500kg");
    ASSERT_TRUE(testkit::waitUntil([&] { return got.size() >= 2; }, 3000));
    // Goes on running after the second weight, so that a surplus callback would show up in the
    // exact list comparison.
    testkit::spin(250);
    EXPECT_EQ(got, (QList<double>{2.5, 1.0})); // the broken number is no weight of 0

    scale->stopRead();
    fake.library->feedFrame("ST GS +002.000kg");
    testkit::spin(250);
    EXPECT_EQ(got.size(), 2);

    // A closed port gives 0.0 each tick, never the last weight again.
    scale->readWeight([&got](double w) { got.append(w); }, QStringLiteral("斤"), &reader);
    // Nothing runs the event loop between the start of the reading and this line, so the timer's
    // first tick already finds the port closed.
    fake.library->unplug();
    ASSERT_TRUE(testkit::waitUntil([&] { return got.size() >= 3; }, 3000));
    EXPECT_EQ(got.last(), 0.0);
    EXPECT_FALSE(scale->isOpen);
}

// A reader that has gone (its dialog closed) is never called again.
TEST_F(BalanceServiceTest, TheCallbackEndsWithItsReader)
{
    scale->portList = fake.library->ports;
    ASSERT_TRUE(scale->openWinBalance("COM3"));
    int calls = 0;
    // Held by pointer so that the test can destroy the reader while the reading is still running.
    auto reader = std::make_unique<QObject>();
    scale->readWeight([&calls](double) { ++calls; }, QString(), reader.get());
    fake.library->feedFrame("ST GS +001.250kg");
    ASSERT_TRUE(testkit::waitUntil([&] { return calls == 1; }, 3000));
    reader.reset();
    // Fresh frames are needed here: without new data a missing callback would prove nothing.
    for (int i = 0; i < 3; ++i)
        fake.library->feedFrame("ST GS +001.250kg");
    testkit::spin(350);
    EXPECT_EQ(calls, 1);
    // The end of the reader stops the reading as a whole, not just the calls to it.
    EXPECT_TRUE(scale->stopped);
}

TEST_F(BalanceServiceTest, TheProgramsExitClosesThePortFirst)
{
    ASSERT_TRUE(scale->openWinBalance("COM3"));
    // Starts as true so that the test also fails if the exit never runs its callback.
    bool portOpenAtWindowClose = true;
    Helper::manualExit([&](bool started) {
        EXPECT_TRUE(started);
        portOpenAtWindowClose = fake.library->openNumber >= 0;
    });
    EXPECT_FALSE(portOpenAtWindowClose);
    EXPECT_FALSE(scale->isOpen);
}

TEST_F(BalanceServiceTest, TheStartUpCheckEndsTheLoadingOverlayOfAnyStart)
{
    fake.library->ports = {};
    int callbacks = 0;
    scale->init({.initCallBack = [&callbacks] { ++callbacks; }, .isSilent = false});
    ASSERT_TRUE(LoadingManager::currentBox().has_value());
    EXPECT_EQ(LoadingManager::currentBox()->text, QStringLiteral("正在初始化电子秤..."));
    // This overlay blocks taps while the scale starts.
    EXPECT_FALSE(LoadingManager::currentBox()->passThrough);
    ASSERT_TRUE(testkit::waitUntil([&] { return callbacks == 1; }, 3000));
    EXPECT_FALSE(LoadingManager::currentBox().has_value());

    // A silent start shows none, and its check still ends whatever overlay is up then.
    callbacks = 0;
    scale->init({.initCallBack = [&callbacks] { ++callbacks; }});
    EXPECT_FALSE(LoadingManager::currentBox().has_value());
    // Raised after the start but before its 50 ms check, and with a text of its own, to show that
    // the check ends a box it did not open.
    LoadingManager::showLoading(true, 20, {.text = QStringLiteral("正在收款")});
    ASSERT_TRUE(testkit::waitUntil([&] { return callbacks == 1; }, 3000));
    EXPECT_FALSE(LoadingManager::currentBox().has_value());
}

// The alert of a start that found no scale, in a window.
class BalanceAlertTest : public DialogFixture {
protected:
    // The scale is reset before the base class takes down the window, the reverse of the order in
    // which the test brings them up.
    void TearDown() override
    {
        IElectronicBalance::resetInstance();
        DialogFixture::TearDown();
    }
    FakeScaleScope fake;
};

TEST_F(BalanceAlertTest, OnlyANoisyStartWithoutAScaleAlerts)
{
    IElectronicBalance *scale = IElectronicBalance::instance();
    scale->startupCheckSeconds = 0.05;
    fake.library->ports = {};
    bool called = false;
    scale->init({.initCallBack = [&called] { called = true; }});
    // The callback comes even though no scale was found, so it marks the end of the check, not a
    // success.
    ASSERT_TRUE(testkit::waitUntil([&] { return called; }, 2000));
    settle();
    EXPECT_EQ(window->findChild<ICommonAlertView *>(), nullptr);

    // Must be cleared, or the wait below would return at once on the first start's result.
    called = false;
    scale->init({.initCallBack = [&called] { called = true; }, .isSilent = false});
    ASSERT_TRUE(testkit::waitUntil([&] { return called; }, 2000));
    settle();
    auto *alert = window->findChild<ICommonAlertView *>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->titleView()->plainText(), QStringLiteral("连接失败！"));
    auto *message = qobject_cast<ICommonText *>(alert->messageView());
    ASSERT_NE(message, nullptr);
    // The text view gives its line breaks as Unicode line separators, so they are turned into
    // newlines before the comparison.
    EXPECT_EQ(message->plainText().replace(QChar::LineSeparator, QLatin1Char('\n')), QStringLiteral("通讯秤目前仅支持：大华（型号ACS-15Ab）、顶尖（型号PS1X）\n\n请按照以下步骤连接：\n"
                                                   "1、请先将电子秤连接电源并开机；\n2、连接USB线，一端插入收银机，另一端插入电子秤"));
    EXPECT_EQ(alert->leftButton(), nullptr);
    ASSERT_NE(alert->rightButton(), nullptr);
    EXPECT_EQ(alert->rightButton()->label().text, QStringLiteral("知道了"));
    tap(alert->rightButton());
    settle();
    settle();
    EXPECT_EQ(window->findChild<ICommonAlertView *>(), nullptr);
}

} // namespace
