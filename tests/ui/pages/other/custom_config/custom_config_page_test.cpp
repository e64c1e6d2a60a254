/*
 * Drives the custom config page inside a real navigator with simulated clicks, keys and scroller
 * input, then compares what the page shows, what its logic object holds and what the storage gives
 * back. The fixture starts the navigator on a root route, so an open page means depth 2 and depth
 * 1 means it has closed. A test opens the page first, looks its widgets up by object name, and
 * after a save waits for the close, which comes later than the click. The access gate is tested at
 * the end as a plain object, without page or storage folder.
 */
#include "test_clock.h"
#include "ui/pages/other/custom_config/custom_config_page.h"
#include "common/utils/mono_clock.h"

#include "api_center/net/http.h"
#include "api_center/net/http_context.h"
#include "common/config_center/app_settings.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "router/nest_navigator.h"
#include "storage/storage.h"
#include "test_support.h"
#include "unwritable_folder.h"
#include "ui/base/di.h"
#include "common/style/i_colors.h"
#include "ui/component/text/i_common_text_view.h"

#include "ui/component/cell/i_input_cells.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "common/utils/mine_log_util.h"
#include "common/utils/i_date_time.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScroller>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include "pictures.h"

namespace {

// Gives each test its own storage folder, clock and navigator, so nothing a test stores or leaves
// open reaches the next one.
class CustomConfigPageTest : public ::testing::Test {
protected:
    // The folder is set between the reset and init, so the storage starts up on this test's
    // temporary folder. The route is registered before the navigator starts, as open() jumps to it
    // by name.
    void SetUp() override
    {
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs;
        // _nav is null until it is created, so the delete there does no harm.
        ASSERT_TRUE(_dir.isValid());
        Storage::resetForTest();
        Storage::setFolderForTest(_dir.path());
        Storage::init();
        // The lambda reads _clockAhead at each call, so a test moves the time just by changing
        // that field. It holds this fixture's pointer and so must be taken out again before the
        // fixture is destroyed.
        IDateTime::setClockForTest([this] { return testkit::workMorning().addSecs(_clockAhead); });
        HttpContext::current().domain = [] { return IEnvironment::domain(); };
        // The logic is registered before the page is constructed, so it can already be found while
        // the page's constructor runs. Tests reach the same object through DI::find to compare it
        // with the widgets.
        IBuildPage::registerPage(QStringLiteral("/custom_config"), [](const SendArguments &a) {
            DI::put<CustomConfigLogic>();
            return new CustomConfigPage(a);
        });
        _nav = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute);
        _nav->resize(1366, 768);
        ASSERT_TRUE(_nav->start(QStringLiteral("/")));
        _nav->show();
    }
    // The navigator goes first, while the clock and storage its pages may still use are in place;
    // the clock that points into this fixture is dropped next.
    void TearDown() override
    {
        delete _nav;
        IDateTime::setClockForTest({});
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }

