/*
 * Checks the program's start-up from the outside: its names and icon, the second-screen arguments,
 * the main window's size and style, the first route, and how the built root view and its wired
 * services behave. The cases on StoreFixture get a store and an executable folder of their own,
 * write a login or consent into them, build MyApp and read the navigator's routes. Display sizes,
 * the log sink, the WeChat bridge, the toast manager and the DI registry are process-wide, so what
 * one case changes can reach the next unless it is undone. Windows, downloads and store writes
 * finish through the event loop, so their results are waited for before they are checked.
 */
#include "app/main_app.h"
#include "ui/mainstay/common_tab_page.h"
#include "ui/pages/user_center/user/login_register/common/page/login_register_page.h"

#include "common/helper_center/win_screen_helper.h"
#include "ui/view/helper_center/window_helper.h"
#include "common/helper_center/windows_cfg_helper.h"
#include "common/utils/mine_log_util.h"
#include "common/utils/wx_util.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "ui/view/base/screen_size_adapter.h"
#include "ui/base/size_adapt.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/text/text_set.h"
#include "storage/other_storage.h"
#include "storage/print_storage.h"
#include "common/helper_center/global.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "storage/storage.h"
#include "sandbox_cloud.h"
#include "pictures.h"
#include "rebuilds.h"
#include "test_support.h"
#include "unwritable_folder.h"
#include "common/utils/checked_file.h"
#include "ui/base/di.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/component/toast/toast_view.h"
#include "ui/pages/other/share/i_share.h"
#include "ui/pages/other/system_init/system_init_page.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The main display at a size of the test's, at (0, 0); the machine's own displays come back when
// the test ends, however it ends.
class MainDisplay {
public:
    // The display list goes in first and the window size is worked out second, since the results
    // land in static members such as mainWindowSize and isMainWindowMaximized. Create this before
    // anything that reads them.
    explicit MainDisplay(QSize size)
    {
        WinScreenHelper::Display d;
        d.size = size;
        d.visiblePosition = QPoint(0, 0);
        WinScreenHelper::getAllScreenInfo({d}, false);
        WinScreenHelper::setWindowSize();
    }
    // Repeats both steps with the real displays; putting back the list alone would leave the sizes
    // worked out for the test's display. A failed ASSERT returns from the test, so this runs then
    // too.
    ~MainDisplay()
    {
        WinScreenHelper::getAllScreenInfo(WinScreenHelper::systemDisplays(), false);
        WinScreenHelper::setWindowSize();
    }
    // A copy's destructor would bring the machine's displays back while the other object still
    // stands for the test's display.
    MainDisplay(const MainDisplay &) = delete;
    MainDisplay &operator=(const MainDisplay &) = delete;
};

// The desktop, `--version` readers and crash reports read the version off the application.
TEST(ApplicationIdentity, CarriesTheBuildsVersionAndNames)
{
    // These four names belong to the whole process, so they are kept here and put back at the end.
    // The checks between are EXPECTs, which do not return, so the restoring lines are reached
    // after a mismatch as well.
    const QString name = QCoreApplication::applicationName(), shown = QGuiApplication::applicationDisplayName(),
                  version = QCoreApplication::applicationVersion(), desktop = QGuiApplication::desktopFileName();
    // Emptied first, so the version found below can only come from nameApplication().
    QCoreApplication::setApplicationVersion(QString());
    nameApplication();
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral(ORVANE_VERSION));
    // Three groups of digits and nothing else: "1.20.3" matches, "1.20" and "1.20.3-beta" do not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(QCoreApplication::applicationVersion()).hasMatch());
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("orvane_retail"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("VelmoraAI零售"));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("orvane_retail"));
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setApplicationDisplayName(shown);
    QCoreApplication::setApplicationVersion(version);
    QGuiApplication::setDesktopFileName(desktop);
}

