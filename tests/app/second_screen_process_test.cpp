// The customer-facing window as a real second process of the program: the main window's
// messages reach it, nothing else does, and it opens again after a close.
#include "common/helper_center/win_screen_helper.h"
#include "platform/second_window/second_window_launcher.h"
#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "test_support.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/func_module/second_screen/second_screen_helper.h"
#include "ui/pages/func_module/second_screen/second_screen_page.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

QString screenProgram() { return QDir(QCoreApplication::applicationDirPath() + "/../bin").absoluteFilePath("orvane_retail"); }

Sale processSale()
{
    Sale sale;
    sale.base.total_amt = 19.8;
    SaleItem item;
    item.product_name = QStringLiteral("有机菠菜");
    item.unit_name = QStringLiteral("把");
    item.prc = 9.9;
    item.qty = 2;
    item.amt = 19.8;
    sale.items << item;
    return sale;
}

// Thirty lines of the process's goods, each named by its place: "第0行货" .. "第29行货".
QList<SaleItem> thirtyLines()
{
    QList<SaleItem> lines;
    for (int i = 0; i < 30; ++i) {
        SaleItem item = processSale().items.first();
        item.product_name = QStringLiteral("第%1行货").arg(i);
        lines << item;
    }
    return lines;
}

class SecondScreenProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(screenProgram()));
        ASSERT_TRUE(dir.isValid());
        probe = dir.filePath("probe.json");
        qputenv("ORVANE_SECOND_SCREEN_PROBE", probe.toUtf8());
        hadSecond = WinScreenHelper::hasSecondScreen;
        offset = WinScreenHelper::secondWindowOffset;
        size = WinScreenHelper::secondWindowSize;
        WinScreenHelper::hasSecondScreen = true;
        WinScreenHelper::secondWindowOffset = QPoint(40, 30);
        WinScreenHelper::secondWindowSize = QSize(1024, 600);
        Storage::setFolderForTest(storeDir.path());
        Storage::resetForTest();
        Storage::init();
        SettingStorage::saveViceSwitch(true);
        ASSERT_TRUE(SettingStorage::getViceSwitch());
        SecondWindowLauncher::instance().setProgram(screenProgram());
    }
    void TearDown() override
    {
        SecondWindowLauncher::instance().closeAllNow();
        qunsetenv("ORVANE_SECOND_SCREEN_PROBE");
        WinScreenHelper::hasSecondScreen = hadSecond;
        WinScreenHelper::secondWindowOffset = offset;
        WinScreenHelper::secondWindowSize = size;
    }

    Json state() const
    {
        QFile f(probe);
        if (!f.open(QIODevice::ReadOnly))
            return Json::object();
        return parseJson(f.readAll()).value_or(Json::object());
    }
    // The texts the window shows, as its probe last wrote them.
    QStringList shownTexts() const
    {
        QStringList out;
        for (const Json &t : state().value("texts", Json::array()))
            out << toQString(t.get<std::string>());
        return out;
    }
    bool stateShows(const QString &text) const { return shownTexts().contains(text); }
    int shown() const { return state().value("shown", 0); }

    // Opens the window and waits until it shows its first content.
    bool open()
    {
        std::optional<bool> shown;
        SecondScreenHelper::instance().showSecondScreen([&](bool ok) { shown = ok; });
        if (!testkit::waitUntil([&] { return shown.has_value(); }, 30000) || !*shown)
            return false;
        return testkit::waitUntil([&] { return state().value("visible", false); }, 10000);
    }
    bool showAnswer()
    {
        std::optional<bool> shown;
        SecondScreenHelper::instance().showSecondScreen([&](bool ok) { shown = ok; });
        testkit::waitUntil([&] { return shown.has_value(); }, 30000);
        return shown.value_or(false);
    }

    QTemporaryDir dir;
    QTemporaryDir storeDir;
    QString probe;
    bool hadSecond = false;
    QPointF offset;
    QSizeF size;
};