    // Returns null when the route on top is not the custom config page, so callers assert on the
    // result before using it. The callback fills _result only when the page is popped, which lets
    // a test tell a page still open from one that closed with an empty result.
    CustomConfigPage *open()
    {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/custom_config"), ITransition::present), NestNavID::appMain,
                                [this](const PopArguments &r) { _result = r; });
        testkit::spin(10);
        return qobject_cast<CustomConfigPage *>(_nav->topRoute()->widget());
    }
    // Searches the whole tree below the page; the result is null when no widget has both that name
    // and that type, so the name alone is not enough.
    template <typename W>
    W *child(QWidget *page, const char *name)
    {
        return page->findChild<W *>(QString::fromLatin1(name));
    }
    void tap(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
    // A click on the bar's "保存" (its bar button; the drawn button takes no click of its own).
    void save(QWidget *page)
    {
        // A fatal assertion in a helper leaves only the helper, not the calling test; the test
        // then goes on without a save and fails at its own checks.
        ASSERT_NE(child<QPushButton>(page, "save"), nullptr);
        auto *tail = child<QWidget>(page, "navTail_save");
        ASSERT_NE(tail, nullptr);
        // Both clocks move on at every call, so a second save in the same test is not taken for a
        // double tap of the first.
        _clockAhead += 10; // later than the bar's double-tap guard
        MonoClock::advanceForTest(10000); // which runs on the monotonic clock
        QTest::mouseClick(tail, Qt::LeftButton, {}, tail->rect().center());
    }
    // Flips one of the page's switch cells as a tap on its switch does.
    void flip(QWidget *page, const char *name) { QTest::mouseClick(child<ISwitcherCell>(page, name)->switcher(), Qt::LeftButton); }

    // Removed from disk when the fixture is destroyed, which is after TearDown has pointed the
    // storage elsewhere.
    QTemporaryDir _dir;
    // Owned by the fixture and deleted in TearDown.
    Navigator *_nav = nullptr;
    qint64 _clockAhead = 0; // the bar's double-tap guard reads this clock
    // Empty until the opened page hands back its result.
    std::optional<PopArguments> _result;
};

// With an empty folder the page has to show its defaults: six environments, distribution chosen,
// the proxy off, and empty fields that show their hints.
TEST_F(CustomConfigPageTest, OpensWithNothingStored)
{
    CustomConfigPage *page = open();
    ASSERT_NE(page, nullptr);
    CustomConfigLogic *logic = DI::find<CustomConfigLogic>();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->environments.size(), 6);
    EXPECT_EQ(logic->curEnvType.value(), EnvType::distribution);
    EXPECT_FALSE(child<ISwitcherCell>(page, "proxyOpen")->shownValue());
    EXPECT_TRUE(child<QPlainTextEdit>(page, "proxyIp")->toPlainText().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(page, "proxyPort")->text().isEmpty());
    // The port is the number row: an empty port shows the page's hint.
    auto *port = child<INumberInputCell>(page, "proxyPortCell");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->titleView()->plainText(), QStringLiteral("端口"));
    // No decimals are allowed in a port; the save test below shows the effect, where a typed point
    // is refused.
    EXPECT_EQ(port->field()->effectiveFormatter().decimalLimit(), 0);
    EXPECT_EQ(child<QLineEdit>(page, "proxyPort")->placeholderText(), QStringLiteral("请设置端口"));
    EXPECT_EQ(child<QPlainTextEdit>(page, "proxyIp")->placeholderText(), QStringLiteral("请设置代理IP"));
}

// Focusing the empty port and leaving it writes no port: 保存 stores none, so the proxy rule
// does not count a port as set.
TEST_F(CustomConfigPageTest, AnEmptyPortLeftUntouchedStaysEmpty)
{
    CustomConfigPage *page = open();
    ASSERT_NE(page, nullptr);
    // The switch is on and an address is typed, so the missing port is the only thing left that
    // can keep the proxy rule from giving a proxy.
    flip(page, "proxyOpen");
    QTest::keyClicks(child<QPlainTextEdit>(page, "proxyIp"), QStringLiteral("10.0.0.1"));
    auto *port = child<QLineEdit>(page, "proxyPort");
    port->setFocus();
    testkit::spin(5);
    // Moving the focus to the address makes the port field lose it, which is the moment a number
    // field could write a value such as 0 into itself. The short spins let the focus events be
    // handled.
    child<QPlainTextEdit>(page, "proxyIp")->setFocus();
    testkit::spin(5);
    EXPECT_EQ(port->text(), QString());
    EXPECT_EQ(port->placeholderText(), QStringLiteral("请设置端口"));
    EXPECT_EQ(DI::find<CustomConfigLogic>()->proxy.port, QString());
    save(page);
    ASSERT_TRUE(testkit::waitUntil([&] { return _nav->depth() == 1; }, 2000));
    // Read only after the page has closed, so the save has run to its end.
    const ProxyIP stored = OtherStorage::getProxyIpPort();
    EXPECT_EQ(stored.port, QString());
    EXPECT_FALSE(Http::_proxyFor(HttpProxySetting{int(stored.open), stored.ip, stored.port}).has_value());
}