// The icon the windows and the task bar show: the program's logo, whole, once the loop turns.
TEST(ApplicationIdentity, TheWindowIconIsTheLogo)
{
    const QIcon before = QApplication::windowIcon();
    // Cleared so that the wait below ends on the icon setWindowIconAhead() sets, not on one left
    // from before.
    QApplication::setWindowIcon(QIcon());
    setWindowIconAhead();
    ASSERT_TRUE(testkit::waitUntil([] { return !QApplication::windowIcon().isNull(); }, 5000));
    // Both pictures are brought to one pixel format, because QImage's comparison takes the format
    // into account as well as the pixels.
    const QImage shown = QApplication::windowIcon().pixmap(QSize(256, 256)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage logo = QImage(QStringLiteral(":/assets/image/other/logo_256.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(shown.size(), logo.size());
    EXPECT_EQ(shown, logo);
    QApplication::setWindowIcon(before);
}

// The marker counts only as the first argument. The second screen is mounted only when an id and a
// data text follow it: "multi_window 3" is a second screen that mounts nothing and keeps id 0. An
// id that is no number reads as 0, and data that is broken or no JSON object, such as [1,2], reads
// as an empty object.
TEST(StartArguments, Roads)
{
    struct Row {
        QStringList args;
        bool secondScreen;
        bool mounts;
        int windowId;
        Json data;
    };
    const std::vector<Row> rows = {
        {{"multi_window", "3", "{}"}, true, true, 3, Json::object()},
        {{"multi_window", "2", R"({"cart":[1]})"}, true, true, 2, Json{{"cart", {1}}}},
        {{"multi_window", "x", "not json"}, true, true, 0, Json::object()},
        {{"multi_window", "4", "[1,2]"}, true, true, 4, Json::object()},
        {{"multi_window"}, true, false, 0, Json::object()},
        {{"multi_window", "3"}, true, false, 0, Json::object()},
        {{"x", "multi_window"}, false, false, 0, Json::object()},
        {{}, false, false, 0, Json::object()},
    };
    for (const Row &r : rows) {
        const StartArguments s = StartArguments::parse(r.args);
        SCOPED_TRACE(r.args.join(' ').toStdString());
        EXPECT_EQ(s.isSecondScreen, r.secondScreen);
        EXPECT_EQ(s.mountsSecondScreen, r.mounts);
        EXPECT_EQ(s.windowId, r.windowId);
        EXPECT_EQ(s.data, r.data);
    }
}

// Each row sets up a display, opens a bare window on it and follows it from configured but hidden
// to shown. The static results are checked before the window, so a failure tells a wrong size from
// a wrong use of it.
TEST(WindowOptions, DisplayWidths)
{
    struct Row {
        int width;
        bool maximised;
        QSize size;
    };
    // The limit lies between 1366 and 1367: up to 1366 the window is maximised, from 1367 on it is
    // a window of 1366x768. A narrower display keeps its own width, so 1280 gives 1280x768 and not
    // 1366.
    const std::vector<Row> rows = {
        {1366, true, QSize(1366, 768)},
        {1367, false, QSize(1366, 768)},
        {1920, false, QSize(1366, 768)},
        {1280, true, QSize(1280, 768)},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.width);
        // Lives for one round of the loop, so the machine's displays are back before the next row
        // puts in its own.
        const MainDisplay display(QSize(r.width, 768));
        EXPECT_EQ(WinScreenHelper::isMainWindowMaximized, r.maximised);
        EXPECT_EQ(WinScreenHelper::mainWindowSize, r.size);

        QWidget window;
        WindowHelper::setMainWindow(&window);
        // The first row ends with this flag true; without the reset the 1367 row would start from
        // that and not from a known false.
        WindowHelper::isMaximized = false;
        bool shown = false;
        // The callback writes to a local of this round, so the wait for it below has to come
        // before the round ends.
        _setWindowsSizeAndStyle(&window, [&] { shown = true; });
        // Sized and configured before it is shown, shown one loop turn later.
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.minimumSize(), r.size);
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
        ASSERT_TRUE(testkit::waitUntil([&] { return shown; }));
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(WindowHelper::isMaximized, r.maximised);
        // The size is checked only for the windowed rows; a maximised window takes its size from
        // the desktop and not from the row.
        if (!r.maximised) {
            EXPECT_EQ(window.size(), r.size);
            window.resize(1000, 600); // never below the minimum
            EXPECT_EQ(window.size(), r.size);
        }
        // The window is a local of this round, so WindowHelper has to let go of it before it is
        // destroyed.
        WindowHelper::setMainWindow(nullptr);
    }
}

// Gives each test an empty store and an executable folder of its own, with the start-up pages
// registered. Storage is process-wide, so the fixture points it at a temporary folder and takes
// that back afterwards.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no case runs against a folder that
        // could not be made. TearDown still runs.
        ASSERT_TRUE(_dir.isValid());
        // The order matters: drop what an earlier test loaded, name the new folder, and only then
        // let init() open the store there.
        Storage::resetForTest();
        Storage::setFolderForTest(_dir.path());
        Storage::init();
        WindowsCfgHelper::setExeDirectoryOverride(_exe.path());
        registerStartupPages();
    }
    void TearDown() override
    {
        // The overrides go while both folders still exist: the fixture's members are destroyed
        // only after TearDown.
        WindowsCfgHelper::setExeDirectoryOverride(QString());
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    // Writes the two halves of a login separately, so a case can make a half login. A false flag
    // removes nothing; callers empty the store first when an older login may be in it.
    void signIn(bool user, bool merchant)
    {
        if (user)
            Storage::setMap(QStringLiteral("user"), Json{{"uid", "u1"}, {"access_token", "t-user"}});
        if (merchant)
            Storage::setMap(QStringLiteral("baseCorpInfo"), Json{{"corp_id", "c1"}, {"access_token", "t-corp"}});
    }
    QTemporaryDir _dir;
    testkit::ExeDirScope _exe;
};

