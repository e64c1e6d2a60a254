// The scale settings view offscreen over the real scale service, whose serial-port library is the
// in-memory one of the scale tests.
#include "../../../component/dialog/dialog_fixture.h"
#include "scale_fixture.h"

#include "common/utils/check.h"
#include "storage/bill_storage.h"
#include "storage/storage.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/func_module/electronic_balance/hd_weigh_setting_view.h"

#include <QDir>
#include <QTemporaryDir>
#include "pictures.h"

namespace {

class WeighSettingViewTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        ASSERT_TRUE(weighStore.isValid());
        Storage::setFolderForTest(weighStore.path());
        Storage::resetForTest();
        Storage::init();
        scale = IElectronicBalance::instance();
    }
    void TearDown() override
    {
        view.reset();
        IElectronicBalance::resetInstance();
        DialogFixture::TearDown();
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    void makeView(bool isDialog = false)
    {
        view = std::make_unique<HDWeighSettingView>(HDWeighSettingViewArgs{.isDialog = isDialog});
        view->connectWaitSeconds = 0.05;
        view->disconnectWaitSeconds = 0.1;
        view->resize(700, 500);
        view->QWidget::show(); // show() alone is the dialog opener
        layout();
    }
    // The scale open as a start leaves it: the ports listed, one of them open, its state read.
    void openScale(const QString &port)
    {
        scale->portList = fake.library->ports;
        ASSERT_TRUE(scale->openWinBalance(port));
        scale->sendCommand();
    }
    void choose(int option)
    {
        tap(view->portCell()->valueBox());
        ASSERT_TRUE(view->portCell()->isCardOpen());
        const QList<QWidget *> rows = view->portCell()->optionRows();
        ASSERT_GT(rows.size(), option);
        tap(rows[option]);
    }

    QTemporaryDir weighStore;
    FakeScaleScope fake;
    IElectronicBalance *scale = nullptr;
    std::unique_ptr<HDWeighSettingView> view;
};

TEST_F(WeighSettingViewTest, WithoutAPortNothingOpensAndNoScaleIsReported)
{
    fake.library->ports = {};
    scale->init();
    makeView();
    EXPECT_EQ(window->findChild<HDWeighSettingView *>(), nullptr);
    EXPECT_EQ(view->closeButton(), nullptr);
    const auto texts = view->findChildren<ICommonText *>();
    EXPECT_TRUE(std::none_of(texts.begin(), texts.end(),
                             [](ICommonText *t) { return t->plainText() == QStringLiteral("电子秤"); }));
    tap(view->portCell()->valueBox());
    EXPECT_FALSE(view->portCell()->isCardOpen());
    EXPECT_EQ(view->statusText(), QStringLiteral("未检测到电子秤"));
    EXPECT_EQ(view->statusIcon(), QStringLiteral("icon_warning"));
    EXPECT_EQ(view->weightLine(), QStringLiteral("重量："));
}

TEST_F(WeighSettingViewTest, ConnectShowsTheLiveWeightAndStoresThePort)
{
    // The cashier's silent start found the ports and no scale on them.
    fake.library->ports = {"COM1", "COM3"};
    fake.library->refused = {1, 3};
    scale->init();
    fake.library->refused.clear();
    makeView();
    choose(0);
    EXPECT_EQ(view->chosenPort.text, "COM3");
    EXPECT_EQ(view->portCell()->shownText(), "COM3");

    tap(view->connectButton());
    ASSERT_TRUE(LoadingManager::currentBox().has_value());
    EXPECT_EQ(LoadingManager::currentBox()->text, QStringLiteral("正在连接..."));
    EXPECT_TRUE(LoadingManager::currentBox()->passThrough);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->isOpen(); }, 2000));
    EXPECT_EQ(view->statusText(), QStringLiteral("电子秤已就绪"));
    EXPECT_EQ(view->statusIcon(), QStringLiteral("icon_normal"));
    EXPECT_EQ(BillStorage::getElectronicBalancePort(), "COM3");

    // A reading ends whatever loading box is up, not only the view's own.
    LoadingManager::showLoading(true, 20, {.text = QStringLiteral("正在收款")});
    fake.library->feedFrame("ST GS +001.250kg");
    ASSERT_TRUE(testkit::waitUntil([&] { return view->weightText() == "1.25"; }, 2000));
    EXPECT_EQ(view->weightLine(), QStringLiteral("重量：1.25"));
    EXPECT_TRUE(view->rawLine().startsWith(QStringLiteral("原始数据：ST GS +001.250kg\n\n [2, 83, 84")));
    EXPECT_FALSE(LoadingManager::currentBox().has_value());

    // A frame whose number does not read as one is no weight: the last one stays, never 0.
    fake.library->feed("\x02ST,GS,+001.250kg\r");
    testkit::spin(250);
    EXPECT_EQ(view->weightText(), "1.25");
}