// The chosen environment is in the brand colour with its mark, the others in the read-only text
// colour, on the palette's page background, dividers and white cards.
TEST_F(CustomConfigPageTest, RowsAndCardsTakeThePaletteColours)
{
    CustomConfigPage *page = open();
    ASSERT_NE(page, nullptr);
    // The label is polished first because a colour set through a style sheet reaches the palette
    // only then; without it the default text colour could be read.
    const auto textColour = [&](const char *row) {
        QLabel *text = child<QWidget>(page, row)->findChild<QLabel *>(QStringLiteral("envText"));
        text->ensurePolished();
        return text->palette().color(QPalette::WindowText);
    };
    // Visibility is asked relative to the page, so the answer depends on the mark and its parents
    // up to the page and not on whether the window is on screen.
    const auto markShown = [&](const char *row) {
        auto *mark = child<QWidget>(page, row)->findChild<QLabel *>(QStringLiteral("envCheck"));
        EXPECT_FALSE(mark->pixmap().isNull()) << "the check icon, not a glyph";
        EXPECT_TRUE(mark->text().isEmpty());
        return mark->isVisibleTo(page);
    };
    // The first row taps nothing and checks the default choice; the second taps env_mock, so
    // colour and mark have to leave env_distribution as well as arrive at the new row.
    const struct {
        const char *tapped;
        const char *chosen;
        const char *other;
    } rows[] = {{nullptr, "env_distribution", "env_mock"}, {"env_mock", "env_mock", "env_distribution"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.chosen);
        if (r.tapped)
            tap(child<QWidget>(page, r.tapped));
        EXPECT_EQ(textColour(r.chosen), IColors::c_main_default());
        EXPECT_EQ(textColour(r.other), IColors::c_text_read_only());
        EXPECT_TRUE(markShown(r.chosen));
        EXPECT_FALSE(markShown(r.other));
    }
    QWidget *body = child<QWidget>(page, "customConfigBody");
    EXPECT_TRUE(body->styleSheet().contains(QStringLiteral("rgba(228, 240, 245, 255)"))) << body->styleSheet().toStdString();
    const QList<ICommonText *> titles = page->findChildren<ICommonText *>(QStringLiteral("sectionTitle"));
    // Fatal, because the next line reads the first title by index.
    ASSERT_EQ(titles.size(), 4);
    EXPECT_EQ(titles[0]->plainText(), QStringLiteral("选择环境（未生效时，需杀死进程重启App）"));
    testkit::waitUntil([&] { return page->mapTo(page->window(), QPoint(0, 0)).y() == 0; }); // the present transition ends
    // For a person to look at, at both window sizes.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    // The spin gives the layout time to follow the new size before the window is grabbed. Only the
    // saving of the picture is checked, not its content.
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        _nav->resize(size);
        testkit::spin(20);
        EXPECT_TRUE(testkit::savePicture(page->window()->grab(), dir + QStringLiteral("/custom_config_%1.png").arg(size.width())));
    }
}

TEST_F(CustomConfigPageTest, LeavingWithoutSaveKeepsTheStoredEnvironment)
{
    CustomConfigPage *page = open();
    ASSERT_NE(page, nullptr);
    tap(child<QWidget>(page, "env_mock"));
    // Shows that the tap did reach the logic, so the stored distribution further down means the
    // choice was dropped on leaving, not that it was never made.
    EXPECT_EQ(DI::find<CustomConfigLogic>()->curEnvType.value(), EnvType::mock);
    QTest::keyClicks(child<QPlainTextEdit>(page, "proxyIp"), QStringLiteral("10.0.0.1"));
    IRouter::pop();
    testkit::spin(10);
    EXPECT_EQ(IEnvironment::getCurrentEnvironment(), EnvType::distribution);
    EXPECT_EQ(OtherStorage::getProxyIpPort().ip, QString());
    EXPECT_FALSE(DI::isRegistered<CustomConfigLogic>()); // gone with its route
}