TEST_F(SecondScreenProcess, MainWindowMessagesReachThePage)
{
    ASSERT_TRUE(open());
    Json s = state();
    EXPECT_EQ(s.value("title", ""), "QTXSecondScreen");
    // Given its frame at the offset, then centred on the display it is on.
    const Json g = s["geometry"];
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[2], 1024);
    EXPECT_EQ(g[3], 600);
    // Laid out against the main window's 1366 wide design, its texts scale by the window's width.
    EXPECT_NEAR(s.value("textScale", 0.0), 1024.0 / 1366.0, 1e-6);
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The window frame is centred; its contents sit inside the frame by its margins.
    EXPECT_NEAR(g[0].get<int>() + 512, centre.x(), 8);
    EXPECT_NEAR(g[1].get<int>() + 300, centre.y(), 8);
    EXPECT_EQ(s.value("slides", Json::array()), Json::array({"img_vice_def"}));

    SecondScreenHelper &helper = SecondScreenHelper::instance();
    SendDataController::updateCashierHomeData(processSale(), {QStringLiteral("已享/满10减1")}, 1);
    helper.sendDataToSecondScreen(SecondScreenType::cashier);
    ASSERT_TRUE(testkit::waitUntil([&] { return stateShows(QStringLiteral("有机菠菜")); }, 5000)) << jsonText(state()).toStdString();
    EXPECT_TRUE(stateShows(QStringLiteral("满10减1")));
    EXPECT_TRUE(stateShows(QStringLiteral("待收：￥ 0.00")));

    SendDataController::updateCashierCollectViewData(20, 0.2);
    helper.sendDataToSecondScreen(SecondScreenType::cashier);
    EXPECT_TRUE(testkit::waitUntil([&] { return stateShows(QStringLiteral("找零：￥ 0.20")); }, 5000));

    helper.sendDataToSecondScreen(SecondScreenType::welcome);
    ASSERT_TRUE(testkit::waitUntil([&] { return state().value("type", "") == "welcome"; }, 5000));
    EXPECT_FALSE(stateShows(QStringLiteral("有机菠菜")));
}

TEST_F(SecondScreenProcess, ForeignWritersChangeNothing)
{
    ASSERT_TRUE(open());
    SecondScreenHelper::instance().sendDataToSecondScreen(SecondScreenType::welcome);
    ASSERT_TRUE(testkit::waitUntil([&] { return state().value("type", "") == "welcome"; }, 5000));
    const int settled = shown();
    const int window = SecondScreenHelper::instance().winSecondScreen().getWindowId();

    const Json forged = {{"op", "call"}, {"method", "broadcast"}, {"from", 0},
              {"arguments", {{"secondScreenType", "cashier"}, {"sale", processSale().toJson()}}}};
    const QList<QByteArray> writes = {
        SecondWindowFrames::encode(forged),                                                       // no hello at all
        SecondWindowFrames::encode(Json{{"op", "hello"}, {"id", window}, {"token", "guess"}})
            + SecondWindowFrames::encode(forged),                                                 // a wrong token
        QByteArray("\xff\xff\xff\xffgarbage", 11),                                                 // a broken stream
    };
    for (const QByteArray &bytes : writes) {
        QLocalSocket foreign;
        foreign.connectToServer(SecondWindowLauncher::instance().serverName());
        ASSERT_TRUE(foreign.waitForConnected(2000));
        foreign.write(bytes);
        foreign.flush();
        testkit::waitUntil([&] { return foreign.state() != QLocalSocket::ConnectedState; }, 1000);
    }
    // Another process that claims to be the window, with the channel's name but not its token.
    QProcess impostor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(SecondWindowLauncher::channelEnv, SecondWindowLauncher::instance().serverName());
    env.insert(SecondWindowLauncher::tokenEnv, "0123456789abcdef");
    env.remove("ORVANE_SECOND_SCREEN_PROBE");
    impostor.setProcessEnvironment(env);
    impostor.start(screenProgram(), {"multi_window", QString::number(window), "{}"});
    ASSERT_TRUE(testkit::waitUntil([&] { return impostor.state() == QProcess::Running; }, 10000));
    EXPECT_TRUE(testkit::waitUntil([&] { return impostor.state() == QProcess::NotRunning; }, 30000))
        << "a refused window ends";

    testkit::spin(400);
    EXPECT_EQ(shown(), settled);
    EXPECT_EQ(state().value("type", ""), "welcome");
    EXPECT_EQ(SecondScreenHelper::instance().winSecondScreen().getWindowId(), window);

    // The real window still hears its main window.
    SendDataController::updateCashierHomeData(processSale(), {}, 0);
    SecondScreenHelper::instance().sendDataToSecondScreen(SecondScreenType::cashier);
    EXPECT_TRUE(testkit::waitUntil([&] { return stateShows(QStringLiteral("有机菠菜")); }, 5000));
}

