// The playground's device pages: the scale over the library stand-in and over a pty pair, the
// display survey with one display, and the share-code lookup against the sandbox cloud.
#include "playground_fixture.h"

#include "../ui/pages/func_module/electronic_balance/scale_fixture.h"
#include "../ui/pages/other/popup_fixture.h"
#include "playground/test_device_pages.h"
#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "ui/pages/func_module/second_screen/second_screen_helper.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace playgroundtest;

namespace {

// The scale's end of a pty pair, linked as COM<n> in the folder the serial library reads.
class DevicePtyScale {
public:
    // The slave end is closed again at once, since the reader opens it by name through the link.
    // If openpty fails, _ok stays false and _master stays -1, which ok() reports.
    DevicePtyScale(const QString &folder, int number) : _link(QDir(folder).filePath(QStringLiteral("COM%1").arg(number)))
    {
        termios raw{};
        // Raw mode turns off echo, line editing and newline translation, so the CR LF that ends a
        // frame passes through unchanged.
        cfmakeraw(&raw);
        int slave = -1;
        char name[256] = {};
        if (openpty(&_master, &slave, name, &raw, nullptr) != 0)
            return;
        ::close(slave);
        // QFile::link does not replace an existing name, so a leftover link would make it fail.
        QFile::remove(_link);
        _ok = QFile::link(QString::fromLocal8Bit(name), _link);
    }
    ~DevicePtyScale()
    {
        if (_master >= 0)
            ::close(_master);
        QFile::remove(_link);
    }
    bool ok() const { return _ok && _master >= 0; }
    void sendFrame(const QByteArray &text)
    {
        // A frame is the byte 0x02, the text, then CR LF. A short or failed write is reported as a
        // test failure.
        const QByteArray bytes = QByteArray("\x02") + text + QByteArray("\r\n");
        EXPECT_EQ(::write(_master, bytes.constData(), size_t(bytes.size())), bytes.size());
    }

private:
    QString _link;
    int _master = -1;
    bool _ok = false;
};

class TestDevicePagesTest : public PlaygroundFixture {
protected:
    QTemporaryDir storeDir;
    void SetUp() override
    {
        // The folder is set before init, so the store opens in the temporary directory, and the
        // store is ready before the base class builds the window.
        Storage::setFolderForTest(storeDir.path());
        Storage::resetForTest();
        Storage::init();
        PlaygroundFixture::SetUp();
    }
    void TearDown() override
    {
        // The window and its pages go first, then the scale and second-screen singletons they use,
        // and the store last.
        PlaygroundFixture::TearDown();
        IElectronicBalance::resetInstance();
        SecondScreenHelper::instance().resetForTest();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
};

TEST_F(TestDevicePagesTest, ReadWithoutAnOpenPortChangesNothing)
{
    FakeScaleScope scope;
    open(QStringLiteral("/test_i"), ITransition::present);
    auto *page = top<TestIPage>();
    ASSERT_NE(page, nullptr);
    tapButton(QStringLiteral("读值"));
    // No timer means that the tap started no polling.
    EXPECT_EQ(IElectronicBalance::instance()->readTimer, nullptr);
    EXPECT_EQ(page->shownText(), QString());
    tapButton(QStringLiteral("暂停读"));
    tapButton(QStringLiteral("关闭"));
    EXPECT_EQ(page->shownText(), QString());
    // A whole number keeps one decimal, while 1.25 is shown without padding.
    EXPECT_EQ(TestIPage::weightText(0), QStringLiteral("0.0"));
    EXPECT_EQ(TestIPage::weightText(1.25), QStringLiteral("1.25"));
}

TEST_F(TestDevicePagesTest, ScaleOverAPtyReadsPausesResumesAndClosesWithThePage)
{
    QTemporaryDir portDir;
    const QString lib = QDir(QCoreApplication::applicationDirPath() + "/../bin").filePath("serial_port.so");
    ASSERT_TRUE(QFile::exists(lib)) << lib.toStdString();
    WinSerialPort::setLibraryPath(lib);
    // The folder and the library path are in place before the old instance is dropped, so the
    // instance made below starts with both.
    qputenv("ORVANE_SERIAL_PORTS_DIR", portDir.path().toLocal8Bit());
    IElectronicBalance::resetInstance();
    DevicePtyScale line(portDir.path(), 3);
    ASSERT_TRUE(line.ok());
    IElectronicBalance *scale = IElectronicBalance::instance();
    scale->startupCheckSeconds = 0.05;

    open(QStringLiteral("/test_i"), ITransition::present);
    auto *page = top<TestIPage>();
    ASSERT_NE(page, nullptr);
    tapButton(QStringLiteral("初始化"));
    ASSERT_TRUE(scale->checkOpened());
    tapButton(QStringLiteral("读值"));
    // The leading zeros and the last zero are dropped on the way to the page: +001.250kg is shown
    // as 1.25, and +002.000kg further down as 2.0.
    line.sendFrame("ST GS +001.250kg");
    EXPECT_TRUE(testkit::waitUntil([&] { return page->shownText() == QStringLiteral("value: 1.25"); }));

    tapButton(QStringLiteral("暂停读"));
    EXPECT_TRUE(scale->stopped);
    EXPECT_EQ(page->shownText(), QStringLiteral("value: 1.25")) << "the last reading stays";
    // The read button also resumes after a pause. A new weight is sent, because the old text is
    // still on the page and would prove nothing.
    tapButton(QStringLiteral("读值"));
    line.sendFrame("ST GS +002.000kg");
    EXPECT_TRUE(testkit::waitUntil([&] { return page->shownText() == QStringLiteral("value: 2.0"); }));

    // Back leaves the first route alone on the stack, and the page is expected to release the port
    // and the timer as it closes.
    tapBack(page);
    EXPECT_EQ(main->depth(), 1);
    EXPECT_FALSE(scale->checkOpened()) << "closing the page closes the port";
    EXPECT_EQ(scale->readTimer, nullptr);
    qunsetenv("ORVANE_SERIAL_PORTS_DIR");
}

TEST_F(TestDevicePagesTest, OneDisplayIsLoggedAndOpensNoSecondWindow)
{
    // The setting is on, so it is not what keeps the second window closed below.
    SettingStorage::saveViceSwitch(true);
    WinScreenHelper::hasSecondScreen = QGuiApplication::screens().size() > 1;
    // The counts below hold for exactly one display, so the test stops here on a machine with
    // more.
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    open(QStringLiteral("/test_j"), ITransition::present);
    auto *page = top<TestJPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->primary().has_value());
    EXPECT_EQ(page->displays().size(), 1);
    EXPECT_EQ(logsStarting(QStringLiteral("主屏信息：")).size(), 1);
    // logsStarting compares the beginning of a line, so the primary display's line, which has one
    // more character in front, is not counted here.
    EXPECT_EQ(logsStarting(QStringLiteral("屏信息：")).size(), 1);
    EXPECT_EQ(TestJPage::displayMap(*page->primary())["visiblePosition"], (Json{{"dx", 0}, {"dy", 0}}));