TEST_F(CustomConfigPageTest, SaveStoresEnvironmentAndProxyRebuildsTokenUrlsThenCloses)
{
    // Follows one save from input to storage: the fields filter what is typed, the environment is
    // stored within the click, and the URL lists and the close follow after the delay.
    CustomConfigPage *page = open();
    ASSERT_NE(page, nullptr);
    tap(child<QWidget>(page, "env_mock"));
    flip(page, "proxyOpen");
    EXPECT_EQ(OtherStorage::getProxyIpPort().open, 1); // the switch is stored at once
    QTest::keyClicks(child<QPlainTextEdit>(page, "proxyIp"), QStringLiteral("192.168.1.5x")); // digits and points only
    EXPECT_EQ(child<QPlainTextEdit>(page, "proxyIp")->toPlainText(), QStringLiteral("192.168.1.5"));
    DI::find<CustomConfigLogic>()->setProxyIp(QStringLiteral(" 192.168.1.6 ")); // taken trimmed
    EXPECT_EQ(DI::find<CustomConfigLogic>()->proxy.ip, QStringLiteral("192.168.1.6"));
    QTest::keyClicks(child<QPlainTextEdit>(page, "proxyIp"), QStringLiteral("1"));
    EXPECT_EQ(DI::find<CustomConfigLogic>()->proxy.ip, QStringLiteral("192.168.1.51"));
    auto *port = child<QLineEdit>(page, "proxyPort");
    port->setFocus();
    QTest::keyClicks(port, QStringLiteral("8888"));
    QTest::keyClicks(port, QStringLiteral("a.")); // refused: whole numbers only
    EXPECT_EQ(port->text(), QStringLiteral("8888"));
    flip(page, "screenData");
    EXPECT_TRUE(CustomConfigLogic::screenData());

    HttpConfigure &urls = Http().httpConfigure();
    // Builds the lists for the environment in force before the save, so that there is an old first
    // URL to compare with: equal right after the click, different once the page has closed.
    urls.reloadTokenUrlsWhenNeed();
    const QString before = urls.noNeedTokenUrls.value(0);
    save(page);

    EXPECT_EQ(IEnvironment::getCurrentEnvironment(), EnvType::mock);
    // Not yet: the lists are rebuilt and the page closes 0.2 s later.
    EXPECT_EQ(_nav->depth(), 2);
    EXPECT_EQ(urls.noNeedTokenUrls.value(0), before);
    ASSERT_TRUE(testkit::waitUntil([&] { return _nav->depth() == 1; }, 2000));
    const ProxyIP stored = OtherStorage::getProxyIpPort();
    EXPECT_EQ(stored.open, 1);
    EXPECT_EQ(stored.ip, QStringLiteral("192.168.1.51"));
    EXPECT_EQ(stored.port, QStringLiteral("8888"));
    // The page's result reaches the opener a turn after the page has gone.
    ASSERT_TRUE(testkit::waitUntil([&] { return _result.has_value(); }, 2000));
    EXPECT_TRUE(_result->isEmpty);
    // value(0) gives an empty string on an empty list, which would also differ from the old URL;
    // this check rules that case out.
    ASSERT_FALSE(urls.noNeedTokenUrls.isEmpty());
    EXPECT_TRUE(urls.noNeedTokenUrls.value(0).startsWith(IEnvironment::domain(DomainCfgKey::retail, EnvType::mock)));
    EXPECT_NE(urls.noNeedTokenUrls.value(0), before);
}

