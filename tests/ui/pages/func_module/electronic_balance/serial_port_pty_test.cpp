// The scale service over the real serial-port library and a pty pair: the test writes frames on
// the master side as a scale would; the library opens the slave through a COM<n> link.
#include "ui/pages/func_module/electronic_balance/i_electronic_balance.h"

#include "storage/bill_storage.h"
#include "storage/storage.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// One end a scale would hold; the other end is linked as COM<n> in the port folder.
class PtyScaleLine {
public:
    PtyScaleLine(const QString &folder, int number) : _link(QDir(folder).filePath(QStringLiteral("COM%1").arg(number)))
    {
        termios raw{};
        cfmakeraw(&raw);
        int slave = -1;
        char name[256] = {};
        if (openpty(&_master, &slave, name, &raw, nullptr) != 0)
            return;
        ::close(slave); // the library opens it by its name
        QFile::remove(_link);
        _ok = QFile::link(QString::fromLocal8Bit(name), _link);
    }
    ~PtyScaleLine() { unplug(); }
    bool ok() const { return _ok && _master >= 0; }
    void send(const QByteArray &bytes)
    {
        if (_master >= 0) {
            EXPECT_EQ(::write(_master, bytes.constData(), size_t(bytes.size())), bytes.size());
        }
    }
    void sendFrame(const QByteArray &text) { send(QByteArray("\x02") + text + QByteArray("\r\n")); }
    // The cable is pulled: the device and its name go away.
    void unplug()
    {
        if (_master >= 0)
            ::close(_master);
        _master = -1;
        QFile::remove(_link);
    }

private:
    QString _link;
    int _master = -1;
    bool _ok = false;
};

class SerialPtyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(storeDir.isValid() && portDir.isValid());
        Storage::setFolderForTest(storeDir.path());
        Storage::resetForTest();
        Storage::init();
        // Tests run from build/tests, the library lies beside the program in build/bin.
        const QString lib = QDir(QCoreApplication::applicationDirPath() + "/../bin").filePath("serial_port.so");
        ASSERT_TRUE(QFile::exists(lib)) << lib.toStdString();
        WinSerialPort::setLibraryPath(lib);
        qputenv("ORVANE_SERIAL_PORTS_DIR", portDir.path().toLocal8Bit());
        IElectronicBalance::resetInstance();
        scale = IElectronicBalance::instance();
        scale->startupCheckSeconds = 0.05;
    }
    void TearDown() override
    {
        IElectronicBalance::resetInstance();
        qunsetenv("ORVANE_SERIAL_PORTS_DIR");
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    void read(const QString &unit)
    {
        scale->readWeight(
            [this](double w) {
                weights.append(w);
                raws.append(scale->rawText);
            },
            unit, &reader);
    }
    // Lets the poll take what was written (two ticks).
    static void settle() { testkit::spin(230); }

    QTemporaryDir storeDir;
    QTemporaryDir portDir;
    IElectronicBalance *scale = nullptr;
    QObject reader;
    QList<double> weights;
    QStringList raws; // the service's raw text at each weight
};

TEST_F(SerialPtyTest, StableAndUnstableWeightsInTheProductsUnit)
{
    PtyScaleLine line(portDir.path(), 3);
    ASSERT_TRUE(line.ok());
    scale->init();
    ASSERT_TRUE(scale->checkOpened());
    EXPECT_EQ(scale->portName, "COM3");
    EXPECT_EQ(BillStorage::getElectronicBalancePort(), "COM3");

    struct Row {
        QByteArray frame;
        const char *unit;
        double expected;
    } rows[] = {
        {"ST GS +001.250kg", "斤", 2.5},
        {"US GS +001.300kg", "斤", 2.6}, // unstable readings are shown too
        {"ST GS +001.250kg", "g", 1250},
        {"ST GS +000.125kg", "两", 2.5},
        {"ST GS -000.100kg", "", -0.1},
        {"002500 0 0", "公斤", 2.5},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.frame.toStdString() + " in " + r.unit);
        weights.clear();
        raws.clear();
        read(QString::fromUtf8(r.unit));
        line.sendFrame(r.frame);
        ASSERT_TRUE(testkit::waitUntil([&] { return !weights.isEmpty(); }, 3000));
        EXPECT_NEAR(weights.first(), r.expected, 1e-9);
        EXPECT_TRUE(raws.first().startsWith(QString::fromLatin1(r.frame) + "\n\n [")) << raws.first().toStdString();
    }
}