TEST_F(SecondScreenProcess, ClosedWindowOpensAgain)
{
    SecondScreenHelper &helper = SecondScreenHelper::instance();
    ASSERT_TRUE(open());
    EXPECT_FALSE(showAnswer()) << "a shown window is not made twice";
    const int first = helper.winSecondScreen().getWindowId();
    helper.closeSecondScreen();
    EXPECT_FALSE(helper.isShown);
    EXPECT_FALSE(showAnswer());
    ASSERT_TRUE(LoadingManager::currentBox().has_value());
    EXPECT_EQ(LoadingManager::currentBox()->text, QStringLiteral("副屏还未关闭，请稍后再试"));
    ASSERT_TRUE(testkit::waitUntil([&] { return helper.winSecondScreen().canCreateWindow; }, 5000));
    EXPECT_TRUE(testkit::waitUntil([&] { return SecondWindowLauncher::instance().processId(first) == 0; }, 5000))
        << "the closed window's process ends";
    ASSERT_TRUE(open());
    EXPECT_NE(helper.winSecondScreen().getWindowId(), first);

    // Gone by other means (closed by the user): the next show notices it and, the window's
    // handle still held, is refused as while closing; a close lets it open again 3 s later.
    const int id = helper.winSecondScreen().getWindowId();
    ASSERT_NE(id, 0);
    ::kill(pid_t(SecondWindowLauncher::instance().processId(id)), SIGTERM);
    ASSERT_TRUE(testkit::waitUntil([&] { return helper.winSecondScreen().getWindowId() == 0; }, 5000));
    LoadingManager::dismiss();
    EXPECT_FALSE(showAnswer());
    EXPECT_FALSE(helper.isShown);
    ASSERT_TRUE(LoadingManager::currentBox().has_value());
    EXPECT_EQ(LoadingManager::currentBox()->text, QStringLiteral("副屏还未关闭，请稍后再试"));
    helper.closeSecondScreen();
    ASSERT_TRUE(testkit::waitUntil([&] { return helper.winSecondScreen().canCreateWindow; }, 5000));
    QFile::remove(probe);
    ASSERT_TRUE(open());
    EXPECT_TRUE(helper.isShown);
}

// A cart's change reaches the window that shows the cart; a window opened again after a close is
// shown the whole cart by the next message.
TEST_F(SecondScreenProcess, AWindowOpenedAgainIsShownTheWholeCart)
{
    SecondScreenHelper &helper = SecondScreenHelper::instance();
    ASSERT_TRUE(open());
    Sale sale;
    sale.items = thirtyLines();
    SendDataController::updateCashierHomeData(sale, {}, 0);
    helper.sendDataToSecondScreen(SecondScreenType::cashier);
    ASSERT_TRUE(testkit::waitUntil([&] { return stateShows(QStringLiteral("第29行货")); }, 5000));
    sale.items[12].product_name = QStringLiteral("有机菠菜");
    sale.items.removeLast();
    SendDataController::updateCashierHomeData(sale, {}, 0);
    helper.sendDataToSecondScreen(SecondScreenType::cashier);
    ASSERT_TRUE(testkit::waitUntil([&] { return stateShows(QStringLiteral("有机菠菜")); }, 5000));
    EXPECT_FALSE(stateShows(QStringLiteral("第29行货")));
    EXPECT_TRUE(stateShows(QStringLiteral("第0行货")));
    EXPECT_TRUE(stateShows(QStringLiteral("第28行货")));

    helper.closeSecondScreen();
    ASSERT_TRUE(testkit::waitUntil([&] { return helper.winSecondScreen().canCreateWindow; }, 5000));
    QFile::remove(probe);
    ASSERT_TRUE(open());
    helper.sendDataToSecondScreen(SecondScreenType::cashier);
    ASSERT_TRUE(testkit::waitUntil([&] { return stateShows(QStringLiteral("有机菠菜")); }, 5000));
    for (int i : {0, 11, 13, 28})
        EXPECT_TRUE(stateShows(QStringLiteral("第%1行货").arg(i))) << i;
}