// Only a user and a merchant together lead to "/common_tab"; either one alone goes to the sign-in
// page. The two calls checked at the end run in the start's order: the configuration first, which
// may clear the store, then the choice of route.
TEST_F(StoreFixture, FirstRoute)
{
    struct Row {
        bool user, merchant, firstRun, consented;
        QString route;
    };
    const std::vector<Row> rows = {
        {true, true, false, true, "/common_tab"},
        {true, false, false, true, "/login_register"},
        {false, true, false, true, "/login_register"},
        {false, false, false, true, "/login_register"},
        {true, true, true, true, "/login_register"}, // a first run clears the stored login
        {true, true, false, false, "/common_tab"},   // the consent does not choose the route
        {false, false, false, false, "/login_register"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.route.toStdString() + (r.firstRun ? " first run" : "") + (r.consented ? "" : " no consent"));
        // The rows share one store. Without this the first row's full login would still be there
        // in the second, which would then reach "/common_tab" too.
        Storage::removeAll();
        signIn(r.user, r.merchant);
        if (r.consented)
            OtherStorage::setFirstWork(OtherCfgKey::firstAlertPrivacy);
        // A first run is told by the missing config.json, and the rows before have written one, so
        // the file is removed and not merely left unwritten.
        if (r.firstRun)
            QFile::remove(_exe.file("config.json"));
        else
            _exe.write("config.json", R"({"notFirstRunApp": true})");
        // On a first run initCfg() calls the function it is given and returns true. The fifth row
        // signs both halves in, has them wiped here, and so ends on "/login_register" in the next
        // line.
        EXPECT_EQ(WindowsCfgHelper::initCfg([] { Storage::removeAll(); }), r.firstRun);
        EXPECT_EQ(MyApp::_firstRouterName(), r.route);
    }
}