// Each 保存 stores what is chosen then; the page closes once and the page below it stays.
TEST_F(CustomConfigPageTest, SavingTwiceStoresTheLastChoiceAndClosesOnlyThePage)
{
    // A plain white page under the hidden page.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/")));
    testkit::spin(10);
    CustomConfigPage *page = open();
    ASSERT_NE(page, nullptr);
    // Two equal routes lie below the page, so one pop too many would leave a single "/" and show
    // up in the comparison.
    const QStringList below = {QStringLiteral("/"), QStringLiteral("/")};
    ASSERT_EQ(_nav->routeNames(), below + QStringList{QStringLiteral("/custom_config")});
    tap(child<QWidget>(page, "env_mock"));
    save(page);
    EXPECT_EQ(IEnvironment::getCurrentEnvironment(), EnvType::mock);
    tap(child<QWidget>(page, "env_dev"));
    // Comes without waiting for the first save's close, so two delayed closes are pending while
    // only one page may go.
    save(page);
    EXPECT_EQ(IEnvironment::getCurrentEnvironment(), EnvType::dev);
    ASSERT_TRUE(testkit::waitUntil([&] { return _nav->routeNames() == below; }, 2000));
    // The names already matched once above; the wait is there to catch a second close that would
    // take the route below as well.
    testkit::spin(400); // both closes are due by now
    EXPECT_EQ(_nav->routeNames(), below);
    EXPECT_EQ(IEnvironment::getCurrentEnvironment(), EnvType::dev);
}

// Dragging the list hides the keyboard.
TEST_F(CustomConfigPageTest, DraggingTheListHidesTheKeyboard)
{
    CustomConfigPage *page = open();
    ASSERT_NE(page, nullptr);
    int hides = 0;
    // The console state is global, so the old value is kept and put back at the end.
    const bool was = MineLogUtil::consoleEnabled();
    MineLogUtil::setConsoleEnabled(true);
    // The keyboard is observed through its log line: each line with that text adds one to the
    // count. The sink refers to a local variable and has to be removed before the test returns.
    MineLogUtil::setConsoleSink([&hides](const QString &l) { hides += l.contains(QStringLiteral("IKeyboard ------ hide")); });
    auto *list = child<QScrollArea>(page, "customConfigList");
    QScroller *scroller = QScroller::scroller(list->viewport());
    // The scroller takes its time from these stamps and not from a real clock, so the drag of 200
    // pixels in 100 ms is the same on every machine.
    const qint64 t = 1000;
    scroller->handleInput(QScroller::InputPress, QPointF(100, 400), t);
    EXPECT_EQ(hides, 0) << "a press alone is no drag";
    scroller->handleInput(QScroller::InputMove, QPointF(100, 300), t + 50);
    scroller->handleInput(QScroller::InputMove, QPointF(100, 200), t + 100);
    EXPECT_EQ(scroller->state(), QScroller::Dragging);
    EXPECT_GE(hides, 1);
    scroller->handleInput(QScroller::InputRelease, QPointF(100, 200), t + 120);
    // Ends the movement that a quick release may start, so the list does not go on scrolling after
    // the test.
    scroller->stop();
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(was);
}

TEST_F(CustomConfigPageTest, ProxyOnWithEmptyAddressIsStoredAsIs)
{
    CustomConfigPage *page = open();
    ASSERT_NE(page, nullptr);
    // Only the switch is touched: the save must keep open at 1 beside an empty address, and the
    // proxy rule must still give no proxy for that pair.
    flip(page, "proxyOpen");
    save(page);
    ASSERT_TRUE(testkit::waitUntil([&] { return _nav->depth() == 1; }, 2000));
    const ProxyIP stored = OtherStorage::getProxyIpPort();
    EXPECT_EQ(stored.open, 1);
    EXPECT_EQ(stored.ip, QString());
    EXPECT_FALSE(Http::_proxyFor(HttpProxySetting{int(stored.open), stored.ip, stored.port}).has_value());
}