TEST_F(SerialPtyTest, GarbageAndBrokenNumbersAreNeverAWeight)
{
    PtyScaleLine line(portDir.path(), 4);
    ASSERT_TRUE(line.ok());
    scale->portList = {"COM4"};
    ASSERT_TRUE(scale->openWinBalance("COM4"));
    read(QStringLiteral("KG"));
    // Bytes that make no frame, and frames whose number is not one number: no weight, not 0.
    const QByteArray garbage[] = {
        QByteArray("\xff\xfe\xfd\xfc\xfb\xfa"), QByteArray("\x02" "ST,GS,+001.250kg" "\r"), QByteArray("\x02" "1..25 0 0\r"),
        QByteArray("\x02" "12\r"), QByteArray("\x02" "ST GS\r"), QByteArray("\x00\x00\x00\x00\x00\x00", 6)};
    for (const QByteArray &g : garbage) {
        line.send(g);
        settle();
    }
    EXPECT_TRUE(weights.isEmpty()) << weights.size();
    weights.clear();
    line.send(QByteArray("\xff\x02" "ST GS +001.000kg" "\r\n" "\x02" "ST G"));
    ASSERT_TRUE(testkit::waitUntil([&] { return !weights.isEmpty(); }, 3000));
    EXPECT_EQ(weights.first(), 1.0);
}

TEST_F(SerialPtyTest, APortThatVanishesAndComesBack)
{
    auto line = std::make_unique<PtyScaleLine>(portDir.path(), 5);
    ASSERT_TRUE(line->ok());
    scale->init();
    ASSERT_TRUE(scale->checkOpened());
    read(QStringLiteral("斤"));
    line->sendFrame("ST GS +001.000kg");
    ASSERT_TRUE(testkit::waitUntil([&] { return !weights.isEmpty(); }, 3000));
    EXPECT_EQ(weights.last(), 2.0);

    // Pulled: the service sees the port closed and reports 0, not the last weight.
    line.reset();
    ASSERT_TRUE(testkit::waitUntil([&] { return !scale->isOpen; }, 3000));
    weights.clear();
    settle();
    ASSERT_FALSE(weights.isEmpty());
    for (double w : weights)
        EXPECT_EQ(w, 0.0);

    // Plugged back in under the same name: a new start opens it and the reading goes on.
    line = std::make_unique<PtyScaleLine>(portDir.path(), 5);
    ASSERT_TRUE(line->ok());
    scale->init();
    ASSERT_TRUE(scale->checkOpened());
    read(QStringLiteral("斤"));
    weights.clear();
    line->sendFrame("ST GS +000.500kg");
    ASSERT_TRUE(testkit::waitUntil([&] { return weights.contains(1.0); }, 3000));

    // Moved to another port: a new start finds it there.
    line.reset();
    PtyScaleLine moved(portDir.path(), 7);
    ASSERT_TRUE(moved.ok());
    scale->init();
    EXPECT_TRUE(scale->checkOpened());
    EXPECT_EQ(scale->portName, "COM7");
}

TEST_F(SerialPtyTest, ListsOnlyPresentPortsAndClosesOnRequest)
{
    PtyScaleLine a(portDir.path(), 2);
    PtyScaleLine b(portDir.path(), 11);
    ASSERT_TRUE(a.ok() && b.ok());
    scale->init();
    EXPECT_EQ(scale->portList, (QStringList{"COM11", "COM2"}));
    EXPECT_EQ(scale->portName, "COM11");
    b.unplug();
    EXPECT_EQ(scale->getPorts(), QStringList{"COM2"});
    scale->close();
    EXPECT_FALSE(scale->checkOpened());
    EXPECT_TRUE(scale->openWinBalance("COM2"));
    EXPECT_TRUE(scale->checkOpened());
}

} // namespace