TEST_F(StoreFixture, RootViewStacksFirstRouteOverTheWhitePage)
{
    // Two rounds, signed out and signed in, each with an application of its own. The store is
    // emptied before the login is written, as emptying it afterwards would remove the login again.
    for (const bool loggedIn : {false, true}) {
        Storage::removeAll();
        OtherStorage::setFirstWork(OtherCfgKey::firstAlertPrivacy);
        signIn(loggedIn, loggedIn);
        MyApp app;
        app.resize(1366, 768);
        app.build();
        ASSERT_NE(app.navigator(), nullptr);
        const QString first = loggedIn ? QStringLiteral("/common_tab") : QStringLiteral("/login_register");
        EXPECT_EQ(app.navigator()->routeNames(), QStringList({"/", first}));
        // The front of the list is the bottom of the stack: the white page under "/". The back is
        // the first real page, read through topRoute().
        EXPECT_NE(qobject_cast<SystemInitPage *>(app.navigator()->routes().front()->widget()), nullptr);
        QWidget *topWidget = app.navigator()->topRoute()->widget();
        if (loggedIn) {
            EXPECT_NE(qobject_cast<CommonTabPage *>(topWidget), nullptr);
            // The tab frame refuses a back request: its route stays and the refusal is logged.
            app.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
            QStringList lines;
            // The console setting is process-wide, so its earlier value is kept. Logging is
            // switched on because the refusal is seen only through its log line and the unchanged
            // routes.
            const bool was = MineLogUtil::consoleEnabled();
            MineLogUtil::setConsoleEnabled(true);
            MineLogUtil::setConsoleSink([&](const QString &l) { lines << l; });
            QTest::keyClick(topWidget, Qt::Key_Back);
            // The sink holds a reference to the local list, so it has to be taken out before the
            // list goes out of scope.
            MineLogUtil::setConsoleSink({});
            MineLogUtil::setConsoleEnabled(was);
            EXPECT_FALSE(lines.filter(QStringLiteral("DoubleTapBackExitApp didPop didPop: false")).isEmpty());
            EXPECT_EQ(app.navigator()->routeNames(), QStringList({"/", first}));
        } else {
            EXPECT_NE(qobject_cast<LoginRegisterPage *>(topWidget), nullptr);
        }
        EXPECT_NE(DI::find<GlobalController>(), nullptr);
        // The registry outlives the application, so it is emptied here; the second round then has
        // to register GlobalController itself to pass.
        DI::reset();
    }
}