// The switches are stored as they change: when the disk refuses one, the switch shows the value
// the store kept (what the next start reads) again, and the refusal is told once.
TEST_F(CustomConfigPageTest, ASwitchTheDiskRefusesIsToldAndKeepsTheChoice)
{
    CustomConfigPage *page = open();
    ASSERT_NE(page, nullptr);
    int told = 0;
    Storage::setWriteFailedHandler([&told] { ++told; });
    // Writes still pending go to disk while it takes them; otherwise their failures would be
    // counted among those of the switches.
    ASSERT_TRUE(Storage::flush());
    testkit::UnwritableFolder full(Storage::folder());
    ASSERT_TRUE(full.ok());
    // Pairs each switch's object name with the store's getter for it, so the loop can compare what
    // is shown with what is read back.
    const QList<QPair<const char *, std::function<bool()>>> switches = {
        {"proxyOpen", [] { return OtherStorage::getProxyIpPort().open == 1; }},
        {"multiDeviceLogin", &OtherStorage::getMultiDeviceLogin},
        {"webDebugLog", &OtherStorage::getWebDebugLog},
        {"screenData", &OtherStorage::getSeeScreenData},
    };
    for (const auto &[name, stored] : switches) {
        SCOPED_TRACE(name);
        // Taken anew for each switch, so one flip has to bring exactly one more report.
        const int before = told;
        auto *cell = child<ISwitcherCell>(page, name);
        ASSERT_NE(cell, nullptr);
        flip(page, name);
        ASSERT_TRUE(testkit::waitUntil([&] { return told == before + 1; }));
        // The refusal is told once; the switch and the store's reads keep the clerk's choice.
        EXPECT_TRUE(cell->shownValue());
        EXPECT_TRUE(stored());
    }
    EXPECT_EQ(DI::find<CustomConfigLogic>()->proxy.open, 1);
    // Leaves time for late repeats; four switches with one refusal each must still make four.
    testkit::spin(50);
    EXPECT_EQ(told, 4);
    // The handler counts into a local variable, so it is removed before that variable goes.
    Storage::setWriteFailedHandler({});
}

// Traces one gate through its tap count: taps 1 to 9 give false, 10 and 11 give true, a wrong code
// leaves the count at 11, and the right code sets it to 0.
TEST(CustomConfigGate, TenthTapAsksForTheCodeFromTheSettings)
{
    AppSettings::overrideForTest(std::nullopt);
    EXPECT_EQ(CustomConfigGate::accessCode(), QStringLiteral("birch&730518"));

    CustomConfigGate gate;
    for (int i = 1; i <= 9; ++i)
        EXPECT_FALSE(gate.toChangeEnvironment()) << i;
    EXPECT_TRUE(gate.toChangeEnvironment());
    EXPECT_TRUE(gate.toChangeEnvironment()); // every later tap asks again

    EXPECT_FALSE(gate.verify(QStringLiteral("birch&730519")));
    EXPECT_FALSE(gate.verify(QString()));
    EXPECT_EQ(gate.taps(), 11); // a wrong code keeps the prompt
    EXPECT_TRUE(gate.verify(QStringLiteral("birch&730518")));
    EXPECT_EQ(gate.taps(), 0);

    // Ten taps bring the prompt back; cancel clears the count, so the tap after it is a first one
    // and gives false.
    for (int i = 0; i < 10; ++i)
        gate.toChangeEnvironment();
    gate.cancel();
    EXPECT_FALSE(gate.toChangeEnvironment());

    // The same gate object must follow the changed setting, which shows that the code is read when
    // verify is called and not kept from construction. Only one tap has been made since the
    // cancel, so verify does not depend on the tap count.
    Json changed = AppSettings::all();
    changed["custom_config_access_code"] = "other";
    AppSettings::overrideForTest(changed);
    EXPECT_FALSE(gate.verify(QStringLiteral("birch&730518")));
    EXPECT_TRUE(gate.verify(QStringLiteral("other")));
    changed.erase("custom_config_access_code");
    AppSettings::overrideForTest(changed);
    EXPECT_FALSE(gate.verify(QString())); // no code set: nothing opens the page
    // The override is global and would otherwise reach later tests.
    AppSettings::overrideForTest(std::nullopt);
}

} // namespace