TEST_F(WeighSettingViewTest, DisconnectKeepsTheLastWeightAndReportsNoScale)
{
    fake.library->ports = {"COM3"};
    openScale("COM3");
    makeView();
    EXPECT_TRUE(view->isOpen());
    EXPECT_EQ(view->chosenPort.text, "COM3");
    fake.library->feedFrame("ST GS +000.800kg");
    ASSERT_TRUE(testkit::waitUntil([&] { return view->weightText() == "0.8"; }, 2000));

    tap(view->disconnectButton());
    EXPECT_EQ(LoadingManager::currentBox()->text, QStringLiteral("正在断开..."));
    EXPECT_EQ(fake.library->openNumber, -1);
    ASSERT_TRUE(testkit::waitUntil([&] { return !LoadingManager::currentBox().has_value(); }, 2000));
    EXPECT_FALSE(view->isOpen());
    EXPECT_EQ(view->statusText(), QStringLiteral("未检测到电子秤"));
    EXPECT_EQ(view->weightText(), "0.8");
}

TEST_F(WeighSettingViewTest, ConnectingToAPortThatFailsLeavesTheScaleDisconnected)
{
    fake.library->ports = {"COM1", "COM3"};
    fake.library->refused = {1};
    openScale("COM3");
    scale->portList = {"COM3", "COM1"};
    makeView();
    choose(1);
    tap(view->connectButton());
    testkit::spin(150);
    EXPECT_FALSE(view->isOpen());
    EXPECT_EQ(fake.library->openNumber, -1);
    EXPECT_EQ(view->statusText(), QStringLiteral("未检测到电子秤"));
    EXPECT_EQ(BillStorage::getElectronicBalancePort(), "COM3");
}

// A scale plugged in while the view is open: the tap fetches its name, but the row keeps offering
// the names of the view's build through readings and the connect and disconnect steps; the next
// build of the view offers it.
TEST_F(WeighSettingViewTest, APortPluggedInWhileOpenIsOfferedAfterTheNextBuild)
{
    fake.library->ports = {"COM3"};
    openScale("COM3");
    makeView();
    ASSERT_EQ(view->portOptions.size(), 1);
    fake.library->ports = {"COM3", "COM4"};
    const auto offered = [this] {
        tap(view->portCell()->valueBox());
        EXPECT_TRUE(view->portCell()->isCardOpen());
        const QList<QWidget *> rows = view->portCell()->optionRows();
        if (!rows.isEmpty())
            tap(rows.first());
        EXPECT_FALSE(view->portCell()->isCardOpen());
        return int(rows.size());
    };
    EXPECT_EQ(offered(), 1);
    EXPECT_EQ(scale->portList, (QStringList{"COM3", "COM4"}));
    EXPECT_EQ(view->chosenPort.text, "COM3");

    fake.library->feedFrame("ST GS +000.500kg");
    ASSERT_TRUE(testkit::waitUntil([&] { return view->weightText() == "0.5"; }, 2000));
    EXPECT_EQ(offered(), 1) << "a reading";

    tap(view->disconnectButton());
    ASSERT_TRUE(testkit::waitUntil([&] { return !LoadingManager::currentBox().has_value(); }, 2000));
    EXPECT_EQ(offered(), 1) << "the disconnect step";

    // Only the connect step restarts the reading, so a new weight shows that step has run.
    tap(view->connectButton());
    fake.library->feedFrame("ST GS +000.700kg");
    ASSERT_TRUE(testkit::waitUntil([&] { return view->weightText() == "0.7"; }, 2000));
    EXPECT_EQ(offered(), 1) << "the connect step";

    view.reset();
    makeView();
    ASSERT_EQ(view->portOptions.size(), 2);
    choose(1);
    EXPECT_EQ(view->chosenPort.text, "COM4");
}