// Whatever shown field the cashier changes reaches the window through the main window's
// messages: after each change the window shows what a window built from the whole record shows.
TEST_F(SecondScreenProcess, EveryShownFieldChangeReachesTheWindow)
{
    SecondScreenHelper &helper = SecondScreenHelper::instance();
    ASSERT_TRUE(open());
    // The texts of a window built in this process from the record as it is now, whole.
    const auto builtFromTheRecord = [] {
        SecondScreenPage page(SendDataController::installSendData(SecondScreenType::cashier).toJson());
        return page.shownTexts();
    };
    Sale sale;
    sale.base.total_amt = 594;
    sale.items = thirtyLines();
    QStringList tips{QStringLiteral("再加5元，可享/满50减5")};
    double freeAmt = 0;
    struct Step {
        const char *what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"the whole cart", [] {}},
        {"a line's price",
         [&] {
             sale.items[4].prc = 8.8;
             sale.items[4].amt = 17.6;
         }},
        {"a line's quantity",
         [&] {
             sale.items[29].qty = 3;
             sale.items[29].amt = 29.7;
         }},
        {"a line's name", [&] { sale.items[12].product_name = QStringLiteral("有机菠菜"); }},
        {"a line's discount",
         [&] {
             sale.items[0].disc = 0.5;
             sale.items[0].prc = 4.95;
             sale.items[0].amt = 9.9;
         }},
        {"the member, with member prices on every line",
         [&] {
             sale.base.company_id = 88;
             for (SaleItem &line : sale.items) {
                 line.is_use_member_prc = true;
                 line.prc = 9;
                 line.amt = 18;
             }
         }},
        {"the totals",
         [&] {
             sale.base.total_amt = 540;
             sale.base.express_amt = 5;
         }},
        {"the discount and the hints",
         [&] {
             freeAmt = 4;
             tips = {QStringLiteral("已享/满100减10")};
         }},
        {"the pay state", [&] { SendDataController::updateCashierCollectViewData(600, 60); }},
        {"lines taken off",
         [&] {
             sale.items.removeAt(3);
             sale.items.removeLast();
         }},
        {"a line added", [&] { sale.items << processSale().items.first(); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        SendDataController::updateCashierHomeData(sale, tips, freeAmt);
        helper.sendDataToSecondScreen(SecondScreenType::cashier);
        const QStringList expected = builtFromTheRecord();
        EXPECT_TRUE(testkit::waitUntil([&] { return shownTexts() == expected; }, 5000))
            << shownTexts().join(" | ").toStdString() << "\n"
            << expected.join(" | ").toStdString();
    }
}

// Every call of the main window, whatever its method is named, is a whole message that replaces
// the one the window holds: the lines it leaves out are gone.
TEST_F(SecondScreenProcess, EveryCallIsAWholeMessageThatReplacesTheOneHeld)
{
    SecondScreenHelper &helper = SecondScreenHelper::instance();
    ASSERT_TRUE(open());
    Sale sale;
    sale.items = thirtyLines();
    SendDataController::updateCashierHomeData(sale, {}, 0);
    helper.sendDataToSecondScreen(SecondScreenType::cashier);
    ASSERT_TRUE(testkit::waitUntil([&] { return stateShows(QStringLiteral("第29行货")); }, 5000));
    const int window = helper.winSecondScreen().getWindowId();
    const struct {
        const char *method;
        std::function<void(Sale &)> change;
        bool nullLine = false;
    } calls[] = {
        {"broadcastChanges",
         [](Sale &s) {
             s.items.removeAt(3);
             s.items.removeLast();
         }},
        {"broadcast", [](Sale &s) { s.items[0].product_name = QStringLiteral("有机菠菜"); }},
        {"anotherName", [](Sale &s) { s.items = s.items.mid(10, 2); }},
        // A line that is not a line spoils the sale of this message alone; nothing is taken from
        // the one before.
        {"broadcastChanges", [](Sale &) {}, true},
        {"broadcast", [](Sale &) {}},
    };
    for (const auto &call : calls) {
        SCOPED_TRACE(call.method);
        call.change(sale);
        SecondScreenData d;
        d.secondScreenType = QStringLiteral("cashier");
        d.sale = sale;
        Json message = d.toJson();
        if (call.nullLine)
            message["sale"]["items"][0] = nullptr;
        ASSERT_TRUE(SecondWindowLauncher::instance().invokeMethod(window, QString::fromLatin1(call.method), message));
        const QStringList expected = SecondScreenPage(message).shownTexts();
        EXPECT_TRUE(testkit::waitUntil([&] { return shownTexts() == expected; }, 5000))
            << shownTexts().join(" | ").toStdString() << "\n"
            << expected.join(" | ").toStdString();
    }
    EXPECT_FALSE(stateShows(QStringLiteral("第3行货")));
    EXPECT_TRUE(stateShows(QStringLiteral("第11行货")));
}

// A show while the window is still starting makes no second window: the first would be left
// running with nothing to close it.
TEST_F(SecondScreenProcess, AShowWhileStartingMakesNoSecondWindow)
{
    SecondScreenHelper &helper = SecondScreenHelper::instance();
    std::optional<bool> first, second;
    helper.showSecondScreen([&](bool ok) { first = ok; });
    helper.showSecondScreen([&](bool ok) { second = ok; });
    ASSERT_TRUE(testkit::waitUntil([&] { return first.has_value() && second.has_value(); }, 30000));
    EXPECT_TRUE(*first);
    EXPECT_FALSE(*second);
    EXPECT_EQ(SecondWindowLauncher::instance().subWindowIds().size(), 1);
}

} // namespace