// The window itself is see-through: every pixel it shows is the root view's or its pages', none
// lets the desktop through (the white page under the first route, the sign-in page on it).
TEST_F(StoreFixture, TranslucentWindowShowsOnlyWhatTheRootPaints)
{
    OtherStorage::setFirstWork(OtherCfgKey::firstAlertPrivacy);
    // At this width the window opens at 1366x768 and is not maximised, so the sizes set further
    // down can take effect.
    const MainDisplay display(QSize(1920, 1080));
    bool shown = false;
    // _openRootView() hands back a plain pointer. Here the test owns it, and the window goes at
    // the reset below or on an early return.
    std::unique_ptr<MyApp> app(_openRootView([&] { shown = true; }));
    // The first page stands in its place from the first frame: it does not slide in over the white page.
    const QPoint firstAt = app->navigator()->topRoute()->widget()->pos();
    ASSERT_TRUE(testkit::waitUntil([&] { return shown; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
    // This position was read before the event loop had turned, so a page that starts off to one
    // side and slides in would be caught here. The same position is read again below, with the
    // window on screen.
    EXPECT_EQ(firstAt, QPoint(0, 0));
    EXPECT_TRUE(app->testAttribute(Qt::WA_TranslucentBackground));
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    EXPECT_EQ(app->navigator()->topRoute()->widget()->pos(), QPoint(0, 0));
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        app->resize(size);
        // A resize may leave rebuilds pending; a picture taken before they are done could still
        // show the layout of the old size.
        testkit::waitRebuildsDone();
        testkit::spin(50);
        // In this format each pixel is one 32-bit value with its alpha in it, which the cast to
        // QRgb below depends on.
        const QImage shot = app->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // With a device pixel ratio other than 1 the picture would be larger than the widget, and
        // the count below would not be about the size under test.
        ASSERT_EQ(shot.size(), size);
        // Counts the pixels that are not fully opaque, each comparison adding 0 or 1. A single
        // pixel with alpha 254 is enough to fail, and the total shows whether a corner or a whole
        // area lets the desktop through.
        int seeThrough = 0;
        for (int y = 0; y < shot.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
            for (int x = 0; x < shot.width(); ++x)
                seeThrough += qAlpha(line[x]) != 255;
        }
        EXPECT_EQ(seeThrough, 0);
        EXPECT_TRUE(testkit::savePicture(shot, dir + QStringLiteral("/root_window_%1x%2.png").arg(size.width()).arg(size.height())));
    }
    // The order is the helper's pointer, the window, the registrations: WindowHelper never holds a
    // destroyed window, and the registered objects outlast the pages.
    WindowHelper::setMainWindow(nullptr);
    app.reset();
    DI::reset();
}

// The main window's texts scale by the smaller of its two factors against the design size (the
// main window size): unscaled as the window opens, larger for texts made after the window grew,
// unscaled again when the window is gone.
TEST_F(StoreFixture, TextsScaleByTheSmallerFactorOfTheWindowAgainstTheDesignSize)
{
    struct Row {
        QSize window;
        double scale;
    };
    const QSize design(1366, 768);
    // Worked out against 1366x768. At 1920x1080 the factors are 1.4056 across and 1.4063 down, so
    // the width decides. At 1920x768 the height holds the text at 1.0. At 1024x600 they are 0.750
    // and 0.781, so the width decides again, and at 1366x728 the height does with 0.948. An empty
    // window gives 1.0 and not 0, which would leave no text at all.
    for (const Row &r : {Row{QSize(1366, 768), 1.0}, Row{QSize(1920, 1080), 1920.0 / 1366},
                         Row{QSize(1920, 768), 1.0}, Row{QSize(1366, 1080), 1.0}, Row{QSize(1024, 600), 1024.0 / 1366},
                         Row{QSize(1366, 728), 728.0 / 768}, Row{QSize(0, 0), 1.0}})
        EXPECT_DOUBLE_EQ(ScreenSizeAdapter::textScaleFor(r.window, design), r.scale) << r.window.width() << "x" << r.window.height();

    OtherStorage::setFirstWork(OtherCfgKey::firstAlertPrivacy);
    const MainDisplay display(QSize(1920, 1080));
    // The live part below expects 1.0 at this size and 1920/1366 after growing; both hold only
    // while the main window size is the design size.
    ASSERT_EQ(WinScreenHelper::mainWindowSize, design);
    bool shown = false;
    std::unique_ptr<MyApp> app(_openRootView([&] { shown = true; }));
    ASSERT_TRUE(testkit::waitUntil([&] { return shown; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
    // Makes a new text at each call, because the scale is taken when a text is made. Measuring one
    // kept text would not show the change.
    auto lineHeight = [] { return ICommonText(TextSet::normal(QStringLiteral("收银台"))).sizeHint().height(); };
    EXPECT_DOUBLE_EQ(SizeAdapt::scaleText(), 1.0);
    const int designLine = lineHeight();
    // A page opened at each size, for a person to look at.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    // Returns nothing, so that ASSERT can be used inside; a failed push ends this lambda and not
    // the test. The page is pushed and popped again, which leaves the routes as they were for the
    // next size.
    auto shootPage = [&](QSize size) {
        QString error;
        ASSERT_TRUE(app->navigator()->pushNamed(QStringLiteral("/custom_config"), {}, {}, &error)) << error.toStdString();
        // Waits past the slide-in, so the picture shows the page at rest and not halfway across.
        testkit::spin(IBuildPage::kTransitionMs + 80);
        EXPECT_TRUE(testkit::savePicture(app->grab(), dir + QStringLiteral("/root_texts_%1x%2.png").arg(size.width()).arg(size.height())));
        app->navigator()->pop();
        testkit::spin(IBuildPage::kTransitionMs + 80);
    };
    shootPage(design);
    app->resize(1920, 1080);
    // The wait only asks for a scale above 1.0, and the exact value is checked after it. A wrong
    // factor therefore fails with its number and not as a timeout.
    ASSERT_TRUE(testkit::waitUntil([] { return SizeAdapt::scaleText() > 1.0; }));
    EXPECT_DOUBLE_EQ(SizeAdapt::scaleText(), 1920.0 / 1366);
    // The factor is about 1.41, but a line's height comes in whole pixels from the font, so the
    // limit is set lower at 1.25.
    EXPECT_GT(lineHeight(), designLine * 1.25);
    shootPage(QSize(1920, 1080));
    app->resize(design);
    ASSERT_TRUE(testkit::waitUntil([] { return SizeAdapt::scaleText() == 1.0; }));
    EXPECT_EQ(lineHeight(), designLine);
    // Grown once more on purpose: if the window were closed at scale 1.0, the last check could not
    // tell a reset scale from one that never changed.
    app->resize(1920, 1080);
    ASSERT_TRUE(testkit::waitUntil([] { return SizeAdapt::scaleText() > 1.0; }));
    WindowHelper::setMainWindow(nullptr);
    app.reset();
    EXPECT_DOUBLE_EQ(SizeAdapt::scaleText(), 1.0);
    DI::reset();
}

// The device information is read only in the run whose user accepts the terms, never by a start.
TEST_F(StoreFixture, AStartReadsNoDeviceInformationWhateverTheConsent)
{
    for (const bool consented : {false, true}) {
        SCOPED_TRACE(consented);
        testkit::spin(20); // readings an earlier case started land first
        Storage::removeAll();
        // The login is the opposite of the consent, so the two rounds cover both first pages:
        // without consent the tab frame, with consent the sign-in page.
        signIn(!consented, !consented);
        if (consented)
            OtherStorage::setFirstWork(OtherCfgKey::firstAlertPrivacy);
        // These singletons keep their values between tests. They are cleared so that anything
        // found after the build was put there by this start.
        Global::instance().windowsDeviceInfo.reset();
        LoginCenter::instance().reset();
        LoginCenter::instance().isAgreePrivacyPolicy = false;
        MyApp app;
        app.resize(1366, 768);
        app.build();
        EXPECT_EQ(app.navigator()->routeNames(),
                  QStringList({"/", consented ? QStringLiteral("/login_register") : QStringLiteral("/common_tab")}));
        // Something that must not happen has no event to wait for, so the loop gets 30 ms in which
        // a reading started by the build could land.
        testkit::spin(30);
        EXPECT_FALSE(Global::instance().windowsDeviceInfo.has_value());
        EXPECT_FALSE(LoginCenter::instance().isAgreePrivacyPolicy);
        DI::reset();
    }
}

TEST_F(StoreFixture, TapOnEmptyAreaHidesTheKeyboardTapOnControlDoesNot)
{
    OtherStorage::setFirstWork(OtherCfgKey::firstAlertPrivacy);
    MyApp app;
    app.resize(1366, 768);
    app.build();
    Route *top = app.navigator()->topRoute();
    // The page owns the button. It is added before the window is shown, as a child added to a
    // visible parent stays hidden until it is shown itself.
    auto *button = new QPushButton(QStringLiteral("b"), top->widget());
    button->setGeometry(10, 10, 80, 30);
    app.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));

    QStringList lines;
    const bool was = MineLogUtil::consoleEnabled();
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&](const QString &l) { lines << l; });
    // Counts the matching log lines since the sink was set. The list is not emptied in between, so
    // the four zeros and the final 1 are running totals: exactly one of the gestures hides the
    // keyboard.
    auto hides = [&] { return lines.filter(QStringLiteral("全局处理键盘收起")).size(); };

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(hides(), 0);
    // A press alone, or a drag over empty space, is no tap.
    QTest::mousePress(top->widget(), Qt::LeftButton, {}, QPoint(600, 500));
    EXPECT_EQ(hides(), 0);
    // The pointer moves 60 pixels down between press and release, so the release does not complete
    // a tap though both ends lie on empty space.
    QTest::mouseMove(top->widget(), QPoint(600, 560));
    QTest::mouseRelease(top->widget(), Qt::LeftButton, {}, QPoint(600, 560));
    EXPECT_EQ(hides(), 0);
    // The same point as the lone press above, well outside the button at 10 to 90 across and 10 to
    // 40 down; only the release in place makes the difference.
    QTest::mouseClick(top->widget(), Qt::LeftButton, {}, QPoint(600, 500));
    EXPECT_EQ(hides(), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("IKeyboard ------ hide")).size() >= 1);

    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(was);
}