TEST_F(WeighSettingViewTest, AsADialogItClosesByItsIconAndStopsItsReading)
{
    fake.library->ports = {"COM3"};
    openScale("COM3");
    fake.library->feedFrame("ST GS +002.345kg");
    int closed = 0;
    HDWeighSettingView::show([&closed] { ++closed; });
    settle();
    layout();
    auto *dialog = window->findChild<HDWeighSettingView *>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isDialog());
    ASSERT_NE(dialog->closeButton(), nullptr);
    const auto texts = dialog->findChildren<ICommonText *>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](ICommonText *t) { return t->plainText() == QStringLiteral("电子秤"); }));
    ASSERT_TRUE(testkit::waitUntil([&] { return dialog->weightText() == "2.345"; }, 2000));

    // A tap outside and the back key leave it open.
    tapWindowAt(QPoint(5, 5));
    key(Qt::Key_Escape);
    settle();
    ASSERT_NE(window->findChild<HDWeighSettingView *>(), nullptr);

    // Pictures of the dialog for a person to look at, at both window sizes; the panel stays within
    // 600 by 450.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    for (const QSize size : {kWindow, QSize(1920, 1080)}) {
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        layout();
        const QWidget *panel = dialog->findChild<QWidget *>(QStringLiteral("weighPanel"));
        ASSERT_NE(panel, nullptr);
        EXPECT_LE(panel->width(), 600);
        EXPECT_LE(panel->height(), 450);
        const QString name = size == kWindow ? QStringLiteral("/weigh_setting_dialog.png")
                                             : QStringLiteral("/weigh_setting_dialog_1920x1080.png");
        EXPECT_TRUE(testkit::savePicture(window->grab(), dir + name));
    }
    window->resize(kWindow);
    main->setGeometry(QRect(QPoint(0, 0), kWindow));
    layout();

    tap(dialog->closeButton());
    settle();
    settle();
    EXPECT_EQ(window->findChild<HDWeighSettingView *>(), nullptr);
    EXPECT_EQ(closed, 1);
    fake.library->feedFrame("ST GS +001.000kg");
    testkit::spin(250);
    EXPECT_TRUE(scale->stopped);
}

// Closing the dialog while "正在连接..." or "正在断开..." waits: the indicator still ends after
// the fixed wait (it would otherwise stand until its own 20 s limit), and the gone view is left alone.
TEST_F(WeighSettingViewTest, ClosingTheDialogDuringAWaitStillEndsTheLoading)
{
    struct Row {
        const char *name;
        bool connect;
        const char *loading;
    };
    const Row rows[] = {{"connect", true, "正在连接..."}, {"disconnect", false, "正在断开..."}};
    fake.library->ports = {"COM3"};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        HDWeighSettingView::show({});
        settle();
        layout();
        auto *dialog = window->findChild<HDWeighSettingView *>();
        ASSERT_NE(dialog, nullptr);
        dialog->connectWaitSeconds = 0.05;
        dialog->disconnectWaitSeconds = 0.1;
        tap(r.connect ? dialog->connectButton() : dialog->disconnectButton());
        ASSERT_TRUE(LoadingManager::currentBox().has_value());
        EXPECT_EQ(LoadingManager::currentBox()->text, QString::fromUtf8(r.loading));
        tap(dialog->closeButton());
        settle();
        settle();
        ASSERT_EQ(window->findChild<HDWeighSettingView *>(), nullptr);
        EXPECT_TRUE(testkit::waitUntil([] { return !LoadingManager::currentBox().has_value(); }, 2000));
        EXPECT_FALSE(scale->isOpen);
    }
}

// Without a working serial-port library, after the cashier's start has made its binding: a function
// missing from the library, or the library file itself (each use then toasts it). The dialog still
// opens; connect and disconnect end with the error in the program's guarded handler, their
// indicators end after their waits, and the dialog goes on working (it closes by its icon).
TEST_F(WeighSettingViewTest, BindingErrorsReachTheGuardedHandlerAndLeaveNoIndicatorStanding)
{
    struct Row {
        const char *name;
        bool fileMissing;
    };
    QTemporaryDir noLibrary;
    GuardedErrors errors;
    for (const Row &r : {Row{"IsOpened missing", false}, Row{"no library", true}}) {
        SCOPED_TRACE(r.name);
        fake.library->ports = {"COM3"};
        fake.library->missing = {QStringLiteral("IsOpened")};
        if (r.fileMissing) {
            WinSerialPort::setLibraryFactory({});
            WinSerialPort::setLibraryPath(noLibrary.filePath(QStringLiteral("serial_port.so")));
        }
        scale->serialPort = std::make_unique<WinSerialPort>();
        errors.lines.clear();
        HDWeighSettingView::show({});
        settle();
        layout();
        auto *dialog = window->findChild<HDWeighSettingView *>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(errors.count(), 1) << "the reading the dialog started";
        dialog->connectWaitSeconds = 0.05;
        dialog->disconnectWaitSeconds = 0.1;
        const std::pair<QWidget *, QString> actions[] = {{dialog->connectButton(), QStringLiteral("正在连接...")},
                                                         {dialog->disconnectButton(), QStringLiteral("正在断开...")}};
        for (const auto &[button, loading] : actions) {
            const int before = errors.count();
            tap(button);
            settle();
            EXPECT_EQ(errors.count(), before + 1) << loading.toStdString();
            EXPECT_TRUE(testkit::waitUntil(
                [&loading] { return !LoadingManager::currentBox() || LoadingManager::currentBox()->text != loading; }, 2000))
                << loading.toStdString();
        }
        EXPECT_FALSE(dialog->isOpen());
        tap(dialog->closeButton());
        settle();
        settle();
        EXPECT_EQ(window->findChild<HDWeighSettingView *>(), nullptr);
        LoadingManager::dismiss();
    }
}

} // namespace