    SendDataController::reset();
    // 12 is a marker value: if a send button wrote its sample data into the shared record, the
    // last check would see another amount.
    SendDataController::sendData().payAmt = 12;
    for (const char *label : {"副屏显示", "向副屏发送数据1", "向副屏发送数据2", "副屏关闭"})
        tapButton(QString::fromUtf8(label));
    EXPECT_FALSE(SecondScreenHelper::instance().isShown);
    EXPECT_FALSE(SecondScreenHelper::instance().winSecondScreen().windowHandle().has_value());
    EXPECT_EQ(SendDataController::sendData().payAmt, 12) << "the cashier's record is left as it was";
}

// The base here is the popup fixture with its cloud, not PlaygroundFixture, so the playground
// routes have to be registered separately.
class TestKPageCloud : public popuptest::PopupFixture {
protected:
    void SetUp() override
    {
        registerPlaygroundPages();
        PopupFixture::SetUp();
    }
};

TEST_F(TestKPageCloud, SecondButtonLooksUpAnEmptyShareCode)
{
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/test_k"), ITransition::present)));
    auto *page = waitTop<TestKPage>();
    ASSERT_NE(page, nullptr);
    const std::string path = "/v1/chuangkit/content/share/query";
    // Requests made while the page opened are dropped, so the counts start with the taps.
    cloud.clearRequests();
    for (const char *label : {"keybord 扫码枪", "条码识别组件"}) {
        tap(page->findChild<ICustomButton *>(QString::fromUtf8(label)));
        settle();
    }
    EXPECT_EQ(count(path), 0u) << "the first and third buttons carry no action";
    tap(page->findChild<ICustomButton *>(QStringLiteral("摄像头扫码")));
    ASSERT_TRUE(waitCount(path, 1));
    // The lookup is sent even though no code was scanned, with the id as an empty string.
    EXPECT_EQ(cloud.lastRequest(path)->json(), (Json{{"share_task_id", ""}}));
}

} // namespace