// A machine without WeChat: the one device this case swaps.
class StartupNoWeChat : public WxBridge {
public:
    // Only this answer is a no. The other calls report success, so a refusal seen in the test
    // comes from the program's own checks and not from the device.
    void isWeChatInstalled(WxDone done) override { done(WxAnswer::of(false)); }
    void shareText(const QString &, const QString &, const QString &, WxScene, WxDone done) override { done(WxAnswer::of(true)); }
    void shareImage(const QByteArray &, const QString &, WxScene, WxDone done) override { done(WxAnswer::of(true)); }
    void openMiniProgram(const QString &, const QString &, WxMiniProgramType, WxDone done) override { done(WxAnswer::of(true)); }
};

// WeChat's refusals reach the clerk as the program's toast once the start-up ran, not only the log.
TEST_F(StoreFixture, WeChatRefusalsAreToastedThroughTheStartUp)
{
    // The rest of the start-up: the fixture registered its pages already.
    installProgramSources();
    // Without these views a message would have no place to appear; the case needs the same wiring
    // the program has.
    installToastViews();
    installNavigatorViews();
    // The bridge is process-wide and stays in use until the last line of the test takes it out
    // again.
    WxApi::setBridge(std::make_shared<StartupNoWeChat>());
    QStringList toasts;
    QObject listening; // ends the connection with this test; the manager lives on
    QObject::connect(LoadingManager::instance(), &LoadingManager::toastShown, &listening,
                     [&toasts](const QString &t) { toasts << t; });

    // A share code's text for a chat, decoded as the AI pages hand it over.
    IShare::_decodeShareContent(QStringLiteral(R"({"platform":"0","content":"年末八八折"})"), QStringLiteral("test"));
    ASSERT_TRUE(testkit::waitUntil([&] { return !toasts.isEmpty(); })) << "no toast";
    // The whole list is compared, so a second toast for the same refusal would fail here too.
    EXPECT_EQ(toasts, QStringList{QStringLiteral("请安装微信")});
    ASSERT_TRUE(LoadingManager::currentBox().has_value());
    EXPECT_EQ(LoadingManager::currentBox()->text, QStringLiteral("请安装微信"));

    toasts.clear();
    bool done = false;
    // This bridge still reports WeChat as missing, yet the toast expected below is about the id:
    // the id is checked before the installation.
    WxApi::openMiniProgram(QString(), QStringLiteral("pages/bind"), [&done](const WxAnswer &) { done = true; });
    ASSERT_TRUE(testkit::waitUntil([&] { return done; }));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("小程序ID不能为空")});
    // The manager lives on after the test, so the box still showing is closed here and is not
    // found by the next case.
    LoadingManager::dismiss();
    WxApi::setBridge(nullptr);
}

// A machine with WeChat: records the picture it is handed.
class StartupWeChat : public StartupNoWeChat {
public:
    // The bytes of the last picture handed over; empty means that none was.
    QByteArray shared;
    void isWeChatInstalled(WxDone done) override { done(WxAnswer::of(true)); }
    void shareImage(const QByteArray &image, const QString &, WxScene, WxDone done) override
    {
        shared = image;
        done(WxAnswer::of(true));
    }
};

// A bill picture shared by its address is downloaded over HTTP by the start-up's file helper; a
// missing picture fails the share and sends nothing.
TEST_F(StoreFixture, WeChatPictureByAddressIsDownloadedThroughTheStartUp)
{
    installProgramSources();
    sandbox::SandboxCloud cloud;
    ASSERT_TRUE(cloud.start());
    sandbox::Behaviour png;
    // The length is given by hand: the escape is one byte, as P is no hex digit, and eight
    // characters follow, which makes 9.
    png.rawBody = std::string("\x89PNG-bill", 9);
    png.contentType = "image/png";
    cloud.setBehaviour("/img/bill.png", png);
    cloud.setHttpStatus("/img/gone.png", 404, "no");
    // Kept under its own type, because the test reads the recorded bytes after WxApi has been
    // given the bridge.
    auto wx = std::make_shared<StartupWeChat>();
    WxApi::setBridge(wx);

    // Turns the callback into a return value by running the loop until the answer is there. If
    // none comes, the EXPECT fails and the caller gets a failed answer in its place.
    const auto share = [](const std::string &url) {
        std::optional<WxAnswer> got;
        ShareBillImageOptions o;
        o.source = "unused";
        o.url = QString::fromStdString(url);
        WxApi::shareBillImageToWeChat(o, [&got](const WxAnswer &a) { got = a; });
        EXPECT_TRUE(testkit::waitUntil([&] { return got.has_value(); }));
        return got.value_or(WxAnswer::fail("no answer"));
    };
    EXPECT_TRUE(share(cloud.baseUrl() + "/img/bill.png").value);
    EXPECT_EQ(wx->shared, QByteArray("\x89PNG-bill", 9));
    // Emptied between the two shares; otherwise the first picture would still be here and hide
    // whether the missing one was sent.
    wx->shared.clear();
    EXPECT_TRUE(share(cloud.baseUrl() + "/img/gone.png").failed());
    EXPECT_TRUE(wx->shared.isEmpty());
    WxApi::setBridge(nullptr);
}

// A setting the disk refuses to keep: the start-up's wiring tells the clerk once, in words that
// say why where the store knows (a full disk), and the value read back is the one the file kept.
TEST_F(StoreFixture, FailedStoreWriteIsToldOnceThroughTheStartUp)
{
    // The rest of the start-up: the fixture registered its pages already.
    installProgramSources();
    installToastViews();
    installNavigatorViews();
    // Two ways for the same save to fail. Without write permission the message names both possible
    // causes; with no space left it names the full disk alone.
    const struct {
        const char *name;
        bool fullDisk; // else the folder cannot be written
        QString told;
    } rows[] = {{"no permission", false, QStringLiteral("保存失败，磁盘空间不足或没有写入权限")},
                {"full disk", true, QStringLiteral("磁盘空间不足，保存失败，请清理磁盘后重试")}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The 2 has to be in the file before the disk is made to refuse, because it is the value
        // the failed save is expected to fall back to.
        ASSERT_TRUE(!PrintStorage::savePrintCount(2).isNull());
        ASSERT_TRUE(Storage::flush());
        QStringList toasts;
        // A new object each round, so the first row's connection is gone before the second row
        // starts to count toasts.
        QObject listening;
        QObject::connect(LoadingManager::instance(), &LoadingManager::toastShown, &listening,
                         [&toasts](const QString &t) { toasts << t; });
        {
            // Filled only in the row about permissions, and gone at the end of this block, because
            // the next row has to save its 2 again.
            std::optional<testkit::UnwritableFolder> unwritable;
            if (row.fullDisk)
                CheckedFile::setSpaceLeftForTest(0);
            else
                unwritable.emplace(_dir.path());
            // If the folder could still be written, the save would succeed and the case would test
            // nothing, so it stops here.
            ASSERT_TRUE(row.fullDisk || unwritable->ok());
            const StoreWrite w = PrintStorage::savePrintCount(3);
            // Asks for the file's value back should this write fail. Without it the store could go
            // on answering 3, a value that was never kept.
            Storage::keepFileValueOnFailure(w);
            PrintStorage::saveAutoPrint(true); // the same flush: still one message
            ASSERT_TRUE(testkit::waitUntil([&] { return w.isDone(); }));
            EXPECT_FALSE(w.persisted());
            ASSERT_TRUE(testkit::waitUntil([&] { return !toasts.isEmpty(); })) << "no toast";
            // Leaves time for a second toast to turn up, so that comparing the whole list below
            // really shows that there was one message for the two failed settings.
            testkit::spin(20);
            EXPECT_EQ(toasts, QStringList{row.told});
            EXPECT_EQ(PrintStorage::getPrintCount(), 2);
            CheckedFile::setSpaceLeftForTest(std::nullopt);
        }
        LoadingManager::dismiss();
    }
}

} // namespace
